// The seventeen analytics operations through the real manager and its three back-ends, each
// file's line written out by hand: a swapped pair of arguments, a wrong parameter name or order,
// a text where an integer belongs, or an event sent where none should be, shows as a difference.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sdk/EventLogService.h"
#include "engine/sdk/ProgressionService.h"
#include "platform/TempFolder.h"
#include "services/AnalyticsManager.h"
#include "services/EditorAnalytics.h"
#include "services/EventLogAnalytics.h"
#include "services/ProgressionAnalytics.h"
#include "storage/PlayerProgressRepository.h"

namespace pellimo {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

// Sends each analytics operation through the manager once and compares the JSON lines that reach
// the event log, the editor and the progression files with texts written by hand. Rows holds the
// call and its expected lines, the fixture builds a player whose purchases and level give the
// numbers in them, and the main test walks the rows. The remaining tests cover the user id, fresh
// purchase counts, a bad ads type and a manager without back-ends. This fixed time stands in for
// the clock, so date_time can be written out too.
constexpr int64_t kNow = 1800000000;

// Splits a file at its newlines. The newline closing the last line adds no empty entry: "a\nb\n"
// gives two lines, and so does "a\nb". An empty text gives none.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    const std::string text = ReadFile(path);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        // With no newline left, substr has taken the rest of the text and start moves to the end,
        // which stops the loop.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The JSON line of the editor's text block: the text as a JSON string, newlines escaped.
std::string EditorLine(const std::string& eventAndEntries) {
    // Newlines are the one thing escaped here, so a row's editor text must not contain quotes or
    // backslashes.
    std::string escaped;
    for (char c : "EVENT LOGGED\n\n" + eventAndEntries) {
        if (c == '\n') escaped += "\\n";
        else escaped.push_back(c);
    }
    return "{\"tag\":\"EditorAnalytics\",\"text\":\"" + escaped + "\"}";
}

// One operation with what it must leave in each file. The event log and progression texts are
// whole lines; the editor text lacks its header and JSON wrapping, which EditorLine adds.
struct Row {
    const char* name;
    std::function<void(AnalyticsManager&)> call;
    // Compared character by character, so the order of the parameters counts, and so does 12
    // against "12".
    std::string eventLog;
    std::string editor;       // "event: …\n…" after the header
    std::string progression;  // empty: the progression service receives nothing
};

// The counts come from the purchases in SetUp, where the default item of each kind counts as well:
// 3 + 1 human skins, 2 + 1 ladle skins, 1 + 1 shapes. A purchase added there changes both
// constants.
const std::string kCounts =
    "[\"purchased_human_skins_count\",4],[\"purchased_ladle_skins_count\",3],[\"purchased_ladle_shapes_count\",2]";
// The same counts in the editor's form. It starts with a newline, so it can be put straight after
// the last entry of an event.
const std::string kCountsText =
    "\npurchased_human_skins_count: 4\npurchased_ladle_skins_count: 3\npurchased_ladle_shapes_count: 2";

// The numbers within a call all differ, so two swapped arguments cannot give the same line. Take
// LogBonusLevelEndScreenOpen(68, 891, 19): the call starts with the level's coins, while the event
// writes player_level 19 first, then total 891, then 68.
std::vector<Row> Rows() {
    // The back-ends differ on purpose in places. Settings are 0 and 1 with vibration first in the
    // event log, but True and False with sound first in the editor. The wave is the text "4" in
    // the event log's wave_spawn and the number 3 in its level_failed_screen_open. For a failed
    // level the progression score is the 6 collected humans, for a completed one the total of 893
    // coins.
    return {
        {"LogGameLaunch", [](AnalyticsManager& m) { m.LogGameLaunch(12, 345); },
         "{\"name\":\"app_opened\",\"params\":[[\"player_level\",12],[\"total_coins_earned\",345],[\"date_time\","
         "1800000000]," + kCounts + "],\"user_id\":null}",
         "event: game_launch\nplayer_level: 12\ntotal_coins_earned: 345" + kCountsText, ""},
        {"LogGameQuit", [](AnalyticsManager& m) { m.LogGameQuit(13, 346); },
         "{\"name\":\"game_exit\",\"params\":[[\"player_level\",13],[\"date_time\",1800000000],[\"total_coins_earned\","
         "346]," + kCounts + "],\"user_id\":null}",
         "event: game_exit\nplayer_level: 13\ntotal_coins_earned: 346" + kCountsText, ""},
        {"LogAdsLaunch", [](AnalyticsManager& m) { m.LogAdsLaunch(AdsType::REWARDED); },
         "{\"name\":\"ads_launch\",\"params\":[[\"ads_type\",\"REWARDED\"]],\"user_id\":null}",
         "event: ads_launch\nads_type: REWARDED",
         "{\"event\":\"ad\",\"action\":\"show\",\"ad_type\":\"rewarded_video\",\"network\":\"PellimoLocalAds\","
         "\"placement\":\"REWARDED\"}"},
        {"LogShopOpen", [](AnalyticsManager& m) { m.LogShopOpen(14, 347); },
         "{\"name\":\"shop_open\",\"params\":[[\"player_level\",14],[\"total_coins_earned\",347]," + kCounts +
             "],\"user_id\":null}",
         "event: shop_open\nplayer_level: 14\ntotal_coins_earned: 347" + kCountsText, ""},
        {"LogSettingsOpen", [](AnalyticsManager& m) { m.LogSettingsOpen(true, false); },
         "{\"name\":\"settings_open\",\"params\":[[\"vibration_on\",0],[\"sound_on\",1]],\"user_id\":null}",
         "event: settings_open\nsound_on: True\nvibration_on: False", ""},
        {"LogClaimX3ButtonClick", [](AnalyticsManager& m) { m.LogClaimX3ButtonClick(15, 201, 67); },
         "{\"name\":\"claim_x3_button_click\",\"params\":[[\"player_level\",15],[\"level_coins_with_bonus_earned\",201],"
         "[\"level_coins_earned\",67]],\"user_id\":null}",
         "event: claim_x3_button_click\nplayer_level: 15\nlevel_coins_with_bonus_earned: 201\nlevel_coins_earned: 67", ""},
        {"LogHourlyBonusButtonClick", [](AnalyticsManager& m) { m.LogHourlyBonusButtonClick(16); },
         "{\"name\":\"claim_bonus_button_click\",\"params\":[[\"player_level\",16]," + kCounts + "],\"user_id\":null}",
         "event: claim_bonus_button_click\nplayer_level: 16" + kCountsText, ""},
        {"LogCoinsUnlockRandomButtonClick",
         [](AnalyticsManager& m) { m.LogCoinsUnlockRandomButtonClick(17, 348, ItemType::HUMAN_SKIN); },
         "{\"name\":\"coins_unlock_random_button_click\",\"params\":[[\"player_level\",17],[\"total_coins_earned\",348],"
         "[\"asset_type\",\"HUMAN_SKIN\"]," + kCounts + "],\"user_id\":null}",
         "event: coins_unlock_random_button_click\nplayer_level: 17\ntotal_coins_earned: 348\nasset_type: HUMAN_SKIN" +
             kCountsText,
         ""},
        {"LogAdsUnlockRandomButtonClick",
         [](AnalyticsManager& m) { m.LogAdsUnlockRandomButtonClick(18, 349, ItemType::LADLE_FORM); },
         "{\"name\":\"ads_unlock_random_button_click\",\"params\":[[\"player_level\",18],[\"total_coins_earned\",349],"
         "[\"asset_type\",\"LADLE_FORM\"]," + kCounts + "],\"user_id\":null}",
         "event: ads_unlock_random_button_click\nplayer_level: 18\ntotal_coins_earned: 349\nasset_type: LADLE_FORM" +
             kCountsText,
         ""},
        {"LogBonusLevelEndScreenOpen", [](AnalyticsManager& m) { m.LogBonusLevelEndScreenOpen(68, 891, 19); },
         "{\"name\":\"bonus_level_complete_screen_open\",\"params\":[[\"player_level\",19],[\"total_coins_earned\",891],"
         "[\"level_coins_earned\",68]],\"user_id\":null}",
         "event: bonus_level_complete_screen_open\nplayer_level: 19\ntotal_coins_earned: 891\nlevel_coins_earned: 68", ""},
        {"LogBonusLevelContinueButtonClick", [](AnalyticsManager& m) { m.LogBonusLevelContinueButtonClick(69, 892, 20); },
         "{\"name\":\"bonus_level_screen_continue_button_click\",\"params\":[[\"player_level\",20],"
         "[\"total_coins_earned\",892],[\"level_coins_earned\",69]],\"user_id\":null}",
         "event: bonus_level_screen_continue_button_click\nplayer_level: 20\ntotal_coins_earned: 892\n"
         "level_coins_earned: 69",
         ""},
        {"LogLevelCompleteScreenOpen", [](AnalyticsManager& m) { m.LogLevelCompleteScreenOpen(70, 893, 21, 42); },
         "{\"name\":\"level_complete_screen_open\",\"params\":[[\"player_level\",21],[\"total_coins_earned\",893],"
         "[\"level_coins_earned\",70],[\"date_time\",1800000000]," + kCounts + ",[\"level_id\",42]],\"user_id\":null}",
         "event: level_complete_screen_open\nplayer_level: 21\ntotal_coins_earned: 893\nlevel_coins_earned: 70" +
             kCountsText + "\nlevel_id: 42",
         "{\"event\":\"progression\",\"status\":\"complete\",\"progression\":[\"21\",\"42\"],\"score\":893}"},
        {"LogLevelFailedScreenOpen", [](AnalyticsManager& m) { m.LogLevelFailedScreenOpen(894, 22, 6, 3, 43); },
         "{\"name\":\"level_failed_screen_open\",\"params\":[[\"player_level\",22],[\"date_time\",1800000000],"
         "[\"total_coins_earned\",894],[\"collected_humans\",6],[\"wave\",3],[\"level_id\",43]],\"user_id\":null}",
         "event: level_failed_screen_open\nplayer_level: 22\ntotal_coins_earned: 894\ncollected_humans: 6\nwave: 3\n"
         "level_id: 43",
         "{\"event\":\"progression\",\"status\":\"fail\",\"progression\":[\"22\",\"43\",\"3\"],\"score\":6}"},
        {"LogWaveSpawned",
         [](AnalyticsManager& m) { m.LogWaveSpawned(4, HumanSkin::NINJA, LadleSkin::COW, LadleShape::HORNS, 23, 44); },
         "{\"name\":\"wave_spawn\",\"params\":[[\"wave\",\"4\"],[\"selected_human_skin\",\"NINJA\"],"
         "[\"selected_shape_skin\",\"COW\"],[\"selected_shape_shape\",\"HORNS\"],[\"player_level\",23],"
         "[\"date_time\",1800000000],[\"level_id\",44]],\"user_id\":null}",
         "event: wave_spawn\nwave: 4\nselected_human_skin: NINJA\nselected_shape_skin: COW\nselected_shape_shape: "
         "HORNS\nplayer_level: 23\nlevel_id: 44",
         "{\"event\":\"progression\",\"status\":\"start\",\"progression\":[\"23\",\"44\",\"4\"]}"},
        {"LogUserWatchedAds", [](AnalyticsManager& m) { m.LogUserWatchedAds(AdsType::INTERSTITIAL); },
         "{\"name\":\"ads_watched\",\"params\":[[\"player_level\",9],[\"ads_type\",\"INTERSTITIAL\"]],\"user_id\":null}",
         "event: ads_watched\nads_type: INTERSTITIAL\nplayer_level: 9",
         "{\"event\":\"ad\",\"action\":\"reward_received\",\"ad_type\":\"interstitial\",\"network\":\"PellimoLocalAds\","
         "\"placement\":\"INTERSTITIAL\"}"},
        {"LogAdsShowFailed", [](AnalyticsManager& m) { m.LogAdsShowFailed(AdsType::REWARDED); },
         "{\"name\":\"ads_show_failed\",\"params\":[[\"ads_type\",\"REWARDED\"],[\"player_level\",9]],\"user_id\":null}",
         "event: ads_show_failed\nads_type: REWARDED\nplayer_level: 9",
         "{\"event\":\"ad\",\"action\":\"failed_show\",\"ad_type\":\"rewarded_video\",\"network\":\"PellimoLocalAds\","
         "\"placement\":\"REWARDED\"}"},
        {"LogLadleShapePurchase", [](AnalyticsManager& m) { m.LogLadleShapePurchase(24, 350); },
         "{\"name\":\"purchase_ladle_shape_button_click\",\"params\":[[\"player_level\",24],[\"total_coins_earned\",350],"
         "[\"purchased_ladle_shapes_count\",2]],\"user_id\":null}",
         "event: purchase_ladle_shape_button_click\nplayer_level: 24\ntotal_coins_earned: 350\n"
         "purchased_ladle_shapes_count: 2",
         ""},
    };
}

// Builds the real chain on a temporary folder: a repository with known purchases, the two
// services, and a manager over three back-ends. The saves have a subfolder of their own, apart
// from the analytics files.
class AnalyticsTable : public ::testing::Test {
  protected:
    void SetUp() override {
        repo = std::make_unique<PlayerProgressRepository>(temp / "saves");
        // The ads_watched and ads_show_failed calls carry no level, so the 9 in their rows can
        // come only from here.
        repo->SetLevelId(8);  // saved level number 9
        repo->PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
        repo->PurchaseItem(HumanSkinAsset{HumanSkin::SANTA});
        repo->PurchaseItem(HumanSkinAsset{HumanSkin::UFO});  // 4 with the default
        repo->PurchaseItem(LadleSkinAsset{LadleSkin::COW});
        repo->PurchaseItem(LadleSkinAsset{LadleSkin::LEO});  // 3
        repo->PurchaseItem(LadleShapeAsset{LadleShape::HORNS});  // 2
        eventLog = std::make_unique<engine::sdk::EventLogService>(temp.Path());
        progression = std::make_unique<engine::sdk::ProgressionService>(temp.Path());
        // The manager takes a bare pointer to the repository and shares ownership of the
        // back-ends. The event log back-end gets a clock that always answers kNow.
        manager = std::make_unique<AnalyticsManager>(
            repo.get(), std::vector<std::shared_ptr<Analytics>>{
                            std::make_shared<EventLogAnalytics>(repo.get(), *eventLog, [] { return kNow; }),
                            std::make_shared<ProgressionAnalytics>(*progression),
                            std::make_shared<EditorAnalytics>(repo.get(), temp.Path())});
    }

