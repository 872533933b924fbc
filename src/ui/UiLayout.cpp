// Reading a layout file and building it with the toolkit. Reading checks every reference (picture,
// font, controller) so --check-content finds a broken layout without building a scene.
#include "ui/UiLayout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/gui/UiFont.h"
#include "engine/render/PngFile.h"
#include "game/content/JsonFields.h"
#include "ui/UiAnimations.h"

namespace pellimo {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using Need = JsonFields::Need;

// Writes `out` only for an array of exactly two numbers and then returns true. A missing field
// returns false without an error, a malformed one returns false with an error, and in both cases
// `out` keeps the value it came in with, which is how defaults work.
bool ReadVector2(JsonFields& f, const char* name, engine::Vector2& out) {
    const json* v = f.Value(name);
    if (!v) return false;
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
        out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        return true;
    }
    f.Fail(f.PathOf(name), v, "expected [x, y]");
    return false;
}

// Follows the same rule as ReadVector2: one entry that is not a number rejects the whole array, so
// `out` is never half written.
void ReadVector4(JsonFields& f, const char* name, engine::Vector4& out) {
    const json* v = f.Value(name);
    if (!v) return;
    if (v->is_array() && v->size() == 4) {
        bool good = true;
        for (const json& e : *v) good = good && e.is_number();
        if (good) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                   (*v)[3].get<float>()};
            return;
        }
    }
    f.Fail(f.PathOf(name), v, "expected [left, bottom, right, top]");
}

