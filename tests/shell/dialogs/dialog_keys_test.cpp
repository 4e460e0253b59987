// The keys of every dialog: Escape is its Cancel (or Close) button, Enter its
// positive button, as a click on them would be.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/files/file_list.h"
#include "tests/shell/dialogs/dialog_fixture.h"

namespace {

class DialogKeysTest : public DialogTest {
protected:
    void SetUp() override { Open(); }
    // Enter in the language dialog switches to Chinese.
    void TearDown() override { BackToEnglish(); }
    // Puts one row into the engine's file list and selects it, since the commands sent from the
    // list act on the selection. The state text is looked up at the time of the call, so it is in
    // whatever language is active by then. Row 0 is the new row only if the list was empty before.
    void AddRow(int encryptStateText) {
        quillmark::FileEntry entry;
        entry.name = L"a.cwk";
        entry.folder = scratch.Wide("docs/");
        entry.encrypt_state = quillmark::text::LocalText(encryptStateText);
        quillmark::AddFileEntry(engine.files, *window, entry);
        Pump();
        List()->SelectItem(0);
    }
    // The key may close the dialog, so callers look it up again by window class afterwards instead
    // of relying on the pointer they passed in.
    void PressKey(KestWindowImplBase* dialog, WPARAM key) {
        UiHeadless::Send(dialog->GetHWND(), WM_PAINT);
        UiHeadless::Send(dialog->GetHWND(), WM_KEYDOWN, key);
        Pump();
    }
};

// What one dialog is expected to do: whether the main window stays usable beside it, which message
// ids Enter brings up, and whether Enter closes it. Escape needs no field, because it has to close
// every dialog without a message.
struct DialogKeys {
    const char* dialog;
    const wchar_t* windowClass;
    bool keepsMainEnabled;
    std::vector<int> messagesOnEnter;
    bool closesOnEnter;
};

}  // namespace

TEST_F(DialogKeysTest, EscapeCancelsAndEnterPressesThePositiveButtonInEveryDialog) {
    const DialogKeys cases[] = {
        {"encoding settings", L"DetailPage", false, {264}, true},
        {"more settings", L"ChatDialog", false, {233}, false},
        {"language", L"LanguageChoose", false, {}, true},
        {"about", L"KestAboutDialog", false, {}, true},
        {"password", L"PWPage", true, {}, false},  // its OK button uses nothing typed
        {"properties", L"FileInfoDialog", false, {}, true},
    };
    // Keyed by window class, so each class in the cases needs an entry here; at() throws for one
    // that is missing. The password and properties dialogs need a selected row first, which their
    // openers add.
    const std::map<std::wstring, std::function<void()>> opener = {
        {L"DetailPage", [&] { Click(L"BtnDetailSet"); }},
        {L"ChatDialog", [&] { Click(L"BtnMore"); }},
        {L"LanguageChoose", [&] { Command(L"menu_Language"); }},
        {L"KestAboutDialog", [&] { Command(L"menu_About"); }},
        {L"PWPage",
         [&] {
             AddRow(218);
             Command(L"menu_Decrypt", L"filelist");
         }},
        {L"FileInfoDialog",
         [&] {
             AddRow(159);
             Command(L"menu_FileInfo", L"filelist");
         }},
    };
    for (const DialogKeys& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Each key gets a freshly opened dialog, as Escape has already closed the first one.
        for (WPARAM key : {VK_ESCAPE, VK_RETURN}) {
            // Messages from the pass before would otherwise count towards this one.
            services.messages.clear();
            opener.at(c.windowClass)();
            Pump();
            KestWindowImplBase* dialog = Dialog(c.windowClass);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(MainEnabled(), c.keepsMainEnabled);
            PressKey(dialog, key);
            if (key == VK_ESCAPE) {
                EXPECT_TRUE(MessagesShown().empty());
                EXPECT_EQ(Dialog(c.windowClass), nullptr) << "Escape closes it";
            } else {
                EXPECT_EQ(MessagesShown(), c.messagesOnEnter);
                EXPECT_EQ(Dialog(c.windowClass) == nullptr, c.closesOnEnter);
                // Enter leaves the "more settings" and password dialogs open, so Escape closes
                // them here, before the checks below that apply to both keys.
                if (Dialog(c.windowClass) != nullptr) PressKey(Dialog(c.windowClass), VK_ESCAPE);
            }
            EXPECT_EQ(Dialog(c.windowClass), nullptr);
            EXPECT_TRUE(MainEnabled());
            // The row an opener added is taken out of the engine's list and the visible list
            // alike, so that the next AddRow again finds its row at index 0.
            if (engine.files.Count() > 0) {
                ASSERT_TRUE(engine.files.Clear());
                List()->RemoveAll();
            }
        }
    }
    EXPECT_EQ(quillmark::text::UiLanguage(), 1) << "Enter in the language dialog applied its first item, Chinese";
}

// A button that looks disabled is not pressed by its key either.
TEST_F(DialogKeysTest, AKeyDoesNotPressAButtonThatIgnoresTheMouse) {
    Click(L"BtnDetailSet");
    Pump();
    KestWindowImplBase* dialog = Dialog(L"DetailPage");
    ASSERT_NE(dialog, nullptr);
    In<CButtonUI>(dialog, L"cancelbtn")->SetMouseEnabled(false);
    PressKey(dialog, VK_ESCAPE);
    EXPECT_EQ(Dialog(L"DetailPage"), dialog);
    // With the mouse enabled again the same key works, which shows that the flag alone held it
    // back.
    In<CButtonUI>(dialog, L"cancelbtn")->SetMouseEnabled(true);
    PressKey(dialog, VK_ESCAPE);
    EXPECT_EQ(Dialog(L"DetailPage"), nullptr);
}
