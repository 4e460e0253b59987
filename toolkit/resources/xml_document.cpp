#include "toolkit/resources/xml_document.h"

#include "toolkit/core/ui_text.h"

// Returns the first match when a name is repeated. Null means the attribute is absent, which
// differs from present but empty; the pointer is valid only while the element's attributes stay
// unchanged.
const std::wstring* XmlElement::Attribute(std::wstring_view key) const {
  for (const auto& [name, value] : attributes) {
    if (name == key) return &value;
  }
  return nullptr;
}

namespace {

class XmlReader {
 public:
  explicit XmlReader(std::string_view text) : m_text(text) {}

  std::unique_ptr<XmlElement> ReadDocument() {
    if (m_text.starts_with("\xEF\xBB\xBF")) m_pos = 3;
    if (!SkipMisc()) return nullptr;
    auto root = ReadElement(0);
    // Exactly one root is accepted: anything but space, comments or processing instructions after
    // it fails the document.
    if (!root || !SkipMisc() || m_pos != m_text.size()) return nullptr;
    return root;
  }

 private:
  // The root has depth 0, so 65 nested levels pass and the next fails. This bounds the recursion
  // and so the stack.
  static constexpr int kMaxDepth = 64;

  bool AtEnd() const { return m_pos >= m_text.size(); }
  char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
  bool StartsWith(std::string_view s) const { return m_text.substr(m_pos).starts_with(s); }
  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')) ++m_pos;
  }
  bool SkipPast(std::string_view terminator) {
    size_t at = m_text.find(terminator, m_pos);
    if (at == std::string_view::npos) return false;
    m_pos = at + terminator.size();
    return true;
  }
  // Whitespace, comments and processing instructions between elements.
  bool SkipMisc() {
    for (;;) {
      SkipSpace();
      if (StartsWith("<!--")) {
        if (!SkipPast("-->")) return false;
      } else if (StartsWith("<?")) {
        if (!SkipPast("?>")) return false;
      } else {
        return true;
      }
    }
  }
  static bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
  }
  std::wstring ReadName() {
    size_t start = m_pos;
    while (!AtEnd() && IsNameChar(Peek())) ++m_pos;
    return UiWideFromUtf8(m_text.substr(start, m_pos - start));
  }
  bool DecodeValue(std::string_view raw, std::wstring& out) {
    std::string bytes;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        bytes.push_back(raw[i]);
        continue;
      }
      size_t semi = raw.find(';', i);
      if (semi == std::string_view::npos) return false;
      std::string_view entity = raw.substr(i + 1, semi - i - 1);
      if (entity == "amp") bytes.push_back('&');
      else if (entity == "lt") bytes.push_back('<');
      else if (entity == "gt") bytes.push_back('>');
      else if (entity == "quot") bytes.push_back('"');
      else if (entity == "apos") bytes.push_back('\'');
      else if (entity.starts_with("#")) {
        bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
        unsigned long code = 0;
        std::string_view digits = entity.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 6) return false;
        for (char c : digits) {
          int d = (c >= '0' && c <= '9')          ? c - '0'
                  : (hex && c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (hex && c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                  : -1;
          if (d < 0) return false;
          code = code * (hex ? 16 : 10) + static_cast<unsigned long>(d);
        }
        if (code == 0 || code > 0xFFFF) return false;  // layouts need the basic plane only
        std::wstring one;
        one.push_back(static_cast<wchar_t>(code));
        bytes += UiUtf8FromWide(one);
      } else {
        return false;
      }
      i = semi;
    }
    out = UiWideFromUtf8(bytes);
    return true;
  }
  std::unique_ptr<XmlElement> ReadElement(int depth) {
    if (depth > kMaxDepth || Peek() != '<') return nullptr;
    ++m_pos;
    auto element = std::make_unique<XmlElement>();
    element->name = ReadName();
    if (element->name.empty()) return nullptr;
    for (;;) {
      SkipSpace();
      if (StartsWith("/>")) {
        m_pos += 2;
        return element;
      }
      if (Peek() == '>') {
        ++m_pos;
        break;
      }
      std::wstring key = ReadName();
      if (key.empty()) return nullptr;
      SkipSpace();
      if (Peek() != '=') return nullptr;
      ++m_pos;
      SkipSpace();
      char quote = Peek();
      if (quote != '"' && quote != '\'') return nullptr;
      size_t close = m_text.find(quote, m_pos + 1);
      if (close == std::string_view::npos) return nullptr;
      std::wstring value;
      if (!DecodeValue(m_text.substr(m_pos + 1, close - m_pos - 1), value)) return nullptr;
      m_pos = close + 1;
      element->attributes.emplace_back(std::move(key), std::move(value));
    }
    for (;;) {
      // Character data between elements is skipped.
      while (!AtEnd() && Peek() != '<') ++m_pos;
      if (AtEnd()) return nullptr;
      if (StartsWith("<!--")) {
        if (!SkipPast("-->")) return nullptr;
      } else if (StartsWith("</")) {
        m_pos += 2;
        if (ReadName() != element->name) return nullptr;
        SkipSpace();
        if (Peek() != '>') return nullptr;
        ++m_pos;
        return element;
      } else {
        auto child = ReadElement(depth + 1);
        if (!child) return nullptr;
        element->children.push_back(std::move(child));
      }
    }
  }

  std::string_view m_text;
  size_t m_pos = 0;
};

}  // namespace

std::unique_ptr<XmlElement> XmlParse(std::string_view utf8) { return XmlReader(utf8).ReadDocument(); }
