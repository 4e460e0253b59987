/*
 * Sends mouse, keyboard and notification traffic to controls in a headless window, then checks
 * what they report and how they paint. The fixture opens the window, pumps the queue and empties
 * window.seen, so that a test counts only its own notifications. Direct notifications appear there
 * at once, queued ones after PumpMessages. List rows get their texts from the Cells callback, and
 * Recorder takes the place of a screen by noting what is drawn.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/test_window.h"
#include "toolkit/UIlib.h"

namespace {

const char* kControls = R"(<Window size="400,300"><VerticalLayout>
  <HorizontalLayout height="30">
    <Button name="go" text="Go" width="60"/>
    <Button name="off" text="Off" width="60" enabled="false"/>
    <Option name="big" group="endian" width="60"/>
    <Option name="little" group="endian" width="60"/>
    <Option name="alone" width="60"/>
    <Edit name="ed" width="60"/>
  </HorizontalLayout>
  <HorizontalLayout height="20"><ListLabelElement name="menu_Help" text="Help"/></HorizontalLayout>
  <Combo name="cmb" height="24"><ListLabelElement text="a"/><ListLabelElement text="b"/></Combo>
  <List name="filelist" itemheight="20">
    <ListHeader height="20">
      <ListHeaderItem name="hbtnFilename" text="Name" width="100"/>
      <ListHeaderItem name="hbtnState" text="State"/>
    </ListHeader>
  </List>
</VerticalLayout></Window>)";

class Cells : public IListCallbackUI {
public:
    const wchar_t* GetItemText(CControlUI* element, int row, int column) override {
        // The text is kept in the row's user data because a pointer into a temporary string would
        // dangle on return. The next call for the same row overwrites it, so each text must be
        // used before the next column is asked for.
        element->SetUserData(L"r" + std::to_wstring(row) + L"c" + std::to_wstring(column));
        return element->GetUserData().c_str();
    }
};

// A renderer that draws nothing. DrawString adds to both vectors, so texts and colours match by
// index.
struct Recorder : IUiRenderer {
    void FillRect(const UiRect&, std::uint32_t) override {}
    void DrawBorder(const UiRect&, std::uint32_t, int) override {}
    void FillEllipse(const UiRect&, std::uint32_t) override { ++ellipses; }
    void DrawString(const UiRect&, std::wstring_view text, std::uint32_t argb, int, unsigned) override {
        texts.emplace_back(text);
        colours.push_back(argb);
    }
    void PushClip(const UiRect&) override {}
    void PopClip() override {}
    std::vector<std::wstring> texts;
    std::vector<std::uint32_t> colours;
    int ellipses = 0;
};

std::uint32_t PaintedTextColour(CControlUI* control) {
    Recorder recorder;
    control->DoPaint(recorder);
    // Looks at the first string drawn. 0 means that no text was drawn, and it cannot be mistaken
    // for the colours tested, which both have alpha FF.
    return recorder.colours.empty() ? 0 : recorder.colours.front();
}

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        window.Open();
        ASSERT_TRUE(UiHeadless::PumpMessages());
        // Drops what opening the window reported, such as windowinit; the exact counts in the
        // tests depend on this.
        window.seen.clear();
        list = static_cast<CListUI*>(window.Find(L"filelist"));
        list->SetTextCallback(&cells);
    }
    void AddRows(int count) {
        // The list takes over the new elements. They have no usable position until the layout is
        // updated, and RowPoint needs one.
        for (int i = 0; i < count; ++i) list->Add(new CListTextElementUI());
        window.m_pm.UpdateLayout();
    }
    UiPoint RowPoint(int row) {
        const UiRect& r = list->GetItemAt(row)->GetPos();
        return {r.left + 5, r.top + 5};
    }

    TestWindow window{kControls};
    Cells cells;
    CListUI* list = nullptr;
};

}  // namespace

// Only the first of the four attempts counts. The others fail because the button is disabled,
// because the release lands on another button, and because go has lost the mouse.
TEST_F(Input, ClickNeedsPressAndReleaseOnTheSameEnabledButton) {
    window.Click(L"go");
    window.Click(L"off");
    UiPoint go = window.CentreOf(L"go");
    UiPoint off = window.CentreOf(L"off");
    window.Send(WM_LBUTTONDOWN, go);
    window.Send(WM_LBUTTONUP, off);  // released elsewhere: no click
    window.Find(L"go")->SetMouseEnabled(false);
    window.Click(L"go");
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].type, L"click");
    EXPECT_EQ(window.seen[0].sender, L"go");
}

TEST_F(Input, OptionsOfAGroupSelectOneAtATime) {
    auto* big = static_cast<COptionUI*>(window.Find(L"big"));
    auto* little = static_cast<COptionUI*>(window.Find(L"little"));
    auto* alone = static_cast<COptionUI*>(window.Find(L"alone"));
    window.Click(L"big");
    window.Click(L"little");
    window.Click(L"little");  // a selected group member stays selected
    EXPECT_FALSE(big->IsSelected());
    EXPECT_TRUE(little->IsSelected());
    window.Click(L"alone");
    window.Click(L"alone");
    EXPECT_FALSE(alone->IsSelected()) << "an option without a group toggles";
    std::vector<std::wstring> changes;
    for (const auto& n : window.seen) {
        if (n.type == L"selectchanged") changes.push_back(n.sender);
    }
    // big appears twice: when it is selected, and when little replaces it, which is reported
    // before little's own change. The second click on little reports nothing, while alone reports
    // both switching on and switching off.
    EXPECT_EQ(changes, (std::vector<std::wstring>{L"big", L"big", L"little", L"alone", L"alone"}));
    little->Selected(false);
    EXPECT_EQ(window.seen.back().type, L"selectchanged") << "a change made by the program is reported too";
}

TEST_F(Input, ComboReportsEveryChangedSelection) {
    auto* combo = static_cast<CComboUI*>(window.Find(L"cmb"));
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_TRUE(combo->SelectItem(1));
    // Selecting the current item again still succeeds; only an index outside the items, here 2 of
    // 0 to 1, returns false.
    EXPECT_TRUE(combo->SelectItem(1));
    EXPECT_FALSE(combo->SelectItem(2));
    ASSERT_EQ(window.seen.size(), 1u) << "selecting the selected item again reports nothing";
    EXPECT_EQ(window.seen[0].type, L"itemselect");
    EXPECT_EQ(window.seen[0].wParam, 1u);
    // Emptying the combo resets the selection without a notification, so the count below rises
    // from 1 to 2 through SelectItem(0) alone.
    combo->RemoveAll();
    EXPECT_EQ(combo->GetCurSel(), -1);
    combo->Add(new CListLabelElementUI());
    EXPECT_TRUE(combo->SelectItem(0));
    EXPECT_EQ(window.seen.size(), 2u);
}

TEST_F(Input, EditKeepsItsLengthLimit) {
    auto* edit = static_cast<CEditUI*>(window.Find(L"ed"));
    edit->SetMaxChar(4);
    // The limit also cuts text set by the program, not just typed characters.
    edit->SetText(L"abcdef");
    EXPECT_EQ(edit->GetText(), L"abcd");
}

TEST_F(Input, ListRowsSelectActivateAndOpenTheMenu) {
    AddRows(3);
    window.Send(WM_LBUTTONDOWN, RowPoint(1));
    window.Send(WM_LBUTTONUP, RowPoint(1));
    EXPECT_EQ(list->GetCurSel(), 1);
    window.Send(WM_LBUTTONDBLCLK, RowPoint(2));
    window.Send(WM_LBUTTONUP, RowPoint(2));
    window.Send(WM_RBUTTONDOWN, RowPoint(0));
    EXPECT_EQ(list->GetCurSel(), 0) << "a right click selects the row under the mouse";
    // The click on row 1 gives the first itemselect, the double click on row 2 selects and then
    // activates, and the right click on row 0 selects before it asks for the menu. The menu
    // request names the list as its sender, not the row.
    EXPECT_EQ(window.Types(),
              (std::vector<std::wstring>{L"itemselect", L"itemselect", L"itemactivate", L"itemselect", L"menu"}));
    EXPECT_EQ(window.seen.back().sender, L"filelist");

    window.seen.clear();
    window.Click(L"hbtnState");
    ASSERT_FALSE(window.seen.empty());
    EXPECT_EQ(window.seen.back().type, L"headerclick");
    EXPECT_EQ(window.seen.back().sender, L"hbtnState");
}

TEST_F(Input, ListKeysMoveTheSelectionWithinTheRows) {
    AddRows(2);
    UiHeadless::Send(window.GetHWND(), WM_KEYDOWN, VK_DOWN);  // no focus yet: nothing
    EXPECT_EQ(list->GetCurSel(), -1);
    // From here the selection goes 0, 1, 1 with the three down keys and 0, 0 with the two up keys:
    // it starts from -1 and stops at both ends.
    list->SetFocus();
    UiHeadless::Send(window.GetHWND(), WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(list->GetCurSel(), 0);
    UiHeadless::Send(window.GetHWND(), WM_KEYDOWN, VK_DOWN);
    UiHeadless::Send(window.GetHWND(), WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(list->GetCurSel(), 1) << "no row past the end";
    UiHeadless::Send(window.GetHWND(), WM_KEYDOWN, VK_UP);
    UiHeadless::Send(window.GetHWND(), WM_KEYDOWN, VK_UP);
    EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(Input, RowsPaintTheCallbackTextsOfEachColumn) {
    AddRows(2);
    // The second row moves up to index 0, so its texts are asked for as r0c0 and r0c1 and not with
    // its old number.
    list->RemoveAt(0);
    Recorder recorder;
    list->DoPaint(recorder);
    EXPECT_EQ(recorder.texts, (std::vector<std::wstring>{L"Name", L"State", L"r0c0", L"r0c1"}));
}

// A busy window takes the mouse from its controls; the user must see that they do nothing.
TEST_F(Input, ControlsThatIgnoreTheMouseAreDrawnDisabled) {
    constexpr std::uint32_t kNormal = 0xFF000000u, kDisabled = 0xFF9A9A9Au;
    for (const wchar_t* name : {L"go", L"big", L"cmb", L"ed"}) {
        CControlUI* control = window.Find(name);
        // The combo and the edit have no text in the layout, and without one no string would be
        // drawn to take a colour from.
        control->SetText(L"caption");
        EXPECT_EQ(PaintedTextColour(control), kNormal) << UiUtf8FromWide(name);
        control->SetMouseEnabled(false);
        EXPECT_EQ(PaintedTextColour(control), kDisabled) << UiUtf8FromWide(name);
        control->SetMouseEnabled(true);
    }
    EXPECT_EQ(PaintedTextColour(window.Find(L"off")), kDisabled);
    CLabelUI label;  // a caption that ignores the mouse is not an input
    label.SetText(L"Output:");
    label.SetPos({0, 0, 60, 20});
    label.SetMouseEnabled(false);
    EXPECT_EQ(PaintedTextColour(&label), kNormal);
}

TEST_F(Input, OptionsOfAGroupHaveRoundMarksALoneOptionASquare) {
    // Each option needs its own recorder, because the ellipse count adds up over paints.
    Recorder grouped, alone;
    window.Find(L"big")->DoPaint(grouped);
    window.Find(L"alone")->DoPaint(alone);
    EXPECT_GT(grouped.ellipses, 0);
    EXPECT_EQ(alone.ellipses, 0);
}

TEST_F(Input, RemovingRowsKeepsTheSelectionOnTheSameRow) {
    AddRows(3);
    // Row 2 is selected. Removing row 0 moves that row to index 1; removing index 1 then removes
    // the selected row itself, which leaves -1. Index 5 is outside the one row left and is
    // refused.
    list->SelectItem(2);
    EXPECT_TRUE(list->RemoveAt(0));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_TRUE(list->RemoveAt(1));
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_FALSE(list->RemoveAt(5));
}

TEST_F(Input, AsynchronousNotificationsWaitForTheMessageLoop) {
    CControlUI* go = window.Find(L"go");
    // The last argument chooses the queue (true) or direct delivery (false), so the click sent
    // second overtakes menu_Help.
    window.m_pm.SendNotify(go, L"menu_Help", 0, 0, true);
    window.m_pm.SendNotify(go, L"click", 0, 0, false);
    EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"click"}));
    EXPECT_TRUE(UiHeadless::PumpMessages());
    EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"click", L"menu_Help"}));
}

TEST_F(Input, QueuedNotificationsOfRemovedControlsAreDropped) {
    AddRows(1);
    window.m_pm.SendNotify(list->GetItemAt(0), L"itemactivate", 0, 0, true);
    // The queued notification still names the removed row as its sender. It must be dropped, or
    // the handler would be given a control that may no longer exist.
    list->RemoveAll();
    EXPECT_TRUE(UiHeadless::PumpMessages());
    EXPECT_TRUE(window.seen.empty());
}

TEST_F(Input, FocusMovingAwayReportsKillFocus) {
    window.Click(L"go");
    // The click on big takes the focus from go, so go's killfocus comes straight after its own
    // click notification.
    window.Click(L"big");
    ASSERT_GE(window.seen.size(), 2u);
    EXPECT_EQ(window.seen[1].type, L"killfocus");
    EXPECT_EQ(window.seen[1].sender, L"go");
}

TEST_F(Input, AMenuItemReportsItsSelectionThenItsClick) {
    window.Click(L"menu_Help");
    EXPECT_EQ(window.Types(), (std::vector<std::wstring>{L"itemselect", L"itemclick"}));
    EXPECT_EQ(window.seen.back().sender, L"menu_Help");
}

TEST_F(Input, HoverEndsWhenTheMouseLeavesTheWindow) {
    // Counts enter and leave events, then passes each event on so that the button behaves as
    // usual.
    struct Probe : CButtonUI {
        void DoEvent(TEventUI& event) override {
            if (event.type == UiEventType::MouseEnter) ++entered;
            if (event.type == UiEventType::MouseLeave) ++left;
            CButtonUI::DoEvent(event);
        }
        int entered = 0, left = 0;
    };
    auto* probe = new Probe();
    probe->SetFixedHeight(20);
    // The root takes over the probe, which is why the test does not delete it.
    static_cast<CContainerUI*>(window.m_pm.GetRoot())->Add(probe);
    window.m_pm.UpdateLayout();
    const UiRect& r = probe->GetPos();
    window.Send(WM_MOUSEMOVE, {r.left + 2, r.top + 2});
    // No mouse move outside the probe comes first: the window must turn WM_MOUSELEAVE into a leave
    // event for the control that was hovered.
    UiHeadless::Send(window.GetHWND(), WM_MOUSELEAVE);
    EXPECT_EQ(probe->entered, 1);
    EXPECT_EQ(probe->left, 1);
}
