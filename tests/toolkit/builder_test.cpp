/*
 * Checks how layout XML becomes a tree of controls, from text in memory, from a plain file and
 * through a window being attached. The builder returns the root control, or null if the layout
 * cannot be used; size, caption and fonts go to the paint manager passed in. Element names the
 * toolkit does not know are offered to a callback. Resource path and archive are static settings,
 * so a test that changes them also affects later loads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"
#include "tests/toolkit/test_window.h"
#include "toolkit/UIlib.h"

namespace {

// Fonts are numbered in order of appearance, so font="0" is the first one, while index -1 finds
// the one marked default. The title is written as character references and must arrive as U+5F00
// U+59CB.
const char* kLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="600,320" caption="0,0,0,32" roundcorner="5,5">
  <Font name="Tahoma,WenQuanYi Micro Hei" size="12"/>
  <Font name="Tahoma" size="14" bold="true" default="true"/>
  <VerticalLayout name="root" bkcolor="#FFF4F6F9" inset="2,2,2,2">
    <Label name="title" text="&#x5F00;&#x59CB;" height="32" font="0" textcolor="#FF334455"/>
    <Frame name="custom"/>
    <Unknown name="skipped"><Button name="insideUnknown"/></Unknown>
    <HorizontalLayout height="28" childpadding="4">
      <Button name="btnExcute" text="Start" width="80" enabled="false"/>
      <Combo name="cmb" selectedid="1">
        <ListLabelElement text="zero"/><ListLabelElement text="one"/>
      </Combo>
    </HorizontalLayout>
  </VerticalLayout>
</Window>)";

class FrameCallback : public IDialogBuilderCallback {
public:
    // Returning null makes the builder skip the element. The names asked for are Frame and Unknown
    // only: built-in elements are not offered, nor is the Button inside the skipped element.
    CControlUI* MakeCustomControl(std::wstring_view className) override {
        asked.emplace_back(className);
        return className == L"Frame" ? new CContainerUI() : nullptr;
    }
    std::vector<std::wstring> asked;
};

}  // namespace

TEST(DialogBuilder, BuildsTheTreeAndTheWindowAttributes) {
    CPaintManagerUI pm;
    FrameCallback callback;
    CDialogBuilder builder;
    // The caller owns the returned tree, hence the unique_ptr.
    std::unique_ptr<CControlUI> root(builder.CreateFromText(kLayout, &callback, &pm));
    ASSERT_TRUE(root);
    EXPECT_EQ(pm.GetInitSize().cx, 600);
    EXPECT_EQ(pm.GetCaptionRect(), (UiRect{0, 0, 0, 32}));
    EXPECT_EQ(pm.GetRoundCorner().cx, 5);
    ASSERT_EQ(pm.GetFontCount(), 2);
    EXPECT_EQ(pm.GetFontInfo(-1).size, 14) << "the font marked default";
    EXPECT_EQ(pm.GetFontInfo(0).faces, L"Tahoma,WenQuanYi Micro Hei");

    EXPECT_EQ(root->FindControlByName(L"title")->GetText(), L"\u5f00\u59cb");
    EXPECT_EQ(root->FindControlByName(L"custom")->GetClass(), L"ContainerUI");
    EXPECT_EQ(root->FindControlByName(L"skipped"), nullptr);
    EXPECT_EQ(root->FindControlByName(L"insideUnknown"), nullptr) << "an unknown element is skipped with its children";
    EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"Frame", L"Unknown"}));
    EXPECT_FALSE(root->FindControlByName(L"btnExcute")->IsEnabled());
    auto* combo = static_cast<CComboUI*>(root->FindControlByName(L"cmb"));
    EXPECT_EQ(combo->GetCount(), 2);
    // The selectedid attribute stands before the items in the XML, yet it must take effect on
    // them: index 1 is the second item, "one".
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetText(), L"one");
}

TEST(DialogBuilder, RefusesBrokenLayouts) {
    CDialogBuilder builder;
    // Three different faults: a tag that is not closed, a window holding nothing but a font, and a
    // root element that is unknown.
    EXPECT_EQ(builder.CreateFromText("<Window><Label></Window>"), nullptr);
    EXPECT_EQ(builder.CreateFromText("<Window><Font name=\"a\"/></Window>"), nullptr)
        << "a window needs a root control";
    EXPECT_EQ(builder.CreateFromText("<Nothing/>"), nullptr);
}

TEST(DialogBuilder, ReadsLayoutsFromTheResourceFolderOrTheSelectedArchive) {
    const test_support::ScratchFolder scratch("qm-toolkit-builder");
    const std::filesystem::path& folder = scratch.folder();
    { std::ofstream(folder / "one.xml") << "<Label name=\"fromFolder\"/>"; }
    CPaintManagerUI::SetResourcePath(folder.wstring());
    // An empty archive name makes the builder read plain files from the resource path.
    CPaintManagerUI::SetResourceZip(L"");
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> plain(builder.Create(L"one.xml"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetName(), L"fromFolder");

    // An archive that does not exist gives no layout, even though the plain file does.
    CPaintManagerUI::SetResourceZip(L"missing.zip");
    EXPECT_EQ(builder.Create(L"one.xml"), nullptr);
    // With the archive cleared, the null for two.xml can only come from the missing file. It also
    // leaves no archive selected for later tests.
    CPaintManagerUI::SetResourceZip(L"");
    EXPECT_EQ(builder.Create(L"two.xml"), nullptr);
}

TEST(DialogBuilder, AttachingSendsWindowInit) {
    TestWindow window(kLayout);
    window.Open(600, 320);
    EXPECT_TRUE(window.seen.empty()) << "windowinit travels through the message loop";
    EXPECT_TRUE(UiHeadless::PumpMessages());
    ASSERT_EQ(window.Types(), (std::vector<std::wstring>{L"windowinit"}));
    EXPECT_EQ(window.seen[0].sender, L"root");
    EXPECT_EQ(window.Find(L"btnExcute")->GetPos().Width(), 80);
    // The root fills 600 by 320. Its inset of 2 leaves x from 2 to 598, and the title's height of
    // 32 below y = 2 ends at 34.
    EXPECT_EQ(window.Find(L"title")->GetPos(), (UiRect{2, 2, 598, 34}));
}
