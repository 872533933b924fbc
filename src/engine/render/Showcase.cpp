// Showcase: the known scene's layout.
#include "engine/render/Showcase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Errors.h"
#include "engine/render/BackgroundImage.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Placeholders.h"

namespace engine {
namespace {
// Fills a scene with a fixed, repeatable layout and then feeds particles and interface labels to
// the renderer. The constructor builds the objects and stores the anchor points, label texts and
// burst centre, and registers itself as a source only after that. CollectParticles and DrawUi just
// read this stored state, so repeated calls give the same output. The destructor withdraws the two
// registrations and leaves the game objects in the scene.
constexpr float kFieldWidth = 12.0f;
constexpr float kFieldDepth = 20.0f;
}  // namespace

Showcase::Showcase(Scene& scene, const ShowcaseOptions& options) : options_(options), font_(Font::Default()) {
    // Checked before anything is created, so a rejected count leaves the scene untouched; 0 and
    // 10000 are both accepted.
    if (options.figures < 0 || options.figures > 10000) throw ArgumentOutOfRangeError("figures", "0..10000 figures");
    using namespace placeholder;
    GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.transform.SetPosition({0.0f, 22.0f, -13.0f});
    camera.transform.LookAt({0.0f, 0.0f, 2.0f});
    camera.AddComponent<Camera>().fieldOfView = 60.0f;
    GameObject& sun = scene.CreateGameObject("Directional Light");
    sun.transform.SetRotation(EulerDegrees(55.0f, -35.0f, 0.0f));
    sun.AddComponent<Light>().intensity = 0.7f;
    if (options.background) {
        scene.CreateGameObject("Background").AddComponent<BackgroundImage>().texture = options.background;
    }

    BuildField(scene, kFieldWidth, kFieldDepth);
    BuildExit(scene, {-4.0f, 0.0f, 9.3f});
    BuildExit(scene, {4.0f, 0.0f, 9.3f});
    BuildTarget(scene, {3.5f, 0.0f, -7.0f});
    BuildObstacle(scene, {-3.5f, 0.0f, 4.0f}, {2.0f, 0.8f, 0.8f}, false);
    BuildObstacle(scene, {3.0f, 0.0f, 3.0f}, {1.2f, 0.8f, 1.2f}, true);

    // The crowd fills the far half of the field in rows; every seventh figure is gold.
    const int perRow = 10;
    for (int i = 0; i < options.figures; ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        // Columns are 1 unit apart and odd rows shift by half a unit: column 9 is at x = 4 in row
        // 0 and 4.5 in row 1.
        const float x = -5.0f + 10.0f * (static_cast<float>(col) + 0.5f * static_cast<float>(row % 2)) / perRow;
        const float z = 8.0f - 0.9f * static_cast<float>(row % 14);
        const Vector4 skin = i % 7 == 3 ? colors::kGold : colors::kSkins[static_cast<size_t>(i) % std::size(colors::kSkins)];
        // Depth repeats after 14 rows, so each further block of 140 figures moves 0.02 nearer the
        // camera to avoid coinciding with the last: figure 140 stands at z = 7.98, figure 0 at 8.
        BuildFigure(scene, {x, 0.0f, z - 0.02f * static_cast<float>(row / 14)}, 180.0f + 15.0f * static_cast<float>(i % 5), skin);
    }
    // A lone gold figure near the camera, turned to it.
    const Vector3 goldFeet{1.5f, 0.0f, -4.0f};
    BuildFigure(scene, goldFeet, 180.0f, colors::kGold);
    goldChest_ = goldFeet + Vector3(0.0f, 0.8f, 0.0f);

    const Vector3 ladle{-2.5f, 0.8f, -3.5f};
    BuildLadle(scene, ladle);
    // The handle leaves the rim at z = -1.5, rises 15 degrees and is 3 long and 0.25 thick.
    ladleHandle_ = ladle + Vector3(0.0f, 1.5f * std::sin(0.2618f) + 0.13f, -1.5f - 1.5f * std::cos(0.2618f));
    for (int i = 0; i < options.riders; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(std::max(1, options.riders));
        BuildFigure(scene, ladle + Vector3(0.6f * std::cos(a), -0.6f, 0.6f * std::sin(a)), 40.0f * static_cast<float>(i),
                    colors::kSkins[static_cast<size_t>(i) % std::size(colors::kSkins)]);
    }
    burstCentre_ = {3.5f, 1.2f, -7.0f};
    labelRect_ = {16.0f, 16.0f, 220.0f, 56.0f};
    for (int i = 0; i < options.uiLabels; ++i) {
        labels_.push_back(i == 0 ? "Level 1" : "Coins " + std::to_string(i * 7) + " ✓");
    }
    AddParticleSource(*this);
    AddUiSource(*this, 0);
}

Showcase::~Showcase() {
    RemoveParticleSource(*this);
    RemoveUiSource(*this);
}

void Showcase::CollectParticles(std::vector<ParticleInstance>& out) const {
    // A golden-angle spiral: spread evenly, the same every frame.
    for (int i = 0; i < options_.particles; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(std::max(1, options_.particles));
        const float a = static_cast<float>(i) * 2.39996f;
        // The square root keeps the density even, since area grows with the radius squared. With
        // 100 particles, number 25 has t = 0.25 and sits 0.8 out and 0.2 up, with size 0.3 and
        // alpha 0.85.
        const float r = 1.6f * std::sqrt(t);
        ParticleInstance p;
        p.position = burstCentre_ + Vector3(r * std::cos(a), 0.8f * t, r * std::sin(a));
        p.size = 0.35f - 0.2f * t;
        p.color = {1.0f, 0.55f + 0.4f * t, 0.1f, 1.0f - 0.6f * t};
        out.push_back(p);
    }
}

void Showcase::DrawUi(UiDrawList& list) {
    for (size_t i = 0; i < labels_.size(); ++i) {
        Rect r = labelRect_;
        // Past the first, labels fill a column down the screen, then the next column.
        const int slot = static_cast<int>(i);
        // Fourteen labels make a column with 8 units between neighbours: slot 1 starts at y = 80,
        // and slot 14 returns to y = 16 at x = 244.
        r.y += static_cast<float>(slot % 14) * (r.height + 8.0f);
        r.x += static_cast<float>(slot / 14) * (r.width + 8.0f);
        list.AddQuad(r, i == 0 ? kLabelPanelColor : Vector4(0.0f, 0.0f, 0.0f, 0.45f));
        list.AddText(*font_, labels_[i], {r.x + 12.0f, r.y, r.width - 24.0f, r.height}, 36.0f, kLabelTextColor,
                     i == 0 ? TextAlign::CENTER : TextAlign::LEFT);
    }
}

}  // namespace engine
