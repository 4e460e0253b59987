// The main window's settings controls, the start button and the busy state.

#include "engine/adding/adding.h"
#include "engine/encoding/encoding_choice.h"
#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/runner/conversion_runner.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"
#include "shell/main/plume_kest_wnd.h"

namespace {

using quillmark::text::LocalText;

using quillmark::text::kAddFolderTitle;
using quillmark::text::kDecrypted;
using quillmark::text::kStartCaptionCancel;
using quillmark::text::kTitleNotice;
using quillmark::text::kUnencrypted;

// The values are item positions in "cmbFolderSet", compared with GetCurSel, so they must follow
// the layout's order; ReadRunSettings also tests for position 0.
enum FolderItem { kSameFolder = 0, kDesktop = 1, kDocuments = 2, kSpecifiedFolder = 3 };

// Null when the layout has no control of that name or it is of another class, which is why users
// of these pointers check them.
template <class Control>
Control* FindAs(CPaintManagerUI& pm, const wchar_t* name) {
  return dynamic_cast<Control*>(pm.FindControl(name));
}

void SetMouse(CControlUI* control, bool takesMouse) {
  if (control != nullptr) control->SetMouseEnabled(takesMouse);
}

// "D:\Out\" becomes "D:\Out"; a text that is a single separator stays, since the loop keeps at
// least one character.
std::wstring WithoutTrailingSeparator(std::wstring folder) {
  while (folder.size() > 1 && quillmark::platform::IsPathSeparator(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace

// Has to run again for each new layout, because the pointers belong to the controls of one layout.
void PlumeKestWnd::FindControls() {
  m_addTime = FindAs<COptionUI>(m_pm, L"opAddTimeToEnd");
  m_folderSet = FindAs<CComboUI>(m_pm, L"cmbFolderSet");
  m_browseBtn = FindAs<CButtonUI>(m_pm, L"BtnOutPath");
  m_outPath = FindAs<CEditUI>(m_pm, L"edOutPath");
  m_menuBtn = FindAs<CButtonUI>(m_pm, L"menubtn");
  m_minBtn = FindAs<CButtonUI>(m_pm, L"minbtn");
  m_closeBtn = FindAs<CButtonUI>(m_pm, L"closebtn");
  m_startBtn = FindAs<CButtonUI>(m_pm, L"btnExcute");
  m_list = FindAs<CListUI>(m_pm, L"filelist");
  m_encodings = FindAs<CComboUI>(m_pm, L"ComboUI1");
  m_groups = FindAs<CComboUI>(m_pm, L"ComboUI2");
  m_bigEndian = FindAs<COptionUI>(m_pm, L"OptionBig");
  m_littleEndian = FindAs<COptionUI>(m_pm, L"OptionLittle");
}

void PlumeKestWnd::SetupControls() {
  AcceptDroppedFiles(true);
  quillmark::text::RefreshTextLangIdFromUiLanguage();
  FindControls();
  if (m_outPath != nullptr) m_outPath->SetReadOnly(true);

  m_desktop = quillmark::platform::WithTrailingSeparator(m_services.DesktopFolder());
  m_documents = quillmark::platform::WithTrailingSeparator(m_services.DocumentsFolder());

  // The stored output folder picks the folder item; its item-select handling fills the field.
  std::wstring stored = quillmark::ReadOutputFilePath(m_workDirSettingsFile, m_desktop);
  int item = UiEqualsNoCase(stored, m_desktop)      ? kDesktop
             : !UiEqualsNoCase(stored, m_documents) ? kSpecifiedFolder
                                                    : kDocuments;
  if (m_folderSet != nullptr) {
    m_folderSet->SetText(stored);
    m_folderSet->SelectItem(item);
  }
  if (m_addTime != nullptr) m_addTime->Selected(quillmark::ReadAddTime(m_engine.settings_file));

  if (m_list != nullptr) m_list->SetTextCallback(this);
  m_isRunning = 0;
  m_sortFlags = {};
  OpenPassword.clear();
  PermissionPassword.clear();

  if (quillmark::LoadEncodingChoice(m_engine.settings_file, m_choice) == 0) {
    m_choice.encoding_index = quillmark::kDefaultEncodingItem;
    m_choice.group_index = quillmark::kDefaultGroup;
  }
  if (m_groups != nullptr) m_groups->SelectItem(m_choice.group_index);
  RefillEncodingCombo(m_choice.group_index);
  if (m_encodings != nullptr) m_encodings->SelectItem(m_choice.encoding_index);
  UpdateByteOrderOptions();

  if (m_list != nullptr) m_list->RemoveAll();
  (void)m_engine.files.Clear();  // refused only under a run, when no rebuild happens
}

void PlumeKestWnd::RefillEncodingCombo(int group) {
  if (m_encodings == nullptr) return;
  m_encodings->RemoveAll();
  for (const wchar_t* name : quillmark::EncodingsOfGroup(group)) {
    auto* item = new CListLabelElementUI();
    item->SetText(name);
    m_encodings->Add(item);
  }
  m_encodings->SelectItem(0);
}

// The byte order applies to the Unicode encodings other than UTF-8 only; the
// options then show the order stored at start-up, not the last click.
void PlumeKestWnd::UpdateByteOrderOptions() {
  if (m_bigEndian == nullptr || m_littleEndian == nullptr) return;
  // A missing combo counts as -1, the same as no selection.
  int group = m_groups != nullptr ? m_groups->GetCurSel() : -1;
  int encoding = m_encodings != nullptr ? m_encodings->GetCurSel() : -1;
  if (quillmark::ByteOrderOffered(group, encoding)) {
    m_bigEndian->SetMouseEnabled(true);
    m_littleEndian->SetMouseEnabled(true);
    if (m_choice.big_endian_text == L"True") m_bigEndian->Selected(true);
    if (m_choice.little_endian_text == L"True") m_littleEndian->Selected(true);
  } else {
    // Deselected as well as disabled, because ReadRunSettings goes by the selection and not by the
    // mouse state.
    m_bigEndian->Selected(false);
    m_littleEndian->Selected(false);
    m_bigEndian->SetMouseEnabled(false);
    m_littleEndian->SetMouseEnabled(false);
  }
}

void PlumeKestWnd::OnItemSelect(CControlUI* sender) {
  if (sender == nullptr) return;
  if (sender == m_groups) {
    RefillEncodingCombo(m_groups->GetCurSel());
  } else if (sender == m_encodings) {
    UpdateByteOrderOptions();
  } else if (sender == m_folderSet && m_outPath != nullptr && m_browseBtn != nullptr) {
    int item = m_folderSet->GetCurSel();
    m_browseBtn->SetEnabled(item == kSpecifiedFolder);
    if (item == kSameFolder) {
      m_outPath->SetText(LocalText(quillmark::text::kSameFolder));
      if (m_addTime != nullptr) m_addTime->Selected(true);
    } else if (item == kDesktop) {
      m_outPath->SetText(WithoutTrailingSeparator(m_desktop));
    } else if (item == kDocuments) {
      m_outPath->SetText(WithoutTrailingSeparator(m_documents));
    } else {
      m_outPath->SetText(LocalText(quillmark::text::kSpecifiedFolder));
    }
  }
}

void PlumeKestWnd::OnOptionChanged(CControlUI* sender) {
  if (sender == nullptr) return;
  // A settings file that cannot be written keeps the old choice for the next start; the run is not affected.
  if (sender == m_addTime) (void)quillmark::WriteAddTime(m_engine.settings_file, m_addTime->IsSelected());
  else if (sender == m_bigEndian) (void)quillmark::WriteByteOrderChoice(m_engine.settings_file, true);
  else if (sender == m_littleEndian) (void)quillmark::WriteByteOrderChoice(m_engine.settings_file, false);
}

void PlumeKestWnd::BrowseOutputFolder() {
  std::optional<std::wstring> folder = m_services.BrowseForFolder(m_hWnd, LocalText(kAddFolderTitle));
  if (folder && m_outPath != nullptr) m_outPath->SetText(*folder);
}

void PlumeKestWnd::OnStart() {
  auto refuse = [this](int textId) {
    m_services.ShowMessage(m_hWnd, textId, kTitleNotice, quillmark::platform::kStyleOk);
  };
  std::wstring output = m_outPath != nullptr ? m_outPath->GetText() : std::wstring();
  if (output.empty() || UiEqualsNoCase(output, LocalText(quillmark::text::kSpecifiedFolder)))
    return refuse(quillmark::text::kNoOutputPath);
  if (m_list == nullptr || m_list->GetCount() == 0) return refuse(quillmark::text::kEmptyList);
  const std::wstring unencrypted = LocalText(kUnencrypted);
  const std::wstring decrypted = LocalText(kDecrypted);
  for (size_t i = 0; i < m_engine.files.Count(); ++i) {
    std::optional<quillmark::FileEntry> entry = m_engine.files.At(i);
    if (entry && entry->encrypt_state != unencrypted && entry->encrypt_state != decrypted)
      return refuse(quillmark::text::kNotDecrypted);
  }
  if (m_isRunning != 0) {
    // The runner stops before its next document and restores the window itself.
    m_isRunning = 0;
    return;
  }
  // Refused while the previous run is still finishing: runs never overlap.
  (void)quillmark::StartConversion(m_engine, *this);
}

void PlumeKestWnd::SetControlsEnabled(bool enabled) {
  OnWindowThread([&] {
    if (m_closeBtn != nullptr) m_closeBtn->SetEnabled(enabled);
    for (const wchar_t* name :
         {L"btnAddFile", L"btnAddFolder", L"btnRemoveSel", L"btnRemoveAll", L"btnDown", L"btnUp"}) {
      SetMouse(m_pm.FindControl(name), enabled);
    }
    SetMouse(m_encodings, enabled);
    SetMouse(m_groups, enabled);
    int group = m_groups != nullptr ? m_groups->GetCurSel() : -1;
    int encoding = m_encodings != nullptr ? m_encodings->GetCurSel() : -1;
    bool byteOrder = enabled && quillmark::ByteOrderOffered(group, encoding);
    SetMouse(m_bigEndian, byteOrder);
    SetMouse(m_littleEndian, byteOrder);
    for (CControlUI* control :
         std::initializer_list<CControlUI*>{m_browseBtn, m_outPath, m_folderSet, m_addTime, m_list}) {
      SetMouse(control, enabled);
    }
    if (m_startBtn != nullptr && m_isRunning == 0) {
      const std::wstring caption = m_startBtn->GetText();
      if (caption == LocalText(kStartCaptionCancel)) m_startBtn->SetMouseEnabled(enabled);
    }
  });
}

void PlumeKestWnd::OnClose() {
  std::wstring output = m_outPath != nullptr ? m_outPath->GetText() : std::wstring();
  if (!output.empty()) {
    (void)quillmark::WriteFileOutPutPath(m_engine.settings_file, output);
    quillmark::SaveEncodingChoice(m_engine.settings_file, m_choice,
                                  m_encodings != nullptr ? m_encodings->GetCurSel() : -1,
                                  m_groups != nullptr ? m_groups->GetCurSel() : -1);
  }
  Close();
}
