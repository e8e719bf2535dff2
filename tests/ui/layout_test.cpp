/*
 * Checks ui::arrangeWindow and ui::roundHalfEven on plain numbers, without opening a window: a
 * filled LayoutInput goes in, and the returned positions are compared with values worked out by
 * hand.
 */
#include "ui/layout.h"

#include <gtest/gtest.h>

TEST(Layout, WorkedExampleAtFifteenTwipsPerPixel) {
    ui::LayoutInput input;
    input.countdownWidth = 4000;
    input.timeWidth = 3011;
    input.dateWidth = 4560;
    input.endButtonWidth = 1095;
    input.setButtonWidth = 1515;
    input.endButtonTop = 4260;
    input.margin = 45;
    const ui::LayoutResult result = ui::arrangeWindow(input);
    // Four margins are added to the countdown: 4000 + 4 * 45 = 4180. Half of that, 2090, is the
    // centre line for both labels.
    EXPECT_EQ(result.windowWidth, 4180);
    EXPECT_EQ(result.countdownLeft, 45);
    EXPECT_EQ(result.timeLeft, 585);  // 2090 - 1505: 3011 / 2 truncates
    EXPECT_EQ(result.dateLeft, -190); // wider than the window: not clipped
    // 4180 - 135 - 1095 = 2950; the other button then sits 90 further left: 2950 - 1515 - 90 =
    // 1345.
    EXPECT_EQ(result.endButtonLeft, 2950);
    EXPECT_EQ(result.setButtonTop, 4260);
    EXPECT_EQ(result.setButtonLeft, 1345);
}

TEST(Layout, RoundingHalvesToEvenBeforeHalving) {
    // Window 4181 + ... : an odd window width and label widths of .5 show both roundings.
    ui::LayoutInput input;
    input.countdownWidth = 4001;
    input.timeWidth = 3010.5f; // rounds to 3010
    input.dateWidth = 3011.5f; // rounds to 3012
    input.margin = 45;
    const ui::LayoutResult result = ui::arrangeWindow(input);
    EXPECT_EQ(result.windowWidth, 4181);
    EXPECT_EQ(result.timeLeft, 2090 - 1505);
    // 3012 / 2 = 1506; cutting off the .5 first would give 3011 / 2 = 1505.
    EXPECT_EQ(result.dateLeft, 2090 - 1506);
    EXPECT_EQ(ui::roundHalfEven(2.5f), 2);
    EXPECT_EQ(ui::roundHalfEven(3.5f), 4);
    EXPECT_EQ(ui::roundHalfEven(-2.5f), -2);
    EXPECT_EQ(ui::roundHalfEven(15.0f * 3), 45);
    EXPECT_EQ(ui::roundHalfEven(1440.0f / 120 * 3), 36);
}
