// Batch conversion speed: 2,000 small builder documents (word processing,
// spreadsheets, databases), as one folder and as a tree of 200 folders of 10
// (-r), on tmpfs and on the temporary directory's file system, each beside
// its floor: what as many threads take that only make the same folders and
// create, write and publish the same files the way a conversion publishes
// them. Then 200 large documents converted by `quillmark convert` with -j 1,
// with -j equal to the cores this process may use (at most 8), and by the
// baseline a user could build alone: xargs -P 8 of single-threaded runs,
// and beside them how far the file system lets publishing their texts spread
// over threads.
// Then the desktop engine's own cost per document beside the dispatcher and
// the filter. Every goal is printed beside its figure.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include "bench/batch/quiet_window.h"
#include "bench/common/arguments.h"
#include "bench/common/scratch_folder.h"
#include "bench/common/usable_cores.h"
#include "builder/cli/samples.h"
#include "engine/adding/adding.h"
#include "engine/dispatch/call_layer.h"
#include "engine/dispatch/drovix_dispatcher.h"
#include "engine/engine.h"
#include "engine/platform/code_page.h"
#include "engine/runner/convert_document.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kUsage = "usage: batch_bench [SMALL_DOCUMENTS [LARGE_DOCUMENTS]]   (2000 and 200 by default)\n";
constexpr int kMostJobs = 8;
constexpr double kSpeedUpGoal = 0.7;  // of min(8, usable cores)
constexpr double kFloorGoal = 1.25;   // a small batch against its floor
constexpr int kTimedRounds = 5;       // pairs of batch and floor, medians taken
constexpr size_t kTreeFolderDocuments = 10;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Copies of the sample documents, each with its own title and a paragraph
// that makes every text different; with extra_text bytes more, copies of
// the word-processing ones alone.
// With per_folder > 0, they go into subfolders of that many documents each.
std::vector<fs::path> WriteDocuments(const fs::path& folder, size_t count, size_t extra_text, size_t per_folder = 0) {
    std::vector<awbuilder::Sample> samples = awbuilder::Samples();
    // Large documents are all of text, so that each is as large as asked.
    if (extra_text > 0)
        std::erase_if(samples, [](const awbuilder::Sample& sample) {
            return sample.document.header.kind != awbuilder::DocumentKind::WordProcessing;
        });
    std::vector<fs::path> paths;
    for (size_t i = 0; i < count; ++i) {
        const fs::path place = per_folder == 0 ? folder : folder / ("folder" + std::to_string(i / per_folder));
        if (per_folder != 0 && i % per_folder == 0) fs::create_directories(place);
        awbuilder::Document document = samples[i % samples.size()].document;
        document.header.title = "Document " + std::to_string(i);
        if (document.header.kind == awbuilder::DocumentKind::WordProcessing)
            document.AddTextZone(awbuilder::RunsOf("Paragraph of document " + std::to_string(i) + ". " +
                                                   std::string(extra_text, static_cast<char>('a' + i % 26))));
        paths.push_back(place / ("doc" + std::to_string(i) + ".cwk"));
        if (!document.WriteFile(paths.back().string())) {
            std::fprintf(stderr, "batch_bench: cannot write %s\n", paths.back().string().c_str());
            std::exit(1);
        }
    }
    return paths;
}

std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

double TimeShell(std::string command, const fs::path& output) {
    fs::remove_all(output);
    command += " >" + Quoted((output.parent_path() / "log").string()) + " 2>&1";
#if defined(_WIN32)
    command = Quoted(command);  // cmd /c drops the outer quotes
#endif
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(start);
    if (status != 0) {
        std::fprintf(stderr, "batch_bench: %s ended with %d\n", command.c_str(), status);
        std::ifstream log(output.parent_path() / "log");
        for (std::string line; std::getline(log, line);) std::fprintf(stderr, "  %s\n", line.c_str());
    }
    return seconds;
}

double TimeCommandLine(const fs::path& documents, const fs::path& output, int jobs, bool recursive = false) {
    return TimeShell(Quoted(QM_QUILLMARK) + " convert -q -j " + std::to_string(jobs) + (recursive ? " -r" : "") +
                         " -o " + Quoted(output.string()) + " " + Quoted(documents.string()),
                     output);
}

// Eight single-threaded runs at a time, 50 documents each (texts of a tree
// all go into the one output folder).
double TimeXargs(const fs::path& documents, const fs::path& output) {
    return TimeShell("find " + Quoted(documents.string()) + " -name '*.cwk' -print0 | xargs -0 -n 50 -P 8 " +
                         Quoted(QM_QUILLMARK) + " convert -q -j 1 -o " + Quoted(output.string()),
                     output);
}

