/*
 * Wraps the dl functions; a failed load or lookup comes back as null.
 */
#include <dlfcn.h>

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

void* LoadLibraryAt(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FindExport(void* library, const char* name) { return dlsym(library, name); }

}  // namespace drovix::os
