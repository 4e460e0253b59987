// A run killed outright (kill -9, a crash, the OOM killer) or starved of
// descriptors, threads and memory: every text under its final name is
// complete, a rerun converts the rest, and every document is accounted for.
#include "tests/cli/cli_fixture.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quillmark::testing {
namespace {

#if !defined(_WIN32)

class KillTest : public CliTest {
protected:
    static constexpr int kDocuments = 300;

    KillTest() {
        const awbuilder::Document large = awbuilder::LargeTextDocument(400 * 1024);
        for (int i = 0; i < kDocuments; ++i)
            WriteDocument("batch/doc" + std::to_string(i) + ".cwk",
                          i % 5 == 0 ? large : Note("Note " + std::to_string(i)));
        large_text_ = Run({"cat", Path("batch/doc0.cwk")}).out;
    }

    std::string Expected(const std::string& name) const {
        const int number = std::atoi(name.c_str() + 3);
        return number % 5 == 0 ? large_text_ : "Note " + std::to_string(number) + "\n";
    }

    // Every file of the folder is a whole text under its final name.
    void ExpectOnlyWholeTexts(const std::string& folder, const std::string& moment) const {
        for (const auto& [name, text] : Tree(folder)) {
            EXPECT_TRUE(name.ends_with(".txt")) << moment << ": a temporary file is left: " << name;
            EXPECT_EQ(text, Expected(name)) << moment << ": " << name << " holds " << text.size() << " bytes";
        }
    }

