// What the engine needs of the main window. The window program implements it
// with its controls; the command line and the tests implement it without any
// window. Calls come from worker threads as well as the window thread.
#ifndef QM_ENGINE_MAIN_WINDOW_H
#define QM_ENGINE_MAIN_WINDOW_H

#include <atomic>
#include <cstdint>
#include <string>

#include "contracts/drovix.h"

namespace quillmark {

// The control values a run starts with, read once when it starts.
struct RunSettings {
    bool add_time = false;                            // "opAddTimeToEnd" selected
    int group_index = 0;                              // selection of "ComboUI2"
    std::wstring charset_name;                        // text of "ComboUI1"
    bool little_endian = false;                       // "OptionLittle" visible and selected
    bool same_folder = false;                         // "cmbFolderSet" item 0: beside each document
    std::wstring output_folder;                       // text of "edOutPath" (unused with same_folder)
    int32_t source_text_code = DRV_SOURCE_TEXT_AUTO;  // the window always lets the dispatcher decide
};

// Who owns a message box: the main window, or nobody (the call layer's
// error boxes).
enum class MessageOwner { MainWindow, None };

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // The busy state: false while a run, scan or drop works.
    virtual void SetControlsEnabled(bool enabled) = 0;
    // Whether the start button takes mouse input (scans and drops take it away).
    virtual void SetStartButtonInput(bool takes_input) = 0;
    virtual void SetStartCaption(int text_id) = 0;
    // A modal box with localized text and title (0 means 190); returns the
    // answer (platform::kAnswerOk or kAnswerCancel).
    virtual int ShowMessage(MessageOwner owner, int text_id, int title_id, unsigned style) = 0;
    // A new entry was appended to the file list: the window adds its row on
    // its own thread (the window program posts WM_ADDLISTROW).
    virtual void AddListRow() = 0;
    virtual void RedrawList() = 0;
    [[nodiscard]] virtual RunSettings ReadRunSettings() = 0;
    // A drop has been handled; the window accepts the next one.
    virtual void AcceptDrops() = 0;
    // The more-settings passwords, emptied at the end of every run.
    virtual void ClearPasswords() = 0;
    // 1 while a run should go on; the start button clears it to cancel.
    virtual std::atomic<int32_t>& IsRunning() = 0;
};

}  // namespace quillmark

#endif
