// BoolPref, LongPref and SerializableGuid.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "platform/TempFolder.h"
#include "storage/BoolPref.h"
#include "storage/LongPref.h"
#include "storage/SerializableGuid.h"

namespace {

using namespace pellimo;
using testing_support::TempFolder;

// Exercises the stored preference wrappers and the text-based guid type. The preference tests put
// a BoolPref or LongPref over a settings store, write through one side and check the other, then
// often open a second store on the same folder to prove that the value reached the disk. That
// works because the stores of one test share the fixture's folder. The guid tests need no folder
// and check comparison, hashing, conversion and the errors for malformed text.
class Prefs : public ::testing::Test {
  protected:
    // Each call makes a separate store on the same folder, so a second one sees only what the
    // first has written to disk, as after a restart.
    engine::SettingsStore NewStore() {
        return engine::SettingsStore(engine::DataFolder(dir.Path()));
    }
    // GoogleTest builds a new fixture object for each test, so no test sees another's keys.
    TempFolder dir;
};

TEST_F(Prefs, BoolPrefReadsOnlyOneAsTrueAndWritesOneOrZero) {
    engine::SettingsStore store = NewStore();
    BoolPref sound(store, "Sound", 1);
    EXPECT_TRUE(sound.Value());
    EXPECT_FALSE(store.HasKey("Sound"));  // reading never writes
    sound.SetValue(false);
    EXPECT_FALSE(sound.Value());
    // The fallback 9 tells a stored 0 from a missing key, which would give 9.
    EXPECT_EQ(store.GetInt("Sound", 9), 0);

    struct Case {
        int32_t stored;
        int32_t defaultValue;
        bool expected;
    };
    // Each default would give the opposite of the expected result, so a wrapper that fell back to
    // it instead of using the stored number would fail. For example, a stored 2 with default 1
    // must read false.
    for (Case c : {Case{2, 1, false}, Case{-1, 1, false}, Case{1, 0, true}, Case{0, 1, false}}) {
        store.SetInt("K", c.stored);
        EXPECT_EQ(BoolPref(store, "K", c.defaultValue).Value(), c.expected) << c.stored;
    }
    BoolPref gift(store, "IS_SEVEN_DAYS_GIFT_GRANTED", 0);
    EXPECT_FALSE(gift.Value());
    gift.SetValue(true);
    engine::SettingsStore reopened = NewStore();
    // The default here is 0, so true can only come from the file.
    EXPECT_TRUE(BoolPref(reopened, "IS_SEVEN_DAYS_GIFT_GRANTED", 0).Value());
}

TEST_F(Prefs, LongPrefKeepsDecimalTextAndReadsItBack) {
    engine::SettingsStore store = NewStore();
    LongPref time(store, "LAST_HOURLY_BONUS_CLICK_TIME");
    EXPECT_EQ(time.Value(), 0);
    for (int64_t value : {int64_t{1766448000}, int64_t{-1}, INT64_MAX, INT64_MIN}) {
        time.SetValue(value);
        EXPECT_EQ(time.Value(), value);
        // The number is stored as text: -1 becomes "-1", and both 64-bit limits keep every digit.
        EXPECT_EQ(store.GetString("LAST_HOURLY_BONUS_CLICK_TIME"), std::to_string(value));
        engine::SettingsStore reopened = NewStore();
        EXPECT_EQ(LongPref(reopened, "LAST_HOURLY_BONUS_CLICK_TIME").Value(), value);
    }
    store.SetString("EMPTY", "");
    // ParseDecimal refuses an empty text, yet the preference reads it as 0.
    EXPECT_EQ(LongPref(store, "EMPTY").Value(), 0);
}

TEST_F(Prefs, LongPrefParsesOnlyWholeDecimal64BitText) {
    struct Case {
        const char* text;
        // std::nullopt means the text must be refused as a whole; "12abc" must not yield 12.
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"-12", -12},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LongPref::ParseDecimal(c.text), c.value) << c.text;
}

TEST_F(Prefs, ABadLongPrefTextWarnsOnceReadsZeroAndIsRewritten) {
    engine::SettingsStore store = NewStore();
    store.SetString("ONE_DAY_PUSH_LAUNCH_TIME_KEY", "12abc");
    engine::LogCapture log;
    EXPECT_EQ(LongPref(store, "ONE_DAY_PUSH_LAUNCH_TIME_KEY").Value(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 1);
    EXPECT_TRUE(log.Contains("ONE_DAY_PUSH_LAUNCH_TIME_KEY"));
    EXPECT_TRUE(log.Contains("12abc"));
    // The bad text is replaced in the store by "0", which is why the reopened store below adds no
    // second warning.
    EXPECT_EQ(store.GetString("ONE_DAY_PUSH_LAUNCH_TIME_KEY"), "0");
    engine::SettingsStore reopened = NewStore();
    LongPref(reopened, "ONE_DAY_PUSH_LAUNCH_TIME_KEY");
    // The capture spans both stores, so a count still at 1 means the second one was silent.
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 1);
}

TEST(SerializableGuid, ComparesTextsNotGuids) {
    SerializableGuid lower("0f8fad5b-d9cb-469f-a165-70867728950e");
    SerializableGuid upper("0F8FAD5B-D9CB-469F-A165-70867728950E");
    SerializableGuid same("0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(lower.CompareTo(upper), 1);
    // Both directions give 1, so the result says that the texts differ, not which comes first; it
    // can't serve as a sort order.
    EXPECT_EQ(upper.CompareTo(lower), 1);
    EXPECT_FALSE(lower.Equals(upper));
    // The two texts differ only in letter case, so they parse to the same guid although Equals
    // tells them apart.
    EXPECT_EQ(lower.ToGuid(), upper.ToGuid());
    EXPECT_EQ(lower.CompareTo(same), 0);
    EXPECT_TRUE(lower == same);
    EXPECT_EQ(lower.GetHashCode(), same.GetHashCode());
    // Any accepted spelling prints in the standard form.
    EXPECT_EQ(upper.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(SerializableGuid("{0F8FAD5B-D9CB-469F-A165-70867728950E}").ToString(),
              "0f8fad5b-d9cb-469f-a165-70867728950e");
    engine::Guid guid = engine::Guid::NewGuid();
    EXPECT_EQ(SerializableGuid::FromGuid(guid).Value, guid.ToString());
    EXPECT_EQ(SerializableGuid::FromGuid(guid).ToGuid(), guid);
}

TEST(SerializableGuid, NoneOtherKindsAndMalformedText) {
    SerializableGuid none;
    SerializableGuid some("0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(none.ToString(), "");
    EXPECT_EQ(none.GetHashCode(), 0u);
    EXPECT_EQ(none.CompareTo(SerializableGuid()), 0);
    EXPECT_EQ(some.CompareTo(none), 1);
    // An empty std::any counts as nothing to compare with and gives 1, while a value of another
    // type throws, as checked below.
    EXPECT_EQ(some.CompareTo(std::any()), 1);
    EXPECT_EQ(some.CompareTo(std::any(some)), 0);
    try {
        some.CompareTo(std::any(std::string("0f8fad5b-d9cb-469f-a165-70867728950e")));
        // Reached only if CompareTo did not throw; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE() << "no error for a text";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Must be SerializableGuid");
    }
    EXPECT_THROW(SerializableGuid("not-a-guid").ToString(), engine::FormatError);
    EXPECT_THROW(SerializableGuid("not-a-guid").ToGuid(), engine::FormatError);
    // With no text, ToString gives an empty text but ToGuid throws.
    EXPECT_THROW(none.ToGuid(), engine::FormatError);
}

}  // namespace
