// What the one conversion job never does, through the command line: replace
// a document of the run or a file that is no report with the report, replace
// a document with another's text, or replace a complete text with a partial
// one; and the report row of every outcome agrees with it.
#include <fstream>

#include "tests/cli/cli_fixture.h"

namespace quillmark::testing {
namespace {

TEST_F(CliTest, TheReportNeverTakesThePlaceOfADocumentOrOfAFileThatIsNoReport) {
    const std::string letter = scratch.Read("docs/letter.cwk");
    scratch.Write("notes.txt", "my notes");
    const struct {
        std::string report;
        const char* message;
    } cases[] = {
        {Path("docs/letter.cwk"), "is a document of this run"},  // --report docs/*.cwk
        {Path("notes.txt"), "exists and is no report"},
    };
    for (const auto& c : cases) {
        const Outcome outcome =
            Run({"convert", "-o", Path("out"), "--report", c.report, Path("docs/letter.cwk"), Path("docs/budget.cwk")});
        EXPECT_EQ(outcome.status, 2) << c.report;
        EXPECT_TRUE(Contains(outcome.err, c.report + ": " + c.message)) << outcome.err;
        EXPECT_TRUE(Tree("out").empty()) << "nothing is converted";
    }
    EXPECT_EQ(scratch.Read("docs/letter.cwk"), letter);
    EXPECT_EQ(scratch.Read("notes.txt"), "my notes");
    // An earlier report is replaced.
    ASSERT_EQ(Run({"convert", "-o", Path("a"), "--report", Path("report.jsonl"), Path("docs/letter.cwk")}).status, 0);
    const Outcome again = Run({"convert", "-o", Path("b"), "--report", Path("report.jsonl"), Path("docs/budget.cwk")});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(Contains(scratch.Read("report.jsonl"), "budget.cwk")) << scratch.Read("report.jsonl");
}

TEST_F(CliTest, NoTextReplacesADocumentOfTheRun) {
    // a.txt is itself a document: a.cwk's text may not take its place.
    WriteDocument("docs/a.cwk", Note("first"));
    WriteDocument("docs/a.txt", Note("second"));
    const std::string second = scratch.Read("docs/a.txt");
    const Outcome outcome = Run({"convert", "-j", "1", "--overwrite", "yes", Path("docs/a.cwk"), Path("docs/a.txt")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Contains(outcome.err, Path("docs/a.cwk") + ": the text would replace")) << outcome.err;
    EXPECT_EQ(scratch.Read("docs/a.txt"), second);
}

TEST_F(CliTest, ASalvagedTextNeverReplacesAnExistingText) {
    WriteDocument("docs/damaged.cwk", Damaged());
    scratch.Write("out/damaged.txt", "the complete text");
    const Outcome outcome = Run({"convert", "--salvage", "--overwrite", "yes", "-o", Path("out"), "--report",
                                 Path("report.jsonl"), Path("docs/damaged.cwk")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(scratch.Read("out/damaged.txt"), "the complete text");
    const std::string report = scratch.Read("report.jsonl");
    EXPECT_TRUE(Contains(report, "\"output\": null")) << report;
    EXPECT_TRUE(Contains(report, "\"result\": \"damaged\"")) << report;
    EXPECT_TRUE(Contains(report, "\"bytes\": 0")) << report;
    EXPECT_EQ(Tree("out").size(), 1u) << "no partial text is left";
}

// One row per outcome; an output and bytes only where a text was kept, a
// code for every failure, damaged_at only for a damaged document.
TEST_F(CliTest, EveryReportRowAgreesWithItsResult) {
    WriteDocument("docs/damaged.cwk", Damaged());
    awbuilder::Document blank;
    blank.AddTextZone({awbuilder::ParagraphEnd()});
    WriteDocument("docs/blank.cwk", blank);
    scratch.Write("out/budget.txt", "kept");
    const Outcome outcome =
        Run({"convert", "-j", "1", "-e", "latin1", "--strict-encoding", "-o", Path("out"), "--report",
             Path("report.jsonl"), Path("docs/letter.cwk"), Path("docs/budget.cwk"), Path("docs/damaged.cwk"),
             Path("docs/blank.cwk"), Path("docs/japanese.cwk"), Path("docs/missing.cwk")});
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    std::ifstream in(Path("report.jsonl"));
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 6u) << scratch.Read("report.jsonl");
    const struct {
        const char* input;
        const char* fields;
        bool kept;
    } expected[] = {
        {"letter.cwk", "\"result\": \"converted\", \"code\": 0,", true},
        {"budget.cwk", "\"result\": \"skipped\", \"code\": 0, \"bytes\": 0,", false},
        {"damaged.cwk", "\"result\": \"failed\", \"code\": 3000, \"bytes\": 0,", false},
        {"blank.cwk", "\"result\": \"no text\", \"code\": 3003, \"bytes\": 0,", false},
        {"japanese.cwk", "\"result\": \"failed\", \"code\": 2004, \"bytes\": 0,", false},
        {"missing.cwk", "\"result\": \"failed\", \"code\": 21, \"bytes\": 0,", false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(Contains(rows[i], expected[i].input)) << rows[i];
        EXPECT_TRUE(Contains(rows[i], expected[i].fields)) << rows[i];
        EXPECT_EQ(Contains(rows[i], "\"output\": null"), !expected[i].kept) << rows[i];
        EXPECT_EQ(Contains(rows[i], "\"damaged_at\": null"), i != 2) << rows[i];
    }
}

}  // namespace
}  // namespace quillmark::testing
