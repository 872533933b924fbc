// Builders for the common UI objects: a canvas, a bare element, an image, a label, a button with
// its label, a toggle with its on and off pictures, a slider with its fill. Screens, tests and
// benchmarks build their trees with these, then set the fields they need.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::gui {

class Button;
class Canvas;
class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;

// A root object with a Canvas (and its RectTransform) at `sortOrder`.
Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);
// A child of `parent` with a RectTransform placed at `anchor` with `size` (canvas units).
RectTransform& CreateElement(GameObject& parent, std::string name, Vector2 anchor = Vector2(0.5f),
                             Vector2 size = Vector2(100.0f), Vector2 position = Vector2(0.0f));
Image& CreateImage(GameObject& parent, std::string name, Vector4 color = Vector4(1.0f));
Text& CreateText(GameObject& parent, std::string name, std::string_view text, float fontSize = 48.0f);
// An image with a Button, and a label child named "<name>Label" filling it (when `label` is not empty).
Button& CreateButton(GameObject& parent, std::string name, std::string_view label = {});
// A background image with a Toggle; children "<name>On" (its graphic) and "<name>Off".
Toggle& CreateToggle(GameObject& parent, std::string name);
// A background image with a Slider; "<name>Fill Area" holds the fill "<name>Fill".
Slider& CreateSlider(GameObject& parent, std::string name);

}  // namespace engine::gui
