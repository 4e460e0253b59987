// Buffered files. The filter reads most of a document one byte at a time and
// copies embedded documents one byte at a time, so a one-byte transfer must
// only touch the record's buffer; the operating system is asked once per
// buffer's worth of bytes.
#include <cstdlib>
#include <cstring>

#include "contracts/caldrun.h"
#include "runtime/caldrun/files/file_record.h"
#include "runtime/caldrun/files/os_file.h"
#include "runtime/caldrun/files/path_text.h"

namespace os = caldrun::os;

struct CdrFileRec {
    static constexpr size_t kBufferSize = 64 * 1024;

    os::FileHandle os_file;
    bool borrowed;  // os_file is another owner's, read here but never closed
    bool writing;
    // A write failed: the file's contents are no longer what the caller wrote,
    // so every later write fails as well.
    bool write_failed;
    // The system's error number of that first failed write.
    int32_t write_error;
    // File offset of buffer[0].
    int64_t buffer_offset;
    // Reading: the file's size once asked for, else -1. A document does not
    // change while it is read, and readers ask for its end again and again.
    int64_t read_size;
    // Reading: the next byte to hand out and the end of the valid bytes.
    size_t read_next;
    size_t read_end;
    // Writing: bytes waiting to be written.
    size_t write_fill;
    unsigned char buffer[kBufferSize];
};

