// Text extraction against a plain copy of the same bytes, measured side by
// side in one run, because this machine is shared and its speed drifts:
//  - large documents to UTF-8, against a 64 KiB read/write copy of the same
//    file in this process: Western text as Latin-1 and the same bytes as Mac
//    Roman, Mac-made text as Mac Roman and as the dispatcher's `auto` reads
//    it (as most documents are read), and Japanese text as Shift-JIS;
//  - `quillmark cat` as a whole process against `cat` of the same file: a
//    real document and a builder document of about 200 KB, and the large
//    Japanese document;
//  - the peak memory one extraction adds to the process, for two sizes.
// Every goal is printed beside its figure.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/arguments.h"
#include "bench/common/japanese_text.h"
#include "bench/common/scratch_folder.h"
#include "builder/document_builder.h"
#include "contracts/drovix.h"
#include "contracts/ostrel.h"
#include "contracts/result_codes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: ostrel_filter_bench [MEGABYTES [BIG_MEGABYTES]]   (50 and 200 by default)\n"
    "       ostrel_filter_bench documents FOLDER   (writes western.cwk, mac.cwk and japanese.cwk there)\n"
    "       ostrel_filter_bench extract DOCUMENT SOURCE_TEXT_CODE [ROUNDS]   (for a profiler; -1 is auto)\n"
    "       ostrel_filter_bench processes [ROUNDS [QUILLMARK...]]   (the whole-process part alone, with other\n"
    "           builds of quillmark taking turns beside this one's; ROUNDS for the small documents)\n";

constexpr size_t kZoneTextSize = 1 << 20;
constexpr size_t kCopyBufferSize = 64 * 1024;
constexpr int kThroughputRounds = 7;
constexpr int kProcessRounds = 200;
constexpr int kLargeProcessRounds = 11;

// The goals of the issue this bench answers.
constexpr double kLatin1GoalOverCopy = 1.4;
constexpr double kMacRomanGoalOverLatin1 = 1.1;
constexpr double kShiftJisGoalOverCopy = 3.0;
constexpr double kShiftJisProcessGoalOverCat = 2.5;

// Wall and processor time of one measured action.
struct Timing {
    double wall = 1e30;
    double cpu = 1e30;
};

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Keeps the fastest wall and processor time of the rounds seen: the least
// disturbed figure on a busy machine. Taken the same way for both sides of a
// ratio. Every round writes a new file: replacing the previous round's
// output would also time the file system dropping it, which is not the work
// measured.
template <typename Action>
[[nodiscard]] bool TimeRound(const std::string& output, Action action, Timing& best) {
    std::filesystem::remove(output);
    const Clock::time_point start = Clock::now();
    const double cpu_start = CpuSeconds(RUSAGE_SELF);
    if (!action()) return false;
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
    best.cpu = std::min(best.cpu, CpuSeconds(RUSAGE_SELF) - cpu_start);
    return true;
}

// Peak resident memory in KiB; resettable through /proc/self/clear_refs.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Deterministic words, so that every run reads the same documents.
template <size_t N>
std::string Words(size_t size, const char* const (&words)[N], const char* sentence_end, size_t paragraph,
                  uint32_t& seed) {
    std::string text;
    text.reserve(size + 64);
    size_t paragraph_start = 0;
    while (text.size() < size) {
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % N];
        if (text.size() - paragraph_start >= paragraph) {
            text += sentence_end;
            paragraph_start = text.size();
        }
    }
    text.resize(size);
    return text;
}

// Western text with a Latin-1 accented letter now and then and a tab or two.
std::string WesternText(size_t size, uint32_t& seed) {
    static const char* const kWords[] = {"the ",   "quick ",  "brown ",    "fox ",  "jumped ",  "over ",    "lazy ",
                                         "dog ",   "and ",    "caf\xe9 ",  "at ",   "a ",       "watch ",   "river ",
                                         "bank\t", "sister ", "na\xefve ", "book ", "without ", "pictures "};
    return Words(size, kWords, ".\r", 700, seed);
}

// The same made on a Mac: its accented letters and curly quotes in Mac Roman.
std::string MacText(size_t size, uint32_t& seed) {
    static const char* const kWords[] = {"the ",
                                         "quick ",
                                         "brown ",
                                         "fox ",
                                         "jumped ",
                                         "over ",
                                         "lazy ",
                                         "dog ",
                                         "and ",
                                         "caf\x8e ",
                                         "at ",
                                         "a ",
                                         "watch ",
                                         "river ",
                                         "bank\t",
                                         "sister ",
                                         "na\x95ve ",
                                         "book ",
                                         "\xd2without\xd3 ",
                                         "pictures "};
    return Words(size, kWords, ".\r", 700, seed);
}

