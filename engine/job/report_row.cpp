/*
 * Turns one job's outcome into one line of JSON. ReportRow joins the fields in a fixed order and
 * writes null for an output, kind or damage position that does not apply; JsonString quotes and
 * escapes the texts.
 */
#include "engine/job/report_row.h"

#include <cassert>
#include <cstdio>

#include "engine/platform/code_page.h"

namespace quillmark {

const char* ResultName(JobResult result) {
    switch (result) {
        case JobResult::Converted: return "converted";
        case JobResult::NoText: return "no text";
        case JobResult::Failed: return "failed";
        case JobResult::Damaged: return "damaged";
        case JobResult::Skipped: return "skipped";
        // Both share the name below, so a row tells them apart only by its other fields.
        case JobResult::PassedOver:
        case JobResult::NotConverted: break;
    }
    return "not converted";
}

// Converts runs of plain characters to UTF-8 in one go and escapes the rest singly: for a"b it
// writes a, then \", then b.
std::string JsonString(const std::wstring& text) {
    std::string out = "\"";
    size_t plain_start = 0;
    auto flush_plain = [&](size_t end) {
        out += platform::ToUtf8(std::wstring_view(text).substr(plain_start, end - plain_start));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool escaped_byte = sizeof(wchar_t) == 4 && c >= 0xDC80 && c <= 0xDCFF;
        if (c != L'"' && c != L'\\' && c >= 0x20 && !escaped_byte) continue;
        flush_plain(i);
        plain_start = i + 1;
        if (c == L'"' || c == L'\\') {
            out += '\\';
            out += static_cast<char>(c);
            continue;
        }
        // Holds the backslash, the u, four hex digits and the closing null: 7 bytes.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        out += escape;
    }
    flush_plain(text.size());
    return out + "\"";
}

std::string ReportRow(const std::wstring& input, const JobOutcome& outcome, const std::wstring& kind,
                      const std::wstring& message) {
    const bool kept = !outcome.output_path.empty();
    // The job names an output only once it has published the text.
    assert((!kept || outcome.result == JobResult::Converted || outcome.result == JobResult::Damaged) &&
           "a row names no text that was not kept");
    // The position is given only for damaged texts and failed extractions, and only when it is
    // known, that is, not -1.
    const bool damaged = outcome.result == JobResult::Damaged ||
                         (outcome.result == JobResult::Failed && outcome.problem == JobProblem::Extraction);
    // The row must begin exactly like kRowStart in report_file.cpp, or a later run would not
    // recognise the file as a report and would refuse to replace it.
    return "{\"input\": " + JsonString(input) +
           ", \"output\": " + (kept ? JsonString(outcome.output_path) : std::string("null")) +
           ", \"kind\": " + (kind.empty() ? std::string("null") : JsonString(kind)) + ", \"result\": \"" +
           ResultName(outcome.result) + "\", \"code\": " + std::to_string(outcome.code) +
           ", \"bytes\": " + std::to_string(kept ? outcome.bytes : 0) +
           ", \"substituted\": " + std::to_string(outcome.substituted) +
           ", \"embedded_passed_over\": " + std::to_string(outcome.embedded_passed_over) + ", \"damaged_at\": " +
           (damaged && outcome.damaged_at >= 0 ? std::to_string(outcome.damaged_at) : std::string("null")) +
           ", \"message\": " + JsonString(message) + "}\n";
}

}  // namespace quillmark
