#include "shell/main/plume_kest_wnd.h"

#include "engine/text/local_text.h"
#include "shell/window/frame_messages.h"

namespace {

// Carries work from a worker thread to the window's thread.
constexpr UINT kRunOnWindowThread = WM_APP + 0x3B0;

}  // namespace

PlumeKestWnd::PlumeKestWnd(quillmark::Engine& engine, ShellServices& services, std::wstring workDirSettingsFile)
    : m_engine(engine), m_services(services), m_workDirSettingsFile(std::move(workDirSettingsFile)) {}

PlumeKestWnd::~PlumeKestWnd() = default;

LRESULT PlumeKestWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return RouteMessage(message, wParam, lParam);
  } catch (...) {
    // Out of memory, most likely: the message is dropped and the window goes on.
    return 0;
  }
}

LRESULT PlumeKestWnd::RouteMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = true;
  switch (message) {
    case WM_CREATE: return OnWindowCreate();
    case WM_DESTROY:
      m_liveWindow = nullptr;
      UiPostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (!IsWindowMinimized()) ApplyRoundCorners(m_pm.GetRoundCorner());
      break;
    case WM_NCCALCSIZE:
    case WM_NCPAINT: return 0;
    case WM_NCHITTEST: return CaptionHitTest(*this, m_pm, lParam);
    case WM_NCACTIVATE: {
      LRESULT result = FrameActivate(*this, wParam, handled);
      if (handled) return result;
      break;
    }
    case WM_KEYDOWN:
      // Every key stops here: the list keys are the window's, not the focused control's.
      OnListKey(wParam);
      return 0;
    case WM_DROPFILES: return OnDropFiles(wParam);
    case WM_RELOADSKIN: ReloadSkin(); return 0;
    case WM_ADDLISTROW:
      // Rows follow the entries: a row posted before a rebuild emptied the list finds no entry and is dropped.
      if (m_list != nullptr && static_cast<size_t>(m_list->GetCount()) < m_engine.files.Count()) {
        m_list->Add(new CListTextElementUI());
      }
      return 0;
    case kRunOnWindowThread: (*reinterpret_cast<const std::function<void()>*>(lParam))(); return 0;
    default: break;
  }
  LRESULT result = 0;
  if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(message, wParam, lParam);
}

LRESULT PlumeKestWnd::OnWindowCreate() {
  // The thread is recorded before the handle: once a worker can see the handle, OnWindowThread can
  // already tell the threads apart.
  m_windowThread = std::this_thread::get_id();
  m_liveWindow = m_hWnd;
  RemoveCaptionStyle();
  BuildLayout();
  m_services.AllowDropsFromLowerPrivilege(m_hWnd);
  return 0;
}

void PlumeKestWnd::BuildLayout() {
  m_pm.Init(m_hWnd);
  CDialogBuilder builder;
  m_pm.AttachDialog(builder.Create(L"plumemain+list.xml", {}, &m_builderCallback, &m_pm));
  // Registered before SetupControls, which selects a folder item and relies on OnItemSelect to
  // fill the output field.
  m_pm.AddNotifier(this);
  SetupControls();
}

void PlumeKestWnd::ReloadSkin() {
  // A rebuild empties the file list, which must not happen under a run.
  if (m_engine.run_active) return;
  BuildLayout();
  if (m_list != nullptr) {
    m_list->RemoveAll();
    m_list->SetTextCallback(this);
  }
  m_pm.Invalidate();
}

void PlumeKestWnd::OnFinalMessage(HWND window) {
  m_pm.RemoveNotifier(this);
  if (m_pm.GetRoot() != nullptr) m_pm.ReapObjects(m_pm.GetRoot());
  if (m_list != nullptr) m_list->RemoveAll();
  CWindowWnd::OnFinalMessage(window);
}

void PlumeKestWnd::HandleNotify(TNotifyUI& msg) {
  try {
    DispatchNotify(msg);
  } catch (...) {
    // A failing command leaves the window as it is; nothing is shown.
  }
}

// A menu choice arrives as a notification whose type is the item's name, so "menu_Up" ends in the
// same MoveSelected(-1) as a click on "btnUp". A null sender gets an empty name, which matches no
// button.
void PlumeKestWnd::DispatchNotify(TNotifyUI& msg) {
  if (DispatchMenuCommand(msg)) return;
  CControlUI* sender = msg.pSender;
  const std::wstring name = sender != nullptr ? sender->GetName() : std::wstring();
  auto is = [&name](const wchar_t* wanted) { return UiEqualsNoCase(name, wanted); };
  const std::wstring& type = msg.sType;
  if (type == L"click") {
    if (sender == m_closeBtn) OnClose();
    else if (sender == m_minBtn) SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (is(L"btnExcute")) OnStart();
    else if (is(L"BtnOutPath")) BrowseOutputFolder();
    else if (is(L"btnAddFile")) AddFile();
    else if (is(L"btnAddFolder")) AddFolder();
    else if (is(L"btnRemoveSel")) RemoveSelected();
    else if (is(L"btnRemoveAll")) RemoveAll();
    else if (is(L"btnUp")) MoveSelected(-1);
    else if (is(L"btnDown")) MoveSelected(1);
  } else if (UiEqualsNoCase(type, L"selectchanged")) {
    OnOptionChanged(sender);
  } else if (type == L"itemselect") {
    OnItemSelect(sender);
  } else if (type == L"itemactivate") {
    OpenSelected();
  } else if (type == L"headerclick") {
    SortBy(sender);
  } else if (type == L"menu_Up") {
    MoveSelected(-1);
  } else if (type == L"menu_Down") {
    MoveSelected(1);
  } else if (type == L"menu_DeleteThis") {
    RemoveSelected();
  } else if (type == L"menu_DeleteAll") {
    RemoveAll();
  }
}

