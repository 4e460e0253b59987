// Work on many independent items (files to look at, folders to list) shared
// out to several threads, this one among them. A thread that cannot be
// started leaves its share to the others.
#ifndef QM_ENGINE_SHARED_WORK_H
#define QM_ENGINE_SHARED_WORK_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace quillmark {

// Runs work(i) for every i below count on up to threads threads; on fewer
// when the items are too few to be worth a thread each.
template <typename Work>
void ShareOut(size_t count, int threads, const Work& work) {
    constexpr size_t kItemsPerThread = 64;
    std::atomic<size_t> next{0};
    auto take = [&] {
        for (size_t i; (i = next++) < count;) work(i);
    };
    const size_t wanted = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count / kItemsPerThread + 1);
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(take);
        } catch (const std::system_error&) {
            break;
        }
    }
    take();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace quillmark

#endif
