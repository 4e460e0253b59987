// The file list's commands: adding by dialog, folder and drop, removing,
// moving, opening and sorting rows. Row i of the list always shows entry i of
// the engine's file list; the engine refuses to move or remove entries under a
// run, and the rows follow only what the engine did.

#include "engine/adding/adding.h"
#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"
#include "shell/main/plume_kest_wnd.h"

namespace {

using quillmark::text::kAddFolderTitle;
using quillmark::text::kTitleNotice;
using quillmark::text::kTitleWrong;

struct HeaderSort {
  const wchar_t* header;
  SortField field;
};
// A row's index here is also its index in m_sortFlags, so a new header needs a flag there as well.
constexpr HeaderSort kHeaderSorts[] = {{L"hbtnFilename", SortField::Name},
                                       {L"hbtnEncrypted", SortField::EncryptState},
                                       {L"hbtnState", SortField::Status},
                                       {L"hbtnFilePath", SortField::Folder}};

}  // namespace

// A window without its list also answers -1, so callers that reject negative values need no test
// of m_list.
int PlumeKestWnd::Selection() const { return m_list != nullptr ? m_list->GetCurSel() : -1; }

void PlumeKestWnd::AddFile() {
  std::optional<std::wstring> path = m_services.ChooseFile(m_hWnd);
  if (!path) return;
  size_t nameStart = path->size();
  while (nameStart > 0 && !quillmark::platform::IsPathSeparator((*path)[nameStart - 1])) --nameStart;
  if (!quillmark::AcceptCandidate(m_engine.dispatcher, *path)) {
    m_services.ShowMessage(m_hWnd, quillmark::text::kNotAcceptable, kTitleWrong, quillmark::platform::kStyleOk);
    return;
  }
  quillmark::AddFileEntry(m_engine.files, *this,
                          quillmark::MakeCandidateEntry(path->substr(nameStart), path->substr(0, nameStart)));
}

void PlumeKestWnd::AddFolder() {
  std::optional<std::wstring> folder = m_services.BrowseForFolder(m_hWnd, quillmark::text::LocalText(kAddFolderTitle));
  if (folder) (void)quillmark::StartFolderScan(m_engine, *this, *folder);
}

LRESULT PlumeKestWnd::OnDropFiles(WPARAM drop) {
  // One drop at a time: while the first is being added, a second is only released.
  const bool refused = m_dropInProgress;
  try {
    std::vector<std::wstring> paths = m_services.TakeDroppedFiles(drop);
    if (refused) return 0;
    m_dropInProgress = true;
    AcceptDroppedFiles(false);
    if (quillmark::StartDrop(m_engine, *this, std::move(paths))) return 1;
  } catch (const std::bad_alloc&) {
    m_services.ShowMessage(m_hWnd, quillmark::text::kNoMemoryForDrop, kTitleNotice, quillmark::platform::kStyleOk);
  }
  if (!refused) {
    m_dropInProgress = false;
    AcceptDroppedFiles(true);
  }
  return 0;
}

void PlumeKestWnd::RemoveSelected() {
  int selection = Selection();
  if (selection < 0 || selection >= m_list->GetCount()) return;
  if (m_engine.files.RemoveAt(static_cast<size_t>(selection))) m_list->RemoveAt(selection);
}

void PlumeKestWnd::RemoveAll() {
  if (m_list != nullptr && m_engine.files.Clear()) m_list->RemoveAll();
}

// A step of -1 from row 0 gives -1, and +1 from the last of 5 rows gives 5; both are ignored. Only
// the engine's entries change places: the rows stay, the selection follows the moved entry, and
// the repaint shows the new order.
void PlumeKestWnd::MoveSelected(int step) {
  int selection = Selection();
  int target = selection + step;
  if (selection < 0 || target < 0 || target >= m_list->GetCount()) return;
  if (!m_engine.files.Move(static_cast<size_t>(selection), static_cast<size_t>(target))) return;
  m_list->SelectItem(target);
  m_list->Invalidate();
}

// Up needs a selection above 0, so neither the first row nor a missing selection (-1) leads to a
// negative index. Down without a selection asks for row 0.
void PlumeKestWnd::OnListKey(WPARAM key) {
  if (m_list == nullptr) return;
  int selection = m_list->GetCurSel();
  if (key == VK_DELETE) RemoveSelected();
  else if (key == VK_UP && selection > 0) m_list->SelectItem(selection - 1);
  else if (key == VK_DOWN) m_list->SelectItem(selection + 1);
}

void PlumeKestWnd::OpenSelected() {
  int selection = Selection();
  if (selection < 0) return;
  std::optional<quillmark::FileEntry> entry = m_engine.files.At(static_cast<size_t>(selection));
  if (!entry) return;
  m_services.OpenDocument(m_hWnd, quillmark::platform::WithTrailingSeparator(entry->folder) + entry->name);
}

void PlumeKestWnd::SortBy(CControlUI* header) {
  if (header == nullptr) return;
  for (size_t i = 0; i < std::size(kHeaderSorts); ++i) {
    if (!UiEqualsNoCase(header->GetName(), kHeaderSorts[i].header)) continue;
    // Each header keeps its own direction and flips it before use: a false flag gives a descending
    // sort, the next click an ascending one. The flip happens even when fewer than two entries
    // leave nothing to sort.
    bool descending = m_sortFlags[i] = !m_sortFlags[i];
    if (m_engine.files.Count() < 2) return;
    SortField field = kHeaderSorts[i].field;
    (void)m_engine.files.Sort([field, descending](const quillmark::FileEntry& a, const quillmark::FileEntry& b) {
      return SortsBefore(field, descending, a, b);
    });
    if (m_list != nullptr) m_list->Invalidate();
    return;
  }
}
