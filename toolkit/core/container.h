#pragma once
// Containers own their children and lay them out: vertical and horizontal
// layouts give fixed sizes first and share the rest among the stretching children.

#include <memory>
#include <vector>

#include "toolkit/core/control.h"

class CContainerUI : public CControlUI {
 public:
  std::wstring_view GetClass() const override { return L"ContainerUI"; }
  CContainerUI* AsContainer() override { return this; }

  // Takes ownership. Returns false (and deletes nothing) for a null control.
  virtual bool Add(CControlUI* control);
  virtual bool AddAt(CControlUI* control, int index);
  // Deletes the child.
  virtual bool Remove(CControlUI* control);
  virtual bool RemoveAt(int index);
  virtual void RemoveAll();
  virtual int GetCount() const { return static_cast<int>(m_items.size()); }
  virtual CControlUI* GetItemAt(int index) const;
  virtual int GetItemIndex(const CControlUI* control) const;

  void SetInset(const UiRect& inset);
  void SetChildPadding(int padding);

  void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
  void SetAttribute(std::wstring_view name, std::wstring_view value) override;
  void SetPos(const UiRect& pos) override;
  CControlUI* FindControlAt(UiPoint pt) override;
  CControlUI* FindControlByName(std::wstring_view name) override;
  void DoPaint(IUiRenderer& renderer) override;

 protected:
  // Lays the children out in the area inside the inset; the plain container stacks them all on it.
  virtual void LayoutChildren(const UiRect& area);
  void LayoutAlongAxis(const UiRect& area, bool vertical);
  // The manager must forget a child before it is deleted.
  void Release(CControlUI* control);

  std::vector<std::unique_ptr<CControlUI>> m_items;
  UiRect m_inset;
  int m_childPadding = 0;
};

class CVerticalLayoutUI : public CContainerUI {
 public:
  std::wstring_view GetClass() const override { return L"VerticalLayoutUI"; }

 protected:
  void LayoutChildren(const UiRect& area) override { LayoutAlongAxis(area, true); }
};

class CHorizontalLayoutUI : public CContainerUI {
 public:
  std::wstring_view GetClass() const override { return L"HorizontalLayoutUI"; }

 protected:
  void LayoutChildren(const UiRect& area) override { LayoutAlongAxis(area, false); }
};
