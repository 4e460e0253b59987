// Where a menu goes in the monitor's work area.

#include <gtest/gtest.h>

#include "shell/menus/menu_position.h"

namespace {

struct Placement {
    const char* what;
    UiPoint at;
    UiSize menu;
    UiPoint expected;
};

}  // namespace

TEST(MenuPosition, StaysInsideTheWorkArea) {
    // A work area above a 40-pixel task bar.
    const UiRect work{0, 0, 1024, 728};
    const Placement cases[] = {
        {"fits at the point", {100, 200}, {150, 170}, {100, 200}},
        {"exactly touching the bottom-right edges", {874, 558}, {150, 170}, {874, 558}},
        {"near the bottom-right corner: above and left of the point", {1000, 700}, {150, 170}, {874, 558}},
        {"only the bottom sticks out", {100, 700}, {150, 170}, {100, 558}},
        {"taller than the work area: top at the screen's edge", {100, 50}, {150, 800}, {100, 0}},
        {"as wide as the work area: left at the screen's edge", {10, 50}, {1024, 170}, {0, 50}},
    };
    for (const Placement& c : cases) {
        UiPoint placed = MenuPositionInWorkArea(c.at, c.menu, work);
        EXPECT_EQ(placed.x, c.expected.x) << c.what;
        EXPECT_EQ(placed.y, c.expected.y) << c.what;
    }
}

TEST(MenuPosition, FollowsAWorkAreaThatDoesNotStartAtTheOrigin) {
    // A second monitor to the right of the first.
    const UiRect work{1024, 0, 2048, 768};
    UiPoint placed = MenuPositionInWorkArea({2000, 700}, {150, 86}, work);
    EXPECT_EQ(placed.x, 2048 - 150);
    EXPECT_EQ(placed.y, 768 - 86);
}
