// Source objects: the form in which the dispatcher accepts a document for a
// nested extraction. The dispatcher also receives pointers that are not
// source objects and asks CdrSourcePath which kind it holds, so a pointer is
// only recognised by looking it up among the live objects: reading a marker
// through a foreign pointer could run past a short text or into freed memory.
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "contracts/caldrun.h"
#include "runtime/caldrun/files/path_text.h"

struct CdrSourceRec {
    CdrSourceRec* next_live;
    char path[QM_PATH_CAPACITY];
};

namespace {

std::mutex live_sources_lock;
CdrSourceRec* live_sources = nullptr;

// The link that points at source, or null when it is not live. Called with
// the lock held.
[[nodiscard]] CdrSourceRec** FindLiveLink(const CdrSourceRec* source) {
    for (CdrSourceRec** link = &live_sources; *link != nullptr; link = &(*link)->next_live) {
        if (*link == source) return link;
    }
    return nullptr;
}

}  // namespace

extern "C" {

CdrSource QM_CALL CdrMakeSource(const char* path) {
    std::ptrdiff_t length = caldrun::FittingPathLength(path);
    if (length < 0) return nullptr;
    auto* source = static_cast<CdrSourceRec*>(std::malloc(sizeof(CdrSourceRec)));
    if (source == nullptr) return nullptr;
    std::memcpy(source->path, path, static_cast<size_t>(length) + 1);
    std::lock_guard<std::mutex> guard(live_sources_lock);
    source->next_live = live_sources;
    live_sources = source;
    return source;
}

void QM_CALL CdrReleaseSource(CdrSource source) {
    if (source == nullptr) return;
    {
        std::lock_guard<std::mutex> guard(live_sources_lock);
        CdrSourceRec** link = FindLiveLink(source);
        if (link == nullptr) return;
        *link = source->next_live;
    }
    std::free(source);
}

const char* QM_CALL CdrSourcePath(CdrSource source) {
    if (source == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(live_sources_lock);
    return FindLiveLink(source) != nullptr ? source->path : nullptr;
}

}  // extern "C"