template <typename MakeText>
bool WriteTextDocument(const std::string& path, size_t text_bytes, MakeText make_text) {
    awbuilder::Document document;
    for (size_t done = 0; done < text_bytes; done += kZoneTextSize)
        document.AddTextZone(awbuilder::RunsOf(make_text(std::min(kZoneTextSize, text_bytes - done))));
    return document.WriteFile(path);
}

template <typename Words>
bool WriteWordsDocument(const std::string& path, size_t text_bytes, Words words) {
    uint32_t seed = 1;
    return WriteTextDocument(path, text_bytes, [&](size_t size) { return words(size, seed); });
}

// Gives the mix of the text it wrote.
bool WriteJapaneseDocument(const std::string& path, size_t text_bytes, std::string& shares) {
    bench::JapaneseTextMaker maker;
    const bool written = WriteTextDocument(path, text_bytes, [&](size_t size) { return maker.Make(size); });
    shares = maker.Shares();
    return written;
}

ExtractOptions Utf8Options() {
    ExtractOptions options{};
    std::snprintf(options.charset_name, sizeof options.charset_name, "UTF-8");
    options.flags = QM_FLAG_FORM_1;
    options.output_limit = QM_NO_OUTPUT_LIMIT;
    return options;
}

constexpr int32_t kAuto = DRV_SOURCE_TEXT_AUTO;

// The filter itself for a named source text; the dispatcher, which decides
// as it does for a user's document, for kAuto.
int Extract(const std::string& source, const std::string& output, int32_t source_text_code) {
    const ExtractOptions options = Utf8Options();
    if (source_text_code == kAuto) return GetTextEx(source.c_str(), output.c_str(), &options, nullptr, kAuto);
    ExtractReport report{};
    report.source_text_code = static_cast<uint16_t>(source_text_code);
    return GetTextWithErrCallback(source.c_str(), output.c_str(), &options, &report, nullptr);
}

// What a plain program does to copy a file: read and write 64 KiB at a time.
bool Copy(const std::string& source, const std::string& copy) {
    const int in = open(source.c_str(), O_RDONLY);
    const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buffer(kCopyBufferSize);
    bool copied = in >= 0 && out >= 0;
    while (copied) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        copied = write(out, buffer.data(), static_cast<size_t>(got)) == got;
    }
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    return copied;
}

double Megabytes(uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }

// One extraction of a document in the turns it takes with the others.
struct Extraction {
    const char* name;
    int32_t source_text_code;
    Timing best{};
    int result = QM_OK;
};

// The extractions of one document and a copy of it take turns, so that a
// change in the machine's speed meets all of them. False when one failed.
bool TakeTurns(const std::string& document, const std::filesystem::path& folder, std::vector<Extraction>& extractions,
               Timing& copy) {
    const std::string copy_path = (folder / "copy").string();
    for (int round = 0; round < kThroughputRounds; ++round) {
        for (size_t i = 0; i < extractions.size(); ++i) {
            Extraction& extraction = extractions[i];
            const std::string output = (folder / ("out" + std::to_string(i) + ".txt")).string();
            const bool extracted = TimeRound(
                output,
                [&] {
                    extraction.result = Extract(document, output, extraction.source_text_code);
                    return extraction.result == QM_OK;
                },
                extraction.best);
            if (!extracted) return false;
        }
        if (!TimeRound(
                copy_path, [&] { return Copy(document, copy_path); }, copy))
            return false;
    }
    return true;
}

void PrintFigure(const char* name, const Timing& timing, double megabytes) {
    std::printf("  %-34s wall %.4f s (%5.0f MB/s), cpu %.4f s\n", name, timing.wall, megabytes / timing.wall,
                timing.cpu);
}

// goal 0: there is none.
void PrintRatio(const char* what, const Timing& timing, const Timing& base, const char* base_name, double goal) {
    const double wall = timing.wall / base.wall;
    const double cpu = timing.cpu / base.cpu;
    std::printf("    %s: %.2f x %s wall, %.2f x cpu", what, wall, base_name, cpu);
    if (goal > 0) std::printf(" (goal: at most %.1f x %s) %s", goal, base_name, wall <= goal ? "met" : "NOT MET");
    std::printf("\n");
}

