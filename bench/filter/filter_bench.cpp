// Text extraction against a plain copy of the same bytes, measured side by
// side in one run, because this machine is shared and its speed drifts:
//  - a large Western (Latin-1) and a large Japanese (Shift-JIS) document to
//    UTF-8, against a 64 KiB read/write copy of the same file in this process;
//  - `quillmark cat` of a document of about 200 KB as a whole process, against
//    `cat` of the same file as a whole process;
//  - the peak memory one extraction adds to the process, for two sizes.
//
//   ostrel_filter_bench [MEGABYTES [BIG_MEGABYTES]]   (50 and 200 by default)
//   ostrel_filter_bench documents FOLDER   (writes western.cwk and japanese.cwk there)
//   ostrel_filter_bench extract DOCUMENT SOURCE_TEXT_CODE [ROUNDS]   (for a profiler)
//   ostrel_filter_bench processes [ROUNDS [QUILLMARK...]]   (the whole-process part alone, with other
//       builds of quillmark taking turns beside this one's)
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
#include <string>
#include <vector>

#include "builder/document_builder.h"
#include "contracts/ostrel.h"
#include "contracts/result_codes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kZoneTextSize = 1 << 20;
constexpr size_t kCopyBufferSize = 64 * 1024;
constexpr int kThroughputRounds = 7;

// Wall and processor time of one measured action.
struct Timing {
    double wall = 0;
    double cpu = 0;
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
    static const char* const kWords[] = {"the ",   "quick ", "brown ",     "fox ",  "jumped ", "over ", "lazy ",
                                         "dog ",   "and ",   "caf\xe9 ",   "at ",   "a ",      "watch ", "river ",
                                         "bank\t", "sister ", "na\xefve ", "book ", "without ", "pictures "};
    return Words(size, kWords, ".\r", 700, seed);
}

// Japanese text: mostly two-byte kanji and kana, some ASCII, full stops.
std::string JapaneseText(size_t size, uint32_t& seed) {
    static const char* const kWords[] = {"\x93\xfa\x96\x7b", "\x82\xcc",         "\x95\xb6\x8f\x91",
                                         "\x82\xf0",         "\x8f\x91\x82\xab", "\x82\xdc\x82\xb7",
                                         "\x81\x41",         "AppleWorks ",      "\x83\x65\x83\x4c\x83\x58\x83\x67",
                                         "\xb1\xb2\xb3",     "2026",             "\x8e\x9e\x8a\xd4"};
    return Words(size, kWords, "\x81\x42\r", 300, seed);
}

template <typename MakeText>
bool WriteTextDocument(const std::string& path, size_t text_bytes, MakeText make_text) {
    awbuilder::Document document;
    uint32_t seed = 1;
    for (size_t done = 0; done < text_bytes; done += kZoneTextSize)
        document.AddTextZone(awbuilder::RunsOf(make_text(std::min(kZoneTextSize, text_bytes - done), seed)));
    return document.WriteFile(path);
}

ExtractOptions Utf8Options() {
    ExtractOptions options{};
    std::snprintf(options.charset_name, sizeof options.charset_name, "UTF-8");
    options.flags = QM_FLAG_FORM_1;
    options.output_limit = QM_NO_OUTPUT_LIMIT;
    return options;
}

