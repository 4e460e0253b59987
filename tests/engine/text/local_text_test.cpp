/*
 * Checks the look-up of interface texts by language and numeric id, including ids without a text,
 * buffers that are too small and the choice of language. The language is state shared by the whole
 * process, so a test sets it before looking anything up and the fixture clears it afterwards. Most
 * tests run against the table compiled into the program. Platform-specific tests cover the printed
 * message box and, on Windows, the same texts read from resources.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "engine/text/compiled_text_table.h"
#include "engine/text/local_text.h"

namespace quillmark::text {
namespace {

class LocalTextTest : public ::testing::Test {
protected:
    // Zero means that no language is chosen. Without this reset the last language of one test
    // would carry over into the next.
    void TearDown() override { SetTextLangId(0); }
};

TEST_F(LocalTextTest, LooksUpTheCurrentLanguage) {
    struct Case {
        int lang_id;
        int id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {kLangEnglish, 234, L"Cancel"},
        {kLangJapanese, 234, L"キャンセル"},
        {kLangChinese, 234, L"取消"},
        {kLangEnglish, 166, L"Success!"},
        {kLangJapanese, 166, L"変換終了"},
        {kLangChinese, 166, L"转换完成"},
        {kLangChinese, 300, L"x-Quillmark"},
        {kLangJapanese, 302, L"doc\\x-Quillmark_jp.doc"},
        {kLangEnglish, 232, L"Open password and Permission password can't be the same,\n please try again."},
        // Nothing chosen yet reads the English table.
        {0, 238, L"Failed!"},
    };
    for (const Case& c : cases) {
        SetTextLangId(c.lang_id);
        EXPECT_EQ(LocalText(c.id), c.text) << c.lang_id << " " << c.id;
    }
}

// Ids 144 and 159 are the first and last entries of one block of 16.
TEST_F(LocalTextTest, FindsBothEndsOfABlockAndGivesEmptyTextForAGapInIt) {
    SetTextLangId(kLangEnglish);
    EXPECT_EQ(LocalText(144), L"Invalid AppleWorks file!");
    EXPECT_EQ(LocalText(159), L"Unencrypted");
    // The buffer starts filled so that an empty text is seen to be written: a gap inside an
    // existing block returns 1 and stores just the terminator.
    wchar_t buffer[8] = {L'z', L'z'};
    EXPECT_EQ(LoadLocalText(buffer, 8, 145), 1);
    EXPECT_STREQ(buffer, L"");
}

TEST_F(LocalTextTest, AMissingBlockLeavesTheBufferUntouched) {
    SetTextLangId(kLangEnglish);
    wchar_t buffer[4] = {L'a', L'b', L'c', L'\0'};
    // No block holds id 5, so the result is 0 and the buffer keeps its content, unlike the gap
    // case above. A caller can tell the two apart by the result.
    EXPECT_EQ(LoadLocalText(buffer, 4, 5), 0);
    EXPECT_STREQ(buffer, L"abc");
    SetTextLangId(1031);  // a language without a table
    EXPECT_EQ(LoadLocalText(buffer, 4, 166), 0);
}

TEST_F(LocalTextTest, ALongTextIsCutToCapacityLessOneAndTerminated) {
    SetTextLangId(kLangEnglish);
    wchar_t buffer[6];
    // Only five of the six characters are offered as capacity. Four letters and the terminator
    // fill them, and the # in the sixth shows that nothing was written past the end.
    std::wmemset(buffer, L'#', 6);
    EXPECT_EQ(LoadLocalText(buffer, 5, 166), 1);
    EXPECT_STREQ(buffer, L"Succ");
    EXPECT_EQ(buffer[5], L'#');
}

TEST_F(LocalTextTest, EveryIdHasItsTextInAllThreeLanguages) {
    int per_language[3] = {};
    for (size_t i = 0; i < kCompiledTextCount; ++i) {
        const CompiledText& row = kCompiledTexts[i];
        ASSERT_GT(std::wcslen(row.text), 0u) << row.id;
        // Any row that is neither English nor Japanese counts as Chinese. The totals are compared,
        // not the ids, so a missing text shows up as unequal counts.
        per_language[row.lang_id == kLangEnglish ? 0 : row.lang_id == kLangJapanese ? 1 : 2]++;
    }
    EXPECT_EQ(per_language[0], per_language[1]);
    EXPECT_EQ(per_language[0], per_language[2]);
    SetTextLangId(kLangEnglish);
    for (int id = 293; id <= 299; ++id) EXPECT_FALSE(LocalText(id).empty()) << id;
}

TEST_F(LocalTextTest, WorkersTakeTheLanguageOfTheInterface) {
    // Interface languages are numbered 1 to 3 and map to the look-up ids in the order Chinese,
    // English, Japanese.
    const struct {
        int ui_language;
        int lang_id;
    } cases[] = {{1, kLangChinese}, {2, kLangEnglish}, {3, kLangJapanese}};
    for (const auto& c : cases) {
        SetUiLanguage(c.ui_language);
        RefreshTextLangIdFromUiLanguage();
        EXPECT_EQ(TextLangId(), c.lang_id);
    }
    // The expectation below relies on the last case having left Japanese in place, so reordering
    // the cases changes what it must be.
    SetUiLanguage(0);
    RefreshTextLangIdFromUiLanguage();
    EXPECT_EQ(TextLangId(), kLangJapanese) << "no interface language leaves the look-up language as it was";
}

#if !defined(_WIN32)
// Without a window system the box goes to standard error and a question
// gets the answer that changes nothing.
TEST_F(LocalTextTest, AMessageWithoutWindowsIsPrintedWithItsTitle) {
    SetTextLangId(kLangEnglish);
    ::testing::internal::CaptureStderr();
    // Title id 0 falls back to the title "Wrong". Style 0 has just an OK button and returns 1,
    // while style 1 adds Cancel and returns 2, so a question is declined.
    EXPECT_EQ(ShowLocalMessage(nullptr, 238, 0, 0), 1);
    EXPECT_EQ(ShowLocalMessage(nullptr, 237, 217, 1), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Wrong: Failed!\nNotice: Output position have the same file, whether to cover?\n");
}
#endif

#if defined(_WIN32)
// The window program reads the generated resource script compiled into it;
// it must give exactly what the compiled-in table gives.
TEST_F(LocalTextTest, ResourceTablesMatchTheCompiledTable) {
    for (size_t i = 0; i < kCompiledTextCount; ++i) {
        const CompiledText& row = kCompiledTexts[i];
        SetTextLangId(row.lang_id);
        // The source of the texts is a process-wide switch, so it is on just for this look-up and
        // off again before the comparison.
        UseExecutableResources(true);
        const std::wstring from_resources = LocalText(row.id);
        UseExecutableResources(false);
        EXPECT_EQ(from_resources, row.text) << row.lang_id << " " << row.id;
    }
    UseExecutableResources(true);
    SetTextLangId(kLangEnglish);
    wchar_t buffer[4] = {L'a', L'b', L'c', L'\0'};
    // The rules for a missing block and for a gap inside one must hold for resources as well.
    EXPECT_EQ(LoadLocalText(buffer, 4, 5), 0);
    EXPECT_EQ(LoadLocalText(buffer, 4, 145), 1);
    EXPECT_STREQ(buffer, L"");
    // TearDown resets the language but not this switch, so it has to be turned off here for the
    // tests that follow.
    UseExecutableResources(false);
}
#endif

}  // namespace
}  // namespace quillmark::text
