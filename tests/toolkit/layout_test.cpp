/*
 * Checks how toolkit containers place and find their children. Each test fills a layout through
 * Child, calls SetPos on the outermost container where positions matter, then reads the resulting
 * rectangles or asks the container for a control by point or name.
 */
#include <gtest/gtest.h>

#include "toolkit/core/container.h"

namespace {

// A width or height of 0 leaves that side unfixed, so the layout decides it: 0 by 30 in a vertical
// layout means full width and 30 high.
CControlUI* Child(CContainerUI& parent, int width, int height, UiRect padding = {}) {
    auto* control = new CControlUI();
    control->SetFixedWidth(width);
    control->SetFixedHeight(height);
    control->SetPadding(padding);
    parent.Add(control);
    return control;
}

}  // namespace

TEST(Layout, VerticalGivesFixedHeightsFirstAndSharesTheRest) {
    CVerticalLayoutUI layout;
    layout.SetInset({10, 5, 10, 5});
    layout.SetChildPadding(4);
    CControlUI* top = Child(layout, 0, 30);
    CControlUI* middle = Child(layout, 0, 0);
    CControlUI* bottom = Child(layout, 0, 0, {2, 3, 2, 1});
    CControlUI* narrow = Child(layout, 50, 20);
    layout.SetPos({0, 0, 200, 111});

    EXPECT_EQ(top->GetPos(), (UiRect{10, 5, 190, 35}));
    // 101 inside the inset - 30 - 20 fixed - 12 gaps - 4 padding = 35 to share: 17 and the remainder 18.
    EXPECT_EQ(middle->GetPos(), (UiRect{10, 39, 190, 56}));
    // The top is 56 + 4 gap + 3 padding = 63 and the 18 remaining pixels end at 81. One pixel of
    // bottom padding and the next gap then put the last child at 86.
    EXPECT_EQ(bottom->GetPos(), (UiRect{12, 63, 188, 81}));
    EXPECT_EQ(narrow->GetPos(), (UiRect{10, 86, 60, 106})) << "a fixed width keeps the left edge";
}

TEST(Layout, HorizontalSkipsHiddenChildren) {
    CHorizontalLayoutUI layout;
    CControlUI* left = Child(layout, 100, 0);
    CControlUI* hidden = Child(layout, 100, 0);
    hidden->SetVisible(false);
    CControlUI* rest = Child(layout, 0, 20, {0, 4, 0, 0});
    layout.SetPos({0, 0, 300, 40});
    EXPECT_EQ(left->GetPos(), (UiRect{0, 0, 100, 40}));
    // The hidden child takes no width, so this one starts at 100, not 200, and gets all of the
    // remaining 200.
    EXPECT_EQ(rest->GetPos(), (UiRect{100, 4, 300, 24}));
}

TEST(Layout, OverfullLayoutGivesStretchingChildrenNothing) {
    CVerticalLayoutUI layout;
    Child(layout, 0, 80);
    CControlUI* stretch = Child(layout, 0, 0);
    // The fixed child alone needs 80 of 50, so the share left over is -30 and has to be held at 0.
    layout.SetPos({0, 0, 10, 50});
    EXPECT_EQ(stretch->GetPos().Height(), 0);
}

TEST(Layout, HitTestingSkipsControlsThatIgnoreTheMouse) {
    CHorizontalLayoutUI layout;
    CControlUI* a = Child(layout, 50, 0);
    auto* box = new CVerticalLayoutUI();
    layout.Add(box);
    CControlUI* inner = Child(*box, 0, 0);
    layout.SetPos({0, 0, 100, 10});

    EXPECT_EQ(layout.FindControlAt({10, 5}), a);
    // The search goes down through the box, which fills 50 to 100, and returns the innermost
    // control.
    EXPECT_EQ(layout.FindControlAt({60, 5}), inner);
    a->SetMouseEnabled(false);
    EXPECT_EQ(layout.FindControlAt({10, 5}), &layout) << "the parent answers for a control that ignores the mouse";
    box->SetMouseEnabled(false);
    EXPECT_EQ(layout.FindControlAt({60, 5}), &layout) << "a container that ignores the mouse hides its children";
    EXPECT_EQ(layout.FindControlAt({100, 5}), nullptr) << "the right edge is outside";
}

TEST(Layout, FindsControlsByNameIgnoringCase) {
    CVerticalLayoutUI layout;
    auto* box = new CHorizontalLayoutUI();
    layout.Add(box);
    Child(*box, 0, 0)->SetName(L"btnExcute");
    ASSERT_NE(layout.FindControlByName(L"BTNEXCUTE"), nullptr);
    EXPECT_EQ(layout.FindControlByName(L"none"), nullptr);
    // Taking out the box takes its whole subtree out of the name search, which is why the nested
    // name is no longer found.
    EXPECT_TRUE(layout.Remove(box));
    EXPECT_EQ(layout.FindControlByName(L"btnExcute"), nullptr);
}