int Extract(const std::string& source, const std::string& output, uint16_t source_text_code) {
    const ExtractOptions options = Utf8Options();
    ExtractReport report{};
    report.source_text_code = source_text_code;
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

void ReportThroughput(const char* name, const std::string& source, uint16_t source_text_code,
                      const std::string& folder) {
    const std::string output = folder + "/out.txt";
    const std::string copy_path = folder + "/copy";
    int result = QM_OK;
    Timing extraction{1e30, 1e30};
    Timing copy{1e30, 1e30};
    // The two sides take turns, so that a change in the machine's speed
    // meets both of them.
    for (int round = 0; round < kThroughputRounds; ++round) {
        const bool extracted = TimeRound(output, [&] {
            result = Extract(source, output, source_text_code);
            return result == QM_OK;
        }, extraction);
        if (!extracted || !TimeRound(copy_path, [&] { return Copy(source, copy_path); }, copy)) break;
    }
    const double in = Megabytes(std::filesystem::file_size(source));
    const double out = result == QM_OK ? Megabytes(std::filesystem::file_size(output)) : 0;
    std::printf("%s: %.1f MB in, %.1f MB out, result %d (goal: ratio at most 1.5, wall and cpu)\n", name, in, out,
                result);
    std::printf("  wall: extraction %.4f s (%.0f MB/s), copy %.4f s (%.0f MB/s), ratio %.2f\n", extraction.wall,
                in / extraction.wall, copy.wall, in / copy.wall, extraction.wall / copy.wall);
    std::printf("  cpu:  extraction %.4f s (%.0f MB/s), copy %.4f s (%.0f MB/s), ratio %.2f\n", extraction.cpu,
                in / extraction.cpu, copy.cpu, in / copy.cpu, extraction.cpu / copy.cpu);
}

// Runs a program with its standard output thrown away; true when it exits 0.
bool RunQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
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

std::vector<ProcessTiming> TimeProcessesInTurn(int rounds, const std::vector<std::vector<std::string>>& commands) {
    std::vector<std::vector<double>> walls(commands.size()), cpus(commands.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < commands.size(); ++i) {
            const Clock::time_point start = Clock::now();
            const double cpu_start = CpuSeconds(RUSAGE_CHILDREN);
            if (!RunQuietly(commands[i])) return {};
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

// `quillmark cat` of the document by each given program, in turn with `cat`.
void ReportWholeProcess(const char* name, const std::string& document, const std::vector<std::string>& quillmarks,
                        int rounds) {
    if (!std::filesystem::exists(document)) {
        std::printf("%s: not found, skipped\n", name);
        return;
    }
    std::vector<std::vector<std::string>> commands{{"/bin/cat", document}};
    for (const std::string& quillmark : quillmarks) commands.push_back({quillmark, "cat", document});
    const std::vector<ProcessTiming> timings = TimeProcessesInTurn(rounds, commands);
    if (timings.empty()) {
        std::printf("%s: a process failed, skipped\n", name);
        return;
    }
    std::printf("quillmark cat of %s (%.0f KB), %d processes each (goal: at most 2 ms wall)\n", name,
                static_cast<double>(std::filesystem::file_size(document)) / 1e3, rounds);
    const ProcessTiming& cat = timings.front();
    for (size_t i = 1; i < timings.size(); ++i) {
        const ProcessTiming& quillmark = timings[i];
        if (quillmarks.size() > 1) std::printf("  %s\n", quillmarks[i - 1].c_str());
        std::printf("  wall, median: quillmark cat %.2f ms, cat %.2f ms, ratio %.2f\n", quillmark.median_wall * 1e3,
                    cat.median_wall * 1e3, quillmark.median_wall / cat.median_wall);
        std::printf("  wall, fastest: quillmark cat %.2f ms, cat %.2f ms\n", quillmark.fastest_wall * 1e3,
                    cat.fastest_wall * 1e3);
        std::printf("  cpu, median: quillmark cat %.2f ms, cat %.2f ms\n", quillmark.median_cpu * 1e3,
                    cat.median_cpu * 1e3);
    }
}

void ReportPeakMemory(const char* name, const std::string& document, const std::string& folder) {
    malloc_trim(0);
    ResetPeakResident();
    const long baseline = PeakResidentKiB();
    const int result = Extract(document, folder + "/out.txt", QM_SOURCE_TEXT_LATIN1);
    const long peak = PeakResidentKiB();
    std::printf("peak memory, %s: %ld KiB before, %ld KiB during one extraction, +%.2f MiB, result %d (goal: under "
                "+8 MiB)\n",
                name, baseline, peak, static_cast<double>(peak - baseline) / 1024.0, result);
}

std::string ProgramFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

// One document extracted again and again, for a profiler to watch.
int ExtractForProfile(int argc, char** argv) {
    if (argc < 4) return 2;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 10;
    const std::string output = (std::filesystem::temp_directory_path() / "ostrel-bench-profile.txt").string();
    int result = QM_OK;
    // A new file every round, as in the timed rounds.
    for (int round = 0; round < rounds && result == QM_OK; ++round) {
        std::filesystem::remove(output);
        result = Extract(argv[2], output, static_cast<uint16_t>(std::atoi(argv[3])));
    }
    std::filesystem::remove(output);
    std::printf("result %d\n", result);
    return result == QM_OK ? 0 : 1;
}

constexpr int kProcessRounds = 200;

// Both documents of the whole-process part, each by every given program.
void ReportWholeProcesses(const std::string& small, const std::vector<std::string>& quillmarks, int rounds) {
    ReportWholeProcess("alice_6.2.9_osx.cwk", std::string(QM_CORPUS_DIR) + "/alice_6.2.9_osx.cwk", quillmarks, rounds);
    ReportWholeProcess("a builder document", small, quillmarks, rounds);
}

// The whole-process part alone; other builds of quillmark, when given, take
// their turns beside this one's.
int CompareWholeProcesses(int argc, char** argv) {
    const int rounds = argc > 2 ? std::atoi(argv[2]) : kProcessRounds;
    if (rounds < 1) return 2;
    std::vector<std::string> quillmarks{ProgramFolder() + "/quillmark"};
    for (int i = 3; i < argc; ++i) quillmarks.push_back(argv[i]);
    const std::string folder = (std::filesystem::temp_directory_path() / "ostrel-bench-processes").string();
    std::filesystem::create_directories(folder);
    const std::string small = folder + "/small.cwk";
    if (!WriteTextDocument(small, 200 * 1000, WesternText)) return 1;
    ReportWholeProcesses(small, quillmarks, rounds);
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "extract") == 0) return ExtractForProfile(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "processes") == 0) return CompareWholeProcesses(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "documents") == 0) {
        const std::string folder = argv[2];
        return WriteTextDocument(folder + "/western.cwk", 50 * 1000 * 1000, WesternText) &&
                       WriteTextDocument(folder + "/japanese.cwk", 50 * 1000 * 1000, JapaneseText)
                   ? 0
                   : 1;
    }
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const size_t big_megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200;
    const std::string folder = (std::filesystem::temp_directory_path() / "ostrel-bench").string();
    std::filesystem::create_directories(folder);
    const std::string western = folder + "/western.cwk";
    const std::string japanese = folder + "/japanese.cwk";
    const std::string small = folder + "/small.cwk";
    const std::string big = folder + "/big.cwk";
    if (!WriteTextDocument(western, megabytes * 1000 * 1000, WesternText) ||
        !WriteTextDocument(japanese, megabytes * 1000 * 1000, JapaneseText) ||
        !WriteTextDocument(small, 200 * 1000, WesternText) ||
        !WriteTextDocument(big, big_megabytes * 1000 * 1000, WesternText))
        return 1;
    std::printf("figures are the fastest of several rounds; the machine is shared, so repeat the run to compare\n");

    ReportPeakMemory((std::to_string(megabytes) + " MB of text").c_str(), western, folder);
    ReportPeakMemory((std::to_string(big_megabytes) + " MB of text").c_str(), big, folder);
    std::filesystem::remove(big);

    ReportThroughput("Western text, Latin-1 to UTF-8", western, QM_SOURCE_TEXT_LATIN1, folder);
    ReportThroughput("Japanese text, Shift-JIS to UTF-8", japanese, QM_SOURCE_TEXT_SHIFT_JIS, folder);

    ReportWholeProcesses(small, {ProgramFolder() + "/quillmark"}, kProcessRounds);
    std::filesystem::remove_all(folder);
    return 0;
}
