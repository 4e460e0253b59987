/*
 * Checks how the settings file is read and written, first through the raw profile calls and then
 * through the settings functions that take the same path. Each test begins in a fresh folder
 * without a settings file, which is itself the first case in several of them. Tests of reading put
 * setting.ini there by hand, while tests of writing let the write calls create it. What was
 * written is mostly read back with ReadProfileText, so the exact stored words are checked and not
 * just what a reader makes of them.
 */
#include <gtest/gtest.h>

#include "engine/platform/file_system.h"
#include "engine/platform/profile_file.h"
#include "engine/settings/settings_files.h"
#include "tests/engine/support/scratch_folder.h"

namespace quillmark {
namespace {

using platform::ReadProfileNumber;
using platform::ReadProfileText;
using platform::WriteProfileText;
using testing::ScratchFolder;

class SettingsTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    // This must stay below the folder member: members are initialised in declaration order, and
    // the path is built from the folder. Only a path is made here, no file.
    std::wstring file = SettingsFilePath(folder.Wide());
};

TEST_F(SettingsTest, AProfileWithoutFileOrKeyGivesTheDefault) {
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"BigEndian", L"dflt"), L"dflt");
    EXPECT_EQ(ReadProfileNumber(file, L"Setting", L"pGroupName", 7), 7u);
    // The name written here has to match the one SettingsFilePath appends, or the reads below
    // would still see no file. The section now exists but lacks the wanted key.
    folder.Write("setting.ini", "[Setting]\r\nother=1\r\n");
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"BigEndian", L"dflt"), L"dflt");
    // The key "other" does exist, but under [Setting], so getting 7 instead of 1 shows that a key
    // is looked up only within its section.
    EXPECT_EQ(ReadProfileNumber(file, L"Nowhere", L"other", 7), 7u);
}

TEST_F(SettingsTest, AProfileComparesSectionsAndKeysIgnoringCase) {
    folder.Write("setting.ini", "[moreset]\r\naddtime=True\r\n[Setting]\r\nPGROUPNAME=5\r\n");
    EXPECT_EQ(ReadProfileText(file, L"MoreSet", L"AddTime", L""), L"True");
    EXPECT_EQ(ReadProfileNumber(file, L"SETTING", L"pGroupName", 0), 5u);
}

TEST_F(SettingsTest, AWriteCreatesTheFileAndReplacesOnlyItsKey) {
    ASSERT_TRUE(WriteProfileText(file, L"Setting", L"BigEndian", L"True"));
    ASSERT_TRUE(WriteProfileText(file, L"MoreSet", L"AddTime", L"False"));
    ASSERT_TRUE(WriteProfileText(file, L"Setting", L"LittleEndian", L"False"));
    // The same key in other casing must reach the existing entry. Its value turns from True to
    // False, while the neighbouring key and the other section keep theirs.
    ASSERT_TRUE(WriteProfileText(file, L"setting", L"bigendian", L"False"));
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"BigEndian", L""), L"False");
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"LittleEndian", L""), L"False");
    EXPECT_EQ(ReadProfileText(file, L"MoreSet", L"AddTime", L""), L"False");
}

TEST_F(SettingsTest, AProfileValueIsCutToTheCapacity) {
    folder.Write("setting.ini", "[MainWnd]\r\nFileOutPutPath=abcdefgh\r\n");
    // The capacity counts the terminator, so 5 leaves room for four characters of the eight.
    EXPECT_EQ(ReadProfileText(file, L"MainWnd", L"FileOutPutPath", L"", 5), L"abcd");
}

TEST_F(SettingsTest, NoSettingsFileLoadsNothing) {
    EncodingChoice choice;
    // A value other than the default makes it visible that a failed load leaves the choice alone.
    choice.group_index = 3;
    EXPECT_EQ(LoadEncodingChoice(file, choice), 0);
    EXPECT_EQ(choice.group_index, 3);
    EXPECT_TRUE(choice.big_endian_text.empty());
}

