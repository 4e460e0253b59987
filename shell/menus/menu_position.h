#pragma once
// Where a pop-up menu goes: at the point asked for, moved up and left as far
// as needed to stay inside the monitor's work area. A menu taller or wider
// than the work area starts at the screen's edge instead.

#include "toolkit/core/ui_geometry.h"

[[nodiscard]] UiPoint MenuPositionInWorkArea(UiPoint at, UiSize menu, const UiRect& workArea);