    std::string large_text_;
};

// Killed once the output folder holds that many texts: at the first, early,
// and late in the batch.
TEST_F(KillTest, AKillAtAnyMomentLeavesOnlyWholeTextsAndARerunConvertsTheRest) {
    for (const int texts : {0, 1, 20, 150}) {
        const std::string out = "out-" + std::to_string(texts);
        const std::string command =
            Quoted(QM_QUILLMARK) + " convert -j 4 -o " + Quoted(Path(out)) + " " + Quoted(Path("batch"));
        // Waits for the folder (made for the first text) and then for the texts.
        const std::string script =
            command + " 2>/dev/null & pid=$!; " + "while [ ! -d " + Quoted(Path(out)) + " ] || [ $(ls " +
            Quoted(Path(out)) + " | wc -l) -lt " + std::to_string(texts) +
            " ]; do kill -0 $pid 2>/dev/null || break; sleep 0.005; done; kill -9 $pid; wait $pid";
        (void)Shell(script);
        const std::string moment = "killed after " + std::to_string(texts) + " texts";
        ExpectOnlyWholeTexts(out, moment);
        const Outcome rerun = Shell(command + " >" + Quoted(Path("stdout")) + " 2>" + Quoted(Path("stderr")));
        EXPECT_EQ(rerun.status, 0) << moment << "\n" << rerun.err;
        EXPECT_EQ(Tree(out).size(), static_cast<size_t>(kDocuments)) << moment;
        ExpectOnlyWholeTexts(out, moment + ", then run again");
    }
}

// A temporary text whose process is gone is removed by the next run on that
// host; one of a live process, or of another host, is not.
TEST_F(KillTest, ARunRemovesOnlyTheTemporariesOfItsHostsEndedProcesses) {
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    std::string own_host = host;
    for (char& c : own_host)
        if (c == '.' || c == '/') c = '_';
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = "out/x.txt.~qm." + own_host + "." + std::to_string(ended) + ".0";
    const std::string alive = "out/x.txt.~qm." + own_host + "." + std::to_string(::getpid()) + ".0";
    const std::string other = "out/x.txt.~qm.elsewhere." + std::to_string(ended) + ".0";
    for (const std::string& name : {dead, alive, other}) scratch.Write(name, "part");
    ASSERT_EQ(Run({"convert", "-o", Path("out"), Path("docs/letter.cwk")}).status, 0);
    EXPECT_FALSE(scratch.Exists(dead));
    EXPECT_TRUE(scratch.Exists(alive));
    EXPECT_TRUE(scratch.Exists(other));
}

// SIGTERM while an overwrite question holds the run (so the moment is the
// program's, not a race): the report has a row for every document, "not
// converted" for those the signal kept from their turn.
TEST_F(KillTest, ASignalLeavesAReportRowForEveryDocument) {
    scratch.Write("out/doc150.txt", "an older text");
    ASSERT_EQ(::mkfifo(Path("answers").c_str(), 0600), 0);
    const std::string script = "exec 3<>" + Quoted(Path("answers")) + "; " + Quoted(QM_QUILLMARK) +
                               " convert -j 4 --overwrite ask -o " + Quoted(Path("out")) + " --report " +
                               Quoted(Path("report.jsonl")) + " " + Quoted(Path("batch")) + " <" +
                               Quoted(Path("answers")) + " 2>" + Quoted(Path("stderr")) + " 3>&- & pid=$!; " +
                               "until grep -q 'y/N' " + Quoted(Path("stderr")) + " 2>/dev/null; do sleep 0.01; done; " +
                               "kill -TERM $pid; exec 3>&-; wait $pid; echo $? >" + Quoted(Path("stdout"));
    const Outcome outcome = Shell(script);
    EXPECT_EQ(std::atoi(outcome.out.c_str()), 128 + 15) << outcome.err;
    const size_t at = outcome.err.find("interrupted: ");
    ASSERT_NE(at, std::string::npos) << outcome.err;
    const size_t not_converted = std::strtoul(outcome.err.c_str() + at + 13, nullptr, 10);
    size_t rows = 0, not_converted_rows = 0;
    const std::string report = scratch.Read("report.jsonl");
    for (size_t line = 0; line < report.size(); line = report.find('\n', line) + 1) {
        ++rows;
        not_converted_rows += report.compare(report.find("\"result\": ", line) + 10, 15, "\"not converted\"") == 0;
    }
    EXPECT_EQ(rows, static_cast<size_t>(kDocuments)) << report;
    EXPECT_EQ(not_converted_rows, not_converted) << report;
    EXPECT_GT(not_converted, 0u);
    EXPECT_EQ(scratch.Read("out/doc150.txt"), "an older text");
    std::filesystem::remove(Path("out/doc150.txt"));
    ExpectOnlyWholeTexts("out", "stopped at the question");
}

#if defined(QM_LIMITS_APPLY)
// Too few descriptors, too little address space for the threads asked for:
// a message and a report row for every document, never an abort or a
// document passed over in silence. (The sanitizer build reserves address
// space, so these limits mean nothing there.)
TEST_F(KillTest, ResourceLimitsEndDocumentsWithAMessageAndARowNeverTheRun) {
    const std::string command = Quoted(QM_QUILLMARK) + " convert -o " + Quoted(Path("out-files")) + " --report " +
                                Quoted(Path("files.jsonl")) + " " + Quoted(Path("batch"));
    const Outcome files = Shell("ulimit -n 16; " + command + " 2>" + Quoted(Path("stderr")));
    EXPECT_NE(files.status, 134) << files.err;
    size_t rows = 0;
    for (char c : scratch.Read("files.jsonl")) rows += c == '\n';
    EXPECT_EQ(rows, static_cast<size_t>(kDocuments)) << files.err;
    ExpectOnlyWholeTexts("out-files", "ulimit -n 16");

    const Outcome threads =
        Shell("ulimit -v 65536; " + Quoted(QM_QUILLMARK) + " convert -j 9 -o " + Quoted(Path("out-threads")) + " " +
              Quoted(Path("batch")) + " 2>" + Quoted(Path("stderr")));
    EXPECT_NE(threads.status, 134) << threads.err;
    EXPECT_TRUE(Contains(threads.err, " converted, ")) << "the summary is written\n" << threads.err;
    ExpectOnlyWholeTexts("out-threads", "ulimit -v 65536");
}
#endif

#endif

}  // namespace
}  // namespace quillmark::testing
