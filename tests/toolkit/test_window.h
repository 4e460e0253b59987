/*
 * Lets a test drive a real message path with no screen. Open creates the window, WM_CREATE turns
 * the stored text into a control tree, and later messages go to the paint manager before the
 * default handling. Notifications coming back from the manager pile up in seen for the test to
 * compare.
 */
#pragma once
// A headless window that builds a layout from text and records its notifications.

#include <string>
#include <vector>

#include "toolkit/UIlib.h"

// Holds the sender's name as its own string, not a pointer, so a record stays readable after the
// control is gone.
struct SeenNotify {
    std::wstring type;
    std::wstring sender;
    WPARAM wParam;
};

class TestWindow : public CWindowWnd, public INotifyUI {
public:
    explicit TestWindow(std::string layout) : m_layout(std::move(layout)) {}
    ~TestWindow() override {
        // Closing here, in the derived destructor, means m_pm and the HandleMessage override still
        // exist while the message is handled.
        if (GetHWND() != nullptr) UiHeadless::Send(GetHWND(), WM_CLOSE);
    }

    void Open(int cx = 400, int cy = 300) { Create(nullptr, L"test", WS_VISIBLE, 0, 0, 0, cx, cy); }
    CControlUI* Find(const wchar_t* name) { return m_pm.FindControl(name); }
    // The name must belong to a control in the open layout. A rectangle of {10, 20, 50, 40} gives
    // {30, 30}.
    UiPoint CentreOf(const wchar_t* name) {
        const UiRect& r = Find(name)->GetPos();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Click(const wchar_t* name) {
        UiPoint p = CentreOf(name);
        UiHeadless::Click(GetHWND(), p.x, p.y);
    }
    void Send(UINT message, UiPoint p) { UiHeadless::Send(GetHWND(), message, 0, MAKELPARAM(p.x, p.y)); }
    std::vector<std::wstring> Types() const {
        std::vector<std::wstring> types;
        for (const auto& n : seen) types.push_back(n.type);
        return types;
    }

    CPaintManagerUI m_pm;
    std::vector<SeenNotify> seen;

protected:
    const wchar_t* QueryClassName() const override { return L"TestWindow"; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE) {
            m_pm.Init(GetHWND());
            CDialogBuilder builder;
            m_pm.AttachDialog(builder.CreateFromText(m_layout, nullptr, &m_pm));
            // Registered after the tree is attached, so this window is not yet a notifier while
            // the controls are being built.
            m_pm.AddNotifier(this);
            return 0;
        }
        LRESULT result = 0;
        if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
        return CWindowWnd::HandleMessage(message, wParam, lParam);
    }
    // A notification without a sender is recorded with an empty name.
    void HandleNotify(TNotifyUI& msg) override {
        seen.push_back({msg.sType, msg.pSender != nullptr ? msg.pSender->GetName() : L"", msg.wParam});
    }

private:
    std::string m_layout;
};
