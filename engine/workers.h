// The engine's worker threads (runs, folder scans, drops). Nothing waits for
// one while it works, but they are all joined before the engine goes away, so
// none outlives what it uses.
#ifndef QM_ENGINE_WORKERS_H
#define QM_ENGINE_WORKERS_H

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace quillmark {

class Workers {
public:
    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers();

    // False when no thread could be started.
    [[nodiscard]] bool Start(std::function<void()> work);
    void JoinAll();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void JoinFinished();

    std::mutex lock_;
    std::list<Worker> workers_;
};

}  // namespace quillmark

#endif
