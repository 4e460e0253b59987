// awbuild: writes AppleWorks documents from a description, a large document
// for the benchmarks, or the demo's sample documents.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "builder/cli/description.h"
#include "builder/cli/samples.h"

namespace {

// Chooses one of three modes from the arguments, gets a document for it and writes it out. A
// description is read whole, parsed and only then written, so a parse error leaves an existing
// output file as it was. Exit status is 0 on success, 1 when reading, parsing or writing fails and
// 2 for wrong usage; each failure is explained on stderr.
const char kUsage[] =
    "usage: awbuild DESCRIPTION OUTPUT      build OUTPUT from DESCRIPTION ('-' reads standard input)\n"
    "       awbuild --large-text SIZE OUTPUT   about SIZE bytes of text (suffix KB or MB allowed)\n"
    "       awbuild --samples DIR             write the sample documents into DIR\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool ReadText(const std::string& path, std::string& text) {
    std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    const bool ok = !std::ferror(file);
    if (file != stdin) std::fclose(file);
    return ok;
}

// "50MB", "512KB" or a plain number of bytes.
bool ParseSize(const std::string& text, size_t& size) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (problem != std::errc() || end == text.data()) return false;
    const std::string suffix(end, text.data() + text.size());
    if (suffix == "MB") size <<= 20;
    else if (suffix == "KB") size <<= 10;
    else if (!suffix.empty()) return false;
    return true;
}

int Write(const awbuilder::Document& document, const std::string& path) {
    if (document.WriteFile(path)) return 0;
    std::fprintf(stderr, "awbuild: cannot write %s\n", path.c_str());
    return 1;
}

int BuildFromDescription(const std::string& description_path, const std::string& output) {
    std::string text;
    if (!ReadText(description_path, text)) {
        std::fprintf(stderr, "awbuild: cannot read %s\n", description_path.c_str());
        return 1;
    }
    const std::string base_dir =
        description_path == "-" ? "." : std::filesystem::path(description_path).parent_path().string();
    awbuilder::Document document;
    std::string error;
    if (!awbuilder::ParseDescription(text, base_dir.empty() ? "." : base_dir, document, error)) {
        std::fprintf(stderr, "awbuild: %s: %s\n", description_path.c_str(), error.c_str());
        return 1;
    }
    return Write(document, output);
}

int WriteSamples(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "awbuild: cannot create %s\n", dir.c_str());
        return 1;
    }
    for (const awbuilder::Sample& sample : awbuilder::Samples()) {
        const std::string path = (std::filesystem::path(dir) / sample.file_name).string();
        if (Write(sample.document, path) != 0) return 1;
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--large-text" && argc == 4) {
        size_t size = 0;
        if (!ParseSize(argv[2], size)) return Usage();
        return Write(awbuilder::LargeTextDocument(size), argv[3]);
    }
    if (first == "--samples" && argc == 3) return WriteSamples(argv[2]);
    if (argc == 3 && !first.starts_with("--")) return BuildFromDescription(argv[1], argv[2]);
    return Usage();
}
