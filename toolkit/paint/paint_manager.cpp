/*
 * Keeps the control tree of one window together with its fonts, input state and notification
 * receivers. MessageHandler turns window messages into events for the control that is hovered,
 * pressed or focused, and the controls answer through SendNotify, at once or by way of a queue
 * emptied from the message loop. Layout is lazy: changes set a flag, and painting or a search by
 * point does the work. The hover, press and focus pointers and the queue refer to controls without
 * owning them, so ReapObjects must run before a subtree is destroyed. Init comes before
 * AttachDialog.
 */
#include "toolkit/paint/paint_manager.h"

#include <algorithm>

#include "toolkit/controls/combo.h"
#include "toolkit/controls/edit.h"
#include "toolkit/core/container.h"
#include "toolkit/window/window_wnd.h"

namespace {
// These settings are shared by every manager in the process and are read and written without a
// lock.
HINSTANCE g_instance = nullptr;
std::wstring g_resourcePath;
std::wstring g_resourceZip;
const UiFontInfo kFallbackFont{L"Tahoma", 12, false, false};
}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
  if (m_root) ReapObjects(m_root.get());
}

void CPaintManagerUI::SetInstance(HINSTANCE instance) { g_instance = instance; }
HINSTANCE CPaintManagerUI::GetInstance() { return g_instance; }

void CPaintManagerUI::SetResourcePath(std::wstring_view path) {
  g_resourcePath = path;
  // "C:\skin" gets a separator added; a path ending in either kind of slash stays as it is, and so
  // does an empty one.
  if (!g_resourcePath.empty() && g_resourcePath.back() != L'\\' && g_resourcePath.back() != L'/') {
    g_resourcePath.push_back(UiPathSeparator());
  }
}

const std::wstring& CPaintManagerUI::GetResourcePath() { return g_resourcePath; }

void CPaintManagerUI::SetResourceZip(std::wstring_view archiveName, bool) {
  // Archives are small and read again for every layout, so the cached flag changes nothing.
  g_resourceZip = archiveName;
}

const std::wstring& CPaintManagerUI::GetResourceZip() { return g_resourceZip; }

void CPaintManagerUI::Init(HWND window) {
  // The old tree is reaped while it still exists, since the test for what belongs to it follows
  // parent pointers. Receivers and the initial size survive a second Init.
  if (m_root) ReapObjects(m_root.get());
  m_root.reset();
  m_asyncQueue.clear();
  m_fonts.clear();
  m_defaultFont = -1;
  m_hot = m_pressed = m_focus = nullptr;
  m_captionRect = {};
  m_roundCorner = {};
  m_window = window;
  m_clientSize = UiWindowClientSize(window);
  m_needLayout = true;
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
  // A null root leaves the present tree in place.
  if (root == nullptr) return false;
  if (m_root) ReapObjects(m_root.get());
  m_root.reset(root);
  root->SetManager(this, nullptr);
  UpdateLayout();
  // Queued, so that the receivers the window registers after attaching hear it too.
  SendNotify(root, L"windowinit", 0, 0, true);
  return true;
}

// The subtree's own root counts as inside. A null control is inside nothing, so unset pointers
// pass through ReapObjects unchanged.
bool CPaintManagerUI::IsInside(const CControlUI* control, const CControlUI* subtree) {
  for (const CControlUI* c = control; c != nullptr; c = c->GetParent()) {
    if (c == subtree) return true;
  }
  return false;
}

void CPaintManagerUI::ReapObjects(CControlUI* control) {
  // Text typed in a native edit of this subtree is given up here, as its control is going away.
  // The call has to come before the controls are unlinked or deleted, because IsInside walks up
  // from each remembered control.
  CloseNativeParts(control, false);
  if (IsInside(m_hot, control)) m_hot = nullptr;
  if (IsInside(m_pressed, control)) m_pressed = nullptr;
  if (IsInside(m_focus, control)) m_focus = nullptr;
  std::erase_if(m_asyncQueue, [control](const TNotifyUI& msg) { return IsInside(msg.pSender, control); });
}

void CPaintManagerUI::AddNotifier(INotifyUI* receiver) {
  // A receiver added twice would hear each message twice. Receivers are not owned and must be
  // removed before they die.
  if (receiver != nullptr && std::find(m_notifiers.begin(), m_notifiers.end(), receiver) == m_notifiers.end()) {
    m_notifiers.push_back(receiver);
  }
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* receiver) { std::erase(m_notifiers, receiver); }

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
  if (!async) {
    Deliver(msg);
    return;
  }
  // The queue keeps a copy, so the caller's message may go out of scope. The posted message
  // carries no data; it just wakes the window to empty the queue.
  m_asyncQueue.push_back(msg);
  UiPostWindowMessage(m_window, kAsyncNotifyMessage, 0, 0);
}

