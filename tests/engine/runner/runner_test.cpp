#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/dispatch/call_layer.h"
#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/platform/profile_file.h"
#include "engine/runner/conversion_runner.h"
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

class RunnerTest : public EngineTest {
protected:
    RunnerTest() {
        SetConsoleLog(nullptr);
        window.settings.charset_name = L"UTF-8";
        window.settings.output_folder = scratch.Wide("out");
        scratch.Write("out/.keep");
    }
    ~RunnerTest() override { SetConsoleLog(stdout); }

    // A document file in the scratch folder, known to the dispatcher and listed.
    void AddDocument(const std::string& relative, FakeDocument document = {}) {
        scratch.Write(relative);
        const std::wstring path = scratch.Wide(relative);
        const size_t name_start = path.find_last_of(L"\\/") + 1;
        dispatcher.documents[relative.substr(relative.find_last_of('/') + 1)] = document;
        AddFileEntry(engine.files, window, MakeCandidateEntry(path.substr(name_start), path.substr(0, name_start)));
    }

    void Run() {
        ASSERT_TRUE(StartConversion(engine, window));
        engine.workers.JoinAll();
    }

    // The statuses when the end-of-run notice is shown.
    std::vector<std::wstring> StatusesAtTheEnd() {
        std::vector<std::wstring> seen;
        window.on_message = [&](int text_id) {
            if (text_id == 166) seen = Statuses();
        };
        Run();
        window.on_message = nullptr;
        return seen;
    }
};

TEST_F(RunnerTest, ConvertsEveryDocumentInListOrderAndReturnsToIdle) {
    AddDocument("docs/a.cwk");
    AddDocument("docs/b.cwk", {.text_result = QM_ERR_INVALID_FILE, .writes_before_failing = true});
    AddDocument("docs/c.cwk");
    std::vector<std::wstring> while_converting;
    dispatcher.before_text = [&](const std::string&) {
        const std::vector<std::wstring> now = Statuses();
        while_converting.push_back(now[while_converting.size()]);
    };
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kSuccess, kFailed, kSuccess}));
    EXPECT_EQ(while_converting, (std::vector<std::wstring>(3, kConverting)));
    EXPECT_EQ(Statuses(), std::vector<std::wstring>(3, kWaiting));
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{144, 166}));
    EXPECT_EQ(window.messages.back().title_id, 137);
    EXPECT_EQ(window.running, 0);
    EXPECT_EQ(window.caption, 243);
    EXPECT_EQ(window.enabled_calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(window.passwords_cleared, 1);
    EXPECT_EQ(platform::ReadProfileText(engine.settings_file, L"MoreSet", L"LineStatus", L""), L"False");
    EXPECT_EQ(scratch.Read("out/a.txt"), "text of a.cwk");
    EXPECT_TRUE(scratch.Exists("out/c.txt"));
    EXPECT_FALSE(scratch.Exists("out/b.txt")) << "a failed conversion leaves nothing behind";
    EXPECT_FALSE(scratch.Exists("out/b.~qm"));
    EXPECT_FALSE(engine.files.HeldForRun());
}

TEST_F(RunnerTest, WritesTheElapsedTimeOfEachDocument) {
    AddDocument("docs/a.cwk");
    AddDocument("docs/b.cwk", {.text_result = QM_ERR_INVALID_FILE});
    clock.step = 3;
    std::FILE* console = std::tmpfile();
    SetConsoleLog(console);
    Run();
    SetConsoleLog(nullptr);
    std::rewind(console);
    std::string lines;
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
    EXPECT_EQ(dispatcher.last_options.byte_order, 0);
    EXPECT_EQ(dispatcher.last_source_text_code, QM_SOURCE_TEXT_MAC_ROMAN);
}

