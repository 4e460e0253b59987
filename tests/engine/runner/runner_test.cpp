/*
 * Runs whole conversions through StartConversion, with a fake dispatcher and window that record
 * what they are asked and answer as each test sets them up. AddDocument writes a source, tells the
 * dispatcher how to treat it and lists it; Run starts the conversion and waits for the workers.
 * Statuses go back to waiting when a run ends, so tests look at them from hooks called in mid-run.
 * The last tests check the output path and time suffix functions on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/dispatch/call_layer.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/platform/profile_file.h"
#include "engine/runner/conversion_runner.h"
#include "engine/runner/convert_document.h"
#include "engine/runner/output_path.h"
#include "tests/engine/support/engine_fixture.h"

namespace quillmark {
namespace {

using platform::kAnswerCancel;
using platform::kAnswerOk;
using testing::EngineTest;
using testing::FakeDocument;

const std::wstring kWaiting = L"Waiting conversion";
const std::wstring kConverting = L"Converting";
const std::wstring kSuccess = L"Success!";
const std::wstring kFailed = L"Failed!";

// Each test gets an "out" folder for its output and a silent start; settings may be changed up to
// the call of Run.
class RunnerTest : public EngineTest {
protected:
    RunnerTest() {
        SetConsoleLog(nullptr);
        window.settings.charset_name = L"UTF-8";
        window.settings.output_folder = scratch.Wide("out");
        // Writing a file makes the folder exist before the run. It is also why ".keep" stands in
        // each listing of "out" below.
        scratch.Write("out/.keep");
    }
    // The log target outlives the fixture, so it is put back for the tests that follow.
    ~RunnerTest() override { SetConsoleLog(stdout); }

    // A document file in the scratch folder, known to the dispatcher and listed.
    void AddDocument(const std::string& relative, FakeDocument document = {}) {
        scratch.Write(relative);
        const std::wstring path = scratch.Wide(relative);
        // The folder part keeps its trailing separator: "docs/a.cwk" splits into "docs/" and
        // "a.cwk". Without a separator, npos + 1 wraps to 0 and the whole path is the name.
        const size_t name_start = path.find_last_of(L"\\/") + 1;
        // Keyed by the bare file name, so documents of the same name in two folders would share
        // one behaviour.
        dispatcher.documents[relative.substr(relative.find_last_of('/') + 1)] = document;
        AddFileEntry(engine.files, window, MakeCandidateEntry(path.substr(name_start), path.substr(0, name_start)));
    }

    // StartConversion leaves the work to worker threads, so results may be read only after
    // JoinAll. If the start is refused, the ASSERT leaves only this helper and the test goes on.
    void Run() {
        ASSERT_TRUE(StartConversion(engine, window));
        engine.workers.JoinAll();
    }

    // The names in a folder of the scratch folder, sorted.
    std::vector<std::string> FilesIn(const std::string& relative) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path() / relative))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The statuses when the end-of-run notice is shown.
    std::vector<std::wstring> StatusesAtTheEnd() {
        std::vector<std::wstring> seen;
        window.on_message = [&](int text_id) {
            // This is the last moment the results can be seen: by the time Run returns, the
            // statuses are back to waiting.
            if (text_id == 166) seen = Statuses();
        };
        Run();
        // The hook refers to the local seen, so it must not outlive this function.
        window.on_message = nullptr;
        return seen;
    }
};

TEST_F(RunnerTest, ConvertsEveryDocumentInListOrderAndReturnsToIdle) {
    AddDocument("docs/a.cwk");
    // This document writes part of its text and then fails, which shows that the partial text is
    // removed and that the run goes on to c.cwk.
    AddDocument("docs/b.cwk", {.text_result = QM_ERR_INVALID_FILE, .writes_before_failing = true});
    AddDocument("docs/c.cwk");
    std::vector<std::wstring> while_converting;
    dispatcher.before_text = [&](const std::string&) {
        const std::vector<std::wstring> now = Statuses();
        // The number of statuses seen so far is the index of the document now converting: on the
        // second call it is 1, for b.cwk. A run out of list order would read a waiting entry here.
        while_converting.push_back(now[while_converting.size()]);
    };
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kSuccess, kFailed, kSuccess}));
    EXPECT_EQ(while_converting, (std::vector<std::wstring>(3, kConverting)));
    EXPECT_EQ(Statuses(), std::vector<std::wstring>(3, kWaiting));
    // Message 144 comes from the failure of b.cwk, and 166 closes the run.
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{144, 166}));
    EXPECT_EQ(window.messages.back().title_id, 137);
    EXPECT_EQ(window.running, 0);
    EXPECT_EQ(window.caption, 243);
    // The window is disabled once for the whole run and enabled once after it, not for each
    // document.
    EXPECT_EQ(window.enabled_calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(window.passwords_cleared, 1);
    EXPECT_EQ(platform::ReadProfileText(engine.settings_file, L"MoreSet", L"LineStatus", L""), L"False");
    EXPECT_EQ(scratch.Read("out/a.txt"), "text of a.cwk");
    EXPECT_TRUE(scratch.Exists("out/c.txt"));
    EXPECT_EQ(FilesIn("out"), (std::vector<std::string>{".keep", "a.txt", "c.txt"}))
        << "a failed conversion leaves nothing behind";
    EXPECT_FALSE(engine.files.HeldForRun());
}

TEST_F(RunnerTest, WritesTheElapsedTimeOfEachDocument) {
    AddDocument("docs/a.cwk");
    AddDocument("docs/b.cwk", {.text_result = QM_ERR_INVALID_FILE});
    // The step comes out as the elapsed time of each document, and the failed one gets its line
    // too.
    clock.step = 3;
    std::FILE* console = std::tmpfile();
    SetConsoleLog(console);
    Run();
    // Taken away before the stream is closed, so the log does not keep a closed file.
    SetConsoleLog(nullptr);
    // Goes back to the start, and C also requires a repositioning between writing to a stream and
    // reading from it.
    std::rewind(console);
    std::string lines;
    // c is an int because EOF lies outside the values fgetc gives for characters.
    for (int c; (c = std::fgetc(console)) != EOF;) lines += static_cast<char>(c);
    std::fclose(console);
    EXPECT_EQ(lines, "Elapsed time = 3 seconds\nElapsed time = 3 seconds\n");
}

TEST_F(RunnerTest, PassesTheRunsOptionsToEveryDocument) {
    AddDocument("docs/a.cwk");
    window.settings.charset_name = L"UTF-16";
    window.settings.group_index = 0;
    window.settings.little_endian = true;
    window.settings.source_text_code = QM_SOURCE_TEXT_MAC_ROMAN;
    Run();
    EXPECT_STREQ(dispatcher.last_options.charset_name, "UTF-16");
    EXPECT_STREQ(dispatcher.last_options.language_name, "Japanese");
    // little_endian set to true arrives as byte order 0, and group index 0 above as "Japanese".
    EXPECT_EQ(dispatcher.last_options.byte_order, 0);
    EXPECT_EQ(dispatcher.last_source_text_code, QM_SOURCE_TEXT_MAC_ROMAN);
}

TEST_F(RunnerTest, ACancelDuringTheThirdOfFiveFinishesItAndStops) {
    for (const char* name : {"1.cwk", "2.cwk", "3.cwk", "4.cwk", "5.cwk"}) AddDocument(std::string("docs/") + name);
    dispatcher.before_text = [&](const std::string& source) {
        // Clearing running is how a cancel reaches the run. The document under way is still
        // finished; the flag counts before the next one starts.
        if (testing::FakeDispatcher::NameOf(source) == "3.cwk") window.running = 0;
    };
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kSuccess, kSuccess, kSuccess, kWaiting, kWaiting}));
    // Documents 4 and 5 never reach the dispatcher, and the cancel brings no message besides the
    // closing 166.
    EXPECT_EQ(dispatcher.text_calls.size(), 3u);
    EXPECT_EQ(window.MessageIds(), std::vector<int>{166});
    EXPECT_EQ(Statuses(), std::vector<std::wstring>(5, kWaiting));
}

TEST_F(RunnerTest, AnExistingOutputIsReplacedOnlyWithTheUsersConsent) {
    AddDocument("docs/a.cwk");
    AddDocument("docs/b.cwk");
    scratch.Write("out/a.txt", "keep me");
    scratch.Write("out/b.txt", "old");
    // Answers are used in the order of the questions: Cancel for a.txt, OK for b.txt.
    window.answers = {kAnswerCancel, kAnswerOk};
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kFailed, kSuccess}));
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{237, 237, 166}));
    EXPECT_EQ(window.messages[0].style, platform::kStyleOkCancel);
    EXPECT_EQ(window.messages[0].title_id, 217);
    EXPECT_EQ(scratch.Read("out/a.txt"), "keep me");
    EXPECT_EQ(scratch.Read("out/b.txt"), "text of b.cwk");
    // The question comes before the conversion, so a refused document costs no call to the
    // dispatcher and counts as failed.
    EXPECT_EQ(dispatcher.text_calls.size(), 1u);
}

TEST_F(RunnerTest, AFailedConversionLeavesAnAcceptedOutputAsItWas) {
    AddDocument("docs/a.cwk", {.text_result = QM_ERR_CANT_READ, .writes_before_failing = true});
    // No answers are set, and the window then consents, so the document gets as far as the
    // dispatcher and fails there.
    scratch.Write("out/a.txt", "keep me");
    Run();
    EXPECT_EQ(scratch.Read("out/a.txt"), "keep me");
    EXPECT_EQ(FilesIn("out"), (std::vector<std::string>{".keep", "a.txt"}));
}

TEST_F(RunnerTest, AUsersFileNamedLikeAPartialTextIsNeverTouched) {
    AddDocument("docs/a.cwk");
    scratch.Write("out/a.txt", "old");
    // The name has the mark of a temporary text but not its full form, which starts with the whole
    // output name, as in "a.txt.~qm.".
    scratch.Write("out/a.~qm", "mine");
    Run();
    EXPECT_EQ(scratch.Read("out/a.txt"), "text of a.cwk");
    EXPECT_EQ(scratch.Read("out/a.~qm"), "mine");
    EXPECT_EQ(FilesIn("out"), (std::vector<std::string>{".keep", "a.txt", "a.~qm"}));
}

TEST_F(RunnerTest, ATextIsWrittenUnderATemporaryNameAndTakesItsOwnOnlyWhenComplete) {
    AddDocument("docs/new.cwk");
    AddDocument("docs/old.cwk");
    scratch.Write("out/old.txt", "old");
    std::vector<bool> final_name_while_writing;
    // Each document adds two values: whether new.txt exists yet, and whether old.txt still has its
    // old text.
    dispatcher.before_text = [&](const std::string&) {
        final_name_while_writing.push_back(scratch.Exists("out/new.txt"));
        final_name_while_writing.push_back(scratch.Read("out/old.txt") == "old");
    };
    Run();
    ASSERT_EQ(dispatcher.text_calls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string written = testing::FakeDispatcher::NameOf(dispatcher.text_calls[i].output_path);
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the temporary name open.
        EXPECT_EQ(written.rfind(i == 0 ? "new.txt.~qm." : "old.txt.~qm.", 0), 0u) << written;
    }
    // The first pair is taken while new.cwk converts: no new.txt yet, old.txt untouched. By the
    // second pair new.txt has its final name, and old.txt is still untouched while its replacement
    // is written.
    EXPECT_EQ(final_name_while_writing, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(scratch.Read("out/new.txt"), "text of new.cwk");
    EXPECT_EQ(scratch.Read("out/old.txt"), "text of old.cwk");
    EXPECT_EQ(FilesIn("out"), (std::vector<std::string>{".keep", "new.txt", "old.txt"}));
}

TEST_F(RunnerTest, AFileThatAppearsAtTheOutputsNameWhileTheTextIsWrittenIsAskedAbout) {
    AddDocument("docs/a.cwk");
    AddDocument("docs/b.cwk");
    dispatcher.before_text = [&](const std::string& source) {
        // The first letter of the source gives the output name: "a.cwk" puts a foreign "out/a.txt"
        // in place during its own conversion.
        scratch.Write("out/" + testing::FakeDispatcher::NameOf(source).substr(0, 1) + ".txt", "another run's");
    };
    window.answers = {kAnswerCancel, kAnswerOk};
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kFailed, kSuccess}));
    // Neither name was taken when its document started, so both questions come from a second look
    // after the text was written. On Cancel the finished text is dropped and the other file stays.
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{237, 237, 166}));
    EXPECT_EQ(scratch.Read("out/a.txt"), "another run's");
    EXPECT_EQ(scratch.Read("out/b.txt"), "text of b.cwk");
    EXPECT_EQ(FilesIn("out"), (std::vector<std::string>{".keep", "a.txt", "b.txt"}));
}

TEST_F(RunnerTest, ALinkAtTheOutputsNameIsReplacedAndNeverWrittenThrough) {
    AddDocument("docs/a.cwk");
    AddDocument("docs/b.cwk");
    scratch.Write("victim", "the neighbour's file");
    std::error_code error;
    std::filesystem::create_symlink(scratch.path() / "victim", scratch.path() / "out/a.txt", error);
    if (error) GTEST_SKIP() << "no symbolic links here";
    // A check that follows links would find nothing at this name, yet the name is taken and must
    // be asked about.
    std::filesystem::create_symlink(scratch.path() / "nowhere", scratch.path() / "out/b.txt");  // dangling
    Run();
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{237, 237, 166})) << "both names are taken";
    EXPECT_EQ(scratch.Read("victim"), "the neighbour's file");
    EXPECT_FALSE(std::filesystem::is_symlink(scratch.path() / "out/a.txt"));
    EXPECT_EQ(scratch.Read("out/a.txt"), "text of a.cwk");
    EXPECT_EQ(scratch.Read("out/b.txt"), "text of b.cwk");
    // Opening the dangling link for writing would have created this file, so its absence shows
    // that the link itself was replaced.
    EXPECT_FALSE(scratch.Exists("nowhere"));
}

TEST_F(RunnerTest, AnOutputThatCannotTakeItsPlaceFailsAndLeavesNoPartial) {
    AddDocument("docs/a.cwk");
    // A file cannot be renamed over a folder, and the inner folder keeps this one from being
    // removed as an empty one.
    std::filesystem::create_directories(scratch.path() / "out/a.txt/inside");  // a folder of that name
    Run();
    // 237 asks about the taken name; after consent, 221 reports that the finished text could not
    // be put there.
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{237, 221, 166}));
    EXPECT_EQ(FilesIn("out"), (std::vector<std::string>{".keep", "a.txt"}));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / "out/a.txt/inside"));
}

TEST(BuildOutputPath, ReplacesTheExtensionOfTheFileNameOnly) {
    const std::wstring sep(1, platform::kPathSeparator);
    const std::wstring out = L"out" + sep;
    // Only the part after the last dot of the file name goes: "a.b.cwk" gives "a.b.txt", while the
    // dot in "in.d" belongs to a folder and is left alone. An explicit name replaces the source's
    // name and has its own extension changed in the same way, so "name.doc" gives "name.txt".
    const struct {
        std::wstring source, explicit_name, expected;
    } cases[] = {
        {L"in" + sep + L"report.cwk", L"", out + L"report.txt"},
        {L"in" + sep + L"report", L"", out + L"report.txt"},
        {L"in" + sep + L"a.b.cwk", L"", out + L"a.b.txt"},
        {L"in.d" + sep + L"report", L"", out + L"report.txt"},
        {L"in" + sep + L"report.cwk", L"report.cwk_20240131_154502.txt", out + L"report.cwk_20240131_154502.txt"},
        {L"in" + sep + L"x.cwk", L"name.doc", out + L"name.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildOutputPath(out, c.source, c.explicit_name), c.expected);
    // A dot in the output folder is no extension either, and the source may come without a folder.
    EXPECT_EQ(BuildOutputPath(L"o.d" + sep, L"report", L""), L"o.d" + sep + L"report.txt");
}

TEST(MakeTimeSuffix, IsDateAndTimeWithZeroPadding) {
    EXPECT_EQ(MakeTimeSuffix({2024, 1, 31, 15, 45, 2}), L"_20240131_154502");
    // Each field is padded to its full width: year 987 becomes 0987, and nine seconds past
    // midnight 000009.
    EXPECT_EQ(MakeTimeSuffix({987, 12, 1, 0, 0, 9}), L"_09871201_000009");
    // The source's extension stays in front of the suffix. As the name already ends in .txt,
    // BuildOutputPath leaves it unchanged when given it as the explicit name.
    EXPECT_EQ(TimeSuffixedName(L"report.cwk", {2024, 1, 31, 15, 45, 2}), L"report.cwk_20240131_154502.txt");
}

}  // namespace
}  // namespace quillmark
