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
#include <map>
#include <string>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "humans/PositionsForImage.h"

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
    double pixelsInCluster = 3, error = 1.0, scale = 0.5, centerZ = 7.5;
    std::string blackName;
    for (int i = 2; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) return Fail(flag + " needs a value");
        const char* value = argv[++i];
        double number = 0;
        if (flag == "--black") {
            blackName = value;
        } else if (!ParseNumber(value, number)) {
            return Fail(flag + ": bad value '" + value + "'");
        } else if (flag == "--pixels-in-cluster" && number >= 1 && number == static_cast<int>(number)) {
            pixelsInCluster = number;
        } else if (flag == "--error" && number >= 0 && number <= 1) {
            error = number;
        } else if (flag == "--scale" && number > 0) {
            scale = number;
        } else if (flag == "--center-z") {
            centerZ = number;
        } else {
            return Fail(flag + ": bad value '" + value + "'");
        }
    }

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return Fail(path + ": not a readable image (" + stbi_failure_reason() + ")");
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = pixels + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;  // PNG rows run top down
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
    }
    stbi_image_free(pixels);

    const char* names[3] = {"HumansParent", "GoldHumansParent", blackName.c_str()};
    std::map<int, nlohmann::ordered_json> lists;
    for (const auto& [x, y, colour] : pellimo::PositionsForImage::GetPositions(image, static_cast<int>(pixelsInCluster),
                                                                              static_cast<float>(error))) {
        if (colour == 2 && blackName.empty()) continue;
        lists[colour].push_back({(x - w / 2.0) * scale, 0.0, centerZ + (y - h / 2.0) * scale});
    }
    nlohmann::ordered_json out;
    out["isOptimised"] = true;
    out["humanParents"] = nlohmann::ordered_json::array();
    for (auto& [colour, poses] : lists) {
        nlohmann::ordered_json parent;
        parent["name"] = names[colour];
        parent["positions"] = poses;
        out["humanParents"].push_back(parent);
    }
    std::puts(out.dump(2).c_str());
    return 0;
}
