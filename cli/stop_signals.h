// The signals that end a run (SIGINT, SIGTERM, SIGHUP): while a StopSignals
// lives, each is caught and noted, so that the run stops taking documents,
// the texts under way fail their next write and are removed, and the
// summary says the run was interrupted.
#ifndef QM_CLI_STOP_SIGNALS_H
#define QM_CLI_STOP_SIGNALS_H

#include <atomic>

namespace quillmark::cli {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that arrived, 0 while none has.
    [[nodiscard]] static const std::atomic<int>& Caught();
};

// What a process ended by the signal exits with, as shells report it.
[[nodiscard]] inline int ExitStatusOfSignal(int signal) { return 128 + signal; }

}  // namespace quillmark::cli

#endif
