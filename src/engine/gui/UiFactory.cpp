// UiFactory: the builders.
#include "engine/gui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"

namespace engine::gui {

// Builds UI objects in layers: CreateElement makes a child object with a RectTransform,
// CreateImage and CreateText add a graphic to such a child, and the button, toggle and slider
// start from an image and hang further children under it. Each builder returns a reference to a
// component it added, through which callers reach the object and set further fields. Only the
// canvas is created directly in the scene; the other builders need a parent object.
Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder) {
    GameObject& object = scene.CreateGameObject(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetSortOrder(sortOrder);
    return canvas;
}

RectTransform& CreateElement(GameObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position) {
    GameObject& object = parent.CreateChild(std::move(name));
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Place(anchor, size, position);
    return rect;
}

Image& CreateImage(GameObject& parent, std::string name, Vector4 color) {
    GameObject& object = CreateElement(parent, std::move(name)).gameObject();
    Image& image = object.AddComponent<Image>();
    image.color = color;
    return image;
}

Text& CreateText(GameObject& parent, std::string name, std::string_view text, float fontSize) {
    GameObject& object = CreateElement(parent, std::move(name)).gameObject();
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    return label;
}

Button& CreateButton(GameObject& parent, std::string name, std::string_view label) {
    // Built before name is moved away on the next line, since a moved-from string has no
    // dependable content; "Play" gives "PlayLabel".
    const std::string labelName = name + "Label";
    Image& image = CreateImage(parent, std::move(name));
    Button& button = image.gameObject().AddComponent<Button>();
    if (!label.empty()) {
        Text& text = CreateText(image.gameObject(), labelName, label);
        text.rectTransform().Stretch();
        text.color = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    return button;
}

Toggle& CreateToggle(GameObject& parent, std::string name) {
    const std::string base = name;
    // All four components are zero, alpha included, so the background shows nothing itself and
    // only the child pictures are seen.
    Image& background = CreateImage(parent, std::move(name), Vector4(0.0f));
    Toggle& toggle = background.gameObject().AddComponent<Toggle>();
    Image& on = CreateImage(background.gameObject(), base + "On");
    Image& off = CreateImage(background.gameObject(), base + "Off", Vector4(0.5f, 0.5f, 0.5f, 1.0f));
    for (Image* picture : {&on, &off}) {
        picture->rectTransform().Stretch();
        picture->raycastTarget = false;  // the toggle's background takes the press
    }
    // Both pictures are assigned before the state is set, so the toggle already knows them when it
    // is switched off.
    toggle.graphic = &on;
    toggle.offGraphic = &off;
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
}

Slider& CreateSlider(GameObject& parent, std::string name) {
    const std::string base = name;
    Image& background = CreateImage(parent, std::move(name), Vector4(0.2f, 0.2f, 0.2f, 1.0f));
    Slider& slider = background.gameObject().AddComponent<Slider>();
    RectTransform& area = CreateElement(background.gameObject(), base + "Fill Area");
    area.Stretch();
    Image& fill = CreateImage(area.gameObject(), base + "Fill", Vector4(0.3f, 0.8f, 0.3f, 1.0f));
    // The fill lies over the background, which carries the Slider, so it must not take the pointer
    // itself.
    fill.raycastTarget = false;
    slider.fillRect = &fill.rectTransform();
    slider.SetValueWithoutNotify(0.0f);
    return slider;
}

}  // namespace engine::gui