// Gives false when an extraction failed (said so, with its result).
bool ReportThroughput(const std::string& title, const std::string& document, const std::filesystem::path& folder,
                      std::vector<Extraction>& extractions, Timing& copy) {
    const bool all_ran = TakeTurns(document, folder, extractions, copy);
    const double in = Megabytes(std::filesystem::file_size(document));
    std::printf("%s: %.1f MB, to UTF-8, against a 64 KiB copy of the same file\n", title.c_str(), in);
    for (const Extraction& extraction : extractions) {
        if (extraction.result != QM_OK) {
            std::printf("  %s: result %d\n", extraction.name, extraction.result);
            return false;
        }
    }
    if (!all_ran) {
        std::printf("  the copy failed\n");
        return false;
    }
    PrintFigure("copy", copy, in);
    for (const Extraction& extraction : extractions) PrintFigure(extraction.name, extraction.best, in);
    return true;
}

// Runs a program with its standard output into a file (made anew) or thrown
// away (/dev/null); true when it exits 0.
bool RunInto(const std::vector<std::string>& arguments, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whole processes vary more than anything in one process, and a shared
// machine drifts: the commands take turns, and each gets the median of its
// runs with the fastest beside it.
struct ProcessTiming {
    double median_wall = 0;
    double fastest_wall = 0;
    double median_cpu = 0;
};

// A file output is removed before each run, outside the timing, as in the
// rounds in this process.
std::vector<ProcessTiming> TimeProcessesInTurn(int rounds, const std::vector<std::vector<std::string>>& commands,
                                               const std::string& output) {
    std::vector<std::vector<double>> walls(commands.size()), cpus(commands.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < commands.size(); ++i) {
            if (output != "/dev/null") std::filesystem::remove(output);
            const Clock::time_point start = Clock::now();
            const double cpu_start = CpuSeconds(RUSAGE_CHILDREN);
            if (!RunInto(commands[i], output)) return {};
            walls[i].push_back(std::chrono::duration<double>(Clock::now() - start).count());
            cpus[i].push_back(CpuSeconds(RUSAGE_CHILDREN) - cpu_start);
        }
    }
    std::vector<ProcessTiming> timings;
    for (size_t i = 0; i < commands.size(); ++i) {
        std::sort(walls[i].begin(), walls[i].end());
        std::sort(cpus[i].begin(), cpus[i].end());
        timings.push_back({walls[i][walls[i].size() / 2], walls[i].front(), cpus[i][cpus[i].size() / 2]});
    }
    return timings;
}

// A document's `quillmark cat` by each given program, in turn with `cat`.
struct WholeProcess {
    std::string name;
    std::string document;
    std::vector<std::string> options;  // of `quillmark cat`
    int rounds;
    double goal_over_cat;  // 0: the goal is goal_ms
    double goal_ms;
    std::string output = "/dev/null";  // where the standard output of both goes
};

void ReportWholeProcess(const WholeProcess& run, const std::vector<std::string>& quillmarks) {
    if (!std::filesystem::exists(run.document)) {
        std::printf("%s: not found at %s, skipped\n", run.name.c_str(), run.document.c_str());
        return;
    }
    std::vector<std::vector<std::string>> commands{{"/bin/cat", run.document}};
    for (const std::string& quillmark : quillmarks) {
        std::vector<std::string> command{quillmark, "cat"};
        command.insert(command.end(), run.options.begin(), run.options.end());
        command.push_back(run.document);
        commands.push_back(command);
    }
    const std::vector<ProcessTiming> timings = TimeProcessesInTurn(run.rounds, commands, run.output);
    if (timings.empty()) {
        std::printf("%s: a process failed, skipped\n", run.name.c_str());
        return;
    }
    std::printf("quillmark cat of %s (%.0f KB) into %s, %d processes each\n", run.name.c_str(),
                static_cast<double>(std::filesystem::file_size(run.document)) / 1e3,
                run.output == "/dev/null" ? "/dev/null" : "a new file", run.rounds);
    const ProcessTiming& cat = timings.front();
    for (size_t i = 1; i < timings.size(); ++i) {
        const ProcessTiming& quillmark = timings[i];
        if (quillmarks.size() > 1) std::printf("  %s\n", quillmarks[i - 1].c_str());
        const double ratio = quillmark.median_wall / cat.median_wall;
        const bool met =
            run.goal_over_cat > 0 ? ratio <= run.goal_over_cat : quillmark.median_wall * 1e3 <= run.goal_ms;
        std::printf("  wall, median: quillmark cat %.2f ms, cat %.2f ms, ratio %.2f", quillmark.median_wall * 1e3,
                    cat.median_wall * 1e3, ratio);
        if (run.goal_over_cat > 0)
            std::printf(" (goal: at most %.1f x cat) %s\n", run.goal_over_cat, met ? "met" : "NOT MET");
        else std::printf(" (goal: at most %.0f ms) %s\n", run.goal_ms, met ? "met" : "NOT MET");
        std::printf("  wall, fastest: quillmark cat %.2f ms, cat %.2f ms\n", quillmark.fastest_wall * 1e3,
                    cat.fastest_wall * 1e3);
        std::printf("  cpu, median: quillmark cat %.2f ms, cat %.2f ms\n", quillmark.median_cpu * 1e3,
                    cat.median_cpu * 1e3);
    }
}

