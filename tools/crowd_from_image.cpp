// crowd_from_image: turns a small PNG of red, yellow and black pixels into the pose lists of a
// wave's human parents. Red clusters become common humans ("HumansParent"), yellow ones gold humans
// ("GoldHumansParent"); black ones are left out unless --black NAME gives them a parent.
//
//   crowd_from_image IMAGE.png [--pixels-in-cluster N] [--error E] [--scale S] [--center-z Z]
//                    [--black NAME]
//
// Pixel (x, y), y counted from the bottom row, lands at field point
// ((x - W/2) * S, 0, Z + (y - H/2) * S): the image's centre is at (0, 0, Z) (default 7.5, the
// middle of a 15 long field), its top towards the far end (+z). Output on stdout: the fields of
// an optimised wave file, ready to paste,
// {"isOptimised": true, "humanParents": [{"name": ..., "positions": [[x, y, z], ...]}]}
// (created humans face the player, -z).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Errors.h"
#include "humans/CrowdImage.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "crowd_from_image: %s\n", message.c_str());
    return 2;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Fail("usage: crowd_from_image IMAGE.png [--pixels-in-cluster N] [--error E] [--scale S] "
                    "[--center-z Z] [--black NAME]");
    std::string path = argv[1];
    pellimo::CrowdOptions options;
    for (int i = 2; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) return Fail(flag + " needs a value");
        const char* value = argv[++i];
        double number = 0;
        if (flag == "--black") {
            options.blackName = value;
        } else if (!ParseNumber(value, number)) {
            return Fail(flag + ": bad value '" + value + "'");
        } else if (flag == "--pixels-in-cluster" && number >= 1 && number <= pellimo::MAX_PIXELS_IN_CLUSTER &&
                   number == static_cast<int>(number)) {
            options.pixelsInCluster = static_cast<int>(number);
        } else if (flag == "--error" && number >= 0 && number <= 1) {
            options.error = number;
        } else if (flag == "--scale" && number > 0) {
            options.scale = number;
        } else if (flag == "--center-z") {
            options.centerZ = number;
        } else {
            return Fail(flag + ": bad value '" + value + "'");
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path + ": cannot be opened");
    std::stringstream bytes;
    bytes << in.rdbuf();
    try {
        std::puts(pellimo::CrowdWaveFields(pellimo::CrowdPoses(bytes.str(), path, options), options).c_str());
    } catch (const engine::FormatError& e) {
        return Fail(e.what());
    } catch (const engine::ArgumentOutOfRangeError& e) {
        return Fail(e.what());
    }
    return 0;
}
