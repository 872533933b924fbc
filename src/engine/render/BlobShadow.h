// A soft round shadow on the ground (RenderSettings::shadowPlaneHeight) under its object: the
// cheap shadow of a human or the ladle. It shrinks and fades as the object rises, and is gone
// `fadeHeight` above the ground.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Component {
public:
    float radius = 0.4f;       // world units on the ground
    float fadeHeight = 6.0f;   // world units above the ground where it vanishes

    void OnEnable() override;
    void OnDisable() override;
    ~BlobShadow() override;
};

}  // namespace engine
