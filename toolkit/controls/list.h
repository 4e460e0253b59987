#pragma once
// A list with a header of columns and a scrolling body of rows. Rows are
// CListTextElementUI elements that ask the list's text callback for each cell.

#include "toolkit/core/container.h"
#include "toolkit/controls/button.h"

class CListUI;

class IListCallbackUI {
 public:
  virtual ~IListCallbackUI() = default;
  // The text of one cell; it must stay valid until the next request for that row.
  virtual const wchar_t* GetItemText(CControlUI* element, int row, int column) = 0;
};

// A column caption; a click notifies "headerclick".
class CListHeaderItemUI : public CButtonUI {
 public:
  std::wstring_view GetClass() const override { return L"ListHeaderItemUI"; }

 protected:
  void Activate(UiPoint pt) override;
};

class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  std::wstring_view GetClass() const override { return L"ListHeaderUI"; }
};

class CListTextElementUI : public CControlUI {
 public:
  std::wstring_view GetClass() const override { return L"ListTextElementUI"; }
  void DoEvent(TEventUI& event) override;
  CControlUI* FocusTarget() override;
  // Paints the cells of row `index` in the columns of the list's header.
  void PaintRow(IUiRenderer& renderer, CListUI& list, int index, bool selected);

 private:
  bool m_hot = false;
};

class CListUI : public CVerticalLayoutUI {
 public:
  CListUI();
  std::wstring_view GetClass() const override { return L"ListUI"; }
  void SetAttribute(std::wstring_view name, std::wstring_view value) override;

  // A CListHeaderUI becomes the header; anything else is appended as a row.
  bool AddAt(CControlUI* control, int index) override;
  bool RemoveAt(int index) override;
  void RemoveAll() override;
  int GetCount() const override;
  CControlUI* GetItemAt(int index) const override;
  int GetItemIndex(const CControlUI* control) const override;

  CListHeaderUI* GetHeader() const { return m_header; }
  void SetTextCallback(IListCallbackUI* callback) { m_callback = callback; }
  IListCallbackUI* GetTextCallback() const { return m_callback; }

  int GetCurSel() const { return m_curSel; }
  // Selects a row and scrolls it into view; an index outside the rows is ignored.
  bool SelectItem(int index);
  void EnsureVisible(int index);

  void DoEvent(TEventUI& event) override;
  CControlUI* FocusTarget() override { return this; }
  void DoPaint(IUiRenderer& renderer) override;
  void SetPos(const UiRect& pos) override;
  CControlUI* FindControlAt(UiPoint pt) override;

  int GetItemHeight() const { return m_itemHeight; }

 private:
  friend class CListTextElementUI;
  void ActivateRow(CControlUI* row, UiPoint pt);
  void ScrollBy(int pixels);
  void LayoutRows();
  UiRect BodyRect() const;

  CListHeaderUI* m_header = nullptr;
  CContainerUI* m_body = nullptr;  // owned as the list's last child
  IListCallbackUI* m_callback = nullptr;
  int m_curSel = -1;
  int m_scroll = 0;
  int m_itemHeight = 24;
  int m_itemFont = -1;
  std::uint32_t m_itemTextColor = 0xFF222222u;
  std::uint32_t m_itemBkColor = 0;
  std::uint32_t m_itemAltBkColor = 0;
  std::uint32_t m_itemSelectedBkColor = 0xFFCFE0FAu;
  std::uint32_t m_itemHotBkColor = 0xFFEFF4FCu;
  std::uint32_t m_lineColor = 0;
};