// What a batch leaves: its folders (parents first) and its texts.
struct BatchOutput {
    std::vector<fs::path> folders;
    std::vector<std::pair<fs::path, std::string>> files;
};

BatchOutput ReadOutput(const fs::path& root) {
    BatchOutput output;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error)) {
        const fs::path relative = fs::relative(entry.path(), root);
        if (entry.is_directory()) {
            output.folders.push_back(relative);
        } else if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            output.files.emplace_back(relative, std::string(std::istreambuf_iterator<char>(file), {}));
        }
    }
    std::sort(output.folders.begin(), output.folders.end());
    return output;
}

// One text published as a conversion publishes it: an unnamed file given its
// name by a link, or where the file system has none, a temporary renamed.
bool Publish(const fs::path& path, const std::string& bytes) {
#if defined(__linux__)
    const int descriptor = ::open(path.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
        const bool written = ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        const std::string alias = "/proc/self/fd/" + std::to_string(descriptor);
        const bool linked =
            written && ::linkat(AT_FDCWD, alias.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        ::close(descriptor);
        return linked;
    }
#endif
    fs::path temporary = path;
    temporary += ".part";
    {
        std::ofstream file(temporary, std::ios::binary);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

// Runs work(i) for every i below count on threads threads.
template <typename Work>
void OnThreads(int threads, size_t count, const Work& work) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < count;) work(i);
        });
    for (std::thread& thread : pool) thread.join();
}

// The floor: the same folders and texts made by threads that do nothing else.
double TimeFloor(const BatchOutput& output, const fs::path& root, int threads) {
    std::atomic<bool> failed{false};
    const auto start = Clock::now();
    fs::create_directory(root);
    OnThreads(threads, output.folders.size(), [&](size_t i) {
        std::error_code error;
        fs::create_directories(root / output.folders[i], error);
        if (error) failed = true;
    });
    OnThreads(threads, output.files.size(), [&](size_t i) {
        if (!Publish(root / output.files[i].first, output.files[i].second)) failed = true;
    });
    const double seconds = Seconds(start);
    if (failed)
        std::fprintf(stderr, "batch_bench: the floor could not make every file under %s\n", root.string().c_str());
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string FileSystemName(const fs::path& folder) {
#if defined(__linux__)
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) == 0) {
        if (info.f_type == 0x01021994) return "tmpfs";
        if (info.f_type == 0xEF53) return "ext4";
        if (info.f_type == 0x9123683E) return "btrfs";
        if (info.f_type == 0x58465342) return "xfs";
        if (info.f_type == 0x794c7630) return "overlayfs";
    }
#endif
    (void)folder;
    return "file system";
}

// Small documents as one folder and as a tree, each batch beside its floor:
// pairs of runs in turns, each into a new folder, removed only after it was
// timed.
void MeasureAgainstFloor(const fs::path& scratch, size_t count) {
    if (count == 0) return;
    fs::create_directories(scratch);
    const int usable = bench::UsableCores();
    const int jobs = std::min(kMostJobs, usable);
    std::printf("== %zu small documents on %s (%s), -j %d and %d threads for the floor, medians of %d\n", count,
                FileSystemName(scratch).c_str(), scratch.string().c_str(), jobs, jobs, kTimedRounds);
    if (usable < kMostJobs)
        std::printf("(only %d usable cores: the batches and their floors run on %d threads, not %d)\n", usable, jobs,
                    kMostJobs);
    for (const bool tree : {false, true}) {
        const fs::path documents = scratch / (tree ? "tree" : "flat");
        fs::create_directories(documents);
        (void)WriteDocuments(documents, count, 0, tree ? kTreeFolderDocuments : 0);
        const double one = TimeCommandLine(documents, scratch / "out-one", 1, tree);
        fs::remove_all(scratch / "out-one");
        std::vector<double> batches, floors;
        BatchOutput output;
        for (int round = 0; round < kTimedRounds; ++round) {
            const fs::path batch = scratch / ("out" + std::to_string(round));
            batches.push_back(TimeCommandLine(documents, batch, jobs, tree));
            if (round == 0) output = ReadOutput(batch);
            fs::remove_all(batch);
            const fs::path floor = scratch / ("floor" + std::to_string(round));
            floors.push_back(TimeFloor(output, floor, jobs));
            fs::remove_all(floor);
        }
        const double xargs = TimeXargs(documents, scratch / "out-xargs");
        fs::remove_all(scratch / "out-xargs");
        const double batch = Median(batches), floor = Median(floors);
        const char* name = tree ? "tree of folders of 10, -r" : "one folder";
        std::printf(
            "%-26s -j %d: %6.1f ms, floor %6.1f ms (%zu texts, %zu folders), %.2f x the floor (goal: at most %.2f) "
            "%s\n",
            name, jobs, batch * 1000, floor * 1000, output.files.size(), output.folders.size() + 1, batch / floor,
            kFloorGoal, batch / floor <= kFloorGoal ? "met" : "NOT MET");
        std::printf("%-26s -j 1: %6.1f ms, speed-up %.2f; xargs -P8 %.1f ms, %.2f times as fast (goal: above 1) %s\n",
                    "", one * 1000, one / batch, xargs * 1000, xargs / batch, xargs / batch > 1 ? "met" : "NOT MET");
        fs::remove_all(documents);
    }
}

