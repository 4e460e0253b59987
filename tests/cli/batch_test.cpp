// Batches that tell the truth: exit status and summary, folders mirrored
// under -o with a name of its own for every document, damaged documents,
// the report, lists of files, and the real documents.
#include <cstdlib>
#include <fstream>
#include <set>

#include "tests/cli/cli_fixture.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillmark::testing {
namespace {

// A document with an object zone and no text zone, for the outcome "without text".
awbuilder::Document Drawing() {
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Drawing;
    document.AddObjectZone({awbuilder::PlainObject()});
    return document;
}

// A document without text or a skipped one leaves the exit status at 0; a failed one makes it 1,
// even when others were converted.
TEST_F(CliTest, ExitStatusAndSummarySayWhatBecameOfEveryDocument) {
    WriteDocument("docs/damaged.cwk", Damaged());
    WriteDocument("docs/drawing.cwk", Drawing());
    awbuilder::Document blank;
    // A lone paragraph end counts as no text, just like the drawing.
    blank.AddTextZone({awbuilder::ParagraphEnd()});
    WriteDocument("docs/blank.cwk", blank);
    // Stands where the text of letter.cwk would go in the fourth case, so that document is skipped
    // and the file has to keep its content.
    scratch.Write("kept/letter.txt", "mine");
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* summary;
    } cases[] = {
        {{"-o", Path("a"), Path("docs/letter.cwk"), Path("docs/budget.cwk")},
         0,
         "2 converted, 0 without text, 0 failed, 0 skipped"},
        {{"-o", Path("b"), Path("docs/drawing.cwk"), Path("docs/blank.cwk")},
         0,
         "0 converted, 2 without text, 0 failed, 0 skipped"},
        {{"-o", Path("c"), Path("docs/letter.cwk"), Path("docs/damaged.cwk")},
         1,
         "1 converted, 0 without text, 1 failed, 0 skipped"},
        {{"-o", Path("kept"), Path("docs/letter.cwk"), Path("docs/budget.cwk")},
         0,
         "1 converted, 0 without text, 0 failed, 1 skipped (1 because the text file exists; say --overwrite yes to "
         "replace)"},
        {{"-o", Path("d"), Path("docs/missing.cwk")}, 1, "0 converted, 0 without text, 1 failed, 0 skipped"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"convert"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, c.status) << c.summary << "\n" << outcome.err;
        // The newline is part of the search, so the summary must end there: a reason in brackets
        // after "0 skipped" would fail the check.
        EXPECT_TRUE(Contains(outcome.err, std::string(c.summary) + "\n")) << outcome.err;
    }
    EXPECT_TRUE(Tree("b").empty()) << "no text, no file";
    EXPECT_EQ(Tree("c").size(), 1u) << "the damaged document's text is not kept";
    EXPECT_EQ(scratch.Read("kept/letter.txt"), "mine");
    // A file with the name of a parent folder makes it impossible to create the output folder.
    scratch.Write("blocker", "a file where the folder should be");
    const Outcome blocked = Run({"convert", "-o", Path("blocker/out"), Path("docs/letter.cwk")});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(Contains(blocked.err, "letter.cwk: cannot make the folder " + Path("blocker/out") + ": "))
        << blocked.err;
    EXPECT_EQ(scratch.Read("blocker"), "a file where the folder should be");
    // The document already has the extension .txt, so without -o its text would get the document's
    // own name.
    WriteDocument("docs/memo.txt", Note("a document named like its text"));
    const Outcome itself = Run({"convert", Path("docs/memo.txt")});
    EXPECT_EQ(itself.status, 1);
    EXPECT_TRUE(Contains(itself.err, "memo.txt: the text would replace a document of this run")) << itself.err;
    // `kind` succeeds only if the file is still a document, so this shows that the refused run did
    // not write over it.
    EXPECT_EQ(Run({"kind", Path("docs/memo.txt")}).status, 0) << "the document is left as it was";
    // The first case left only text files in this folder. A run that finds no documents at all
    // counts as failed.
    const Outcome nothing = Run({"convert", "-o", Path("e"), Path("a")});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_TRUE(Contains(nothing.err, "no AppleWorks documents found")) << nothing.err;
}

