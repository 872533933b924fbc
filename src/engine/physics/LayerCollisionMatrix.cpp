// LayerCollisionMatrix: the collision matrix and its JSON content file.
#include "engine/physics/LayerCollisionMatrix.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/platform/JsonText.h"

namespace engine {
namespace {

// Keeps one 32-bit mask per layer, where bit b of mask a says whether layers a and b collide, and
// loads the masks from JSON. Pairs are written both ways round, so the matrix stays symmetric.
// LoadFromFile hands its text to LoadFromText, which parses it, reads the layer names, then
// resolves the ignored pairs against them into local masks. Names and masks are stored last, and
// content problems leave through Fail as a FormatError.
void CheckLayer(int layer, const char* name) {
    if (layer < 0 || layer >= Layers::kCount) throw ArgumentOutOfRangeError(name, "a layer is an index from 0 to 31");
}

[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& problem) {
    throw FormatError(source + ": " + field + ": " + problem);
}

using Names = std::vector<std::pair<int, std::string>>;

Names ReadNames(const nlohmann::json& layers, const std::string& source) {
    if (!layers.is_object()) Fail(source, "layers", "expected an object of index to name, got " + JsonExcerpt(layers));
    Names names;
    for (const auto& [key, value] : layers.items()) {
        const std::string field = "layers." + key;
        size_t used = 0;
        int index = -1;
        try {
            // stoi stops at the first character it cannot use: '9x' gives index 9 with used 1,
            // which differs from the key's size 2 and is rejected below.
            index = std::stoi(key, &used);
        } catch (const std::exception&) {
            // For an empty key this equals the key's size, but index is still -1, so the range
            // test rejects it.
            used = 0;
        }
        if (used != key.size() || index < 8 || index >= Layers::kCount) {
            Fail(source, field, "the key '" + key + "' is not a user layer index from 8 to 31");
        }
        if (!value.is_string() || value.get<std::string>().empty()) {
            Fail(source, field, "expected a layer name, got " + JsonExcerpt(value));
        }
        names.emplace_back(index, value.get<std::string>());
    }
    return names;
}

// A name from the file's own list first, then the names the layers already have.
int LayerByName(const nlohmann::json& value, const Names& names, const std::string& source, const std::string& field) {
    if (!value.is_string()) Fail(source, field, "expected a layer name, got " + JsonExcerpt(value));
    // If two indices share a name, the first in the list wins. The JSON object sorts its keys as
    // text, so '10' comes before '8'.
    for (const auto& [index, name] : names) {
        if (name == value.get<std::string>()) return index;
    }
    int layer = Layers::NameToLayer(value.get<std::string>());
    if (layer < 0) Fail(source, field, "no layer is named '" + value.get<std::string>() + "'");
    return layer;
}

}  // namespace

bool LayerCollisionMatrix::Collides(int layerA, int layerB) const {
    CheckLayer(layerA, "layerA");
    CheckLayer(layerB, "layerB");
    return (masks_[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

void LayerCollisionMatrix::SetCollides(int layerA, int layerB, bool collides) {
    CheckLayer(layerA, "layerA");
    CheckLayer(layerB, "layerB");
    auto set = [collides](uint32_t& mask, int bit) {
        mask = collides ? (mask | (1u << bit)) : (mask & ~(1u << bit));
    };
    set(masks_[static_cast<size_t>(layerA)], layerB);
    set(masks_[static_cast<size_t>(layerB)], layerA);
}

void LayerCollisionMatrix::LoadFromText(std::string_view text, const std::string& sourceName) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);  // comments say why a pair is left out
    } catch (const nlohmann::json::parse_error& e) {
        Fail(sourceName, "(file)", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail(sourceName, "(file)", "expected an object, got " + JsonExcerpt(root));
    for (const auto& [key, value] : root.items()) {
        if (key != "layers" && key != "ignore") Fail(sourceName, key, "unknown field");
    }
    // Everything is checked before anything changes: a bad file leaves names and matrix as they were.
    const Names names = root.contains("layers") ? ReadNames(root["layers"], sourceName) : Names{};
    std::array<uint32_t, 32> masks;
    // Starts from all pairs colliding, not from the current masks_, so earlier SetCollides calls
    // do not outlive a load.
    masks.fill(0xFFFFFFFFu);
    if (root.contains("ignore")) {
        const nlohmann::json& ignore = root["ignore"];
        if (!ignore.is_array()) Fail(sourceName, "ignore", "expected a list of layer name pairs, got " + JsonExcerpt(ignore));
        for (size_t i = 0; i < ignore.size(); ++i) {
            const std::string field = "ignore[" + std::to_string(i) + "]";
            const nlohmann::json& pair = ignore[i];
            if (!pair.is_array() || pair.size() != 2) Fail(sourceName, field, "expected two layer names, got " + JsonExcerpt(pair));
            int a = LayerByName(pair[0], names, sourceName, field + "[0]");
            int b = LayerByName(pair[1], names, sourceName, field + "[1]");
            // Layers 8 and 9 clear bit 9 in mask 8 and bit 8 in mask 9. A layer paired with itself
            // clears its own bit, so its objects ignore each other.
            masks[static_cast<size_t>(a)] &= ~(1u << b);
            masks[static_cast<size_t>(b)] &= ~(1u << a);
        }
    }
    for (const auto& [index, name] : names) Layers::SetName(index, name);
    masks_ = masks;
}

void LayerCollisionMatrix::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormatError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name, so error messages start with it.
    LoadFromText(text.str(), path);
}

}  // namespace engine