// The dispatcher alone, then the engine's per-document routine over the
// same documents: the difference is what the engine adds per document
// (kind detection, paths, the overwrite check, moving the text into place).
void MeasureEngineOverhead(const std::vector<fs::path>& paths, const fs::path& scratch) {
    quillmark::DrovixDispatcher dispatcher;
    quillmark::SetConsoleLog(nullptr);
    quillmark::RunSettings settings;
    settings.charset_name = L"UTF-8";
    settings.output_folder = (scratch / "engine").wstring();
    const auto values = quillmark::MakeRunValues(settings);
    fs::create_directories(scratch / "direct");
    fs::create_directories(scratch / "engine");

    auto direct_pass = [&] {
        const auto start = Clock::now();
        for (size_t i = 0; i < paths.size(); ++i) {
            const std::string output = (scratch / "direct" / ("doc" + std::to_string(i) + ".txt")).string();
            if (dispatcher.GetText(paths[i].string().c_str(), output.c_str(), values->options,
                                   quillmark::ReportErrorToConsole, DRV_SOURCE_TEXT_AUTO) != 0)
                std::fprintf(stderr, "batch_bench: %s failed\n", paths[i].string().c_str());
        }
        return Seconds(start);
    };

    quillmark::SystemClock clock;
    quillmark::Engine engine(dispatcher, clock, L"");
    quillmark::bench::QuietWindow window;
    // The window's folder scan: listing, the duplicate rule, kind detection.
    const auto scan_start = Clock::now();
    quillmark::ScanFolderInline(engine, window, paths.front().parent_path().wstring());
    std::printf("adding %zu documents by a folder scan: %.3f s\n", engine.files.Count(), Seconds(scan_start));
    auto engine_pass = [&] {
        const auto start = Clock::now();
        for (size_t i = 0; i < engine.files.Count(); ++i) (void)quillmark::ConvertDocument(engine, window, *values, i);
        return Seconds(start);
    };
    // Each pass twice, in turns, and the better time of each: the first pass
    // also warms the caches for the others. (The second engine pass replaces
    // the texts of the first, as the user would.)
    double direct = direct_pass(), through_engine = engine_pass();
    direct = std::min(direct, direct_pass());
    through_engine = std::min(through_engine, engine_pass());

    const double per_document_ms = (through_engine - direct) * 1000.0 / static_cast<double>(paths.size());
    std::printf("dispatcher and filter alone: %.3f ms per document\n",
                direct * 1000.0 / static_cast<double>(paths.size()));
    std::printf("through the engine:          %.3f ms per document\n",
                through_engine * 1000.0 / static_cast<double>(paths.size()));
    std::printf("engine overhead:             %.3f ms per document (goal: under 1 ms) %s\n", per_document_ms,
                per_document_ms < 1 ? "met" : "NOT MET");
}

