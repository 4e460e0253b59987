#pragma once
// Input events the paint manager hands to controls.

#include "toolkit/core/ui_geometry.h"
#include "toolkit/core/ui_platform.h"

enum class UiEventType {
  MouseEnter,
  MouseLeave,
  ButtonDown,
  ButtonUp,
  DoubleClick,
  RightClick,
  ScrollWheel,
  KeyDown,
  Char,
  SetFocus,
  KillFocus,
};

struct TEventUI {
  UiEventType type = UiEventType::MouseEnter;
  UiPoint ptMouse;
  WPARAM wParam = 0;  // the key for KeyDown and Char, wheel direction (1 up, 0 down)
};
