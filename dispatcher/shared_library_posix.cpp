#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dispatcher/shared_library.h"

namespace drovix::os {

std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) return {};
    std::string path = info.dli_fname;
    const size_t separator = path.rfind('/');
    // Keeps the slash, so a file name can be appended directly; a path without one gives the empty
    // result AppleWorksFilter takes as failure.
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

const char* FilterFileName() { return "libostrel.so"; }

void* LoadLibraryAt(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) return library;
    // dlopen keeps errno as it was and says why only in words: opening the
    // file tells whether the system could not open it (no descriptor left,
    // not there), and 0 means the file itself did not load.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    errno = file < 0 ? errno : 0;
    if (file >= 0) ::close(file);
    return nullptr;
}

void* FindExport(void* library, const char* name) { return dlsym(library, name); }

}  // namespace drovix::os
