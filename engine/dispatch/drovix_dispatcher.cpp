#include "engine/dispatch/drovix_dispatcher.h"

namespace quillmark {

// The leading :: is required: without it the name finds this member, which takes a reference, and
// the call does not compile.
int32_t DrovixDispatcher::GetFileKind(const char* path, FileKindInfo& kind) { return ::GetFileKind(path, &kind); }

// Without a named source text code the window's own operations are used.
int32_t DrovixDispatcher::GetText(const char* source_path, const char* output_path, const ExtractOptions& options,
                                  OleErrCallback on_error, int32_t source_text_code) {
    if (source_text_code == DRV_SOURCE_TEXT_AUTO) return ::GetText_V4(source_path, output_path, &options, on_error);
    return ::GetTextEx(source_path, output_path, &options, on_error, source_text_code);
}

int32_t DrovixDispatcher::GetTextToStream(const char* source_path, MerrowStream output, const ExtractOptions& options,
                                          OleErrCallback on_error, int32_t source_text_code) {
    return ::GetTextToStream(source_path, output, &options, on_error, source_text_code);
}

int32_t DrovixDispatcher::GetProperty(const char* source_path, const ExtractOptions& options, DocProperties& properties,
                                      int32_t source_text_code) {
    if (source_text_code == DRV_SOURCE_TEXT_AUTO) return ::GetProperty_V4(source_path, &options, &properties);
    return ::GetPropertyEx(source_path, &options, &properties, source_text_code);
}

}  // namespace quillmark
