// The list menu's document dialogs: the password dialog for encrypted rows
// and the document's properties through the dispatcher.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/files/file_list.h"
#include "tests/shell/dialogs/dialog_fixture.h"

namespace {

using quillmark::text::LocalText;

// Each test adds its rows, selects one and sends a menu command as the file list would. What
// follows is read from the recorded messages, the dialog found by its window class and the calls
// the fake dispatcher kept.
class DocumentDialogTest : public DialogTest {
protected:
    void SetUp() override { Open(); }
    // A row whose encryption state is text 218, as a protected document's would be.
    void AddEncryptedRow(const std::wstring& name) {
        // The entry goes straight into the engine's list with its state already set, so no
        // protected document is needed on disk.
        quillmark::FileEntry entry;
        entry.name = name;
        entry.folder = scratch.Wide("docs/");
        entry.encrypt_state = LocalText(218);
        quillmark::AddFileEntry(engine.files, *window, entry);
        Pump();
    }
    void Select(int row) { List()->SelectItem(row); }
    void ListCommand(const wchar_t* item) { Command(item, L"filelist"); }
};

// The slot must have room for the text and its terminating zero.
void Put(char* slot, const char* utf8) { std::strcpy(slot, utf8); }

}  // namespace

TEST_F(DocumentDialogTest, DecryptIsRefusedForAnUnencryptedRowAndOpensBesideAnUsableMainWindowOtherwise) {
    AddDocument("plain.cwk");
    AddEncryptedRow(L"locked.cwk");
    ListCommand(L"menu_Decrypt");
    EXPECT_TRUE(MessagesShown().empty()) << "no selection, nothing happens";

    // Rows keep the order in which they were added: 0 is the plain document, 1 the encrypted one.
    Select(0);
    ListCommand(L"menu_Decrypt");
    EXPECT_EQ(MessagesShown(), std::vector<int>{248});
    EXPECT_EQ(services.messages.back().owner, window->GetHWND());
    EXPECT_EQ(Dialog(L"PWPage"), nullptr);

    Select(1);
    ListCommand(L"menu_Decrypt");
    KestWindowImplBase* dialog = Dialog(L"PWPage");
    ASSERT_NE(dialog, nullptr);
    // Unlike the properties dialog, this one leaves the main window enabled while it is open.
    EXPECT_TRUE(MainEnabled());
    auto* input = In<CEditUI>(dialog, L"inputpw");
    EXPECT_TRUE(input->IsPasswordMode());
    input->SetText(L"guess");
    ClickIn(dialog, L"okbtn");
    ASSERT_NE(Dialog(L"PWPage"), nullptr) << "only Cancel and the close button close it";
    EXPECT_EQ(engine.files.At(1)->doc_password, L"") << "what was typed is not used";
    ClickIn(dialog, L"Cancel");
    EXPECT_EQ(Dialog(L"PWPage"), nullptr);
    EXPECT_TRUE(MainEnabled());
}

TEST_F(DocumentDialogTest, PropertiesOfAnEncryptedRowWithoutPasswordAreRefused) {
    AddEncryptedRow(L"locked.cwk");
    Select(0);
    ListCommand(L"menu_FileInfo");
    EXPECT_EQ(MessagesShown(), std::vector<int>{249});
    // This refusal has no owner window, whereas the one for decrypting an unencrypted row belongs
    // to the main window.
    EXPECT_EQ(services.messages.back().owner, nullptr);
    EXPECT_EQ(Dialog(L"FileInfoDialog"), nullptr);
    // The refusal comes before the dispatcher is asked for anything.
    EXPECT_TRUE(dispatcher.property_calls.empty());
}

TEST_F(DocumentDialogTest, PropertiesAreAskedInUtf8AndShownOneLabelEach) {
    AddDocument("report.cwk");
    // The fake dispatcher is given its answer under the bare file name, although the request
    // checked below carries the full path. It has to be filled in before the menu command, which
    // asks for the properties while opening the dialog.
    DocProperties& stored = dispatcher.properties["report.cwk"];
    // Twelve bytes of UTF-8 that must arrive in the label as four characters, so a conversion byte
    // by byte would show up.
    Put(stored.title, "\xE5\xB9\xB4\xE6\xAC\xA1\xE5\xA0\xB1\xE5\x91\x8A");  // 年次報告
    Put(stored.author, "Zoë Brandt");
    Put(stored.keyword, "budget, 2024");
    Put(stored.subject, "Finances");
    Put(stored.comment, "Draft");
    Put(stored.manager, "M. Ito");
    Put(stored.company, "Quill & Co");
    // The last byte is left out of the fill so that it can end the string.
    std::memset(stored.category, 'c', sizeof stored.category - 1);  // longer than a label holds
    Select(0);
    ListCommand(L"menu_FileInfo");

    KestWindowImplBase* dialog = Dialog(L"FileInfoDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(MainEnabled());
    ASSERT_EQ(dispatcher.property_calls.size(), 1u);
    EXPECT_EQ(dispatcher.property_calls[0], (scratch.path() / "docs" / "report.cwk").string())
        << "one separator between folder and name";
    // The options the dialog sent along with its request. The charset matters to the labels
    // checked below, since the stored bytes are UTF-8.
    const ExtractOptions& asked = dispatcher.last_options;
    EXPECT_STREQ(asked.charset_name, "UTF-8");
    EXPECT_EQ(asked.byte_order, 1);
    EXPECT_EQ(asked.flags, 8u);
    EXPECT_EQ(asked.output_limit, 0u);
    EXPECT_EQ(asked.language_name[0], '\0');

    EXPECT_EQ(In(dialog, L"TITLE")->GetText(), L"年次報告");
    EXPECT_EQ(In(dialog, L"AUTHOR")->GetText(), L"Zoë Brandt");
    EXPECT_EQ(In(dialog, L"KEYWORD")->GetText(), L"budget, 2024");
    EXPECT_EQ(In(dialog, L"SUBJECT")->GetText(), L"Finances");
    EXPECT_EQ(In(dialog, L"COMMENT")->GetText(), L"Draft");
    EXPECT_EQ(In(dialog, L"MANAGER")->GetText(), L"M. Ito");
    EXPECT_EQ(In(dialog, L"COMPANY")->GetText(), L"Quill & Co");
    // The overlong text is cut to 259 characters rather than dropped, and the other labels are
    // unaffected.
    EXPECT_EQ(In(dialog, L"CATEGORY")->GetText(), std::wstring(259, L'c'));
    ClickIn(dialog, L"btnOK");
    EXPECT_EQ(Dialog(L"FileInfoDialog"), nullptr);
    EXPECT_TRUE(MainEnabled());
}

// A failed request is silent: the dialog opens all the same, its labels stay empty and no message
// appears.
TEST_F(DocumentDialogTest, AFailedPropertyRequestShowsEmptyLabels) {
    AddDocument("other.cwk");  // the fake dispatcher has no properties for it
    Select(0);
    ListCommand(L"menu_FileInfo");
    KestWindowImplBase* dialog = Dialog(L"FileInfoDialog");
    ASSERT_NE(dialog, nullptr);
    for (const wchar_t* label : {L"TITLE", L"AUTHOR", L"CATEGORY"}) EXPECT_EQ(In(dialog, label)->GetText(), L"");
    EXPECT_TRUE(MessagesShown().empty());
    // This closes the dialog by its other button, btnclose instead of btnOK, and the main window
    // must be enabled again after either.
    ClickIn(dialog, L"btnclose");
    EXPECT_TRUE(MainEnabled());
}
