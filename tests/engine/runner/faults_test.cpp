// Conversions through the real dispatcher and filter where the world works
// against them: two runs writing the same output names into one folder at
// once, and a disk that fills up. Every output left is one document's whole
// text, and a failure leaves nothing and harms nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "builder/document_builder.h"
#include "contracts/result_codes.h"
#include "engine/adding/adding.h"
#include "engine/dispatch/call_layer.h"
#include "engine/dispatch/drovix_dispatcher.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/runner/convert_document.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/support/small_disk.h"

namespace quillmark {
namespace {

using testing::FakeWindow;
using testing::FixedClock;
using testing::ScratchFolder;

// Some 80 KB: more than one buffer of the library's, so a text written over
// another one's shows.
std::string TextFor(const std::string& run, int number) {
    // Run and number recur throughout, so a stray piece of another text shows wherever it lands.
    // Whole repeats are added, so the length may pass 80000 a little: "first 10 " has 9
    // characters, and 8889 repeats make 80001.
    std::string text;
    while (text.size() < 80000) text += run + " " + std::to_string(number) + " ";
    return text;
}

// ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling test
// goes on.
void WriteDocument(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    awbuilder::Document document;
    document.AddTextZone(awbuilder::RunsOf(text));
    ASSERT_TRUE(document.WriteFile(path.string()));
}

// Binary mode keeps line ends as they were written, which the comparison with a closing "\r"
// needs. A file that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One run as the command line makes it: its own engine over the documents
// of a folder, several documents at once, every overwrite question a yes.
class CommandLineRun {
public:
    // The folder is read once, here, so its documents must be written before the run is
    // constructed.
    CommandLineRun(const ScratchFolder& scratch, const std::string& folder, const std::string& output_folder) {
        SetConsoleLog(nullptr);
        window_.settings.charset_name = L"UTF-8";
        window_.settings.output_folder = scratch.Wide(output_folder);
        for (const auto& item : std::filesystem::directory_iterator(scratch.path() / folder))
            AddFileEntry(engine_.files, window_,
                         MakeCandidateEntry(item.path().filename().wstring(),
                                            platform::WithTrailingSeparator(scratch.Wide(folder))));
    }

    std::vector<DocumentResult> ConvertAll(int workers) {
        const RunValues values = *MakeRunValues(window_.settings);
        // Sized before the threads start: each one writes to its own elements and the vector never
        // grows, so no lock is needed.
        std::vector<DocumentResult> results(engine_.files.Count());
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The atomic increment hands each index to exactly one thread. A thread stops at the
            // first index past the end, so with 300 documents and 4 workers next finishes at 304.
            for (size_t i; (i = next++) < results.size();) results[i] = ConvertDocument(engine_, window_, values, i);
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < workers; ++i) threads.emplace_back(work);
        // The threads use this function's locals by reference, so all of them must end before it
        // returns.
        for (std::thread& thread : threads) thread.join();
        return results;
    }

private:
    DrovixDispatcher dispatcher_;
    FixedClock clock_;
    FakeWindow window_;
    // Members are constructed in the order they are declared, so engine_ must come after the
    // dispatcher and the clock it is given.
    Engine engine_{dispatcher_, clock_, L""};
};

TEST(EngineFaults, TwoRunsIntoOneFolderLeaveEveryOutputWholeAndNothingElse) {
    ScratchFolder scratch;
    constexpr int kNames = 300;
    for (int i = 0; i < kNames; ++i) {
        const std::string name = "doc" + std::to_string(i) + ".cwk";
        WriteDocument(scratch.path() / "a" / name, TextFor("first", i));
        WriteDocument(scratch.path() / "b" / name, TextFor("second", i));
    }
    std::filesystem::create_directories(scratch.path() / "out");
    CommandLineRun first(scratch, "a", "out"), second(scratch, "b", "out");
    std::vector<DocumentResult> first_results, second_results;
    // The first run works on its own thread while the second uses this one, so up to eight
    // conversions go on at once. first_results may be read only after the join.
    std::thread other([&] { first_results = first.ConvertAll(4); });
    second_results = second.ConvertAll(4);
    other.join();

    for (const auto* results : {&first_results, &second_results}) {
        for (const DocumentResult& result : *results)
            EXPECT_EQ(result.outcome, DocumentOutcome::Converted)
                << platform::ToUtf8(result.output_path) << ": " << result.code << ", system error "
                << result.system_error;
    }
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(scratch.path() / "out"))
        names.push_back(item.path().filename().string());
    // The folder started empty, so a leftover of either run would push the count above 300.
    EXPECT_EQ(names.size(), static_cast<size_t>(kNames)) << "no partial text is left";
    for (int i = 0; i < kNames; ++i) {
        const std::string text = Read(scratch.path() / "out" / ("doc" + std::to_string(i) + ".txt"));
        // Either run may have the last word on a name, but the file must equal one text in full; a
        // mixture or a cut text matches neither. The "\r" is not part of TextFor's text and ends
        // the converted one.
        const bool whole = text == TextFor("first", i) + "\r" || text == TextFor("second", i) + "\r";
        EXPECT_TRUE(whole) << "doc" << i << ".txt holds " << text.size() << " bytes: " << text.substr(0, 40);
    }
}

TEST(EngineFaults, AFullDiskFailsTheDocumentSaysWhyAndKeepsTheOldOutput) {
    ScratchFolder scratch;
    const auto disk = SmallDisk::Mount(scratch.path() / "disk", 8192);
    if (!disk) GTEST_SKIP() << "no small disk can be mounted here";
    WriteDocument(scratch.path() / "docs" / "large.cwk", TextFor("large", 1));
    WriteDocument(scratch.path() / "docs" / "replaced.cwk", TextFor("replaced", 2));
    { std::ofstream(disk->PathOf("replaced.txt")) << "the old text"; }
    // Output goes to the folder where the small disk is mounted, while the sources stay outside
    // it. One of the two output names is new there and the other is already taken.
    CommandLineRun run(scratch, "docs", "disk");
    for (const DocumentResult& result : run.ConvertAll(1)) {
        EXPECT_EQ(result.outcome, DocumentOutcome::Failed);
        // The code is a general one; that the disk was full can be told only from system_error,
        // which must therefore survive the clean-up after the failure.
        EXPECT_EQ(result.code, QM_ERR_FORMAT);
        EXPECT_TRUE(platform::IsNoSpaceError(result.system_error)) << result.system_error;
    }
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(disk->folder()))
        names.push_back(item.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // No large.txt and no partial text: a failed document must give back the name it would have
    // taken.
    EXPECT_EQ(names, (std::vector<std::string>{".filler", "replaced.txt"}));
    EXPECT_EQ(Read(disk->PathOf("replaced.txt")), "the old text");
}

}  // namespace
}  // namespace quillmark
