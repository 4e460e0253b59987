/* Compiled as C: every contract header must be valid C with its layout checks. */
#include "contracts/drovix.h"
#include "contracts/held_descriptor.h"
#include "contracts/ostrel.h"
#include "contracts/result_codes.h"
#include "contracts/shift_jis.h"
#include "contracts/text_run_bytes.h"

size_t ContractRecordSizesSeenFromC(void) {
    return sizeof(ExtractOptions) + sizeof(ExtractReport) + sizeof(DocProperties) + sizeof(FileKindInfo) +
           sizeof(OleErrRecord) + sizeof(JobContext) + sizeof(CdrConverterState);
}