// One batch: the command line at -j 1, at -j cores and the xargs baseline,
// then the engine's own cost per document. The goal for the speed-up is set
// for large documents, where converting is the work; small ones are held
// to the file system's floor instead.
void MeasureBatch(const fs::path& scratch, size_t count, size_t extra_text, bool speed_up_goal) {
    if (extra_text == 0)
        std::printf("== %zu small documents in one folder on the temporary folder, medians of %d\n", count,
                    kTimedRounds);
    else
        std::printf("== %zu word-processing documents with %zu more bytes of text each, medians of %d\n", count,
                    extra_text, kTimedRounds);
    if (count == 0) {
        std::printf("nothing to measure\n");
        return;
    }
    fs::remove_all(scratch);
    fs::create_directories(scratch / "documents");
    const std::vector<fs::path> paths = WriteDocuments(scratch / "documents", count, extra_text);

    const int usable = bench::UsableCores();
    const int cores = std::min(kMostJobs, usable);
    // Medians of runs in turns, as short batches are at the mercy of a
    // shared machine.
    std::vector<double> ones, manys, xargses;
    for (int round = 0; round < kTimedRounds; ++round) {
        ones.push_back(TimeCommandLine(scratch / "documents", scratch / "out1", 1));
        manys.push_back(TimeCommandLine(scratch / "documents", scratch / "outN", cores));
        xargses.push_back(TimeXargs(scratch / "documents", scratch / "outX"));
    }
    const double one = Median(ones), many = Median(manys), xargs = Median(xargses);
    std::printf("-j 1:      %.2f s, %.0f documents per second\n", one, static_cast<double>(count) / one);
    std::printf("-j %d:      %.2f s, %.0f documents per second\n", cores, many, static_cast<double>(count) / many);
    std::printf("xargs -P8: %.2f s, %.0f documents per second (single-threaded runs of 50)\n", xargs,
                static_cast<double>(count) / xargs);
    const double speed_up = one / many;
    std::printf("speed-up: %.2f with %d jobs on %d usable cores, %.2f of the jobs", speed_up, cores, usable,
                speed_up / cores);
    if (speed_up_goal)
        std::printf(" (goal: at least %.2f) %s", kSpeedUpGoal, speed_up / cores >= kSpeedUpGoal ? "met" : "NOT MET");
    std::printf("\n");
    if (usable < kMostJobs)
        std::printf("(fewer than %d usable cores: the speed-up is measured against the %d there are)\n", kMostJobs,
                    usable);
    if (speed_up_goal) {
        // How far the file system itself lets writing these texts spread
        // over threads: the same texts published by threads that do nothing
        // else, one and as many as the jobs.
        const fs::path sample = scratch / "outF";
        (void)TimeCommandLine(scratch / "documents", sample, cores);
        const BatchOutput output = ReadOutput(sample);
        fs::remove_all(sample);
        std::vector<double> floor_ones, floor_manys;
        for (int round = 0; round < kTimedRounds; ++round) {
            floor_ones.push_back(TimeFloor(output, scratch / "floor1", 1));
            fs::remove_all(scratch / "floor1");
            floor_manys.push_back(TimeFloor(output, scratch / "floorN", cores));
            fs::remove_all(scratch / "floorN");
        }
        const double floor_one = Median(floor_ones), floor_many = Median(floor_manys);
        std::printf(
            "its floor (the same texts published by threads that do nothing else): %.1f ms on 1 thread, "
            "%.1f ms on %d, speed-up %.2f, %.2f of the threads\n",
            floor_one * 1000, floor_many * 1000, cores, floor_one / floor_many, floor_one / floor_many / cores);
    }
    std::printf("against xargs -P8: %.2f times as fast (goal: above 1) %s\n", xargs / many,
                xargs / many > 1 ? "met" : "NOT MET");
    MeasureEngineOverhead(paths, scratch);
    fs::remove_all(scratch);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && bench::IsHelp(argv[1])) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    unsigned long small = 2000;
    unsigned long large = 200;
    if (argc > 3 || (argc > 1 && !bench::ReadCount(argv[1], 1000000, small)) ||
        (argc > 2 && !bench::ReadCount(argv[2], 100000, large))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const bench::ScratchFolder scratch("qm-batch-bench");
    if (scratch.path().empty()) {
        std::fprintf(stderr, "batch_bench: no folder could be made under the temporary directory\n");
        return 1;
    }
    std::printf("(figures are wall-clock times on a shared machine: expect noise)\n");
#if defined(__linux__)
    const bench::ScratchFolder memory("qm-batch-bench", "/dev/shm");
    if (memory.path().empty()) std::printf("(no folder could be made on /dev/shm: no figures on tmpfs)\n");
    else MeasureAgainstFloor(memory.path(), small);
#endif
    MeasureAgainstFloor(scratch.path() / "floor", small);
    // The samples as they are (a few hundred bytes of text each), then
    // word-processing ones with a megabyte of text each.
    MeasureBatch(scratch.path() / "batch", small, 0, false);
    MeasureBatch(scratch.path() / "batch", large, 1024 * 1024, true);
    return 0;
}
