/*
 * Each axis is corrected on its own: with the bottom at 1040, a 200-high menu asked for at 900
 * moves to 840.
 */
#include "shell/menus/menu_position.h"

UiPoint MenuPositionInWorkArea(UiPoint at, UiSize menu, const UiRect& workArea) {
  UiPoint placed = at;
  if (at.y + menu.cy > workArea.bottom) placed.y = menu.cy < workArea.Height() ? workArea.bottom - menu.cy : 0;
  if (at.x + menu.cx > workArea.right) placed.x = menu.cx < workArea.Width() ? workArea.right - menu.cx : 0;
  return placed;
}