// "#RRGGBB" or "#RRGGBBAA".
void ReadColor(JsonFields& f, const char* name, engine::Vector4& out) {
    const json* v = f.Value(name);
    if (!v) return;
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        // The length test and the hex test from index 1 on come first so that stoi below gets
        // exactly two hex digits each time and cannot throw.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](size_t i) {
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            };
            // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because the
            // string has no fourth pair.
            out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return;
        }
    }
    f.Fail(f.PathOf(name), v, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

// Stores the position of the matching name, compared with case. Build casts that number straight
// to the toolkit's enum, so the order of `names` must stay the order of the enum's values: in
// LEFT, CENTER, RIGHT the text "RIGHT" becomes 2.
template <size_t N>
void ReadChoice(JsonFields& f, const char* name, int& out, const std::array<const char*, N>& names) {
    const json* v = f.Value(name);
    if (!v) return;
    for (size_t i = 0; i < N; ++i) {
        if (v->is_string() && v->get<std::string>() == names[i]) {
            out = static_cast<int>(i);
            return;
        }
    }
    f.Fail(f.PathOf(name), v, "not one of the alignments");
}

// Walks one layout file and fills the node tree, adding faults to the shared list instead of
// stopping at the first. It gathers the element names and the references to them during the walk,
// and Finish compares the two. Use one Reader per file, since names have to be unique within a
// file only.
class Reader {
  public:
    Reader(fs::path uiDir, std::string file, ContentErrors& errors)
        : uiDir_(std::move(uiDir)), file_(std::move(file)), errors_(errors) {}

    // A path inside the ui folder naming a readable file; `check` also tells its kind.
    void Reference(JsonFields& f, const char* name, const std::string& rel, const char* kind) {
        const json* v = f.Value(name);
        const std::string field = f.PathOf(name);
        // Two dots anywhere in the path are refused, not just as a folder step, so even a file
        // called "a..b.png" does not pass.
        if (rel.empty() || rel.find("..") != std::string::npos || fs::path(rel).is_absolute()) {
            f.Fail(field, v, std::string("expected a ") + kind + " inside the ui folder");
            return;
        }
        const fs::path path = uiDir_ / rel;
        // The overload with an error code reports a failed lookup as "no regular file" instead of
        // throwing, so it ends up as a content error like the others.
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            f.Fail(field, v, std::string("names a missing ") + kind);
            return;
        }
        // `kind` is message text and switch in one: only the exact word "picture" leads to the
        // look inside the file. Rewording it at the call would drop that check.
        if (std::string(kind) == "picture" && !engine::IsReadablePicture(path.string()))
            f.Fail(field, v, "names a file that is not a PNG picture");
    }

    // Reads one element and, by recursion, everything below it. `path` grows with each level so
    // that an error names the exact place in the file.
    void Node(const json& v, const std::string& path, UiLayoutNode& out) {
        JsonFields f(v, file_, path, errors_);
        if (!f.IsObject()) return;
        f.Text("name", out.name, Need::REQUIRED);
        // Names must be unique across the whole file, not just among siblings, because Build keeps
        // the objects in one map by name and a later element would replace an earlier one there.
        if (!out.name.empty() && !names_.insert(out.name).second)
            f.Fail(f.PathOf("name"), f.Value("name"), "a second element of this name");
        f.Bool("active", out.active);
        if (const json* r = f.Value("rect")) Rect(*r, f.PathOf("rect"), out);
        if (const json* i = f.Value("image")) Image(*i, f.PathOf("image"), out);
        if (const json* t = f.Value("text")) {
            // The text is still read after this error, so faults inside it are reported in the
            // same run.
            if (out.image) f.Fail(f.PathOf("text"), nullptr, "an element draws one picture or one text: put the text in a child");
            Text(*t, f.PathOf("text"), out);
        }
        if (const json* g = f.Value("group")) {
            JsonFields gf(*g, file_, f.PathOf("group"), errors_);
            UiLayoutNode::GroupPart part;
            gf.Float("alpha", part.alpha);
            gf.Bool("interactable", part.interactable);
            gf.Bool("blocksRaycasts", part.blocksRaycasts);
            gf.Finish();
            out.group = part;
        }
        if (const json* b = f.Value("button")) {
            JsonFields bf(*b, file_, f.PathOf("button"), errors_);
            bf.Finish();
            out.button = true;
        }
        if (const json* s = f.Value("slider")) {
            JsonFields sf(*s, file_, f.PathOf("slider"), errors_);
            std::string fill;
            sf.Text("fill", fill, Need::REQUIRED);
            sf.Finish();
            out.sliderFill = fill;
            // The name is only noted here: the children are read further down, so the element it
            // refers to is usually not known yet.
            childRefs_.push_back({fill, sf.PathOf("fill")});
        }
        if (const json* t = f.Value("toggle")) {
            JsonFields tf(*t, file_, f.PathOf("toggle"), errors_);
            std::string on, off;
            tf.Text("on", on, Need::REQUIRED);
            tf.Text("off", off, Need::REQUIRED);
            tf.Finish();
            out.toggle = std::make_pair(on, off);
            childRefs_.push_back({on, tf.PathOf("on")});
            childRefs_.push_back({off, tf.PathOf("off")});
        }
        f.Text("animator", out.animator);
        if (!out.animator.empty()) {
            // Two steps: Reference makes sure the file is there, then CheckController loads it to
            // find faults in its content.
            Reference(f, "animator", out.animator, "animation controller");
            CheckController(out.animator, f.PathOf("animator"));
        }
        if (const json* c = f.Array("children")) {
            // Sized once before the loop, so the reference to each child handed to the recursive
            // call is not moved by a growing vector.
            out.children.resize(c->size());
            for (size_t i = 0; i < c->size(); ++i)
                Node((*c)[i], f.PathOf("children[" + std::to_string(i) + "]"), out.children[i]);
        }
        f.Finish();
    }

    // Call it after the root has been read completely; earlier, references to elements not yet
    // visited would be reported as missing.
    void Finish() {
        for (const auto& [name, field] : childRefs_) {
            if (!names_.count(name))
                errors_.push_back({file_, field, "\"" + name + "\"", "names no element"});
        }
    }

  private:
    // Accepts three forms, the first match winning: "stretch" fills the parent with an inset,
    // "anchor" pins the element to one point, and otherwise the two anchors are given separately.
    // Absent fields keep the node's defaults.
    void Rect(const json& v, const std::string& path, UiLayoutNode& out) {
        JsonFields f(v, file_, path, errors_);
        if (!f.IsObject()) return;
        if (f.Has("stretch")) {
            float inset = 0.0f;
            f.Float("stretch", inset);
            out.anchorMin = engine::Vector2(0.0f);
            out.anchorMax = engine::Vector2(1.0f);
            // The size is relative to the stretched anchors, so the inset counts once per side: an
            // inset of 20 gives (-40, -40).
            out.size = engine::Vector2(-2.0f * inset);
        } else if (f.Has("anchor")) {
            engine::Vector2 a{0.5f};
            ReadVector2(f, "anchor", a);
            // One point serves as both anchors and as the pivot: [0, 1] sets all three to (0, 1).
            // The explicit "pivot" is read after this, so it can still replace the last of them.
            out.anchorMin = out.anchorMax = out.pivot = a;
            ReadVector2(f, "size", out.size);
        } else {
            ReadVector2(f, "anchorMin", out.anchorMin);
            ReadVector2(f, "anchorMax", out.anchorMax);
            ReadVector2(f, "size", out.size);
        }
        ReadVector2(f, "pivot", out.pivot);
        ReadVector2(f, "position", out.position);
        ReadVector2(f, "scale", out.scale);
        f.Finish();
    }
    void Image(const json& v, const std::string& path, UiLayoutNode& out) {
        JsonFields f(v, file_, path, errors_);
        UiLayoutNode::ImagePart part;
        f.Text("picture", part.picture);
        // The test is for the field, not for an empty string: an image without "picture" is
        // accepted, while "picture" with an empty value goes to Reference and is reported.
        if (f.Has("picture")) Reference(f, "picture", part.picture, "picture");
        ReadColor(f, "color", part.color);
        ReadVector4(f, "border", part.border);
        f.Bool("preserveAspect", part.preserveAspect);
        f.Bool("raycastTarget", part.raycastTarget);
        f.Finish();
        out.image = part;
    }
    void Text(const json& v, const std::string& path, UiLayoutNode& out) {
        JsonFields f(v, file_, path, errors_);
        UiLayoutNode::TextPart part;
        f.Text("text", part.text);
        f.Text("font", part.font);
        if (f.Has("font")) Reference(f, "font", part.font, "font");
        f.Float("size", part.size);
        // Tests the value in the part, whether it came from the file or from the default.
        if (part.size <= 0.0f) f.Fail(f.PathOf("size"), f.Value("size"), "a text size is above 0");
        ReadColor(f, "color", part.color);
        ReadChoice(f, "align", part.align, std::array<const char*, 3>{"LEFT", "CENTER", "RIGHT"});
        ReadChoice(f, "valign", part.valign, std::array<const char*, 3>{"TOP", "MIDDLE", "BOTTOM"});
        f.Bool("wrap", part.wrap);
        f.Finish();
        out.text = part;
    }
    // Loads the controller only to find its faults and drops the result; the cache behind the
    // loader keeps it, so attaching the same path later does not read the file again.
    void CheckController(const std::string& rel, const std::string& field) {
        std::error_code ec;
        if (!fs::is_regular_file(uiDir_ / rel, ec)) return;  // already reported
        // A separate list, so that only this controller's faults are adjusted below and not those
        // already in errors_.
        ContentErrors found;
        LoadUiAnimatorController(uiDir_, rel, found);
        for (ContentError& e : found) {
            // The fault keeps the controller's own file name; an empty field is filled with the
            // place in the layout that names the controller, which shows where it is used.
            if (e.field.empty()) e.field = field;
            errors_.push_back(std::move(e));
        }
    }

    fs::path uiDir_;
    std::string file_;
    ContentErrors& errors_;
    std::set<std::string> names_;
    std::vector<std::pair<std::string, std::string>> childRefs_;
};

