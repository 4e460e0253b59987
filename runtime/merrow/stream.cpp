// Output streams handed to the filter's stream export: a descriptor or a
// write callback behind one opaque handle.
#include "contracts/merrow.h"

#include <cerrno>
#include <cstring>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

// Descriptor streams keep what is written until a buffer's worth has
// gathered, so that a document of many small pieces costs few system calls.
// Callback streams pass every write on at once: their writer may count or
// cut each piece as it comes.
struct MerrowStreamRec {
    static constexpr int32_t kBufferSize = 64 * 1024;

    intptr_t descriptor = -1;
    MerrowWriteFn write = nullptr;
    void* context = nullptr;
    char* buffer = nullptr;  // descriptor streams only
    int32_t buffered = 0;
    // A write to the descriptor failed: bytes are lost, so every later write
    // and flush fails as well.
    bool failed = false;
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

[[nodiscard]] bool WriteOut(MerrowStreamRec& stream, const char* bytes, int32_t length) {
    if (!stream.failed && !WriteAllToDescriptor(stream.descriptor, bytes, length)) stream.failed = true;
    return !stream.failed;
}

[[nodiscard]] bool FlushBuffer(MerrowStreamRec& stream) {
    const int32_t buffered = stream.buffered;
    stream.buffered = 0;
    return buffered == 0 ? !stream.failed : WriteOut(stream, stream.buffer, buffered);
}

[[nodiscard]] bool WriteBuffered(MerrowStreamRec& stream, const char* bytes, int32_t length) {
    if (length > MerrowStreamRec::kBufferSize - stream.buffered && !FlushBuffer(stream)) return false;
    // A write as large as the buffer goes out directly rather than through it.
    if (length >= MerrowStreamRec::kBufferSize) return WriteOut(stream, bytes, length);
    std::memcpy(stream.buffer + stream.buffered, bytes, static_cast<size_t>(length));
    stream.buffered += length;
    return !stream.failed;
}

}  // namespace

extern "C" {

int32_t QM_CALL MerrowWriteStream(MerrowStream stream, int32_t length, const void* bytes) {
    if (stream == nullptr || length < 0 || (length > 0 && bytes == nullptr)) return -1;
    if (length == 0) return 0;
    if (stream->write != nullptr) return stream->write(stream->context, length, bytes) == length ? length : -1;
    return WriteBuffered(*stream, static_cast<const char*>(bytes), length) ? length : -1;
}

int32_t QM_CALL MerrowFlushStream(MerrowStream stream) {
    if (stream == nullptr) return -1;
    if (stream->write != nullptr) return 0;
    return FlushBuffer(*stream) ? 0 : -1;
}

MerrowStream QM_CALL MerrowStreamFromDescriptor(intptr_t descriptor) {
    auto* stream = new (std::nothrow) MerrowStreamRec;
    if (stream == nullptr) return nullptr;
    stream->buffer = new (std::nothrow) char[MerrowStreamRec::kBufferSize];
    if (stream->buffer == nullptr) {
        delete stream;
        return nullptr;
    }
    stream->descriptor = descriptor;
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

// Whoever wants to know whether the last bytes arrived flushes first.
void QM_CALL MerrowReleaseStream(MerrowStream stream) {
    if (stream == nullptr) return;
    if (stream->buffer != nullptr) (void)FlushBuffer(*stream);
    delete[] stream->buffer;
    delete stream;
}

}  // extern "C"