TEST_F(RunnerTest, ACancelDuringTheThirdOfFiveFinishesItAndStops) {
    for (const char* name : {"1.cwk", "2.cwk", "3.cwk", "4.cwk", "5.cwk"}) AddDocument(std::string("docs/") + name);
    dispatcher.before_text = [&](const std::string& source) {
        if (testing::FakeDispatcher::NameOf(source) == "3.cwk") window.running = 0;
    };
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kSuccess, kSuccess, kSuccess, kWaiting, kWaiting}));
    EXPECT_EQ(dispatcher.text_calls.size(), 3u);
    EXPECT_EQ(window.MessageIds(), std::vector<int>{166});
    EXPECT_EQ(Statuses(), std::vector<std::wstring>(5, kWaiting));
}

TEST_F(RunnerTest, AnExistingOutputIsReplacedOnlyWithTheUsersConsent) {
    AddDocument("docs/a.cwk");
    AddDocument("docs/b.cwk");
    scratch.Write("out/a.txt", "keep me");
    scratch.Write("out/b.txt", "old");
    window.answers = {kAnswerCancel, kAnswerOk};
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kFailed, kSuccess}));
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{237, 237, 166}));
    EXPECT_EQ(window.messages[0].style, platform::kStyleOkCancel);
    EXPECT_EQ(window.messages[0].title_id, 217);
    EXPECT_EQ(scratch.Read("out/a.txt"), "keep me");
    EXPECT_EQ(scratch.Read("out/b.txt"), "text of b.cwk");
    EXPECT_EQ(dispatcher.text_calls.size(), 1u);
}

TEST_F(RunnerTest, AFailedConversionLeavesAnAcceptedOutputAsItWas) {
    AddDocument("docs/a.cwk", {.text_result = QM_ERR_CANT_READ, .writes_before_failing = true});
    scratch.Write("out/a.txt", "keep me");
    Run();
    EXPECT_EQ(scratch.Read("out/a.txt"), "keep me");
    EXPECT_FALSE(scratch.Exists("out/a.~qm"));
}

TEST_F(RunnerTest, ADocumentNamedLikeThePartialTextIsNeverWrittenOver) {
    AddDocument("docs/odd.~qm");
    window.settings.same_folder = true;
    Run();
    EXPECT_EQ(scratch.Read("docs/odd.~qm"), "x");
    EXPECT_EQ(scratch.Read("docs/odd.txt"), "text of odd.~qm");
}

TEST_F(RunnerTest, ADocumentNamedTxtIsNotReplacedByItsOwnText) {
    AddDocument("docs/notes.txt");
    window.settings.same_folder = true;
    EXPECT_EQ(StatusesAtTheEnd(), std::vector<std::wstring>{kFailed});
    EXPECT_EQ(scratch.Read("docs/notes.txt"), "x");
    EXPECT_TRUE(dispatcher.text_calls.empty());
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{308, 166}));
    // The same folder spelt another way.
    window.settings.same_folder = false;
    window.settings.output_folder = scratch.Wide("docs/../docs");
    Run();
    EXPECT_EQ(scratch.Read("docs/notes.txt"), "x");
}

TEST_F(RunnerTest, TheTimeSuffixNamesTheOutputAndReplacesWithoutAsking) {
    AddDocument("docs/report.cwk");
    window.settings.add_time = true;
    scratch.Write("out/report.cwk_20240131_154502.txt", "old");
    Run();
    EXPECT_EQ(scratch.Read("out/report.cwk_20240131_154502.txt"), "text of report.cwk");
    EXPECT_EQ(window.MessageIds(), std::vector<int>{166});
}

TEST_F(RunnerTest, BesideTheSourceWithoutTimeTheUserIsWarnedFirst) {
    AddDocument("docs/a.cwk");
    window.settings.same_folder = true;
    std::vector<size_t> conversions_at_warning;
    window.on_message = [&](int text_id) {
        if (text_id == 236) conversions_at_warning.push_back(dispatcher.text_calls.size());
    };
    Run();
    EXPECT_EQ(conversions_at_warning, std::vector<size_t>{0});
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{236, 166}));
    EXPECT_TRUE(scratch.Exists("docs/a.txt"));
}

TEST_F(RunnerTest, ADocumentWithoutExtensionGivesReportTxt) {
    AddDocument("docs/report");
    scratch.Write("out/report.txt", "old");
    window.answers = {kAnswerCancel};
    Run();
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{237, 166}));
    EXPECT_EQ(scratch.Read("out/report.txt"), "old");
}

