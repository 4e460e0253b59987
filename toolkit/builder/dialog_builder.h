#pragma once
// CDialogBuilder: builds a control tree from a layout file read from the
// selected skin archive or from the resource folder. toolkit/README.md lists
// the elements and attributes it understands.

#include <string_view>

#include "toolkit/core/control.h"

class CPaintManagerUI;

class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  // A control for an element name the toolkit does not know, or nullptr to skip the element.
  virtual CControlUI* MakeCustomControl(std::wstring_view className) = 0;
};

class CDialogBuilder {
 public:
  // Reads `layoutFile` and builds its tree; the root <Window> element's attributes go to
  // `manager` when one is given. Returns the root control (the caller owns it) or nullptr
  // when the file is missing or not a well-formed layout.
  CControlUI* Create(std::wstring_view layoutFile, std::wstring_view type = {},
                     IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                     CControlUI* parent = nullptr);
  // The same from layout text in memory.
  CControlUI* CreateFromText(std::string_view xmlUtf8, IDialogBuilderCallback* callback = nullptr,
                             CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
};

// Reads a file of the current skin: from the selected archive when one is set, else
// from the resource folder.
[[nodiscard]] bool UiLoadSkinFile(std::wstring_view name, std::string& out);