engine::gui::UiFontPtr FontFor(const fs::path& uiDir, const std::string& rel) {
    return engine::gui::UiFont::Load((uiDir / rel).string());
}

// Builds one element and its subtree under `parent`. It expects a layout that was read without
// errors: references are looked up with `at`, which throws for an unknown name, and a controller
// that cannot be loaded throws as well.
void Build(const UiLayoutNode& node, engine::GameObject& parent, const fs::path& uiDir,
           const std::string& defaultFont, std::map<std::string, engine::GameObject*>& byName) {
    using namespace engine::gui;
    engine::GameObject& object = parent.CreateChild(node.name);
    // Entered before the children are built, so the whole tree shares this one map and later
    // lookups find the object.
    byName[node.name] = &object;
    RectTransform& rect = RequireRectTransform(object);
    rect.anchorMin = node.anchorMin;
    rect.anchorMax = node.anchorMax;
    rect.pivot = node.pivot;
    rect.anchoredPosition = node.position;
    rect.sizeDelta = node.size;
    rect.scale = node.scale;
    if (node.image) {
        Image& image = object.AddComponent<Image>();
        if (!node.image->picture.empty())
            image.texture = Image::LoadTexture((uiDir / node.image->picture).string());
        image.color = node.image->color;
        image.border = node.image->border;
        image.preserveAspect = node.image->preserveAspect;
        image.raycastTarget = node.image->raycastTarget;
    }
    if (node.text) {
        Text& text = object.AddComponent<Text>();
        // An element's own font wins over the layout's; if both are empty the component's font is
        // left as it was created.
        const std::string& font = node.text->font.empty() ? defaultFont : node.text->font;
        if (!font.empty()) text.font = FontFor(uiDir, font);
        text.SetText(node.text->text);
        text.fontSize = node.text->size;
        text.color = node.text->color;
        // The numbers are the list positions stored by ReadChoice, so these casts hold only while
        // its lists and the two enums agree.
        text.alignment = static_cast<engine::TextAlign>(node.text->align);
        text.verticalAlignment = static_cast<VerticalAlign>(node.text->valign);
        text.wrap = node.text->wrap;
    }
    if (node.group) {
        CanvasGroup& group = object.AddComponent<CanvasGroup>();
        group.alpha = node.group->alpha;
        group.interactable = node.group->interactable;
        group.blocksRaycasts = node.group->blocksRaycasts;
    }
    if (node.button) object.AddComponent<Button>();
    // The children come before the slider and the toggle, because both look up elements in byName,
    // and those below this node are there only after this loop.
    for (const UiLayoutNode& child : node.children) Build(child, object, uiDir, defaultFont, byName);
    if (node.sliderFill) {
        Slider& slider = object.AddComponent<Slider>();
        slider.fillRect = byName.at(*node.sliderFill)->GetComponent<RectTransform>();
        slider.SetInteractable(false);  // the game's bars only show progress
        slider.SetValueWithoutNotify(0.0f);  // draws the fill now that it has one
    }
    if (node.toggle) {
        Toggle& toggle = object.AddComponent<Toggle>();
        toggle.graphic = byName.at(node.toggle->first)->GetComponent<Graphic>();
        toggle.offGraphic = byName.at(node.toggle->second)->GetComponent<Graphic>();
        // Sets the starting state after both graphics are assigned, through the call that does not
        // notify.
        toggle.SetIsOnWithoutNotify(false);
    }
    if (!node.animator.empty()) AttachUiAnimator(object, uiDir, node.animator);
    // A hidden element is still built in full with all its children and entered in byName, so a
    // screen can find it there and switch it on later.
    if (!node.active) object.SetActive(false);
}

}  // namespace

