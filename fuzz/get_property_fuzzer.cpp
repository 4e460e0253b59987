// GetProperty on arbitrary documents: every slot must stay a terminated text.
#include "fuzz/fuzz_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDocument(data, size);
    const ExtractOptions options = fuzz::OptionsFor(0);
    const ExtractReport report = fuzz::ReportFor(size);
    static DocProperties properties;
    const int result = GetProperty(fuzz::DocumentPath().c_str(), &options, &properties, &report);
    if (result != QM_OK && result != QM_ERR_NO_MEMORY && result != QM_ERR_FORMAT)
        fuzz::Finding("a result GetProperty does not give", result);
    for (const char* slot : {properties.title, properties.author, properties.keyword, properties.comment,
                             properties.category, properties.version}) {
        if (std::memchr(slot, '\0', sizeof properties.title) == nullptr) fuzz::Finding("an unterminated slot", result);
    }
    fuzz::ExpectOnlyDocumentLeft(result);
    return 0;
}
