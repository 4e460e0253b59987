// The system's modal message box. It blocks only the calling thread.
#ifndef QM_ENGINE_PLATFORM_MESSAGE_BOX_H
#define QM_ENGINE_PLATFORM_MESSAGE_BOX_H

#include <string>

namespace quillmark::platform {

// Styles and answers with the values of the Windows message box.
inline constexpr unsigned kStyleOk = 0;
inline constexpr unsigned kStyleOkCancel = 1;
inline constexpr unsigned kStyleOkInformation = 64;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;

// owner is the owning window's handle, or null. Without a window system the
// text goes to standard error and the answer is the one that changes nothing:
// OK for a notice, Cancel for a question.
int ShowSystemMessageBox(void* owner, const std::wstring& text, const std::wstring& title, unsigned style);

}  // namespace quillmark::platform

#endif
