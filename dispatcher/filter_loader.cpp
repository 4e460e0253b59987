/*
 * Resolves the filter's entry points and hands them out by value. AppleWorksFilter loads under a
 * lock until a result is settled; later calls copy the shared table without locking. A failed load
 * travels inside the table, and Usable turns it into a result code when an operation needs an
 * export.
 */
#include "dispatcher/filter_loader.h"

#include <atomic>
#include <mutex>

#include "contracts/result_codes.h"
#include "contracts/system_error.h"
#include "dispatcher/shared_library.h"

namespace drovix {

namespace {

[[nodiscard]] bool IsShortage(int32_t error) {
#if defined(_WIN32)
    return error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY;
#else
    return error == EMFILE || error == ENFILE || error == ENOMEM;
#endif
}

template <typename Function>
[[nodiscard]] Function ExportOf(void* library, const char* name) {
    return reinterpret_cast<Function>(os::FindExport(library, name));
}

}  // namespace

int32_t FilterExports::Usable(bool export_found) const {
    if (load_result != QM_OK) {
        QmSetSystemError(load_error);
        return load_result;
    }
    return export_found ? QM_OK : QM_ERR_DLL_FUNC_NOT_FOUND;
}

FilterExports LoadFilterLibrary(const std::string& path) {
    FilterExports exports;
    void* library = os::LoadLibraryAt(path);
    if (library == nullptr) {
        exports.load_result = QM_ERR_DLL_LOAD_FAILED;
        // Read at once, before another system call can replace it; the retry in AppleWorksFilter
        // depends on this value.
        exports.load_error = QmSystemError();
        return exports;
    }
    // A missing export stays null without failing the load, so only operations needing it are
    // refused.
    exports.get_text = ExportOf<OstrelGetTextFn>(library, "GetTextWithErrCallback");
    exports.get_text_stream = ExportOf<OstrelGetTextStreamFn>(library, "GetTextStreamWithErrCallback");
    exports.get_property = ExportOf<OstrelGetPropertyFn>(library, "GetProperty");
    return exports;
}

FilterExports AppleWorksFilter() {
    static std::mutex lock;
    static std::atomic<bool> settled{false};
    static FilterExports filter;
    if (settled.load(std::memory_order_acquire)) return filter;
    std::lock_guard guard(lock);
    if (settled.load(std::memory_order_relaxed)) return filter;
    // Without our own folder, a bare file name would be looked for along
    // the system's search path and could load some other library.
    const std::string folder = os::OwnFolder();
    if (folder.empty()) {
        filter = {};
        filter.load_result = QM_ERR_DLL_LOAD_FAILED;
    } else {
        filter = LoadFilterLibrary(folder + os::FilterFileName());
    }
    // EMFILE leaves settled false, so the next call loads again; an empty folder leaves load_error
    // 0, which settles the failure.
    if (filter.load_result == QM_OK || !IsShortage(filter.load_error)) settled.store(true, std::memory_order_release);
    // Copied while guard still holds the lock, since an unsettled table may be rewritten by
    // another thread.
    return filter;
}

}  // namespace drovix
