// Level background pictures: a level's `backgroundTexture` names a PNG file by its path relative
// to the content folder, with forward slashes ("backgrounds/meadow.png"). The content checker
// and the level loader resolve names here; a name that leaves the content folder (absolute,
// "..", a backslash) is refused, whatever is on disk.
#pragma once

#include <string>

#include "engine/render/Texture.h"

namespace engine {

struct BackgroundLookup {
    std::string path;   // the file, when found
    std::string error;  // empty when found; otherwise one line naming the value
    bool ok() const { return error.empty(); }
};

BackgroundLookup ResolveBackground(const std::string& contentDir, const std::string& name);
// Resolves and loads; throws FormatError with the lookup's error or the file's. A picture still in
// use (by a background, a material) is shared rather than decoded again, so changing waves
// within a level costs nothing.
TexturePtr LoadBackground(const std::string& contentDir, const std::string& name);

}  // namespace engine
