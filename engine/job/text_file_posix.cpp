/*
 * Writes a text into an unnamed file where the file system allows it, else under a temporary name,
 * and gives it the final name in one step. Create picks the form and unnamed_ records it; Publish
 * and Abandon act on it. An unnamed file vanishes when its descriptor is closed, while a named one
 * must be unlinked through temporary_path_. The helpers return an errno value, or 0 for success,
 * which Publish turns into its result.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "engine/job/text_file.h"
#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/platform/long_paths_posix.h"

namespace quillmark {

namespace {

using platform::ParentFolder;

std::string Native(const std::wstring& path) { return platform::ToFileNameBytes(path); }

// O_TMPFILE takes a folder, not a file: "a.txt" gives ".", "/a.txt" gives "/" and "/out/a.txt"
// gives "/out".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file system that has no unnamed files says so in one of these ways.
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS; }

// Puts from at to in one step without replacing anything: a hard link where
// the file system has them, else a rename that refuses an existing name.
int LinkWithoutReplacing(const std::string& from, const std::string& to) {
    const ParentFolder source(from), target(to);
    if (!source.reached() || !target.reached()) return errno;
    if (::linkat(source.folder(), source.name(), target.folder(), target.name(), 0) == 0) return 0;
    const int error = errno;
    // These errors mean that a hard link cannot be made here, so the rename is tried. Any other,
    // EEXIST above all, is the final answer.
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK) return error;
    if (::renameat2(source.folder(), source.name(), target.folder(), target.name(), RENAME_NOREPLACE) == 0) return 0;
    return errno;
}

int Rename(const std::string& from, const std::string& to) {
    const ParentFolder source(from), target(to);
    if (!source.reached() || !target.reached()) return errno;
    return ::renameat(source.folder(), source.name(), target.folder(), target.name()) == 0 ? 0 : errno;
}

// The unnamed file at descriptor gets the name path; errno, or 0.
int LinkUnnamed(int descriptor, const std::string& path) {
    const ParentFolder target(path);
    if (!target.reached()) return errno;
    const std::string alias = "/proc/self/fd/" + std::to_string(descriptor);
    // The alias is a symbolic link; without AT_SYMLINK_FOLLOW linkat would try to link the alias
    // itself instead of the open file.
    return ::linkat(AT_FDCWD, alias.c_str(), target.folder(), target.name(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

void Unlink(const std::string& path) {
    const ParentFolder parent(path);
    if (parent.reached()) ::unlinkat(parent.folder(), parent.name(), 0);
}

}  // namespace

std::wstring HostName() {
    // One byte is held back from gethostname, so a name cut to fit still ends in a zero.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return L"localhost";
    std::wstring host = platform::FromSystemCodePage(name);
    for (wchar_t& c : host)
        if (c == L'/' || c == L'.') c = L'_';  // the name is parsed at its dots
    return host;
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

int CreateExclusive(const std::wstring& path) {
    return platform::OpenPath(Native(path), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool ProcessIsGone(unsigned long process_id) {
    // Signal 0 only tests for the process. EPERM means that it lives under another user, so ESRCH
    // alone counts as gone. The range check matters because kill takes 0 and negative numbers for
    // groups of processes; a number outside it counts as not gone.
    return process_id > 0 && process_id <= INT_MAX && ::kill(static_cast<pid_t>(process_id), 0) != 0 && errno == ESRCH;
}

bool TextFile::Create(const std::wstring& final_path, bool needs_name) {
    // Drops an earlier text that was not published, so one object can serve for several texts in
    // turn.
    Abandon();
    final_path_ = final_path;
    if (!needs_name) {
        // O_EXCL must not be added here: with O_TMPFILE it forbids giving the file a name later.
        descriptor_ = platform::OpenPath(FolderOf(Native(final_path)), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) {
            unnamed_ = true;
            return true;
        }
        // Only a lack of support leads on to a named file; a full disk or a refused folder ends
        // here.
        if (!NoUnnamedFiles(errno)) {
            system_error_ = errno;
            return false;
        }
    }
    if (!CreateNamed(final_path)) return false;
    if (needs_name) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    return true;
}

uint64_t TextFile::Size() const {
    struct stat info {};
    // With needs_name the descriptor is already closed, so the size is taken by name. A failed
    // query gives 0, the same as an empty file.
    if (descriptor_ >= 0 ? ::fstat(descriptor_, &info) != 0 : !platform::StatPath(Native(temporary_path_), info))
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

// An unnamed file that is to replace another takes a temporary name first,
// as only a rename replaces in one step.
bool TextFile::NameUnnamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = TemporaryTextName(final_path_, NextSerial());
        const int error = LinkUnnamed(descriptor_, Native(name));
        if (error == 0) {
            temporary_path_ = name;
            // From here on the text counts as a named one: if the rename then fails, Publish can
            // be called again and Abandon unlinks the temporary name.
            unnamed_ = false;
            return true;
        }
        system_error_ = error;
        if (error != EEXIST) break;
    }
    return false;
}

TextFile::Published TextFile::Publish(bool replace) {
    const std::string target = Native(final_path_);
    int error = 0;
    // An unnamed text gets its final name directly, as linkat refuses a name that exists. In the
    // other cases the text has a temporary name, or gets one first, and is moved from it.
    if (unnamed_ && !replace) {
        error = LinkUnnamed(descriptor_, target);
    } else {
        if (unnamed_ && !NameUnnamed()) return Published::Failed;
        const std::string from = Native(temporary_path_);
        if (replace) {
            error = Rename(from, target);
        } else {
            error = LinkWithoutReplacing(from, target);
            // After a hard link the text has both names, and the temporary one must go.
            if (error == 0) Unlink(from);  // nothing there after a rename
        }
        // Cleared so that Abandon does not go after a name this object no longer owns.
        if (error == 0) temporary_path_.clear();
    }
    // Nothing is closed or cleared on this way out, which is what lets the caller publish again
    // with replace.
    if (error == EEXIST) return Published::NameTaken;
    if (error != 0) {
        system_error_ = error;
        return Published::Failed;
    }
    // On Linux the descriptor is released even when close reports EINTR, so the call is not
    // repeated.
    if (descriptor_ >= 0 && ::close(descriptor_) != 0 && errno != EINTR) system_error_ = errno;
    descriptor_ = -1;
    unnamed_ = false;
    final_path_.clear();
    return Published::Done;
}

// Closing is enough for an unnamed file. After a successful Publish there is no descriptor and no
// temporary name left, so the destructor's call does nothing.
void TextFile::Abandon() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    unnamed_ = false;
    if (!temporary_path_.empty()) Unlink(Native(temporary_path_));
    temporary_path_.clear();
}

}  // namespace quillmark
