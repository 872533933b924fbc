// A data folder for one test, with "launches" of the repository on it and file snapshots.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/TempFolder.h"
#include "storage/PlayerProgressRepository.h"

namespace testing_support {

using namespace pellimo;  // NOLINT: test helpers read better with the game's names

// Gives the storage tests a private folder and the means to compare what is in it. A test launches
// a repository on the folder, fills it with ChangeEverything, and launches again to see what
// survived. The result can be checked value by value with ExpectEverythingChanged, as a map of
// texts with Describe, or as raw bytes with Snapshot. Values added to the repository need a line
// in each of the three helper functions, or the tests that use them won't notice their loss.
class ProgressFolder {
  public:
    const std::filesystem::path& Path() const { return dir_.Path(); }
    std::filesystem::path File(const std::string& name) const { return dir_ / name; }

    // A new repository on the folder, as the next start of the game makes it.
    std::unique_ptr<pellimo::PlayerProgressRepository> Launch() const {
        // The caller owns the repository. Nothing is cached here, so what a later launch knows of
        // an earlier one comes from the files.
        return std::make_unique<pellimo::PlayerProgressRepository>(dir_.Path());
    }

    // Every file in the folder by name, with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        // Bytes are kept unparsed, so even a change of spacing shows up when two snapshots are
        // compared.
        for (const std::string& name : ListFolder(dir_.Path())) files[name] = ReadFile(dir_ / name);
        return files;
    }

  private:
    TempFolder dir_;
};

// Everything a session can change, set to values unlike the defaults.
inline void ChangeEverything(pellimo::IPlayerProgressRepository& repo) {
    repo.SetCoins(1234);
    repo.SetLevelId(41);
    repo.SetNextLevelLock(45);
    repo.SetGiftsOpened(3);
    repo.SetLastHourlyBonusClickTime(1766448000);
    // A negative time checks that the sign survives the round trip through the file.
    repo.SetOneDayPushLaunchTime(-5);
    // The largest signed 64-bit number; a path through 32 bits or a double would not return it
    // exactly.
    repo.SetThreeDaysPushLaunchTime(9223372036854775807);
    repo.SetSevenDaysPushLaunchTime(1767052800);
    repo.SetIsSevenDaysGiftGranted(true);
    repo.SetIsSoundEnabled(false);
    repo.SetIsVibrationEnabled(false);
    repo.PurchaseItem(HumanSkinAsset{HumanSkin::IRON_MAN});
    repo.PurchaseItem(LadleSkinAsset{LadleSkin::GOLD});
    repo.PurchaseItem(LadleShapeAsset{LadleShape::CLAW});
    repo.SetLastUsed(HumanSkinAsset{HumanSkin::IRON_MAN});
    repo.SetLastUsed(LadleSkinAsset{LadleSkin::GOLD});
    repo.SetLastUsed(LadleShapeAsset{LadleShape::CLAW});
    // PIG is not the shape bought above, so the state is tied to its own shape and not to a
    // purchase.
    repo.SaveExclamationPointState({TriggerCause::EnoughLevels, true, LadleShape::PIG});
}

