// The dialog base on the headless host: content from the skin, caption drag,
// and the opening and closing pattern.

#include <gtest/gtest.h>

#include "shell/window/kest_window_impl_base.h"

namespace {

// Goes up in the constructor and down in the destructor. No test deletes a dialog, so 0 after
// closing shows that the dialog freed itself.
int g_dialogsAlive = 0;

class OwnerWindow : public CWindowWnd {
protected:
    const wchar_t* QueryClassName() const override { return L"Owner"; }
};

class TestDialog : public KestWindowImplBase {
public:
    TestDialog() { ++g_dialogsAlive; }
    ~TestDialog() override { --g_dialogsAlive; }
    // The cancel handler uses m_owner without a null check, so the owner must be set before a
    // click can arrive.
    void SetOwner(OwnerWindow* owner) { m_owner = owner; }
    // Stays false if the skin's controls do not exist yet when this is called.
    void SetupControls() { filled = m_pm.FindControl(L"LanguageSel") != nullptr; }
    LRESULT HitTest(int x, int y) {
        // WM_NCHITTEST carries screen coordinates, with x in the low word and y in the high word,
        // so the client point is converted first.
        UiPoint screen = ClientToScreen({x, y});
        return HandleMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    }
    bool filled = false;

protected:
    const wchar_t* QueryClassName() const override { return L"LanguageChoose"; }
    const wchar_t* LayoutFileName() const override { return L"LanguageChoose.xml"; }
    std::wstring SkinFolderPath() const override { return UiWideFromUtf8(QM_SKIN_DIR); }
    void HandleNotify(TNotifyUI& msg) override {
        if (msg.sType == L"click" && UiEqualsNoCase(msg.pSender->GetName(), L"cancelbtn")) {
            // Close() must leave the object alive until this handler returns, because m_owner is
            // read after it. The test therefore pumps messages before it expects the dialog to be
            // gone.
            Close();
            m_owner->EnableWindow(true);
        }
    }

private:
    OwnerWindow* m_owner = nullptr;
};

class DialogBase : public ::testing::Test {
protected:
    void SetUp() override {
        // Path and archive are static settings and must be in place before a dialog loads its
        // layout.
        CPaintManagerUI::SetResourcePath(UiWideFromUtf8(QM_SKIN_DIR));
        CPaintManagerUI::SetResourceZip(L"PlumeSkin+icon_en.zip");
        ASSERT_NE(owner.Create(nullptr, L"owner", WS_VISIBLE, 0, 0, 0, 600, 320), nullptr);
    }
    void TearDown() override {
        UiHeadless::Send(owner.GetHWND(), WM_CLOSE);
        UiHeadless::PumpMessages();
    }
    OwnerWindow owner;
};

}  // namespace

TEST_F(DialogBase, OpensOverTheDisabledOwnerAndFreesItselfWhenClosed) {
    TestDialog* dialog = OpenDialog<TestDialog>(owner, L"Kestlanguage");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->filled);
    EXPECT_FALSE(UiHeadless::IsEnabled(owner.GetHWND()));
    EXPECT_EQ(dialog->GetClientRect().Width(), 320) << "the layout's size applies";
    // Opened with the overlapped style, it keeps neither the maximise box nor the sizing frame.
    EXPECT_EQ(UiHeadless::Style(dialog->GetHWND()) & (WS_CAPTION | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    UiHeadless::PumpMessages();
    // The button's rectangle is used as the click position, so the layout has to be up to date
    // before it is read.
    dialog->PaintManager().UpdateLayout();

    const UiRect& cancel = dialog->PaintManager().FindControl(L"cancelbtn")->GetPos();
    UiHeadless::Click(dialog->GetHWND(), cancel.left + 2, cancel.top + 2);
    UiHeadless::PumpMessages();
    EXPECT_TRUE(UiHeadless::IsEnabled(owner.GetHWND()));
    EXPECT_EQ(g_dialogsAlive, 0);
}

TEST_F(DialogBase, CaptionDragsExceptOverButtonsAndEndsAtItsEdges) {
    TestDialog* dialog = OpenDialog<TestDialog>(owner, L"Kestlanguage");
    ASSERT_NE(dialog, nullptr);
    dialog->PaintManager().UpdateLayout();
    const UiRect& close = dialog->PaintManager().FindControl(L"closebtn")->GetPos();
    EXPECT_EQ(dialog->HitTest(40, 10), HTCAPTION) << "the caption's label";
    EXPECT_EQ(dialog->HitTest(close.left + 3, 10), HTCLIENT) << "a button in the caption clicks";
    // The caption is 32 pixels high, so y = 31 is its last row and y = 32 already belongs to the
    // client area.
    EXPECT_EQ(dialog->HitTest(40, 31), HTCAPTION);
    EXPECT_EQ(dialog->HitTest(40, 32), HTCLIENT) << "the caption's bottom edge is outside";
    EXPECT_EQ(dialog->HitTest(40, 100), HTCLIENT);
    // A WM_CLOSE sent directly frees the dialog within the call, so the count is checked without
    // pumping, unlike after the cancel button.
    UiHeadless::Send(dialog->GetHWND(), WM_CLOSE);
    EXPECT_EQ(g_dialogsAlive, 0);
}
