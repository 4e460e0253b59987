#include <gtest/gtest.h>

#include "contracts/drovix.h"
#include "contracts/ostrel.h"

extern "C" size_t ContractRecordSizesSeenFromC(void);

// C and C++ must agree on every record that crosses between deliverables.
TEST(ContractRecords, CAndCppAgreeOnLayout) {
    EXPECT_EQ(ContractRecordSizesSeenFromC(), sizeof(ExtractOptions) + sizeof(ExtractReport) + sizeof(DocProperties) +
                                                  sizeof(FileKindInfo) + sizeof(OleErrRecord) + sizeof(JobContext) +
                                                  sizeof(CdrConverterState));
}
