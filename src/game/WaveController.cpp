// Wave objects from templates, and the nearest-exit lookup running humans steer by.
#include "game/WaveController.h"

#include <glm/geometric.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "game/Tags.h"

namespace pellimo {

// BuildWave turns a wave template into a tree of scene objects, with humans and exits under one
// root, and puts a WaveController there that points to both groups. GetNearestExitPosition later
// scans the children of the exits object and returns the position of the closest one, keeping the
// earlier child on a tie. It throws if that object is gone or has no children, so a template
// without exits builds normally but fails at the first lookup.
engine::Vector3 WaveController::GetNearestExitPosition(const engine::Vector3& position) const {
    engine::GameObject* exits = exitControllerParent.Get();
    if (!exits || exits->transform.ChildCount() == 0) {
        throw engine::InvalidOperationError("The wave '" + gameObject().Name() +
                                            "' has no exit to run to");
    }
    const engine::Transform* best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::Transform* exit : exits->transform.Children()) {
        const float d = glm::distance(exit->Position(), position);
        if (!best || d < bestDistance) {
            best = exit;
            bestDistance = d;
        }
    }
    return best->Position();
}

WaveController& BuildWave(engine::Scene& scene, engine::Transform* parent,
                          std::shared_ptr<const WaveTemplate> wave) {
    // Without a parent the root is created directly in the scene.
    engine::GameObject& root = parent ? parent->gameObject().CreateChild("Wave " + wave->file)
                                      : scene.CreateGameObject("Wave " + wave->file);
    engine::GameObject& humans = root.CreateChild("Humans");
    // The optimised form stores positions by named group and gets one extra level of objects; the
    // other lists humans singly.
    if (wave->isOptimised) {
        for (const WaveHumanParent& group : wave->humanParents) {
            engine::GameObject& groupObject = humans.CreateChild(group.name);
            // Gold is decided by this exact group name, since positions carry no flag of their
            // own.
            const bool gold = group.name == "GoldHumansParent";
            for (const engine::Vector3& p : group.positions) {
                engine::GameObject& spot = groupObject.CreateChild("Human");
                spot.transform.SetLocalPosition(p);
                spot.AddComponent<HumanPlacement>(gold);
            }
        }
    } else {
        for (const WaveHumanPlacement& placement : wave->humans) {
            engine::GameObject& spot = humans.CreateChild(placement.isGold ? "GoldHuman" : "Human");
            spot.transform.SetLocalPosition(placement.position);
            spot.AddComponent<HumanPlacement>(placement.isGold);
        }
    }
    engine::GameObject& exits = root.CreateChild("Exits");
    for (const WaveExit& exit : wave->exits) {
        engine::GameObject& e = exits.CreateChild("Exit");
        e.SetTag(Tags::EXIT);
        e.transform.SetLocalPosition(exit.position);
    }
    WaveController& controller = root.AddComponent<WaveController>();
    controller.successCount = wave->successCount;
    controller.isOptimised = wave->isOptimised;
    controller.humanParent = &humans;
    controller.exitControllerParent = &exits;
    // Moved last, because wave is null afterwards and the lines above still read it.
    controller.source = std::move(wave);
    return controller;
}

}  // namespace pellimo
