// Extraction to UTF-8 against a plain copy of the same file: throughput of a
// large builder document and of the Alice corpus document, and the peak
// memory an extraction adds to the process.
//
//   ostrel_filter_bench [MEGABYTES]   (50 by default)
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "builder/document_builder.h"
#include "contracts/ostrel.h"
#include "contracts/result_codes.h"

namespace {

using Clock = std::chrono::steady_clock;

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

double SecondsOf(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Processor time (user and system) of this process or of its finished children:
// steadier than the clock on a busy machine.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
    double seconds = 0;
    double cpu_seconds = 0;
    uintmax_t output_bytes = 0;
    int result = 0;
};

Timing TimeExtraction(const std::string& source, const std::string& output, int repeats) {
    ExtractOptions options{};
    std::snprintf(options.charset_name, sizeof options.charset_name, "UTF-8");
    options.flags = QM_FLAG_FORM_1;
    options.output_limit = QM_NO_OUTPUT_LIMIT;
    const ExtractReport report{};
    Timing timing;
    const Clock::time_point start = Clock::now();
    const double cpu_start = CpuSeconds(RUSAGE_SELF);
    for (int i = 0; i < repeats; ++i) {
        timing.result = GetTextWithErrCallback(source.c_str(), output.c_str(), &options, &report, nullptr);
        if (timing.result != QM_OK) break;
    }
    timing.seconds = SecondsOf(Clock::now() - start) / repeats;
    timing.cpu_seconds = (CpuSeconds(RUSAGE_SELF) - cpu_start) / repeats;
    timing.output_bytes = std::filesystem::file_size(output);
    return timing;
}

struct CopyTiming {
    double seconds = 0;
    double cpu_seconds = 0;
};

CopyTiming TimeCopy(const std::string& source, const std::string& copy, int repeats) {
    const std::string command = "cat '" + source + "' > '" + copy + "'";
    CopyTiming timing;
    const Clock::time_point start = Clock::now();
    const double cpu_start = CpuSeconds(RUSAGE_CHILDREN);
    for (int i = 0; i < repeats; ++i) {
        if (std::system(command.c_str()) != 0) return {};
    }
    timing.seconds = SecondsOf(Clock::now() - start) / repeats;
    timing.cpu_seconds = (CpuSeconds(RUSAGE_CHILDREN) - cpu_start) / repeats;
    return timing;
}

void Report(const char* name, const std::string& source, const std::string& folder, int repeats) {
    const uintmax_t size = std::filesystem::file_size(source);
    const Timing extraction = TimeExtraction(source, folder + "/out.txt", repeats);
    const CopyTiming copy = TimeCopy(source, folder + "/copy", repeats);
    const double megabytes = static_cast<double>(size) / (1024.0 * 1024.0);
    std::printf("%s: %.1f MB in, %.1f MB out, result %d\n", name, megabytes,
                static_cast<double>(extraction.output_bytes) / (1024.0 * 1024.0), extraction.result);
    std::printf("  wall: extraction %.4f s (%.1f MB/s), copy %.4f s (%.1f MB/s), ratio %.2f\n", extraction.seconds,
                megabytes / extraction.seconds, copy.seconds, megabytes / copy.seconds, extraction.seconds / copy.seconds);
    std::printf("  cpu:  extraction %.4f s (%.1f MB/s), copy %.4f s (%.1f MB/s), ratio %.2f\n", extraction.cpu_seconds,
                megabytes / extraction.cpu_seconds, copy.cpu_seconds, megabytes / copy.cpu_seconds,
                extraction.cpu_seconds / copy.cpu_seconds);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const std::string folder = (std::filesystem::temp_directory_path() / "ostrel-bench").string();
    std::filesystem::create_directories(folder);
    const std::string large = folder + "/large.cwk";
    {
        const awbuilder::Document document = awbuilder::LargeTextDocument(megabytes * 1024 * 1024);
        if (!document.WriteFile(large)) return 1;
    }
    malloc_trim(0);

    // The peak of one extraction over what the process holds before it.
    ResetPeakResident();
    const long baseline = PeakResidentKiB();
    const Timing once = TimeExtraction(large, folder + "/out.txt", 1);
    const long peak = PeakResidentKiB();
    std::printf("peak resident memory: %ld KiB before, %ld KiB during one extraction (+%.2f MiB), result %d\n",
                baseline, peak, static_cast<double>(peak - baseline) / 1024.0, once.result);

    Report("large builder document", large, folder, 3);
    const std::string alice = std::string(QM_CORPUS_DIR) + "/alice_6.2.9_osx.cwk";
    if (std::filesystem::exists(alice)) Report("alice_6.2.9_osx.cwk", alice, folder, 200);
    std::filesystem::remove_all(folder);
    return 0;
}
