// A profile-file reader and writer that behaves like the Windows profile
// functions for what the engine uses. Files are UTF-8.
#include <cwctype>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/platform/code_page.h"
#include "engine/platform/profile_file.h"

namespace quillmark::platform {

namespace {

// Read-modify-write must not interleave between the window thread and the
// workers, as the system's profile functions serialise their callers.
std::mutex profile_lock;

// Strips spaces and tabs only; text made of nothing else becomes empty.
std::wstring Trim(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Compares character by character with towlower, so case folding beyond ASCII depends on the C
// locale.
bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// A file that cannot be opened gives no lines, which is how a missing file leads to defaults on
// reading and to a new file on writing.
std::vector<std::wstring> ReadLines(const std::wstring& file) {
    std::vector<std::wstring> lines;
    std::ifstream in(ToUtf8(file), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed. Dropping the carriage return here keeps it out of
        // values, and WriteProfileText adds it again.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(FromUtf8(line));
    }
    return lines;
}

// "[name]" gives the trimmed name.
std::optional<std::wstring> SectionName(const std::wstring& line) {
    const std::wstring text = Trim(line);
    if (text.size() < 2 || text.front() != L'[') return std::nullopt;
    const size_t end = text.find(L']');
    if (end == std::wstring::npos) return std::nullopt;
    // Text after the first closing bracket is ignored: "[ Main ] x" gives "Main".
    return Trim(text.substr(1, end - 1));
}

// The key of a "key=value" line, or nothing for other lines.
std::optional<std::wstring> KeyOf(const std::wstring& line) {
    const size_t equals = line.find(L'=');
    // A section line may itself contain an equals sign, as in "[a=b]", and must not be taken for a
    // key.
    if (equals == std::wstring::npos || SectionName(line)) return std::nullopt;
    return Trim(line.substr(0, equals));
}

// Returns the first match in file order, looking through repeated sections of the same name too.
// It takes no lock itself: the callers hold profile_lock, which is not recursive.
std::optional<std::wstring> FindValue(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
    bool in_section = false;
    for (const std::wstring& line : ReadLines(file)) {
        if (auto name = SectionName(line)) {
            in_section = SameIgnoringCase(*name, section);
        } else if (in_section) {
            auto line_key = KeyOf(line);
            if (line_key && SameIgnoringCase(*line_key, key)) {
                // Splits at the first equals sign, so later ones stay in the value: "a = b=c"
                // gives "b=c".
                std::wstring value = Trim(line.substr(line.find(L'=') + 1));
                // Enclosing quotes are not part of the value.
                if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
                    value.back() == value.front())
                    value = value.substr(1, value.size() - 2);
                return value;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::wstring ReadProfileText(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                             const std::wstring& fallback, size_t capacity) {
    // Returns early because capacity - 1 below would wrap around for zero.
    if (capacity == 0) return {};
    std::lock_guard guard(profile_lock);
    std::wstring value = FindValue(file, section, key).value_or(Trim(fallback));
    // The capacity counts a terminating null: with 5, "abcdef" is cut to "abcd".
    if (value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

unsigned ReadProfileNumber(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           unsigned fallback) {
    std::lock_guard guard(profile_lock);
    const auto value = FindValue(file, section, key);
    if (!value) return fallback;
    unsigned number = 0;
    for (wchar_t c : *value) {
        // Stops at the first character that is not a digit: "12px" goes through 1 and 12, then
        // ends with 12.
        if (c < L'0' || c > L'9') break;
        number = number * 10 + static_cast<unsigned>(c - L'0');
    }
    return number;
}

// Reads the whole file, changes or adds one line in memory and writes everything back. The lock
// covers all of it, so another write through this code cannot slip in between and be lost.
bool WriteProfileText(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                      const std::wstring& value) {
    std::lock_guard guard(profile_lock);
    std::vector<std::wstring> lines = ReadLines(file);
    const std::wstring entry = key + L"=" + value;
    std::optional<size_t> section_end;  // one past the section's last key line
    bool in_section = false, written = false;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        if (auto name = SectionName(lines[i])) {
            in_section = SameIgnoringCase(*name, section);
            // Counts the header as the section's end for now, so a section without keys gets its
            // entry right below it.
            if (in_section) section_end = i + 1;
        } else if (in_section) {
            auto line_key = KeyOf(lines[i]);
            if (line_key && SameIgnoringCase(*line_key, key)) {
                lines[i] = entry;
                written = true;
            } else if (!Trim(lines[i]).empty()) {
                // Blank lines do not move the end, so a new key goes above the gap before the next
                // section. For "[A]", "x=1", "", "[B]", a new key of A is inserted at index 2.
                section_end = i + 1;
            }
        }
    }
    if (!written && section_end) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*section_end), entry);
    } else if (!written) {
        lines.push_back(L"[" + section + L"]");
        lines.push_back(entry);
    }
    // The text is complete before the file is opened, because opening truncates it.
    std::ostringstream text;
    for (const std::wstring& line : lines) text << ToUtf8(line) << "\r\n";
    std::ofstream out(ToUtf8(file), std::ios::binary | std::ios::trunc);
    out << text.str();
    // Closing flushes the buffer, so the stream must be tested after it for a late write error to
    // show in the result.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace quillmark::platform
