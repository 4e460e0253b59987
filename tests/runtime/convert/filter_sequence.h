// Runs the converter the way the filter does for every piece of text: open,
// attach, encoding id, load input into a scratch block, convert, and no
// closing call after success.
#ifndef QM_TESTS_RUNTIME_CONVERT_FILTER_SEQUENCE_H
#define QM_TESTS_RUNTIME_CONVERT_FILTER_SEQUENCE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace convert_test {

inline constexpr int32_t kFilterCapacity = 65538;

struct Request {
    const char* source = "ISO-8859-1";
    const char* target = "UTF-8";
    int32_t byte_order = 1;
    int32_t start_of_output = 0;
    int32_t output_form = 1;
    int32_t capacity = kFilterCapacity;
    bool text_run = false;  // loaded with CdrLoadTextRun
};

struct Outcome {
    int32_t result = -1;  // of the first call that failed, else 0
    std::string output;   // the output count's worth of bytes
    bool wrote_past_capacity = false;
    bool left_bytes_past_count = false;  // after a success, bytes that are not zero
};

[[nodiscard]] Outcome ConvertLikeTheFilter(const Request& request, const std::string& input);

[[nodiscard]] std::string FromHex(const std::string& hex);
[[nodiscard]] std::string ToHex(const std::string& bytes);

}  // namespace convert_test

#endif
