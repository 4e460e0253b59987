// What the engine's operations share: the dispatcher, the clock, the settings
// file, the file list and the worker threads.
#ifndef QM_ENGINE_ENGINE_H
#define QM_ENGINE_ENGINE_H

#include <atomic>
#include <string>

#include "engine/clock.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/files/file_list.h"
#include "engine/workers.h"

namespace quillmark {

struct Engine {
    Engine(Dispatcher& dispatcher_in, Clock& clock_in, std::wstring settings_file_in)
        : dispatcher(dispatcher_in), clock(clock_in), settings_file(std::move(settings_file_in)) {}

    Dispatcher& dispatcher;
    Clock& clock;
    std::wstring settings_file;  // SettingsFile: "setting.ini" in the program's folder
    FileList files;
    // True from the start of a run until its runner has finished its last
    // step, so that two runs never overlap (IsRunning is cleared earlier).
    std::atomic<bool> run_active{false};
    // Last, so that it is destroyed first: its threads use the members above.
    Workers workers;
};

}  // namespace quillmark

#endif
