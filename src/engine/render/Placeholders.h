// Placeholder scene pieces built from procedural meshes, drawn until the game's own builders
// dress their objects: a jointed figure (one part renderer per bone object, so it follows
// animation or ragdoll bones and is instanced with every other figure), the ladle, the field with
// its borders, exits, targets and obstacles. Colours read at phone size: each kind has its own.
// Sizes in world units; a figure stands about 1 tall with its root at its feet.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"

namespace engine::placeholder {

namespace colors {
inline const Vector4 kSkins[] = {{0.93f, 0.76f, 0.62f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.98f, 0.55f, 0.45f, 1},
                                 {0.45f, 0.65f, 0.95f, 1}, {0.62f, 0.85f, 0.45f, 1}};
inline const Vector4 kGold{1.0f, 0.78f, 0.10f, 1.0f};
inline const Vector4 kLadle{0.78f, 0.16f, 0.75f, 1.0f};    // magenta: nothing else on the field is
inline const Vector4 kField{0.42f, 0.70f, 0.36f, 1.0f};
inline const Vector4 kBorder{0.93f, 0.93f, 0.90f, 1.0f};
inline const Vector4 kExit{0.15f, 0.85f, 0.95f, 1.0f};
inline const Vector4 kTarget{1.0f, 0.95f, 0.25f, 1.0f};
inline const Vector4 kObstacle{0.55f, 0.55f, 0.60f, 1.0f};
inline const Vector4 kDeadly{0.90f, 0.12f, 0.10f, 1.0f};
}  // namespace colors

// The figure's bone objects, children of the returned root: "Hips" (with "Spine" > "Head" and
// the arms) and the legs, each part a MeshRenderer on its bone. A BlobShadow sits on the root.
GameObject& BuildFigure(Scene& scene, const Vector3& feet, float yawDegrees, const Vector4& skin);
// The ladle placeholder with its bowl rim at `position`'s height; the handle points to -z.
GameObject& BuildLadle(Scene& scene, const Vector3& position, const Vector4& color = colors::kLadle);
// A flat field of `width` (x) by `depth` (z) centred at the origin, with low borders round it.
GameObject& BuildField(Scene& scene, float width, float depth);
// An exit: a flat pad with a frame, on the ground at `position`.
GameObject& BuildExit(Scene& scene, const Vector3& position);
// A target: a glowing ring and disc on the ground at `position`.
GameObject& BuildTarget(Scene& scene, const Vector3& position);
GameObject& BuildObstacle(Scene& scene, const Vector3& position, const Vector3& size, bool deadly);

}  // namespace engine::placeholder
