/*
 * Puts entries into a FileList through AddFileEntry and then works the list's own commands, while
 * a FakeWindow records the rows, messages and redraws that follow. Entry builds the input; its
 * name and folder are what the duplicate rule compares. The tests cover which folder spellings
 * count as one folder, the commands refused while a run holds the list, and lookups by name once
 * entries have moved. The text language is set by a global call, so the test that changes it also
 * puts it back.
 */
#include <gtest/gtest.h>

#include "engine/files/file_list.h"
#include "engine/text/local_text.h"
#include "tests/engine/support/fake_window.h"

namespace quillmark {
namespace {

using testing::FakeWindow;

FileEntry Entry(const std::wstring& name, const std::wstring& folder) {
    FileEntry entry;
    entry.name = name;
    entry.folder = folder;
    entry.encrypt_state = L"Unencrypted";
    return entry;
}

#if defined(_WIN32)
// A macro rather than a constant, because adjacent literals join at compile time: L"docs" SEP
// L"sub" is one literal.
#define SEP L"\\"
#else
#define SEP L"/"
#endif

TEST(AddFileEntry, LeavesOutDuplicatesWithoutARowOrAMessage) {
    const struct {
        const wchar_t* first_folder;
        const wchar_t* first_name;
        const wchar_t* second_folder;
        const wchar_t* second_name;
        size_t entries;
    } cases[] = {
        {L"docs" SEP, L"a.cwk", L"docs" SEP, L"a.cwk", 1},  // the same file twice
        {L"docs", L"a.cwk", L"docs" SEP, L"a.cwk", 1},      // a trailing separator makes no difference
        {L"docs" SEP SEP, L"a.cwk", L"docs", L"a.cwk", 1},  // nor do several
        {L"docs" SEP, L"A.CWK", L"docs" SEP, L"a.cwk", 2},  // names compare case-sensitively
        {L"docs" SEP, L"a.cwk", L"Docs" SEP, L"a.cwk", 2},  // and folders too
        {L"docs" SEP, L"a.cwk", L"docs2" SEP, L"a.cwk", 2},
    };
    for (const auto& c : cases) {
        FileList files;
        FakeWindow window;
        AddFileEntry(files, window, Entry(c.first_name, c.first_folder));
        AddFileEntry(files, window, Entry(c.second_name, c.second_folder));
        // A second entry that is dropped leaves one entry and one row; one that is kept gives two
        // of both. No message is expected either way, so a duplicate goes silently.
        EXPECT_EQ(files.Count(), c.entries);
        EXPECT_EQ(window.rows_added, static_cast<int>(c.entries));
        EXPECT_TRUE(window.messages.empty());
    }
}

// The folder spellings the file dialog, a drop and the folder browser give
// for one folder are one folder; anything else in the text tells two apart.
TEST(SameFolderText, SetsTrailingSeparatorsAside) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"docs", L"docs", true},
        {L"docs", L"docs" SEP, true},
        {L"docs" SEP, L"docs" SEP SEP, true},
        {SEP L"home" SEP L"docs", SEP L"home" SEP L"docs" SEP, true},
        {SEP, SEP SEP, true},  // the root
        {SEP, L"", false},
        {L"docs", L"Docs" SEP, false},  // letter case counts
        {L"docs", L"docs2", false},
        {L"docs", L"doc", false},
        {L"docs", L"docs" SEP L"sub", false},
        {L"docs", SEP L"docs", false},
        {L"docs ", L"docs", false},
#if defined(_WIN32)
        {L"C:\\docs", L"C:\\docs/", true},  // Windows takes both slashes
        {L"C:\\", L"C:", true},
        {L"C:\\docs", L"C:/docs", false},
#else
        {L"docs", L"docs\\", false},  // a backslash is part of a POSIX name
#endif
    };
    for (const auto& c : cases) {
        // PrintToString puts the text in quotes, so a trailing space or separator can be seen in
        // the failure message.
        EXPECT_EQ(SameFolderText(c.a, c.b), c.same)
            << ::testing::PrintToString(std::wstring(c.a)) << " and " << ::testing::PrintToString(std::wstring(c.b));
        // Swapping the arguments catches a comparison that strips separators from one side only.
        EXPECT_EQ(SameFolderText(c.b, c.a), c.same);
    }
}

TEST(AddFileEntry, AddsWaitingForConversionInTheCurrentLanguage) {
    FileList files;
    FakeWindow window;
    text::SetTextLangId(text::kLangJapanese);
    AddFileEntry(files, window, Entry(L"a.cwk", L"docs" SEP));
    // Reset before the first ASSERT, which would leave the test early and let later tests run in
    // Japanese. It also shows that the status text is fixed when the entry is added: it stays
    // Japanese after the language changes.
    text::SetTextLangId(0);
    ASSERT_TRUE(files.At(0).has_value());
    EXPECT_EQ(files.At(0)->status, L"変換待ち");
    EXPECT_FALSE(files.At(1).has_value());
}

