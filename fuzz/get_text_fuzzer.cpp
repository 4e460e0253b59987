// The file export on arbitrary documents and options.
#include "fuzz/fuzz_document.h"

// Splits the input into options and a document, runs the file export on it and aborts on a result
// outside the allowed set, an output that outlives its deletion, or a stray file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input = fuzz::ReadInput(data, size);
    fuzz::WriteDocument(input);
    const int result = GetTextWithErrCallback(fuzz::DocumentPath().c_str(), fuzz::OutputPath().c_str(), &input.options,
                                              &input.report, nullptr);
    fuzz::ExpectTextResult(result);
    const bool deleted =
        result == QM_ERR_NO_TEXT || result == QM_ERR_STOPPED_BY_OLE || result == QM_ERR_OLE_NOT_SUPPORTED;
    // This has to come before ExpectOnlyDocumentLeft, which removes the output itself.
    if (deleted && std::filesystem::exists(fuzz::OutputPath()))
        fuzz::Finding("an output that should be deleted", result);
    fuzz::ExpectOnlyDocumentLeft(result);
    return 0;
}
