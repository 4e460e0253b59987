// The dispatcher's operations: recognise the document, load the filter, hand
// the request on with a report and a call-chain record of our own, and tell
// the caller's error callback about failures.
#include <cstring>

#include "contracts/drovix.h"
#include "contracts/result_codes.h"
#include "dispatcher/call_chain.h"
#include "dispatcher/document_start.h"
#include "dispatcher/error_report.h"
#include "dispatcher/file_kind.h"
#include "dispatcher/filter_loader.h"
#include "dispatcher/nested_output.h"
#include "dispatcher/source_text.h"

namespace drovix {

namespace {

// A result with the part that gave it, for the error callback.
struct Outcome {
    int32_t code;
    const char* engine;
};

// For results decided in this code before the filter's export runs. The engine name ends up in the
// record the error callback gets, so a new early return belongs here and not in FromFilter.
[[nodiscard]] Outcome Refused(int32_t code) { return {code, kDispatcherEngine}; }
[[nodiscard]] Outcome FromFilter(int32_t code) { return {code, kFilterEngine}; }

// Can be called for success too: ReportFailure does nothing for QM_OK or a null callback. The code
// comes back unchanged whatever the callback answers.
[[nodiscard]] int32_t Reported(const Outcome& outcome, OleErrCallback on_error, int32_t level) {
    ReportFailure(on_error, level, outcome.engine, outcome.code);
    return outcome.code;
}

[[nodiscard]] bool IsSourceTextCode(int32_t code) {
    return code == QM_SOURCE_TEXT_LATIN1 || code == QM_SOURCE_TEXT_SHIFT_JIS || code == QM_SOURCE_TEXT_MAC_ROMAN;
}

// Recognises the document and fills the report the filter receives: zeroed,
// with the source text chosen by the caller or told from the document.
[[nodiscard]] int32_t PrepareReport(const char* path, int32_t source_text_choice, ExtractReport& report) {
    // Checked before the file is touched, so an unsupported choice gives the language error even
    // when the path names no file.
    if (source_text_choice != DRV_SOURCE_TEXT_AUTO && !IsSourceTextCode(source_text_choice))
        return QM_ERR_LANGUAGE_NOT_SUPPORTED;
    report = ExtractReport{};
    // The text is sampled only when the caller leaves the source text to us.
    if (source_text_choice == DRV_SOURCE_TEXT_AUTO) return SourceTextOfFile(path, report.source_text_code);
    // An explicit choice skips the sampling but not the recognition: a file without the signature
    // must still be refused before the filter sees it. The header bytes themselves are not used
    // afterwards.
    Bytes header;
    if (const int32_t result = RecogniseDocument(path, kHeaderBytes, header); result != QM_OK) return result;
    // The cast loses nothing, because only the three codes accepted by IsSourceTextCode get this
    // far.
    report.source_text_code = static_cast<uint16_t>(source_text_choice);
    return QM_OK;
}

// A top-level text extraction; call_filter runs the filter's export with the
// prepared report and the callback argument.
template <typename CallFilter>
[[nodiscard]] Outcome ExtractTopLevel(const char* path, const ExtractOptions* options, const CallChain& chain,
                                      int32_t filter_usable, CallFilter call_filter) {
    if (options == nullptr) return Refused(QM_ERR_SYSTEM);
    ExtractReport report{};
    if (const int32_t result = PrepareReport(path, chain.source_text_choice, report); result != QM_OK)
        return Refused(result);
    // The filter's state arrives as a value and is looked at last, so a missing file or a foreign
    // document gives its own code even when the filter could not be loaded either.
    if (filter_usable != QM_OK) return Refused(filter_usable);
    // live has to exist for as long as the filter runs, since the filter holds its argument during
    // the call. The return expression is evaluated before live is destroyed.
    LiveCallChain live(chain);
    return FromFilter(call_filter(report, live.Argument()));
}

[[nodiscard]] int32_t ExtractToFile(const char* source_path, const char* output_path, const ExtractOptions* options,
                                    OleErrCallback on_error, int32_t source_text_choice) {
    // A copy of the export table, so the lambda can hold it by reference; ExtractTopLevel calls
    // the lambda before this function returns. The filter is loaded here, ahead of the checks on
    // options and document.
    const FilterExports filter = AppleWorksFilter();
    const Outcome outcome =
        ExtractTopLevel(source_path, options, CallChain{0, on_error, source_text_choice},
                        filter.Usable(filter.get_text != nullptr), [&](const ExtractReport& report, void* argument) {
                            return filter.get_text(source_path, output_path, options, &report, argument);
                        });
    return Reported(outcome, on_error, 0);
}

// Differs from ExtractToFile only in the export it needs: a filter that lacks the stream export
// fails here with QM_ERR_DLL_FUNC_NOT_FOUND while extraction to a file still works.
[[nodiscard]] int32_t ExtractToStream(const char* source_path, MerrowStream output, const ExtractOptions* options,
                                      OleErrCallback on_error, int32_t source_text_choice) {
    const FilterExports filter = AppleWorksFilter();
    const Outcome outcome = ExtractTopLevel(
        source_path, options, CallChain{0, on_error, source_text_choice},
        filter.Usable(filter.get_text_stream != nullptr), [&](const ExtractReport& report, void* argument) {
            return filter.get_text_stream(source_path, output, options, &report, argument);
        });
    return Reported(outcome, on_error, 0);
}

// An embedded document, one level below the chain of the outer call. Its
// text goes through a NestedOutput to the outer output (file, or else
// stream), and the bytes it produced are added to the outer report.
[[nodiscard]] Outcome ExtractNested(const CallChain& nested, CdrSource source, CdrFile file, MerrowStream stream,
                                    const ExtractOptions* options, ExtractReport* outer_report) {
    // Bounds the recursion of documents within documents, before any file is opened. A depth equal
    // to kDeepestNesting still runs; the next one is refused.
    if (nested.depth > kDeepestNesting) return Refused(QM_ERR_OLE_OUT_OF_LIMIT);
    if (options == nullptr || outer_report == nullptr) return Refused(QM_ERR_SYSTEM);
    const char* path = CdrSourcePath(source);
    if (path == nullptr) return Refused(QM_ERR_CANT_DETECT_FILE);
    ExtractReport report{};
    if (const int32_t result = PrepareReport(path, nested.source_text_choice, report); result != QM_OK)
        return Refused(result);
    // Unlike the top-level path, the filter is asked for only once the embedded document has been
    // recognised.
    const FilterExports filter = AppleWorksFilter();
    if (const int32_t result = filter.Usable(filter.get_text_stream != nullptr); result != QM_OK)
        return Refused(result);

    // Takes the remaining budget from the outer report now, so the count must not be raised until
    // the extraction is over. The stream made from it keeps a pointer to output, which therefore
    // has to outlive the stream.
    NestedOutput output(file, stream, *options, *outer_report);
    MerrowStream nested_stream = output.MakeStream();
    if (nested_stream == nullptr) return Refused(QM_ERR_NO_MEMORY);
    int32_t result = QM_OK;
    {
        // The inner scope ends live as soon as the filter returns, before the stream is released.
        LiveCallChain live(nested);
        result = filter.get_text_stream(path, nested_stream, options, &report, live.Argument());
    }
    MerrowReleaseStream(nested_stream);
    // Added on failure too, clipped bytes included. With a shared limit of 1000 and 900 already
    // counted, a nested write of 150 raises the count to 1050, and the next embedded document
    // starts with a budget of 0.
    outer_report->output_byte_count += output.BytesOffered();
    // At the limit NestedOutput fails the write, so whatever the filter made of that failure is
    // replaced by the code that names the real cause.
    return FromFilter(output.BudgetReached() ? QM_ERR_LENGTH_OVER : result);
}

[[nodiscard]] int32_t ExtractNestedFor(void* callback_argument, CdrSource source, CdrFile file, MerrowStream stream,
                                       const ExtractOptions* options, ExtractReport* report) {
    const CallChain outer = ChainOfArgument(callback_argument);
    // The callback and the source text choice pass down unchanged; only the depth grows. A
    // top-level call is depth 0, so a document embedded in it is reported at level 1 and one
    // inside that at level 2. With the automatic choice, each embedded document is sampled for
    // itself.
    const CallChain nested{outer.depth + 1, outer.on_error, outer.source_text_choice};
    return Reported(ExtractNested(nested, source, file, stream, options, report), nested.on_error, nested.depth);
}

// Takes no error callback, so failures show only in the returned code and no call chain is set up
// for the filter.
[[nodiscard]] int32_t ReadProperties(const char* source_path, const ExtractOptions* options, DocProperties* properties,
                                     int32_t source_text_choice) {
    if (options == nullptr || properties == nullptr) return QM_ERR_SYSTEM;
    ExtractReport report{};
    if (const int32_t result = PrepareReport(source_path, source_text_choice, report); result != QM_OK) return result;
    const FilterExports filter = AppleWorksFilter();
    if (const int32_t result = filter.Usable(filter.get_property != nullptr); result != QM_OK) return result;
    return filter.get_property(source_path, options, properties, &report);
}

}  // namespace

}  // namespace drovix

