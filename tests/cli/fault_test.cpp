// Faults through the command line: standard output that cannot be written,
// special files, a signal in the middle of a batch, a full disk.
#include "tests/cli/cli_fixture.h"

#if !defined(_WIN32)
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace quillmark::testing {
namespace {

#if !defined(_WIN32)
// Every write to /dev/full fails with "no space left on device". These outputs are short enough to
// sit in a buffer, so the error may appear only when it is flushed, and the status has to take
// that into account. The convert row with -v writes its text to a file and is listed for what -v
// prints on standard output.
TEST_F(CliTest, StandardOutputThatCannotBeWrittenIsAnErrorInEveryCommand) {
    const std::vector<std::string> commands[] = {
        {"cat", Path("docs/letter.cwk")},
        {"convert", "-o", "-", Path("docs/letter.cwk")},
        {"convert", "-v", "-o", Path("out"), Path("docs/budget.cwk")},
        {"info", Path("docs/letter.cwk")},
        {"kind", Path("docs/letter.cwk")},
        {"--version"},
        {"--help"},
        {"--list-encodings"},
    };
    for (const std::vector<std::string>& arguments : commands) {
        const Outcome outcome = Run(arguments, "", "/dev/full");
        EXPECT_EQ(outcome.status, 1) << arguments[0] << " " << arguments.back();
        EXPECT_TRUE(Contains(outcome.err, "cannot write standard output: no space left on device")) << outcome.err;
    }
}

// Opening a FIFO for reading normally blocks until somebody opens it for writing, and /dev/zero
// never comes to an end, so the kind of file has to be found out before any reading starts.
TEST_F(CliTest, FilesThatAreNoRegularFilesAreNamedAndNeverWaitedFor) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = Path("socket");
    // sun_path is a short fixed array. The strict comparison keeps one byte for the closing zero,
    // already there from the zeroed address, and a scratch path that is too long stops the test
    // here instead of overrunning the array in the copy.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    // Binding alone creates the socket's entry in the file system, so nothing has to listen on it.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const std::string& special : {Path("fifo"), socket_path, std::string("/dev/zero")}) {
        for (const char* command : {"convert", "cat", "kind", "info"}) {
            // The timeout command ends a run that hangs and returns 124, so a hang shows as a
            // wrong status instead of stalling the whole test.
            std::string line = "timeout 20 " + Quoted(QM_QUILLMARK) + " " + command + " ";
            if (std::string(command) == "convert") line += "-o " + Quoted(Path("out")) + " ";
            const Outcome outcome = Shell(line + Quoted(special) + " >" + Quoted(Path("stdout")) + " 2>" +
                                          Quoted(Path("stderr")) + " </dev/null");
            EXPECT_EQ(outcome.status, 1) << command << " " << special << " (124: it hung)";
            EXPECT_TRUE(Contains(outcome.err, special + ": not a regular file")) << outcome.err;
        }
    }
    ::close(listener);
}

// A service manager's SIGTERM, a closed terminal's SIGHUP, Ctrl-C: the run
// stops, no partial text is left, and the summary says what was not done.
// The signal must come while the run is under way, whatever the machine's
// speed: one document's text already exists, and the run asks about it on
// standard error and waits for the answer on a FIFO the test holds open. The
// question holds the other workers too, so half the batch is still to do.
TEST_F(CliTest, ASignalInTheMiddleOfABatchLeavesOnlyWholeTexts) {
    awbuilder::Document large = awbuilder::LargeTextDocument(200 * 1024);
    for (int i = 0; i < 1000; ++i)
        WriteDocument("batch/doc" + std::to_string(i) + ".cwk",
                      i % 10 == 0 ? large : Note("Note " + std::to_string(i)));
    const std::string expected_large = Run({"cat", Path("batch/doc0.cwk")}).out;
    ASSERT_EQ(::mkfifo(Path("answers").c_str(), 0600), 0);
    for (const char* signal : {"TERM", "HUP", "INT"}) {
        const std::string out = Path(std::string("out-") + signal);
        std::filesystem::create_directories(out);
        scratch.Write(std::string("out-") + signal + "/doc501.txt", "Note 501\n");  // as the run would write it
        // The FIFO is opened for writing only after the program has it open for
        // reading; closing it answers "no" to the question.
        const std::string script = Quoted(QM_QUILLMARK) + " convert -j 4 --overwrite ask -o " + Quoted(out) + " " +
                                   Quoted(Path("batch")) + " <" + Quoted(Path("answers")) + " 2>" +
                                   Quoted(Path("stderr")) + " & pid=$!; exec 3>" + Quoted(Path("answers")) + "; " +
                                   "for i in $(seq 1 1200); do grep -qF '[y/N]' " + Quoted(Path("stderr")) +
                                   " && break; sleep 0.05; done; " + "kill -" + signal +
                                   " $pid; exec 3>&-; wait $pid; echo $? >" + Quoted(Path("stdout"));
        const Outcome outcome = Shell(script);
        ASSERT_TRUE(Contains(outcome.err, "doc501.txt exists: replace it?")) << "the run never asked: " << outcome.err;
        const int status = std::atoi(outcome.out.c_str());
        EXPECT_EQ(status, 128 + (std::string(signal) == "TERM" ? 15 : std::string(signal) == "HUP" ? 1 : 2)) << signal;
        EXPECT_TRUE(Contains(outcome.err, "quillmark: interrupted: ")) << outcome.err;
        const auto texts = Tree(std::string("out-") + signal);
        EXPECT_LT(texts.size(), 1000u) << signal << ": the run went on";
        const size_t not_converted =
            std::strtoul(outcome.err.substr(outcome.err.find("interrupted: ") + 13).c_str(), nullptr, 10);
        EXPECT_EQ(texts.size() + not_converted, 1000u) << outcome.err;
        for (const auto& [name, text] : texts) {
            EXPECT_TRUE(name.ends_with(".txt")) << "a partial file is left: " << name;
            const int number = std::atoi(name.c_str() + 3);
            EXPECT_EQ(text, number % 10 == 0 ? expected_large : "Note " + std::to_string(number) + "\n") << name;
        }
    }
}

