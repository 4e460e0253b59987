/*
 * Carries out the same file work with the Windows API and the C runtime's descriptors. Runtime
 * calls leave errno set by themselves; where a Windows call fails, an errno value is chosen by
 * hand, so that callers on both platforms can handle one kind of error number. Files are opened in
 * binary mode, since text mode would change line ends. Standard input is first copied to a named
 * temporary file and then goes through the same Open as any other document.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/file_steps.h"
#include "cli/files.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"

namespace quillmark::cli {

namespace steps {

int CreateExclusive(const std::wstring& path) {
    // Without _O_BINARY the runtime would put a CR before each LF byte, spoiling the chosen line
    // ends and any encoding with wider units.
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

bool FlushAndClose(int descriptor, bool to_disk) {
    const bool flushed = !to_disk || _commit(descriptor) == 0;
    // Saved before _close, which may set errno itself; the flush failure is the one to report.
    const int flush_error = errno;
    const bool closed = _close(descriptor) == 0;
    if (!flushed) errno = flush_error;
    return flushed && closed;
}

void Close(int descriptor) { _close(descriptor); }

int64_t WriteSome(int descriptor, const char* bytes, size_t length) {
    // _write takes an unsigned count and returns an int, so one call is held to 1 GiB. A length of
    // 3 GiB takes at least three rounds of WriteAll.
    return _write(descriptor, bytes, length > 1u << 30 ? 1u << 30 : static_cast<unsigned>(length));
}

bool MoveOver(const std::wstring& from, const std::wstring& to) {
    // Without the flag that allows copying, a move to another volume fails; the temporary file
    // lies beside the final one, so a plain rename is enough.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    errno = EACCES;
    return false;
}

void Remove(const std::wstring& path) { DeleteFileW(path.c_str()); }

unsigned long ProcessId() { return GetCurrentProcessId(); }

uint64_t Ticks() { return GetTickCount64(); }

}  // namespace steps

SourceFile::~SourceFile() {
    // The descriptor goes first: Windows refuses to delete a file that is open without delete
    // sharing, as _wopen leaves it.
    if (descriptor_ >= 0) _close(descriptor_);
    if (!temporary_path_.empty()) DeleteFileW(temporary_path_.c_str());
}

SourceFile::Problem SourceFile::OpenStandardInput() {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    // A unique number of 0 makes Windows pick a free name and create the empty file at once, which
    // reserves it.
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"qm", 0, name) == 0) {
        error_number_ = EACCES;
        return Problem::CannotOpen;
    }
    // Stored before anything else can fail, so the destructor removes the file on every later
    // path.
    temporary_path_ = name;
    std::FILE* copy = _wfopen(name, L"wb");
    if (copy == nullptr) {
        error_number_ = errno;
        return Problem::CannotOpen;
    }
    // In text mode the runtime would turn CR LF into LF and take a Ctrl-Z byte as the end of the
    // input.
    _setmode(_fileno(stdin), _O_BINARY);
    char buffer[65536];
    bool copied = true;
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        copied = copied && std::fwrite(buffer, 1, got, copy) == got;
    // fclose stands first so that it runs even after a failed copy. It also writes out the last
    // buffered bytes, so its result counts.
    copied = std::fclose(copy) == 0 && copied && !std::ferror(stdin);
    if (!copied) {
        error_number_ = EIO;
        return Problem::CannotOpen;
    }
    return Open(temporary_path_);
}

SourceFile::Problem SourceFile::Open(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Problem::Missing;
    // Tested before the open, because _wopen refuses a folder with a mere access error.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Problem::NotRegular;
    descriptor_ = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor_ < 0) {
        error_number_ = errno;
        return Problem::CannotOpen;
    }
    // Turns away devices and pipes, which can have a path but are not files on a disk. The
    // descriptor is left to the destructor.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_))) != FILE_TYPE_DISK) return Problem::NotRegular;
    uint8_t first = 0;
    if (_read(descriptor_, &first, 1) == 1) first_byte_ = first;
    // A path that does not convert leaves reader_path_ empty while Open still returns None;
    // callers must check ReaderPath.
    if (const auto native = platform::ToSystemCodePage(path, 260)) reader_path_ = *native;
    return Problem::None;
}

bool ListEntries(const std::wstring& folder, std::vector<FolderEntry>& entries, int& error_number) {
    WIN32_FIND_DATAW found{};
    HANDLE listing = FindFirstFileW((platform::WithTrailingSeparator(folder) + L"*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        error_number = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        return false;
    }
    // FindFirstFileW has already filled in the first entry, so the body runs before the next one
    // is fetched.
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // Junctions and links to folders are not entered: they can lead back up.
        const DWORD attributes = found.dwFileAttributes;
        // The reparse test has to come first, or a junction would pass as a Folder. A link to a
        // file carries no directory attribute and counts as File.
        const EntryType type = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                   ? EntryType::Other
                               : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryType::Folder
                                                                               : EntryType::File;
        entries.push_back({name, type});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

bool IdentifyFolder(const std::wstring& folder, FolderIdentity& identity) {
    // A folder can be opened only with FILE_FLAG_BACKUP_SEMANTICS. An access of 0 is enough to
    // query it, and full sharing keeps other programs unhindered.
    HANDLE handle = CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    // The high half is widened before the shift, which would otherwise exceed its 32 bits: high 1
    // and low 2 give 0x100000002.
    identity = {info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    return known;
}

PathKind KindOfPath(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    // Other is not returned here: whatever has attributes and is no folder counts as File.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File;
}

std::FILE* OpenStream(const std::wstring& path, const char* mode) {
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
}

bool MakeFolders(const std::wstring& folder, int& error_number) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder), error);
    // The error holds a Windows code, not an errno value, so any failure is given as EACCES.
    error_number = error ? EACCES : 0;
    return !error;
}

}  // namespace quillmark::cli
