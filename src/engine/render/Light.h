// The scene's light: one directional light (the sun, shining along its object's forward axis) and
// the soft ambient that fills what it does not reach (RenderSettings).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    Vector3 color{1.0f, 0.96f, 0.9f};  // linear RGB, 0..1
    float intensity = 1.0f;            // 0..8

    // The enabled light the scene is lit by (the first enabled), or null.
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

// Scene-wide look: the ambient light, the ground the blob shadows lie on and their darkness.
struct RenderSettings {
    Vector3 ambientSky{0.55f, 0.58f, 0.65f};     // ambient on surfaces facing up
    Vector3 ambientGround{0.35f, 0.33f, 0.30f};  // on surfaces facing down
    float shadowPlaneHeight = 0.0f;              // world y of the ground
    float shadowStrength = 0.45f;                // darkness at a shadow's centre, 0..1

    static RenderSettings& Current();
};

}  // namespace engine
