#include "shell/dialogs/out_detail_page.h"

#include "engine/platform/message_box.h"
#include "engine/settings/settings_files.h"
#include "engine/text/text_ids.h"
#include "shell/main/plume_kest_wnd.h"

namespace {

using quillmark::text::kTitleNotice;

constexpr std::uint32_t kGroupOffColour = 0xFFDDDCDC;
constexpr std::uint32_t kGroupOnColour = 0xFFFFFFFF;
constexpr int kPasswordLength = 32;

}  // namespace

void OutDetailPage::SetupControls() {
  m_permission = {Find<COptionUI>(L"OpOP"), Find<CEditUI>(L"EdOP"), Find<CEditUI>(L"EdConfirmOP"),
                  m_pm.FindControl(L"Textcon2"), &PermissionEnabled};
  m_open = {Find<COptionUI>(L"OpUP"), Find<CEditUI>(L"EdUP"), Find<CEditUI>(L"EdConfirmUP"),
            m_pm.FindControl(L"Textcon1"), &OpenEnabled};
  m_lineOut = Find<COptionUI>(L"OpLineOut");
  if (m_lineOut != nullptr) m_lineOut->Selected(quillmark::ReadLineStatus(m_owner->Engine().settings_file));
  for (PasswordGroup* group : {&m_open, &m_permission}) {
    for (CEditUI* edit : {group->password, group->confirmation}) {
      if (edit == nullptr) continue;
      edit->SetPasswordMode(true);
      edit->SetMaxChar(kPasswordLength);
      edit->SetBkColor(kGroupOffColour);
      edit->SetEnabled(false);
    }
    if (group->label != nullptr) group->label->SetEnabled(false);
  }
}

void OutDetailPage::FillPasswordOptions() {
  FillGroup(m_permission, m_owner->PermissionPassword);
  FillGroup(m_open, m_owner->OpenPassword);
}

// An empty stored password stands for a group that is off; SwitchGroup has then emptied both
// edits, and nothing is left to show.
void OutDetailPage::FillGroup(PasswordGroup& group, const std::wstring& stored) {
  const bool on = !stored.empty();
  if (group.option != nullptr) group.option->Selected(on);
  // Called directly instead of waiting for the option's notification, so edits and flag are right
  // whether or not Selected sends one.
  SwitchGroup(group, on);
  if (!on) return;
  for (CEditUI* edit : {group.password, group.confirmation}) {
    if (edit != nullptr) edit->SetText(stored);
  }
}

void OutDetailPage::SwitchGroup(PasswordGroup& group, bool on) {
  for (CEditUI* edit : {group.password, group.confirmation}) {
    if (edit == nullptr) continue;
    // Switching off wipes both edits, so a group switched on again by its option starts with empty
    // fields.
    if (!on) edit->SetText(L"");
    edit->SetEnabled(on);
    edit->SetBkColor(on ? kGroupOnColour : kGroupOffColour);
  }
  if (group.label != nullptr) group.label->SetEnabled(on);
  *group.enabled = on ? 1 : 0;
}

void OutDetailPage::HandleNotify(TNotifyUI& msg) {
  if (UiEqualsNoCase(msg.sType, L"selectchanged") && msg.pSender != nullptr) {
    for (PasswordGroup* group : {&m_open, &m_permission}) {
      if (msg.pSender == group->option) SwitchGroup(*group, group->option->IsSelected());
    }
  } else if (IsClickOn(msg, L"btnclose") || IsClickOn(msg, L"btnCancel")) {
    CloseToOwner();
  } else if (IsClickOn(msg, L"BtnStoreSet")) {
    Save();
  }
}

// Writes stored only when the password is accepted or the group is off; a refusal leaves its old
// value. A group that is off, or lacks an edit, counts as having no password and succeeds with
// stored cleared. For example, "abc" confirmed as "abd" shows the differing text, empties both
// edits and puts the focus back on the first.
bool OutDetailPage::TakePassword(PasswordGroup& group, int emptyTextId, int differTextId, std::wstring& stored) {
  if (*group.enabled == 0 || group.password == nullptr || group.confirmation == nullptr) {
    stored.clear();
    return true;
  }
  ShellServices& services = m_owner->Services();
  const std::wstring password = group.password->GetText();
  if (password.empty()) {
    services.ShowMessage(nullptr, emptyTextId, kTitleNotice, quillmark::platform::kStyleOk);
    return false;
  }
  if (password != group.confirmation->GetText()) {
    services.ShowMessage(nullptr, differTextId, kTitleNotice, quillmark::platform::kStyleOk);
    group.password->SetText(L"");
    group.confirmation->SetText(L"");
    m_pm.SetFocus(group.password);
    return false;
  }
  stored = password;
  return true;
}

void OutDetailPage::Save() {
  ShellServices& services = m_owner->Services();
  // The run forgets the passwords when it ends, so a save under it would be lost.
  if (m_owner->IsRunning() != 0 || m_owner->Engine().run_active) {
    services.ShowMessage(m_hWnd, quillmark::text::kNotDuringRun, kTitleNotice, quillmark::platform::kStyleOk);
    return;
  }
  if (!TakePassword(m_open, quillmark::text::kOpenPasswordEmpty, quillmark::text::kOpenPasswordsDiffer,
                    m_owner->OpenPassword))
    return;
  if (!TakePassword(m_permission, quillmark::text::kPermissionPasswordEmpty,
                    quillmark::text::kPermissionPasswordsDiffer, m_owner->PermissionPassword))
    return;
  const std::wstring& open = m_owner->OpenPassword;
  if (!open.empty() && open == m_owner->PermissionPassword) {
    services.ShowMessage(nullptr, quillmark::text::kPasswordsSame, kTitleNotice, quillmark::platform::kStyleOk);
    return;
  }
  // A settings file that cannot be written keeps the old line-output choice; nothing else depends on it.
  (void)quillmark::WriteLineStatus(m_owner->Engine().settings_file, m_lineOut != nullptr && m_lineOut->IsSelected());
  services.ShowMessage(m_hWnd, quillmark::text::kPasswordsSaved, kTitleNotice, quillmark::platform::kStyleOk);
}
