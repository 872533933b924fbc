// The ladle's scene object: the body and its parts, zones, holder, door and bonus burst, built
// from a table of boxes so that the shapes, the look and the tests agree.
//
// The ladle's origin is the bowl's centre at floor height: the bowl is 3 x 3 inside, its floor's
// top 0.031 above the origin (0.06 above the ground at the default pose), walls 0.25 thick and 0.6
// high above the floor, open at +z (the mouth) behind a 0.3 lip, with a handle towards -z. The body
// is one dynamic compound: mass 1000 (about a thousand figures), moving in x and z only, turning
// about y only, friction 0.8, no bounce.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "ladle/Ladle.h"

namespace pellimo {

struct LadleRig {
    static constexpr float kMass = 1000.0f;
    static constexpr float kFriction = 0.8f;
    static constexpr float kInsideHalf = 1.5f;  // half the bowl's inside width and depth
    static constexpr float kWall = 0.25f;       // wall and floor thickness
    static constexpr float kFloorTop = 0.031f;  // above the origin
    static constexpr float kWallTop = 0.631f;   // 0.6 above the floor
    static constexpr float kLipTop = 0.331f;    // 0.3 above the floor
};

// Names of the ladle's physics layers (the content's layer matrix names them).
inline constexpr const char* kLadleLayer = "Ladle";              // the solid body
inline constexpr const char* kLadleZoneLayer = "LadleZone";      // catch zone and the mouth trigger
inline constexpr const char* kLadleBufferLayer = "LadleBuffer";  // the zone around the bowl

// The ladle's placeholder look: the rig's solid boxes as one mesh.
engine::MeshPtr BuildLadleMesh();

// Creates the "Ladle" root object (tag "Player") with its children "Body" parts, "CatchZone",
// "CatchBufferZone", "BlockCatchZone" (trigger), "BlockCatchZoneSolid", "Door", "Holder" and
// "BonusBurst", and the Ladle component with `setup` (its parts filled in). Layers without a name
// yet fall back to "Default".
Ladle& BuildLadle(engine::Scene& scene, LadleSetup setup);

}  // namespace pellimo
