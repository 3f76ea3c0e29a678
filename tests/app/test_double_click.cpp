/*
 * Checks isDoubleClick on press times: a gap strictly below the interval counts, while a first
 * press far from 0 and a clock set back do not.
 */
#include <gtest/gtest.h>

#include "double_click.h"

namespace {

TEST(DoubleClick, StrictlyWithinTheInterval) {
    EXPECT_TRUE(isDoubleClick(10'399, 10'000, 400));
    EXPECT_FALSE(isDoubleClick(10'400, 10'000, 400));
    EXPECT_TRUE(isDoubleClick(10'000, 10'000, 400));
}

TEST(DoubleClick, FirstPressAfterStartNeverToggles) {
    EXPECT_FALSE(isDoubleClick(1'700'000'000'000, 0, 400));
}

// 9'999 − 10'000 wraps in unsigned arithmetic to a huge gap, so this is no double click.
TEST(DoubleClick, ClockSetBackWrapsToALargeDifference) {
    EXPECT_FALSE(isDoubleClick(9'999, 10'000, 400));
}

// Presses 200 apart each fall within 400 of the one before, so the second and third toggle; the
// first is compared with 0.
TEST(DoubleClick, ThreePressesToggleTwice) {
    uint64_t last = 0;
    int toggles = 0;
    for (uint64_t now : {5'000, 5'200, 5'400}) {
        toggles += isDoubleClick(now, last, 400);
        last = now;
    }
    EXPECT_EQ(toggles, 2);
}

}  // namespace