namespace {

// Where the last file this thread read was when it was closed. A reader runs
// on its caller's thread, so its caller can learn from this how far the
// reader got in the document; the reader's own calls stay as they are.
thread_local int64_t last_read_position = -1;

[[nodiscard]] int64_t LogicalPosition(const CdrFileRec& file) {
    return file.buffer_offset + static_cast<int64_t>(file.writing ? file.write_fill : file.read_next);
}

void NoteWriteFailure(CdrFileRec& file) {
    if (!file.write_failed) file.write_error = os::LastError();
    file.write_failed = true;
}

[[nodiscard]] bool FlushWrites(CdrFileRec& file) {
    if (file.write_fill == 0) return true;
    bool written = !file.write_failed && os::WriteAll(file.os_file, file.buffer, file.write_fill);
    file.buffer_offset += static_cast<int64_t>(file.write_fill);
    file.write_fill = 0;
    if (!written) NoteWriteFailure(file);
    return written;
}

// Bytes copied into destination, stopping early at the end of the file or on
// a read failure.
[[nodiscard]] size_t ReadBuffered(CdrFileRec& file, unsigned char* destination, size_t wanted) {
    size_t copied = 0;
    while (copied < wanted) {
        size_t available = file.read_end - file.read_next;
        if (available > 0) {
            size_t piece = available < wanted - copied ? available : wanted - copied;
            std::memcpy(destination + copied, file.buffer + file.read_next, piece);
            file.read_next += piece;
            copied += piece;
            continue;
        }
        file.buffer_offset += static_cast<int64_t>(file.read_end);
        file.read_next = file.read_end = 0;
        size_t remaining = wanted - copied;
        if (remaining >= CdrFileRec::kBufferSize) {
            // Large reads skip the buffer rather than copy through it.
            int64_t got = os::ReadAt(file.os_file, file.buffer_offset, destination + copied, remaining);
            if (got <= 0) break;
            file.buffer_offset += got;
            copied += static_cast<size_t>(got);
        } else {
            int64_t got = os::ReadAt(file.os_file, file.buffer_offset, file.buffer, CdrFileRec::kBufferSize);
            if (got <= 0) break;
            file.read_end = static_cast<size_t>(got);
        }
    }
    return copied;
}

// Makes the next count bytes lie together in the buffer, as far as the file
// holds them: what is left of the buffer moves to its start, and reads fill
// it up after that. Gives how many lie there.
[[nodiscard]] size_t GatherInBuffer(CdrFileRec& file, size_t count) {
    size_t available = file.read_end - file.read_next;
    if (available >= count) return count;
    std::memmove(file.buffer, file.buffer + file.read_next, available);
    file.buffer_offset += static_cast<int64_t>(file.read_next);
    file.read_next = 0;
    file.read_end = available;
    while (file.read_end < count) {
        int64_t got = os::ReadAt(file.os_file, file.buffer_offset + static_cast<int64_t>(file.read_end),
                                 file.buffer + file.read_end, CdrFileRec::kBufferSize - file.read_end);
        if (got <= 0) break;
        file.read_end += static_cast<size_t>(got);
    }
    return file.read_end < count ? file.read_end : count;
}

// False when a write failed: the file has then lost bytes and no longer
// holds what the caller wrote, so the whole call counts as failed.
[[nodiscard]] bool WriteBuffered(CdrFileRec& file, const unsigned char* source, size_t size) {
    size_t accepted = 0;
    while (accepted < size && !file.write_failed) {
        size_t remaining = size - accepted;
        if (file.write_fill == 0 && remaining >= CdrFileRec::kBufferSize) {
            // Large writes skip the buffer rather than copy through it.
            if (os::WriteAll(file.os_file, source + accepted, remaining)) {
                file.buffer_offset += static_cast<int64_t>(remaining);
            } else {
                NoteWriteFailure(file);
            }
            break;
        }
        size_t room = CdrFileRec::kBufferSize - file.write_fill;
        size_t piece = room < remaining ? room : remaining;
        std::memcpy(file.buffer + file.write_fill, source + accepted, piece);
        file.write_fill += piece;
        accepted += piece;
        if (file.write_fill == CdrFileRec::kBufferSize) (void)FlushWrites(file);
    }
    return !file.write_failed;
}

// Size of the file with everything written so far.
[[nodiscard]] int64_t FileSize(CdrFileRec& file) {
    if (file.writing) return FlushWrites(file) ? os::FileSize(file.os_file) : -1;
    if (file.read_size < 0) file.read_size = os::FileSize(file.os_file);
    return file.read_size;
}

[[nodiscard]] bool MoveWithinReadBuffer(CdrFileRec& file, int64_t target) {
    if (file.writing || target < file.buffer_offset ||
        target > file.buffer_offset + static_cast<int64_t>(file.read_end)) {
        return false;
    }
    file.read_next = static_cast<size_t>(target - file.buffer_offset);
    return true;
}

// Reads say where they read from, so only a file being written has a system
// position to move.
[[nodiscard]] bool MoveTo(CdrFileRec& file, int64_t target) {
    if (file.writing && (!FlushWrites(file) || os::SeekFile(file.os_file, target, os::SeekOrigin::Start) < 0))
        return false;
    file.read_next = file.read_end = 0;
    file.buffer_offset = target;
    return true;
}

[[nodiscard]] bool ValidTransfer(const void* buffer, int32_t item_size, int32_t count, CdrFile file) {
    return buffer != nullptr && item_size > 0 && count > 0 && file != nullptr;
}

[[nodiscard]] size_t TransferSize(int32_t item_size, int32_t count) {
    return static_cast<size_t>(item_size) * static_cast<size_t>(count);
}

void InitializeFile(CdrFileRec& file, os::FileHandle os_file, bool borrowed, bool writing) {
    file.os_file = os_file;
    file.borrowed = borrowed;
    file.writing = writing;
    file.write_failed = false;
    file.write_error = 0;
    file.buffer_offset = 0;
    file.read_size = -1;
    file.read_next = file.read_end = 0;
    file.write_fill = 0;
}

// The general paths, kept out of line so that the one-byte paths above them
// stay a handful of instructions.
[[gnu::noinline]] int32_t ReadItems(void* buffer, int32_t item_size, int32_t count, CdrFile file) {
    if (!ValidTransfer(buffer, item_size, count, file) || file->writing) return 0;
    size_t copied = ReadBuffered(*file, static_cast<unsigned char*>(buffer), TransferSize(item_size, count));
    return static_cast<int32_t>(copied / static_cast<size_t>(item_size));
}

[[gnu::noinline]] int32_t WriteItems(const void* buffer, int32_t item_size, int32_t count, CdrFile file) {
    if (!ValidTransfer(buffer, item_size, count, file) || !file->writing) return 0;
    return WriteBuffered(*file, static_cast<const unsigned char*>(buffer), TransferSize(item_size, count)) ? count : 0;
}

}  // namespace

CdrFile caldrun::AdoptFileForWriting(os::FileHandle os_file) {
    auto* file = static_cast<CdrFileRec*>(std::malloc(sizeof(CdrFileRec)));
    if (file == nullptr) {
        os::CloseFile(os_file);
        return nullptr;
    }
    InitializeFile(*file, os_file, false, true);
    return file;
}

