// The level's background picture: drawn whole, stretched over the screen, behind everything else.
// Where several are enabled the most recently enabled one shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {

class BackgroundImage : public Component {
public:
    TexturePtr texture;
    Vector4 tint{1.0f};

    static BackgroundImage* Current();

    void OnEnable() override;
    void OnDisable() override;
    ~BackgroundImage() override;
};

}  // namespace engine
