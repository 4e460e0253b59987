// The dispatcher operations the engine calls, behind an interface so that the
// engine's rules can be tested without documents. DrovixDispatcher is the
// real binding.
#ifndef QM_ENGINE_DISPATCH_DISPATCHER_H
#define QM_ENGINE_DISPATCH_DISPATCHER_H

#include <cstdint>

#include "contracts/drovix.h"

namespace quillmark {

class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    // Paths are in the system code page. source_text_code is a
    // QM_SOURCE_TEXT_* value or DRV_SOURCE_TEXT_AUTO.
    [[nodiscard]] virtual int32_t GetFileKind(const char* path, FileKindInfo& kind) = 0;
    [[nodiscard]] virtual int32_t GetText(const char* source_path, const char* output_path,
                                          const ExtractOptions& options, OleErrCallback on_error,
                                          int32_t source_text_code) = 0;
    [[nodiscard]] virtual int32_t GetTextToStream(const char* source_path, MerrowStream output,
                                                  const ExtractOptions& options, OleErrCallback on_error,
                                                  int32_t source_text_code) = 0;
    [[nodiscard]] virtual int32_t GetProperty(const char* source_path, const ExtractOptions& options,
                                              DocProperties& properties, int32_t source_text_code) = 0;
};

}  // namespace quillmark

#endif
