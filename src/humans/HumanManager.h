// HumanManager: puts a wave's field and humans on the scene and takes humans off again. For a
// wave it builds the ground, bakes the navigation mesh (carved by the standing obstacles only),
// makes the exits and targets (ExitController with gravity sphere and burst), the obstacles and
// the destroyer zones, then the humans: from the placements of a regular wave (with their patrol
// paths) or from the HumanParent lists of an optimised one. Common humans wear the selected
// skin; gold ones keep their own.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "game/LevelPorts.h"
#include "humans/FieldContent.h"
#include "humans/HumanController.h"
#include "humans/HumanParent.h"
#include "humans/HumanTemplate.h"

namespace pellimo {

class LevelController;

class HumanManager : public engine::Component, public IHumanManager {
  public:
    HumanManager(std::shared_ptr<const FieldContent> content, LevelController* levelController);

    std::vector<IWaveHuman*> SpawnWaveHumans(WaveController& wave) override;
    // Marks the human as leaving (no more reports about it) and destroys it at the frame's end.
    void DestroyHuman(engine::GameObject& human) override;

    // Instantiates the parent's humans as its children; returns how many.
    int CreateHumans(HumanParent& humanParent, bool isGold);
    // The selected human skin: common humans, those on the field included, wear it from now on.
    void OnHumanSkinLoaded(const HumanSkinMaterial& material);

    void SetLevelController(LevelController* levelController) { levelController_ = levelController; }
    const FieldContent& Content() const { return *content_; }
    const HumanTemplate& CommonTemplate() const { return common_; }
    const HumanTemplate& GoldTemplate() const { return gold_; }

  private:
    void BuildField(WaveController& wave);
    std::vector<HumanController*> PlacedHumans(WaveController& wave);
    // What every human spawned together shares: the level controller and the ladle's holder,
    // looked up once for all of them.
    void Connect(HumanController& human, engine::GameObject* holder) const;

    std::shared_ptr<const FieldContent> content_;
    LevelController* levelController_;
    HumanTemplate common_;
    HumanTemplate gold_;
    HumanSkinMaterial commonSkin_;
};

}  // namespace pellimo