// The byte after "damaged at byte " in a message, or -1.
long long DamagedAt(const std::string& message) {
    // atoll reads the digits and stops at the first other character, so the rest of the message
    // may follow. A caller that asks for a result above 0 rules out both the missing phrase and a
    // missing number.
    const std::string before = "damaged at byte ";
    const size_t at = message.find(before);
    return at == std::string::npos ? -1 : std::atoll(message.c_str() + at + before.size());
}

// Salvaging keeps the text but does not turn the run into a success: the status is still 1.
TEST_F(CliTest, SalvageKeepsTheTextOfADamagedDocument) {
    WriteDocument("docs/damaged.cwk", Damaged());
    const Outcome salvaged = Run({"convert", "--salvage", "-o", Path("out"), Path("docs/damaged.cwk")});
    EXPECT_EQ(salvaged.status, 1);
    EXPECT_TRUE(Contains(salvaged.err, "damaged.cwk: damaged at byte ")) << salvaged.err;
    EXPECT_TRUE(Contains(salvaged.err, ": the text read so far was kept\n")) << salvaged.err;
    const long long damaged_at = DamagedAt(salvaged.err);
    EXPECT_GT(damaged_at, 0);
    // The position may equal the file size, which is the case when the document simply ends too
    // early.
    EXPECT_LE(damaged_at, static_cast<long long>(scratch.Read("docs/damaged.cwk").size()));
    EXPECT_EQ(scratch.Read("out/damaged.txt"), Eol("Readable part.\n\n"));
    // `cat` prints the readable part even without --salvage, and it must name the same damaged
    // byte as `convert`.
    const Outcome cat = Run({"cat", Path("docs/damaged.cwk")});
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(cat.out, Eol("Readable part.\n\n"));
    EXPECT_TRUE(Contains(cat.err, "damaged.cwk: damaged at byte " + std::to_string(damaged_at) + " ")) << cat.err;
    EXPECT_TRUE(Contains(cat.err, "(text read so far kept with --salvage)")) << cat.err;
}

// A document cut short is damaged where it ends, also when the cut comes
// after an embedded document, whose own reading (from a smaller temporary
// file) must not be what is reported.
TEST_F(CliTest, ADocumentCutShortIsDamagedAtItsEnd) {
    // The cut files are made from the raw bytes of whole documents, so everything before the cut
    // is valid and the damage lies exactly at the new end.
    const std::string letter = scratch.Read("docs/letter.cwk");
    const std::string report = scratch.Read("docs/report-with-note.cwk");
    const size_t after_embedded = report.find("After the embedded");
    // If the phrase were not found, substr would return the whole file, and the second case would
    // no longer be cut at all.
    ASSERT_NE(after_embedded, std::string::npos);
    const struct {
        std::string name;
        std::string bytes;
        bool salvage;
        std::string said;
        std::string text_kept;  // empty: no text file
    } cases[] = {
        // In the zone directory, before any text.
        {"letter-cut", letter.substr(0, letter.size() * 2 / 3), false, " (text read so far kept with --salvage)", ""},
        // In a text run after the embedded document.
        {"report-cut", report.substr(0, after_embedded), true, ": the text read so far was kept",
         "This paragraph lives in an embedded document."},
    };
    for (const auto& c : cases) {
        scratch.Write("cut/" + c.name + ".cwk", c.bytes);
        std::vector<std::string> arguments = {"convert", "--report",  Path("report.jsonl"),
                                              "-o",      Path("out"), Path("cut/" + c.name + ".cwk")};
        // Inserted after the command word, which has to stay the first argument.
        if (c.salvage) arguments.insert(arguments.begin() + 1, "--salvage");
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 1) << c.name;
        // The position to report is the length of the cut file. A position inside the embedded
        // document's own bytes would be a different number.
        const std::string at = std::to_string(c.bytes.size());
        EXPECT_TRUE(Contains(outcome.err, c.name + ".cwk: damaged at byte " + at + c.said)) << outcome.err;
        // The comma after the number keeps a longer number with the same first digits from
        // matching.
        EXPECT_TRUE(Contains(scratch.Read("report.jsonl"), "\"damaged_at\": " + at + ", "))
            << scratch.Read("report.jsonl");
        if (c.text_kept.empty()) EXPECT_FALSE(std::filesystem::exists(Path("out/" + c.name + ".txt"))) << c.name;
        else EXPECT_TRUE(Contains(scratch.Read("out/" + c.name + ".txt"), c.text_kept)) << c.name;
    }
}

