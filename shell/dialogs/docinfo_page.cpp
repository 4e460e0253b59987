#include "shell/dialogs/docinfo_page.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/platform/code_page.h"
#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/text/text_ids.h"
#include "shell/main/plume_kest_wnd.h"

namespace {

using quillmark::text::kTitleWrong;
constexpr size_t kPathCapacity = 300;
constexpr size_t kLabelCapacity = 260;

struct PropertyLabel {
  const wchar_t* name;
  size_t offset;  // of the property's text in the property record
};
constexpr PropertyLabel kPropertyLabels[] = {
    {L"TITLE", offsetof(DocProperties, title)},     {L"AUTHOR", offsetof(DocProperties, author)},
    {L"KEYWORD", offsetof(DocProperties, keyword)}, {L"SUBJECT", offsetof(DocProperties, subject)},
    {L"COMMENT", offsetof(DocProperties, comment)}, {L"MANAGER", offsetof(DocProperties, manager)},
    {L"COMPANY", offsetof(DocProperties, company)}, {L"CATEGORY", offsetof(DocProperties, category)},
};
constexpr size_t kPropertyWidth = sizeof(DocProperties::title);

// The request the properties are asked with: UTF-8 text, whatever the
// interface language.
ExtractOptions PropertyRequest() {
  ExtractOptions options{};
  std::strcpy(options.charset_name, "UTF-8");
  options.byte_order = 1;
  options.flags = 8;
  options.output_limit = 0;
  options.cell_separator = 0;
  return options;
}

}  // namespace

void DocinfoPage::SetupControls() {
  try {
    ShowProperties();
  } catch (...) {
    m_owner->Services().ShowMessage(nullptr, quillmark::text::kOtherError, kTitleWrong, quillmark::platform::kStyleOk);
  }
}

void DocinfoPage::ShowProperties() {
  const int selection = m_owner->FileListControl() != nullptr ? m_owner->FileListControl()->GetCurSel() : -1;
  std::optional<quillmark::FileEntry> entry =
      selection >= 0 ? m_owner->Engine().files.At(static_cast<size_t>(selection)) : std::nullopt;
  if (!entry) return;
  // A path the system code page cannot hold would name another file: the labels stay empty instead.
  std::optional<std::string> path = quillmark::platform::ToSystemCodePage(
      quillmark::platform::WithTrailingSeparator(entry->folder) + entry->name, kPathCapacity);
  auto properties = std::make_unique<DocProperties>();  // zero-filled: empty labels when the call fails
  if (path) {
    // Its result is not examined: a failed call leaves the record empty.
    (void)m_owner->Engine().dispatcher.GetProperty(path->c_str(), PropertyRequest(), *properties, DRV_SOURCE_TEXT_AUTO);
  }
  const auto* record = reinterpret_cast<const char*>(properties.get());
  for (const PropertyLabel& property : kPropertyLabels) {
    const char* text = record + property.offset;
    std::wstring shown = quillmark::platform::FromUtf8(std::string_view(text, strnlen(text, kPropertyWidth)));
    if (shown.size() > kLabelCapacity - 1) shown.resize(kLabelCapacity - 1);
    if (CControlUI* label = m_pm.FindControl(property.name)) label->SetText(shown);
  }
}

void DocinfoPage::HandleNotify(TNotifyUI& msg) {
  if (IsClickOn(msg, L"btnclose") || IsClickOn(msg, L"btnOK")) CloseToOwner();
}
