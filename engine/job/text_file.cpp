/*
 * Makes, recognizes and cleans up the temporary names under which unfinished texts are written.
 * TemporaryTextName and ParseTemporaryName are two sides of one format and must change together.
 * RemoveStaleTemporaries uses the parsed host and process to decide which leftovers may go.
 */
#include "engine/job/text_file.h"

#include <atomic>
#include <cerrno>
#include <cwchar>
#include <vector>

#include "engine/platform/file_system.h"

namespace quillmark {

namespace {

constexpr wchar_t kMarker[] = L".~qm.";

// HOST and PID of a temporary text's name; false for any other name.
bool ParseTemporaryName(const std::wstring& name, std::wstring& host, unsigned long& process_id) {
    // Parsed from the right, so the document's own name may hold dots: "report.txt.~qm.box.4242.7"
    // leaves "box.4242.7" after the marker, then host "box" and process 4242. The serial is not
    // checked.
    const size_t marker = name.rfind(kMarker);
    if (marker == std::wstring::npos) return false;
    const std::wstring rest = name.substr(marker + std::size(kMarker) - 1);
    const size_t serial_dot = rest.rfind(L'.');
    if (serial_dot == std::wstring::npos || serial_dot == 0) return false;
    const size_t pid_dot = rest.rfind(L'.', serial_dot - 1);
    if (pid_dot == std::wstring::npos || pid_dot == 0 || pid_dot + 1 == serial_dot) return false;
    const std::wstring pid = rest.substr(pid_dot + 1, serial_dot - pid_dot - 1);
    // Ten digits are enough for the largest 32-bit number, 4294967295.
    if (pid.find_first_not_of(L"0123456789") != std::wstring::npos || pid.size() > 10) return false;
    host = rest.substr(0, pid_dot);
    process_id = std::wcstoul(pid.c_str(), nullptr, 10);
    return true;
}

}  // namespace

unsigned long NextSerial() {
    // Atomic, so that threads making texts at the same time get different serials.
    static std::atomic<unsigned long> serials{0};
    return serials++;
}

bool TextFile::CreateNamed(const std::wstring& final_path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = TemporaryTextName(final_path, NextSerial());
        descriptor_ = CreateExclusive(name);
        if (descriptor_ >= 0) {
            temporary_path_ = name;
            return true;
        }
        // Only a taken name is worth another serial; a missing folder or a refused access would
        // fail the same way again.
        if (errno != EEXIST) break;
    }
    system_error_ = errno;
    return false;
}

bool TextFile::Write(const char* bytes, size_t length) {
    if (platform::WriteAll(descriptor_, bytes, length)) return true;
    system_error_ = errno;
    return false;
}

std::wstring TemporaryTextName(const std::wstring& final_path, unsigned long serial) {
    return final_path + kMarker + HostName() + L"." + std::to_wstring(ProcessId()) + L"." + std::to_wstring(serial);
}

bool IsTemporaryTextName(const std::wstring& name) {
    std::wstring host;
    unsigned long process_id = 0;
    return ParseTemporaryName(name, host, process_id);
}

void RemoveStaleTemporaries(const std::wstring& folder) {
    std::vector<platform::FolderItem> items;
    if (!platform::ListFolder(folder, items)) return;
    const std::wstring host = HostName();
    for (const platform::FolderItem& item : items) {
        std::wstring its_host;
        unsigned long process_id = 0;
        if (!item.is_regular_file || !ParseTemporaryName(item.name, its_host, process_id)) continue;
        // A process number means something only on its own host, so the host is compared before
        // the process is looked up. This process's own texts stay, as other threads may still be
        // writing them. A number since reused by a live process also keeps its file.
        if (its_host == host && process_id != ProcessId() && ProcessIsGone(process_id))
            platform::RemoveFile(platform::WithTrailingSeparator(folder) + item.name);
    }
}

}  // namespace quillmark
