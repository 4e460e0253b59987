#pragma once
// The main window with a way into the dialogs it opens: found by window
// class, their controls clicked where the layout put them.

#include "shell/window/kest_window_impl_base.h"
#include "tests/shell/main/main_window_fixture.h"

class DialogTest : public MainWindowTest {
protected:
    // The open dialog of that window class, or null.
    KestWindowImplBase* Dialog(const wchar_t* windowClass) {
        HWND handle = UiHeadless::FindWindowOfClass(windowClass);
        return handle != nullptr ? dynamic_cast<KestWindowImplBase*>(UiHeadless::WindowObject(handle)) : nullptr;
    }
    template <class Control = CControlUI>
    Control* In(KestWindowImplBase* dialog, const wchar_t* name) {
        auto* control = dynamic_cast<Control*>(dialog->PaintManager().FindControl(name));
        EXPECT_NE(control, nullptr) << "no control " << UiUtf8FromWide(name);
        return control;
    }
    void ClickIn(KestWindowImplBase* dialog, const wchar_t* name) {
        HWND handle = dialog->GetHWND();
        UiHeadless::Send(handle, WM_PAINT);
        const UiRect& r = In(dialog, name)->GetPos();
        UiHeadless::Click(handle, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Pump();
    }
    // Clicks a main-window button and returns the dialog it opened.
    KestWindowImplBase* OpenBy(const wchar_t* button, const wchar_t* windowClass) {
        Click(button);
        Pump();
        return Dialog(windowClass);
    }
    // What a menu item forwards to the main window.
    void Command(const wchar_t* menuItem, const wchar_t* from = L"menubtn") {
        window->PaintManager().SendNotify(Find(from), menuItem);
        Pump();
    }
    bool MainEnabled() { return UiHeadless::IsEnabled(window->GetHWND()); }
    // The language is process-wide: a test that switches it puts English back for the next one.
    static void BackToEnglish() {
        quillmark::text::SetUiLanguage(2);
        quillmark::text::SetTextLangId(quillmark::text::kLangEnglish);
        CPaintManagerUI::SetResourceZip(L"PlumeSkin+icon_en.zip");
    }
    std::vector<int> MessagesShown() { return services.MessageIds(); }
};
