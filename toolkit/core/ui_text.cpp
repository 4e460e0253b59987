#include "toolkit/core/ui_text.h"

#include <cwctype>
#include <vector>

// Compares unit by unit, with case folding taken from the current C locale.
bool UiEqualsNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return true;
}

// Returns a view into the caller's text; only blanks and tabs are removed, not line breaks.
static std::wstring_view Trim(std::wstring_view t) {
  while (!t.empty() && (t.front() == L' ' || t.front() == L'\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == L' ' || t.back() == L'\t')) t.remove_suffix(1);
  return t;
}

bool UiParseInt(std::wstring_view text, int& out) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  // At most nine digits, leading zeros included: 999999999 still fits an int, so the loop needs no
  // overflow check. A lone sign is refused here as well.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  out = negative ? -value : value;
  return true;
}

bool UiParseBool(std::wstring_view text, bool& out) {
  text = Trim(text);
  if (UiEqualsNoCase(text, L"true") || text == L"1") {
    out = true;
    return true;
  }
  if (UiEqualsNoCase(text, L"false") || text == L"0") {
    out = false;
    return true;
  }
  return false;
}

static bool ParseIntList(std::wstring_view text, int* values, size_t count) {
  std::vector<int> parsed;
  size_t start = 0;
  // Running while start equals the length makes a trailing comma count: "1,2," ends with an empty
  // piece, which UiParseInt refuses. Empty text fails the same way.
  while (start <= text.size()) {
    size_t comma = text.find(L',', start);
    if (comma == std::wstring_view::npos) comma = text.size();
    int v = 0;
    if (!UiParseInt(text.substr(start, comma - start), v)) return false;
    parsed.push_back(v);
    start = comma + 1;
  }
  // Too few or too many numbers fail before anything is copied to the caller.
  if (parsed.size() != count) return false;
  for (size_t i = 0; i < count; ++i) values[i] = parsed[i];
  return true;
}

bool UiParseRect(std::wstring_view text, UiRect& out) {
  int v[4];
  if (!ParseIntList(text, v, 4)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool UiParseSize(std::wstring_view text, UiSize& out) {
  int v[2];
  if (!ParseIntList(text, v, 2)) return false;
  out = {v[0], v[1]};
  return true;
}

bool UiParseColor(std::wstring_view text, std::uint32_t& out) {
  text = Trim(text);
  if (text.starts_with(L"#")) {
    text.remove_prefix(1);
  } else if (text.starts_with(L"0x") || text.starts_with(L"0X")) {
    text.remove_prefix(2);
  } else {
    return false;
  }
  // Counts digits after the prefix, so short forms such as "#FFF" are refused.
  if (text.size() != 6 && text.size() != 8) return false;
  std::uint32_t value = 0;
  for (wchar_t c : text) {
    int digit;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    else if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    else return false;
    // Each digit shifts the earlier ones up four bits: "80" becomes 8, then 0x80.
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  if (text.size() == 6) value |= 0xFF000000u;  // no alpha given: opaque
  out = value;
  return true;
}

std::wstring UiWideFromUtf8(std::string_view utf8) {
  std::wstring out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      cp = 0xFFFD;
      extra = 0;
    }
    if (i + extra >= utf8.size() && extra > 0) {  // sequence cut off at the end
      out.push_back(L'\xFFFD');
      break;
    }
    for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += extra + 1;
    if constexpr (sizeof(wchar_t) == 2) {
      if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
        continue;
      }
    }
    out.push_back(static_cast<wchar_t>(cp));
  }
  return out;
}

std::string UiUtf8FromWide(std::wstring_view wide) {
  std::string out;
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t c = static_cast<char32_t>(wide[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
        // Joins the pair again, D83D DE00 to U+1F600; the increment inside consumes the second
        // half so that the loop does not encode it separately.
        c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(wide[++i]) - 0xDC00);
      }
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+20AC takes three bytes: E2 from the top four bits, then 82 and AC from six bits each.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}
