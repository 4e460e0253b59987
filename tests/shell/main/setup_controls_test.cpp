/*
 * Checks the output folder, encoding, byte order and time option of the main window in both
 * directions: stored settings to controls at opening, and controls back to the file on a click, a
 * choice or closing. Settings must be written before Open, which reads them. Tests that go through
 * several cases close the window and pump before the next one. The remaining tests read the list's
 * cells and rebuild the window for another language.
 */
#include "tests/shell/main/main_window_fixture.h"

namespace {

std::wstring Text(CControlUI* control) { return control->GetText(); }

}  // namespace

TEST_F(MainWindowTest, WithoutSettingsFilesTheDefaultsShow) {
    Open();
    // Item 1 is the desktop folder. Its path is shown read-only and the browse button stays off,
    // because browsing belongs to item 3.
    EXPECT_EQ(Find<CComboUI>(L"cmbFolderSet")->GetCurSel(), 1);
    EXPECT_EQ(Text(Find(L"edOutPath")), scratch.Wide("Desktop"));
    EXPECT_TRUE(Find<CEditUI>(L"edOutPath")->IsReadOnly());
    EXPECT_FALSE(Find(L"BtnOutPath")->IsEnabled());
    EXPECT_EQ(Find<CComboUI>(L"ComboUI2")->GetCurSel(), 3);
    // Shift_JIS has no byte order to choose, which is why both options below are unselected and do
    // not take the mouse.
    EXPECT_EQ(Text(Find(L"ComboUI1")), L"Shift_JIS");
    for (const wchar_t* name : {L"OptionBig", L"OptionLittle"}) {
        EXPECT_FALSE(Find<COptionUI>(name)->IsSelected()) << UiUtf8FromWide(name);
        EXPECT_FALSE(Find(name)->IsMouseEnabled()) << UiUtf8FromWide(name);
    }
    EXPECT_FALSE(Find<COptionUI>(L"opAddTimeToEnd")->IsSelected());
    EXPECT_EQ(List()->GetCount(), 0);
    EXPECT_TRUE(UiHeadless::AcceptsDrops(window->GetHWND()));
    // A double click on the caption would maximise a window with a maximise box.
    EXPECT_EQ(UiHeadless::Style(window->GetHWND()) & (WS_CAPTION | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
}

TEST_F(MainWindowTest, StoredOutputFolderChoosesTheFolderItem) {
    struct Case {
        std::string stored;
        int item;
        std::wstring shown;
    };
    const std::string base = scratch.path().string();
    // The stored path is compared with the desktop and documents folders despite its trailing
    // slash. A path that matches neither selects item 3, and the field then shows the item's label
    // instead of the path.
    const Case cases[] = {
        {base + "/Desktop/", 1, scratch.Wide("Desktop")},
        {base + "/Documents/", 2, scratch.Wide("Documents")},
        {base + "/elsewhere/", 3, L"Specified folder"},
    };
    for (const Case& c : cases) {
        WriteWorkDirSettings("[OutputPath]\nFilePath=" + c.stored + "\n");
        Open();
        EXPECT_EQ(Find<CComboUI>(L"cmbFolderSet")->GetCurSel(), c.item) << c.stored;
        EXPECT_EQ(Text(Find(L"edOutPath")), c.shown) << c.stored;
        EXPECT_EQ(Find(L"BtnOutPath")->IsEnabled(), c.item == 3);
        // Ends this case's window before Open replaces it; the pump lets the close finish.
        UiHeadless::Send(window->GetHWND(), WM_CLOSE);
        Pump();
    }
}

TEST_F(MainWindowTest, DocumentsFolderMatchesIgnoringCase) {
    services.documents = scratch.Wide("Documents");
    std::string stored = scratch.path().string() + "/DOCUMENTS/";
    WriteWorkDirSettings("[OutputPath]\nFilePath=" + stored + "\n");
    Open();
    EXPECT_EQ(Find<CComboUI>(L"cmbFolderSet")->GetCurSel(), 2);
}

TEST_F(MainWindowTest, AddTimeIsOnOnlyForExactlyTrue) {
    for (const char* value : {"True", "true"}) {
        // Written again for each value, because closing the previous window stores settings in
        // this same file.
        WriteSettings(std::string("[MoreSet]\nAddTime=") + value + "\n");
        Open();
        EXPECT_EQ(Find<COptionUI>(L"opAddTimeToEnd")->IsSelected(), std::string(value) == "True") << value;
        UiHeadless::Send(window->GetHWND(), WM_CLOSE);
        Pump();
    }
}

TEST_F(MainWindowTest, StoredEncodingAndByteOrderAreShown) {
    struct Case {
        std::string setting;
        std::wstring encoding;
        bool big, little, offered;
    };
    // pDefLangName picks the group and pGroupName the encoding within it: 0 and 3 give the fourth
    // entry of group 0, UTF-16. A stored BigEndian=True has no effect on UTF-8 or GB18030, which
    // offer no byte order.
    const Case cases[] = {
        {"pDefLangName=0\npGroupName=3\nBigEndian=False\nLittleEndian=True\n", L"UTF-16", false, true, true},
        {"pDefLangName=0\npGroupName=0\n", L"ISO-10646-UCS-2", true, false, true},  // neither stored: big-endian
        {"pDefLangName=0\npGroupName=2\nBigEndian=True\n", L"UTF-8", false, false, false},
        {"pDefLangName=1\npGroupName=1\nBigEndian=True\n", L"GB18030", false, false, false},
    };
    for (const Case& c : cases) {
        WriteSettings("[Setting]\n" + c.setting);
        Open();
        EXPECT_EQ(Text(Find(L"ComboUI1")), c.encoding) << c.setting;
        EXPECT_EQ(Find<COptionUI>(L"OptionBig")->IsSelected(), c.big) << c.setting;
        EXPECT_EQ(Find<COptionUI>(L"OptionLittle")->IsSelected(), c.little) << c.setting;
        EXPECT_EQ(Find(L"OptionBig")->IsMouseEnabled(), c.offered) << c.setting;
        UiHeadless::Send(window->GetHWND(), WM_CLOSE);
        Pump();
    }
}

TEST_F(MainWindowTest, ByteOrderComesBackFromTheStartUpValuesNotTheLastClick) {
    WriteSettings("[Setting]\npDefLangName=0\npGroupName=3\nBigEndian=True\nLittleEndian=False\n");
    Open();
    auto* encodings = Find<CComboUI>(L"ComboUI1");
    // Changes the option and the file but not the values read at start-up. Those still say
    // big-endian, and they are what returns when UTF-16 is selected again below.
    Click(L"OptionLittle");
    EXPECT_TRUE(Find<COptionUI>(L"OptionLittle")->IsSelected());
    EXPECT_NE(Settings().find("LittleEndian=True"), std::string::npos) << "a byte-order click is stored at once";

    encodings->SelectItem(2);  // UTF-8: no byte order
    EXPECT_FALSE(Find<COptionUI>(L"OptionBig")->IsSelected());
    EXPECT_FALSE(Find<COptionUI>(L"OptionLittle")->IsSelected());
    EXPECT_FALSE(Find(L"OptionLittle")->IsMouseEnabled());
    encodings->SelectItem(3);  // UTF-16 again
    EXPECT_TRUE(Find<COptionUI>(L"OptionBig")->IsSelected());
    EXPECT_FALSE(Find<COptionUI>(L"OptionLittle")->IsSelected());
}

TEST_F(MainWindowTest, GroupChoiceRefillsTheEncodings) {
    Open();
    auto* groups = Find<CComboUI>(L"ComboUI2");
    auto* encodings = Find<CComboUI>(L"ComboUI1");
    struct Case {
        int group;
        std::vector<std::wstring> names;
    };
    // Group 0 comes last on purpose of the final check: it leaves UCS-2 selected, the encoding for
    // which the byte order must be offered.
    const Case cases[] = {
        {1, {L"ChineseGBK", L"GB18030"}},
        {2, {L"ChineseBIG5"}},
        {4, {L"ISO-8859-1"}},
        {5, {L"KoreanKSC"}},
        {0, {L"ISO-10646-UCS-2", L"ISO-10646-UCS-4", L"UTF-8", L"UTF-16"}},
    };
    for (const Case& c : cases) {
        groups->SelectItem(c.group);
        std::vector<std::wstring> names;
        for (int i = 0; i < encodings->GetCount(); ++i) names.push_back(encodings->GetItemAt(i)->GetText());
        EXPECT_EQ(names, c.names) << c.group;
        // Whatever was selected before, a refill starts again at the first encoding.
        EXPECT_EQ(encodings->GetCurSel(), 0);
    }
    EXPECT_TRUE(Find(L"OptionBig")->IsMouseEnabled()) << "UCS-2 offers the byte order";
}

TEST_F(MainWindowTest, FolderItemsFillTheOutputField) {
    Open();
    auto* folders = Find<CComboUI>(L"cmbFolderSet");
    folders->SelectItem(0);
    EXPECT_EQ(Text(Find(L"edOutPath")), L"The same folder");
    // Choosing the source's own folder switches the time option on and stores it at once, without
    // a click on the option.
    EXPECT_TRUE(Find<COptionUI>(L"opAddTimeToEnd")->IsSelected()) << "beside the source the time keeps names apart";
    EXPECT_NE(Settings().find("AddTime=True"), std::string::npos);
    folders->SelectItem(2);
    EXPECT_EQ(Text(Find(L"edOutPath")), scratch.Wide("Documents"));
    EXPECT_FALSE(Find(L"BtnOutPath")->IsEnabled());
    folders->SelectItem(3);
    EXPECT_EQ(Text(Find(L"edOutPath")), L"Specified folder");
    // Fatal, because the click below would do nothing on a disabled button and the later checks
    // would mislead.
    ASSERT_TRUE(Find(L"BtnOutPath")->IsEnabled());

    services.folderAnswer = scratch.Wide("chosen");
    Click(L"BtnOutPath");
    EXPECT_EQ(Text(Find(L"edOutPath")), scratch.Wide("chosen"));
    EXPECT_EQ(services.folderTitles.back(), L"Add folder:");
    // The option is still on from item 0 above, so this click turns it off and stores False.
    Click(L"opAddTimeToEnd");
    EXPECT_NE(Settings().find("AddTime=False"), std::string::npos);
}

TEST_F(MainWindowTest, ClosingStoresTheOutputFolderAndTheEncodingChoice) {
    Open();
    // The group has to be chosen first, since choosing it resets the encoding to item 0. Item 1 of
    // group 1 is GB18030.
    Find<CComboUI>(L"ComboUI2")->SelectItem(1);
    Find<CComboUI>(L"ComboUI1")->SelectItem(1);
    // Kept before the click, so that the closed window can still be asked about by its handle.
    HWND handle = window->GetHWND();
    Click(L"closebtn");
    Pump();
    EXPECT_FALSE(UiHeadless::Exists(handle));
    std::string settings = Settings();
    EXPECT_NE(settings.find("FileOutPutPath=" + scratch.path().string() + "/Desktop"), std::string::npos) << settings;
    EXPECT_NE(settings.find("pGroupName=1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("pDefLangName=1"), std::string::npos) << settings;
}

TEST_F(MainWindowTest, ListCellsShowTheEntryTextsLiterally) {
    Open();
    // The %s would be replaced or misread if a cell's text were used as a format string; it must
    // come through unchanged.
    AddDocument("100%s done.cwk");
    ASSERT_EQ(List()->GetCount(), 1);
    EXPECT_EQ(Cell(0, 0), L"100%s done.cwk");
    EXPECT_EQ(Cell(0, 1), L"Unencrypted");
    EXPECT_EQ(Cell(0, 2), L"Waiting conversion");
    // The folder column keeps its trailing separator, so folder and name join without adding one.
    EXPECT_EQ(Cell(0, 3), scratch.Wide("docs") + L"/");
    EXPECT_EQ(Cell(0, 4), L"");
}

TEST_F(MainWindowTest, RebuildingForAnotherLanguageEmptiesTheList) {
    Open();
    AddDocument("a.cwk");
    // Archive and language are both switched before the message, because the rebuild takes its
    // skin and texts from them.
    CPaintManagerUI::SetResourceZip(L"PlumeSkin+icon_jp.zip");
    quillmark::text::SetUiLanguage(3);
    UiHeadless::Send(window->GetHWND(), WM_RELOADSKIN);
    EXPECT_EQ(List()->GetCount(), 0);
    EXPECT_EQ(engine.files.Count(), 0u);
    EXPECT_EQ(Text(Find(L"btnExcute")), L"\u5b9f\u884c");
    // The output field is filled again after the rebuild, still with the desktop path and not left
    // empty.
    EXPECT_EQ(Text(Find(L"edOutPath")), scratch.Wide("Desktop"));
    // Both settings outlive this window, so English is put back for whatever runs next.
    CPaintManagerUI::SetResourceZip(L"PlumeSkin+icon_en.zip");
    quillmark::text::SetUiLanguage(2);
}
