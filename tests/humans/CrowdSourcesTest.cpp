// Every crowd laid out from a picture keeps its source under content/crowds: NAME.png and
// NAME.args (the crowd tool's arguments on the first line, then the waves laid out from it, one
// per line). The tool run again on each picture reproduces each listed wave's pose lists (as
// written, to 0.01), and no wave of the shipped content is laid out from a picture without one.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "humans/CrowdImage.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(PELLIMO_SOURCE_DIR) / "content";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tool's flags (tools/crowd_from_image) as options.
pellimo::CrowdOptions Options(const std::string& line) {
    pellimo::CrowdOptions o;
    std::istringstream words(line);
    std::string flag, value;
    while (words >> flag >> value) {
        if (flag == "--pixels-in-cluster") o.pixelsInCluster = std::stoi(value);
        else if (flag == "--error") o.error = std::stod(value);
        else if (flag == "--scale") o.scale = std::stod(value);
        else if (flag == "--center-z") o.centerZ = std::stod(value);
        else if (flag == "--black") o.blackName = value;
        else ADD_FAILURE() << "unknown flag " << flag;
    }
    return o;
}

TEST(CrowdSources, TheToolReproducesEveryPictureWaveAndEachHasItsSource) {
    std::set<std::string> fromPictures;
    for (const auto& entry : fs::directory_iterator(kContent / "crowds")) {
        if (entry.path().extension() != ".args") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::istringstream lines(ReadAll(entry.path()));
        std::string arguments, wave;
        std::getline(lines, arguments);
        const pellimo::CrowdOptions options = Options(arguments);
        fs::path picture = entry.path();
        picture.replace_extension(".png");
        const std::vector<pellimo::CrowdPose> poses =
            pellimo::CrowdPoses(ReadAll(picture), picture.string(), options);
        ASSERT_FALSE(poses.empty());
        // The tool's own grouping into parents, in its order.
        const nlohmann::json fields = nlohmann::json::parse(pellimo::CrowdWaveFields(poses, options));
        int waves = 0;
        while (std::getline(lines, wave)) {
            if (wave.empty()) continue;
            SCOPED_TRACE(wave);
            ++waves;
            fromPictures.insert(wave);
            const nlohmann::json shipped = nlohmann::json::parse(ReadAll(kContent / wave));
            EXPECT_TRUE(shipped.value("isOptimised", false));
            const nlohmann::json& parents = shipped.at("humanParents");
            ASSERT_EQ(parents.size(), fields.at("humanParents").size());
            for (size_t p = 0; p < parents.size(); ++p) {
                const nlohmann::json& made = fields["humanParents"][p];
                EXPECT_EQ(parents[p].at("name"), made.at("name"));
                ASSERT_EQ(parents[p].at("positions").size(), made.at("positions").size()) << made.at("name");
                for (size_t i = 0; i < made["positions"].size(); ++i)
                    for (int axis = 0; axis < 3; ++axis)
                        EXPECT_NEAR(parents[p]["positions"][i][axis].get<double>(),
                                    made["positions"][i][axis].get<double>(), 0.006)
                            << made.at("name") << " [" << i << "][" << axis << "]";
            }
        }
        EXPECT_GT(waves, 0) << "a picture no wave is laid out from";
    }
    for (const auto& entry : fs::directory_iterator(kContent / "waves")) {
        const nlohmann::json wave = nlohmann::json::parse(ReadAll(entry.path()));
        const std::string rel = "waves/" + entry.path().filename().string();
        if (wave.value("isOptimised", false)) {
            EXPECT_TRUE(fromPictures.count(rel)) << rel << " is laid out from a picture with no source";
        }
    }
}

}  // namespace
