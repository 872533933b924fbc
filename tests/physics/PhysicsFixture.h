// Shared scene pieces for the physics tests: a runtime with a world, and a component that
// writes down every contact report its object receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

// Records "enter:Other", "stay:Other", "exit:Other", "collide:Other" for each report.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    // Filled only by OnCollisionEnter and not emptied by Take(), so it keeps a copy of each
    // collision over the whole test.
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter:" + other.gameObject().Name()); }
    void OnTriggerStay(Collider& other) override { events.push_back("stay:" + other.gameObject().Name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.gameObject().Name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("collide:" + c.gameObject->Name());
        collisions.push_back(c);
    }
    // The events since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping with an empty vector hands over the events and leaves the log empty in one
        // move, so a report shows up in one Take() only.
        out.swap(events);
        return out;
    }
    // Counts exact matches such as "stay:Mover" among the events that no Take() has removed yet.
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Layer names are shared by the whole process, so they are reset before and after each test;
    // otherwise names set by one test would reach the next.
    PhysicsTest() { Layers::Reset(); }
    ~PhysicsTest() override { Layers::Reset(); }

    Runtime runtime;
    // Must stay below runtime: it is built from a reference to it, and members are destroyed in
    // reverse order, so the world goes first.
    PhysicsWorld world{runtime};

    Scene& scene() { return runtime.ActiveScene(); }
    // One frame of exactly one fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) runtime.Frame(runtime.Clock().fixedDeltaTime);
    }

    GameObject& Make(const std::string& name, const Vector3& position) {
        GameObject& o = scene().CreateGameObject(name);
        o.transform.SetPosition(position);
        return o;
    }
    GameObject& Ground() {
        // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0 and a 0.5 crate
        // placed at y = 0.25 just touches it.
        GameObject& g = Make("Ground", Vector3(0, -0.5f, 0));
        g.AddComponent<BoxCollider>().SetSize(Vector3(40, 1, 40));
        return g;
    }
    // Adds no Rigidbody, so the sphere is static until the test gives it one.
    GameObject& Sphere(const std::string& name, const Vector3& position, float radius, bool trigger) {
        GameObject& o = Make(name, position);
        auto& s = o.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        s.SetIsTrigger(trigger);
        return o;
    }
    GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size, bool trigger = false) {
        GameObject& o = Make(name, position);
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize(size);
        b.SetIsTrigger(trigger);
        return o;
    }
};

}  // namespace physics_test
