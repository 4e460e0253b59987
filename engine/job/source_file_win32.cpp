/*
 * Opens a document by its wide path, checks that it is a disk file and converts the path for a
 * reader that takes 8-bit names. Standard input is first copied to a named temporary file, which
 * then goes through the same Open as any other document. The descriptor stays open until the
 * object is destroyed, and the temporary file is deleted with it.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "engine/job/source_file.h"
#include "engine/platform/code_page.h"

namespace quillmark {

// The descriptor is closed first, as Windows does not delete a file that is held open this way.
SourceFile::~SourceFile() {
    if (descriptor_ >= 0) _close(descriptor_);
    if (!temporary_path_.empty()) DeleteFileW(temporary_path_.c_str());
}

SourceFile::Problem SourceFile::OpenStandardInput() {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    // With 0 as its number GetTempFileNameW creates the file itself, so the name is stored at once
    // and the destructor removes the file even when a later step fails.
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"qm", 0, name) == 0) {
        error_number_ = EACCES;
        return Problem::CannotOpen;
    }
    temporary_path_ = name;
    std::FILE* copy = _wfopen(name, L"wb");
    if (copy == nullptr) {
        error_number_ = errno;
        return Problem::CannotOpen;
    }
    // In text mode the runtime would turn CR LF into LF and take a 0x1A byte for the end of the
    // input.
    _setmode(_fileno(stdin), _O_BINARY);
    char buffer[65536];
    bool copied = true;
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        copied = copied && std::fwrite(buffer, 1, got, copy) == got;
    // fclose stands first so that it runs even after a failed copy; it also writes out what is
    // still buffered.
    copied = std::fclose(copy) == 0 && copied && !std::ferror(stdin);
    if (!copied) {
        error_number_ = EIO;
        return Problem::CannotOpen;
    }
    return Open(temporary_path_, MAX_PATH);
}

SourceFile::Problem SourceFile::Open(const std::wstring& path, size_t path_capacity) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        error_number_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
        return error_number_ == ENOENT ? Problem::Missing : Problem::CannotOpen;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Problem::NotRegular;
    descriptor_ = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor_ < 0) {
        error_number_ = errno;
        return Problem::CannotOpen;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
    // Devices and pipes can pass the attribute check; only the open handle tells them apart.
    if (GetFileType(handle) != FILE_TYPE_DISK) return Problem::NotRegular;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info)) {
        id_ = {info.dwVolumeSerialNumber, static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
        // The size comes in two 32-bit halves: high 1 and low 5 give 4294967301.
        size_ = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    }
    // Set before the path is converted, so FirstByte works even after PathRefused.
    first_byte_ = kFirstByteUnread;
    const auto native = platform::ToSystemCodePage(path, path_capacity);
    if (!native) return Problem::PathRefused;
    reader_path_ = *native;
    return Problem::None;
}

int SourceFile::FirstByte() const {
    // Nothing else reads through this descriptor: it is still at the start.
    if (first_byte_ == kFirstByteUnread) {
        uint8_t first = 0;
        // _read moves the position, so the byte is kept in first_byte_ and never read twice.
        first_byte_ = _read(descriptor_, &first, 1) == 1 ? first : -1;
    }
    return first_byte_;
}

}  // namespace quillmark
