// What extracting large spreadsheets and databases costs, and whether the
// cost grows linearly with the number of cells. Without arguments the
// program builds the documents and runs each extraction in a child process
// of itself ("cells_bench extract <document> <output>"), so that every peak
// memory figure is that of one extraction alone. Beside each extraction the
// child copies the same document with 64 KiB reads and writes: that copy is
// the anchor the extraction's time is compared with, measured in the same
// run on the same machine.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/common/arguments.h"
#include "bench/common/scratch_folder.h"
#include "builder/document_builder.h"
#include "contracts/ostrel.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#define popen _popen
#define pclose _pclose
#else
#include <sys/resource.h>
#endif

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kRounds = 7;
constexpr int kSheetColumns = 100;
constexpr int kFields = 10;

// Processor time rather than elapsed time, so that other work on the machine
// does not blur the growth figures.
double ProcessSeconds() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    const auto seconds = [](const FILETIME& time) {
        return (static_cast<double>(time.dwHighDateTime) * 4294967296.0 + time.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
#endif
}

long PeakMemoryKilobytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

#ifndef O_BINARY
#define O_BINARY 0
#endif

// The anchor: the document copied with 64 KiB reads and writes; false on a failure.
bool CopyFile(const char* source, const char* target) {
    const int in = open(source, O_RDONLY | O_BINARY);
    const int out = open(target, O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0644);
    bool ok = in >= 0 && out >= 0;
    static char buffer[64 * 1024];
    for (;;) {
        if (!ok) break;
        const auto got = read(in, buffer, sizeof buffer);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = write(out, buffer, static_cast<unsigned>(got)) == got;
    }
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    return ok;
}

// The fastest of kRounds runs of work, in processor seconds; negative when one failed.
template <typename Work>
double Fastest(Work work) {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        const double start = ProcessSeconds();
        if (!work()) return -1;
        const double seconds = ProcessSeconds() - start;
        if (seconds < best) best = seconds;
    }
    return best;
}

// The child: the fastest extraction and the fastest copy, in processor
// seconds, and the process's peak memory (the copy needs none to speak of).
int Extract(const char* document, const char* output) {
    ExtractOptions options{};
    std::strcpy(options.charset_name, "UTF-8");
    options.output_limit = 0x80000000u;
    ExtractReport report{};
    int result = 0;
    const double extraction = Fastest([&] {
        result = GetTextWithErrCallback(document, output, &options, &report, nullptr);
        return result == 0;
    });
    if (extraction < 0) {
        std::printf("failed %d\n", result);
        return 1;
    }
    const long peak = PeakMemoryKilobytes();
    const double copy = Fastest([&] { return CopyFile(document, output); });
    if (copy < 0) {
        std::printf("copy failed\n");
        return 1;
    }
    std::printf("%.6f %ld %.6f\n", extraction, peak, copy);
    return 0;
}

std::string Numbered(const char* prefix, int first, int second) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%d.%d", prefix, first, second);
    return text;
}

awbuilder::Document Spreadsheet(int cells) {
    awbuilder::Spreadsheet sheet;
    for (int i = 0; i < cells; ++i) {
        const uint16_t row = static_cast<uint16_t>(i / kSheetColumns);
        const uint8_t column = static_cast<uint8_t>(i % kSheetColumns);
        if (i % 2) sheet.Set(row, column, awbuilder::RealCell(i * 0.25));
        else sheet.Set(row, column, awbuilder::TextCell(Numbered("R", row, column)));
    }
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Spreadsheet;
    document.AddSpreadsheetZone(sheet);
    return document;
}

// Records listed in reverse, so that every chunk but one is due after the ones
// stored after it.
awbuilder::Document Database(int records) {
    awbuilder::Database database;
    for (int f = 0; f < kFields; ++f) {
        awbuilder::Field field;
        field.name = Numbered("Field", f, 0);
        field.type = f % 2 ? awbuilder::FieldType::Number : awbuilder::FieldType::Text;
        database.fields.push_back(field);
    }
    for (int r = records - 1; r >= 0; --r) {
        std::vector<std::optional<awbuilder::FieldValue>> values;
        for (int f = 0; f < kFields; ++f) {
            values.push_back(f % 2 ? awbuilder::NumberValue(r + f) : awbuilder::TextValue(Numbered("v", r, f)));
        }
        database.Add(static_cast<uint16_t>(r), values);
    }
    awbuilder::Document document;
    document.header.kind = awbuilder::DocumentKind::Database;
    document.AddDatabaseZone(database);
    return document;
}

struct Figures {
    bool ok = false;
    double seconds = 0;
    long peak_kilobytes = 0;
    double copy_seconds = 0;
};

Figures RunChild(const std::string& self, const std::filesystem::path& document, const std::filesystem::path& output) {
    std::string command = "\"" + self + "\" extract \"" + document.string() + "\" \"" + output.string() + "\"";
#ifdef _WIN32
    command = "\"" + command + "\"";  // cmd drops the outer pair of quotes
#endif
    Figures figures;
    FILE* child = popen(command.c_str(), "r");
    if (!child) return figures;
    figures.ok =
        std::fscanf(child, "%lf %ld %lf", &figures.seconds, &figures.peak_kilobytes, &figures.copy_seconds) == 3;
    figures.ok = pclose(child) == 0 && figures.ok;
    return figures;
}

// Extracts the document of `cells` cells and of twice as many, and prints both and their time ratio.
template <typename Build>
bool Measure(const char* what, const char* unit, int count, int cells_per_unit, Build build, const std::string& self,
             const std::filesystem::path& folder) {
    Figures figures[2];
    for (int i = 0; i < 2; ++i) {
        const int units = count << i;
        const std::filesystem::path document = folder / (Numbered(what, units, i) + ".cwk");
        if (!build(units).WriteFile(document.string())) return false;
        figures[i] = RunChild(self, document, folder / "out.txt");
        if (!figures[i].ok) {
            std::printf("%s of %d %s: extraction failed\n", what, units, unit);
            return false;
        }
        const double cells = static_cast<double>(units) * cells_per_unit;
        std::printf("%-12s %7d %-8s %8.0f cells  %8.3f s  %10.0f cells/s  peak %7ld KB  copy %6.4f s  %6.1f x copy\n",
                    what, units, unit, cells, figures[i].seconds, cells / figures[i].seconds, figures[i].peak_kilobytes,
                    figures[i].copy_seconds, figures[i].seconds / figures[i].copy_seconds);
    }
    std::printf("%-12s doubling the cells takes %.2f times as long (at most 2 expected)\n", what,
                figures[1].seconds / figures[0].seconds);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "extract") == 0) return Extract(argv[2], argv[3]);

    if (argc != 1) {
        std::fputs("usage: cells_bench   (cells_bench extract DOCUMENT OUTPUT is the measured child)\n",
                   bench::IsHelp(argc > 1 ? argv[1] : "") ? stdout : stderr);
        return argc > 1 && bench::IsHelp(argv[1]) ? 0 : 2;
    }
    const bench::ScratchFolder scratch("cells_bench");
    if (scratch.path().empty()) return 1;
    const std::filesystem::path& folder = scratch.path();
    const std::string self = argv[0];
    // The spreadsheet doubles to a million cells. A record list holds at most
    // 32767 records, so the database doubles from 16000 to 32000.
    const bool ok = Measure("spreadsheet", "cells", 500000, 1, Spreadsheet, self, folder) &&
                    Measure("database", "records", 16000, kFields, Database, self, folder);
    return ok ? 0 : 1;
}
