#include "engine/dispatch/call_layer.h"

#include <atomic>
#include <cstring>

#include "contracts/system_error.h"
#include "engine/platform/message_box.h"
#include "engine/text/text_ids.h"

namespace quillmark {

namespace {

struct ErrorMessage {
    int32_t code;
    int text_id;
};

// Bands: 11-27 system and files, 1001-1003 the dispatcher's parts, 2001-2004
// detection, 3000-3007 extraction, 4000-4008 embedded objects, 5000-5003
// passwords, 6000-6006 compressed content.
constexpr ErrorMessage kErrorMessages[] = {
    {11, 305},   {12, 225},   {13, 306},   {21, 307},   {22, 223},   {23, 308},   {24, 221},   {25, 220},   {26, 309},
    {27, 310},   {1001, 311}, {1002, 312}, {1003, 313}, {2001, 315}, {2002, 316}, {2004, 318}, {3000, 227}, {3001, 218},
    {3002, 144}, {3003, 319}, {3004, 320}, {3005, 321}, {3006, 322}, {3007, 323}, {4000, 324}, {4001, 325}, {4002, 326},
    {4003, 327}, {4004, 328}, {4005, 329}, {4006, 330}, {4007, 331}, {4008, 332}, {5000, 333}, {5001, 239}, {5002, 334},
    {5003, 161}, {6000, 335}, {6001, 336}, {6002, 337}, {6003, 338}, {6004, 339}, {6005, 340}, {6006, 341},
};

// Atomic because SetConsoleLog may switch the stream while another thread is writing.
std::atomic<std::FILE*> console_log{stdout};

}  // namespace

int32_t ExtractToFile(Dispatcher& dispatcher, MainWindow& window, const JobContext* job, int32_t source_text_code,
                      int32_t* system_error) {
    if (job == nullptr) return -1;
    // Cleared first, so that an error left on the thread by earlier work is not taken for this
    // extraction's.
    QmSetSystemError(0);
    const int32_t result =
        dispatcher.GetText(job->source_path, job->output_path, job->options, ReportErrorToConsole, source_text_code);
    // Read before the message box is shown, since the window's own calls could change the system
    // error.
    if (system_error != nullptr) *system_error = QmSystemError();
    ShowErrorMessage(window, result);
    return result;
}

int32_t QM_CALL ReportErrorToConsole(const OleErrRecord* record) {
    if (record == nullptr) return 0;
    char engine_name[sizeof record->engine_name + 1] = {};
    std::memcpy(engine_name, record->engine_name, sizeof record->engine_name);
    char lines[3 * 64 + sizeof engine_name];
    std::snprintf(lines, sizeof lines,
                  "This OleErr is level %d\nThis OleErr's code is %d\nThis OleErr's Engine is %s\n",
                  static_cast<int>(record->level), static_cast<int>(record->code), engine_name);
    WriteConsoleText(lines);
    return record->code != 0 ? 1 : 0;
}

void ShowErrorMessage(MainWindow& window, int32_t code) {
    if (const int text_id = ErrorTextId(code))
        window.ShowMessage(MessageOwner::None, text_id, text::kTitleWrong, platform::kStyleOk);
}

int ErrorTextId(int32_t code) {
    // Codes missing from the table fall through to 0: 3002 gives text 144, while 2003 gives 0 and
    // so no box.
    for (const ErrorMessage& row : kErrorMessages)
        if (row.code == code) return row.text_id;
    return 0;
}

void SetConsoleLog(std::FILE* stream) { console_log = stream; }

void WriteConsoleText(const char* text) {
    // Read once, so that the stream tested for null is the one written to, even if SetConsoleLog
    // runs in between.
    std::FILE* stream = console_log;
    if (stream == nullptr) return;
    std::fputs(text, stream);
    std::fflush(stream);
}

}  // namespace quillmark
