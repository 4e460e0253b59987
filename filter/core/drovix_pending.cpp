// TEMPORARY, until the dispatcher's library is in the tree (filter/CMakeLists.txt
// compiles this only then): nested extraction is not available yet.
#include "contracts/drovix.h"
#include "contracts/result_codes.h"

extern "C" {

int32_t QM_CALL ExtractNestedToFile(CdrSource, CdrFile, const ExtractOptions*, ExtractReport*, void*) {
    return QM_ERR_OLE_NOT_SUPPORTED;
}

int32_t QM_CALL ExtractNestedToStream(CdrSource, MerrowStream, const ExtractOptions*, ExtractReport*, void*) {
    return QM_ERR_OLE_NOT_SUPPORTED;
}

}  // extern "C"
