// A known scene of placeholder pieces, shared by the render tests, the render benchmark and the
// screenshots: a field with borders, exits, targets and obstacles, a crowd of figures (some gold,
// some riding in the ladle), the ladle, a burst of particles and a screen of UI labels, seen by a
// portrait camera. It records where things are so checks can look at the right pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/ParticleSource.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct ShowcaseOptions {
    int figures = 24;         // standing figures on the field, 0..10000
    int riders = 4;           // figures in the ladle's bowl
    int particles = 120;      // in the burst over the first target
    int uiLabels = 3;         // labels in a column from the top-left; the first is the level label
    TexturePtr background;    // none: no background picture
};

class Showcase : public ParticleSource, public UiDrawSource {
public:
    Showcase(Scene& scene, const ShowcaseOptions& options);
    ~Showcase() override;
    Showcase(const Showcase&) = delete;
    Showcase& operator=(const Showcase&) = delete;

    // Where the pieces are, for checks.
    Vector3 LadleHandlePoint() const { return ladleHandle_; }    // on top of the ladle's handle
    Vector3 GoldFigureChest() const { return goldChest_; }       // the chest of a lone gold figure
    const Rect& LevelLabelRect() const { return labelRect_; }    // screen pixels
    static constexpr Vector4 kLabelTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Vector4 kLabelPanelColor{0.08f, 0.10f, 0.30f, 1.0f};

    void CollectParticles(std::vector<ParticleInstance>& out) const override;
    void DrawUi(UiDrawList& list) override;

private:
    ShowcaseOptions options_;
    FontPtr font_;
    Vector3 ladleHandle_{0.0f};
    Vector3 goldChest_{0.0f};
    Vector3 burstCentre_{0.0f};
    Rect labelRect_;
    std::vector<std::string> labels_;
};

}  // namespace engine