    // Members are destroyed in reverse order: the manager goes first, then the services and the
    // repository its back-ends refer to, and the folder last.
    TempFolder temp;
    std::unique_ptr<PlayerProgressRepository> repo;
    std::unique_ptr<engine::sdk::EventLogService> eventLog;
    std::unique_ptr<engine::sdk::ProgressionService> progression;
    std::unique_ptr<AnalyticsManager> manager;
};

TEST_F(AnalyticsTable, EachOperationWritesExactlyItsLinesInEveryService) {
    const auto eventFile = temp / "analytics/event_log.jsonl";
    const auto editorFile = temp / "analytics/editor.jsonl";
    const auto progressionFile = temp / "analytics/progression.jsonl";
    for (const Row& row : Rows()) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(row.name);
        // The files grow from row to row, so the sizes are taken before the call and the growth is
        // checked after it.
        const size_t events = Lines(eventFile).size();
        const size_t editor = Lines(editorFile).size();
        const size_t progress = Lines(progressionFile).size();
        row.call(*manager);
        const auto e = Lines(eventFile);
        const auto d = Lines(editorFile);
        const auto p = Lines(progressionFile);
        // Stops the test when the count is wrong: on an empty list back() would be undefined, and
        // in later rows it would show the line of an earlier one.
        ASSERT_EQ(e.size(), events + 1);
        ASSERT_EQ(d.size(), editor + 1);
        EXPECT_EQ(e.back(), row.eventLog);
        EXPECT_EQ(d.back(), EditorLine(row.editor));
        if (row.progression.empty()) {
            // An operation this service has no event for must leave its file untouched. That holds
            // for eleven of the seventeen rows.
            EXPECT_EQ(p.size(), progress) << "the progression service takes no such event";
        } else {
            ASSERT_EQ(p.size(), progress + 1);
            EXPECT_EQ(p.back(), row.progression);
        }
    }
    // Guards the table itself: a row dropped from Rows would otherwise go unnoticed.
    EXPECT_EQ(Lines(eventFile).size(), 17u);
}