TEST(FileList, KeepsItsOrderWhileARunHoldsIt) {
    FileList files;
    FakeWindow window;
    AddFileEntry(files, window, Entry(L"b.cwk", L"d" SEP));
    AddFileEntry(files, window, Entry(L"a.cwk", L"d" SEP));
    files.HoldForRun(true);
    EXPECT_FALSE(files.RemoveAt(0));
    EXPECT_FALSE(files.Move(0, 1));
    EXPECT_FALSE(files.Clear());
    EXPECT_FALSE(files.Sort([](const FileEntry& a, const FileEntry& b) { return a.name < b.name; }));
    // A drop during a run still appends, after the entries the run addresses.
    AddFileEntry(files, window, Entry(L"c.cwk", L"d" SEP));
    EXPECT_EQ(files.Count(), 3u);
    // b.cwk still comes first, so the refused Sort and Move changed nothing.
    EXPECT_EQ(files.At(0)->name, L"b.cwk");
    files.HoldForRun(false);
    EXPECT_TRUE(files.Sort([](const FileEntry& a, const FileEntry& b) { return a.name < b.name; }));
    EXPECT_EQ(files.At(0)->name, L"a.cwk");
    // The order goes from a, b, c to b, c, a: the entry is taken out and put in at its new
    // position, not swapped with the one there.
    EXPECT_TRUE(files.Move(0, 2));
    EXPECT_EQ(files.At(2)->name, L"a.cwk");
    EXPECT_TRUE(files.RemoveAt(2));
    // Two entries are left, so index 2 is now past the end and is refused.
    EXPECT_FALSE(files.RemoveAt(2));
    EXPECT_TRUE(files.Clear());
    EXPECT_EQ(files.Count(), 0u);
}

// The duplicate rule looks entries up by name; the positions it keeps must
// follow every command that moves entries.
TEST(FileList, FindsDuplicatesAfterEntriesMoved) {
    FileList files;
    FakeWindow window;
    for (const wchar_t* name : {L"c.cwk", L"a.cwk", L"b.cwk", L"a.cwk"})
        AddFileEntry(files, window, Entry(name, L"d" SEP));
    AddFileEntry(files, window, Entry(L"a.cwk", L"e" SEP));
    ASSERT_EQ(files.Count(), 4u) << "one a.cwk per folder";
    // Makes the folder test that Listed and AppendUnlessListed take. It compares exactly, so the
    // folder must be spelt as it was stored, with its separator.
    auto in = [](const wchar_t* folder) { return [folder](const std::wstring& listed) { return listed == folder; }; };
    // a(d) a(e) b(d) c(d), then a(e) b(d) c(d) a(d), then b(d) c(d) a(d).
    EXPECT_TRUE(files.Sort([](const FileEntry& a, const FileEntry& b) { return a.name < b.name; }));
    EXPECT_TRUE(files.Move(0, 3));
    EXPECT_TRUE(files.RemoveAt(0));
    EXPECT_EQ(files.At(2)->name, L"a.cwk");
    EXPECT_TRUE(files.Listed(L"a.cwk", in(L"d" SEP)));
    EXPECT_FALSE(files.Listed(L"a.cwk", in(L"e" SEP)));
    EXPECT_TRUE(files.Listed(L"c.cwk", in(L"d" SEP)));
    // a(e) was removed above, so it may be listed again, but only once.
    EXPECT_TRUE(files.AppendUnlessListed(Entry(L"a.cwk", L"e" SEP), in(L"e" SEP)));
    EXPECT_FALSE(files.AppendUnlessListed(Entry(L"a.cwk", L"e" SEP), in(L"e" SEP)));
    EXPECT_TRUE(files.Clear());
    // Clear has to empty the lookup by name along with the entries, or a cleared file could not be
    // added again.
    EXPECT_FALSE(files.Listed(L"a.cwk", in(L"d" SEP)));
}

TEST(ResetStatuses, PutsEveryEntryBackToWaitingAndRedraws) {
    FileList files;
    FakeWindow window;
    AddFileEntry(files, window, Entry(L"a.cwk", L"d" SEP));
    AddFileEntry(files, window, Entry(L"b.cwk", L"d" SEP));
    ASSERT_TRUE(files.SetStatus(0, L"Success!"));
    ASSERT_TRUE(files.SetStatus(1, L"Failed!"));
    EXPECT_FALSE(files.SetStatus(2, L"Failed!"));
    ResetStatuses(files, window);
    EXPECT_EQ(files.At(0)->status, L"Waiting conversion");
    EXPECT_EQ(files.At(1)->status, L"Waiting conversion");
    // One redraw serves the whole list, however many entries were reset.
    EXPECT_EQ(window.redraws, 1);
}

}  // namespace
}  // namespace quillmark
