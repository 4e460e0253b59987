// The command line end to end: the real dispatcher and filter on documents
// made by the document builder, run as the user runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "builder/cli/samples.h"
#include "builder/document_builder.h"
#include "tests/engine/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using quillmark::testing::ScratchFolder;

std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

class CliTest : public ::testing::Test {
protected:
    CliTest() {
        fs::create_directories(scratch.path() / "docs");
        for (const awbuilder::Sample& sample : awbuilder::Samples())
            EXPECT_TRUE(sample.document.WriteFile((scratch.path() / "docs" / sample.file_name).string()));
        // More documents than workers, so that several run at once.
        for (int i = 0; i < 24; ++i) {
            awbuilder::Document document;
            document.header.title = "Note " + std::to_string(i);
            document.AddTextZone({awbuilder::Text("Note number " + std::to_string(i)), awbuilder::ParagraphEnd(),
                                  awbuilder::Text(std::string(static_cast<size_t>(i + 1) * 300, 'a' + i % 26))});
            EXPECT_TRUE(document.WriteFile((scratch.path() / "docs" / ("note" + std::to_string(i) + ".cwk")).string()));
        }
    }

    std::string Path(const std::string& relative) const { return (scratch.path() / relative).make_preferred().string(); }

    Outcome Run(const std::vector<std::string>& arguments) const {
        std::string command = Quoted(QM_QUILLMARK);
        for (const std::string& argument : arguments) {
            command += ' ';
            command += Quoted(argument);
        }
        command += " <" + Quoted(Path("no-input")) + " >" + Quoted(Path("stdout")) + " 2>" + Quoted(Path("stderr"));
        scratch.Write("no-input", "");
#if defined(_WIN32)
        command = Quoted(command);  // cmd /c drops the outer quotes
#endif
        Outcome outcome;
        const int raw = std::system(command.c_str());
#if defined(_WIN32)
        outcome.status = raw;
#else
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
        outcome.out = scratch.Read("stdout");
        outcome.err = scratch.Read("stderr");
        return outcome;
    }

    std::map<std::string, std::string> Texts(const std::string& relative) const {
        std::map<std::string, std::string> texts;
        for (const auto& item : fs::directory_iterator(scratch.path() / relative))
            texts[item.path().filename().string()] = scratch.Read(relative + "/" + item.path().filename().string());
        return texts;
    }

    ScratchFolder scratch;
};

TEST_F(CliTest, TheTextIsTheSameWhateverTheNumberOfJobs) {
    const Outcome one = Run({"convert", "-j", "1", "-o", Path("one"), Path("docs")});
    const Outcome eight = Run({"convert", "-j", "8", "-o", Path("eight"), Path("docs")});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(eight.status, 0) << eight.err;
    const auto texts = Texts("one");
    EXPECT_EQ(texts.size(), awbuilder::Samples().size() + 24);
    EXPECT_EQ(texts, Texts("eight"));
    EXPECT_NE(texts.at("note3.txt").find("Note number 3"), std::string::npos);
    EXPECT_NE(texts.at("budget.txt").find("Rent"), std::string::npos);
    EXPECT_NE(eight.err.find(std::to_string(texts.size()) + " converted, 0 failed, 0 skipped"), std::string::npos);
}

