// A document held open while it is read, checked to be a regular file. The
// reader gets a short path that names the open file (on Linux its
// /proc/self/fd alias, so that paths of any length and names of any bytes
// reach it and the file read is the one checked), or the path itself in the
// system code page elsewhere.
#ifndef QM_ENGINE_JOB_SOURCE_FILE_H
#define QM_ENGINE_JOB_SOURCE_FILE_H

#include <cstddef>
#include <string>

#include "engine/platform/file_system.h"

namespace quillmark {

class SourceFile {
public:
    enum class Problem { None, Missing, NotRegular, CannotOpen, PathRefused };

    SourceFile() = default;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile();

    // Opens without blocking (a FIFO never hangs the run) and checks the
    // kind. Where the reader takes the path itself, a path that does not fit
    // path_capacity bytes of the system code page is refused.
    [[nodiscard]] Problem Open(const std::wstring& path, size_t path_capacity);
    // A document given on standard input, copied into a temporary file that
    // goes away with this object.
    [[nodiscard]] Problem OpenStandardInput();
    // errno of the failure.
    [[nodiscard]] int ErrorNumber() const { return error_number_; }
    [[nodiscard]] const std::string& ReaderPath() const { return reader_path_; }
    // Byte 0 of the document, its format version; -1 when unreadable. Read
    // when first asked for: most runs never show it.
    [[nodiscard]] int FirstByte() const;
    [[nodiscard]] const platform::FileId& Id() const { return id_; }
    [[nodiscard]] uint64_t Size() const { return size_; }

private:
    int descriptor_ = -1;
    int error_number_ = 0;
    static constexpr int kFirstByteUnread = -2;
    mutable int first_byte_ = -1;  // kFirstByteUnread once open
    uint64_t size_ = 0;
    platform::FileId id_;
    std::string reader_path_;
    std::wstring temporary_path_;  // removed when closed
};

}  // namespace quillmark

#endif
