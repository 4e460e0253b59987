/*
 * Writes the report of a conversion as JSON Lines, one object per document. Open comes first, as
 * Add does nothing without a file. The first error of opening, writing or closing is kept, and
 * Close returns it, so one check at the end is enough.
 */
#include "cli/report.h"

#include <cerrno>

#include "cli/files.h"
#include "engine/platform/code_page.h"

namespace quillmark::cli {

std::string JsonString(const std::wstring& text) {
    std::string out = "\"";
    size_t plain_start = 0;
    auto flush_plain = [&](size_t end) { out += platform::ToUtf8(std::wstring_view(text).substr(plain_start, end - plain_start)); };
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
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        out += escape;
    }
    flush_plain(text.size());
    return out + "\"";
}

ReportFile::~ReportFile() { (void)Close(); }

bool ReportFile::Open(const std::wstring& path) {
    file_ = OpenStream(path, "wb");
    if (file_ == nullptr) error_number_ = errno;
    return file_ != nullptr;
}

void ReportFile::Add(const ReportEntry& entry) {
    if (file_ == nullptr) return;
    // result goes in unescaped, so it must hold nothing that JSON would need escaped.
    const std::string line = "{\"input\": " + JsonString(entry.input) +
                             ", \"output\": " + (entry.output.empty() ? std::string("null") : JsonString(entry.output)) +
                             ", \"kind\": " + (entry.kind.empty() ? std::string("null") : JsonString(entry.kind)) +
                             ", \"result\": \"" + entry.result + "\", \"code\": " + std::to_string(entry.code) +
                             ", \"bytes\": " + std::to_string(entry.bytes) +
                             ", \"substituted\": " + std::to_string(entry.substituted) +
                             ", \"embedded_passed_over\": " + std::to_string(entry.embedded_passed_over) +
                             ", \"damaged_at\": " + (entry.damaged_at < 0 ? std::string("null") : std::to_string(entry.damaged_at)) +
                             ", \"message\": " + JsonString(entry.message) + "}\n";
    // Cleared so that an older error is not blamed; EIO serves when the library sets none.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() && error_number_ == 0)
        error_number_ = errno != 0 ? errno : EIO;
}

int ReportFile::Close() {
    // Makes a second call harmless, as when the destructor follows an explicit Close.
    if (file_ == nullptr) return error_number_;
    errno = 0;
    // fclose writes out what is still buffered, so a full disk may show only here.
    if (std::fclose(file_) != 0 && error_number_ == 0) error_number_ = errno != 0 ? errno : EIO;
    file_ = nullptr;
    return error_number_;
}

}  // namespace quillmark::cli
