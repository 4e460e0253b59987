// The command line's own file handling: documents opened once and checked
// to be regular files, text files created without ever harming a file that
// is already there, and folder listings that say what each entry is.
// Failures give the system's error number, for messages that say why.
#ifndef QM_CLI_FILES_H
#define QM_CLI_FILES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quillmark::cli {

// A document held open while it is read. The reader gets a short path that
// names the open file (on Linux through /proc, so that paths of any length
// and names of any bytes reach it), or the path itself elsewhere.
class SourceFile {
public:
    enum class Problem { None, Missing, NotRegular, CannotOpen };

    SourceFile() = default;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile();

    // Opens without blocking (a FIFO never hangs the run) and checks the kind.
    [[nodiscard]] Problem Open(const std::wstring& path);
    // A document given on standard input, copied into a temporary file that
    // goes away with this object.
    [[nodiscard]] Problem OpenStandardInput();
    [[nodiscard]] int ErrorNumber() const { return error_number_; }
    // Empty when the path cannot be passed to the reader.
    [[nodiscard]] const std::string& ReaderPath() const { return reader_path_; }
    // Byte 0 of the document, its format version; -1 when unreadable.
    [[nodiscard]] int FirstByte() const { return first_byte_; }

private:
    int descriptor_ = -1;
    int error_number_ = 0;
    int first_byte_ = -1;
    std::string reader_path_;
    std::wstring temporary_path_;  // removed when closed
};

// A text file being written. A new file is created at its final name
// exclusively, so a file that appeared meanwhile is never written into;
// replacing one writes a fresh file of a unique name beside it and renames
// it over the old one only when it is complete.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { Discard(); }

    // False with EEXIST when not replacing and the file exists.
    [[nodiscard]] bool Create(const std::wstring& path, bool replace);
    [[nodiscard]] bool Write(const char* bytes, size_t length);
    // Closes the file and gives it its final name.
    [[nodiscard]] bool Commit();
    // Closes and removes whatever was written; the old file stays.
    void Discard();
    [[nodiscard]] int ErrorNumber() const { return error_number_; }

private:
    int descriptor_ = -1;
    int error_number_ = 0;
    std::wstring final_path_;
    std::wstring written_path_;  // the final path, or the temporary one beside it
};

// Writes all the bytes to a descriptor (standard output), retrying short
// writes; false with errno set on failure.
[[nodiscard]] bool WriteAll(int descriptor, const char* bytes, size_t length);

enum class EntryType { File, Folder, Other };

struct FolderEntry {
    std::wstring name;
    EntryType type;
};

// The folder's entries in the order the file system gives them, without "."
// and "..". The listing's own type is used where it has one; a symbolic link
// takes the type of what it points to.
[[nodiscard]] bool ListEntries(const std::wstring& folder, std::vector<FolderEntry>& entries, int& error_number);

// What tells one folder from another, however it was reached.
struct FolderIdentity {
    uint64_t device = 0;
    uint64_t index = 0;
    bool operator<(const FolderIdentity& other) const {
        return device != other.device ? device < other.device : index < other.index;
    }
};
[[nodiscard]] bool IdentifyFolder(const std::wstring& folder, FolderIdentity& identity);

enum class PathKind { Missing, File, Folder, Other };
[[nodiscard]] PathKind KindOfPath(const std::wstring& path);

// fopen for a path of any characters; null with errno set on failure.
[[nodiscard]] std::FILE* OpenStream(const std::wstring& path, const char* mode);

// Makes the folder and those above it.
[[nodiscard]] bool MakeFolders(const std::wstring& folder, int& error_number);

}  // namespace quillmark::cli

#endif
