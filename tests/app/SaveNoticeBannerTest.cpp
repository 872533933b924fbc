// The failed-save banner, fed by a real data folder on the in-memory file layer with faults: a
// failing file puts it up once however often it fails again, another failing file puts it up again,
// it goes when every file it named has saved, and a few seconds of real time take it down too; a
// failure from before the banner existed shows when it comes.
#include <gtest/gtest.h>

#include <cerrno>

#include "app/SaveNoticeBanner.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"

namespace pellimo::app {
namespace {

using Op = engine::MemoryFileSystem::Op;

class SaveNoticeBannerTest : public ::testing::Test {
protected:
    SaveNoticeBannerTest() { engine::Screen::SetSize(540, 960); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0 / 60.0);
    }
    engine::Runtime runtime;
    SaveNoticeBanner& banner = AddSaveNoticeBanner(runtime.ActiveScene());
    engine::MemoryFileSystem fs;
    engine::DataFolder folder{"/d", fs};
};

TEST_F(SaveNoticeBannerTest, AFailingFileShowsItOnceAndItsSaveTakesItDown) {
    Frames(1);
    EXPECT_FALSE(banner.Shown());
    fs.Fail(Op::WRITE, ENOSPC);
    EXPECT_FALSE(folder.WriteAllText("settings.json", "{\"COINS_KEY\":5}"));
    ASSERT_TRUE(banner.Shown());
    EXPECT_EQ(banner.Message(), SaveNoticeBanner::MessageFor("No space left on device"));
    EXPECT_NE(banner.Message().find("No space left on device"), std::string::npos);
    // It draws over the game without taking the finger.
    auto* canvas = banner.gameObject().GetComponent<engine::gui::Canvas>();
    canvas->Layout();
    EXPECT_EQ(canvas->HitTest({270.0f, 50.0f}), nullptr);

    Frames(30);
    EXPECT_FALSE(folder.WriteAllText("settings.json", "{\"COINS_KEY\":6}"));
    EXPECT_EQ(banner.TimesShown(), 1) << "the same file failing again";
    EXPECT_FALSE(folder.WriteAllText("humans_skins.json", "[\"DEFAULT\"]"));
    EXPECT_EQ(banner.TimesShown(), 2) << "another file failing";

    fs.ClearFaults();
    EXPECT_TRUE(folder.WriteAllText("settings.json", "{\"COINS_KEY\":6}"));
    EXPECT_TRUE(banner.Shown()) << "the skins are still unsaved";
    EXPECT_TRUE(folder.WriteAllText("humans_skins.json", "[\"DEFAULT\"]"));
    EXPECT_FALSE(banner.Shown());

    // Saved again, the file's next failure is news again.
    fs.Fail(Op::SYNC, EIO);
    EXPECT_FALSE(folder.WriteAllText("settings.json", "{\"COINS_KEY\":7}"));
    EXPECT_TRUE(banner.Shown());
    EXPECT_EQ(banner.TimesShown(), 3);
    EXPECT_NE(banner.Message().find("Input/output error"), std::string::npos) << banner.Message();
}

TEST_F(SaveNoticeBannerTest, ItGoesAfterAFewSecondsOfRealTimeAlsoWhilePaused) {
    Frames(1);
    engine::Time::SetTimeScale(0.0f);
    fs.Fail(Op::CREATE_FOLDERS, EROFS);
    EXPECT_FALSE(folder.WriteAllText("settings.json", "{}"));
    EXPECT_FALSE(folder.WriteAllText("ladle_skins.json", "[]"));
    EXPECT_EQ(banner.TimesShown(), 1) << "a folder that cannot be made is one notice";
    Frames(static_cast<int>(SaveNoticeBanner::kSecondsShown * 60) - 2);
    EXPECT_TRUE(banner.Shown());
    Frames(4);
    EXPECT_FALSE(banner.Shown());
    engine::Time::SetTimeScale(1.0f);
}

// A start's first saves come before the scene and its banner: the banner hears them when it comes,
// as long as their folder is in use.
TEST(SaveNoticeBannerStartTest, FailuresBeforeTheBannerShowWhenItComesUnlessTheirFolderIsGone) {
    engine::Screen::SetSize(540, 960);
    engine::MemoryFileSystem fs;
    fs.Fail(Op::RENAME, EACCES);
    {
        engine::DataFolder gone("/old", fs);
        EXPECT_FALSE(gone.WriteAllText("settings.json", "{}"));
    }
    engine::DataFolder folder("/d", fs);
    {
        engine::Runtime runtime;
        SaveNoticeBanner& banner = AddSaveNoticeBanner(runtime.ActiveScene());
        EXPECT_FALSE(banner.Shown());
    }
    EXPECT_FALSE(folder.WriteAllText("settings.json", "{}"));
    engine::Runtime runtime;
    SaveNoticeBanner& banner = AddSaveNoticeBanner(runtime.ActiveScene());
    EXPECT_TRUE(banner.Shown());
    EXPECT_EQ(banner.TimesShown(), 1);
    EXPECT_NE(banner.Message().find("Permission denied"), std::string::npos) << banner.Message();
    fs.ClearFaults();
    EXPECT_TRUE(folder.WriteAllText("settings.json", "{}"));
    EXPECT_FALSE(banner.Shown());
}

}  // namespace
}  // namespace pellimo::app
