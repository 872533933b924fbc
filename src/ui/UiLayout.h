// UiLayout: a screen's layout as its JSON file under content/ui/layouts describes it, read into a
// tree of element descriptions and built into scene objects with the UI toolkit. The game, the
// tests and the benchmarks build screens from the same files.
//
// One element:
//   {"name": "CoinsView",                     required, unique within the layout
//    "active": true,                          the object's own active flag (default true)
//    "rect": {"anchor": [x, y], "size": [w, h], "position": [x, y]}     anchored at one point
//          | {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//             "position": [x, y], "size": [w, h]}                       anchors apart
//          | {"stretch": inset},                                         fills the parent
//          (any of them may add "scale": [x, y]); canvas units, y up, of the 1080 x 1920 screen
//    "image": {"picture": "art/panel.png", "color": "#RRGGBB[AA]", "border": [l, b, r, t],
//              "preserveAspect": false, "raycastTarget": true},
//    "text": {"text": "...", "font": "fonts/X.ttf", "size": 64, "color": "#...",
//             "align": "LEFT|CENTER|RIGHT", "valign": "TOP|MIDDLE|BOTTOM", "wrap": true},
//    "group": {"alpha": 1, "interactable": true, "blocksRaycasts": true},
//    "button": {},                            the element's image takes clicks
//    "slider": {"fill": "ChildName"},         the fill child stretches with the value
//    "toggle": {"on": "ChildName", "off": "ChildName"},
//    "animator": "animations/X.json",         an animation controller for the element
//    "children": [ ... ]}
// Pictures, fonts and controllers are paths inside the content folder's "ui" folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/content/ContentError.h"

namespace pellimo {

struct UiLayoutNode {
    std::string name;
    bool active = true;
    // The rectangle.
    engine::Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    engine::Vector2 position{0.0f}, size{100.0f}, scale{1.0f};
    struct ImagePart {
        std::string picture;  // empty: a plain rectangle
        engine::Vector4 color{1.0f};
        engine::Vector4 border{0.0f};
        bool preserveAspect = false;
        bool raycastTarget = true;
    };
    std::optional<ImagePart> image;
    struct TextPart {
        std::string text;
        std::string font;  // empty: the layout's font
        float size = 48.0f;
        engine::Vector4 color{1.0f};
        int align = 1;   // 0 left, 1 centre, 2 right
        int valign = 1;  // 0 top, 1 middle, 2 bottom
        bool wrap = true;
    };
    std::optional<TextPart> text;
    struct GroupPart {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    std::optional<GroupPart> group;
    bool button = false;
    std::optional<std::string> sliderFill;
    std::optional<std::pair<std::string, std::string>> toggle;  // on, off
    std::string animator;
    std::vector<UiLayoutNode> children;
};

struct UiLayoutFile {
    std::string file;   // as shown in messages
    std::string font;   // the default font of the layout's texts
    UiLayoutNode root;
};

// Reads "<contentDir>/ui/layouts/<name>.json". Faults go to `errors` naming file, field and value,
// including a picture, font or controller that names no readable file; the tree is still returned
// (with the faulty parts left at their defaults) unless the file could not be read at all.
std::optional<UiLayoutFile> ReadUiLayout(const std::filesystem::path& contentDir,
                                         const std::string& name, ContentErrors& errors);

// The objects of one built layout, by element name.
class UiLayoutObjects {
  public:
    engine::GameObject& Root() const { return *root_; }
    // The element of this name; a missing one is an InvalidOperationError naming the layout and
    // the element (a layout that does not fit its screen's code).
    engine::GameObject& Get(const std::string& name) const;
    engine::GameObject* Find(const std::string& name) const;
    // A component of the element; its absence is the same error.
    template <class T>
    T& Require(const std::string& name) const;
    const std::string& File() const { return file_; }

  private:
    friend UiLayoutObjects BuildUiLayout(const UiLayoutFile&, engine::GameObject&,
                                         const std::filesystem::path&);
    std::string file_;
    engine::GameObject* root_ = nullptr;
    std::map<std::string, engine::GameObject*> byName_;
};

// Builds the layout's tree under `parent` (pictures and fonts loaded from the content folder).
UiLayoutObjects BuildUiLayout(const UiLayoutFile& layout, engine::GameObject& parent,
                              const std::filesystem::path& contentDir);

template <class T>
T& UiLayoutObjects::Require(const std::string& name) const {
    T* component = Get(name).GetComponent<T>();
    if (!component) {
        throw engine::InvalidOperationError(file_ + ": element \"" + name +
                                            "\" lacks the part its screen needs");
    }
    return *component;
}

}  // namespace pellimo
