#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/platform/file_system.h"
#include "tests/engine/support/engine_fixture.h"

namespace quillmark {
namespace {

using testing::EngineTest;

class AddingTest : public EngineTest {
protected:
    AddingTest() {
        for (const char* name : {"a.cwk", "b.cwk", "sub/c.cwk", "only/plain.txt"})
            scratch.Write(std::string("docs/") + name);
        dispatcher.documents["a.cwk"] = {};
        dispatcher.documents["b.cwk"].kind_name = "Apple Works SS";
        dispatcher.documents["c.cwk"] = {};
    }
    std::wstring docs = scratch.Wide("docs");
};

// The match is on the whole text: another case, a trailing blank or the bare prefix is refused.
TEST(IsAppleWorksKind, AcceptsExactlyTheSevenKinds) {
    for (const char* kind : {"Apple Works 6", "Apple Works WP", "Apple Works SS", "Apple Works DB", "Apple Works PT",
                             "Apple Works DR", "Apple Works PR"})
        EXPECT_TRUE(IsAppleWorksKind(kind)) << kind;
    for (const char* kind : {"apple works wp", "Apple Works", "Apple Works WP ", "", "Word"})
        EXPECT_FALSE(IsAppleWorksKind(kind)) << kind;
}

// Each refusal keeps its own code, while AcceptCandidate only tells verdict 0 from the rest.
TEST_F(AddingTest, ACandidateMustBeAnUnprotectedAppleWorksDocument) {
    dispatcher.documents["locked.cwk"].protection = 1;
    dispatcher.documents["word.doc"].kind_name = "Word";
    dispatcher.documents["gone.cwk"].kind_result = QM_ERR_FILE_NOT_FOUND;
    const struct {
        const char* name;
        int32_t verdict;
    } cases[] = {{"a.cwk", 0},
                 {"locked.cwk", QM_ERR_ENCRYPTED},
                 {"word.doc", QM_ERR_NOT_SUPPORTED},
                 {"gone.cwk", QM_ERR_FILE_NOT_FOUND},
                 {"unknown.bin", QM_ERR_CANT_DETECT_FILE}};
    for (const auto& c : cases) {
        // Nothing was written at these paths (a.cwk lies under docs), so the verdict rests on the
        // dispatcher's answer alone.
        const std::wstring path = scratch.Wide(c.name);
        EXPECT_EQ(CheckCandidate(dispatcher, path), c.verdict) << c.name;
        EXPECT_EQ(AcceptCandidate(dispatcher, path), c.verdict == 0);
    }
}

// The dispatcher's buffer holds 254 bytes of path: a longer one is refused
// before it could reach the dispatcher cut short.
TEST_F(AddingTest, APathThatDoesNotFitIsRefusedUnasked) {
    // 250 + 4 characters make exactly 254 bytes; the next path, at 255, is one too long.
    const std::wstring fits = std::wstring(250, L'x') + L".cwk";
    const std::wstring too_long = std::wstring(251, L'x') + L".cwk";
    dispatcher.documents[std::string(250, 'x') + ".cwk"] = {};
    EXPECT_TRUE(AcceptCandidate(dispatcher, fits));
    EXPECT_EQ(CheckCandidate(dispatcher, too_long), QM_ERR_PATH_TOO_LONG);
    // The single call is the one for the path that fits.
    EXPECT_EQ(dispatcher.kind_calls.size(), 1u);
}

TEST_F(AddingTest, AScanAddsTheTopLevelDocumentsOnceInListingOrder) {
    FolderScanThread(engine, window, docs);
    std::vector<platform::FolderItem> listed;
    ASSERT_TRUE(platform::ListFolder(docs, listed));
    std::vector<std::wstring> expected;
    // The order of a folder listing is the platform's, so the expected names are taken from
    // ListFolder instead of being written out. c.cwk is left out because a scan doesn't go into
    // sub.
    for (const auto& item : listed)
        if (item.name == L"a.cwk" || item.name == L"b.cwk") expected.push_back(item.name);
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(engine.files.At(0)->folder, docs) << "the scanned folder's text, unchanged";
    EXPECT_EQ(engine.files.At(0)->encrypt_state, L"Unencrypted");
    EXPECT_EQ(engine.files.At(0)->status, L"Waiting conversion");
    EXPECT_EQ(window.rows_added, 2);
    EXPECT_TRUE(window.messages.empty());
    // Input is disabled during the scan and enabled again at its end.
    EXPECT_EQ(window.enabled_calls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window.start_button_input);

    // Both names are already listed with the same folder text, so the second scan adds nothing and
    // reports that with text 136.
    FolderScanThread(engine, window, docs);
    EXPECT_EQ(engine.files.Count(), 2u);
    EXPECT_EQ(window.MessageIds(), std::vector<int>{136});
}

// Kinds are told on several threads; the entries still come in the order
// the folder lists them.
TEST_F(AddingTest, ALargeScanKeepsTheListingOrder) {
    // Every seventh file, from 0 to 294, is an unregistered .txt: 43 to be refused among 257
    // documents, so gaps fall throughout the list.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "many" + std::to_string(i) + (i % 7 == 0 ? ".txt" : ".cwk");
        scratch.Write("large/" + name);
        if (i % 7 != 0) dispatcher.documents[name] = {};
    }
    FolderScanThread(engine, window, scratch.Wide("large"));
    std::vector<platform::FolderItem> listed;
    ASSERT_TRUE(platform::ListFolder(scratch.Wide("large"), listed));
    std::vector<std::wstring> expected;
    for (const auto& item : listed)
        if (item.name.ends_with(L".cwk")) expected.push_back(item.name);
    EXPECT_EQ(Names(), expected);
    // The count includes the .txt files: the dispatcher decides, not the extension.
    EXPECT_EQ(dispatcher.kind_calls.size(), 300u) << "each file looked at once";
}

#if !defined(_WIN32)
// Telling the kind of a FIFO would open it and wait for a writer.
TEST_F(AddingTest, AScanPassesOverFilesThatAreNoRegularFiles) {
    ASSERT_EQ(::mkfifo((scratch.path() / "docs" / "pipe.cwk").c_str(), 0600), 0);
    // Registered as a good document, so only its file type can keep it out.
    dispatcher.documents["pipe.cwk"] = {};
    FolderScanThread(engine, window, docs);
    EXPECT_EQ(engine.files.Count(), 2u);
    for (const std::string& path : dispatcher.kind_calls) EXPECT_FALSE(path.ends_with("pipe.cwk")) << path;
}
#endif

// A document added by itself, then its folder scanned (or the other way
// round): one entry, whichever way the folder text ends.
TEST_F(AddingTest, AScanLeavesOutDocumentsListedUnderAnySpellingOfItsFolder) {
    const std::wstring with_separator = platform::WithTrailingSeparator(docs);
    const struct {
        std::wstring added_in;
        std::wstring scanned;
    } cases[] = {
        {with_separator, docs},
        {docs, with_separator},
        {with_separator, with_separator},
        {docs, docs},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine.files.Clear());
        AddFileEntry(engine.files, window, MakeCandidateEntry(L"a.cwk", c.added_in));
        FolderScanThread(engine, window, c.scanned);
        const std::vector<std::wstring> names = Names();
        EXPECT_EQ(std::count(names.begin(), names.end(), L"a.cwk"), 1) << ::testing::PrintToString(c.scanned);
        EXPECT_EQ(std::count(names.begin(), names.end(), L"b.cwk"), 1);
        EXPECT_EQ(engine.files.At(1)->folder, c.scanned) << "a scanned entry keeps the scanned text";
    }
    // Letter case still tells folders apart, as it tells names apart.
    ASSERT_TRUE(engine.files.Clear());
    std::wstring other_case = docs;
    other_case.back() = static_cast<wchar_t>(std::towupper(other_case.back()));
    AddFileEntry(engine.files, window, MakeCandidateEntry(L"a.cwk", platform::WithTrailingSeparator(other_case)));
    FolderScanThread(engine, window, docs);
    const std::vector<std::wstring> names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), L"a.cwk"), 2);
}

