// The two "setting.ini" files: SettingsFile in the program's folder (read and
// written) and WorkDirSettingsFile in the working folder (only read).
#ifndef QM_ENGINE_SETTINGS_SETTINGS_FILES_H
#define QM_ENGINE_SETTINGS_SETTINGS_FILES_H

#include <string>

namespace quillmark {

[[nodiscard]] std::wstring SettingsFilePath(const std::wstring& program_folder);
[[nodiscard]] std::wstring WorkDirSettingsFilePath(const std::wstring& working_folder);

// The encoding choice as the main window keeps it.
struct EncodingChoice {
    int encoding_index = 0;        // to preselect "ComboUI1"
    int group_index = 0;           // to preselect "ComboUI2"
    int saved_encoding_index = 0;  // as last loaded or saved
    int saved_group_index = 0;
    std::wstring big_endian_text;  // as loaded
    std::wstring little_endian_text;
};

// 1 when the settings file exists (the choice is then loaded), else 0 with
// nothing changed. Stored indexes outside the boxes' items become item 0:
// the Unicode group, or the group's first encoding.
[[nodiscard]] int LoadEncodingChoice(const std::wstring& settings_file, EncodingChoice& choice);
// The indexes the encoding-settings dialog shows, into the saved indexes:
// as stored, with no range check (a missing key is 0), or item 2 of group 0
// when the file does not exist.
void LoadSavedEncodingIndexes(const std::wstring& settings_file, EncodingChoice& choice);
// Stores the boxes' current items in the choice and in the file; returns 1.
int SaveEncodingChoice(const std::wstring& settings_file, EncodingChoice& choice, int encoding_item, int group_item);

// The other keys. Flags count as on only when written exactly "True".
// Writers return false when the file cannot be written.
[[nodiscard]] bool ReadAddTime(const std::wstring& settings_file);
[[nodiscard]] bool WriteAddTime(const std::wstring& settings_file, bool on);
// Selecting "OptionBig" (big true) or "OptionLittle" (big false).
[[nodiscard]] bool WriteByteOrderChoice(const std::wstring& settings_file, bool big_endian);
[[nodiscard]] bool ReadLineStatus(const std::wstring& settings_file);
[[nodiscard]] bool WriteLineStatus(const std::wstring& settings_file, bool on);
[[nodiscard]] bool WriteFileOutPutPath(const std::wstring& settings_file, const std::wstring& folder);

// From WorkDirSettingsFile: [LanguageVersion] Language (default "NO"), and
// [OutputPath] FilePath (default the desktop path with a separator).
[[nodiscard]] std::wstring ReadLanguageVersion(const std::wstring& work_dir_settings_file);
[[nodiscard]] std::wstring ReadOutputFilePath(const std::wstring& work_dir_settings_file,
                                              const std::wstring& desktop_folder);

}  // namespace quillmark

#endif
