// PositionsForImage: column-major scan for free circles, then one centre per cluster.
#include "humans/PositionsForImage.h"

#include <cmath>

namespace pellimo {
namespace {

// Round half to even, as the layout's colour and centre rounding requires.
double RoundHalfEven(double v) { return std::nearbyint(v); }

}  // namespace

// Alpha plays no part. (0.9, 0.5, 0.2) rounds to (1, 0, 0) and is class 0, since 0.5 goes to the
// even 0; white matches no class. The result indexes the three counters in GetPositions, so a
// further class needs a larger array there.
std::optional<int> PositionsForImage::MapColorToInt(const engine::Color& color) {
    const int r = static_cast<int>(RoundHalfEven(color.r));
    const int g = static_cast<int>(RoundHalfEven(color.g));
    const int b = static_cast<int>(RoundHalfEven(color.b));
    if (r == 1 && g == 0 && b == 0) return 0;
    if (r == 1 && g == 1 && b == 0) return 1;
    if (r == 0 && g == 0 && b == 0) return 2;
    return std::nullopt;
}

bool PositionsForImage::IsPixelExist(int x, int y, const engine::Image& image) {
    return x >= 0 && x < image.Width() && y >= 0 && y < image.Height();
}

bool PositionsForImage::IsInTheRadius(std::array<int, 2> point, std::array<int, 2> center, int radius) {
    const double dx = center[0] - point[0];
    const double dy = center[1] - point[1];
    return std::sqrt(dx * dx + dy * dy) <= radius;
}

// Works greedily: the scan accepts circles in order, and an accepted one keeps its cells from
// those after it. Only then is each cluster reduced to a centre and a class.
std::vector<std::array<int, 3>> PositionsForImage::GetPositions(const engine::Image& image, int pixelsInCluster,
                                                                float error) {
    const int n = pixelsInCluster;
    const int r = n / 2;
    const int w = image.Width();
    const int h = image.Height();
    std::vector<ColorCluster> clusters;
    std::vector<bool> taken(static_cast<size_t>(std::max(0, w * h)), false);
    auto takenAt = [&](int x, int y) { return taken[static_cast<size_t>(y * w + x)]; };

    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The pixel found is the corner of the N by N square, not the circle's centre. With a
            // radius of 1 or more it lies outside the circle and is not marked as taken with it.
            if (takenAt(x, y) || !MapColorToInt(image.GetPixel(x, y))) continue;
            const std::array<int, 2> center{x + r, y + r};
            ColorCluster candidate;
            std::vector<std::array<int, 2>> cells;
            int free = 0, total = 0;
            for (int i = x; i < x + n; ++i) {
                for (int j = y; j < y + n; ++j) {
                    if (!IsInTheRadius({i, j}, center, r)) continue;
                    cells.push_back({i, j});
                    // The bounds test must come first, as takenAt indexes without a check. Cells
                    // that are taken or off the image lower the free share, yet their colour is
                    // still collected below.
                    if (IsPixelExist(i, j, image) && !takenAt(i, j)) ++free;
                    ++total;
                    // Cells beyond the edge read as the edge pixel (clamped), as a texture would.
                    if (auto k = MapColorToInt(image.GetPixel(i, j))) candidate.coordinates.push_back({i, j, *k});
                }
            }
            // For N = 5 the circle has 13 cells; an `error` of 0.8 asks for 10.4, so 11 free cells
            // pass and 10 do not. A rejected circle marks nothing, which leaves its cells to later
            // candidates.
            if (static_cast<double>(free) < static_cast<double>(error) * total) continue;
            for (const auto& c : cells) {
                if (IsPixelExist(c[0], c[1], image)) taken[static_cast<size_t>(c[1] * w + c[0])] = true;
            }
            clusters.push_back(std::move(candidate));
        }
    }

    std::vector<std::array<int, 3>> result;
    for (const ColorCluster& cluster : clusters) {
        // A circle can be accepted without a coloured cell, because its starting pixel may lie
        // outside it. The mean below would then divide by zero.
        if (cluster.coordinates.empty()) continue;
        double sx = 0, sy = 0;
        int counts[3] = {0, 0, 0};
        for (const auto& c : cluster.coordinates) {
            sx += c[0];
            sy += c[1];
            ++counts[c[2]];
        }
        const double count = static_cast<double>(cluster.coordinates.size());
        int best = 0, bestCount = 0;
        for (int k = 0; k < 3; ++k) {
            // Strictly greater, so a tie goes to the lower class: 4 red and 4 yellow cells give
            // red.
            if (counts[k] > bestCount) {
                best = k;
                bestCount = counts[k];
            }
        }
        // This is the mean of the coloured cells, which can differ from the circle's geometric
        // centre. A mean of 2.5 becomes 2, and 3.5 becomes 4.
        result.push_back({static_cast<int>(RoundHalfEven(sx / count)), static_cast<int>(RoundHalfEven(sy / count)), best});
    }
    return result;
}

}  // namespace pellimo