TEST_F(CliTest, ProblemFilesAreNamedAndTheOthersStillConverted) {
    scratch.Write("docs/plain.txt", "not a document");
    const Outcome outcome =
        Run({"convert", "-o", Path("out"), Path("docs/letter.cwk"), Path("docs/plain.txt"), Path("docs/missing.cwk")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(Path("docs/plain.txt") + ": Failed! not an AppleWorks document"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find(Path("docs/missing.cwk") + ": Failed! no such file or folder"), std::string::npos);
    EXPECT_NE(outcome.err.find("1 converted, 2 failed, 0 skipped"), std::string::npos);
    const auto texts = Texts("out");
    ASSERT_EQ(texts.size(), 1u) << "nothing but the converted document's text";
    EXPECT_NE(texts.at("letter.txt").find("Dear reader,"), std::string::npos);
}

TEST_F(CliTest, AnOutputFolderThatCannotBeWrittenFailsEachDocumentByName) {
    scratch.Write("blocker", "a file where the folder should be");
    const Outcome outcome = Run({"convert", "-o", Path("blocker/out"), Path("docs/letter.cwk")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(Path("docs/letter.cwk") + ": Failed!"), std::string::npos) << outcome.err;
    EXPECT_EQ(scratch.Read("blocker"), "a file where the folder should be");
}

TEST_F(CliTest, AnExistingTextIsKeptOrReplacedAsTold) {
    ASSERT_EQ(Run({"convert", "-o", Path("out"), Path("docs/letter.cwk")}).status, 0);
    scratch.Write("out/letter.txt", "mine");
    const Outcome kept = Run({"convert", "-o", Path("out"), Path("docs/letter.cwk")});
    EXPECT_EQ(kept.status, 0);
    EXPECT_NE(kept.err.find("0 converted, 0 failed, 1 skipped"), std::string::npos) << kept.err;
    EXPECT_EQ(scratch.Read("out/letter.txt"), "mine");
    ASSERT_EQ(Run({"convert", "--overwrite", "yes", "-o", Path("out"), Path("docs/letter.cwk")}).status, 0);
    EXPECT_NE(scratch.Read("out/letter.txt").find("Dear reader,"), std::string::npos);
}

// The letter holds the bytes E9 and E8: "é" and "è" in Latin-1, "È" and
// "Ë" in Mac Roman.
TEST_F(CliTest, TheSourceCharsetDecidesHowTheDocumentsBytesRead) {
    const struct {
        const char* charset;
        const char* text;
    } cases[] = {{"auto", "Caf\xc3\xa9 cr\xc3\xa8me."},
                 {"latin1", "Caf\xc3\xa9 cr\xc3\xa8me."},
                 {"mac-roman", "Caf\xc3\x88 cr\xc3\x8bme."}};
    for (const auto& c : cases) {
        const std::string folder = std::string("out-") + c.charset;
        ASSERT_EQ(Run({"convert", "--source-charset", c.charset, "-o", Path(folder), Path("docs/letter.cwk")}).status, 0);
        EXPECT_NE(scratch.Read(folder + "/letter.txt").find(c.text), std::string::npos) << c.charset;
    }
}

TEST_F(CliTest, MessagesFollowTheLanguage) {
    const Outcome japanese = Run({"convert", "--lang", "ja", "-o", Path("out"), Path("docs/missing.cwk")});
    EXPECT_NE(japanese.err.find("変換は失敗 ファイルまたはフォルダが見つかりません"), std::string::npos) << japanese.err;
    const Outcome chinese = Run({"kind", "--lang", "zh", Path("docs/missing.cwk")});
    EXPECT_NE(chinese.err.find("找不到文件或文件夹"), std::string::npos) << chinese.err;
}

TEST_F(CliTest, CatKindAndInfoReadTheSameDocument) {
    ASSERT_EQ(Run({"convert", "-o", Path("out"), Path("docs/letter.cwk")}).status, 0);
    const Outcome cat = Run({"cat", Path("docs/letter.cwk")});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, scratch.Read("out/letter.txt"));

    const Outcome kind = Run({"kind", Path("docs/budget.cwk"), Path("docs/contacts.cwk")});
    EXPECT_EQ(kind.status, 0);
    EXPECT_NE(kind.out.find("Apple Works SS, protection 0"), std::string::npos) << kind.out;
    EXPECT_NE(kind.out.find("Apple Works DB, protection 0"), std::string::npos);

    const Outcome info = Run({"info", Path("docs/letter.cwk")});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("TITLE: A letter"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("AUTHOR: Ada Palmer"), std::string::npos);
    EXPECT_NE(info.out.find("CATEGORY: Correspondence"), std::string::npos);
    const Outcome json = Run({"info", "--json", Path("docs/letter.cwk")});
    EXPECT_NE(json.out.find("\"TITLE\": \"A letter\""), std::string::npos) << json.out;
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"convert"}, {"convert", "-j", "0", "x"}, {"convert", "--overwrite", "maybe", "x"},
          {"convert", "-e", "EBCDIC", Path("docs")}, {"frobnicate"}, {"cat", "a", "b"}}) {
        EXPECT_EQ(Run(arguments).status, 2) << arguments[0];
    }
    const Outcome help = Run({"convert", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--source-charset"), std::string::npos);
}

}  // namespace
