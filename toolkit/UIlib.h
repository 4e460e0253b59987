#pragma once
// Everything a window built on the toolkit needs, in one include.

#include "toolkit/builder/dialog_builder.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list.h"
#include "toolkit/core/container.h"
#include "toolkit/core/control.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/paint/notify.h"
#include "toolkit/paint/paint_manager.h"
#include "toolkit/window/window_wnd.h"
