// The load configuration asset: the shipped file, defaults when absent, and faults named.
#include <gtest/gtest.h>

#include "assets/LoadConfigFile.h"
#include "platform/TempFolder.h"

namespace pellimo {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// Runs ReadLoadConfigManager on the source tree's content folder and on temporary folders, one per
// table row, and compares the returned switches and the collected errors. The reader adds faults
// to the ContentErrors it is given, so each row starts with a fresh list and folder and nothing
// carries over. The messages may call errors.front() because gtest evaluates the streamed part
// only when the check has failed.
TEST(LoadConfigFile, TheShippedFileReadsCleanly) {
    ContentErrors errors;
    ReadLoadConfigManager(std::filesystem::path(PELLIMO_SOURCE_DIR) / "content", errors);
    EXPECT_TRUE(errors.empty()) << errors.front().ToLine();
}

struct Case {
    const char* text;  // null: no file
    bool icons;
    bool wait;
    const char* error;  // fragment of the one error line, or null
};

// In the rows with a fault both switches are expected to stay false. A key that differs only in
// case, shouldWaitForFadeout, is a fault and does not set the switch.
TEST(LoadConfigFile, ReadsTheSwitchesAndNamesEachFault) {
    const Case cases[] = {
        {nullptr, false, false, nullptr},
        {R"({"loadConfig": {"shouldLoadIconsAlways": true, "shouldWaitForFadeOut": true}})", true, true, nullptr},
        {R"({"loadConfig": {"shouldWaitForFadeOut": true}})", false, true, nullptr},
        {R"({"loadConfig": {"shouldWaitForFadeOut": "yes"}})", false, false,
         "content/loading/LoadConfigManager.json: loadConfig.shouldWaitForFadeOut = \"yes\""},
        {R"({"loadConfig": {"shouldWaitForFadeout": true}})", false, false, "loadConfig.shouldWaitForFadeout"},
        {R"({"loadConfig": 3})", false, false, "loadConfig = 3"},
        {"{", false, false, "loading/LoadConfigManager.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        TempFolder folder;
        if (c.text) {
            std::filesystem::create_directories(folder.Path() / "loading");
            WriteFile(folder.Path() / kLoadConfigFile, c.text);
        }
        ContentErrors errors;
        const LoadConfigManager m = ReadLoadConfigManager(folder.Path(), errors);
        EXPECT_EQ(m.loadConfig.shouldLoadIconsAlways, c.icons);
        EXPECT_EQ(m.loadConfig.shouldWaitForFadeOut, c.wait);
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << errors.front().ToLine();
        } else {
            // ASSERT leaves the test unless there is exactly one error, so errors[0] below exists.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].ToLine().find(c.error), std::string::npos) << errors[0].ToLine();
        }
    }
}

}  // namespace
}  // namespace pellimo
