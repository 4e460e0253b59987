#include "filter/core/extraction.h"

#include "contracts/result_codes.h"
#include "filter/core/debug_log.h"
#include "filter/core/header.h"
#include "filter/core/style_section.h"
#include "filter/core/zone_reader.h"
#include "filter/core/zone_walk.h"

namespace {

[[nodiscard]] bool AnyReaderGathered(const FilterContext* context) {
    bool gathered = false;
    (void)ForEachReaderState(context, [&](const ZoneReader& reader) {
        gathered = gathered || (reader.gathered_any != nullptr && reader.gathered_any(context));
        return QM_OK;
    });
    return gathered;
}

// Each reader that gathers writes what it gathered; the first error ends it.
[[nodiscard]] int FinishReaders(FilterContext* context, bool style_section_read) {
    return ForEachReaderState(context, [&](const ZoneReader& reader) {
        return reader.finish != nullptr ? reader.finish(context, style_section_read) : QM_OK;
    });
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