// A tmpfs of a few KiB: the text that does not fit fails by name, leaves
// nothing, and never replaces a good text with a cut one.
TEST_F(CliTest, AFullDiskFailsTheDocumentAndHarmsNoExistingText) {
    std::filesystem::create_directories(scratch.path() / "small");
    if (::mount("tmpfs", Path("small").c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (not root, or not allowed)";
    WriteDocument("docs/large.cwk", awbuilder::LargeTextDocument(256 * 1024));
    scratch.Write("small/large.txt", "the good old text");
    // One at a time: side by side, the large text could fill the disk while the letter is written.
    const Outcome replacing = Run({"convert", "-j", "1", "--overwrite", "yes", "-o", Path("small"),
                                   Path("docs/large.cwk"), Path("docs/letter.cwk")});
    const Outcome fresh = Run({"convert", "-o", Path("small/new"), Path("docs/large.cwk")});
    const auto left = Tree("small");
    ::umount(Path("small").c_str());
    EXPECT_EQ(replacing.status, 1);
    EXPECT_TRUE(Contains(replacing.err, "cannot write " + Path("small/large.txt") + ": no space left on device"))
        << replacing.err;
    EXPECT_EQ(fresh.status, 1);
    EXPECT_TRUE(Contains(fresh.err, "no space left on device")) << fresh.err;
    EXPECT_EQ(left.at("large.txt"), "the good old text");
    EXPECT_EQ(left.count("letter.txt"), 1u) << "the one that fits is written";
    EXPECT_EQ(left.size(), 2u) << "nothing partial is left";
}
#endif

#if !defined(_WIN32) && defined(QM_LIMITS_APPLY)
// Whatever step of a document finds no descriptor left (loading the reader,
// opening the document, an embedded document's scratch file), the message
// says so in words, in cat as in convert, never with a bare code.
TEST_F(CliTest, RunningOutOfDescriptorsIsSaidInWords) {
    bool short_of_descriptors = false;
    for (int limit = 4; limit <= 10; ++limit) {
        for (const std::string& command :
             {std::string("cat"), "convert -j 1 --overwrite yes -o " + Quoted(Path("out"))}) {
            // The files are set up first: the shell could not under the limit.
            const Outcome outcome =
                Shell("exec >/dev/null 2>" + Quoted(Path("stderr")) + "; ulimit -n " + std::to_string(limit) +
                      "; exec " + Quoted(QM_QUILLMARK) + " " + command + " " + Quoted(Path("docs")) + "/*.cwk");
            if (outcome.status == 127) continue;  // too few for the program to start at all
            const std::string said = "ulimit -n " + std::to_string(limit) + ", " + command + ", status " +
                                     std::to_string(outcome.status) + ":\n" + outcome.err;
            EXPECT_FALSE(Contains(outcome.err, "(code ")) << said;
            if (outcome.status != 0) {
                EXPECT_TRUE(Contains(outcome.err, "too many open files")) << said;
            }
            short_of_descriptors = short_of_descriptors || outcome.status != 0;
        }
    }
    EXPECT_TRUE(short_of_descriptors) << "no limit was low enough to matter";
}
#endif

}  // namespace
}  // namespace quillmark::testing
