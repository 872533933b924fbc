// CrowdImage: picture bytes to clusters to field positions to wave fields.
#include "humans/CrowdImage.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/render/PngFile.h"
#include "humans/PositionsForImage.h"

namespace pellimo {

// Turns a picture into crowd placements, then into the JSON text of a wave's fields. CrowdPoses
// checks the options before decoding, has PositionsForImage find the coloured clusters and scales
// them about the picture's centre onto the ground. CrowdWaveFields groups such poses by colour.
// Pass both the same options: blackName decides in the first whether black is kept, and names its
// parent in the second.
std::vector<CrowdPose> CrowdPoses(std::string_view png, const std::string& name,
                                  const CrowdOptions& options) {
    if (options.pixelsInCluster < 1 || options.pixelsInCluster > MAX_PIXELS_IN_CLUSTER) {
        throw engine::ArgumentOutOfRangeError(
            "pixelsInCluster", "a cluster is 1 to " + std::to_string(MAX_PIXELS_IN_CLUSTER) +
                                   " pixels wide, not " + std::to_string(options.pixelsInCluster));
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(options.error >= 0.0 && options.error <= 1.0)) {
        throw engine::ArgumentOutOfRangeError("error", "the share of free cells is 0 to 1");
    }
    if (!(options.scale > 0.0) || !std::isfinite(options.scale) || !std::isfinite(options.centerZ)) {
        throw engine::ArgumentOutOfRangeError("scale", "the scale is above 0 and finite");
    }
    const engine::Image image = engine::DecodePng(png, name, MAX_CROWD_IMAGE_SIDE);
    const double w = image.Width();
    const double h = image.Height();
    std::vector<CrowdPose> poses;
    for (const auto& [x, y, colour] : PositionsForImage::GetPositions(
             image, options.pixelsInCluster, static_cast<float>(options.error))) {
        if (colour == 2 && options.blackName.empty()) continue;
        // With w 64 and scale 0.5, x 0 lands at -16 and x 40 at 4.
        poses.push_back({colour, engine::Vector3(static_cast<float>((x - w / 2.0) * options.scale), 0.0f,
                                                 static_cast<float>(options.centerZ + (y - h / 2.0) * options.scale))});
    }
    return poses;
}

std::string CrowdWaveFields(const std::vector<CrowdPose>& poses, const CrowdOptions& options) {
    const std::string names[3] = {"HumansParent", "GoldHumansParent", options.blackName};
    std::map<int, nlohmann::ordered_json> lists;
    for (const CrowdPose& pose : poses) {
        // The first push turns the null entry into an array. The colour must be 0 to 2, since it
        // indexes names below.
        lists[pose.colour].push_back({pose.position.x, pose.position.y, pose.position.z});
    }
    nlohmann::ordered_json out;
    out["isOptimised"] = true;
    out["humanParents"] = nlohmann::ordered_json::array();
    // The map walks its keys in ascending order, so parents come out red, yellow, black however
    // the poses were ordered; a colour without poses gets no parent.
    for (auto& [colour, positions] : lists) {
        nlohmann::ordered_json parent;
        parent["name"] = names[colour];
        parent["positions"] = positions;
        out["humanParents"].push_back(parent);
    }
    return out.dump(2);
}

}  // namespace pellimo
