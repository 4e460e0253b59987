// The encoding-settings and more-settings dialogs: what they show when they
// open, what a save stores, and every save they refuse.

#include <gtest/gtest.h>

#include "shell/dialogs/out_detail_page.h"
#include "tests/shell/dialogs/dialog_fixture.h"

namespace {

// Background colours as GetBkColor reports them, with the alpha in the top byte: grey marks a
// password edit whose group is off, white one whose group is on.
constexpr std::uint32_t kGrey = 0xFFDDDCDC;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class DetailPageTest : public DialogTest {
protected:
    // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value. Callers therefore assert on the returned pointer again before using it.
    KestWindowImplBase* OpenDetail() {
        KestWindowImplBase* dialog = OpenBy(L"BtnDetailSet", L"DetailPage");
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Looks inside the dialog on purpose: the main window has combos with the same two names, and
    // Find would return those.
    int Selected(KestWindowImplBase* dialog, const wchar_t* combo) { return In<CComboUI>(dialog, combo)->GetCurSel(); }
};

}  // namespace

TEST_F(DetailPageTest, WithoutASettingsFileShowsItemTwoOfTheFirstGroup) {
    Open();
    KestWindowImplBase* dialog = OpenDetail();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(MainEnabled());
    // These fallbacks belong to the dialog. The main window without settings files starts on group
    // item 3 instead.
    EXPECT_EQ(Selected(dialog, L"ComboUI1"), 2);
    EXPECT_EQ(Selected(dialog, L"ComboUI2"), 0);
    ClickIn(dialog, L"cancelbtn");
    EXPECT_TRUE(MainEnabled());
    EXPECT_EQ(Dialog(L"DetailPage"), nullptr);
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(DetailPageTest, SaveStoresBothSelectionsForTheNextStartAndCloses) {
    // The keys read the other way round from their use: pGroupName holds the index in ComboUI1,
    // the encoding, and pDefLangName the index in ComboUI2, the group.
    WriteSettings("[Setting]\r\npGroupName=1\r\npDefLangName=1\r\n");
    Open();
    KestWindowImplBase* dialog = OpenDetail();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Selected(dialog, L"ComboUI1"), 1);
    EXPECT_EQ(Selected(dialog, L"ComboUI2"), 1);
    In<CComboUI>(dialog, L"ComboUI1")->SelectItem(5);
    // The encoding chosen just before must survive this: 5 is still what gets saved. In the main
    // window, by contrast, choosing a group refills the encodings and returns them to item 0.
    In<CComboUI>(dialog, L"ComboUI2")->SelectItem(3);
    const std::wstring mainEncoding = Find<CComboUI>(L"ComboUI1")->GetText();
    ClickIn(dialog, L"savebtn");

    EXPECT_EQ(MessagesShown(), std::vector<int>{264});
    EXPECT_NE(Settings().find("pGroupName=5"), std::string::npos) << Settings();
    EXPECT_NE(Settings().find("pDefLangName=3"), std::string::npos) << Settings();
    // The main window's copy in memory has to change together with the file, while its visible
    // selectors keep the text captured before the save.
    EXPECT_EQ(window->EncodingChoice().saved_encoding_index, 5);
    EXPECT_EQ(window->EncodingChoice().saved_group_index, 3);
    EXPECT_EQ(Find<CComboUI>(L"ComboUI1")->GetText(), mainEncoding) << "the main window's selectors stay";
    EXPECT_EQ(Dialog(L"DetailPage"), nullptr);
    EXPECT_TRUE(MainEnabled());
}

TEST_F(DetailPageTest, AStoredIndexBeyondTheItemsLeavesTheComboEmptyAndIsSavedAsMinusOne) {
    WriteSettings("[Setting]\r\npGroupName=40\r\npDefLangName=2\r\n");
    Open();
    KestWindowImplBase* dialog = OpenDetail();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Selected(dialog, L"ComboUI1"), -1);
    ClickIn(dialog, L"savebtn");
    // With no item selected GetCurSel is -1, and the file holds it as an unsigned 32-bit number:
    // 2^32 - 1 = 4294967295. The out-of-range 40 is not kept.
    EXPECT_NE(Settings().find("pGroupName=4294967295"), std::string::npos) << Settings();
}

