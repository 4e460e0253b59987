// What the filter tests share: a scratch folder for documents and outputs,
// request records, and calls of the exports that hand back what they wrote.
#ifndef QM_TESTS_FILTER_CORE_FILTER_FIXTURE_H
#define QM_TESTS_FILTER_CORE_FILTER_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "builder/document_builder.h"
#include "contracts/ostrel.h"
#include "contracts/result_codes.h"
#include "tests/support/scratch_folder.h"

namespace filter_test {

inline ExtractOptions OptionsFor(const char* charset, uint32_t flags = QM_FLAG_FORM_1) {
    ExtractOptions options{};
    std::strncpy(options.charset_name, charset, sizeof(options.charset_name) - 1);
    options.flags = flags;
    options.output_limit = QM_NO_OUTPUT_LIMIT;
    return options;
}

inline ExtractReport ReportFor(uint16_t source_text_code = QM_SOURCE_TEXT_LATIN1) {
    ExtractReport report{};
    report.source_text_code = source_text_code;
    return report;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

inline std::string CorpusPath(const std::string& name) { return std::string(QM_CORPUS_DIR) + "/" + name; }
inline bool CorpusPresent() { return std::filesystem::is_directory(QM_CORPUS_DIR); }

// What one call of the file export gave.
struct Extraction {
    int result = -1;
    bool output_exists = false;
    std::string text;
};

class FilterTest : public ::testing::Test {
protected:
    // Memory-backed where the system has it: the damaged-input tests create
    // and delete many thousands of files.
    static std::filesystem::path ScratchRoot() {
        std::error_code error;
        if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    FilterTest() : scratch_("ostrel-test", ScratchRoot()) {}
    ~FilterTest() override {
        if (!saved_temporary_folder_.empty()) SetTemporaryFolder(saved_temporary_folder_);
    }

    // Temporary files of embedded documents go into the scratch folder (or a
    // folder in it), where a test can see whether any is left behind.
    void KeepTemporaryFilesInFolder(const std::string& subfolder = "") {
        if (saved_temporary_folder_.empty()) saved_temporary_folder_ = std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(PathOf(subfolder));
        SetTemporaryFolder(PathOf(subfolder));
    }

    std::string PathOf(const std::string& name) const { return scratch_.PathOf(name); }

    std::string WriteDocument(const awbuilder::Bytes& bytes, const std::string& name = "doc.cwk") const {
        const std::string path = PathOf(name);
        EXPECT_TRUE(awbuilder::WriteBytes(path, bytes));
        return path;
    }

    std::string WriteDocument(const awbuilder::Document& document, const std::string& name = "doc.cwk") const {
        return WriteDocument(document.Build(), name);
    }

    Extraction ExtractFile(const std::string& source, const ExtractOptions& options,
                           const ExtractReport& report = ReportFor()) const {
        const std::string output = PathOf("out.txt");
        Extraction extraction;
        extraction.result = GetTextWithErrCallback(source.c_str(), output.c_str(), &options, &report, nullptr);
        extraction.output_exists = Exists(output);
        if (extraction.output_exists) extraction.text = ReadWholeFile(output);
        std::filesystem::remove(output);
        return extraction;
    }

    Extraction ExtractFile(const std::string& source, const ExtractReport& report = ReportFor()) const {
        return ExtractFile(source, OptionsFor("UTF-8"), report);
    }

    // Files left in the scratch folder besides the named ones.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.folder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    static void SetTemporaryFolder(const std::string& folder) {
#if defined(_WIN32)
        _putenv_s("TMP", folder.c_str());
        _putenv_s("TEMP", folder.c_str());
#else
        setenv("TMPDIR", folder.c_str(), 1);
#endif
    }

    test_support::ScratchFolder scratch_;
    std::string saved_temporary_folder_;
};

}  // namespace filter_test

#endif
