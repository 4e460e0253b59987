/*
 * Reads and writes ini settings through the platform's profile functions. The caller passes the
 * file's path to each reader and writer, so no setting is kept here between calls; the encoding
 * choice lives in the caller's EncodingChoice. LoadEncodingChoice fills all of that struct, with
 * indexes checked against the encoding groups, while LoadSavedEncodingIndexes and
 * SaveEncodingChoice touch only its saved indexes. Flags are stored as the words "True" and
 * "False".
 */
#include "engine/settings/settings_files.h"

#include <string>

#include "engine/encoding/encoding_choice.h"
#include "engine/platform/file_system.h"
#include "engine/platform/profile_file.h"

namespace quillmark {

namespace {

const std::wstring kFileName = L"setting.ini";
const std::wstring kSetting = L"Setting";
const std::wstring kMoreSet = L"MoreSet";
constexpr size_t kValueCapacity = 260;

std::wstring Flag(bool on) { return on ? L"True" : L"False"; }

// A missing key reads as the empty default and so as off; the comparison is exact, so "true" and
// "1" are off too.
bool ReadFlag(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
    return platform::ReadProfileText(file, section, key, L"", kValueCapacity) == L"True";
}

// An empty byte-order value counts as "0".
std::wstring ReadByteOrderText(const std::wstring& file, const std::wstring& key) {
    std::wstring value = platform::ReadProfileText(file, kSetting, key, L"", kValueCapacity);
    return value.empty() ? L"0" : value;
}

}  // namespace

std::wstring SettingsFilePath(const std::wstring& program_folder) {
    return platform::WithTrailingSeparator(program_folder) + kFileName;
}

// Joined with one separator whatever the folder ends with, as "%s\\%s" does.
std::wstring WorkDirSettingsFilePath(const std::wstring& working_folder) {
    return working_folder + platform::kPathSeparator + kFileName;
}

int LoadEncodingChoice(const std::wstring& settings_file, EncodingChoice& choice) {
    if (!platform::FileExists(settings_file)) return 0;
    // pDefLangName holds the group and pGroupName the item within it. The group is settled first,
    // because the item's limit is the size of that group's list.
    unsigned group = platform::ReadProfileNumber(settings_file, kSetting, L"pDefLangName", 0);
    if (group >= static_cast<unsigned>(kEncodingGroupCount)) group = kUnicodeGroup;
    unsigned item = platform::ReadProfileNumber(settings_file, kSetting, L"pGroupName", 0);
    if (item >= EncodingsOfGroup(static_cast<int>(group)).size()) item = 0;
    choice.encoding_index = choice.saved_encoding_index = static_cast<int>(item);
    choice.group_index = choice.saved_group_index = static_cast<int>(group);
    // Only "0" or an empty value counts as unset below: two stored "False" values stay as they
    // are, and a lone LittleEndian "True" leaves big_endian_text at "0".
    choice.big_endian_text = ReadByteOrderText(settings_file, L"BigEndian");
    choice.little_endian_text = ReadByteOrderText(settings_file, L"LittleEndian");
    // Big-endian is the default byte order.
    if (choice.big_endian_text == L"0" && choice.little_endian_text == L"0") choice.big_endian_text = L"True";
    return 1;
}

void LoadSavedEncodingIndexes(const std::wstring& settings_file, EncodingChoice& choice) {
    if (!platform::FileExists(settings_file)) {
        choice.saved_encoding_index = 2;
        choice.saved_group_index = 0;
        return;
    }
    // Unlike in LoadEncodingChoice, a stored 99 arrives here as 99, so check the range before
    // using it to index a list.
    choice.saved_encoding_index =
        static_cast<int>(platform::ReadProfileNumber(settings_file, kSetting, L"pGroupName", 0));
    choice.saved_group_index =
        static_cast<int>(platform::ReadProfileNumber(settings_file, kSetting, L"pDefLangName", 0));
}

// The saved indexes change before the file is written, so they hold for this run even if writing
// fails. The preselect indexes keep their old values. An item of -1 is written as its unsigned
// value, 4294967295.
int SaveEncodingChoice(const std::wstring& settings_file, EncodingChoice& choice, int encoding_item, int group_item) {
    choice.saved_encoding_index = encoding_item;
    choice.saved_group_index = group_item;
    // A settings file that cannot be written loses the choice and nothing else.
    (void)platform::WriteProfileText(settings_file, kSetting, L"pGroupName",
                                     std::to_wstring(static_cast<unsigned>(encoding_item)));
    (void)platform::WriteProfileText(settings_file, kSetting, L"pDefLangName",
                                     std::to_wstring(static_cast<unsigned>(group_item)));
    return 1;
}

bool ReadAddTime(const std::wstring& settings_file) { return ReadFlag(settings_file, kMoreSet, L"AddTime"); }

bool WriteAddTime(const std::wstring& settings_file, bool on) {
    return platform::WriteProfileText(settings_file, kMoreSet, L"AddTime", Flag(on));
}

bool WriteByteOrderChoice(const std::wstring& settings_file, bool big_endian) {
    // Each result is stored before the two are combined, so the second key is written even when
    // the first fails. The values are opposites: big_endian true gives BigEndian "True" and
    // LittleEndian "False".
    const bool big = platform::WriteProfileText(settings_file, kSetting, L"BigEndian", Flag(big_endian));
    const bool little = platform::WriteProfileText(settings_file, kSetting, L"LittleEndian", Flag(!big_endian));
    return big && little;
}

bool ReadLineStatus(const std::wstring& settings_file) { return ReadFlag(settings_file, kMoreSet, L"LineStatus"); }

bool WriteLineStatus(const std::wstring& settings_file, bool on) {
    return platform::WriteProfileText(settings_file, kMoreSet, L"LineStatus", Flag(on));
}

// This section and key differ from the ones ReadOutputFilePath reads, so a folder stored here does
// not change its result.
bool WriteFileOutPutPath(const std::wstring& settings_file, const std::wstring& folder) {
    return platform::WriteProfileText(settings_file, L"MainWnd", L"FileOutPutPath", folder);
}

std::wstring ReadLanguageVersion(const std::wstring& work_dir_settings_file) {
    return platform::ReadProfileText(work_dir_settings_file, L"LanguageVersion", L"Language", L"NO", kValueCapacity);
}

std::wstring ReadOutputFilePath(const std::wstring& work_dir_settings_file, const std::wstring& desktop_folder) {
    // Only the default is given a trailing separator; a stored path gets none added, which matters
    // to BuildOutputPath, as it expects one.
    return platform::ReadProfileText(work_dir_settings_file, L"OutputPath", L"FilePath",
                                     platform::WithTrailingSeparator(desktop_folder), kValueCapacity);
}

}  // namespace quillmark
