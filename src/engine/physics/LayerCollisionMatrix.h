// Which of the 32 object layers collide with which, and the content file that names the layers
// and lists the pairs that do not collide.
//
// File format (JSON):
//   {
//     "layers": { "8": "HumanField", "9": "HumanLadle" },   // index (8..31) -> name, optional
//     "ignore": [ ["HumanField", "HumanLadle"], ["HumanLadle", "HumanLadle"] ]
//   }
// Comments (// and /* */) are allowed. Every pair collides unless listed under "ignore"; a name in "ignore" is a built-in layer
// name or one given under "layers". Loading replaces the matrix and sets the names in Layers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { masks_.fill(0xFFFFFFFFu); }

    bool Collides(int layerA, int layerB) const;
    void SetCollides(int layerA, int layerB, bool collides);
    // The layers `layer` collides with, one bit per layer.
    uint32_t Mask(int layer) const { return masks_.at(static_cast<size_t>(layer)); }
    void Reset() { masks_.fill(0xFFFFFFFFu); }

    // Throws FormatError naming `sourceName`, the field and the value on a malformed file.
    void LoadFromText(std::string_view text, const std::string& sourceName);
    void LoadFromFile(const std::string& path);

private:
    std::array<uint32_t, 32> masks_;
};

}  // namespace engine
