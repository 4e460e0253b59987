// The two menus opened from the main window: where they appear, what closes
// them, and which item names reach the main window.

#include <gtest/gtest.h>

#include "engine/text/local_text.h"
#include "tests/shell/main/main_window_fixture.h"

namespace {

constexpr int kItemHeight = 28;  // of the menus' items in the skin

class MenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        UiHeadless::SetWorkArea({0, 0, 1024, 768});
        Open();
    }
    void TearDown() override { UiHeadless::SetWorkArea({0, 0, 1024, 768}); }

    // Right-click on a row of the list: its menu opens at that point.
    HWND RightClickRow(int row) {
        UiHeadless::Send(window->GetHWND(), WM_PAINT);
        CControlUI* element = List()->GetItemAt(row);
        const UiRect& r = element->GetPos();
        UiHeadless::Send(window->GetHWND(), WM_RBUTTONDOWN, 0, MAKELPARAM(r.left + 20, r.top + 5));
        return UiHeadless::FindWindowOfClass(L"ListMenuWnd");
    }
    HWND OpenMainMenu() {
        Click(L"menubtn");
        return UiHeadless::FindWindowOfClass(L"SysMenuWnd");
    }
    // Clicks the menu's item at a position from the top, then lets the forwarded command arrive.
    void ChooseItem(HWND menu, int index) {
        UiHeadless::Send(menu, WM_PAINT);
        UiHeadless::Click(menu, 30, 1 + index * kItemHeight + kItemHeight / 2);
        Pump();
    }
    UiRect ScreenRect(HWND handle) {
        // The headless host keeps screen rectangles; a window's client origin is its top-left corner.
        UiSize size = UiWindowClientSize(handle);
        UiPoint origin = {-UiScreenToClient(handle, {0, 0}).x, -UiScreenToClient(handle, {0, 0}).y};
        return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    }
};

}  // namespace

TEST_F(MenuTest, ListMenuOpensAtTheClickAndForwardsItsItemsToTheMainWindow) {
    AddDocument("a.cwk");
    AddDocument("b.cwk");
    AddDocument("c.cwk");
    HWND menu = RightClickRow(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(List()->GetCurSel(), 2) << "the right-click selects its row";
    const UiRect row = List()->GetItemAt(2)->GetPos();
    UiRect placed = ScreenRect(menu);
    EXPECT_EQ(placed.left, row.left + 20);
    EXPECT_EQ(placed.top, row.top + 5);
    EXPECT_EQ(placed.Width(), 150) << "the layout's size";

    ChooseItem(menu, 0);  // "menu_Up"
    EXPECT_FALSE(UiHeadless::Exists(menu)) << "a choice closes the menu";
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.cwk", L"c.cwk", L"b.cwk"}));

    ChooseItem(RightClickRow(0), 4);  // "menu_DeleteThis"
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"c.cwk", L"b.cwk"}));
    ChooseItem(RightClickRow(0), 5);  // "menu_DeleteAll"
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(List()->GetCount(), 0);
}

TEST_F(MenuTest, MenuNearTheWorkAreasCornerOpensAboveAndLeftOfThePoint) {
    AddDocument("a.cwk");
    // The main window dragged so far that its first row is near the bottom-right corner.
    window->MoveTo(900, 650);
    HWND menu = RightClickRow(0);
    ASSERT_NE(menu, nullptr);
    const UiRect row = List()->GetItemAt(0)->GetPos();
    const UiPoint clicked = window->ClientToScreen({row.left + 20, row.top + 5});
    UiRect placed = ScreenRect(menu);
    EXPECT_EQ(placed.right, 1024);
    EXPECT_EQ(placed.bottom, 768);
    EXPECT_LT(placed.left, clicked.x);
    EXPECT_LT(placed.top, clicked.y);
}

TEST_F(MenuTest, EscapeAndFocusLossCloseWithoutForwarding) {
    AddDocument("a.cwk");
    HWND menu = RightClickRow(0);
    ASSERT_NE(menu, nullptr);
    UiHeadless::Send(menu, WM_KEYDOWN, VK_DOWN);
    UiHeadless::Send(menu, WM_MOUSEWHEEL, 0, 0);
    UiHeadless::Send(menu, WM_KILLFOCUS, reinterpret_cast<WPARAM>(menu));
    Pump();
    EXPECT_TRUE(UiHeadless::Exists(menu)) << "other keys, the wheel and focus staying in the menu change nothing";
    UiHeadless::Send(menu, WM_KEYDOWN, VK_ESCAPE);
    Pump();
    EXPECT_FALSE(UiHeadless::Exists(menu));

    menu = RightClickRow(0);
    // A click elsewhere moves the focus to the main window.
    UiHeadless::Send(menu, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window->GetHWND()));
    Pump();
    EXPECT_FALSE(UiHeadless::Exists(menu));
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"a.cwk"}) << "nothing was forwarded";
}

TEST_F(MenuTest, OnlyTheFileListOpensAMenu) {
    window->PaintManager().SendNotify(Find(L"btnAddFile"), L"menu");
    EXPECT_EQ(UiHeadless::FindWindowOfClass(L"ListMenuWnd"), nullptr);
    window->PaintManager().SendNotify(List(), L"menu");
    HWND menu = UiHeadless::FindWindowOfClass(L"ListMenuWnd");
    ASSERT_NE(menu, nullptr);
    UiHeadless::Send(menu, WM_KEYDOWN, VK_ESCAPE);
    Pump();
}

TEST_F(MenuTest, HelpOpensTheDocumentOfTheCurrentLanguage) {
    ChooseItem(OpenMainMenu(), 0);  // "menu_Help"
    ASSERT_EQ(services.opened.size(), 1u);
    const std::wstring program = CPaintManagerUI::GetInstancePath();
    EXPECT_EQ(services.opened[0], program + L"doc\\x-Quillmark_en.doc");

    quillmark::text::SetTextLangId(quillmark::text::kLangJapanese);
    ChooseItem(OpenMainMenu(), 0);
    quillmark::text::SetTextLangId(quillmark::text::kLangEnglish);
    ASSERT_EQ(services.opened.size(), 2u);
    EXPECT_EQ(services.opened[1], program + L"doc\\x-Quillmark_jp.doc");
}
