// Every human of a wave is in exactly one of three counts: caught, escaped, or still in play.
#pragma once

#include <gtest/gtest.h>

#include "humans/HumanCensus.h"

namespace pellimo::testsupport {

// Holds while the ladle has not crashed (a crash's removals count nowhere).
inline void ExpectEveryHumanCountedOnce(const HumanCensus& c) {
    EXPECT_EQ(c.caught + c.escaped + c.remaining, c.humansAtStart)
        << "caught " << c.caught << ", escaped " << c.escaped << ", remaining " << c.remaining;
}

}  // namespace pellimo::testsupport
