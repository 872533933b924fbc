// How the field's pieces look to the renderer: a part renderer on every human bone shaped like
// the bone's collider (meshes shared by every human, so a crowd costs one draw call per part
// shape and the parts follow animation and ragdoll alike), a soft shadow under each human, and
// the looks of exits (cyan), targets (yellow), obstacles (grey, deadly ones red). Headless runs
// carry the same components; nothing is drawn without a renderer.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "humans/HumanController.h"

namespace pellimo {

// Adds a renderer to every bone of `human` that has a capsule or sphere collider, in the skin's
// colour and texture (each part kind drawn from its cell of the skin texture).
void DressHuman(engine::GameObject& human, const HumanSkinMaterial& skin);
// Re-dresses the part renderers DressHuman added (a skin change).
void SetHumanSkin(engine::GameObject& human, const HumanSkinMaterial& skin);
// A translucent sphere of `radius` about the exit's centre and a disc where it meets the ground
// (the exit stands `radius` above the ground once started).
void DressExit(engine::GameObject& exit, float radius, bool isTarget);
// A box of `size` centred on the obstacle's body.
void DressObstacle(engine::GameObject& body, const engine::Vector3& size, bool deadly);

}  // namespace pellimo
