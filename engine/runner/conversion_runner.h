// A conversion run: every document of the file list in list order, on a
// worker thread, until the list is done or the user cancels.
#ifndef QM_ENGINE_RUNNER_CONVERSION_RUNNER_H
#define QM_ENGINE_RUNNER_CONVERSION_RUNNER_H

#include "engine/engine.h"
#include "engine/main_window.h"

namespace quillmark {

// The start button's step once its checks have passed: sets IsRunning, the
// caption "Cancel" and the busy state, holds the list, and starts the runner.
// False (and nothing changed) while an earlier run has not ended yet, even
// after its cancel, so that runs never overlap.
[[nodiscard]] bool StartConversion(Engine& engine, MainWindow& window);

// The thread routine. The document count and the control values are taken
// once at the start; IsRunning is read before each document.
void ConversionRunner(Engine& engine, MainWindow& window);

}  // namespace quillmark

#endif
