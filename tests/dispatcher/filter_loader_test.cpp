// Loading a filter library and finding its exports.
#include <gtest/gtest.h>

#include "contracts/result_codes.h"
#include "dispatcher/filter_loader.h"
#include "dispatcher/shared_library.h"

namespace {

TEST(FilterLoader, ALibraryThatDoesNotLoadGives1001ForEveryExport) {
    const drovix::FilterExports filter = drovix::LoadFilterLibrary(drovix::os::OwnFolder() + "no-such-filter");
    EXPECT_EQ(filter.load_result, QM_ERR_DLL_LOAD_FAILED);
    EXPECT_EQ(filter.Usable(true), QM_ERR_DLL_LOAD_FAILED);
}

TEST(FilterLoader, ALibraryWithoutTheExportsGives1002) {
    // Merrow loads but is no filter. The test programs are in <build>/tests.
#if defined(_WIN32)
    const char* other_library = "../dist/Merrow.dll";
#else
    const char* other_library = "../lib/libmerrow.so";
#endif
    const drovix::FilterExports filter = drovix::LoadFilterLibrary(drovix::os::OwnFolder() + other_library);
    ASSERT_EQ(filter.load_result, QM_OK);
    EXPECT_EQ(filter.get_text, nullptr);
    EXPECT_EQ(filter.get_text_stream, nullptr);
    EXPECT_EQ(filter.get_property, nullptr);
    EXPECT_EQ(filter.Usable(filter.get_text != nullptr), QM_ERR_DLL_FUNC_NOT_FOUND);
}

}  // namespace
