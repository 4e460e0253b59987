#include "filter/core/extraction.h"

#include "contracts/result_codes.h"
#include "filter/core/debug_log.h"
#include "filter/core/header.h"
#include "filter/core/style_section.h"
#include "filter/core/zone_reader.h"
#include "filter/core/zone_walk.h"

namespace {

[[nodiscard]] bool AnyReaderGathered(const FilterContext* context) {
    const ZoneReaderList readers(context->zone_readers, context->zone_reader_count);
    for (size_t k = 0; k < readers.size(); ++k) {
        if (RunsForItsState(readers, k) && readers[k].gathered_any != nullptr && readers[k].gathered_any(context))
            return true;
    }
    return false;
}

// Each reader that gathers writes what it gathered; the first error ends it.
[[nodiscard]] int FinishReaders(FilterContext* context, bool style_section_read) {
    const ZoneReaderList readers(context->zone_readers, context->zone_reader_count);
    for (size_t k = 0; k < readers.size(); ++k) {
        if (!RunsForItsState(readers, k) || readers[k].finish == nullptr) continue;
        if (const int result = readers[k].finish(context, style_section_read); result != QM_OK) return result;
    }
    return QM_OK;
}

}  // namespace

int RunExtraction(FilterContext* context) {
    LogText(context, "\nNow Get Global Information.");
    if (const int result = ReadHeader(context); result != QM_OK) return result;

    LogText(context, "\nNow Get DSET Information.");
    if (const int result = WalkZones(context); result != QM_OK) return result;
    if (context->document_kind == kKindWordProcessing) return QM_OK;

    LogText(context, "\nNow Get STYLE Information.");
    const int style_result = ReadStyleSection(context);
    // The text is complete by now; a style section that older versions lay
    // out differently only matters to what the readers gathered, which they
    // then write without it.
    if (style_result != QM_OK && (style_result != QM_ERR_FORMAT || !AnyReaderGathered(context))) {
        return style_result == QM_ERR_FORMAT ? QM_OK : style_result;
    }

    LogText(context, "\nNow Wrtie File begin.");
    if (const int result = FinishReaders(context, style_result == QM_OK); result != QM_OK) return result;

    LogText(context, "\nNow Wrtie File End.");
    return QM_OK;
}