// The two documents of about 200 KB, each by every given program.
void ReportSmallWholeProcesses(const std::string& small, const std::vector<std::string>& quillmarks, int rounds) {
    ReportWholeProcess({"alice_6.2.9_osx.cwk", std::string(QM_CORPUS_DIR) + "/alice_6.2.9_osx.cwk", {}, rounds, 0, 2},
                       quillmarks);
    ReportWholeProcess({"a builder document", small, {}, rounds, 0, 2}, quillmarks);
}

// Into a new file, a copy of the document, as the in-process figures are.
void ReportJapaneseWholeProcess(const std::string& document, const std::string& output,
                                const std::vector<std::string>& quillmarks) {
    ReportWholeProcess({"the Japanese document",
                        document,
                        {"--source-charset", "shift-jis"},
                        kLargeProcessRounds,
                        kShiftJisProcessGoalOverCat,
                        0,
                        output},
                       quillmarks);
}

void ReportPeakMemory(const char* name, const std::string& document, const std::filesystem::path& folder) {
    malloc_trim(0);
    ResetPeakResident();
    const long baseline = PeakResidentKiB();
    const int result = Extract(document, (folder / "out.txt").string(), QM_SOURCE_TEXT_LATIN1);
    const long peak = PeakResidentKiB();
    const double added = static_cast<double>(peak - baseline) / 1024.0;
    std::printf(
        "peak memory, %s: %ld KiB before, %ld KiB during one extraction, +%.2f MiB, result %d (goal: under "
        "+8 MiB) %s\n",
        name, baseline, peak, added, result, added < 8 ? "met" : "NOT MET");
}

std::string ProgramFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// One document extracted again and again, for a profiler to watch.
int ExtractForProfile(int argc, char** argv) {
    unsigned long rounds = 10;
    char* end = nullptr;
    const long code = argc >= 4 ? std::strtol(argv[3], &end, 10) : 0;
    if (argc < 4 || argc > 5 || *end != '\0' || (argc == 5 && !bench::ReadCount(argv[4], 1000000, rounds)))
        return Usage();
    const bench::ScratchFolder folder("ostrel-bench-profile");
    if (folder.path().empty()) return 1;
    const std::string output = (folder.path() / "out.txt").string();
    int result = QM_OK;
    // A new file every round, as in the timed rounds.
    for (unsigned long round = 0; round < rounds && result == QM_OK; ++round) {
        std::filesystem::remove(output);
        result = Extract(argv[2], output, static_cast<int32_t>(code));
    }
    std::printf("result %d\n", result);
    return result == QM_OK ? 0 : 1;
}

// The whole-process part alone; other builds of quillmark, when given, take
// their turns beside this one's.
int CompareWholeProcesses(int argc, char** argv) {
    unsigned long rounds = kProcessRounds;
    if (argc > 2 && (!bench::ReadCount(argv[2], 1000000, rounds) || rounds < 1)) return Usage();
    std::vector<std::string> quillmarks{ProgramFolder() + "/quillmark"};
    for (int i = 3; i < argc; ++i) quillmarks.push_back(argv[i]);
    const bench::ScratchFolder folder("ostrel-bench-processes");
    if (folder.path().empty()) return 1;
    const std::string small = (folder.path() / "small.cwk").string();
    const std::string japanese = (folder.path() / "japanese.cwk").string();
    std::string shares;
    if (!WriteWordsDocument(small, 200 * 1000, WesternText) ||
        !WriteJapaneseDocument(japanese, 50 * 1000 * 1000, shares))
        return 1;
    ReportSmallWholeProcesses(small, quillmarks, static_cast<int>(rounds));
    std::printf("the Japanese document: %s\n", shares.c_str());
    ReportJapaneseWholeProcess(japanese, (folder.path() / "process-out.txt").string(), quillmarks);
    return 0;
}