extern "C" {

CdrFile QM_CALL CdrOpenFile(const char* path, const char* mode) {
    if (caldrun::FittingPathLength(path) < 0 || mode == nullptr) return nullptr;
    bool writing;
    if (std::strcmp(mode, "rb") == 0) {
        writing = false;
    } else if (std::strcmp(mode, "wb") == 0) {
        writing = true;
    } else {
        return nullptr;
    }
    auto* file = static_cast<CdrFileRec*>(std::malloc(sizeof(CdrFileRec)));
    if (file == nullptr) return nullptr;
    bool borrowed = false;
    os::FileHandle os_file = writing ? os::CreateOrTruncate(path) : os::OpenForReading(path, borrowed);
    if (os_file == os::kNoFile) {
        std::free(file);
        return nullptr;
    }
    InitializeFile(*file, os_file, borrowed, writing);
    return file;
}

int32_t QM_CALL CdrFlushFile(CdrFile file) {
    if (file == nullptr) return os::LastError();
    if (file->writing) (void)FlushWrites(*file);
    return file->write_failed ? file->write_error : 0;
}

int32_t QM_CALL CdrIsSameFile(const char* first, const char* second) {
    if (caldrun::FittingPathLength(first) < 0 || caldrun::FittingPathLength(second) < 0) return 0;
    return os::SameFile(first, second) ? 1 : 0;
}

void QM_CALL CdrCloseFile(CdrFile file) {
    if (file == nullptr) return;
    if (file->writing) (void)FlushWrites(*file);
    if (!file->writing) last_read_position = LogicalPosition(*file);
    if (!file->borrowed) os::CloseFile(file->os_file);
    std::free(file);
}

int64_t QM_CALL CdrLastReadPosition(void) { return last_read_position; }

int32_t QM_CALL CdrRead(void* buffer, int32_t item_size, int32_t count, CdrFile file) {
    // The filter's usual call: one byte that is already in the buffer. A file
    // open for writing never has buffered bytes to read.
    if (item_size == 1 && count == 1 && buffer != nullptr && file != nullptr && file->read_next < file->read_end) {
        *static_cast<unsigned char*>(buffer) = file->buffer[file->read_next++];
        return 1;
    }
    return ReadItems(buffer, item_size, count, file);
}

int32_t QM_CALL CdrReadInPlace(CdrFile file, int32_t count, const void** bytes) {
    if (bytes == nullptr) return 0;
    *bytes = nullptr;
    if (file == nullptr || file->writing || count < 1) return 0;
    if (static_cast<size_t>(count) > CdrFileRec::kBufferSize) return -1;
    const size_t there = GatherInBuffer(*file, static_cast<size_t>(count));
    if (there == 0) return 0;
    *bytes = file->buffer + file->read_next;
    file->read_next += there;
    return static_cast<int32_t>(there);
}

int32_t QM_CALL CdrWrite(const void* buffer, int32_t item_size, int32_t count, CdrFile file) {
    // The usual call while copying an embedded document: one byte with room
    // for it, leaving the flush of a full buffer to the general path.
    if (item_size == 1 && count == 1 && buffer != nullptr && file != nullptr && file->writing && !file->write_failed &&
        file->write_fill + 1 < CdrFileRec::kBufferSize) {
        file->buffer[file->write_fill++] = *static_cast<const unsigned char*>(buffer);
        return 1;
    }
    return WriteItems(buffer, item_size, count, file);
}

int32_t QM_CALL CdrSeek(CdrFile file, int32_t offset, int32_t origin) {
    if (file == nullptr) return -1;
    int64_t target;
    if (origin == 0) {
        target = offset;
    } else if (origin == CDR_SEEK_CURRENT) {
        target = LogicalPosition(*file) + offset;
    } else if (origin == 2) {
        int64_t size = FileSize(*file);
        if (size < 0) return -1;
        target = size + offset;
    } else {
        return -1;
    }
    if (target < 0) return -1;
    if (MoveWithinReadBuffer(*file, target)) return 0;
    return MoveTo(*file, target) ? 0 : -1;
}

}  // extern "C"