TEST_F(AddingTest, AFolderWithoutDocumentsOrThatCannotBeListedShowsText136) {
    for (const std::wstring& folder : {scratch.Wide("docs/only"), scratch.Wide("missing")}) {
        // A new window for each folder, so each must show exactly one message of its own.
        testing::FakeWindow fresh;
        FolderScanThread(engine, fresh, folder);
        EXPECT_EQ(fresh.MessageIds(), std::vector<int>{136});
        EXPECT_EQ(fresh.messages[0].title_id, 217);
        EXPECT_EQ(fresh.messages[0].owner, MessageOwner::MainWindow);
        EXPECT_EQ(fresh.enabled_calls.back(), true);
    }
    EXPECT_EQ(engine.files.Count(), 0u);
}

TEST_F(AddingTest, ADropAddsFoldersAndFilesAndGoesOnAfterAnEmptyFolder) {
    scratch.Write("loose/d.cwk");
    dispatcher.documents["d.cwk"] = {};
    // docs/only comes first to show that an empty folder doesn't end the drop. x.txt adds nothing
    // either, yet text 136 appears just once.
    DropThread(engine, window, {scratch.Wide("docs/only"), docs, scratch.Wide("loose/d.cwk"), scratch.Wide("x.txt")});
    std::vector<std::wstring> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a.cwk", L"b.cwk", L"d.cwk"}));
    EXPECT_EQ(window.MessageIds(), std::vector<int>{136});
    // The loose file follows the two from docs. Its folder is stored with a trailing separator,
    // unlike a scanned folder's text.
    const FileEntry dropped = *engine.files.At(2);
    EXPECT_EQ(dropped.name, L"d.cwk");
    EXPECT_EQ(dropped.folder, platform::WithTrailingSeparator(scratch.Wide("loose")));
    EXPECT_EQ(window.drops_accepted, 1);
    EXPECT_EQ(window.enabled_calls.back(), true);
}

TEST_F(AddingTest, ScansAndDropsRunOnTheEnginesWorkers) {
    ASSERT_TRUE(StartFolderScan(engine, window, docs));
    // Joining here keeps the scan and the drop from overlapping; the second join makes sure the
    // entries are in before they are counted.
    engine.workers.JoinAll();
    ASSERT_TRUE(StartDrop(engine, window, {scratch.Wide("docs/sub")}));
    engine.workers.JoinAll();
    EXPECT_EQ(engine.files.Count(), 3u);
}

}  // namespace
}  // namespace quillmark