int WriteDocuments(const std::string& folder) {
    std::string shares;
    const bool written = WriteWordsDocument(folder + "/western.cwk", 50 * 1000 * 1000, WesternText) &&
                         WriteWordsDocument(folder + "/mac.cwk", 50 * 1000 * 1000, MacText) &&
                         WriteJapaneseDocument(folder + "/japanese.cwk", 50 * 1000 * 1000, shares);
    if (written) std::printf("japanese.cwk: %s\n", shares.c_str());
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && bench::IsHelp(argv[1])) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "extract") == 0) return ExtractForProfile(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "processes") == 0) return CompareWholeProcesses(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "documents") == 0) return argc == 3 ? WriteDocuments(argv[2]) : Usage();
    unsigned long megabytes = 50;
    unsigned long big_megabytes = 200;
    if (argc > 3 || (argc > 1 && !bench::ReadCount(argv[1], 100000, megabytes)) ||
        (argc > 2 && !bench::ReadCount(argv[2], 100000, big_megabytes)) || megabytes == 0 || big_megabytes == 0)
        return Usage();

    const bench::ScratchFolder scratch("ostrel-bench");
    if (scratch.path().empty()) {
        std::fprintf(stderr, "ostrel_filter_bench: no folder could be made under the temporary directory\n");
        return 1;
    }
    const std::filesystem::path& folder = scratch.path();
    const std::string western_document = (folder / "western.cwk").string();
    const std::string mac_document = (folder / "mac.cwk").string();
    const std::string japanese_document = (folder / "japanese.cwk").string();
    const std::string small = (folder / "small.cwk").string();
    const std::string big = (folder / "big.cwk").string();
    std::string japanese_shares;
    if (!WriteWordsDocument(western_document, megabytes * 1000 * 1000, WesternText) ||
        !WriteWordsDocument(mac_document, megabytes * 1000 * 1000, MacText) ||
        !WriteJapaneseDocument(japanese_document, megabytes * 1000 * 1000, japanese_shares) ||
        !WriteWordsDocument(small, 200 * 1000, WesternText) ||
        !WriteWordsDocument(big, big_megabytes * 1000 * 1000, WesternText)) {
        std::fprintf(stderr, "ostrel_filter_bench: the documents could not be written into %s\n",
                     folder.string().c_str());
        return 1;
    }
    std::printf("figures are the fastest of several rounds; the machine is shared, so repeat the run to compare\n");

    ReportPeakMemory((std::to_string(megabytes) + " MB of text").c_str(), western_document, folder);
    ReportPeakMemory((std::to_string(big_megabytes) + " MB of text").c_str(), big, folder);
    std::filesystem::remove(big);

    Timing copy;
    std::vector<Extraction> western{{"Latin-1", QM_SOURCE_TEXT_LATIN1},
                                    {"the same bytes as Mac Roman", QM_SOURCE_TEXT_MAC_ROMAN}};
    if (ReportThroughput("Western text (Latin-1 accents)", western_document, folder, western, copy)) {
        PrintRatio("Latin-1", western[0].best, copy, "the copy", kLatin1GoalOverCopy);
        PrintRatio("Mac Roman", western[1].best, copy, "the copy", 0);
        PrintRatio("Mac Roman", western[1].best, western[0].best, "Latin-1", kMacRomanGoalOverLatin1);
    }
    std::vector<Extraction> mac{{"Mac Roman", QM_SOURCE_TEXT_MAC_ROMAN}, {"auto, through the dispatcher", kAuto}};
    if (ReportThroughput("Mac-made text (Mac Roman accents and quotes)", mac_document, folder, mac, copy)) {
        PrintRatio("Mac Roman", mac[0].best, copy, "the copy", 0);
        PrintRatio("auto", mac[1].best, mac[0].best, "Mac Roman", 0);
    }
    std::vector<Extraction> japanese{{"Shift-JIS", QM_SOURCE_TEXT_SHIFT_JIS}};
    if (ReportThroughput("Japanese text (" + japanese_shares + ")", japanese_document, folder, japanese, copy))
        PrintRatio("Shift-JIS", japanese[0].best, copy, "the copy", kShiftJisGoalOverCopy);

    const std::vector<std::string> quillmark{ProgramFolder() + "/quillmark"};
    ReportSmallWholeProcesses(small, quillmark, kProcessRounds);
    ReportJapaneseWholeProcess(japanese_document, (folder / "process-out.txt").string(), quillmark);
    return 0;
}
