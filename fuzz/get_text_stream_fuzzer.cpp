// The stream export on arbitrary documents and options; the text goes nowhere.
#include "contracts/merrow.h"
#include "fuzz/fuzz_document.h"

namespace {

// Gives back the full length, as if it had taken all the bytes.
int32_t QM_CALL Discard(void*, int32_t length, const void*) { return length; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input = fuzz::ReadInput(data, size);
    fuzz::WriteDocument(input);
    MerrowStream stream = MerrowStreamFromCallback(Discard, nullptr);
    const int result =
        GetTextStreamWithErrCallback(fuzz::DocumentPath().c_str(), stream, &input.options, &input.report, nullptr);
    // Released before the checks, since a finding aborts the process.
    MerrowReleaseStream(stream);
    fuzz::ExpectTextResult(result);
    // A debug log beside the document is removed here without complaint; an unexpected file is a
    // finding.
    fuzz::ExpectOnlyDocumentLeft(result);
    return 0;
}
