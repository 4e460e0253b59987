/*
 * Checks how the path of the etc folder is joined and how a folder tree is removed. The removal
 * cases build real files under a scratch folder, pass its wide path to DeleteFolderTree and then
 * look at what is left on disk. The link and permission cases are compiled only outside Windows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/app/scratch_folder.h"
#include "tests/engine/support/scratch_folder.h"

namespace fs = std::filesystem;

TEST(ScratchFolder, PathGetsOneSeparatorBeforeEtc) {
#ifdef _WIN32
    EXPECT_EQ(ScratchFolderPath(L"C:\\Temp\\"), L"C:\\Temp\\etc");
    EXPECT_EQ(ScratchFolderPath(L"C:\\Temp"), L"C:\\Temp\\etc");
#else
    EXPECT_EQ(ScratchFolderPath(L"/tmp/"), L"/tmp/etc");
    EXPECT_EQ(ScratchFolderPath(L"/tmp"), L"/tmp/etc");
#endif
}

TEST(ScratchFolder, NestedFoldersAndFilesAreRemoved) {
    quillmark::testing::ScratchFolder scratch;
    scratch.Write("etc/a.txt");
    scratch.Write("etc/deep/er/b.txt");
    fs::create_directories(scratch.path() / "etc" / "empty");
    EXPECT_EQ(DeleteFolderTree(scratch.Wide("etc")), 1);
    EXPECT_FALSE(fs::exists(scratch.path() / "etc"));
    EXPECT_EQ(DeleteFolderTree(scratch.Wide("etc")), 0) << "a folder that cannot be listed";
}

#ifndef _WIN32
TEST(ScratchFolder, LinksAreRemovedWithoutEmptyingWhatTheyPointTo) {
    quillmark::testing::ScratchFolder scratch;
    scratch.Write("keep/precious.txt");
    scratch.Write("etc/x.txt");
    // If the removal followed this link, it would delete precious.txt, which lies outside etc.
    fs::create_directory_symlink(scratch.path() / "keep", scratch.path() / "etc" / "link");
    EXPECT_EQ(DeleteFolderTree(scratch.Wide("etc")), 1);
    EXPECT_FALSE(fs::exists(scratch.path() / "etc"));
    EXPECT_TRUE(scratch.Exists("keep/precious.txt"));
}

TEST(ScratchFolder, AFileThatCannotBeDeletedKeepsItsFolders) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    quillmark::testing::ScratchFolder scratch;
    scratch.Write("etc/locked/x.txt");
    scratch.Write("etc/y.txt");
    // Without write permission the folder can still be listed, but nothing in it can be unlinked.
    fs::permissions(scratch.path() / "etc" / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // The result is 1 although locked/x.txt survives, so 1 alone does not prove that the tree is
    // gone.
    EXPECT_EQ(DeleteFolderTree(scratch.Wide("etc")), 1);
    EXPECT_TRUE(scratch.Exists("etc/locked/x.txt"));
    EXPECT_FALSE(scratch.Exists("etc/y.txt"));
    fs::permissions(scratch.path() / "etc" / "locked", fs::perms::owner_all);
}
#endif
