#include "engine/workers.h"

#include <system_error>

namespace quillmark {

Workers::~Workers() { JoinAll(); }

bool Workers::Start(std::function<void()> work) {
    std::lock_guard guard(lock_);
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([work = std::move(work), done] {
            work();
            *done = true;
        });
        workers_.push_back({std::move(thread), done});
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Workers::JoinAll() {
    // Threads may start others (none do today), so take them out first.
    for (;;) {
        std::list<Worker> taken;
        {
            std::lock_guard guard(lock_);
            taken.swap(workers_);
        }
        if (taken.empty()) return;
        for (Worker& worker : taken) worker.thread.join();
    }
}

// Keeps the list short in a long-running window program.
void Workers::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace quillmark