// Returns no layout only when the file cannot be opened or is not JSON. Any other fault still
// yields a layout, possibly incomplete, so the caller must look at `errors` before building from
// it.
std::optional<UiLayoutFile> ReadUiLayout(const fs::path& contentDir, const std::string& name,
                                         ContentErrors& errors) {
    const fs::path uiDir = contentDir / "ui";
    const fs::path path = uiDir / "layouts" / (name + ".json");
    // The path used in messages starts at "ui", without the content folder in front.
    const std::string shown = (fs::path("ui") / "layouts" / (name + ".json")).string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({shown, "", "", "cannot be read"});
        return std::nullopt;
    }
    // The last argument turns exceptions off: broken text comes back as a discarded value, tested
    // next, instead of being thrown.
    const json top = json::parse(in, nullptr, false);
    if (top.is_discarded()) {
        errors.push_back({shown, "", "", "is not valid JSON"});
        return std::nullopt;
    }
    UiLayoutFile layout;
    layout.file = shown;
    Reader reader(uiDir, shown, errors);
    JsonFields f(top, shown, "", errors);
    f.Text("font", layout.font, Need::REQUIRED);
    if (f.Has("font")) reader.Reference(f, "font", layout.font, "font");
    if (const json* root = f.Value("root", Need::REQUIRED)) reader.Node(*root, "root", layout.root);
    f.Finish();
    reader.Finish();
    return layout;
}

// For elements a screen cannot do without: a missing name is an error that tells the layout file
// and the name. Find is the variant for optional ones and returns null.
engine::GameObject& UiLayoutObjects::Get(const std::string& name) const {
    engine::GameObject* object = Find(name);
    if (!object)
        throw engine::InvalidOperationError(file_ + ": no element \"" + name + "\"");
    return *object;
}

engine::GameObject* UiLayoutObjects::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// The result holds plain pointers to objects created under `parent`; it does not own them, so it
// must not be used after they are destroyed.
UiLayoutObjects BuildUiLayout(const UiLayoutFile& layout, engine::GameObject& parent,
                              const fs::path& contentDir) {
    UiLayoutObjects out;
    out.file_ = layout.file;
    Build(layout.root, parent, contentDir / "ui", layout.font, out.byName_);
    out.root_ = out.byName_.at(layout.root.name);
    return out;
}

}  // namespace pellimo
