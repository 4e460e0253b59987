/*
 * Checks that IsSameFile goes by the file a path leads to: a detour through .. still matches,
 * while a different file or a path with nothing there does not.
 */
#include <gtest/gtest.h>

#include "engine/platform/file_system.h"
#include "tests/engine/support/scratch_folder.h"

namespace quillmark::platform {
namespace {

TEST(IsSameFile, TellsOneFileFromAnotherHoweverItIsSpelt) {
    testing::ScratchFolder scratch;
    scratch.Write("docs/a.txt");
    scratch.Write("docs/b.txt");
    EXPECT_TRUE(IsSameFile(scratch.Wide("docs/a.txt"), scratch.Wide("docs/../docs/a.txt")));
    EXPECT_FALSE(IsSameFile(scratch.Wide("docs/a.txt"), scratch.Wide("docs/b.txt")));
    EXPECT_FALSE(IsSameFile(scratch.Wide("docs/a.txt"), scratch.Wide("docs/missing.txt")));
}

}  // namespace
}  // namespace quillmark::platform
