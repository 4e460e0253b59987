// qm-demo FOLDER [OUTPUT-FOLDER]
//
// Converts every .cwk document in FOLDER into a UTF-8 .txt file of the same
// name (in OUTPUT-FOLDER, or beside the document) through Drovix's GetText_V4
// and prints where each text went, or the result code when it failed.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "contracts/drovix.h"

namespace {

namespace fs = std::filesystem;

// Only the last extension counts, in any letter case: "Letter.CWK" matches, "letter.cwk.bak" does
// not. The contents are not looked at here, so a wrongly named file fails later in GetText_V4.
[[nodiscard]] bool IsAppleWorksName(const fs::path& path) {
    std::string extension = path.extension().string();
    // std::tolower is undefined for negative values other than EOF, so each char goes through
    // unsigned char first.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".cwk";
}

// Lists the folder itself, not its subfolders. A listing failure ends the loop and may leave a
// partial list, so the caller must test error before using the result.
[[nodiscard]] std::vector<fs::path> DocumentsIn(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> documents;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && IsAppleWorksName(it->path())) documents.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the same sequence of conversions on each run.
    std::sort(documents.begin(), documents.end());
    return documents;
}

// Embedded documents are extracted too, and one that fails is passed over.
[[nodiscard]] ExtractOptions Utf8Options() {
    // Zeroing leaves byte_order at 0, little-endian, and terminates the names.
    ExtractOptions options{};
    std::strcpy(options.charset_name, "UTF-8");
    options.flags = QM_FLAG_FORM_1 | QM_FLAG_EXTRACT_EMBEDDED | QM_FLAG_TOLERATE_EMBEDDED;
    options.output_limit = QM_NO_OUTPUT_LIMIT;
    return options;
}

// Runs inside GetText_V4, so these lines appear before the document's own result line. Level 0 is
// the document, 1 a document embedded in it.
int32_t QM_CALL PrintError(const OleErrRecord* record) {
    std::printf("    %s reports %d (nesting level %d)\n", record->engine_name, record->code, record->level);
    return record->code != 0 ? 1 : 0;
}

}  // namespace

// Exit status: 0 when no conversion failed, 1 when at least one did, 2 for wrong usage or a folder
// that cannot be listed.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: qm-demo FOLDER [OUTPUT-FOLDER]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path output_folder = argc == 3 ? fs::path(argv[2]) : folder;
    std::error_code error;
    const std::vector<fs::path> documents = DocumentsIn(folder, error);
    if (error) {
        std::fprintf(stderr, "qm-demo: cannot list %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 2;
    }
    fs::create_directories(output_folder, error);
    if (documents.empty()) std::printf("no .cwk documents in %s\n", folder.string().c_str());

    const ExtractOptions options = Utf8Options();
    int failures = 0;
    for (const fs::path& document : documents) {
        const fs::path text = output_folder / document.filename().replace_extension(".txt");
        const int32_t result = GetText_V4(document.string().c_str(), text.string().c_str(), &options, &PrintError);
        if (result == 0) {
            std::printf("%s -> %s\n", document.string().c_str(), text.string().c_str());
        } else {
            std::printf("%s: failed with result %d\n", document.string().c_str(), result);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
