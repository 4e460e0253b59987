// The language dialog switching the interface while the program runs, and
// the About box's text.

#include <gtest/gtest.h>

#include "tests/shell/dialogs/dialog_fixture.h"

namespace {

using quillmark::text::LocalText;

class LanguageTest : public DialogTest {
protected:
    void SetUp() override { Open(); }
    // Language and skin archive are reached through free and static functions, so a switch
    // outlives the window. It is undone here for whichever test runs next.
    void TearDown() override { BackToEnglish(); }
    // Gives null when the dialog did not open. One test expects exactly that, so the null check is
    // left to the callers.
    KestWindowImplBase* OpenLanguage() {
        Command(L"menu_Language");
        return Dialog(L"LanguageChoose");
    }
};

}  // namespace

TEST_F(LanguageTest, SwitchingRebuildsTheMainWindowInTheChosenLanguageAndEmptiesTheList) {
    AddDocument("a.cwk");
    KestWindowImplBase* dialog = OpenLanguage();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(MainEnabled());
    auto* languages = In<CComboUI>(dialog, L"LanguageSel");
    EXPECT_EQ(languages->GetCurSel(), 0) << "the first language, whatever is current";
    languages->SelectItem(2);
    ClickIn(dialog, L"savebtn");

    EXPECT_EQ(Dialog(L"LanguageChoose"), nullptr);
    EXPECT_TRUE(MainEnabled());
    // Item 2 is the third entry and gives language number 3: the number is one above the combo's
    // index.
    EXPECT_EQ(quillmark::text::UiLanguage(), 3);
    EXPECT_EQ(quillmark::text::TextLangId(), quillmark::text::kLangJapanese);
    EXPECT_EQ(CPaintManagerUI::GetResourceZip(), L"PlumeSkin+icon_jp.zip");
    EXPECT_EQ(Find(L"btnExcute")->GetText(), L"実行");
    EXPECT_EQ(engine.files.Count(), 0u);
    EXPECT_EQ(List()->GetCount(), 0);

    // Pressed without a change, the first item applies: Chinese.
    dialog = OpenLanguage();
    ASSERT_NE(dialog, nullptr);
    ClickIn(dialog, L"savebtn");
    EXPECT_EQ(quillmark::text::TextLangId(), quillmark::text::kLangChinese);
    EXPECT_EQ(Find(L"btnExcute")->GetText(), L"开始转换");
}

TEST_F(LanguageTest, CancelChangesNothing) {
    AddDocument("a.cwk");
    KestWindowImplBase* dialog = OpenLanguage();
    ASSERT_NE(dialog, nullptr);
    // Selecting an item must apply nothing by itself; the change waits for the save button.
    In<CComboUI>(dialog, L"LanguageSel")->SelectItem(2);
    ClickIn(dialog, L"cancelbtn");
    EXPECT_TRUE(MainEnabled());
    EXPECT_EQ(quillmark::text::TextLangId(), quillmark::text::kLangEnglish);
    EXPECT_EQ(CPaintManagerUI::GetResourceZip(), L"PlumeSkin+icon_en.zip");
    // A rebuild would have emptied the list, so the one remaining file shows that none took place.
    EXPECT_EQ(engine.files.Count(), 1u);
}

TEST_F(LanguageTest, IsNotOfferedWhileARunIsUnderWay) {
    // The run is claimed through the flag alone, and no worker is started. The last check shows
    // that the refused command did not leave the main window disabled behind a dialog that never
    // came.
    window->IsRunning() = 1;
    EXPECT_EQ(OpenLanguage(), nullptr);
    window->IsRunning() = 0;
    EXPECT_TRUE(MainEnabled());
}

TEST_F(LanguageTest, AboutShowsItsParagraphsWithTheFifthBeforeTheFourth) {
    Command(L"menu_About");
    KestWindowImplBase* dialog = Dialog(L"KestAboutDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(MainEnabled());
    std::wstring expected;
    // The seven paragraphs are joined with nothing between them, 297 standing ahead of 296.
    for (int id : {293, 294, 295, 297, 296, 298, 299}) expected += LocalText(id);
    EXPECT_EQ(In(dialog, L"view_richedit")->GetText(), expected);
    ClickIn(dialog, L"closebtn");
    EXPECT_EQ(Dialog(L"KestAboutDialog"), nullptr);
    EXPECT_TRUE(MainEnabled());
}
