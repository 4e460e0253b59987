// Every skin archive holds every layout, each builds, and each has the controls
// the windows look up by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/UIlib.h"

namespace {

// One layout file and the control names that must be found in the tree built from it. A name added
// here is checked in all three archives.
struct LayoutNames {
    const wchar_t* file;
    std::vector<const wchar_t*> names;
};

const LayoutNames kLayouts[] = {
    {L"plumemain+list.xml",
     {L"closebtn",      L"minbtn",     L"menubtn",        L"filelist",     L"btnExcute",    L"cmbFolderSet",
      L"edOutPath",     L"BtnOutPath", L"opAddTimeToEnd", L"btnAddFile",   L"btnAddFolder", L"btnRemoveSel",
      L"btnRemoveAll",  L"btnUp",      L"btnDown",        L"BtnDetailSet", L"BtnMore",      L"hbtnFilename",
      L"hbtnEncrypted", L"hbtnState",  L"hbtnFilePath"}},
    {L"TidalSet.xml", {L"ComboUI1", L"ComboUI2", L"OptionBig", L"OptionLittle"}},
    {L"kestsetstate3.xml", {L"ComboUI1", L"ComboUI2", L"closebtn", L"cancelbtn", L"savebtn"}},
    {L"OutDetail.xml",
     {L"EdOP", L"EdConfirmOP", L"Textcon2", L"EdUP", L"EdConfirmUP", L"Textcon1", L"OpLineOut", L"OpOP", L"OpUP",
      L"btnclose", L"btnCancel", L"BtnStoreSet"}},
    {L"Password.xml", {L"inputpw", L"Cancel", L"closebtn"}},
    {L"FileInfo.xml",
     {L"TITLE", L"AUTHOR", L"KEYWORD", L"SUBJECT", L"COMMENT", L"MANAGER", L"COMPANY", L"CATEGORY", L"btnclose",
      L"btnOK"}},
    {L"LanguageChoose.xml", {L"LanguageSel", L"savebtn", L"closebtn", L"cancelbtn"}},
    {L"about_wnd.xml", {L"view_richedit", L"closebtn"}},
    {L"sys_menu.xml", {L"menu_Help", L"menu_About", L"menu_Language"}},
    {L"list_menu1.xml",
     {L"menu_Up", L"menu_Down", L"menu_Decrypt", L"menu_FileInfo", L"menu_DeleteThis", L"menu_DeleteAll"}},
};

// The main layout's custom frame stands for the encoding layout.
class TidalSetCallback : public IDialogBuilderCallback {
public:
    // Builds the encoding layout inside a new container, which the outer builder puts where the
    // custom element stands. For other class names null tells the builder that nothing was made
    // here.
    CControlUI* MakeCustomControl(std::wstring_view className) override {
        if (className != L"TidalSet") return nullptr;
        auto* frame = new CContainerUI();
        CDialogBuilder builder;
        frame->Add(builder.Create(L"TidalSet.xml"));
        return frame;
    }
};

// One archive and the text its start button must show.
struct SkinCase {
    const wchar_t* archive;
    const wchar_t* startCaption;
};

class Skin : public ::testing::TestWithParam<SkinCase> {
protected:
    // Both settings are static calls, so they reach the builders in the tests without being passed
    // to them, and they outlast the fixture object.
    void SetUp() override {
        CPaintManagerUI::SetResourcePath(UiWideFromUtf8(QM_SKIN_DIR));
        CPaintManagerUI::SetResourceZip(GetParam().archive);
    }
    void TearDown() override { CPaintManagerUI::SetResourceZip(L""); }
};

}  // namespace

TEST_P(Skin, HoldsEveryLayoutWithItsControls) {
    for (const LayoutNames& layout : kLayouts) {
        // A new manager for each layout keeps the initial size read below from being one left by
        // an earlier layout. Manager, callback and builder are declared before root, so the
        // control tree is destroyed first, while they still exist.
        CPaintManagerUI pm;
        TidalSetCallback callback;
        CDialogBuilder builder;
        std::unique_ptr<CControlUI> root(builder.Create(layout.file, {}, &callback, &pm));
        // A layout that does not build ends the test for this archive, while a missing name below
        // is only noted, so one run lists all the missing names of a layout.
        ASSERT_TRUE(root) << layout.file;
        for (const wchar_t* name : layout.names) {
            EXPECT_NE(root->FindControlByName(name), nullptr) << layout.file << ": " << UiUtf8FromWide(name);
        }
        // The wstring makes this a comparison of characters; two plain pointers would be compared
        // by address.
        if (layout.file == std::wstring(L"plumemain+list.xml")) {
            EXPECT_EQ(pm.GetInitSize().cx, 600);
            EXPECT_EQ(pm.GetInitSize().cy, 320);
            // The table lists ComboUI2 under TidalSet.xml and not under the main layout, so
            // finding it from this root shows that the callback's frame was put in.
            EXPECT_NE(root->FindControlByName(L"ComboUI2"), nullptr)
                << "the encoding frame is built into the main window";
            // The test adds no items itself, so these counts are what building the layout alone
            // puts into the boxes.
            auto* folders = static_cast<CComboUI*>(root->FindControlByName(L"cmbFolderSet"));
            EXPECT_EQ(folders->GetCount(), 4);
            EXPECT_EQ(static_cast<CComboUI*>(root->FindControlByName(L"ComboUI2"))->GetCount(), 6);
            EXPECT_EQ(static_cast<CComboUI*>(root->FindControlByName(L"ComboUI2"))->GetCurSel(), -1)
                << "the window selects the stored group itself and must hear that selection";
        }
    }
}

// Needs neither callback nor manager, because the start button belongs to the main layout itself
// and only its caption is read.
TEST_P(Skin, CaptionsAreInTheArchivesLanguage) {
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.Create(L"plumemain+list.xml"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindControlByName(L"btnExcute")->GetText(), GetParam().startCaption);
}

// Runs both tests once for each archive, six runs in all. The escapes keep the expected captions
// independent of the encoding the source is compiled in.
INSTANTIATE_TEST_SUITE_P(ThreeLanguages, Skin,
                         ::testing::Values(SkinCase{L"PlumeSkin+icon_cn.zip", L"\u5f00\u59cb\u8f6c\u6362"},
                                           SkinCase{L"PlumeSkin+icon_en.zip", L"Start"},
                                           SkinCase{L"PlumeSkin+icon_jp.zip", L"\u5b9f\u884c"}));