TEST_F(AnalyticsTable, TheUserIdSetFromAnotherThreadReachesTheNextEvent) {
    // Joined before the event is logged, so the id is set for certain by then. The test is about
    // an id set on another thread being seen here, not about both running at once.
    std::thread([&] { eventLog->SetUserId("5f0c2d1e-aaaa-4bbb-8ccc-123456789abc"); }).join();
    manager->LogAdsLaunch(AdsType::INTERSTITIAL);
    EXPECT_EQ(Lines(temp / "analytics/event_log.jsonl").back(),
              "{\"name\":\"ads_launch\",\"params\":[[\"ads_type\",\"INTERSTITIAL\"]],"
              "\"user_id\":\"5f0c2d1e-aaaa-4bbb-8ccc-123456789abc\"}");
}

// A back-end whose call buys a ladle shape: the next back-end must see the new count.
class BuyingBackend final : public Analytics {
  public:
    // Keeps a reference, so the repository must outlive the back-end.
    explicit BuyingBackend(PlayerProgressRepository& repo) : repo_(repo) {}
    // The shape count handed over in each shop call, as it stood before this back-end bought
    // anything.
    std::vector<int32_t> shapesSeen;
    // The interface has to be implemented whole; the empty bodies belong to operations this test
    // does not use.
    void LogGameLaunch(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogGameQuit(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogAdsLaunch(AdsType) override {}
    void LogShopOpen(int32_t, int32_t, int32_t, int32_t, int32_t shapes) override {
        shapesSeen.push_back(shapes);
        // PIG is not among the purchases made in SetUp, so it raises the shape count from 2 to 3.
        repo_.PurchaseItem(LadleShapeAsset{LadleShape::PIG});
    }
    void LogSettingsOpen(bool, bool) override {}
    void LogClaimX3ButtonClick(int32_t, int32_t, int32_t) override {}
    void LogHourlyBonusButtonClick(int32_t, int32_t, int32_t, int32_t) override {}
    void LogCoinsUnlockRandomButtonClick(int32_t, int32_t, ItemType, int32_t, int32_t, int32_t) override {}
    void LogAdsUnlockRandomButtonClick(int32_t, int32_t, ItemType, int32_t, int32_t, int32_t) override {}
    void LogBonusLevelEndScreenOpen(int32_t, int32_t, int32_t) override {}
    void LogBonusLevelContinueButtonClick(int32_t, int32_t, int32_t) override {}
    void LogLevelCompleteScreenOpen(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogLevelFailedScreenOpen(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void LogWaveSpawned(int32_t, HumanSkin, LadleSkin, LadleShape, int32_t, int32_t) override {}
    void LogUserWatchedAds(AdsType) override {}
    void LogAdsShowFailed(AdsType) override {}
    void LogLadleShapePurchase(int32_t, int32_t, int32_t) override {}

  private:
    PlayerProgressRepository& repo_;
};

TEST_F(AnalyticsTable, PurchaseCountsAreReadForEachBackendCall) {
    // The test keeps its own shared pointer, to read shapesSeen after the call.
    auto buyer = std::make_shared<BuyingBackend>(*repo);
    // The buyer has to stand first: its purchase must happen before the event log back-end is
    // called.
    AnalyticsManager two(repo.get(), {buyer, std::make_shared<EventLogAnalytics>(repo.get(), *eventLog, [] { return kNow; })});
    two.LogShopOpen(5, 6);
    // The buyer was given 2, and the line below must say 3. A manager that read the counts once
    // for the whole call would write 2 there as well.
    EXPECT_EQ(buyer->shapesSeen, std::vector<int32_t>{2});
    EXPECT_EQ(Lines(temp / "analytics/event_log.jsonl").back(),
              "{\"name\":\"shop_open\",\"params\":[[\"player_level\",5],[\"total_coins_earned\",6],"
              "[\"purchased_human_skins_count\",4],[\"purchased_ladle_skins_count\",3],"
              "[\"purchased_ladle_shapes_count\",3]],\"user_id\":null}");
}

TEST_F(AnalyticsTable, AnAdsTypeOutsideTheTwoIsRefusedNamingType) {
    // Calls the back-end directly, so the error is seen as it is thrown, with no manager in
    // between.
    ProgressionAnalytics p(*progression);
    try {
        // A cast is the way to get a value that is neither INTERSTITIAL nor REWARDED.
        p.LogAdsLaunch(static_cast<AdsType>(7));
        FAIL() << "no error";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        // The error has to name the parameter, not merely be of the right type.
        EXPECT_EQ(e.ParamName(), "type");
    }
    // The refusal comes before anything is written, so no half-made event is left in the file.
    EXPECT_TRUE(Lines(temp / "analytics/progression.jsonl").empty());
}

TEST(AnalyticsManagerList, AnEmptyListMakesEveryCallANoOp) {
    // The repository is null here, so the calls below pass only if no purchase count is read when
    // there is no back-end to receive it.
    AnalyticsManager none(nullptr, {});
    none.LogShopOpen(1, 2);
    none.LogAdsShowFailed(AdsType::REWARDED);
    EXPECT_TRUE(none.Backends().empty());
}

}  // namespace
}  // namespace pellimo
