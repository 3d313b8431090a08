/*
 * Checks the arithmetic that places a window on a screen. Scaled turns lengths at 96 dpi into
 * pixels, and FitOnScreen scales the client, adds the frame and places the result in the available
 * room. Where the room is too small, the frame shrinks to it and the content scrolls.
 */
#include "form/screen_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kobrana::form {
namespace {

TEST(ScreenFit, ScaledRoundsToTheNearestPixel) {
    EXPECT_EQ(Scaled(814, 96), 814);
    EXPECT_EQ(Scaled(814, 144), 1221);
    EXPECT_EQ(Scaled(75, 120), 94);  // 93.75
    EXPECT_EQ(Scaled(5, 115), 6);    // 5.99
    EXPECT_EQ(Scaled(-5, 115), -6);
}

TEST(ScreenFit, FitsCentresOrShrinksAndScrolls) {
    // The margins add 8 to the width and 34 to the height, so 814 × 506 of content needs 822 ×
    // 540.
    const FrameMargins frame{4, 30, 4, 4};
    struct Case {
        const char* name;
        int dpi;
        ScreenRect available;
        std::optional<ScreenPoint> suggested;
        ScreenRect expectedFrame;
        bool scrolls;
    };
    // Each axis is handled alone: 800 is too narrow for 822, so the width shrinks, while the
    // height stays 540 and is centred at 100 + (600 - 540) / 2 = 130. A suggestion of 900 moves
    // back to 1280 - 822 = 458.
    const std::vector<Case> cases = {
        // 822 × 540 framed, centred in the room.
        {"fits", 96, {0, 0, 1280, 800}, {}, {229, 130, 822, 540}, false},
        {"fits on a screen to the left",
         96,
         {-1280, 0, 1280, 800},
         {},
         {-1051, 130, 822, 540},
         false},
        // The room below a top panel: centred in the room, not the screen.
        {"fits below a panel", 96, {0, 40, 1280, 760}, {}, {229, 150, 822, 540}, false},
        {"too narrow", 96, {200, 100, 800, 600}, {}, {200, 130, 800, 540}, true},
        {"too low", 96, {0, 0, 1024, 500}, {}, {101, 0, 822, 500}, true},
        // 1221 × 759 of content at 150%.
        {"scaled, fits", 144, {0, 0, 1920, 1080}, {}, {345, 143, 1229, 793}, false},
        {"scaled, too large", 192, {0, 0, 1366, 768}, {}, {0, 0, 1366, 768}, true},
        // The system's own suggestion, kept inside the room.
        {"suggested", 96, {0, 0, 1280, 800}, ScreenPoint{10, 20}, {10, 20, 822, 540}, false},
        {"suggested past the right",
         96,
         {0, 0, 1280, 800},
         ScreenPoint{900, 500},
         {458, 260, 822, 540},
         false},
        {"suggested above the top",
         96,
         {0, 0, 1280, 800},
         ScreenPoint{-50, -50},
         {0, 0, 822, 540},
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const WindowFit fit =
            FitOnScreen(kClientSize, test.dpi, frame, test.available, test.suggested);
        EXPECT_EQ(fit.frame, test.expectedFrame);
        EXPECT_EQ(fit.client.width, fit.frame.width - 8);
        EXPECT_EQ(fit.client.height, fit.frame.height - 34);
        EXPECT_EQ(fit.scrolls, test.scrolls);
    }
}

// A screen smaller than the frame alone still leaves a client, and the caption stays on it.
TEST(ScreenFit, ARoomSmallerThanTheFrameLeavesAClientOfOnePixel) {
    const WindowFit fit = FitOnScreen(kClientSize, 96, {4, 30, 4, 4}, {10, 20, 5, 5});
    // Taking the margins from the room would leave 5 - 8 and 5 - 34, both negative, so each side
    // is held at 1.
    EXPECT_EQ(fit.client, (Size{1, 1}));
    EXPECT_EQ(fit.frame.left, 10);
    EXPECT_EQ(fit.frame.top, 20);
    EXPECT_TRUE(fit.scrolls);
}

}  // namespace
}  // namespace kobrana::form
