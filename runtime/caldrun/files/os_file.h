// The few operating-system file services Caldrun stands on, with one POSIX and
// one Win32 implementation. Paths are 8-bit texts in the system code page.
#ifndef QM_CALDRUN_FILES_OS_FILE_H
#define QM_CALDRUN_FILES_OS_FILE_H

#include <cstddef>
#include <cstdint>

namespace caldrun::os {

// A file descriptor on POSIX, a HANDLE on Windows.
using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

enum class SeekOrigin { Start, Current, End };
enum class CreateOutcome { Created, NameTaken, Failed };

// An existing regular file, for reading. Never waits: a FIFO, socket or
// device at path is refused as it is opened, never read. Where path names a
// file this process holds open, its handle may be read as it is: borrowed
// is then set, and the handle is its owner's to close.
[[nodiscard]] FileHandle OpenForReading(const char* path, bool& borrowed);
// A regular file for writing, created or emptied. A symbolic link at path is
// never followed, and anything but a regular file is refused untouched.
[[nodiscard]] FileHandle CreateOrTruncate(const char* path);
// Creates an empty file only when no file of that name exists, atomically,
// and closes it again.
[[nodiscard]] CreateOutcome CreateNewEmptyFile(const char* path);
// A temporary file for reading and writing that nothing outlives, in folder
// (a path field text ending with a separator, or empty for the current
// folder). On Linux it has no name (name is not used), on Windows it is
// folder + name, deleted when its last handle closes. alias_field receives a
// path that opens it while file is open. NameTaken only on Windows.
[[nodiscard]] CreateOutcome CreateVanishingFile(const char* folder, const char* name, FileHandle* file,
                                                char* alias_field);
void CloseFile(FileHandle file);
// True when both paths name one existing file, however they are spelt or
// linked (device and inode; volume and file index on Windows).
[[nodiscard]] bool SameFile(const char* first, const char* second);
void DeleteFileAt(const char* path);

// Bytes read from offset on, 0 at the end of the file, -1 on failure. The
// file's position is not used.
[[nodiscard]] int64_t ReadAt(FileHandle file, int64_t offset, void* buffer, size_t size);
// True when every byte was written.
[[nodiscard]] bool WriteAll(FileHandle file, const void* bytes, size_t size);
// The file's size, without moving its position; -1 on failure.
[[nodiscard]] int64_t FileSize(FileHandle file);
// The new offset from the start of the file, or -1 on failure.
[[nodiscard]] int64_t SeekFile(FileHandle file, int64_t offset, SeekOrigin origin);

// The calling thread's last system error (errno; GetLastError on Windows),
// never 0: a failure that left none gives a general input/output error.
[[nodiscard]] int32_t LastError();

// The folder for temporary files, ending with a path separator, into a path
// field. False when it cannot be found or does not fit.
[[nodiscard]] bool TemporaryFolder(char* field);
// True for the characters that end a folder name in a path.
[[nodiscard]] bool IsPathSeparator(char c);

}  // namespace caldrun::os

#endif