const wchar_t* PlumeKestWnd::GetItemText(CControlUI* element, int row, int column) {
  std::optional<quillmark::FileEntry> entry = m_engine.files.At(static_cast<size_t>(row));
  std::wstring text;
  if (entry) {
    switch (column) {
      case 0: text = entry->name; break;
      case 1: text = entry->encrypt_state; break;
      case 2: text = entry->status; break;
      case 3: text = entry->folder; break;
      default: break;
    }
  }
  // The text is kept in the element because the returned pointer must outlive this call and the
  // local string does not. A row without an entry gives an empty text.
  element->SetUserData(text);
  return element->GetUserData().c_str();
}

// On the window's own thread the work runs at once. From another thread it is sent, not posted:
// the caller blocks until it has run, which keeps the address of work and the callers' captured
// references valid. A worker must not hold a lock the window's thread may wait for, or both stop.
void PlumeKestWnd::OnWindowThread(const std::function<void()>& work) {
  if (std::this_thread::get_id() == m_windowThread) {
    work();
    return;
  }
  // A window already gone does nothing, and the worker goes on.
  HWND window = m_liveWindow;
  if (window != nullptr) UiSendWindowMessage(window, kRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&work));
}

void PlumeKestWnd::SetStartButtonInput(bool takesInput) {
  OnWindowThread([&] {
    if (m_startBtn != nullptr) m_startBtn->SetMouseEnabled(takesInput);
  });
}

void PlumeKestWnd::SetStartCaption(int textId) {
  OnWindowThread([&] {
    if (m_startBtn != nullptr) m_startBtn->SetText(quillmark::text::LocalText(textId));
  });
}

// The box is shown from the calling thread, and it has no owner once the main window is gone.
int PlumeKestWnd::ShowMessage(quillmark::MessageOwner owner, int textId, int titleId, unsigned style) {
  HWND window = owner == quillmark::MessageOwner::MainWindow ? m_liveWindow.load() : nullptr;
  return m_services.ShowMessage(window, textId, titleId, style);
}

void PlumeKestWnd::AddListRow() {
  HWND window = m_liveWindow;
  // Posted, so the worker does not wait, and the count is checked on arrival: with 3 rows and 4
  // entries a row is added, with 4 and 4 it is dropped.
  if (window != nullptr) UiPostWindowMessage(window, WM_ADDLISTROW, 0, 0);
}

void PlumeKestWnd::RedrawList() {
  OnWindowThread([&] {
    if (m_list != nullptr) m_list->Invalidate();
  });
}

quillmark::RunSettings PlumeKestWnd::ReadRunSettings() {
  // A control missing from the layout, or a window already gone, leaves the RunSettings defaults
  // in place.
  quillmark::RunSettings settings;
  OnWindowThread([&] {
    if (m_addTime != nullptr) settings.add_time = m_addTime->IsSelected();
    if (m_groups != nullptr) settings.group_index = m_groups->GetCurSel();
    if (m_encodings != nullptr) settings.charset_name = m_encodings->GetText();
    // Visible and selected: the run has already taken the mouse from the option when this is read,
    // and the option is deselected whenever the encoding has no byte order.
    if (m_littleEndian != nullptr) settings.little_endian = m_littleEndian->IsVisible() && m_littleEndian->IsSelected();
    // Position 0 is kSameFolder in settings_controls.cpp; the output field then holds a localized
    // text and not a path.
    if (m_folderSet != nullptr) settings.same_folder = m_folderSet->GetCurSel() == 0;
    if (m_outPath != nullptr) settings.output_folder = m_outPath->GetText();
  });
  return settings;
}

void PlumeKestWnd::AcceptDrops() {
  OnWindowThread([&] {
    m_dropInProgress = false;
    AcceptDroppedFiles(true);
  });
}

void PlumeKestWnd::ClearPasswords() {
  OnWindowThread([&] {
    // Done on the window's thread because the dialogs use these strings too and no lock guards
    // them.
    OpenPassword.clear();
    PermissionPassword.clear();
  });
}
