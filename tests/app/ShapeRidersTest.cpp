// Each ladle shape's visible bowl holds its riders: the bowl is found in the shape's own mesh (the
// archive the game loads) by casting rays from the bowl's centre down to its floor and out to its
// walls, and the riders of a scripted catch on level 1 (the game's report, in the ladle's frame)
// lie between that floor, those walls and the walls' top: not sunk through the floor, not outside
// the walls, not floating above the rim; on a bonus level too, where the ladle is scaled up.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "assets/AssetsUtils.h"
#include "engine/platform/AssetArchive.h"
#include "storage/EnumNames.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;
using engine::Vector3;

const fs::path kBundles = fs::path(PELLIMO_BINARY).parent_path() / "data" / "AssetBundles" / "Android";
const fs::path kScript = fs::path(PELLIMO_SOURCE_DIR) / "tests" / "scripts" / "ClearLevel1Wave1.txt";

// The nearest hit of the ray from `origin` along `dir` on the mesh's triangles (either side).
std::optional<float> Cast(const engine::ArchiveMesh& mesh, Vector3 origin, Vector3 dir) {
    std::optional<float> best;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                      c = mesh.vertices[mesh.indices[i + 2]].position;
        const Vector3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-9f) continue;
        const Vector3 s = origin - a;
        const float u = glm::dot(s, p) / det;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) / det, t = glm::dot(e2, q) / det;
        if (u < 0 || v < 0 || u + v > 1 || t <= 0) continue;
        if (!best || t < *best) best = t;
    }
    return best;
}

struct Bowl {
    float floorTop, rimTop, xMin, xMax, zMin, zMax;
};

// The visible bowl of `mesh` (the ladle's local units: the bowl's centre at the origin, the mouth
// towards +z), drawn at `scale`.
Bowl VisibleBowl(const engine::ArchiveMesh& mesh, const Vector3& scale) {
    auto cast = [&](Vector3 o, Vector3 d) {
        const auto t = Cast(mesh, o, d);
        if (!t) ADD_FAILURE() << "no surface from (" << o.x << "," << o.y << "," << o.z << ")";
        return t.value_or(0.0f);
    };
    Bowl b{};
    b.floorTop = 5.0f - cast({0, 5, 0}, {0, -1, 0});
    const Vector3 inside(0, b.floorTop + 0.3f, 0);
    b.xMin = -cast(inside, {-1, 0, 0});
    b.xMax = cast(inside, {1, 0, 0});
    b.zMin = -cast(inside, {0, 0, -1});
    b.zMax = cast({0, b.floorTop + 0.1f, 0}, {0, 0, 1});  // the mouth's lip
    b.rimTop = std::min(5.0f - cast({b.xMin - 0.05f, 5, 0}, {0, -1, 0}), 5.0f - cast({b.xMax + 0.05f, 5, 0}, {0, -1, 0}));
    return {b.floorTop * scale.y, b.rimTop * scale.y, b.xMin * scale.x, b.xMax * scale.x, b.zMin * scale.z, b.zMax * scale.z};
}

Vector3 BonusLadleScale() {
    std::ifstream in(fs::path(PELLIMO_SOURCE_DIR) / "content" / "ladle" / "BonusLadleConfig.json");
    const auto scale = nlohmann::json::parse(in).at("defaultScale");
    return {scale[0], scale[1], scale[2]};
}

TEST(ShapeRiders, EveryShapesVisibleBowlHoldsTheRiders) {
    const struct Catch {
        int level, frame;
        Vector3 scale;
    } catches[] = {{1, 54, Vector3(1.0f)}, {5, 75, BonusLadleScale()}};  // level 5: a bonus level
    for (size_t i = 0; i < EnumNames<LadleShape>::names.size() * std::size(catches); ++i) {
        const auto shape = static_cast<LadleShape>(i % EnumNames<LadleShape>::names.size());
        const Catch& c = catches[i / EnumNames<LadleShape>::names.size()];
        const std::string name(NameOf(shape));
        SCOPED_TRACE(name + " on level " + std::to_string(c.level));
        const auto objects = engine::AssetArchive::Open((kBundles / AssetsUtils::GetLadleShapePath(shape)).string()).LoadAll();
        ASSERT_GE(objects.size(), 3u);
        ASSERT_TRUE(objects[2].mesh);
        const Bowl bowl = VisibleBowl(*objects[2].mesh, c.scale);

        const testing_support::TempFolder data;
        std::ofstream(data / "settings.json") << R"({"LAST_USED_LADLE_SHAPE_KEY":")" << name << R"("})";
        const ProgramRun run = PellimoOut("--headless --no-loading-screen --level " + std::to_string(c.level) + " --frames " +
                                          std::to_string(c.frame) + " --now 1800000000 --input-script " + kScript.string() +
                                          " --data-dir " + data.Path().string() + " --report -");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto report = nlohmann::json::parse(run.output);
        ASSERT_EQ(report["cosmetics"]["ladleShape"]["loaded"], name);
        const auto& ladle = report["ladle"];
        const Vector3 origin(ladle["position"][0], ladle["position"][1], ladle["position"][2]);
        const float yaw = glm::radians(ladle["rotation"][1].get<float>());
        int riders = 0;
        for (const auto& h : report["humans"]["each"]) {
            if (h["state"] != "INSIDE_LADLE") continue;
            ++riders;
            // Into the ladle's frame: undo its yaw about y.
            const Vector3 d = Vector3(h["position"][0], h["position"][1], h["position"][2]) - origin;
            const Vector3 p(std::cos(yaw) * d.x - std::sin(yaw) * d.z, d.y, std::sin(yaw) * d.x + std::cos(yaw) * d.z);
            SCOPED_TRACE("rider " + h["id"].dump() + " at " + h["position"].dump());
            EXPECT_GT(p.y, bowl.floorTop);
            EXPECT_LT(p.y, bowl.rimTop);
            EXPECT_GT(p.x, bowl.xMin);
            EXPECT_LT(p.x, bowl.xMax);
            EXPECT_GT(p.z, bowl.zMin);
            EXPECT_LT(p.z, bowl.zMax);
        }
        EXPECT_GE(riders, 2);
    }
}

}  // namespace
}  // namespace pellimo
