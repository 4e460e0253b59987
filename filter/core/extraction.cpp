/*
 * Runs the phases of a text extraction in order: header, zones, style section, cells. They pass
 * their findings on only through the context, and the first error ends the run, apart from a style
 * section in an unexpected format. A word-processing document is finished after the zones.
 */
#include "filter/core/extraction.h"

#include "contracts/result_codes.h"
#include "filter/cells/cells.h"
#include "filter/core/debug_log.h"
#include "filter/core/header.h"
#include "filter/core/style_section.h"
#include "filter/core/zone_walk.h"

int RunExtraction(FilterContext* context) {
    LogText(context, "\nNow Get Global Information.");
    if (const int result = ReadHeader(context); result != QM_OK) return result;

    LogText(context, "\nNow Get DSET Information.");
    if (const int result = WalkZones(context); result != QM_OK) return result;
    // Tested only after the walk, since a spreadsheet zone can change the kind the header gave.
    if (context->document_kind == kKindWordProcessing) return QM_OK;

    LogText(context, "\nNow Get STYLE Information.");
    if (const int result = ReadStyleSection(context); result != QM_OK) {
        // The text is complete by now; a style section that older versions
        // lay out differently only matters to cells, and there are none.
        if (result != QM_ERR_FORMAT) return result;
        if (!cells::AnyCellsGathered(context)) return QM_OK;
        // Cells are still written, but without a half-built map. The pointer must be nulled
        // because ReleaseContext frees it again.
        CdrFree(context->style_map);
        context->style_map = nullptr;
        context->style_map_count = 0;
    }

    LogText(context, "\nNow Wrtie File begin.");
    if (const int result = cells::WriteGatheredCells(context); result != QM_OK) return result;

    LogText(context, "\nNow Wrtie File End.");
    return QM_OK;
}
