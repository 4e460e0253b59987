#pragma once
// CPaintManagerUI: owns one window's control tree, lays it out, routes input to
// the controls and their notifications to the window's receivers. The input
// routing and notification dispatch are portable; painting and native child
// windows live in the Win32 side (paint_manager_win32.cpp), the headless host
// has no-op stand-ins (paint_manager_headless.cpp).

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/control.h"
#include "toolkit/core/ui_platform.h"
#include "toolkit/paint/notify.h"

class CEditUI;
class CComboUI;

struct UiFontInfo {
  std::wstring faces;  // one or more face names separated by commas, the first installed one is used
  int size = 12;
  bool bold = false;
  bool underline = false;
};

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // Process-wide resource settings.
  static void SetInstance(HINSTANCE instance);
  static HINSTANCE GetInstance();
  // The program's folder, ending in a separator.
  static std::wstring GetInstancePath();
  // The folder layout files and archives are read from; a separator is added.
  static void SetResourcePath(std::wstring_view path);
  static const std::wstring& GetResourcePath();
  // Layout files are read from this archive in the resource folder; an empty name reads plain files.
  static void SetResourceZip(std::wstring_view archiveName, bool cached = false);
  static const std::wstring& GetResourceZip();
  // Runs the thread's message loop until the quit message.
  static void MessageLoop();

  // Binds the manager to its window. Calling it again (a rebuilt layout) drops the old tree.
  void Init(HWND window);
  HWND GetPaintWindow() const { return m_window; }

  // Takes ownership of the tree, lays it out and sends "windowinit".
  bool AttachDialog(CControlUI* root);
  CControlUI* GetRoot() const { return m_root.get(); }
  // Forgets every reference into the subtree (hover, focus, capture, queued notifications).
  void ReapObjects(CControlUI* control);

  void AddNotifier(INotifyUI* receiver);
  void RemoveNotifier(INotifyUI* receiver);
  // Synchronous delivery, or through the window's message loop when async.
  void SendNotify(TNotifyUI& msg, bool async = false);
  void SendNotify(CControlUI* sender, std::wstring_view type, WPARAM wParam = 0, LPARAM lParam = 0, bool async = false);

  CControlUI* FindControl(UiPoint pt) const;
  CControlUI* FindControl(std::wstring_view name) const;

  // Window attributes from the layout.
  const UiRect& GetCaptionRect() const { return m_captionRect; }
  void SetCaptionRect(const UiRect& rect) { m_captionRect = rect; }
  const UiSize& GetRoundCorner() const { return m_roundCorner; }
  void SetRoundCorner(int cx, int cy) { m_roundCorner = {cx, cy}; }
  const UiSize& GetInitSize() const { return m_initSize; }
  void SetInitSize(int cx, int cy) { m_initSize = {cx, cy}; }

  // Fonts named by the layout; index -1 means the default font.
  int AddFont(const UiFontInfo& font, bool isDefault);
  const UiFontInfo& GetFontInfo(int index) const;
  int GetFontCount() const { return static_cast<int>(m_fonts.size()); }

  CControlUI* GetFocus() const { return m_focus; }
  void SetFocus(CControlUI* control);

  // The tree needs a new layout or a repaint.
  void NeedUpdate();
  void Invalidate();
  // Lays the tree out in the client size now.
  void UpdateLayout();
  const UiSize& GetClientSize() const { return m_clientSize; }

  // Portable handling of the window's messages: size, mouse, keys and queued
  // notifications; painting on Win32. Returns true when it took the message.
  bool MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Native parts, provided by the platform side.
  void BeginNativeEdit(CEditUI* edit);
  void OpenComboDropDown(CComboUI* combo);
  // Closes a native edit or drop-down that belongs to a control of the subtree;
  // an edit hands its text back first when keepText is set.
  void CloseNativeParts(CControlUI* subtree, bool keepText);
  // The drop-down window tells its owner that it is gone.
  void DropDownClosed(HWND dropDown);
  // Every image would be read again from the new skin; the layouts hold only colours, so a repaint is enough.
  void ReloadAllImages();

  // Message the queued notifications travel with.
  static constexpr UINT kAsyncNotifyMessage = WM_APP + 0x3A1;
  // Posted by a native edit window (wParam) when typing ends.
  static constexpr UINT kEndNativeEditMessage = WM_APP + 0x3A2;

 private:
  void OnMouseMove(UiPoint pt);
  void OnButtonDown(UiPoint pt);
  void OnButtonUp(UiPoint pt);
  void OnDoubleClick(UiPoint pt);
  void OnRightClick(UiPoint pt);
  void OnKey(UiEventType type, WPARAM key);
  void OnWheel(UiPoint pt, bool up);
  void DeliverQueuedNotifications();
  void PaintWindow();
  void Deliver(TNotifyUI& msg);
  static bool IsInside(const CControlUI* control, const CControlUI* subtree);

  HWND m_window = nullptr;
  std::unique_ptr<CControlUI> m_root;
  std::vector<INotifyUI*> m_notifiers;
  std::deque<TNotifyUI> m_asyncQueue;
  std::vector<UiFontInfo> m_fonts;
  int m_defaultFont = -1;
  CControlUI* m_hot = nullptr;
  CControlUI* m_pressed = nullptr;
  CControlUI* m_focus = nullptr;
  UiRect m_captionRect;
  UiSize m_roundCorner;
  UiSize m_initSize;
  UiSize m_clientSize;
  bool m_needLayout = true;
  // The native edit window open over an edit control, and the open drop-down list.
  CEditUI* m_nativeEditFor = nullptr;
  HWND m_nativeEdit = nullptr;
  CComboUI* m_dropDownFor = nullptr;
  HWND m_dropDown = nullptr;
};
