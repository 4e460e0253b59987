/*
 * Plain integer points, sizes and rectangles for layout, hit testing and painting.
 */
#pragma once

struct UiPoint {
  int x = 0;
  int y = 0;
};

struct UiSize {
  int cx = 0;
  int cy = 0;
};

struct UiRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Right and bottom edges are outside, as for window rectangles.
  bool Contains(UiPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Shrinks each side by its own margin: {0,0,100,20} by {6,0,6,0} gives {6,0,94,20}. Margins that
  // are too large give a rectangle for which IsEmpty is true.
  UiRect Deflated(const UiRect& by) const {
    return {left + by.left, top + by.top, right - by.right, bottom - by.bottom};
  }
  bool operator==(const UiRect&) const = default;
};
