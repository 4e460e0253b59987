// A text file that is complete or absent under its final name. The text is
// written where no one looks for it (an unnamed file in the output folder
// where the system has them, else a temporary name beside the output that
// carries the host and the process) and takes the final name only when it is
// complete, so a run killed at any moment leaves no cut text where a rerun
// would take it for done. Publishing never replaces a file that appeared
// meanwhile unless asked to.
#ifndef QM_ENGINE_JOB_TEXT_FILE_H
#define QM_ENGINE_JOB_TEXT_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillmark {

class TextFile {
public:
    enum class Published { Done, NameTaken, Failed };

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile() { Abandon(); }

    // Makes the file that is to become final_path, in its folder. With
    // needs_name it is a temporary file of its own name, closed again, for a
    // writer that opens it by that name (temporary_path()).
    [[nodiscard]] bool Create(const std::wstring& final_path, bool needs_name);
    // Appends all the bytes (not with needs_name).
    [[nodiscard]] bool Write(const char* bytes, size_t length);
    // Where a writer that needs a name writes; empty for an unnamed file.
    [[nodiscard]] const std::wstring& temporary_path() const { return temporary_path_; }
    // The bytes the file holds.
    [[nodiscard]] uint64_t Size() const;

    // Gives the finished text its final name. Without replace, a file that
    // has the name stays as it is (NameTaken) and this file can be
    // published again, with replace.
    [[nodiscard]] Published Publish(bool replace);
    // Removes what was written; the file of the final name is untouched.
    void Abandon();

    // errno of the last failure.
    [[nodiscard]] int system_error() const { return system_error_; }

private:
    [[nodiscard]] bool CreateNamed(const std::wstring& final_path);
#if !defined(_WIN32)
    [[nodiscard]] bool NameUnnamed();
#endif

    int descriptor_ = -1;
    bool unnamed_ = false;
    int system_error_ = 0;
    std::wstring final_path_;
    std::wstring temporary_path_;
};

// "report.txt.~qm.HOST.PID.N": the temporary name of a text, which tells the
// host and the process that made it.
[[nodiscard]] std::wstring TemporaryTextName(const std::wstring& final_path, unsigned long serial);
// Whether a name is one a temporary text takes, of any host and process.
[[nodiscard]] bool IsTemporaryTextName(const std::wstring& name);

// Removes the temporary texts in the folder that this host's processes left
// when they were killed; those of live processes and of other hosts (a shared
// folder) stay.
void RemoveStaleTemporaries(const std::wstring& folder);

// For the platform sides.
[[nodiscard]] unsigned long NextSerial();
// A new file where nothing has the name (a link is not followed); -1 with errno.
[[nodiscard]] int CreateExclusive(const std::wstring& path);
[[nodiscard]] std::wstring HostName();
[[nodiscard]] unsigned long ProcessId();
[[nodiscard]] bool ProcessIsGone(unsigned long process_id);

}  // namespace quillmark

#endif
