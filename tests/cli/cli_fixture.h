// The command line end to end: the real dispatcher and filter on documents
// made by the document builder, run through the shell as the user runs it.
#ifndef QM_TESTS_CLI_CLI_FIXTURE_H
#define QM_TESTS_CLI_CLI_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "builder/cli/samples.h"
#include "builder/document_builder.h"
#include "tests/engine/support/scratch_folder.h"

// Resource limits (ulimit) mean what they say only outside the sanitizer
// build, which reserves address space and descriptors of its own.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define QM_LIMITS_APPLY 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define QM_LIMITS_APPLY 1
#endif
#endif

namespace quillmark::testing {

#if defined(_WIN32)
inline constexpr int kCannotStart = 9009;
#endif

inline std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Messages are text-mode lines: CR LF on Windows. This gives them with LF.
inline std::string Plain(std::string text) {
#if defined(_WIN32)
    std::erase(text, '\r');
#endif
    return text;
}

// A document's text with the platform's default line ends.
inline std::string Eol(const std::string& text) {
#if defined(_WIN32)
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
#else
    return text;
#endif
}

// A relative path with the platform's separators.
inline std::string Native(const std::string& relative) {
    return std::filesystem::path(relative).make_preferred().string();
}

// A path as the report writes it, inside a JSON string.
inline std::string JsonPath(const std::string& path) {
    std::string out;
    for (char c : path) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

class CliTest : public ::testing::Test {
protected:
    // The sample documents in docs/.
    CliTest() {
        std::filesystem::create_directories(scratch.path() / "docs");
        for (const awbuilder::Sample& sample : awbuilder::Samples())
            WriteDocument("docs/" + sample.file_name, sample.document);
    }

    void WriteDocument(const std::string& relative, const awbuilder::Document& document) const {
        std::filesystem::create_directories((scratch.path() / relative).parent_path());
        EXPECT_TRUE(document.WriteFile(Path(relative)));
    }

    static awbuilder::Document Note(const std::string& text) {
        awbuilder::Document document;
        document.AddTextZone({awbuilder::Text(text)});
        return document;
    }

    // Text, then a zone whose length word cuts it short.
    static awbuilder::Document Damaged() {
        awbuilder::Document document;
        document.AddTextZone({awbuilder::Text("Readable part."), awbuilder::ParagraphEnd()});
        document.AddTextZone({awbuilder::Text("Lost part.")}).entry.length = 3;
        return document;
    }

    std::string Path(const std::string& relative) const {
        return (scratch.path() / relative).make_preferred().string();
    }

    // Runs quillmark with the arguments; standard input is empty unless a
    // file of the scratch folder is named, standard output goes to a file
    // unless redirected elsewhere ("/dev/full").
    Outcome Run(const std::vector<std::string>& arguments, const std::string& input = "",
                const std::string& output_to = "") const {
        std::string command = Quoted(QM_QUILLMARK);
        for (const std::string& argument : arguments) command += ' ' + Quoted(argument);
        if (input.empty()) scratch.Write("no-input", "");
        // Files of their own for every run: under Wine at load, a file
        // rewritten at once could still be read as the last run left it.
        const std::string run = std::to_string(++runs_);
        command += " <" + Quoted(Path(input.empty() ? "no-input" : input));
        command += " >" + (output_to.empty() ? Quoted(Path("stdout-" + run)) : output_to) + " 2>" +
                   Quoted(Path("stderr-" + run));
        return Shell(command, "stdout-" + run, "stderr-" + run);
    }

    // A command line of the test's own, whose output goes to the files named.
    Outcome Shell(std::string command, const std::string& out = "stdout", const std::string& err = "stderr") const {
#if defined(_WIN32)
        command = Quoted(command);  // cmd /c drops the outer quotes
#endif
        Outcome outcome;
        int raw = std::system(command.c_str());
#if defined(_WIN32)
        // Wine now and then fails to start a process when many start at once:
        // the command interpreter itself (-1), or the program through it
        // (9009, its "cannot start it"). A missing program fails the second
        // time too.
        if (raw == -1 || raw == kCannotStart) raw = std::system(command.c_str());
        outcome.status = raw;
#else
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
        outcome.out = scratch.Read(out);
        outcome.err = Plain(scratch.Read(err));
        return outcome;
    }

    // Every file below the folder by its relative path (with '/').
    std::map<std::string, std::string> Tree(const std::string& relative) const {
        std::map<std::string, std::string> files;
        const std::filesystem::path root = scratch.path() / relative;
        if (!std::filesystem::exists(root)) return files;
        for (const auto& item : std::filesystem::recursive_directory_iterator(root))
            if (item.is_regular_file())
                files[std::filesystem::relative(item.path(), root).generic_string()] =
                    scratch.Read(relative + "/" + std::filesystem::relative(item.path(), root).generic_string());
        return files;
    }

    ScratchFolder scratch;

private:
    mutable int runs_ = 0;
};

}  // namespace quillmark::testing

#endif
