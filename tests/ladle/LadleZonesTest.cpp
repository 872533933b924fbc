// The ladle's zones and bowl with plain dynamic bodies standing in for humans: who the zones
// report, by layer, and a rider carried through a fast drag and a reversal.
#include "LadleFixture.h"

#include "game/Tags.h"

namespace pellimo::testing {
namespace {

// Writes down the tags of the zones a body enters and leaves.
class ZoneLog : public engine::Component {
  public:
    std::vector<std::string> events;
    void OnTriggerEnter(engine::Collider& other) override {
        events.push_back("enter:" + other.gameObject().Tag());
    }
    void OnTriggerExit(engine::Collider& other) override {
        events.push_back("exit:" + other.gameObject().Tag());
    }
    bool Saw(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

class LadleZones : public LadleFixture {};

// A body passing through the whole ladle from the side, without gravity, on each human layer.
TEST_F(LadleZones, TheBufferZonePairsWithRidersOnlyAndTheCatchZoneWithTheHumanBody) {
    struct Case {
        const char* layer;
        bool catchZone;
        bool bufferZone;
    };
    const Case cases[] = {
        {"HumanField", true, false},  // a passer-by is seen by the catch zone, never by the buffer
        {"HumanLadle", true, true},   // a rider: leaving the buffer zone means falling out
        {"HumanGravity", true, false},    // pulled into a target: no fall-out report on the way
        {"HumanLegsArms", false, false},  // limbs: the body collider decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        Fresh();
        Create();
        engine::GameObject& body = runtime().ActiveScene().CreateGameObject("Body");
        body.transform.SetPosition({-5.0f, 0.4f, 0.0f});
        body.SetLayer(c.layer);
        auto& sphere = body.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.1f);
        sphere.SetIsTrigger(true);  // a runner's body collider is a trigger
        auto& rb = body.AddComponent<engine::Rigidbody>();
        rb.SetIsKinematic(true);
        auto& log = body.AddComponent<ZoneLog>();
        for (int i = 0; i < 50; ++i) {
            body.transform.SetPosition({-5.0f + 0.2f * static_cast<float>(i), 0.4f, 0.0f});
            Frame();
        }
        EXPECT_EQ(log.Saw(std::string("enter:") + Tags::CATCH_ZONE), c.catchZone);
        EXPECT_EQ(log.Saw(std::string("exit:") + Tags::CATCH_BUFFER_ZONE), c.bufferZone);
        EXPECT_TRUE(log.Saw(std::string("enter:") + Tags::PLAYER) || !c.catchZone)
            << "the bowl's walls are seen";
    }
}

// A ball resting in the bowl, parented to the holder like a caught human, rides a full-speed
// drag, a reversal snap and a stop without leaving the bowl.
TEST_F(LadleZones, ARiderStaysInTheBowlThroughADragAReversalAndAStop) {
    Ladle& l = Create();
    engine::GameObject& rider = Ball("Rider", {0.0f, 0.3f, 0.0f}, 0.2f);
    rider.transform.SetParent(l.HumanOriginWhenInLadle());
    Frame(30);  // settles on the floor
    Down(300.0f, 300.0f);
    Frame();
    float y = 300.0f;
    for (int i = 0; i < 60; ++i) {  // forward at the top speed
        Move(300.0f, y += 30.0f);
        Frame();
    }
    EXPECT_GT(l.transform().Position().z, 7.0f);
    for (int i = 0; i < 60; ++i) {  // reversal: one snap, then back
        Move(300.0f, y -= 30.0f);
        Frame();
    }
    EXPECT_NEAR(std::fabs(Yaw()), 180.0f, 1e-3f);
    Up();
    Frame(60);
    EXPECT_LT(l.transform().Position().z, 3.0f);
    const engine::Vector3 inBowl = l.transform().InverseTransformPoint(rider.transform.Position());
    EXPECT_LT(std::fabs(inBowl.x), LadleRig::kInsideHalf);
    EXPECT_LT(std::fabs(inBowl.z), LadleRig::kInsideHalf);
    EXPECT_GT(inBowl.y, LadleRig::kFloorTop);
    EXPECT_LT(inBowl.y, LadleRig::kWallTop);
}

}  // namespace
}  // namespace pellimo::testing
