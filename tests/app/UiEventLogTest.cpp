// The report's log of interface events stays bounded over a long run: the newest events kept in
// order, the older ones counted.
#include <gtest/gtest.h>

#include "app/UiReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace pellimo::app {
namespace {

TEST(UiEventLog, KeepsTheNewestEventsAndCountsTheOnesItLetGo) {
    engine::Runtime runtime;
    engine::GameObject& o = runtime.ActiveScene().CreateGameObject("Ui");
    UiController& ui = o.AddComponent<UiController>();
    UiEventLog& log = o.AddComponent<UiEventLog>();
    log.Listen(ui);
    const auto gift = "OnCompleteScreenGiftProgressAnimationEnd";

    // Full to the brim: everything kept, nothing reported dropped.
    ui.events.OnCompleteScreenGiftProgressAnimationEnd.Raise(1);
    for (size_t i = 1; i < UiEventLog::kKept; ++i) ui.events.OnFadeOut.Raise();
    ASSERT_EQ(log.Entries().size(), UiEventLog::kKept);
    EXPECT_EQ(log.Dropped(), 0);
    EXPECT_STREQ(log.Entries().front().name, gift);
    EXPECT_FALSE(UiReportJson(ui, &log).contains("eventsDropped"));

    // Past it: the oldest go, the newest stay in order.
    for (int i = 0; i < 5; ++i) ui.events.OnFadeIn.Raise();
    ui.events.OnCompleteScreenGiftProgressAnimationEnd.Raise(2);
    ASSERT_EQ(log.Entries().size(), UiEventLog::kKept);
    EXPECT_EQ(log.Dropped(), 6);
    EXPECT_STREQ(log.Entries().front().name, "OnFadeOut");
    EXPECT_STREQ(log.Entries()[UiEventLog::kKept - 2].name, "OnFadeIn");
    EXPECT_STREQ(log.Entries().back().name, gift);
    EXPECT_EQ(log.Entries().back().payload, 2);
    const nlohmann::ordered_json report = UiReportJson(ui, &log);
    EXPECT_EQ(report.at("events").size(), UiEventLog::kKept);
    EXPECT_EQ(report.at("eventsDropped"), 6);
    EXPECT_EQ(report.at("events").back().at("name"), gift);
    EXPECT_EQ(report.at("events").back().at("payload"), 2);
}

}  // namespace
}  // namespace pellimo::app