TEST_F(SettingsTest, LoadsTheEncodingChoiceWithDefaultsForMissingKeys) {
    // The keys feed the fields crosswise: pDefLangName gives the group and pGroupName the item
    // inside it. The item limit depends on the group: item 3 is kept in group 0 but becomes 0 in
    // group 2, and item 7 is kept in group 3. A group of 9 becomes 0, and the item 1 beside it
    // survives.
    const struct {
        const char* content;
        int group, item;
        const wchar_t* big;
        const wchar_t* little;
    } cases[] = {
        // Neither byte-order key: big-endian is the default.
        {"[Setting]\r\npGroupName=3\r\npDefLangName=0\r\n", 0, 3, L"True", L"0"},
        {"[Setting]\r\nLittleEndian=True\r\nBigEndian=False\r\n", 0, 0, L"False", L"True"},
        {"[MoreSet]\r\nAddTime=True\r\n", 0, 0, L"True", L"0"},
        {"[Setting]\r\npGroupName=7\r\npDefLangName=3\r\n", 3, 7, L"True", L"0"},
        // Indexes outside the boxes' items become item 0.
        {"[Setting]\r\npGroupName=3\r\npDefLangName=2\r\n", 2, 0, L"True", L"0"},
        {"[Setting]\r\npGroupName=1\r\npDefLangName=9\r\n", 0, 1, L"True", L"0"},
    };
    for (const auto& c : cases) {
        folder.Write("setting.ini", c.content);
        EncodingChoice choice;
        // The result is 1 as soon as the file exists, even in the row that has no [Setting]
        // section at all.
        ASSERT_EQ(LoadEncodingChoice(file, choice), 1);
        EXPECT_EQ(choice.group_index, c.group) << c.content;
        EXPECT_EQ(choice.saved_group_index, c.group);
        EXPECT_EQ(choice.encoding_index, c.item) << c.content;
        EXPECT_EQ(choice.saved_encoding_index, c.item);
        EXPECT_EQ(choice.big_endian_text, c.big) << c.content;
        EXPECT_EQ(choice.little_endian_text, c.little) << c.content;
    }
}

TEST_F(SettingsTest, SavingTheChoiceCreatesTheFileWithBothKeys) {
    EncodingChoice choice;
    // The encoding item comes before the group in the arguments, so 4 ends up under pGroupName and
    // 3 under pDefLangName, the same crossing as on loading.
    EXPECT_EQ(SaveEncodingChoice(file, choice, 4, 3), 1);
    EXPECT_EQ(choice.saved_encoding_index, 4);
    EXPECT_EQ(choice.saved_group_index, 3);
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"pGroupName", L""), L"4");
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"pDefLangName", L""), L"3");
}

TEST_F(SettingsTest, FlagsAreOnOnlyWhenWrittenExactlyTrue) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"True", true}, {"true", false}, {"TRUE", false}, {"1", false}, {"", false}};
    for (const auto& c : cases) {
        // Both keys get the same value, so one file serves both readers.
        folder.Write("setting.ini",
                     std::string("[MoreSet]\r\nAddTime=") + c.value + "\r\nLineStatus=" + c.value + "\r\n");
        EXPECT_EQ(ReadAddTime(file), c.on) << c.value;
        EXPECT_EQ(ReadLineStatus(file), c.on) << c.value;
    }
}

TEST_F(SettingsTest, WritesEveryKeyOfTheSettingsFile) {
    ASSERT_TRUE(WriteAddTime(file, true));
    EXPECT_TRUE(ReadAddTime(file));
    ASSERT_TRUE(WriteLineStatus(file, false));
    EXPECT_EQ(ReadProfileText(file, L"MoreSet", L"LineStatus", L""), L"False");
    // The argument is true for big-endian. Both keys are written on each call with opposite
    // values, so switching back and forth never leaves two orders chosen.
    ASSERT_TRUE(WriteByteOrderChoice(file, false));
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"LittleEndian", L""), L"True");
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"BigEndian", L""), L"False");
    ASSERT_TRUE(WriteByteOrderChoice(file, true));
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"LittleEndian", L""), L"False");
    EXPECT_EQ(ReadProfileText(file, L"Setting", L"BigEndian", L""), L"True");
    ASSERT_TRUE(WriteFileOutPutPath(file, folder.Wide()));
    EXPECT_EQ(ReadProfileText(file, L"MainWnd", L"FileOutPutPath", L""), folder.Wide());
}

TEST_F(SettingsTest, TheWorkingFolderFileGivesLanguageAndOutputFolder) {
    const std::wstring work_file = WorkDirSettingsFilePath(folder.Wide());
    EXPECT_EQ(work_file, file);
    // Without a file the language reads as NO and the output folder is the given desktop folder
    // with a separator added. A stored path, as below, comes back as written, without one.
    EXPECT_EQ(ReadLanguageVersion(work_file), L"NO");
    EXPECT_EQ(ReadOutputFilePath(work_file, L"desk"), std::wstring(L"desk") + platform::kPathSeparator);
    folder.Write("setting.ini", "[LanguageVersion]\r\nLanguage=english\r\n[OutputPath]\r\nFilePath=out\r\n");
    EXPECT_EQ(ReadLanguageVersion(work_file), L"english");
    EXPECT_EQ(ReadOutputFilePath(work_file, L"desk"), L"out");
}

}  // namespace
}  // namespace quillmark
