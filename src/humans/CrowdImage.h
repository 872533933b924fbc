// CrowdImage: the crowd layout tool's work (tools/crowd_from_image) from a picture's bytes: the
// picture's red, yellow and black clusters (PositionsForImage) as field positions, and the wave
// fields that list them. An authoring step; the game never calls it.
//
// Pixel (x, y), y counted from the bottom row, lands at field point
// ((x - W/2) * scale, 0, centerZ + (y - H/2) * scale).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace pellimo {

struct CrowdOptions {
    int pixelsInCluster = 3;  // 1 to MAX_PIXELS_IN_CLUSTER
    double error = 1.0;       // 0 to 1
    double scale = 0.5;       // above 0
    double centerZ = 7.5;
    std::string blackName;  // the parent of black clusters; empty: they are left out
};

struct CrowdPose {
    int colour = 0;  // 0 red (common), 1 yellow (gold), 2 black
    engine::Vector3 position{0.0f};
};

// Crowd pictures are small: a side of more pixels, or a wider cluster, is refused rather than
// laid out for minutes.
inline constexpr int MAX_CROWD_IMAGE_SIDE = 256;
inline constexpr int MAX_PIXELS_IN_CLUSTER = 32;

// The poses of the picture in `png` (named `name` in errors). Throws FormatError for a picture
// that cannot be read or is too large, ArgumentOutOfRangeError for options out of range.
std::vector<CrowdPose> CrowdPoses(std::string_view png, const std::string& name,
                                  const CrowdOptions& options);

// The fields of an optimised wave, pretty-printed:
// {"isOptimised": true, "humanParents": [{"name": ..., "positions": [[x, y, z], ...]}]}.
std::string CrowdWaveFields(const std::vector<CrowdPose>& poses, const CrowdOptions& options);

}  // namespace pellimo
