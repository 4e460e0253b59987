// A FilterContext over a document file, for driving one reader directly.
#ifndef QM_TESTS_FILTER_CORE_READER_CONTEXT_H
#define QM_TESTS_FILTER_CORE_READER_CONTEXT_H

#include <gtest/gtest.h>

#include <string>

#include "filter/core/context.h"
#include "filter/zone_readers.h"
#include "tests/filter/core/filter_fixture.h"

namespace filter_test {

// Sets up a FilterContext with all zone readers, an open input file and, if named, an output file,
// so that a test can call a single reader without an export around it. The object owns the context
// and both files and cleans them up in its destructor. A test that reads its output calls
// CloseOutput first.
class ReaderContext {
public:
    // The output, when named, receives what WriteText writes.
    ReaderContext(const std::string& source, const ExtractOptions& options, const ExtractReport& report,
                  const std::string& output = "")
        : options_(options), report_(report) {
        const ZoneReaderList readers = AllZoneReaders();
        EXPECT_EQ(CreateContext(&context_, readers.data(), static_cast<uint32_t>(readers.size())), QM_OK);
        // Points at the members, not the arguments, because tests pass temporaries that are gone
        // after construction.
        context_->options = &options_;
        context_->caller_report = &report_;
        context_->input_file = CdrOpenFile(source.c_str(), "rb");
        EXPECT_NE(context_->input_file, nullptr);
        if (!output.empty()) {
            context_->output_file = CdrOpenFile(output.c_str(), "wb");
            context_->file_mode = 1;
        }
    }
    ~ReaderContext() {
        CdrCloseFile(context_->input_file);
        CdrCloseFile(context_->output_file);
        ReleaseContext(context_);
    }
    // A copy would close the files and release the context a second time.
    ReaderContext(const ReaderContext&) = delete;
    ReaderContext& operator=(const ReaderContext&) = delete;

    FilterContext* get() { return context_; }
    FilterContext* operator->() { return context_; }
    // Flushes the output so that the test can read it.
    void CloseOutput() {
        CdrCloseFile(context_->output_file);
        // Cleared so that the destructor does not close the same file again.
        context_->output_file = nullptr;
    }

private:
    ExtractOptions options_;
    ExtractReport report_;
    FilterContext* context_ = nullptr;
};

}  // namespace filter_test

#endif
