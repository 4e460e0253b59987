// The few operating-system services for loading filters at run time, with
// one POSIX and one Win32 implementation. Paths are in the system code page.
#ifndef QM_DISPATCHER_SHARED_LIBRARY_H
#define QM_DISPATCHER_SHARED_LIBRARY_H

#include <string>

namespace drovix::os {

// The folder of the library (or program) holding this code, ending with a
// path separator; empty when it cannot be found.
[[nodiscard]] std::string OwnFolder();

// The file name of the AppleWorks filter on this platform.
[[nodiscard]] const char* FilterFileName();

// A loaded library, or null. Libraries are never unloaded: filters stay in
// use until the process ends.
[[nodiscard]] void* LoadLibraryAt(const std::string& path);
[[nodiscard]] void* FindExport(void* library, const char* name);

}  // namespace drovix::os

#endif
