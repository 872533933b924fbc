// Texture: identity and loading.
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

static uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::Texture(Image pixels, std::string name) : pixels_(std::move(pixels)), name_(std::move(name)), id_(NextTextureId()) {}

std::shared_ptr<const Texture> Texture::Load(const std::string& path) {
    return std::make_shared<Texture>(LoadPng(path), path);
}

}  // namespace engine
