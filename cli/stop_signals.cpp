/*
 * Installs one handler for the run-ending signals and restores the earlier handlers afterwards;
 * the handler stores just the signal number, which Caught hands out.
 */
#include "cli/stop_signals.h"

#include <csignal>
#include <iterator>

namespace quillmark::cli {

namespace {

std::atomic<int> caught{0};
// Only a lock-free atomic may be used in a signal handler: a lock held by the interrupted thread
// would hang it.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteSignal(int signal) { caught = signal; }

#if defined(_WIN32)
const int kSignals[] = {SIGINT, SIGTERM};
using Previous = void (*)(int);
#else
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
using Previous = struct sigaction;
#endif
// Shared by the process, so only one StopSignals may live at a time.
Previous previous[std::size(kSignals)];

}  // namespace

StopSignals::StopSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) {
#if defined(_WIN32)
        previous[i] = std::signal(kSignals[i], NoteSignal);
#else
        struct sigaction action {};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i], &action, &previous[i]);
#endif
    }
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) {
#if defined(_WIN32)
        std::signal(kSignals[i], previous[i]);
#else
        sigaction(kSignals[i], &previous[i], nullptr);
#endif
    }
}

const std::atomic<int>& StopSignals::Caught() { return caught; }

}  // namespace quillmark::cli
