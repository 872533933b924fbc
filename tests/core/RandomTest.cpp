// The random source's ranges: what each draw can return, at the ends and for empty ranges.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"

namespace {

using engine::Random;

// Every value of a small integer range comes up, the exclusive top never does, and negative and
// full-width ranges stay inside (the span of INT_MIN to INT_MAX does not fit in an int).
TEST(RandomTest, IntegerRangesCoverTheirValuesAndNeverTheirTop) {
    struct Row {
        int min, max;
        bool everyValue;  // small enough to see each value in the draws
    };
    for (const Row& row : {Row{0, 2, true}, Row{-3, 4, true}, Row{5, 6, true},
                           Row{INT_MIN, INT_MAX, false}, Row{INT_MAX - 3, INT_MAX, true}}) {
        SCOPED_TRACE(std::to_string(row.min) + ", " + std::to_string(row.max));
        Random::InitState(11);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = Random::Range(row.min, row.max);
            ASSERT_GE(v, row.min);
            ASSERT_LT(v, row.max);
            seen.insert(v);
        }
        if (row.everyValue)
            EXPECT_EQ(static_cast<long long>(seen.size()),
                      static_cast<long long>(row.max) - row.min);
        else
            EXPECT_GT(seen.size(), 19000u) << "a full-width range draws nearly all distinct";
    }
}

// An empty or reversed integer range gives its first bound and draws nothing from the source.
TEST(RandomTest, AnEmptyIntegerRangeGivesItsMinimum) {
    for (auto [min, max] : {std::pair{3, 3}, std::pair{7, -2}, std::pair{INT_MAX, INT_MIN}}) {
        Random::InitState(5);
        EXPECT_EQ(Random::Range(min, max), min);
        const uint32_t next = Random::NextUInt();
        Random::InitState(5);
        EXPECT_EQ(Random::NextUInt(), next) << "the empty range used up a draw";
    }
}

// Value() is in [0, 1] with both ends reachable: 1 comes once in about 16.8 million draws, when
// the top 24 bits of a draw are all set.
TEST(RandomTest, UnitValuesReachBothEndsAndNeverLeaveThem) {
    Random::InitState(3);
    float low = 1.0f;
    float high = 0.0f;
    bool one = false;
    for (int i = 0; i < (1 << 27) && !one; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        one = v == 1.0f;
    }
    EXPECT_TRUE(one) << "1 never came; the highest was " << high;
    EXPECT_LT(low, 1e-6f);
}

// A float range spans both bounds inclusively, in either order, and a range of one point gives
// that point.
TEST(RandomTest, FloatRangesStayWithinTheirBounds) {
    struct Row {
        float a, b;
    };
    for (const Row& row : {Row{-2.0f, 5.0f}, Row{5.0f, -2.0f}, Row{1.5f, 1.5f}, Row{0.0f, 1e-3f}}) {
        SCOPED_TRACE(std::to_string(row.a) + ", " + std::to_string(row.b));
        Random::InitState(17);
        const float lo = std::min(row.a, row.b);
        const float hi = std::max(row.a, row.b);
        float least = hi;
        float most = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::Range(row.a, row.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        EXPECT_LE(least - lo, (hi - lo) * 1e-3f);
        EXPECT_LE(hi - most, (hi - lo) * 1e-3f);
    }
}

}  // namespace