extern "C" {

// Clears kind before reading, so a failed recognition leaves it zeroed. A document starting with
// byte 6 and holding 1 at offset 278 gives "Apple Works WP"; an unknown kind byte is still a
// success, named "Apple Works 6".
int32_t QM_CALL GetFileKind(const char* path, FileKindInfo* kind) {
    if (kind == nullptr) return QM_ERR_CANT_DETECT_FILE;
    *kind = FileKindInfo{};
    drovix::Bytes start;
    const int32_t result = drovix::RecogniseDocument(path, drovix::kHeaderBytes, start);
    if (result != QM_OK) return result;
    // The longest name is 14 characters, so kind_name needs room for 15 bytes with the terminator;
    // a longer name in the table would need this checked again.
    std::strcpy(kind->kind_name, drovix::KindNameOf(start));
    return QM_OK;
}

int32_t QM_CALL GetText_V4(const char* source_path, const char* output_path, const ExtractOptions* options,
                           OleErrCallback on_error) {
    return drovix::ExtractToFile(source_path, output_path, options, on_error, DRV_SOURCE_TEXT_AUTO);
}

int32_t QM_CALL GetProperty_V4(const char* source_path, const ExtractOptions* options, DocProperties* properties) {
    return drovix::ReadProperties(source_path, options, properties, DRV_SOURCE_TEXT_AUTO);
}

// The null stream makes NestedOutput write to the file, appending at its current position.
int32_t QM_CALL ExtractNestedToFile(CdrSource source, CdrFile output, const ExtractOptions* options,
                                    ExtractReport* report, void* callback_argument) {
    return drovix::ExtractNestedFor(callback_argument, source, output, nullptr, options, report);
}

// The null file is what selects the stream in NestedOutput.
int32_t QM_CALL ExtractNestedToStream(CdrSource source, MerrowStream output, const ExtractOptions* options,
                                      ExtractReport* report, void* callback_argument) {
    return drovix::ExtractNestedFor(callback_argument, source, nullptr, output, options, report);
}

// Passing DRV_SOURCE_TEXT_AUTO here is the same as calling GetText_V4.
int32_t QM_CALL GetTextEx(const char* source_path, const char* output_path, const ExtractOptions* options,
                          OleErrCallback on_error, int32_t source_text_code) {
    return drovix::ExtractToFile(source_path, output_path, options, on_error, source_text_code);
}

int32_t QM_CALL GetTextToStream(const char* source_path, MerrowStream output, const ExtractOptions* options,
                                OleErrCallback on_error, int32_t source_text_code) {
    return drovix::ExtractToStream(source_path, output, options, on_error, source_text_code);
}

int32_t QM_CALL GetPropertyEx(const char* source_path, const ExtractOptions* options, DocProperties* properties,
                              int32_t source_text_code) {
    return drovix::ReadProperties(source_path, options, properties, source_text_code);
}

}  // extern "C"