// Three doc.cwk in different folders once gave one doc.txt and exit 0. Two
// documents of one folder whose names differ only in the extension keep
// their full names.
TEST_F(CliTest, RecursiveRunsMirrorTheFoldersAndNeverShareAName) {
    WriteDocument("tree/doc.cwk", Note("top"));
    WriteDocument("tree/a/doc.cwk", Note("in a"));
    WriteDocument("tree/a/b/doc.cwk", Note("in a/b"));
    // Has the same stem as the document beside it. Both would become doc.txt, so each keeps its
    // extension: doc.cwk.txt and doc.cws.txt.
    WriteDocument("tree/a/b/doc.cws", Note("a second doc in a/b"));
    scratch.Write("tree/a/readme.txt", "not a document");
    // The expected text comes from `cat`, so the test does not depend on the letter's wording.
    const std::string letter = Run({"cat", Path("docs/letter.cwk")}).out;
    const Outcome outcome = Run({"convert", "--recursive", "-o", Path("out"), Path("tree"), Path("docs/letter.cwk")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::map<std::string, std::string> expected = {{"doc.txt", Eol("top\n")},
                                                         {"a/doc.txt", Eol("in a\n")},
                                                         {"a/b/doc.cwk.txt", Eol("in a/b\n")},
                                                         {"a/b/doc.cws.txt", Eol("a second doc in a/b\n")},
                                                         {"letter.txt", letter}};
    // A folder's documents keep their path below that folder, while a document named directly goes
    // to the top of the output. The whole map is compared, so an extra file would fail as well.
    EXPECT_EQ(Tree("out"), expected);
    EXPECT_TRUE(Contains(outcome.err, "5 converted, 0 without text, 0 failed, 0 skipped")) << outcome.err;
    // Without --recursive only tree/doc.cwk is converted; the folders below are not entered.
    EXPECT_EQ(Run({"convert", "-o", Path("top"), Path("tree")}).status, 0);
    EXPECT_EQ(Tree("top").size(), 1u) << "the top level only";
    // The total loses a file when it turns out to be no document; with one
    // worker that is known before the last document is shown.
    const Outcome shown = Run({"convert", "--progress", "-j", "1", "-r", "-o", Path("shown"), Path("tree")});
    // With one worker, the second-level document is shown by its path below the given folder, in
    // the platform's own separators.
    EXPECT_TRUE(Contains(shown.err, "] " + Native("a/b/doc.cwk") + "\n"))
        << "progress shows the relative path: " << shown.err;
    EXPECT_TRUE(Contains(shown.err, "[4/4] ")) << "the total counts documents, not readme.txt: " << shown.err;
}

#if !defined(_WIN32)
// Two links lead from tree/a back up to tree, and a pipe has a document's extension. Following the
// links would go round without end, and opening a pipe that has no writer blocks.
TEST_F(CliTest, ScansPassOverLinkLoopsAndSpecialFiles) {
    WriteDocument("tree/a/doc.cwk", Note("in a"));
    ASSERT_EQ(::symlink("..", Path("tree/a/up").c_str()), 0);
    // A link to a folder shares no stem with a document: the text is doc.txt.
    ASSERT_EQ(::symlink("..", Path("tree/a/doc.up").c_str()), 0);
    // The run below is put under `timeout 20` because of this pipe: a scan that opened it would
    // hang, and the timeout turns that into a failing status.
    ASSERT_EQ(::mkfifo(Path("tree/a/pipe.cwk").c_str(), 0600), 0);
    const Outcome outcome =
        Shell("timeout 20 " + Quoted(QM_QUILLMARK) + " convert -r -o " + Quoted(Path("out")) + " " +
              Quoted(Path("tree")) + " >" + Quoted(Path("stdout")) + " 2>" + Quoted(Path("stderr")));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Tree("out"), (std::map<std::string, std::string>{{"a/doc.txt", "in a\n"}}));
    // A link to a folder outside the tree is entered only with -L, and a link back up then once.
    WriteDocument("elsewhere/far.cwk", Note("far"));
    // This link leads out of the tree to a folder with one document, so the next two runs differ
    // only by what -L adds.
    ASSERT_EQ(::symlink(Path("elsewhere").c_str(), Path("tree/a/far").c_str()), 0);
    ::unlink(Path("tree/a/pipe.cwk").c_str());
    EXPECT_EQ(Run({"convert", "-r", "-o", Path("plain"), Path("tree")}).status, 0);
    EXPECT_EQ(Tree("plain").size(), 1u);
    // With -L the linked folder is entered and its text goes under the link's name, a/far. The
    // links back up lead to a folder already entered, so they add nothing.
    const Outcome followed = Run({"convert", "-r", "-L", "-o", Path("followed"), Path("tree")});
    EXPECT_EQ(followed.status, 0) << followed.err;
    EXPECT_EQ(Tree("followed"),
              (std::map<std::string, std::string>{{"a/doc.txt", "in a\n"}, {"a/far/far.txt", "far\n"}}));
}

// Several workers list a tree ahead of the walk, a level at a time, and so
// meet a folder linked from deep down first by its shorter path; the walk
// still enters it where its own order reaches it first, and below it too.
TEST_F(CliTest, AFolderReachedTwiceIsEnteredWhereTheWalkFirstReachesIt) {
    WriteDocument("tree/a/deep/doc.cwk", Note("deep"));
    WriteDocument("tree/z/doc.cwk", Note("z"));
    WriteDocument("tree/z/sub/doc.cwk", Note("below z"));
    // The folder z can be reached as tree/z and as tree/a/deep/link. The walk takes a before z, so
    // it meets the link first.
    ASSERT_EQ(::symlink(Path("tree/z").c_str(), Path("tree/a/deep/link").c_str()), 0);
    // Needs several workers, as only then are folders listed ahead of the walk and z seen by its
    // short path first.
    const Outcome outcome = Run({"convert", "-r", "-L", "-j", "4", "-o", Path("out"), Path("tree")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Both documents of z appear below the link and there is no z folder in the output, so neither
    // is converted twice.
    EXPECT_EQ(Tree("out"), (std::map<std::string, std::string>{{"a/deep/doc.txt", "deep\n"},
                                                               {"a/deep/link/doc.txt", "z\n"},
                                                               {"a/deep/link/sub/doc.txt", "below z\n"}}));
}
#endif

// Runs one document of each outcome: converted, damaged, without text and missing. Each gets a
// row, in the order of the arguments.
TEST_F(CliTest, TheReportHasALineForEveryDocument) {
    WriteDocument("docs/damaged.cwk", Damaged());
    WriteDocument("docs/drawing.cwk", Drawing());
    // One at a time: the rows come as the documents are done.
    const Outcome outcome =
        Run({"convert", "-j", "1", "-e", "latin1", "--report", Path("report.jsonl"), "-o", Path("out"),
             Path("docs/japanese.cwk"), Path("docs/damaged.cwk"), Path("docs/drawing.cwk"), Path("docs/missing.cwk")});
    EXPECT_EQ(outcome.status, 1);
    std::vector<std::string> lines;
    std::ifstream report(Path("report.jsonl"));
    for (std::string line; std::getline(report, line);) lines.push_back(line);
    // The rows are indexed below, so a wrong number of them has to stop the test here.
    ASSERT_EQ(lines.size(), 4u);
    // The size in the report must be that of the file on disk. Characters that latin1 cannot hold
    // are replaced, and the report counts them: 21 here.
    const std::string japanese_text = scratch.Read("out/japanese.txt");
    EXPECT_TRUE(Contains(lines[0], "\"output\": \"" + JsonPath(Path("out/japanese.txt")) +
                                       "\", \"kind\": \"word processing, "
                                       "AppleWorks 6\", \"result\": \"converted\", \"code\": 0, \"bytes\": " +
                                       std::to_string(japanese_text.size()) + ", \"substituted\": 21"))
        << lines[0];
    EXPECT_TRUE(Contains(lines[0], "\"damaged_at\": null, ")) << lines[0];
    // Without --salvage a damaged document has no output, so the field is null and not a path.
    EXPECT_TRUE(Contains(lines[1], "\"output\": null") && Contains(lines[1], "\"result\": \"failed\", \"code\": 3000"))
        << lines[1];
    // The row holds the position twice, in its message and as a field of its own, and the two must
    // agree. The check for more than 0 rejects the -1 that DamagedAt gives when the phrase is
    // missing.
    EXPECT_TRUE(Contains(lines[1], "\"damaged_at\": " + std::to_string(DamagedAt(lines[1])) + ", ") &&
                DamagedAt(lines[1]) > 0)
        << lines[1];
    // No text has a result and a code of its own and is not reported as a failure.
    EXPECT_TRUE(Contains(lines[2], "\"result\": \"no text\", \"code\": 3003") &&
                Contains(lines[2], "\"message\": \"no text (a drawing document)\""))
        << lines[2];
    // A path that leads to no file still gets its row, so the report can be matched against the
    // arguments.
    EXPECT_TRUE(Contains(lines[3], "\"input\": \"" + JsonPath(Path("docs/missing.cwk")) + "\"") &&
                Contains(lines[3], "\"result\": \"failed\""))
        << lines[3];
}

TEST_F(CliTest, FilesFromAListOneALineOrSeparatedByNul) {
    // The second line ends in "\r\n": a carriage return left on the path would make it name a file
    // that does not exist.
    scratch.Write("list", Path("docs/letter.cwk") + "\n" + Path("docs/budget.cwk") + "\r\n");
    // The zero bytes are added as strings of length 1, since appending the literal "\0" would add
    // nothing.
    scratch.Write("list0",
                  Path("docs/letter.cwk") + std::string(1, '\0') + Path("docs/budget.cwk") + std::string(1, '\0'));
    const struct {
        std::vector<std::string> arguments;
        std::string input;
    } cases[] = {
        {{"--files-from", Path("list")}, ""},
        {{"--files-from", "-"}, "list"},
        {{"-0", "--files-from", "-"}, "list0"},
        {{"--null", "--files-from", Path("list0")}, ""},
    };
    for (const auto& c : cases) {
        // The cases share one output folder. Without --overwrite, those after the first would skip
        // both documents because the texts exist, and "2 converted" would not appear.
        std::vector<std::string> arguments = {"convert", "--overwrite", "yes", "-o", Path("out")};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = Run(arguments, c.input);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_TRUE(Contains(outcome.err, "2 converted")) << c.arguments[0] << ": " << outcome.err;
    }
}

// Quiet leaves out the summary and the note on the drawing without text, but not the error. The
// comparison is exact, so any further line would fail.
TEST_F(CliTest, QuietAndVerbose) {
    WriteDocument("docs/drawing.cwk", Drawing());
    const Outcome quiet = Run({"convert", "-q", "-o", Path("q"), Path("docs/drawing.cwk"), Path("docs/missing.cwk")});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err, Path("docs/missing.cwk") + ": no such file or folder\n") << "errors only";
    // Verbose writes its line from document to text file on standard output, not among the
    // messages on standard error.
    const Outcome verbose = Run({"convert", "-v", "-o", Path("v"), Path("docs/letter.cwk")});
    EXPECT_EQ(Plain(verbose.out), Path("docs/letter.cwk") + " -> " + Path("v/letter.txt") + "\n");
}

// Converts the same 40 documents with one worker and with eight, and compares names and contents.
TEST_F(CliTest, TheTextIsTheSameWhateverTheNumberOfJobs) {
    for (int i = 0; i < 40; ++i)
        WriteDocument("many/note" + std::to_string(i) + ".cwk", Note("Note number " + std::to_string(i)));
    const Outcome one = Run({"convert", "-j", "1", "-o", Path("one"), Path("many")});
    const Outcome eight = Run({"convert", "-j", "8", "-o", Path("eight"), Path("many")});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(eight.status, 0) << eight.err;
    // Comes before the comparison because two empty trees would be equal too.
    EXPECT_EQ(Tree("one").size(), 40u);
    EXPECT_EQ(Tree("one"), Tree("eight"));
    // Checks one text against its own document. Texts swapped in the same way in both runs would
    // pass the comparison above.
    EXPECT_EQ(Tree("one")["note7.txt"], Eol("Note number 7\n"));
}

#if !defined(_WIN32)
// The recipe in the README: one list of documents, sharded by GNU parallel
// over jobs (over hosts with --sshlogin), the reports joined.
TEST_F(CliTest, TheParallelRecipeConvertsEveryDocumentOnce) {
    if (std::system("command -v parallel >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
    for (int i = 0; i < 30; ++i)
        WriteDocument("many/note" + std::to_string(i) + ".cwk", Note("Note " + std::to_string(i)));
    // find separates the paths with zero bytes, and parallel hands them on 8 at a time to a
    // process of its own: 30 documents make shards of 8, 8, 8 and 6. `{#}` is the number of the
    // job, so no two jobs write the same report. The reports are joined only if parallel ends with
    // status 0.
    const std::string recipe = "cd " + Quoted(scratch.path().string()) + " && find many -name '*.cwk' -print0 | " +
                               "parallel --will-cite -0 --recend '\\0' --pipe -N 8 -j 4 " + Quoted(QM_QUILLMARK) +
                               " convert -q -0 --files-from - -o out --report report-{#}.jsonl && cat report-*.jsonl "
                               ">all.jsonl";
    const Outcome outcome = Shell("(" + recipe + ") >" + Quoted(Path("stdout")) + " 2>" + Quoted(Path("stderr")));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The 30 files show that no document is missing, and the 30 "converted" rows below that none
    // was done twice.
    EXPECT_EQ(Tree("out").size(), 30u);
    std::ifstream report(Path("all.jsonl"));
    size_t lines = 0;
    for (std::string line; std::getline(report, line);) lines += Contains(line, "\"result\": \"converted\"") ? 1 : 0;
    EXPECT_EQ(lines, 30u);
}

// The recipe over a tree full of repeated names, in shards of 1 and of 7:
// the same texts under the same names whatever the shard size, the tree a
// recursive run gives (with --base), and no document skipped.
TEST_F(CliTest, TheShardedRecipeGivesOneTreeWhateverTheShardSize) {
    if (std::system("command -v parallel >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
    int documents = 0;
    for (const char* year : {"2019", "2020", "2021"}) {
        // In each folder doc.cwk and doc.CWK share a stem and keep their full names, while the
        // bare doc becomes doc.txt. Five names, in a folder and its `old`, for three years make 30
        // documents.
        for (const char* name : {"Letter.cwk", "Budget.cwk", "doc.cwk", "doc.CWK", "doc"}) {
            WriteDocument(std::string("archive/") + year + "/" + name, Note(std::string(year) + " " + name));
            WriteDocument(std::string("archive/") + year + "/old/" + name, Note(std::string(year) + " old " + name));
            documents += 2;
        }
    }
    // With a shard of 1 a process is given a single path and is not told of the others, yet
    // doc.cwk must still be named as if both were known. Shards of 7 split the list at places that
    // do not match the folders.
    for (const char* shard : {"1", "7"}) {
        const std::string recipe = "cd " + Quoted(scratch.path().string()) + " && find archive -type f -print0 | " +
                                   "parallel --will-cite -0 --recend '\\0' --pipe -N " + shard + " -j 4 " +
                                   Quoted(QM_QUILLMARK) + " convert -q -0 --files-from - --base archive -o out-" +
                                   shard + " --report report-" + shard + "-{#}.jsonl && cat report-" + shard +
                                   "-*.jsonl >all-" + shard + ".jsonl";
        const Outcome outcome = Shell("(" + recipe + ") >" + Quoted(Path("stdout")) + " 2>" + Quoted(Path("stderr")));
        EXPECT_EQ(outcome.status, 0) << shard << ": " << outcome.err;
        const std::string report = scratch.Read("all-" + std::string(shard) + ".jsonl");
        // A skip would mean that one job found its text file already written by another, so two
        // documents had been given the same name.
        EXPECT_FALSE(Contains(report, "\"skipped\"")) << report;
    }
    // The recursive run sees all documents at once and serves as the reference. The sharded runs
    // match it because --base takes `archive` off the front of their paths.
    ASSERT_EQ(Run({"convert", "-r", "-o", Path("out-r"), Path("archive")}).status, 0);
    const auto tree = Tree("out-r");
    // As many texts as documents, so no text has replaced another.
    EXPECT_EQ(tree.size(), static_cast<size_t>(documents));
    EXPECT_EQ(Tree("out-1"), tree);
    EXPECT_EQ(Tree("out-7"), tree);
    EXPECT_EQ(tree.at("2020/old/doc.CWK.txt"), Eol("2020 old doc.CWK\n"));
    EXPECT_EQ(tree.at("2020/doc.txt"), Eol("2020 doc\n"));
    EXPECT_EQ(tree.at("2019/Letter.txt"), Eol("2019 Letter.cwk\n"));
}

// Listed paths keep their folders below -o; one that leads outside it is
// refused, and two documents named for one text file are never both written.
TEST_F(CliTest, ListedPathsKeepTheirFoldersAndNeverLeaveTheOutputFolder) {
    WriteDocument("archive/a/Letter.cwk", Note("a"));
    WriteDocument("archive/b/Letter.cwk", Note("b"));
    // One absolute path, one relative to the folder of the run, and one that climbs out of it. The
    // last must be refused without stopping the other two.
    scratch.Write("list", Path("archive/a/Letter.cwk") + "\narchive/b/Letter.cwk\n../docs/letter.cwk\n");
    const Outcome listed = Shell("cd " + Quoted(scratch.path().string()) + " && " + Quoted(QM_QUILLMARK) +
                                 " convert --files-from list -o out >stdout 2>stderr");
    EXPECT_EQ(listed.status, 1) << listed.err;
    EXPECT_TRUE(Contains(listed.err, "../docs/letter.cwk: its text would go outside the output folder")) << listed.err;
    const auto tree = Tree("out");
    EXPECT_EQ(tree.size(), 2u);
    // Below -o an absolute path keeps all its folders; substr drops the leading slash to give the
    // path as Tree lists it.
    EXPECT_EQ(tree.at(Path("archive/a/Letter.txt").substr(1)), Eol("a\n")) << "absolute: from the root";
    EXPECT_EQ(tree.at("archive/b/Letter.txt"), Eol("b\n"));
    const Outcome named =
        Run({"convert", "-o", Path("flat"), Path("archive/a/Letter.cwk"), Path("archive/b/Letter.cwk")});
    // Documents named as arguments go straight into the output folder, so both would become
    // Letter.txt. The first keeps the name, and the second fails with a message naming both.
    EXPECT_EQ(named.status, 1);
    EXPECT_TRUE(Contains(named.err, Path("archive/b/Letter.cwk") + ": its text file " + Path("flat/Letter.txt") +
                                        " is that of " + Path("archive/a/Letter.cwk")))
        << named.err;
    EXPECT_EQ(Tree("flat"), (std::map<std::string, std::string>{{"Letter.txt", Eol("a\n")}}));
}
#endif

// The real documents, made by AppleWorks, through a whole tree.
TEST_F(CliTest, TheRealDocumentsConvertIntoATreeWithAReport) {
    // QM_CORPUS_DIR may name a folder that is not there; the test is then skipped and does not
    // fail.
    if (!std::filesystem::is_directory(QM_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << QM_CORPUS_DIR;
    const Outcome outcome = Run({"convert", "-r", "--report", Path("report.jsonl"), "-o", Path("out"), QM_CORPUS_DIR});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::ifstream report(Path("report.jsonl"));
    size_t converted = 0, without_text = 0;
    for (std::string line; std::getline(report, line);) {
        // Documents without text are allowed here, but a failed or skipped one is not.
        EXPECT_TRUE(Contains(line, "\"result\": \"converted\"") || Contains(line, "\"result\": \"no text\"")) << line;
        if (Contains(line, "\"result\": \"converted\"")) {
            ++converted;
            // A document whose text is empty should be reported as "no text", so a converted one
            // has at least one byte. The comma makes the value exactly 0.
            EXPECT_FALSE(Contains(line, "\"bytes\": 0,")) << line;
        } else {
            ++without_text;
            EXPECT_TRUE(Contains(line, "\"output\": null")) << line;
        }
    }
    // Sets a lower limit, so a scan that finds few or no documents cannot pass.
    EXPECT_GE(converted, 10u);
    // Two documents written to one name would leave fewer files than converted rows.
    EXPECT_EQ(Tree("out").size(), converted);
    for (const auto& [name, text] : Tree("out")) EXPECT_TRUE(text.ends_with(Eol("\n"))) << name;
    // The summary has to give the same numbers as the rows counted from the report.
    EXPECT_TRUE(Contains(outcome.err, std::to_string(converted) + " converted, " + std::to_string(without_text) +
                                          " without text, 0 failed, 0 skipped"))
        << outcome.err;
}

}  // namespace
}  // namespace quillmark::testing