inline void ExpectEverythingChanged(const pellimo::IPlayerProgressRepository& repo) {
    EXPECT_EQ(repo.Coins(), 1234);
    EXPECT_EQ(repo.LevelId(), 41);
    EXPECT_EQ(repo.NextLevelLock(), 45);
    EXPECT_EQ(repo.GiftsOpened(), 3);
    EXPECT_EQ(repo.LastHourlyBonusClickTime(), 1766448000);
    EXPECT_EQ(repo.OneDayPushLaunchTime(), -5);
    EXPECT_EQ(repo.ThreeDaysPushLaunchTime(), 9223372036854775807);
    EXPECT_EQ(repo.SevenDaysPushLaunchTime(), 1767052800);
    EXPECT_TRUE(repo.IsSevenDaysGiftGranted());
    EXPECT_FALSE(repo.IsSoundEnabled());
    EXPECT_FALSE(repo.IsVibrationEnabled());
    // DEFAULT is listed first though ChangeEverything never buys it. The extra parentheses are
    // needed because the preprocessor doesn't group by braces and would split the macro argument
    // at the comma.
    EXPECT_EQ(repo.PurchasedHumansSkins(), (std::vector{HumanSkin::DEFAULT, HumanSkin::IRON_MAN}));
    EXPECT_EQ(repo.PurchasedLadleSkins(), (std::vector{LadleSkin::DEFAULT, LadleSkin::GOLD}));
    EXPECT_EQ(repo.PurchasedLadleShapes(), (std::vector{LadleShape::DEFAULT, LadleShape::CLAW}));
    // The typed asset is wrapped in Asset because GetLastUsed returns one common type for all
    // three kinds of item.
    EXPECT_EQ(repo.GetLastUsed(ItemType::HUMAN_SKIN), Asset(HumanSkinAsset{HumanSkin::IRON_MAN}));
    EXPECT_EQ(repo.GetLastUsed(ItemType::LADLE_SKIN), Asset(LadleSkinAsset{LadleSkin::GOLD}));
    EXPECT_EQ(repo.GetLastUsed(ItemType::LADLE_FORM), Asset(LadleShapeAsset{LadleShape::CLAW}));
    EXPECT_EQ(repo.GetExclamationPointSaveState(LadleShape::PIG),
              (ExclamationPointSaveState{TriggerCause::EnoughLevels, true, LadleShape::PIG}));
}

// Every value the repository serves, as text by name, to compare whole saves.
template <class E>
std::string Names(const std::vector<E>& list) {
    // DEFAULT and GOLD give "DEFAULT,GOLD"; an empty list gives an empty text.
    std::string text;
    for (E item : list) {
        if (!text.empty()) text += ',';
        text += NameOf(item);
    }
    return text;
}

// Returning a map by name lets a test copy a whole save, replace the few values it expects to
// change and compare the rest in one step.
inline std::map<std::string, std::string> Describe(const pellimo::IPlayerProgressRepository& repo) {
    std::string states;
    // Covers shape numbers 0 to 8. If the enum grows, raise the limit, or states of the new shapes
    // will be missing from the text.
    for (int shape = 0; shape < 9; ++shape) {
        if (auto s = repo.GetExclamationPointSaveState(static_cast<LadleShape>(shape))) {
            // Cause 1, triggered, for shape 3 gives "1t3;". Shapes without a state add nothing, so
            // an empty text means that no state was found.
            states += std::to_string(static_cast<int>(s->triggerCause)) +
                      (s->triggered ? "t" : "f") + std::to_string(shape) + ";";
        }
    }
    // Flags become "1" or "0" and last-used items become their enum numbers, so expected values
    // must be written that way, not as names.
    return {
        {"coins", std::to_string(repo.Coins())},
        {"levelId", std::to_string(repo.LevelId())},
        {"nextLevelLock", std::to_string(repo.NextLevelLock())},
        {"giftsOpened", std::to_string(repo.GiftsOpened())},
        {"hourly", std::to_string(repo.LastHourlyBonusClickTime())},
        {"oneDay", std::to_string(repo.OneDayPushLaunchTime())},
        {"threeDays", std::to_string(repo.ThreeDaysPushLaunchTime())},
        {"sevenDays", std::to_string(repo.SevenDaysPushLaunchTime())},
        {"gift", std::to_string(repo.IsSevenDaysGiftGranted())},
        {"sound", std::to_string(repo.IsSoundEnabled())},
        {"vibration", std::to_string(repo.IsVibrationEnabled())},
        {"userId", repo.UserId()},
        {"humanSkins", Names(repo.PurchasedHumansSkins())},
        {"ladleSkins", Names(repo.PurchasedLadleSkins())},
        {"ladleShapes", Names(repo.PurchasedLadleShapes())},
        {"lastHumanSkin", std::to_string(repo.GetLastUsed(ItemType::HUMAN_SKIN).Value())},
        {"lastLadleSkin", std::to_string(repo.GetLastUsed(ItemType::LADLE_SKIN).Value())},
        {"lastLadleShape", std::to_string(repo.GetLastUsed(ItemType::LADLE_FORM).Value())},
        {"exclamations", states},
    };
}

}  // namespace testing_support
