/*
 * Gives each test a fresh engine, fake services and scratch folder, and lets it act on the window
 * as a user would. The constructor fixes skin, language and folders before a window exists; a test
 * then writes its settings, calls Open, and works through clicks and keys. Results that arrive as
 * posted messages show up after Pump, or after Settle when workers are involved. The lookup and
 * input helpers need an open window.
 */
#pragma once
// The main window over an engine with a fake dispatcher, built from the
// English skin on the headless host, with its settings files in a scratch folder.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/text/local_text.h"
#include "shell/main/plume_kest_wnd.h"
#include "tests/engine/support/fake_dispatcher.h"
#include "tests/engine/support/scratch_folder.h"
#include "tests/shell/support/fake_shell_services.h"

// Time stands still, so results that depend on it are the same in each run.
class FixedClock final : public quillmark::Clock {
public:
    quillmark::CalendarTime LocalNow() override { return {2024, 1, 31, 15, 45, 2}; }
    int64_t SecondsNow() override { return 1000; }
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        CPaintManagerUI::SetResourcePath(UiWideFromUtf8(QM_SKIN_DIR));
        CPaintManagerUI::SetResourceZip(L"PlumeSkin+icon_en.zip");
        // Number 2 goes with the English archive above. Both outlive a window, so they are set
        // again for each test.
        quillmark::text::SetUiLanguage(2);
        services.desktop = scratch.Wide("Desktop");
        services.documents = scratch.Wide("Documents");
        // Writing a file also creates its folder, so Desktop exists on disk. Documents is just a
        // path here.
        scratch.Write("Desktop/readme", "");
    }
    ~MainWindowTest() override {
        // Workers are joined first, so none is still busy when the window goes. The handle may
        // already be null if the test closed the window.
        engine.workers.JoinAll();
        if (window && window->GetHWND() != nullptr) UiHeadless::Send(window->GetHWND(), WM_CLOSE);
        window.reset();
        UiHeadless::PumpMessages();
    }

    // Settings files are written before the window opens, as on disk at start-up.
    void WriteSettings(const std::string& text) { scratch.Write("setting.ini", text); }
    // A second file: this one is handed to the window, while the plain setting.ini goes to the
    // engine.
    void WriteWorkDirSettings(const std::string& text) { scratch.Write("work/setting.ini", text); }
    std::string Settings() { return scratch.Read("setting.ini"); }

    // A failed ASSERT leaves just this helper, not the test. Before opening again, close the
    // previous window and pump, since the assignment replaces it.
    void Open() {
        window = std::make_unique<PlumeKestWnd>(engine, services, scratch.Wide("work/setting.ini"));
        ASSERT_NE(window->Create(nullptr, L"x-Quillmark", WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, 0, 0, 600, 320),
                  nullptr);
        Pump();
    }
    void Pump() { UiHeadless::PumpMessages(); }
    // Lets the workers finish and their posted rows arrive.
    void Settle() {
        // Join before pumping: a row posted after the pump would stay in the queue unseen.
        engine.workers.JoinAll();
        Pump();
    }

    template <class Control = CControlUI>
    Control* Find(const wchar_t* name) {
        // Null for an unknown name and also for a control of another type.
        auto* control = dynamic_cast<Control*>(window->PaintManager().FindControl(name));
        EXPECT_NE(control, nullptr) << "no control " << UiUtf8FromWide(name);
        return control;
    }
    void Click(const wchar_t* name) {
        const UiRect& r = Find(name)->GetPos();
        UiHeadless::Click(window->GetHWND(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Key(WPARAM key) { UiHeadless::Send(window->GetHWND(), WM_KEYDOWN, key); }
    CListUI* List() { return Find<CListUI>(L"filelist"); }

    // A document the fake dispatcher accepts, added as if chosen in the file dialog.
    void AddDocument(const std::string& name, const std::string& folder = "docs") {
        scratch.Write(folder + "/" + name);
        dispatcher.documents[name] = {};
        services.fileAnswer = scratch.Wide(folder + "/" + name);
        Click(L"btnAddFile");
        Pump();
    }
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (size_t i = 0; i < engine.files.Count(); ++i) names.push_back(engine.files.At(i)->name);
        return names;
    }
    std::wstring Cell(int row, int column) {
        return List()->GetTextCallback()->GetItemText(List()->GetItemAt(row), row, column);
    }

    quillmark::testing::ScratchFolder scratch;
    quillmark::testing::FakeDispatcher dispatcher;
    FixedClock clock;
    // Built from the dispatcher, clock and scratch folder, so it must stay declared after them.
    quillmark::Engine engine{dispatcher, clock, scratch.Wide("setting.ini")};
    FakeShellServices services;
    std::unique_ptr<PlumeKestWnd> window;
};
