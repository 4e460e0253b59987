// Owners that release what an export acquired on every path out of it.
#ifndef QM_FILTER_CORE_GUARDS_H
#define QM_FILTER_CORE_GUARDS_H

#include "contracts/caldrun.h"
#include "filter/core/context.h"
#include "filter/core/zone_reader.h"

// Releases the context (through Caldrun's allocator, like everything in it)
// when the export returns.
class ContextGuard {
public:
    ContextGuard() = default;
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;
    ~ContextGuard() { ReleaseContext(context_); }

    // 0 or 12, as CreateContext.
    [[nodiscard]] int Create(const ZoneReaderList& readers) {
        return CreateContext(&context_, readers.data(), static_cast<uint32_t>(readers.size()));
    }

    FilterContext* get() const { return context_; }
    FilterContext* operator->() const { return context_; }

private:
    FilterContext* context_ = nullptr;
};

// Closes a file the context keeps (its input or output) when the export
// returns; Close ends it earlier, where the result still depends on it.
class FileGuard {
public:
    explicit FileGuard(CdrFile& file) : file_(file) {}
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;
    ~FileGuard() { Close(); }

    [[nodiscard]] bool Open(const char* path, const char* mode) {
        Close();
        file_ = CdrOpenFile(path, mode);
        return file_ != nullptr;
    }

    void Close() {
        CdrCloseFile(file_);
        file_ = nullptr;
    }

private:
    CdrFile& file_;
};

#endif
