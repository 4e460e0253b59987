// One text extraction through the dispatcher, its error-report callback, and
// the table that turns a result code into a message box.
#ifndef QM_ENGINE_DISPATCH_CALL_LAYER_H
#define QM_ENGINE_DISPATCH_CALL_LAYER_H

#include <cstdint>
#include <cstdio>

#include "contracts/records.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/main_window.h"

namespace quillmark {

// Calls the dispatcher for the job, shows the result's message (if the code
// has one) and returns the result; a missing job gives -1 and calls nothing.
// system_error, when given, receives the thread's system error as the
// dispatcher left it: for a 3000 the reason the output lost bytes, or 0.
[[nodiscard]] int32_t ExtractToFile(Dispatcher& dispatcher, MainWindow& window, const JobContext* job,
                                    int32_t source_text_code = DRV_SOURCE_TEXT_AUTO, int32_t* system_error = nullptr);

// The dispatcher's error callback: three console lines; 1 when the code is
// not 0, else 0.
int32_t QM_CALL ReportErrorToConsole(const OleErrRecord* record);

// Shows the message of a result code as an ownerless box titled "Wrong";
// codes without a message show nothing.
void ShowErrorMessage(MainWindow& window, int32_t code);

// The text id of a result code's message, 0 when it has none.
[[nodiscard]] int ErrorTextId(int32_t code);

// Where the console lines of the engine go (standard output unless changed;
// null silences them). Each line block is written whole, so lines of
// documents converted at once do not mix.
void SetConsoleLog(std::FILE* stream);
void WriteConsoleText(const char* text);

}  // namespace quillmark

#endif
