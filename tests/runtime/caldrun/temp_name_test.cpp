#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "contracts/caldrun.h"
#include "tests/runtime/caldrun/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kManyNames = 300;

// Compared as texts: the folder may come with or without its last separator.
bool SameFolder(const fs::path& a, const fs::path& b) {
    // Appending an empty part adds a final separator only where there is none, so "/tmp" and
    // "/tmp/" both become "/tmp/".
    return (a / "").lexically_normal() == (b / "").lexically_normal();
}

// Makes many names with make_name, checks that each is a new, empty file in
// expected_folder, and deletes them again.
template <typename MakeName>
void ExpectDistinctNewFilesIn(const fs::path& expected_folder, MakeName make_name) {
    // The files are kept until the loop ends, so distinct names are required of files that exist
    // side by side.
    std::set<std::string> names;
    for (int i = 0; i < kManyNames; ++i) {
        char buffer[QM_PATH_CAPACITY];
        ASSERT_NE(make_name(buffer), 0) << "call " << i;
        std::string name = buffer;
        ASSERT_TRUE(names.insert(name).second) << "name given twice: " << name;
        ASSERT_TRUE(fs::exists(name)) << name;
        EXPECT_EQ(fs::file_size(name), 0u);
        EXPECT_TRUE(SameFolder(fs::path(name).parent_path(), expected_folder)) << name;
    }
    // Cleaning up through CdrDeleteFile also tests that call on files that do exist.
    for (const std::string& name : names) {
        CdrDeleteFile(name.c_str());
        EXPECT_FALSE(fs::exists(name)) << name;
    }
}

TEST(CaldrunTempName, GivesNewFilesInTheTemporaryFolder) {
    ExpectDistinctNewFilesIn(fs::temp_directory_path(), [](char* buffer) { return CdrTempName(buffer); });
}

TEST(CaldrunTempName, BesideGivesNewFilesInTheFolderOfThePath) {
    ScratchFolder scratch;
    std::string document = scratch.PathOf("out.txt");
    ExpectDistinctNewFilesIn(scratch.folder(),
                             [&](char* buffer) { return CdrTempNameBeside(document.c_str(), buffer); });
}

TEST(CaldrunTempName, NeverHandsOutAFileThatAlreadyExists) {
    ScratchFolder scratch;
    std::string document = scratch.PathOf("out.txt");
    // Names taken by earlier calls stay in place while new ones are made.
    std::set<std::string> taken;
    for (int i = 0; i < kManyNames; ++i) {
        char buffer[QM_PATH_CAPACITY];
        ASSERT_NE(CdrTempNameBeside(document.c_str(), buffer), 0);
        ASSERT_TRUE(taken.insert(buffer).second) << buffer;
        // The contents mark the file as taken. If a later call emptied or recreated it, the check
        // below would find the text gone.
        std::ofstream(buffer, std::ios::binary) << "kept";
    }
    for (const std::string& name : taken) {
        std::vector<unsigned char> contents = ReadWholeFile(name);
        EXPECT_EQ(std::string(contents.begin(), contents.end()), "kept") << name;
    }
}

TEST(CaldrunTempName, FailsCleanlyWhenNoNameCanBeMade) {
    ScratchFolder scratch;
    std::string in_missing_folder = scratch.PathOf("missing/out.txt");
    std::string too_long(QM_PATH_CAPACITY, 'n');
    // An existing folder whose path fits, but with no room left for a name.
    fs::path crowded = scratch.folder() / std::string(QM_PATH_CAPACITY - 12 - scratch.folder().string().size(), 'f');
    fs::create_directory(crowded);
    std::string no_room_for_name = (crowded / "out.txt").string();
    for (const char* path :
         {in_missing_folder.c_str(), too_long.c_str(), no_room_for_name.c_str(), static_cast<const char*>(nullptr)}) {
        char buffer[QM_PATH_CAPACITY] = "untouched";
        EXPECT_EQ(CdrTempNameBeside(path, buffer), 0) << (path ? path : "null path");
        EXPECT_STREQ(buffer, "");
    }
    EXPECT_FALSE(fs::exists(scratch.folder() / "missing"));
    EXPECT_EQ(CdrTempName(nullptr), 0);
    EXPECT_EQ(CdrTempNameBeside(scratch.PathOf("out.txt").c_str(), nullptr), 0);
    EXPECT_TRUE(fs::is_empty(crowded));
}

TEST(CaldrunTempName, DeleteIgnoresPathsItCannotUse) {
    ScratchFolder scratch;
    std::string kept = scratch.WriteFile("kept", PatternBytes(1));
    CdrDeleteFile(nullptr);
    CdrDeleteFile(std::string(QM_PATH_CAPACITY, 'n').c_str());
    CdrDeleteFile(scratch.PathOf("missing").c_str());
    // Unusable paths are ignored without a result to check, so the test looks at a neighbouring
    // file instead.
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace

// Writes a little into a new temporary file, reads it back under its alias
// while it is open, and closes it.
void ExpectReadableUnderItsAlias(const char* beside_path, const fs::path& watched_folder) {
    char alias[QM_PATH_CAPACITY] = {};
    CdrFile file = CdrOpenTempFile(beside_path, alias);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(CdrWrite("copied", 1, 6, file), 6);
    ASSERT_EQ(CdrFlushFile(file), 0);
    // Read as the filter reads it: on Windows only an opening that shares
    // deletion may open a file that is deleted on close.
    CdrFile reading = CdrOpenFile(alias, "rb");
    ASSERT_NE(reading, nullptr);
    char copied[8] = {};
    EXPECT_EQ(CdrRead(copied, 1, sizeof copied, reading), 6);
    CdrCloseFile(reading);
    EXPECT_STREQ(copied, "copied");
#if !defined(_WIN32)
    // Nothing with a name that a killed process could leave behind.
    EXPECT_TRUE(fs::is_empty(watched_folder));
#endif
    CdrCloseFile(file);
    EXPECT_TRUE(fs::is_empty(watched_folder));
}

TEST(CaldrunTempFile, OpensForReadingUnderItsAliasAndIsGoneWhenClosed) {
    ScratchFolder scratch;
    ExpectReadableUnderItsAlias(scratch.PathOf("out.txt").c_str(), scratch.folder());
    ScratchFolder other;
    ExpectReadableUnderItsAlias(nullptr, other.folder());
}

TEST(CaldrunTempFile, FailsCleanlyInAFolderThatIsMissing) {
    ScratchFolder scratch;
    char alias[QM_PATH_CAPACITY] = "untouched";
    EXPECT_EQ(CdrOpenTempFile(scratch.PathOf("missing/out.txt").c_str(), alias), nullptr);
    EXPECT_STREQ(alias, "");
    EXPECT_EQ(CdrOpenTempFile(nullptr, nullptr), nullptr);
    EXPECT_FALSE(fs::exists(scratch.folder() / "missing"));
}
