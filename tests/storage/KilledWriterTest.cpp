// A game killed with SIGKILL in the middle of a burst of saves, a few hundred times: every next
// launch loads without a warning and without setting a file aside, and holds exactly the values
// of the last save that had returned, or of the one that was being written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "storage/ProgressFixture.h"

namespace {

using namespace pellimo;
using engine::LogLevel;

// What the writer shares with the test: written by the child, read after its death.
struct Progress {
    std::atomic<int> ready{0};
    std::atomic<int64_t> returned{0};  // saves that had returned
};

// The part of the progress the burst changes, and how each save of the burst changes it.
struct Model {
    int32_t coins = 0;
    int64_t hourly = 0;
    std::vector<HumanSkin> humanSkins;
    std::optional<ExclamationPointSaveState> horns;

    static Model Of(const IPlayerProgressRepository& repo) {
        return {repo.Coins(), repo.LastHourlyBonusClickTime(), repo.PurchasedHumansSkins(),
                repo.GetExclamationPointSaveState(LadleShape::HORNS)};
    }
    friend bool operator==(const Model&, const Model&) = default;
};

// Save number j of a burst; each is one write, of four kinds in turn.
void Save(IPlayerProgressRepository& repo, int64_t j) {
    switch (j % 4) {
        case 0:
            repo.SetCoins(static_cast<int32_t>(j));
            break;
        case 1:
            repo.PurchaseItem(HumanSkinAsset{static_cast<HumanSkin>(j % 12)});
            break;
        case 2:
            repo.SetLastHourlyBonusClickTime(j * 1000000007LL);
            break;
        default:
            repo.SaveExclamationPointState(
                {static_cast<TriggerCause>(j % 5), j % 8 == 3, LadleShape::HORNS});
    }
}

void Apply(Model& m, int64_t j) {
    switch (j % 4) {
        case 0:
            m.coins = static_cast<int32_t>(j);
            break;
        case 1:
            m.humanSkins.push_back(static_cast<HumanSkin>(j % 12));
            break;
        case 2:
            m.hourly = j * 1000000007LL;
            break;
        default:
            m.horns = ExclamationPointSaveState{static_cast<TriggerCause>(j % 5), j % 8 == 3,
                                                LadleShape::HORNS};
    }
}

TEST(KilledWriter, EveryLaunchAfterASigkillLoadsTheLastOrTheInFlightSave) {
    constexpr int kKills = 300;
    testing_support::ProgressFolder folder;
    folder.Launch();  // the first launch makes the user id
    auto* progress = static_cast<Progress*>(::mmap(
        nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    std::mt19937 random(7);
    // The kill comes after a chosen number of saves has returned, then a little later, so that
    // it lands before, between or (mostly, a save being one fsync'ed write) inside saves.
    std::uniform_int_distribution<int> savesBeforeKill(0, 8);
    std::uniform_int_distribution<int> delayMicros(0, 1000);
    int64_t next = 1;  // number of the first save of the next burst

    for (int kill = 0; kill < kKills; ++kill) {
        engine::LogCapture log;
        auto launched = folder.Launch();
        const Model before = Model::Of(*launched);
        const std::string userId = launched->UserId();
        launched.reset();
        new (progress) Progress();

        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto repo = folder.Launch();
            progress->ready = 1;
            for (int64_t n = 1; n < 1000000; ++n) {
                Save(*repo, next + n - 1);
                progress->returned = n;
            }
            ::_exit(0);
        }
        const int64_t saves = savesBeforeKill(random);
        int status = 0;
        while (progress->ready == 0 || progress->returned < saves) {
            ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the writer died by itself";
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const int64_t returned = progress->returned;
        Model last = before;
        for (int64_t n = 1; n <= returned; ++n) Apply(last, next + n - 1);
        Model inFlight = last;
        Apply(inFlight, next + returned);

        auto repo = folder.Launch();
        const Model loaded = Model::Of(*repo);
        ASSERT_TRUE(loaded == last || loaded == inFlight)
            << "kill " << kill << " after " << returned << " saves";
        ASSERT_EQ(log.Count(LogLevel::WARNING), 0) << "kill " << kill;
        ASSERT_EQ(log.Count(LogLevel::ERROR), 0) << "kill " << kill;
        ASSERT_EQ(repo->UserId(), userId);
        for (const std::string& name : testing_support::ListFolder(folder.Path())) {
            ASSERT_EQ(name.find(".corrupt"), std::string::npos) << "kill " << kill;
            ASSERT_EQ(name.find(".tmp."), std::string::npos) << "leftover of kill " << kill;
        }
        next += returned + 1;
    }
    ::munmap(progress, sizeof(Progress));
}

}  // namespace
