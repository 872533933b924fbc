// Background names to files.
#include "engine/render/Backgrounds.h"

#include <filesystem>
#include <map>

#include "engine/core/Errors.h"

namespace engine {

// Turns a background name into a checked file path, then into a shared texture.
// ResolveBackground() tests the name first and the disk after, and reports the first failure in
// `error`. LoadBackground() goes through it and throws that error as a FormatError.
BackgroundLookup ResolveBackground(const std::string& contentDir, const std::string& name) {
    namespace fs = std::filesystem;
    BackgroundLookup out;
    const std::string quoted = "backgroundTexture '" + name + "'";
    if (name.empty()) {
        out.error = "backgroundTexture is empty";
        return out;
    }
    const fs::path relative(name);
    bool escapes = relative.is_absolute() || name.find('\\') != std::string::npos || name.front() == '/';
    // Compared part by part: "a/../b.png" is refused, "a..b.png" is not.
    for (const auto& part : relative) escapes = escapes || part == "..";
    if (escapes) {
        out.error = quoted + " must be a path inside the content folder";
        return out;
    }
    if (relative.extension() != ".png") {
        out.error = quoted + " must name a .png file";
        return out;
    }
    const fs::path file = fs::path(contentDir) / relative;
    std::error_code ec;
    // With `ec`, a failed disk query counts as not found instead of throwing.
    if (!fs::is_regular_file(file, ec)) {
        out.error = quoted + " not found: no file " + file.string();
        return out;
    }
    if (!IsReadablePicture(file.string())) {
        out.error = quoted + " is not a readable picture: " + file.string();
        return out;
    }
    out.path = file.string();
    return out;
}

TexturePtr LoadBackground(const std::string& contentDir, const std::string& name) {
    BackgroundLookup found = ResolveBackground(contentDir, name);
    if (!found.ok()) throw FormatError(found.error);
    // Weak, so the map keeps no picture alive; an expired entry is overwritten by the next load of
    // its path.
    static std::map<std::string, std::weak_ptr<const Texture>> loaded;
    if (TexturePtr alive = loaded[found.path].lock()) return alive;
    TexturePtr texture = Texture::Load(found.path);
    loaded[found.path] = texture;
    return texture;
}

}  // namespace engine
