#pragma once
// Small text helpers shared by the builder, the controls and the windows.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/core/ui_geometry.h"

// Compares ignoring letter case, as control names and notification types are compared.
bool UiEqualsNoCase(std::wstring_view a, std::wstring_view b);

// Attribute values of layout files. A value that does not parse leaves `out` untouched
// and returns false, so a bad attribute keeps the control's default.
bool UiParseInt(std::wstring_view text, int& out);
bool UiParseBool(std::wstring_view text, bool& out);
bool UiParseRect(std::wstring_view text, UiRect& out);          // "l,t,r,b"
bool UiParseSize(std::wstring_view text, UiSize& out);          // "cx,cy"
bool UiParseColor(std::wstring_view text, std::uint32_t& out);  // "#AARRGGBB", "#RRGGBB", "0xAARRGGBB"

std::wstring UiWideFromUtf8(std::string_view utf8);
std::string UiUtf8FromWide(std::wstring_view wide);
