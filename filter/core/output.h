// Every piece of text leaves the filter through WriteText, which converts it
// from the document's character set into the caller's encoding, keeps the
// output limit and sends it to the output file or the caller's stream.
#ifndef QM_FILTER_CORE_OUTPUT_H
#define QM_FILTER_CORE_OUTPUT_H

#include <cstdint>

#include "filter/core/context.h"

// True when the document's 8-bit text is Shift-JIS, whose lead bytes start
// two-byte characters.
[[nodiscard]] bool SourceIsDoubleByte(const FilterContext* context);

// What the bytes handed to a conversion are: text of the document's set, or
// the bytes of a text run as they stand in the document, which the converter
// reads as what they stand for (contracts/text_run_bytes.h) while it converts
// them.
enum class TextBytes { Plain, TextRun };

// Converts length bytes into the context's conversion buffer and sets its
// converted length; 0 or 3000.
[[nodiscard]] int ConvertText(FilterContext* context, const void* bytes, int32_t length,
                              TextBytes kind = TextBytes::Plain);

// Converts and writes size * count bytes. 0; 3000 when the conversion or the
// write failed; 3005 once the output limit was crossed (the text up to the
// limit has been written and the limit marker is set).
[[nodiscard]] int WriteText(FilterContext* context, const void* bytes, int32_t size, int32_t count,
                            TextBytes kind = TextBytes::Plain);

// The one place where the output is finished, right before a file output is
// closed: what the output still keeps is sent on. 0, or 3000 when written
// bytes were lost (for a file, the thread's system error then says why).
[[nodiscard]] int FlushOutput(FilterContext* context);

#endif
