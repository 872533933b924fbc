// Texture: identity and loading.
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/core/Errors.h"

namespace engine {

// Builds RGBA and one-byte coverage textures, and stamps each newly constructed one with an id
// from a single process-wide counter. The counter starts at 1 and is atomic, so textures built on
// different threads still get different ids.
static uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::Texture(Image pixels, std::string name, bool repeat)
    : pixels_(std::move(pixels)), width_(pixels_.Width()), height_(pixels_.Height()), repeat_(repeat), name_(std::move(name)),
      id_(NextTextureId()) {}

Texture::Texture(int width, int height, std::vector<uint8_t> coverage, std::string name)
    : coverage_(std::move(coverage)), width_(width), height_(height), name_(std::move(name)), id_(NextTextureId()) {
    // Tests the member, as the parameter has been moved from; a 4 x 3 texture needs exactly 12
    // bytes.
    if (width <= 0 || height <= 0 || coverage_.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        throw ArgumentOutOfRangeError("coverage", "texture '" + name_ + "' needs width x height bytes");
    }
}

std::shared_ptr<const Texture> Texture::Load(const std::string& path) {
    return std::make_shared<Texture>(LoadPng(path), path);
}

}  // namespace engine
