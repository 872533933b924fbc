// The settings store: typed values, its file, damaged files and failed writes.
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/TempFolder.h"

namespace {

using engine::LogLevel;
using testing_support::ListFolder;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

TEST(SettingsStore, TypedValuesWrittenThroughAndReadBack) {
    TempFolder dir;
    {
        engine::SettingsStore store{engine::DataFolder(dir.Path())};
        EXPECT_EQ(store.GetInt("COINS_KEY", 7), 7);
        EXPECT_EQ(store.GetString("USER_ID_KEY", "none"), "none");
        // The smallest 32-bit int, spelled as a subtraction because 2147483648 alone does not fit
        // an int before the minus sign is applied.
        store.SetInt("COINS_KEY", -2147483647 - 1);
        store.SetString("LAST", "NINJA \"quoted\"");
        store.SetInt("Sound", 1);
        // Each kind reads only as itself.
        EXPECT_EQ(store.GetString("COINS_KEY", "d"), "d");
        EXPECT_EQ(store.GetInt("LAST", 3), 3);
        EXPECT_TRUE(store.HasKey("Sound"));
        store.DeleteKey("Sound");
        EXPECT_FALSE(store.HasKey("Sound"));
        // Read while the store is still alive, which shows that changes reach the file as they are
        // made and do not wait for the destructor. The deleted key is gone from the text too.
        EXPECT_EQ(ReadFile(dir / "settings.json"),
                  "{\"COINS_KEY\":-2147483648,\"LAST\":\"NINJA \\\"quoted\\\"\"}");
    }
    engine::SettingsStore again{engine::DataFolder(dir.Path())};
    EXPECT_EQ(again.GetInt("COINS_KEY"), -2147483647 - 1);
    EXPECT_EQ(again.GetString("LAST"), "NINJA \"quoted\"");
    again.DeleteAll();
    EXPECT_FALSE(again.HasKey("COINS_KEY"));
    // Deleting everything leaves a valid empty object, not an empty file, which the next start
    // would treat as damaged.
    EXPECT_EQ(ReadFile(dir / "settings.json"), "{}");
}

TEST(SettingsStore, ADamagedFileIsSetAsideOnceAndTheStoreStartsEmpty) {
    // The last is nested 100,000 deep: parsed, it would overflow the stack when printed.
    const std::string damaged[] = {"",
                                   "{\"COINS_KEY\":5",
                                   "[1,2]",
                                   "\"text\"",
                                   "\xff\xfe{}",
                                   "{\"A\":\"\xc3\x28\"}",
                                   "{\"A\":" + std::string(100000, '[') + std::string(100000, ']') + "}"};
    // Damage covers more than broken JSON: an empty file, valid JSON whose top level is not an
    // object, and bytes that are not UTF-8. In the sixth text, c3 opens a two-byte character but
    // 28 cannot continue one.
    for (const std::string& text : damaged) {
        TempFolder dir;
        WriteFile(dir / "settings.json", text);
        // A neighbour in the same folder, there to show that only the damaged file is moved.
        WriteFile(dir / "humans_skins.json", "[\"DEFAULT\"]");
        engine::LogCapture log;
        {
            engine::SettingsStore store{engine::DataFolder(dir.Path())};
            EXPECT_FALSE(store.HasKey("COINS_KEY")) << text;
            EXPECT_EQ(log.Count(LogLevel::WARNING), 1) << text;
            EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << text;
            EXPECT_TRUE(log.Contains((dir / "settings.json").string())) << text;
            // The damaged bytes are kept exactly, so whatever they held can still be recovered by
            // hand.
            EXPECT_EQ(ReadFile(dir / "settings.json.corrupt"), text);
            EXPECT_EQ(ReadFile(dir / "humans_skins.json"), "[\"DEFAULT\"]");
            store.SetInt("COINS_KEY", 4);
        }
        engine::SettingsStore next{engine::DataFolder(dir.Path())};
        EXPECT_EQ(next.GetInt("COINS_KEY"), 4);
        // The same capture spans both stores, so a count still at 1 means the second start added
        // no warning.
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1) << "second launch is silent: " << text;
    }
}

TEST(SettingsStore, BadEntriesAreDroppedAndTheGoodOnesKept) {
    TempFolder dir;
    // Only A and C survive. B is not a whole number, D, F and G are neither numbers nor strings,
    // and E is 2 to the power 32, too large for a 32-bit int.
    const std::string text =
        "{\"A\":1,\"B\":2.5,\"C\":\"x\",\"D\":true,\"E\":4294967296,\"F\":null,\"G\":[1]}";
    WriteFile(dir / "settings.json", text);
    engine::LogCapture log;
    {
        engine::SettingsStore store{engine::DataFolder(dir.Path())};
        EXPECT_EQ(store.GetInt("A"), 1);
        EXPECT_EQ(store.GetString("C"), "x");
        for (const char* bad : {"B", "D", "E", "F", "G"}) EXPECT_FALSE(store.HasKey(bad)) << bad;
        ASSERT_EQ(log.Count(LogLevel::WARNING), 1);
        EXPECT_TRUE(log.Contains("'E' = 4294967296"));
        // The full original is kept aside and the cleaned file is written during loading, before
        // any change is made. Without that rewrite the next start would meet the same bad entries
        // and warn again.
        EXPECT_EQ(ReadFile(dir / "settings.json.corrupt"), text);
        EXPECT_EQ(ReadFile(dir / "settings.json"), "{\"A\":1,\"C\":\"x\"}");
    }
    engine::SettingsStore next{engine::DataFolder(dir.Path())};
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
}

TEST(SettingsStore, AFailedWriteKeepsTheValuesAndTheNextChangeWritesThemAll) {
    TempFolder dir;
    const auto data = dir / "data";
    engine::SettingsStore store{engine::DataFolder(data)};
    store.SetInt("A", 1);
    // The folder is taken away and a file put in its place: writes cannot reach it.
    std::filesystem::rename(data, dir / "kept");
    // With a plain file at the folder's path, nothing can be created beneath it, so the write
    // fails whatever rights the user has.
    WriteFile(data, "");
    engine::LogCapture log;
    store.SetInt("B", 2);
    EXPECT_FALSE(store.IsSaved());
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_EQ(store.GetInt("B"), 2);
    // The moved folder still holds the last good save, without B and without a stray temporary
    // file.
    EXPECT_EQ(ReadFile(dir / "kept" / "settings.json"), "{\"A\":1}");
    EXPECT_EQ(ListFolder(dir / "kept"), std::set<std::string>{"settings.json"});

    // The blocking file has to go first, because a folder cannot be renamed over a regular file.
    std::filesystem::remove(data);
    std::filesystem::rename(dir / "kept", data);
    store.SetInt("C", 3);
    EXPECT_TRUE(store.IsSaved());
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    // B never reached the disk when it was set; it arrives with C because a save writes all the
    // values, not just the changed one.
    EXPECT_EQ(ReadFile(data / "settings.json"), "{\"A\":1,\"B\":2,\"C\":3}");
}

}  // namespace