TEST_F(RunnerTest, TheSecondDocumentOfTheSameNameAsksAboutTheFirstOnesOutput) {
    AddDocument("docs/a.cwk");
    AddDocument("more/a.cwk");
    window.answers = {kAnswerCancel};
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kSuccess, kFailed}));
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{237, 166}));
}

TEST_F(RunnerTest, DocumentsAddedDuringARunWaitForTheNextOne) {
    AddDocument("docs/a.cwk");
    scratch.Write("docs/late.cwk");
    dispatcher.documents["late.cwk"] = {};
    dispatcher.before_text = [&](const std::string&) {
        if (engine.files.Count() == 1)
            AddFileEntry(engine.files, window,
                         MakeCandidateEntry(L"late.cwk", platform::WithTrailingSeparator(scratch.Wide("docs"))));
    };
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kSuccess, kWaiting}));
    EXPECT_EQ(dispatcher.text_calls.size(), 1u);
}

TEST_F(RunnerTest, APathThatDoesNotFitIsRefusedAndNeverShortened) {
    const std::string deep = "docs/" + std::string(200, 'd') + "/a.cwk";
    AddDocument(deep);
    AddDocument("docs/b.cwk");
    EXPECT_EQ(StatusesAtTheEnd(), (std::vector<std::wstring>{kFailed, kSuccess}));
    EXPECT_EQ(dispatcher.text_calls.size(), 1u);
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{310, 166}));
}

TEST_F(RunnerTest, OnlyAKindDetectionOutOfMemorySaysSo) {
    AddDocument("docs/gone.cwk", {.kind_result = QM_ERR_FILE_NOT_FOUND, .text_result = QM_ERR_FILE_NOT_FOUND});
    AddDocument("docs/big.cwk", {.kind_result = QM_ERR_NO_MEMORY});
    Run();
    EXPECT_EQ(window.MessageIds(), (std::vector<int>{307, 225, 166}));
    EXPECT_EQ(dispatcher.text_calls.size(), 2u) << "the conversion is attempted all the same";
}

TEST_F(RunnerTest, RunsNeverOverlap) {
    AddDocument("docs/a.cwk");
    std::mutex lock;
    std::condition_variable changed;
    bool converting = false, release = false;
    dispatcher.before_text = [&](const std::string&) {
        std::unique_lock guard(lock);
        converting = true;
        changed.notify_all();
        changed.wait(guard, [&] { return release; });
    };
    ASSERT_TRUE(StartConversion(engine, window));
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return converting; });
    }
    window.running = 0;  // the user's cancel: the runner still finishes its document
    EXPECT_FALSE(StartConversion(engine, window));
    EXPECT_FALSE(engine.files.RemoveAt(0));
    {
        std::lock_guard guard(lock);
        release = true;
    }
    changed.notify_all();
    engine.workers.JoinAll();
    EXPECT_EQ(dispatcher.text_calls.size(), 1u);
    EXPECT_TRUE(StartConversion(engine, window));
    engine.workers.JoinAll();
}

TEST(BuildOutputPath, ReplacesTheExtensionOfTheFileNameOnly) {
    const std::wstring sep(1, platform::kPathSeparator);
    const std::wstring out = L"out" + sep;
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
    EXPECT_EQ(BuildOutputPath(L"o.d" + sep, L"report", L""), L"o.d" + sep + L"report.txt");
}

TEST(MakeTimeSuffix, IsDateAndTimeWithZeroPadding) {
    EXPECT_EQ(MakeTimeSuffix({2024, 1, 31, 15, 45, 2}), L"_20240131_154502");
    EXPECT_EQ(MakeTimeSuffix({987, 12, 1, 0, 0, 9}), L"_09871201_000009");
    EXPECT_EQ(TimeSuffixedName(L"report.cwk", {2024, 1, 31, 15, 45, 2}), L"report.cwk_20240131_154502.txt");
}

}  // namespace
}  // namespace quillmark
