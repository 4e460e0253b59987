// Output streams handed to the filter's stream export: a descriptor or a
// write callback behind one opaque handle.
#include "contracts/merrow.h"

#include <cerrno>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

struct MerrowStreamRec {
    intptr_t descriptor = -1;
    MerrowWriteFn write = nullptr;
    void* context = nullptr;
};

namespace {

// Writes everything or reports failure; short writes are retried.
[[nodiscard]] bool WriteAllToDescriptor(intptr_t descriptor, const char* bytes, int32_t length) {
    while (length > 0) {
#if defined(_WIN32)
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(descriptor), bytes, static_cast<DWORD>(length), &written, nullptr) ||
            written == 0)
            return false;
#else
        ssize_t written = ::write(static_cast<int>(descriptor), bytes, static_cast<size_t>(length));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
#endif
        bytes += written;
        length -= static_cast<int32_t>(written);
    }
    return true;
}

}  // namespace

extern "C" {

int32_t QM_CALL MerrowWriteStream(MerrowStream stream, int32_t length, const void* bytes) {
    if (stream == nullptr || length < 0 || (length > 0 && bytes == nullptr)) return -1;
    if (length == 0) return 0;
    if (stream->write != nullptr) return stream->write(stream->context, length, bytes) == length ? length : -1;
    return WriteAllToDescriptor(stream->descriptor, static_cast<const char*>(bytes), length) ? length : -1;
}

MerrowStream QM_CALL MerrowStreamFromDescriptor(intptr_t descriptor) {
    auto* stream = new (std::nothrow) MerrowStreamRec;
    if (stream != nullptr) stream->descriptor = descriptor;
    return stream;
}

MerrowStream QM_CALL MerrowStandardOutput(void) {
#if defined(_WIN32)
    return MerrowStreamFromDescriptor(reinterpret_cast<intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE)));
#else
    return MerrowStreamFromDescriptor(STDOUT_FILENO);
#endif
}

MerrowStream QM_CALL MerrowStreamFromCallback(MerrowWriteFn write, void* context) {
    if (write == nullptr) return nullptr;
    auto* stream = new (std::nothrow) MerrowStreamRec;
    if (stream != nullptr) {
        stream->write = write;
        stream->context = context;
    }
    return stream;
}

void QM_CALL MerrowReleaseStream(MerrowStream stream) { delete stream; }

}  // extern "C"
