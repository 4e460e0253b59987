#pragma once
// A small XML reader for layout files: elements, attributes, the five named
// entities and character references, comments and the declaration. Text
// content between elements is not kept: layouts carry everything in attributes.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XmlElement {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> attributes;
  std::vector<std::unique_ptr<XmlElement>> children;

  const std::wstring* Attribute(std::wstring_view key) const;
};

// Parses UTF-8 text (a byte-order mark is skipped). Returns nullptr when it is not well formed.
std::unique_ptr<XmlElement> XmlParse(std::string_view utf8);
