/*
 * Checks that a file's identity belongs to the file and not to the text of its path, and that a
 * symbolic link has an identity apart from its target's.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/file_system.h"
#include "tests/engine/support/scratch_folder.h"

namespace quillmark::platform {
namespace {

TEST(IdentifyName, TellsOneFileFromAnotherHoweverItIsSpeltAndALinkFromWhatItNames) {
    testing::ScratchFolder scratch;
    scratch.Write("docs/a.txt");
    scratch.Write("docs/b.txt");
    FileId a, a_again, b, missing;
    ASSERT_TRUE(IdentifyName(scratch.Wide("docs/a.txt"), a));
    // Another path text for the same file, so equal ids cannot come from comparing strings.
    ASSERT_TRUE(IdentifyName(scratch.Wide("docs/../docs/a.txt"), a_again));
    ASSERT_TRUE(IdentifyName(scratch.Wide("docs/b.txt"), b));
    EXPECT_EQ(a, a_again);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(IdentifyName(scratch.Wide("docs/missing.txt"), missing));
    std::error_code error;
    // With an error_code a refused link is reported, not thrown.
    std::filesystem::create_symlink(scratch.path() / "docs/a.txt", scratch.path() / "docs/link.txt", error);
    if (error) return;  // no symbolic links here
    FileId link;
    ASSERT_TRUE(IdentifyName(scratch.Wide("docs/link.txt"), link));
    EXPECT_FALSE(link == a) << "a rename over the link replaces the link, not the file";
}

}  // namespace
}  // namespace quillmark::platform
