// The text format awbuild reads: one keyword per line, blocks closed by "end".
// builder/README.md describes it.
#ifndef QM_BUILDER_CLI_DESCRIPTION_H
#define QM_BUILDER_CLI_DESCRIPTION_H

#include <string>
#include <string_view>

#include "builder/document_builder.h"

namespace awbuilder {

// Fills `document` from `text`. Paths of embedded files are taken relative to
// `base_dir`. On failure `error` says which line is wrong and why.
[[nodiscard]] bool ParseDescription(std::string_view text, const std::string& base_dir, Document& document,
                                    std::string& error);

}  // namespace awbuilder

#endif
