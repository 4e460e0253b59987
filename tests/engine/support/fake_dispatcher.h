// A dispatcher that knows documents by file name: what kind they are and
// what their conversion gives. A conversion writes a small text file.
#ifndef QM_TESTS_ENGINE_SUPPORT_FAKE_DISPATCHER_H
#define QM_TESTS_ENGINE_SUPPORT_FAKE_DISPATCHER_H

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "contracts/result_codes.h"
#include "engine/dispatch/dispatcher.h"

namespace quillmark::testing {

// The defaults describe a document that is recognised and converts. The two results are
// independent: kind_result ends only GetFileKind, and text_result decides only GetText.
struct FakeDocument {
    int32_t kind_result = 0;
    std::string kind_name = "Apple Works WP";
    int32_t protection = 0;
    int32_t text_result = 0;
    bool writes_before_failing = false;  // a failing conversion that leaves a partial file
};

class FakeDispatcher final : public Dispatcher {
public:
    int32_t GetFileKind(const char* path, FileKindInfo& kind) override {
        // The hook runs before the lock is taken, so it can block one worker without stopping the
        // others, and can take the lock itself. The mutex is not recursive, so calling the hook
        // under it would deadlock such a hook.
        if (before_kind) before_kind(Resolved(path));
        std::lock_guard guard(lock);
        // Recorded before the look-up, so calls for unknown or failing documents are counted too.
        kind_calls.push_back(Resolved(path));
        const auto found = documents.find(NameOf(path));
        if (found == documents.end()) return QM_ERR_CANT_DETECT_FILE;
        if (found->second.kind_result != 0) return found->second.kind_result;
        // At most one byte less than the array is copied. A shorter name is padded with zeros,
        // while the last byte keeps what the caller's struct held.
        std::strncpy(kind.kind_name, found->second.kind_name.c_str(), sizeof kind.kind_name - 1);
        kind.protection = found->second.protection;
        return 0;
    }

    int32_t GetText(const char* source_path, const char* output_path, const ExtractOptions& options, OleErrCallback,
                    int32_t source_text_code) override {
        if (before_text) before_text(Resolved(source_path));
        std::lock_guard guard(lock);
        text_calls.push_back({Resolved(source_path), output_path});
        last_options = options;
        last_source_text_code = source_text_code;
        const auto found = documents.find(NameOf(source_path));
        const int32_t result = found == documents.end() ? QM_ERR_CANT_DETECT_FILE : found->second.text_result;
        // Success writes the file, and so does a scripted failure with writes_before_failing,
        // which lets a test check what becomes of a partial output. An unknown document writes
        // nothing. For a.cwk the content is "text of a.cwk".
        if (result == 0 || (found != documents.end() && found->second.writes_before_failing)) {
            std::FILE* out = std::fopen(output_path, "wb");
            // A path that cannot be opened replaces the scripted result, even a failing one.
            if (out == nullptr) return QM_ERR_CANT_CREATE;
            std::fprintf(out, "text of %s", NameOf(source_path).c_str());
            std::fclose(out);
        }
        return result;
    }

    int32_t GetTextToStream(const char*, MerrowStream, const ExtractOptions&, OleErrCallback, int32_t) override {
        return QM_ERR_NOT_SUPPORTED;
    }
    // The properties of the documents in `properties`; others are not supported.
    int32_t GetProperty(const char* source_path, const ExtractOptions& options, DocProperties& out, int32_t) override {
        std::lock_guard guard(lock);
        // Unlike the kind and text calls, this keeps the path as it was handed over, without
        // resolving an alias.
        property_calls.push_back(source_path);
        last_options = options;
        const auto found = properties.find(NameOf(source_path));
        if (found == properties.end()) return QM_ERR_NOT_SUPPORTED;
        out = found->second;
        return 0;
    }

    // The engine hands over an open document by its descriptor's alias:
    // the path of the file it names.
    static std::string Resolved(const std::string& path) {
#if !defined(_WIN32)
        if (path.starts_with("/proc/self/fd/")) {
            char target[4096] = {};
            // readlink adds no terminator, so the string is built from the returned length. If the
            // link cannot be read, the alias itself is returned.
            const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
            if (length > 0) return std::string(target, static_cast<size_t>(length));
        }
#endif
        return path;
    }

    // The key for the maps: an alias is resolved first, then everything up to the last slash or
    // backslash is dropped, so /tmp/x/a.cwk is found as a.cwk.
    static std::string NameOf(const std::string& path) {
        const std::string resolved = Resolved(path);
        const size_t slash = resolved.find_last_of("/\\");
        return slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    }

    struct TextCall {
        std::string source_path, output_path;
    };

    // Guards the maps and call records inside the overrides. The hooks are read without it, so set
    // them before any worker can call in.
    std::mutex lock;
    std::map<std::string, FakeDocument> documents;  // by file name
    std::function<void(const std::string& path)> before_kind;
    std::function<void(const std::string& source_path)> before_text;
    std::vector<std::string> kind_calls;
    std::vector<TextCall> text_calls;
    std::map<std::string, DocProperties> properties;  // by file name
    std::vector<std::string> property_calls;
    ExtractOptions last_options{};
    int32_t last_source_text_code = 0;
};

}  // namespace quillmark::testing

#endif
