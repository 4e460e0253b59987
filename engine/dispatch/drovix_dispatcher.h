// The engine's dispatcher calls made on Drovix itself.
#ifndef QM_ENGINE_DISPATCH_DROVIX_DISPATCHER_H
#define QM_ENGINE_DISPATCH_DROVIX_DISPATCHER_H

#include "engine/dispatch/dispatcher.h"

namespace quillmark {

class DrovixDispatcher final : public Dispatcher {
public:
    [[nodiscard]] int32_t GetFileKind(const char* path, FileKindInfo& kind) override;
    [[nodiscard]] int32_t GetText(const char* source_path, const char* output_path, const ExtractOptions& options,
                                  OleErrCallback on_error, int32_t source_text_code) override;
    [[nodiscard]] int32_t GetTextToStream(const char* source_path, MerrowStream output, const ExtractOptions& options,
                                          OleErrCallback on_error, int32_t source_text_code) override;
    [[nodiscard]] int32_t GetProperty(const char* source_path, const ExtractOptions& options, DocProperties& properties,
                                      int32_t source_text_code) override;
};

}  // namespace quillmark

#endif
