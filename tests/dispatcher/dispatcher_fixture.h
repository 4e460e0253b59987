// What the end-to-end tests of the dispatcher share: a scratch folder,
// options as Quillmark fills them, documents written from the builder, and
// an error callback that keeps what it was told.
#ifndef QM_TESTS_DISPATCHER_DISPATCHER_FIXTURE_H
#define QM_TESTS_DISPATCHER_DISPATCHER_FIXTURE_H

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/document_builder.h"
#include "contracts/drovix.h"
#include "contracts/result_codes.h"
#include "tests/dispatcher/scratch_folder.h"

struct ReportedError {
    int32_t level;
    std::string engine;
    int32_t code;
    bool operator==(const ReportedError&) const = default;
};

inline std::vector<ReportedError> reported_errors;

inline int32_t QM_CALL KeepError(const OleErrRecord* record) {
    reported_errors.push_back({record->level, record->engine_name, record->code});
    return record->code != 0 ? 1 : 0;
}

inline std::ostream& operator<<(std::ostream& out, const ReportedError& error) {
    return out << "{" << error.level << ", " << error.engine << ", " << error.code << "}";
}

class DispatcherTest : public testing::Test {
protected:
    void SetUp() override { reported_errors.clear(); }

    static ExtractOptions Utf8Options(uint32_t extra_flags = 0) {
        ExtractOptions options{};
        std::strcpy(options.charset_name, "UTF-8");
        options.flags = QM_FLAG_FORM_1 | extra_flags;
        options.output_limit = QM_NO_OUTPUT_LIMIT;
        return options;
    }

    std::string Write(const std::string& name, const awbuilder::Document& document) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(document.WriteFile(path));
        return path;
    }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The text of the document at path through GetText_V4, or the result code.
    std::string TextOf(const std::string& path, const ExtractOptions& options, int32_t* result = nullptr) {
        const std::string output = folder_.File("output.txt");
        const int32_t code = GetText_V4(path.c_str(), output.c_str(), &options, &KeepError);
        if (result != nullptr) *result = code;
        return Contents(output);
    }

    ScratchFolder folder_;
};

// A word-processing document of one text zone.
inline awbuilder::Document TextDocument(const std::vector<awbuilder::TextRun>& runs) {
    awbuilder::Document document;
    document.AddTextZone(runs);
    return document;
}

#endif
