// The sliding number's and catch counters' assets: the shipped ones read clean, each fault names
// its file, field and value.
#include <gtest/gtest.h>

#include "support/ContentCopy.h"
#include "ui/UiWidgetContent.h"

namespace pellimo {
namespace {

using testsupport::ContentCopy;

TEST(UiWidgetContent, TheShippedAssetsReadCleanWithTheirValues) {
    ContentErrors errors;
    // Reads the real content folder, so a change to one of the values checked below has to be made
    // here too.
    const UiWidgetContent c = ReadUiWidgetContent(testsupport::kShippedContent, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].ToLine());
    EXPECT_FLOAT_EQ(c.slidingNumber.animationTime, 1.5f);
    EXPECT_EQ(c.counterSpawner.countEffectMaxAmount, 40);
    EXPECT_FLOAT_EQ(c.counterSpawner.humanCollectedEffectLength, 0.5f);
}

TEST(UiWidgetContent, EachFaultNamesFileFieldAndValue) {
    const struct {
        const char* file;
        nlohmann::json patch;
        const char* field;
        // The value as JSON text, so strings keep their quotes: the number -1.5 reads -1.5, while
        // the text "1.5" is refused for its type and reads "\"1.5\"".
        const char* value;
    } cases[] = {
        {"ui/SlidingNumberConfig.json", {{"delayBeforeAnimation", -0.5}}, "delayBeforeAnimation", "-0.5"},
        {"ui/SlidingNumberConfig.json", {{"delayAfterAnimationEnd", -1}}, "delayAfterAnimationEnd", "-1"},
        {"ui/SlidingNumberConfig.json", {{"animationTime", -1.5}}, "animationTime", "-1.5"},
        {"ui/SlidingNumberConfig.json", {{"animationTime", "1.5"}}, "animationTime", "\"1.5\""},
        {"ui/PellimoCounterSpawnerConfig.json", {{"resetTime", -2}}, "resetTime", "-2"},
        {"ui/PellimoCounterSpawnerConfig.json", {{"humanCollectedEffectLength", 0}},
         "humanCollectedEffectLength", "0"},
        {"ui/PellimoCounterSpawnerConfig.json", {{"countEffectMaxAmount", 0}}, "countEffectMaxAmount", "0"},
        {"ui/PellimoCounterSpawnerConfig.json", {{"pellimoCounterTemplate", "ui/layouts/None.json"}},
         "pellimoCounterTemplate", "\"ui/layouts/None.json\""},
        {"ui/PellimoCounterSpawnerConfig.json", {{"pellimoCounterTemplate", "ui/GetRewardScreenConfig.json"}},
         "pellimoCounterTemplate", "\"ui/GetRewardScreenConfig.json\""},
    };
    // The cases mark out the limits: the delays and times refuse negative numbers, and the effect
    // length and the largest amount refuse even 0. The counter template must name a file that
    // exists and is a layout; another kind of JSON file is refused too.
    for (const auto& c : cases) {
        // A new copy for each case keeps one patch's fault out of the next, so exactly one error
        // can be asked for.
        ContentCopy copy("widget-fault");
        copy.Patch(c.file, c.patch);
        ContentErrors errors;
        ReadUiWidgetContent(copy.Dir(), errors);
        ASSERT_EQ(errors.size(), 1u) << c.file << " " << c.patch.dump();
        // The file is the full path inside the copy, written with forward slashes on every
        // platform.
        EXPECT_EQ(errors[0].file, (copy.Dir() / c.file).generic_string());
        EXPECT_EQ(errors[0].field, c.field);
        EXPECT_EQ(errors[0].value, c.value);
    }
}

TEST(UiWidgetContent, ALayoutNamingAMissingPictureIsNamed) {
    ContentCopy copy("widget-layout");
    // Changes one nested node and leaves the rest of the layout as shipped. The error must then
    // give the whole path to it, with the child's index.
    copy.Edit("ui/layouts/SettingsScreen.json", [](nlohmann::ordered_json& j) {
        j["root"]["children"][0]["image"]["picture"] = "art/NoSuchPanel.png";
    });
    ContentErrors errors;
    ReadUiWidgetContent(copy.Dir(), errors);
    // Fatal, because the lines below index the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("SettingsScreen.json"), std::string::npos) << errors[0].ToLine();
    EXPECT_EQ(errors[0].field, "root.children[0].image.picture");
    EXPECT_EQ(errors[0].value, "\"art/NoSuchPanel.png\"");
}

}  // namespace
}  // namespace pellimo
