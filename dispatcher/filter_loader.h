// The AppleWorks filter, loaded at run time from the dispatcher's own folder.
#ifndef QM_DISPATCHER_FILTER_LOADER_H
#define QM_DISPATCHER_FILTER_LOADER_H

#include <string>

#include "contracts/ostrel.h"

namespace drovix {

struct FilterExports {
    int32_t load_result = 0;  // 0, or 1001 when the library did not load
    int32_t load_error = 0;   // then the system's error, if it gave one
    OstrelGetTextFn get_text = nullptr;
    OstrelGetTextStreamFn get_text_stream = nullptr;
    OstrelGetPropertyFn get_property = nullptr;

    // 0 when an export that was found can be called; else why not (1001, or
    // 1002 for an export the library lacks). For 1001 the system's error is
    // set again to why the library did not load, for the caller to say.
    [[nodiscard]] int32_t Usable(bool export_found) const;
};

// Loads the library at path and looks up the filter's three exports.
[[nodiscard]] FilterExports LoadFilterLibrary(const std::string& path);

// The filter beside the dispatcher, loaded on first use by whichever thread
// comes first and kept for the life of the process. A load that failed for
// want of descriptors or memory is tried again by the next call: the
// shortage may pass, and a whole run should not fail for one moment of it.
[[nodiscard]] FilterExports AppleWorksFilter();

}  // namespace drovix

#endif
