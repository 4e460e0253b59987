/*
 * Loads the saved encoding and group indexes into the main window's EncodingChoice record, shows
 * them in two combos, and writes the combos' current selections back on save. The owner must be
 * set before SetupControls runs, since it is dereferenced unchecked. Cancelling closes without
 * writing the settings file.
 */
#include "shell/dialogs/detail_page.h"

#include "engine/platform/message_box.h"
#include "engine/settings/settings_files.h"
#include "engine/text/text_ids.h"
#include "shell/main/plume_kest_wnd.h"

namespace {

using quillmark::text::kTitleNotice;

}  // namespace

void DetailPage::SetupControls() {
  m_encodings = Find<CComboUI>(L"ComboUI1");
  m_groups = Find<CComboUI>(L"ComboUI2");
  quillmark::EncodingChoice& choice = m_owner->EncodingChoice();
  // Must precede the SelectItem calls, which read the indexes from this same record.
  quillmark::LoadSavedEncodingIndexes(m_owner->Engine().settings_file, choice);
  if (m_encodings != nullptr) m_encodings->SelectItem(choice.saved_encoding_index);
  if (m_groups != nullptr) m_groups->SelectItem(choice.saved_group_index);
}

void DetailPage::HandleNotify(TNotifyUI& msg) {
  if (IsClickOn(msg, L"closebtn") || IsClickOn(msg, L"cancelbtn")) CloseToOwner();
  else if (IsClickOn(msg, L"savebtn")) Save();
}

void DetailPage::Save() {
  // A combo without a selection stores -1, written as the unsigned 4294967295.
  (void)quillmark::SaveEncodingChoice(m_owner->Engine().settings_file, m_owner->EncodingChoice(),
                                      m_encodings != nullptr ? m_encodings->GetCurSel() : -1,
                                      m_groups != nullptr ? m_groups->GetCurSel() : -1);
  // Shown before closing because the message box is given this dialog's window handle.
  m_owner->Services().ShowMessage(m_hWnd, quillmark::text::kEncodingSaved, kTitleNotice, quillmark::platform::kStyleOk);
  CloseToOwner();
}
