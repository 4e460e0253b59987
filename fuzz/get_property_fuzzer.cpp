// GetProperty on arbitrary documents and options: every slot must stay a
// terminated text.
#include "fuzz/fuzz_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input = fuzz::ReadInput(data, size);
    fuzz::WriteDocument(input);
    // Being static, it keeps the previous input's texts, so a slot this call leaves alone still
    // holds them.
    static DocProperties properties;
    const int result = GetProperty(fuzz::DocumentPath().c_str(), &input.options, &properties, &input.report);
    if (result != QM_OK && result != QM_ERR_NO_MEMORY && result != QM_ERR_FORMAT)
        fuzz::Finding("a result GetProperty does not give", result);
    // The size of title bounds the search in each slot, which relies on the slots being equally
    // large.
    for (const char* slot : {properties.title, properties.author, properties.keyword, properties.comment,
                             properties.category, properties.version}) {
        if (std::memchr(slot, '\0', sizeof properties.title) == nullptr) fuzz::Finding("an unterminated slot", result);
    }
    // Comes last because it deletes the document.
    fuzz::ExpectOnlyDocumentLeft(result);
    return 0;
}
