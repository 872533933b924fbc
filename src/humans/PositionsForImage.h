// Authoring tool: turns a small image of red, yellow and black pixels into round clusters, each
// reported as its centre pixel and dominant colour class (red 0, yellow 1, black 2). The crowd
// layout tool (tools/crowd_from_image) turns those into a wave's pose list; the game never calls it.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Image.h"

namespace pellimo {

// The coloured cells one accepted cluster collected: (x, y, colour class).
struct ColorCluster {
    std::vector<std::array<int, 3>> coordinates;
};

class PositionsForImage {
public:
    // Clusters of `pixelsInCluster` (N) wide circles, radius N / 2; a candidate is accepted when at
    // least `error` (0..1) of its cells are inside the image and not taken by an earlier cluster.
    static std::vector<std::array<int, 3>> GetPositions(const engine::Image& image, int pixelsInCluster,
                                                        float error);
    // The colour class of a colour, channels rounded half to even; none for other colours.
    static std::optional<int> MapColorToInt(const engine::Color& color);
    static bool IsPixelExist(int x, int y, const engine::Image& image);
    static bool IsInTheRadius(std::array<int, 2> point, std::array<int, 2> center, int radius);
};

}  // namespace pellimo
