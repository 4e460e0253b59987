#include "engine/runner/conversion_runner.h"

#include <exception>

#include "engine/job/text_file.h"
#include "engine/platform/message_box.h"
#include "engine/runner/convert_document.h"
#include "engine/settings/settings_files.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark {

namespace {

// Back to idle. The list stays held and the run active until the very end,
// so that a new run cannot start while this one still resets its statuses.
void EndRun(Engine& engine, MainWindow& window) {
    window.IsRunning() = 0;
    window.SetControlsEnabled(true);
    ResetStatuses(engine.files, window);
    window.SetStartCaption(text::kStartCaption);
    window.RedrawList();
    // A settings file that cannot be written changes nothing of the run.
    (void)WriteLineStatus(engine.settings_file, false);
    window.ClearPasswords();
    engine.files.HoldForRun(false);
    engine.run_active = false;
}

}  // namespace

bool StartConversion(Engine& engine, MainWindow& window) {
    if (engine.run_active.exchange(true)) return false;
    engine.files.HoldForRun(true);
    window.IsRunning() = 1;
    window.SetStartCaption(text::kStartCaptionCancel);
    window.SetControlsEnabled(false);
    if (engine.workers.Start([&engine, &window] { ConversionRunner(engine, window); })) return true;
    window.IsRunning() = 0;
    window.SetStartCaption(text::kStartCaption);
    window.SetControlsEnabled(true);
    engine.files.HoldForRun(false);
    engine.run_active = false;
    return false;
}

void ConversionRunner(Engine& engine, MainWindow& window) {
    text::RefreshTextLangIdFromUiLanguage();
    bool finished = false;
    try {
        const auto values = MakeRunValues(window.ReadRunSettings());
        // What runs of this host that were killed left in the output folder.
        if (values && !values->same_folder) RemoveStaleTemporaries(values->output_folder);
        const size_t count = engine.files.Count();
        for (size_t i = 0; values && i < count && window.IsRunning() != 0; ++i)
            (void)ConvertDocument(engine, window, *values, i);  // each document's outcome is in its status
        finished = values.has_value();
    } catch (const std::exception&) {
        // Out of memory, most likely: the run ends here.
    }
    window.ShowMessage(MessageOwner::MainWindow, finished ? text::kSuccess : text::kFailed, text::kTitleNoticeOfRun,
                       platform::kStyleOk);
    EndRun(engine, window);
}

}  // namespace quillmark
