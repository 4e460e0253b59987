// Where a document's text is written until it is finished. A new output is
// created under its own name, exclusively, so that two runs writing into one
// folder never write into one file and a link planted at the name is never
// followed. An output that replaces an existing file is written under a
// partial name of its own beside it, made the same way, and takes the
// output's name in one rename once it is complete: the old file stays whole
// until then. Whatever is abandoned is removed, and only if it is still ours.
#ifndef QM_ENGINE_RUNNER_OUTPUT_FILE_H
#define QM_ENGINE_RUNNER_OUTPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/file_system.h"
#include "engine/runner/partial_outputs.h"

namespace quillmark {

class OutputFile {
public:
    enum class Outcome {
        Ready,       // path() is ours to write
        NameTaken,   // CreateNew: something has the output's name
        TooLong,     // the partial name would not fit native_capacity bytes
        Failed,      // see system_error()
        RunEnding,   // the partial outputs have been removed (a signal)
    };

    explicit OutputFile(size_t native_capacity) : native_capacity_(native_capacity) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { Abandon(); }

    // The output itself, created where no file of its name exists.
    [[nodiscard]] Outcome CreateNew(const std::wstring& output_path);
    // A partial file beside the output, under a name no other file has.
    [[nodiscard]] Outcome CreateBeside(const std::wstring& output_path);

    // Where the text goes.
    [[nodiscard]] const std::wstring& path() const { return path_; }

    // Gives the finished text the output's name. False, with the file
    // removed, when the rename failed (system_error() says why) or the
    // partial outputs were removed meanwhile.
    [[nodiscard]] bool Finish();
    // Removes the file, if it is still ours.
    void Abandon();

    [[nodiscard]] int32_t system_error() const { return system_error_; }

private:
    [[nodiscard]] Outcome Create(const std::wstring& path);

    size_t native_capacity_;
    std::wstring output_path_;
    std::wstring path_;
    platform::FileId id_;
    bool created_ = false;
    int32_t system_error_ = 0;
    PartialOutput partial_;
};

}  // namespace quillmark

#endif