void CPaintManagerUI::SendNotify(CControlUI* sender, std::wstring_view type, WPARAM wParam, LPARAM lParam, bool async) {
  TNotifyUI msg;
  msg.sType = type;
  msg.pSender = sender;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, async);
}

void CPaintManagerUI::Deliver(TNotifyUI& msg) {
  // A receiver may remove itself while handling the message.
  std::vector<INotifyUI*> receivers = m_notifiers;
  // The loop runs over the copy, and the second look at the live list skips a receiver that an
  // earlier one has removed. One added meanwhile hears the next message first.
  for (INotifyUI* receiver : receivers) {
    if (std::find(m_notifiers.begin(), m_notifiers.end(), receiver) != m_notifiers.end()) receiver->HandleNotify(msg);
  }
}

void CPaintManagerUI::DeliverQueuedNotifications() {
  while (!m_asyncQueue.empty()) {
    // Copied and taken off the queue before delivery, since a receiver may queue more or clear the
    // queue. Messages added meanwhile are delivered in the same run, and the wake-ups posted for
    // them then find nothing left.
    TNotifyUI msg = m_asyncQueue.front();
    m_asyncQueue.pop_front();
    Deliver(msg);
  }
}

CControlUI* CPaintManagerUI::FindControl(UiPoint pt) const {
  // A pending layout is done first, otherwise the point would be tested against old positions.
  if (m_root) const_cast<CPaintManagerUI*>(this)->UpdateLayout();
  return m_root ? m_root->FindControlAt(pt) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(std::wstring_view name) const {
  return m_root ? m_root->FindControlByName(name) : nullptr;
}

int CPaintManagerUI::AddFont(const UiFontInfo& font, bool isDefault) {
  m_fonts.push_back(font);
  int index = static_cast<int>(m_fonts.size()) - 1;
  // The first font serves as default until one is marked as such, and a later marked font replaces
  // an earlier one.
  if (isDefault || m_defaultFont < 0) m_defaultFont = index;
  return index;
}

const UiFontInfo& CPaintManagerUI::GetFontInfo(int index) const {
  // An index out of range means the default font, and the fallback when there are no fonts. The
  // reference points into the font list, so it must not be kept across AddFont or Init.
  if (index < 0 || index >= static_cast<int>(m_fonts.size())) index = m_defaultFont;
  return index >= 0 ? m_fonts[static_cast<size_t>(index)] : kFallbackFont;
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (control == m_focus) return;
  CControlUI* old = m_focus;
  // Changed before the events go out, so handlers of the old control's loss already see the new
  // focus. They may also clear or move it, which is why the member is tested again below instead
  // of the argument.
  m_focus = control;
  if (old != nullptr) {
    TEventUI event;
    event.type = UiEventType::KillFocus;
    old->DoEvent(event);
    SendNotify(old, L"killfocus");
  }
  if (m_focus != nullptr) {
    TEventUI event;
    event.type = UiEventType::SetFocus;
    m_focus->DoEvent(event);
  }
}

void CPaintManagerUI::NeedUpdate() {
  m_needLayout = true;
  Invalidate();
}

void CPaintManagerUI::Invalidate() { UiInvalidateWindow(m_window); }

void CPaintManagerUI::UpdateLayout() {
  if (!m_root || !m_needLayout) return;
  // Cleared before the layout, so a NeedUpdate made during it is kept for the next round.
  m_needLayout = false;
  m_root->SetPos({0, 0, m_clientSize.cx, m_clientSize.cy});
}

void CPaintManagerUI::ReloadAllImages() { NeedUpdate(); }

void CPaintManagerUI::OnMouseMove(UiPoint pt) {
  if (m_pressed != nullptr) return;  // the pressed control keeps the mouse until release
  CControlUI* now = FindControl(pt);
  if (now == m_hot) return;
  TEventUI event;
  event.ptMouse = pt;
  if (m_hot != nullptr) {
    event.type = UiEventType::MouseLeave;
    m_hot->DoEvent(event);
  }
  m_hot = now;
  if (m_hot != nullptr) {
    event.type = UiEventType::MouseEnter;
    m_hot->DoEvent(event);
  }
}

void CPaintManagerUI::OnButtonDown(UiPoint pt) {
  CControlUI* target = FindControl(pt);
  if (target == nullptr || !target->IsEnabled()) return;
  // Set before the focus moves, because that runs handlers which may destroy the target.
  // ReapObjects then clears m_pressed, and the comparison below keeps the event from a dead
  // control.
  m_pressed = target;
  if (CControlUI* focus = target->FocusTarget()) SetFocus(focus);
  TEventUI event;
  event.type = UiEventType::ButtonDown;
  event.ptMouse = pt;
  if (m_pressed == target) target->DoEvent(event);
}

void CPaintManagerUI::OnButtonUp(UiPoint pt) {
  CControlUI* target = m_pressed;
  // Cleared first, or OnMouseMove below would return at once. The release goes to the pressed
  // control even when the mouse is elsewhere, and the hover is brought up to date afterwards.
  m_pressed = nullptr;
  if (target == nullptr) return;
  TEventUI event;
  event.type = UiEventType::ButtonUp;
  event.ptMouse = pt;
  target->DoEvent(event);
  OnMouseMove(pt);
}

void CPaintManagerUI::OnDoubleClick(UiPoint pt) {
  CControlUI* target = FindControl(pt);
  if (target == nullptr || !target->IsEnabled()) return;
  // Windows sends the double click in place of the second button press, so the press is recorded
  // here for the release that follows.
  m_pressed = target;
  TEventUI event;
  event.type = UiEventType::DoubleClick;
  event.ptMouse = pt;
  target->DoEvent(event);
}

void CPaintManagerUI::OnRightClick(UiPoint pt) {
  CControlUI* target = FindControl(pt);
  if (target == nullptr || !target->IsEnabled()) return;
  TEventUI event;
  event.type = UiEventType::RightClick;
  event.ptMouse = pt;
  target->DoEvent(event);
}

void CPaintManagerUI::OnKey(UiEventType type, WPARAM key) {
  if (m_focus == nullptr || !m_focus->IsEnabled()) return;
  TEventUI event;
  event.type = type;
  event.wParam = key;
  m_focus->DoEvent(event);
}

// The wheel goes to the control under the mouse, not to the focused one, and the enabled state is
// not checked.
void CPaintManagerUI::OnWheel(UiPoint pt, bool up) {
  CControlUI* target = FindControl(pt);
  if (target == nullptr) return;
  TEventUI event;
  event.type = UiEventType::ScrollWheel;
  event.ptMouse = pt;
  event.wParam = up ? 1 : 0;
  target->DoEvent(event);
}

// Size and mouse movement return false, so the window can still act on them after the manager has.
bool CPaintManagerUI::MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  if (m_window == nullptr) return false;
  UiPoint pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_SIZE:
      m_clientSize = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      NeedUpdate();
      return false;
    case WM_PAINT:
      UpdateLayout();
      PaintWindow();
      return true;
    case WM_MOUSEMOVE:
      // Windows reports the mouse leaving once per request, so the request is renewed with each
      // move.
      UiTrackMouseLeave(m_window);
      OnMouseMove(pt);
      return false;
    case WM_MOUSELEAVE:
      OnMouseMove({-1, -1});  // no control is there: the hovered one is left
      return false;
    case WM_LBUTTONDOWN:
      // With the mouse captured, a release outside the window still arrives and ends the press.
      UiCaptureMouse(m_window, true);
      OnButtonDown(pt);
      return true;
    case WM_LBUTTONUP:
      UiCaptureMouse(m_window, false);
      OnButtonUp(pt);
      return true;
    case WM_LBUTTONDBLCLK:
      UiCaptureMouse(m_window, true);
      OnDoubleClick(pt);
      return true;
    case WM_RBUTTONDOWN: OnRightClick(pt); return true;
    case WM_MOUSEWHEEL: {
      UiPoint client = UiScreenToClient(m_window, pt);
      // Wheel messages carry screen coordinates, unlike the other mouse messages. The high word is
      // signed: 0xFF88 is -120 as a short, a turn down, but would count as up without the cast.
      OnWheel(client, static_cast<short>((wParam >> 16) & 0xFFFF) > 0);
      return true;
    }
    case WM_KEYDOWN: OnKey(UiEventType::KeyDown, wParam); return true;
    case WM_CHAR: OnKey(UiEventType::Char, wParam); return true;
    case kAsyncNotifyMessage: DeliverQueuedNotifications(); return true;
    case kEndNativeEditMessage:
      // Only from the edit window still open: one closed for the next edit asks too, after it is gone.
      if (m_nativeEditFor != nullptr && reinterpret_cast<HWND>(wParam) == m_nativeEdit)
        CloseNativeParts(m_nativeEditFor, true);
      return true;
    default: return false;
  }
}
