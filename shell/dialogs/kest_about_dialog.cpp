/*
 * Fills the dialog's rich edit control with paragraphs loaded by id, in array order, during window
 * creation.
 */
#include "shell/dialogs/kest_about_dialog.h"

#include <array>

#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace {

// The paragraphs in the order they are shown; each carries its own line breaks.
constexpr int kAboutParagraphs[] = {quillmark::text::kAboutIntro,    quillmark::text::kAboutReads,
                                    quillmark::text::kAboutCollect,  quillmark::text::kAboutOutput,
                                    quillmark::text::kAboutEncoding, quillmark::text::kAboutCommandLine,
                                    quillmark::text::kAboutLanguages};
constexpr size_t kParagraphCapacity = 1600;

}  // namespace

LRESULT KestAboutDialog::OnWindowCreate(WPARAM wParam, LPARAM lParam, bool& handled) {
  // The base handler runs first: SetupControls finds the view by name and leaves without adding
  // text if it does not exist yet.
  LRESULT result = KestDialog::OnWindowCreate(wParam, lParam, handled);
  SetupControls();
  return result;
}

void KestAboutDialog::SetupControls() {
  auto* view = Find<CRichEditUI>(L"view_richedit");
  if (view == nullptr) return;
  // Emptied first because the loop only appends, so a second run would otherwise repeat the
  // paragraphs.
  view->SetText(L"");
  for (int id : kAboutParagraphs) {
    // A new zeroed buffer for each id keeps one paragraph's text out of the next.
    std::array<wchar_t, kParagraphCapacity> paragraph{};
    // A missing text leaves its paragraph out.
    if (quillmark::text::LoadLocalText(paragraph.data(), paragraph.size(), id) == 1) view->AppendText(paragraph.data());
  }
}

void KestAboutDialog::HandleNotify(TNotifyUI& msg) {
  if (IsClickOn(msg, L"closebtn")) CloseToOwner();
}
