// The platform steps under OutputFile. Failures leave errno set.
#ifndef QM_CLI_FILE_STEPS_H
#define QM_CLI_FILE_STEPS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillmark::cli::steps {

// A new file, never one that exists or a link: -1 when it cannot be made.
[[nodiscard]] int CreateExclusive(const std::wstring& path);
// Closes the file; with to_disk, brings its data to the disk first, so
// that a file renamed over another is whole even after a crash (and a full
// disk that shows only then is seen).
[[nodiscard]] bool FlushAndClose(int descriptor, bool to_disk);
void Close(int descriptor);
// Writes up to length bytes; how many, or -1.
[[nodiscard]] int64_t WriteSome(int descriptor, const char* bytes, size_t length);
// Renames from over to in one step, replacing what was there.
[[nodiscard]] bool MoveOver(const std::wstring& from, const std::wstring& to);
void Remove(const std::wstring& path);
[[nodiscard]] unsigned long ProcessId();
[[nodiscard]] uint64_t Ticks();

}  // namespace quillmark::cli::steps

#endif
