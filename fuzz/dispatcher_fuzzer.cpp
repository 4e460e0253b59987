// The dispatcher's exports on arbitrary documents and options, to a file or
// to a stream, with embedded documents extracted through the dispatcher
// again; the stream may refuse one write at a chosen byte. A refused write
// must never end as success.
#include "contracts/drovix.h"
#include "contracts/merrow.h"
#include "fuzz/fuzz_document.h"

namespace {

// Takes every write but the one that reaches the chosen byte.
struct RefusingStream {
    uint32_t refused_byte;
    uint64_t taken = 0;
    bool refused = false;

    static int32_t QM_CALL Write(void* self, int32_t length, const void*) {
        auto* stream = static_cast<RefusingStream*>(self);
        const bool reaches = stream->taken + static_cast<uint32_t>(length) >= stream->refused_byte;
        if (!stream->refused && stream->refused_byte != 0 && reaches) {
            stream->refused = true;
            return -1;
        }
        stream->taken += static_cast<uint32_t>(length);
        return length;
    }
};

// The dispatcher reports each failure to its caller's callback as well.
int32_t QM_CALL NoteFailure(const OleErrRecord*) { return 0; }

[[nodiscard]] int ToStream(const fuzz::Input& input, int32_t source_text_code, bool* refused) {
    RefusingStream refusing{input.refused_byte};
    MerrowStream stream = MerrowStreamFromCallback(&RefusingStream::Write, &refusing);
    const int result =
        GetTextToStream(fuzz::DocumentPath().c_str(), stream, &input.options, NoteFailure, source_text_code);
    MerrowReleaseStream(stream);
    *refused = refusing.refused;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input = fuzz::ReadInput(data, size);
    fuzz::WriteDocument(input);
    const int32_t source_text_code = input.report.source_text_code;
    bool refused = false;
    int result = QM_OK;
    switch (input.dispatcher_export) {
        case 0: result = ToStream(input, source_text_code, &refused); break;
        case 1:
            result = GetTextEx(fuzz::DocumentPath().c_str(), fuzz::OutputPath().c_str(), &input.options, NoteFailure,
                               source_text_code);
            break;
        case 2:
            result = GetText_V4(fuzz::DocumentPath().c_str(), fuzz::OutputPath().c_str(), &input.options, NoteFailure);
            break;
        default: result = ToStream(input, DRV_SOURCE_TEXT_AUTO, &refused); break;
    }
    if (refused && result == QM_OK) fuzz::Finding("a refused write reported as success", result);
    fuzz::ExpectOnlyDocumentLeft(result);
    return 0;
}
