// The three exports, the library's only entry points. Each call builds its own context, opens what it needs
// through Caldrun, runs its reader and settles the result.
#include <cstring>

#include "contracts/ostrel.h"
#include "contracts/result_codes.h"
#include "contracts/system_error.h"
#include "filter/core/context.h"
#include "filter/core/debug_log.h"
#include "filter/core/extraction.h"
#include "filter/core/guards.h"
#include "filter/core/header.h"
#include "filter/core/output.h"
#include "filter/zone_readers.h"

namespace {

[[nodiscard]] bool FitsPathField(const char* path) { return path != nullptr && std::strlen(path) < QM_PATH_CAPACITY; }

void CopyPath(char* field, const char* path) { std::memcpy(field, path, std::strlen(path) + 1); }

// Opens the log named after base_path; 0, or 22 when it cannot be opened
// (an empty base path names no place for it).
[[nodiscard]] int OpenDebugLog(FilterContext* context, const char* base_path) {
    const uint32_t flags = context->options->flags;
    if (base_path[0] == '\0') return QM_ERR_CANT_OPEN;
    CdrLogPath(base_path, "", context->log_path);
    context->log = CdrOpenLog(flags, context->log_path);
    if (context->log == nullptr) return QM_ERR_CANT_OPEN;
    CdrWriteLog(flags, context->log, "\nTRV_OSL FILE BEGIN:\n\nThe File Name is:\n", 0);
    CdrWriteLog(flags, context->log, context->source_path, 0);
    return QM_OK;
}

void CloseDebugLog(FilterContext* context) {
    if (context->log == nullptr) return;
    CdrWriteLog(context->options->flags, context->log, "\n\nTRV_OSL FILE CLOSED.", 0);
    CdrCloseLog(context->options->flags, context->log);
    context->log = nullptr;
}

// Runs the driver between opening and closing the log.
[[nodiscard]] int ExtractWithLog(FilterContext* context, const char* log_base_path) {
    if (LogRequested(context)) {
        if (const int result = OpenDebugLog(context, log_base_path); result != QM_OK) return result;
    }
    return RunExtraction(context);
}

[[nodiscard]] bool NothingProduced(const FilterContext* context) {
    return context->bytes_written == 0 && context->own_report->output_byte_count == 0;
}

// A limit crossed during the call decides the result over everything else.
[[nodiscard]] int SettleLimit(const FilterContext* context, int result) {
    if (context->limit_marker == 0) return result;
    return context->options->output_limit < context->bytes_written ? QM_ERR_LENGTH_OVER : QM_OK;
}

[[nodiscard]] int CreateTextContext(ContextGuard& context, const char* source_path, const ExtractOptions* options,
                                    const ExtractReport* report, void* callback_argument) {
    if (const int result = context.Create(AllZoneReaders()); result != QM_OK) return result;
    CopyPath(context->source_path, source_path);
    context->options = options;
    context->caller_report = report;
    context->callback_argument = callback_argument;
    return QM_OK;
}

}  // namespace

extern "C" {

int QM_CALL GetTextWithErrCallback(const char* source_path, const char* output_path, const ExtractOptions* options,
                                   const ExtractReport* report, void* callback_argument) {
    if (!FitsPathField(source_path) || !FitsPathField(output_path) || options == nullptr || report == nullptr)
        return QM_ERR_CANT_OPEN;
    // Opening the output would empty the document before a byte of it is read.
    if (CdrIsSameFile(output_path, source_path) != 0) return QM_ERR_CANT_OPEN;
    ContextGuard context;
    if (const int result = CreateTextContext(context, source_path, options, report, callback_argument); result != QM_OK)
        return result;
    CopyPath(context->output_path, output_path);
    context->file_mode = 1;

    FileGuard input(context->input_file);
    FileGuard output(context->output_file);
    if (!input.Open(context->source_path, "rb")) return QM_ERR_CANT_OPEN;
    if (!output.Open(context->output_path, "wb")) return QM_ERR_CANT_OPEN;
    int result = ExtractWithLog(context.get(), context->output_path);
    input.Close();
    const int flushed = FlushOutput(context.get());
    const int32_t output_error = flushed == QM_OK ? 0 : QmSystemError();
    output.Close();
    CloseDebugLog(context.get());

    if (result == QM_ERR_STOPPED_BY_OLE || result == QM_ERR_OLE_NOT_SUPPORTED) {
        CdrDeleteFile(context->output_path);
    } else if (NothingProduced(context.get())) {
        CdrDeleteFile(context->output_path);
        if (result == QM_OK) result = QM_ERR_NO_TEXT;
    }
    result = SettleLimit(context.get(), result);
    // Text that never reached the file fails the call whatever else was
    // decided: an output with bytes missing must not pass for the document's.
    // The caller learns why from the system error, 0 when nothing was lost.
    QmSetSystemError(output_error);
    return flushed != QM_OK ? flushed : result;
}

int QM_CALL GetTextStreamWithErrCallback(const char* source_path, MerrowStream stream, const ExtractOptions* options,
                                         const ExtractReport* report, void* callback_argument) {
    if (!FitsPathField(source_path) || options == nullptr || report == nullptr) return QM_ERR_CANT_OPEN;
    ContextGuard context;
    if (const int result = CreateTextContext(context, source_path, options, report, callback_argument); result != QM_OK)
        return result;
    context->stream = stream;
    context->stream_mode = 1;

    FileGuard input(context->input_file);
    if (!input.Open(context->source_path, "rb")) return QM_ERR_CANT_OPEN;
    char log_base[QM_PATH_CAPACITY] = {};
    if (LogRequested(context.get())) (void)StreamLogBase(context->source_path, log_base);  // none: the log cannot open
    int result = ExtractWithLog(context.get(), log_base);
    input.Close();
    if (const int flushed = FlushOutput(context.get()); result == QM_OK) result = flushed;
    CloseDebugLog(context.get());

    if (result == QM_OK && NothingProduced(context.get())) result = QM_ERR_NO_TEXT;
    // As for a file: text the stream refused fails the call, whatever a reader
    // made of the refusal.
    return context->output_refused ? QM_ERR_FORMAT : SettleLimit(context.get(), result);
}

int QM_CALL GetProperty(const char* source_path, const ExtractOptions* options, DocProperties* properties,
                        const ExtractReport* report) {
    if (!FitsPathField(source_path) || options == nullptr || properties == nullptr || report == nullptr)
        return QM_ERR_FORMAT;
    ContextGuard context;
    if (const int result = context.Create(AllZoneReaders()); result != QM_OK) return result;
    CopyPath(context->source_path, source_path);
    context->options = options;
    context->caller_report = report;
    context->context_flags |= kPropertyMode;

    FileGuard input(context->input_file);
    if (!input.Open(context->source_path, "rb")) return QM_ERR_FORMAT;
    std::memset(properties, 0, sizeof(DocProperties));
    return ReadProperties(properties, context.get());
}

}  // extern "C"
