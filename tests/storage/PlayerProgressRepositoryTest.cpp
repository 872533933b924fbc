// The saved progress: first launch, the saved format byte for byte, reading back, Clear().
#include "storage/PlayerProgressRepository.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "platform/GuidText.h"
#include "storage/ProgressFixture.h"

namespace {

using namespace pellimo;
using testing_support::ChangeEverything;
using testing_support::ExpectEverythingChanged;
using testing_support::ProgressFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Launches on a folder without saves and reads every value back. The defaults live in memory only:
// the snapshot at the end shows that the launch wrote the user id and nothing else.
TEST(PlayerProgressRepository, FirstLaunchDefaults) {
    ProgressFolder folder;
    engine::LogCapture log;
    auto repo = folder.Launch();
    EXPECT_EQ(repo->Coins(), 0);
    EXPECT_EQ(repo->LevelId(), 0);
    EXPECT_EQ(repo->NextLevelLock(), 0);
    EXPECT_EQ(repo->GiftsOpened(), 0);
    EXPECT_EQ(repo->PurchasedHumansSkins(), std::vector{HumanSkin::DEFAULT});
    EXPECT_EQ(repo->PurchasedLadleSkins(), std::vector{LadleSkin::DEFAULT});
    EXPECT_EQ(repo->PurchasedLadleShapes(), std::vector{LadleShape::DEFAULT});
    EXPECT_EQ(repo->GetLastUsed(ItemType::HUMAN_SKIN), Asset(HumanSkinAsset{HumanSkin::DEFAULT}));
    EXPECT_EQ(repo->GetLastUsed(ItemType::LADLE_SKIN), Asset(LadleSkinAsset{LadleSkin::DEFAULT}));
    EXPECT_EQ(repo->GetLastUsed(ItemType::LADLE_FORM), Asset(LadleShapeAsset{LadleShape::DEFAULT}));
    EXPECT_TRUE(repo->IsSoundEnabled());
    EXPECT_TRUE(repo->IsVibrationEnabled());
    EXPECT_FALSE(repo->IsSevenDaysGiftGranted());
    EXPECT_EQ(repo->LastHourlyBonusClickTime(), 0);
    EXPECT_EQ(repo->OneDayPushLaunchTime(), 0);
    EXPECT_EQ(repo->ThreeDaysPushLaunchTime(), 0);
    EXPECT_EQ(repo->SevenDaysPushLaunchTime(), 0);
    // BEAR is stored as shape number 0, so it shows that a shape never saved gives no state at
    // all, not one filled with zeros.
    for (LadleShape shape : {LadleShape::BEAR, LadleShape::DEFAULT, LadleShape::CLAW}) {
        EXPECT_FALSE(repo->GetExclamationPointSaveState(shape));
    }
    // The id differs from run to run, so only its form is checked here, and the expected file
    // below is built from the value the repository reports.
    EXPECT_TRUE(testing_support::IsStandardGuidText(repo->UserId())) << repo->UserId();
    // Only the new user id is saved; no list file exists before the first purchase.
    EXPECT_EQ(folder.Snapshot(),
              (std::map<std::string, std::string>{
                  {"settings.json", "{\"USER_ID_KEY\":\"" + repo->UserId() + "\"}"}}));
    // Missing files are normal on a first launch, so not even an information line is logged.
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(PlayerProgressRepository, OwnedItemFilesHoldMemberNamesInBuyingOrder) {
    ProgressFolder folder;
    auto repo = folder.Launch();
    // The first purchase writes the whole list, DEFAULT included. It has to: a list read from a
    // file doesn't get the default item added, so a file with NINJA alone would lose DEFAULT at
    // the next launch.
    repo->PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
    EXPECT_EQ(ReadFile(folder.File("humans_skins.json")), "[\"DEFAULT\",\"NINJA\"]");
    EXPECT_TRUE(repo->IsItemPurchased(HumanSkinAsset{HumanSkin::NINJA}));
    EXPECT_FALSE(repo->IsItemPurchased(HumanSkinAsset{HumanSkin::ZEK}));

    repo->PurchaseItem(LadleSkinAsset{LadleSkin::ABSTRACT_NOISE});
    repo->PurchaseItem(LadleShapeAsset{LadleShape::HORSE_SHOE});
    repo->PurchaseItem(LadleShapeAsset{LadleShape::HORSE_SHOE});  // no duplicate check
    EXPECT_EQ(ReadFile(folder.File("ladle_skins.json")), "[\"DEFAULT\",\"ABSTRACT_NOISE\"]");
    EXPECT_EQ(ReadFile(folder.File("ladle_shapes.json")),
              "[\"DEFAULT\",\"HORSE_SHOE\",\"HORSE_SHOE\"]");
    // Buying one kind leaves the other kinds' lists alone.
    EXPECT_FALSE(repo->IsItemPurchased(LadleSkinAsset{LadleSkin::COW}));
    EXPECT_EQ(repo->PurchasedHumansSkins(), (std::vector{HumanSkin::DEFAULT, HumanSkin::NINJA}));
}

TEST(PlayerProgressRepository, ExclamationFileHoldsOneStateTextPerShapeLatestLast) {
    ProgressFolder folder;
    auto repo = folder.Launch();
    // Each entry is a JSON object stored as a string inside the JSON list, hence the escaped
    // quotes. Enums are saved as numbers here, EnoughCoins as 1 and HORNS as 3, unlike the item
    // files, which hold names.
    repo->SaveExclamationPointState({TriggerCause::EnoughCoins, true, LadleShape::HORNS});
    EXPECT_EQ(ReadFile(folder.File("exclamation_points.json")),
              R"(["{\"triggerCause\":1,\"triggered\":true,\"ladleShape\":3}"])");

    repo->SaveExclamationPointState({TriggerCause::None, false, LadleShape::BEAR});
    // The second HORNS state replaces the first and moves to the end: the list goes from HORNS, to
    // HORNS then BEAR, to BEAR then HORNS.
    repo->SaveExclamationPointState({TriggerCause::Both, false, LadleShape::HORNS});
    EXPECT_EQ(ReadFile(folder.File("exclamation_points.json")),
              R"(["{\"triggerCause\":0,\"triggered\":false,\"ladleShape\":0}",)"
              R"("{\"triggerCause\":3,\"triggered\":false,\"ladleShape\":3}"])");
    EXPECT_EQ(repo->GetExclamationPointSaveState(LadleShape::HORNS),
              (ExclamationPointSaveState{TriggerCause::Both, false, LadleShape::HORNS}));
    EXPECT_FALSE(repo->GetExclamationPointSaveState(LadleShape::FOX));

    // A second repository on the same folder has only the file to go by, so this checks reading
    // the nested texts back, not the first one's memory.
    auto next = folder.Launch();
    EXPECT_EQ(next->GetExclamationPointSaveState(LadleShape::HORNS),
              repo->GetExclamationPointSaveState(LadleShape::HORNS));
    EXPECT_EQ(next->GetExclamationPointSaveState(LadleShape::BEAR),
              (ExclamationPointSaveState{TriggerCause::None, false, LadleShape::BEAR}));
}

TEST(PlayerProgressRepository, ANewProcessReadsBackEveryValueInTheSavedFormat) {
    ProgressFolder folder;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer is another process, which ends without any clean-up of ours.
        auto repo = folder.Launch();
        // _exit skips destructors, so a value held back for a later flush would be lost. Each
        // setter must have written its file by the time it returns.
        ChangeEverything(*repo);
        ::_exit(0);
    }
    int status = 0;
    // Blocks until the writer has ended, so the launch below can't read a half-finished set of
    // saves.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A crash or an uncaught exception in the child ends the test here, before it could look like
    // wrong saved values.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    engine::LogCapture log;
    auto repo = folder.Launch();
    ExpectEverythingChanged(*repo);
    EXPECT_EQ(log.Entries().size(), 0u);
    const std::string userId = repo->UserId();
    EXPECT_TRUE(testing_support::IsStandardGuidText(userId));
    // Keys stand in byte order, capitals before small letters, so SEVEN_DAYS comes before Sound.
    // Switches are saved as 0 or 1, and the 64-bit times as quoted text, which brings the largest
    // one, 9223372036854775807, and the negative -5 through unchanged.
    EXPECT_EQ(ReadFile(folder.File("settings.json")),
              "{\"COINS_KEY\":1234,\"GIFTS_OPENED_KEY\":3,\"IS_SEVEN_DAYS_GIFT_GRANTED\":1,"
              "\"LAST_HOURLY_BONUS_CLICK_TIME\":\"1766448000\","
              "\"LAST_USED_HUMAN_SKIN_KEY\":\"IRON_MAN\",\"LAST_USED_LADLE_SHAPE_KEY\":\"CLAW\","
              "\"LAST_USED_LADLE_SKIN_KEY\":\"GOLD\",\"LEVEL_ID_KEY\":41,"
              "\"NEXT_LEVEL_LOCK_KEY\":45,\"ONE_DAY_PUSH_LAUNCH_TIME_KEY\":\"-5\","
              "\"SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY\":\"1767052800\",\"Sound\":0,"
              "\"THREE_DAYS_PUSH_LAUNCH_TIME_KEY\":\"9223372036854775807\","
              "\"USER_ID_KEY\":\"" +
                  userId + "\",\"Vibration\":0}");
    // The id is made once: later launches keep it.
    EXPECT_EQ(folder.Launch()->UserId(), userId);
}

TEST(PlayerProgressRepository, ItemFilesAcceptNamesAndMemberNumbersAndKeepAnEmptyList) {
    ProgressFolder folder;
    // Numbers are accepted as text: "6" is NINJA and "0" is AGENT. The repeated NINJA stays, so
    // the list has three entries.
    WriteFile(folder.File("humans_skins.json"), "[\"NINJA\",\"6\",\"0\"]");
    // An empty list in a file is kept as it is, so even DEFAULT is not owned. Only a missing file
    // gives the list with DEFAULT in it.
    WriteFile(folder.File("ladle_skins.json"), "[]");
    // The odd spacing is valid JSON and also a marker: a save would write ["CLAW"] without spaces,
    // so finding the same bytes at the end proves that loading did not rewrite the file.
    WriteFile(folder.File("ladle_shapes.json"), " [ \"CLAW\" ]\n");
    engine::LogCapture log;
    auto repo = folder.Launch();
    EXPECT_EQ(repo->PurchasedHumansSkins(),
              (std::vector{HumanSkin::NINJA, HumanSkin::NINJA, HumanSkin::AGENT}));
    EXPECT_EQ(repo->PurchasedLadleSkins(), std::vector<LadleSkin>{});
    EXPECT_FALSE(repo->IsItemPurchased(LadleSkinAsset{LadleSkin::DEFAULT}));
    // The default item is not added to a list read from a file.
    EXPECT_EQ(repo->PurchasedLadleShapes(), std::vector{LadleShape::CLAW});
    EXPECT_EQ(log.Entries().size(), 0u);
    // Loading writes none of the files.
    EXPECT_EQ(ReadFile(folder.File("ladle_shapes.json")), " [ \"CLAW\" ]\n");
}

TEST(PlayerProgressRepository, ClearErasesTheSavesButTheCachedValuesStayUntilTheNextLaunch) {
    ProgressFolder folder;
    // A key that is not among those the repository's own setters save. It must be gone too after
    // Clear(), which empties the settings as a whole and not just the known keys.
    WriteFile(folder.File("settings.json"), "{\"CanvasGroupAlpha\":0}");
    auto repo = folder.Launch();
    ChangeEverything(*repo);
    // The getter returns a reference, and callers may hold on to it. Clear() must therefore empty
    // the list in place, and the address is compared below.
    const auto* humanSkins = &repo->PurchasedHumansSkins();
    const std::string oldId = repo->UserId();
    repo->Clear();

    // Only the three last-used names are stored again; every other key and file is gone.
    EXPECT_EQ(folder.Snapshot(),
              (std::map<std::string, std::string>{
                  {"settings.json",
                   "{\"LAST_USED_HUMAN_SKIN_KEY\":\"DEFAULT\",\"LAST_USED_LADLE_SHAPE_KEY\":"
                   "\"DEFAULT\",\"LAST_USED_LADLE_SKIN_KEY\":\"DEFAULT\"}"}}));
    // Cached numbers and switches read as before; the lists are the same, now empty, objects.
    EXPECT_EQ(repo->Coins(), 1234);
    // Still the old 41, though LEVEL_ID_KEY has left the file. The launch at the end of the test
    // reads 0.
    EXPECT_EQ(repo->LevelId(), 41);
    EXPECT_EQ(repo->LastHourlyBonusClickTime(), 1766448000);
    EXPECT_FALSE(repo->IsSoundEnabled());
    EXPECT_TRUE(repo->IsSevenDaysGiftGranted());
    EXPECT_EQ(&repo->PurchasedHumansSkins(), humanSkins);
    EXPECT_TRUE(repo->PurchasedHumansSkins().empty());
    EXPECT_TRUE(repo->PurchasedLadleShapes().empty());
    // Until the next launch nothing is owned, not even the default item, although the last-used
    // shape below is DEFAULT again.
    EXPECT_FALSE(repo->IsItemPurchased(LadleSkinAsset{LadleSkin::DEFAULT}));
    EXPECT_FALSE(repo->GetExclamationPointSaveState(LadleShape::PIG));
    EXPECT_EQ(repo->GetLastUsed(ItemType::LADLE_FORM), Asset(LadleShapeAsset{LadleShape::DEFAULT}));
    // Clear() makes no new id; that is left to the next launch, so until then the id is empty.
    EXPECT_EQ(repo->UserId(), "");

    // A later write stores its value again.
    repo->SetCoins(5);
    // Read through a separate repository, since the old one would answer 5 from memory even if
    // nothing had been written.
    EXPECT_EQ(folder.Launch()->Coins(), 5);

    repo.reset();
    auto next = folder.Launch();
    EXPECT_EQ(next->LevelId(), 0);
    EXPECT_TRUE(next->IsSoundEnabled());
    EXPECT_EQ(next->LastHourlyBonusClickTime(), 0);
    // The list files are gone, not empty, so the default item is back.
    EXPECT_EQ(next->PurchasedHumansSkins(), std::vector{HumanSkin::DEFAULT});
    EXPECT_TRUE(next->IsItemPurchased(LadleSkinAsset{LadleSkin::DEFAULT}));
    EXPECT_TRUE(testing_support::IsStandardGuidText(next->UserId()));
    EXPECT_NE(next->UserId(), oldId);
}

TEST(PlayerProgressRepository, ImpossibleItemsAreArgumentErrorsAndSaveNothing) {
    ProgressFolder folder;
    auto repo = folder.Launch();
    const auto before = folder.Snapshot();
    // Runs the call and expects an ArgumentOutOfRangeError naming the given parameter. A call that
    // throws nothing is recorded as a failure, and an exception of another type is not caught here
    // and fails the test.
    auto expectParam = [](auto call, const char* param) {
        try {
            call();
            ADD_FAILURE() << "no error for " << param;
        } catch (const engine::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), param);
        }
    };
    // Skins 0 to 11 are real members, so 12 is the first number past them.
    expectParam([&] { repo->PurchaseItem(HumanSkinAsset{static_cast<HumanSkin>(12)}); }, "asset");
    expectParam([&] { repo->SetLastUsed(LadleShapeAsset{static_cast<LadleShape>(-1)}); }, "asset");
    expectParam([&] { repo->GetLastUsed(static_cast<ItemType>(3)); }, "itemType");
    expectParam(
        [&] {
            // The cause is a proper one and only the shape is impossible, yet the error names the
            // whole argument, "state", and not the field inside it.
            repo->SaveExclamationPointState({TriggerCause::Any, true, static_cast<LadleShape>(42)});
        },
        "state");
    // The check has to come before any change: neither the files nor the lists and last-used
    // values in memory may show a trace of the refused calls.
    EXPECT_EQ(folder.Snapshot(), before);
    EXPECT_EQ(repo->PurchasedHumansSkins(), std::vector{HumanSkin::DEFAULT});
    EXPECT_EQ(repo->GetLastUsed(ItemType::LADLE_FORM), Asset(LadleShapeAsset{LadleShape::DEFAULT}));
}

}  // namespace
