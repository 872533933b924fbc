// The humans' linear drag in play: riders feel it relative to the bowl, a human tumbling on the
// field in the world frame. Scripted runs on the shipped first level (a crowd in the ladle's
// path) hold the shipped drag to what the catch needs: riders kept through a stop, reversals
// and a hard turn; a thrown human that falls like a body, comes to rest and gets up nearby; and
// humans knocked off a full ladle that stay near it. Each run prints its figures.
#include <cmath>
#include <cstdio>
#include <map>

#include "GameSceneKit.h"
#include "engine/core/Time.h"

namespace pellimo::testing {
namespace {

// Twenty humans in a tight block in front of the ladle.
nlohmann::json BlockWave() {
    nlohmann::json humans = nlohmann::json::array();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            humans.push_back({{"position", {-0.9 + 0.45 * col, 0.0, 3.0 + 0.45 * row}}});
    return FieldWave(std::move(humans));
}

using Point = std::pair<double, double>;

// One touch along a polyline of screen points (fractions), `steps` moves per segment, `dt`
// apart. Returns the time each corner after the first is reached.
std::vector<double> Touch(std::string& script, double& t, const std::vector<Point>& points,
                          int steps, double dt = 0.05) {
    std::vector<double> corners;
    char line[96];
    std::snprintf(line, sizeof line, "%.3f down %.3f %.3f\n", t, points[0].first, points[0].second);
    script += line;
    for (size_t k = 1; k < points.size(); ++k) {
        for (int i = 1; i <= steps; ++i) {
            t += dt;
            const double f = static_cast<double>(i) / steps;
            std::snprintf(line, sizeof line, "%.3f move %.3f %.3f\n", t,
                          points[k - 1].first + (points[k].first - points[k - 1].first) * f,
                          points[k - 1].second + (points[k].second - points[k - 1].second) * f);
            script += line;
        }
        corners.push_back(t);
    }
    t += dt;
    std::snprintf(line, sizeof line, "%.3f up\n", t);
    script += line;
    t += dt;
    return corners;
}

// The shipped content (with its humans' drag) and the block wave. To compare another drag, set
// "drag" in content/humans/*.json and run these again: they print their figures.
struct Run {
    Run() { PlaceFieldWave(content, BlockWave()); }
    ContentCopy content;
};

struct RideFigures {
    int caught = 0;          // riders when the manoeuvre begins (at the ladle's top speed)
    int afterManoeuvre = 0;  // riders 1 s after it began
    int atRest = 0;          // riders 2 s after the finger lifted
    float yawTurned = 0.0f;  // degrees the ladle turned in that second
};

// A first drag through the crowd, then one touch that runs on up the screen and goes on along
// `manoeuvre` (screen points) without lifting the finger; then rest.
RideFigures Ride(const std::vector<Point>& manoeuvre) {
    Run run;
    double t = 0.1;
    std::string script;
    Touch(script, t, {{0.5, 0.05}, {0.5, 0.95}}, 12);
    std::vector<Point> path = {{0.5, 0.05}, {0.5, 0.5}};
    path.insert(path.end(), manoeuvre.begin(), manoeuvre.end());
    const double manoeuvreAt = Touch(script, t, path, 6).front();
    const double liftedAt = t;
    GameScene g(script, 7, run.content.Dir());
    RideFigures f;
    auto until = [&](double when) {
        g.FramesUntil([&] { return engine::Time::GameTime() >= when; }, 2000);
    };
    until(manoeuvreAt);
    f.caught = g.Riders();
    const float yaw0 = engine::ToEulerDegrees(g.TheLadle().transform().Rotation()).y;
    until(manoeuvreAt + 1.0);
    f.afterManoeuvre = g.Riders();
    f.yawTurned =
        std::fabs(DeltaAngle(yaw0, engine::ToEulerDegrees(g.TheLadle().transform().Rotation()).y));
    until(std::max(liftedAt, manoeuvreAt + 1.0) + 2.0);
    f.atRest = g.Riders();
    return f;
}

struct FallFigures {
    float fallSpeed = 0.0f;  // fastest downward speed of the main body [u/s]
    float landedAfter = -1;  // s from the throw until the ground stops the main body's fall
    float restAfter = -1;    // s until it counts as stopped and starts getting up
    float upAfter = -1;      // s until it runs again
    float travelled = 0.0f;  // horizontal distance from the throw to the rest [u]
};

// A rider thrown out of the bowl at 4 u/s sideways and 2 u/s up, from 1.5 above the bowl.
FallFigures Throw() {
    Run run;
    double t = 0.1;
    std::string script;
    Touch(script, t, {{0.5, 0.05}, {0.5, 0.95}}, 12);
    Touch(script, t, {{0.5, 0.05}, {0.5, 0.6}}, 6);
    GameScene g(script, 7, run.content.Dir());
    FallFigures f;
    if (!g.FramesUntil([&] { return g.Riders() >= 1; }, 300)) return f;
    g.Frames(10);
    engine::Ref<HumanController> rider;
    for (HumanController* h : g.Humans())
        if (h->CurrentState() == HumanState::INSIDE_LADLE) rider = h;
    if (!rider.Get()) return f;
    const engine::Vector3 side = g.TheLadle().transform().Right();
    const engine::Vector3 lift = side * 3.0f + engine::Vector3(0.0f, 1.5f, 0.0f);
    // (Bones are nested: every target is taken before any body moves.)
    std::vector<engine::Vector3> targets;
    for (engine::Rigidbody* rb : rider->rbs) targets.push_back(rb->Position() + lift);
    for (size_t i = 0; i < rider->rbs.size(); ++i) {
        rider->rbs[i]->transform().SetPosition(targets[i]);
        rider->rbs[i]->SetVelocity(side * 4.0f + engine::Vector3(0.0f, 2.0f, 0.0f));
    }
    const double thrownAt = engine::Time::GameTime();
    const engine::Vector3 from = targets[0];
    g.FramesUntil(
        [&] {
            if (!rider.Get() || rider->IsLeaving()) return true;
            const double since = engine::Time::GameTime() - thrownAt;
            const engine::Vector3 p = rider->rbs[0]->Position();
            if (rider->CurrentState() == HumanState::RAGDOLL_OUTSIDE_LADLE) {
                // Landed: the fall stops short (the ground took it), well after the top of the arc.
                const float down = -rider->rbs[0]->Velocity().y;
                if (f.landedAfter < 0 && f.fallSpeed > 0.5f && down < 0.3f * f.fallSpeed)
                    f.landedAfter = static_cast<float>(since);
                if (f.landedAfter < 0) f.fallSpeed = std::max(f.fallSpeed, down);
            } else if (f.restAfter < 0 && rider->CurrentState() == HumanState::BLEND_TO_ANIM) {
                f.restAfter = static_cast<float>(since);
                f.travelled = glm::length(engine::Vector2(p.x - from.x, p.z - from.z));
            }
            if (rider->CurrentState() == HumanState::RUN) f.upAfter = static_cast<float>(since);
            return f.upAfter >= 0;
        },
        600);
    return f;
}

struct KnockFigures {
    int knocked = 0;        // humans knocked off the full ladle
    float farthest = 0.0f;  // largest horizontal distance one was thrown before it got up [u]
    float mean = 0.0f;      // mean of those distances [u]
};

// A ladle full at two riders driven through the crowd at its top speed: the rest are knocked off.
KnockFigures Knock() {
    Run run;
    run.content.Patch("ladle/LadleConfig.json", {{"maxHumansInLadle", 2}});
    double t = 0.1;
    std::string script;
    Touch(script, t, {{0.5, 0.05}, {0.5, 0.95}}, 12);
    Touch(script, t, {{0.5, 0.05}, {0.5, 0.95}}, 12);
    GameScene g(script, 7, run.content.Dir());
    struct Flight {
        engine::Vector3 from;
        float farthest = 0.0f;
    };
    std::map<HumanController*, Flight> flights;
    g.FramesUntil(
        [&] {
            for (HumanController* h : g.Humans()) {
                if (h->CurrentState() != HumanState::RAGDOLL_OUTSIDE_LADLE) continue;
                const engine::Vector3 p = h->rbs[0]->Position();
                auto [it, fresh] = flights.try_emplace(h, Flight{p});
                it->second.farthest = std::max(
                    it->second.farthest,
                    glm::length(engine::Vector2(p.x - it->second.from.x, p.z - it->second.from.z)));
            }
            return false;
        },
        240);
    KnockFigures f;
    for (const auto& [h, flight] : flights) {
        ++f.knocked;
        f.farthest = std::max(f.farthest, flight.farthest);
        f.mean += flight.farthest;
    }
    if (f.knocked) f.mean /= static_cast<float>(f.knocked);
    return f;
}

// The manoeuvres, from the middle of the screen at the ladle's top speed up the field.
struct Manoeuvre {
    const char* name;
    std::vector<Point> path;
    bool turns = false;  // heads off the run's line (not a reversal)
};
const Manoeuvre kManoeuvres[] = {
    {"stop", {}},                                                   // the finger lifts
    {"snap reversal", {{0.5, 0.1}}},                                // straight back down
    {"zig-zag", {{0.5, 0.2}, {0.5, 0.6}, {0.5, 0.2}, {0.5, 0.6}}},  // four snaps
    {"hard turn", {{0.9, 0.5}}, true},                              // 90° to the right
};

// Riders ride relative to the bowl (their drag is relative to it), so whatever the field needs
// of the drag, the bowl's walls and lip keep them through stops and reversals. A hard 90° turn
// at top speed swings the bowl round to face the drag within about half a second, and that
// spills a few (7 of 10 stay with the shipped tuning).
TEST(DragTuning, TheBowlKeepsItsRidersThroughStopsReversalsAndTurns) {
    for (const Manoeuvre& m : kManoeuvres) {
        SCOPED_TRACE(m.name);
        const RideFigures r = Ride(m.path);
        std::printf("%-14s riders: caught %d, 1 s later %d, at rest %d; yaw turned %.1f°\n", m.name,
                    r.caught, r.afterManoeuvre, r.atRest, r.yawTurned);
        EXPECT_GE(r.caught, 8);
        if (m.turns) {
            EXPECT_NEAR(r.yawTurned, 90.0f, 5.0f);
            EXPECT_GE(r.atRest, r.caught * 6 / 10);
            EXPECT_EQ(r.atRest, r.afterManoeuvre) << "spilt after the turn was over";
        } else {
            EXPECT_EQ(r.afterManoeuvre, r.caught);
            EXPECT_EQ(r.atRest, r.caught);
        }
    }
}

// A human off the bowl feels the drag in the world frame: it must fall like a body, not float
// (drag 10 gives a terminal speed of about 1.1 u/s), land, lie still and get up, and not be
// thrown across the field.
TEST(DragTuning, AThrownHumanFallsBrisklyComesToRestAndGetsUpNearby) {
    const FallFigures fall = Throw();
    std::printf(
        "thrown: fall %.2f u/s, landed %.2f s, at rest %.2f s, running %.2f s, "
        "travelled %.2f u\n",
        fall.fallSpeed, fall.landedAfter, fall.restAfter, fall.upAfter, fall.travelled);
    EXPECT_GT(fall.fallSpeed, 3.0f);
    EXPECT_GT(fall.landedAfter, 0.0f);
    EXPECT_LT(fall.landedAfter, 1.2f);
    EXPECT_GT(fall.restAfter, fall.landedAfter);
    EXPECT_LT(fall.restAfter - fall.landedAfter, 2.0f);
    // Up by the blend and the stand-up clip once it lies still (not by the ragdoll's time cap).
    EXPECT_GT(fall.upAfter, fall.restAfter);
    EXPECT_LT(fall.upAfter, fall.restAfter + 2.0f);
    EXPECT_LT(fall.travelled, 3.0f);
}

// Humans knocked off a full ladle tumble where they were hit, not across the field.
TEST(DragTuning, HumansKnockedOffAFullLadleLandNearIt) {
    const KnockFigures knock = Knock();
    std::printf("knocked off a full ladle: %d, thrown at most %.2f u (mean %.2f u)\n",
                knock.knocked, knock.farthest, knock.mean);
    EXPECT_GE(knock.knocked, 5);
    EXPECT_LT(knock.farthest, 1.5f);
}

}  // namespace
}  // namespace pellimo::testing
