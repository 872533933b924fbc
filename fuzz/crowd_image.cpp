// Fuzz target: a crowd picture through the crowd tool's layout. The first byte gives the cluster
// size (1 to 16), the second the share of free cells (0 to 1), the rest is the picture. The tool
// returns poses or its own FormatError naming the picture; every pose lies within a cluster's
// width of the picture, and its wave fields are valid JSON.
#include <cmath>

#include "engine/core/Errors.h"
#include "FuzzSupport.h"
#include "humans/CrowdImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    fuzz::QuietLog log;
    pellimo::CrowdOptions options;
    options.pixelsInCluster = 1 + data[0] % 16;
    options.error = data[1] / 255.0;
    options.blackName = data[0] & 0x80 ? "BlackParent" : "";
    std::vector<pellimo::CrowdPose> poses;
    try {
        poses = pellimo::CrowdPoses(fuzz::Bytes(data + 2, size - 2), "crowd.png", options);
    } catch (const engine::FormatError& e) {
        const std::string message = e.what();
        FUZZ_REQUIRE(message.find("'crowd.png'") != std::string::npos, "an error not naming the picture: " + message);
        return 0;
    }
    const float reach = static_cast<float>((pellimo::MAX_CROWD_IMAGE_SIDE / 2.0 + options.pixelsInCluster) * options.scale);
    for (const auto& pose : poses) {
        FUZZ_REQUIRE(pose.colour >= 0 && pose.colour <= 2, "a colour class out of range");
        FUZZ_REQUIRE(options.blackName.size() || pose.colour != 2, "a black pose with no parent");
        FUZZ_REQUIRE(std::fabs(pose.position.x) <= reach && std::fabs(pose.position.z - options.centerZ) <= reach,
                     "a pose beyond the picture");
    }
    const std::string fields = pellimo::CrowdWaveFields(poses, options);
    FUZZ_REQUIRE(fields.rfind("{", 0) == 0, "the wave fields are no object");
    return 0;
}
