#pragma once
// What controls need from a painter. The Win32 side implements it with GDI on a
// back buffer; tests can record the calls.

#include <cstdint>
#include <string_view>

#include "toolkit/core/ui_geometry.h"

enum UiTextAlign : unsigned {
  kAlignLeft = 0,
  kAlignCenter = 1,
  kAlignRight = 2,
  kAlignTop = 0,
  kAlignVCenter = 4,
  kAlignBottom = 8,
  kAlignWordBreak = 16,
};

class IUiRenderer {
 public:
  virtual ~IUiRenderer() = default;
  virtual void FillRect(const UiRect& rect, std::uint32_t argb) = 0;
  virtual void DrawBorder(const UiRect& rect, std::uint32_t argb, int width) = 0;
  virtual void FillEllipse(const UiRect& rect, std::uint32_t argb) = 0;
  // fontIndex is an index into the paint manager's fonts; -1 is the default font.
  virtual void DrawString(const UiRect& rect, std::wstring_view text, std::uint32_t argb, int fontIndex,
                          unsigned align) = 0;
  virtual void PushClip(const UiRect& rect) = 0;
  virtual void PopClip() = 0;
};