namespace {

class OutDetailPageTest : public DialogTest {
protected:
    void SetUp() override { Open(); }
    KestWindowImplBase* OpenMore() {
        KestWindowImplBase* dialog = OpenBy(L"BtnMore", L"ChatDialog");
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    CEditUI* Edit(KestWindowImplBase* dialog, const wchar_t* name) { return In<CEditUI>(dialog, name); }
    // Sets the text directly instead of sending keystrokes. The length limit still applies, and an
    // edit whose group is off takes the text as well.
    void Type(KestWindowImplBase* dialog, const wchar_t* name, const wchar_t* text) {
        Edit(dialog, name)->SetText(text);
    }
    // Sets the option to a given state, whereas ClickIn on it flips whatever state it is in. Use
    // this one where the starting state varies.
    void Tick(KestWindowImplBase* dialog, const wchar_t* option, bool on) {
        In<COptionUI>(dialog, option)->Selected(on);
    }
    // Edits, label and flag of one password group.
    void ExpectGroup(KestWindowImplBase* dialog, const wchar_t* edit, const wchar_t* confirm, const wchar_t* label,
                     bool on) {
        for (const wchar_t* name : {edit, confirm}) {
            CEditUI* control = Edit(dialog, name);
            EXPECT_EQ(control->IsEnabled(), on) << UiUtf8FromWide(name);
            EXPECT_EQ(control->GetBkColor(), on ? kWhite : kGrey) << UiUtf8FromWide(name);
            EXPECT_TRUE(control->IsPasswordMode());
            EXPECT_EQ(control->GetMaxChar(), 32);
            // The text is checked just for a group that is off, where it must be empty. A group
            // that is on may show a stored password, which the caller compares itself.
            if (!on) {
                EXPECT_TRUE(control->GetText().empty());
            }
        }
        EXPECT_EQ(In(dialog, label)->IsEnabled(), on);
    }
};

}  // namespace

TEST_F(OutDetailPageTest, OpensWithBothGroupsOffAndShowsStoredPasswords) {
    KestWindowImplBase* dialog = OpenMore();
    ASSERT_NE(dialog, nullptr);
    ExpectGroup(dialog, L"EdUP", L"EdConfirmUP", L"Textcon1", false);
    ExpectGroup(dialog, L"EdOP", L"EdConfirmOP", L"Textcon2", false);
    EXPECT_FALSE(In<COptionUI>(dialog, L"OpLineOut")->IsSelected());
    // The string has 33 characters, three runs of ten digits and then 123, so one is cut off. It
    // is typed after ExpectGroup, which requires empty edits here, and the cancel below discards
    // it.
    Type(dialog, L"EdUP", L"123456789012345678901234567890123");
    EXPECT_EQ(Edit(dialog, L"EdUP")->GetText().size(), 32u) << "a 33rd character is refused";
    ClickIn(dialog, L"btnCancel");
    EXPECT_TRUE(MainEnabled());

    // A stored password is what switches its group on when the dialog opens; there is no separate
    // flag to set. Both the edit and its confirmation are then filled from it.
    window->OpenPassword = L"open";
    WriteSettings("[MoreSet]\r\nLineStatus=True\r\n");
    dialog = OpenMore();
    ASSERT_NE(dialog, nullptr);
    // The cast reaches the page's own OpenEnabled and PermissionEnabled, which the base class
    // pointer does not offer.
    auto* page = dynamic_cast<OutDetailPage*>(dialog);
    ExpectGroup(dialog, L"EdUP", L"EdConfirmUP", L"Textcon1", true);
    EXPECT_EQ(Edit(dialog, L"EdUP")->GetText(), L"open");
    EXPECT_EQ(Edit(dialog, L"EdConfirmUP")->GetText(), L"open");
    EXPECT_EQ(page->OpenEnabled, 1);
    EXPECT_EQ(page->PermissionEnabled, 0);
    EXPECT_TRUE(In<COptionUI>(dialog, L"OpLineOut")->IsSelected());

    // Switching the group off empties and greys it.
    ClickIn(dialog, L"OpUP");
    ExpectGroup(dialog, L"EdUP", L"EdConfirmUP", L"Textcon1", false);
    EXPECT_EQ(page->OpenEnabled, 0);
    ClickIn(dialog, L"OpOP");
    ExpectGroup(dialog, L"EdOP", L"EdConfirmOP", L"Textcon2", true);
    EXPECT_EQ(page->PermissionEnabled, 1);
}

TEST_F(OutDetailPageTest, SaveStoresThePasswordsInTheMainWindowAndTheLineOptionOnDiskAndStaysOpen) {
    window->OpenPassword = L"earlier";
    KestWindowImplBase* dialog = OpenMore();
    ASSERT_NE(dialog, nullptr);
    // The stored password opened this group switched on, so one click turns it off. Saving with
    // the group off is what clears the password in the main window.
    ClickIn(dialog, L"OpUP");  // off: the earlier open password goes
    ClickIn(dialog, L"OpOP");
    Type(dialog, L"EdOP", L"s3cret-permission");
    Type(dialog, L"EdConfirmOP", L"s3cret-permission");
    Tick(dialog, L"OpLineOut", true);
    ClickIn(dialog, L"BtnStoreSet");

    EXPECT_EQ(MessagesShown(), std::vector<int>{233});
    // The confirmation belongs to the dialog, not to the main window, which stays disabled until
    // the dialog is closed.
    EXPECT_EQ(services.messages.back().owner, dialog->GetHWND());
    EXPECT_EQ(window->OpenPassword, L"");
    EXPECT_EQ(window->PermissionPassword, L"s3cret-permission");
    EXPECT_NE(Settings().find("LineStatus=True"), std::string::npos) << Settings();
    EXPECT_EQ(Settings().find("s3cret"), std::string::npos) << "no password reaches the disk";
    EXPECT_NE(Dialog(L"ChatDialog"), nullptr);
    EXPECT_FALSE(MainEnabled());
    ClickIn(dialog, L"btnclose");
    EXPECT_TRUE(MainEnabled());
}

TEST_F(OutDetailPageTest, RefusesEveryPasswordTheRulesDoNotAccept) {
    // One refused save: the state and texts of both groups going in, then the message, the
    // passwords held afterwards and the edits that were cleared.
    struct Refusal {
        const char* what;
        bool openOn;
        const wchar_t *open, *openConfirm;
        bool permissionOn;
        const wchar_t *permission, *permissionConfirm;
        int message;
        const wchar_t* storedOpen;  // in the main window afterwards
        const wchar_t* storedPermission;
        const wchar_t* emptied;  // the pair of edits emptied, and the focus in the first
    };
    // The rows show the order of the checks. The open password is checked and stored before the
    // permission password is looked at, so messages 231 and 230 find "abc" already in place of
    // "old-open". The comparison of the two comes last: with message 232 both are stored, yet
    // LineStatus is still not written.
    const Refusal refusals[] = {
        {"open password empty", true, L"", L"", false, L"", L"", 229, L"old-open", L"old-perm", nullptr},
        {"open passwords differ", true, L"abc", L"abd", false, L"", L"", 228, L"old-open", L"old-perm", L"EdUP"},
        {"permission password empty", true, L"abc", L"abc", true, L"", L"", 231, L"abc", L"old-perm", nullptr},
        {"permission passwords differ", true, L"abc", L"abc", true, L"xyz", L"xy", 230, L"abc", L"old-perm", L"EdOP"},
        {"both passwords the same", true, L"abc", L"abc", true, L"abc", L"abc", 232, L"abc", L"abc", nullptr},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // All rows share one window and one set of services, so messages, file and passwords are
        // reset each time. Otherwise the single-message check would also see the messages of
        // earlier rows.
        services.messages.clear();
        WriteSettings("");
        window->OpenPassword = L"old-open";
        window->PermissionPassword = L"old-perm";
        KestWindowImplBase* dialog = OpenMore();
        ASSERT_NE(dialog, nullptr);
        // Each group is ticked before its edits are filled, because switching a group off empties
        // them.
        Tick(dialog, L"OpUP", r.openOn);
        Type(dialog, L"EdUP", r.open);
        Type(dialog, L"EdConfirmUP", r.openConfirm);
        Tick(dialog, L"OpOP", r.permissionOn);
        Type(dialog, L"EdOP", r.permission);
        Type(dialog, L"EdConfirmOP", r.permissionConfirm);
        ClickIn(dialog, L"BtnStoreSet");

        EXPECT_EQ(MessagesShown(), std::vector<int>{r.message});
        if (r.message == 229) {
            EXPECT_EQ(services.messages.back().owner, nullptr) << "no owner";
        }
        EXPECT_EQ(window->OpenPassword, r.storedOpen);
        EXPECT_EQ(window->PermissionPassword, r.storedPermission);
        EXPECT_EQ(Settings().find("LineStatus"), std::string::npos) << "nothing written";
        if (r.emptied != nullptr) {
            // A row names just the first edit of the pair; the confirmation edit follows from it.
            // Focus must land in the first, ready for typing again.
            const std::wstring first = r.emptied;
            const std::wstring second = first == L"EdUP" ? L"EdConfirmUP" : L"EdConfirmOP";
            EXPECT_TRUE(Edit(dialog, first.c_str())->GetText().empty());
            EXPECT_TRUE(Edit(dialog, second.c_str())->GetText().empty());
            EXPECT_EQ(dialog->PaintManager().GetFocus(), In(dialog, first.c_str()));
        }
        ASSERT_NE(Dialog(L"ChatDialog"), nullptr) << "the dialog stays open";
        // The refused dialog is still open and has to be dismissed before the next row can open a
        // fresh one.
        ClickIn(dialog, L"btnCancel");
    }
}

TEST_F(OutDetailPageTest, SaveIsRefusedWhileARunIsUnderWay) {
    KestWindowImplBase* dialog = OpenMore();
    ASSERT_NE(dialog, nullptr);
    // No password is stored, so the group opens off and this click turns it on.
    ClickIn(dialog, L"OpUP");
    Type(dialog, L"EdUP", L"abc");
    Type(dialog, L"EdConfirmUP", L"abc");
    // Set after the dialog is open, so it is the save that meets the running state and not the
    // opening. It is cleared again before the checks and the cancel.
    window->IsRunning() = 1;
    ClickIn(dialog, L"BtnStoreSet");
    window->IsRunning() = 0;
    EXPECT_EQ(MessagesShown(), std::vector<int>{265});
    EXPECT_EQ(window->OpenPassword, L"");
    EXPECT_EQ(Settings().find("LineStatus"), std::string::npos);
    EXPECT_EQ(Edit(dialog, L"EdUP")->GetText(), L"abc") << "what was typed stays for a later save";
    ClickIn(dialog, L"btnCancel");
}
