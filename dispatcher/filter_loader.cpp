/*
 * Loads the filter at most once through AppleWorksFilter and gives callers one shared table of
 * function pointers. Failures are stored in that table, as load_result or as a null pointer, and
 * Usable turns them into a code before a caller goes through a pointer.
 */
#include "dispatcher/filter_loader.h"

#include <mutex>

#include "contracts/result_codes.h"
#include "dispatcher/shared_library.h"

namespace drovix {

namespace {

template <typename Function>
[[nodiscard]] Function ExportOf(void* library, const char* name) {
    return reinterpret_cast<Function>(os::FindExport(library, name));
}

}  // namespace

int32_t FilterExports::Usable(bool export_found) const {
    // A load failure goes first: it leaves the pointers null too, and 1002 would then hide the
    // real cause.
    if (load_result != QM_OK) return load_result;
    return export_found ? QM_OK : QM_ERR_DLL_FUNC_NOT_FOUND;
}

FilterExports LoadFilterLibrary(const std::string& path) {
    FilterExports exports;
    void* library = os::LoadLibraryAt(path);
    if (library == nullptr) {
        exports.load_result = QM_ERR_DLL_LOAD_FAILED;
        return exports;
    }
    exports.get_text = ExportOf<OstrelGetTextFn>(library, "GetTextWithErrCallback");
    exports.get_text_stream = ExportOf<OstrelGetTextStreamFn>(library, "GetTextStreamWithErrCallback");
    exports.get_property = ExportOf<OstrelGetPropertyFn>(library, "GetProperty");
    return exports;
}

const FilterExports& AppleWorksFilter() {
    static std::once_flag loaded;
    static FilterExports filter;
    // Threads arriving during the load wait here until the table is filled; a failed load is kept
    // as well.
    std::call_once(loaded, [] {
        // Without our own folder, a bare file name would be looked for along
        // the system's search path and could load some other library.
        const std::string folder = os::OwnFolder();
        if (folder.empty()) {
            filter.load_result = QM_ERR_DLL_LOAD_FAILED;
        } else {
            filter = LoadFilterLibrary(folder + os::FilterFileName());
        }
    });
    return filter;
}

}  // namespace drovix
