// Progress of a conversion on standard error: one line that updates in place
// on a terminal, a plain line per document where asked for elsewhere.
// Messages about documents and prompts take the same lock, so that they
// never cut through a progress line.
#ifndef QM_CLI_PROGRESS_H
#define QM_CLI_PROGRESS_H

#include <cstddef>
#include <mutex>
#include <string>

namespace quillmark::cli {

class Progress {
public:
    Progress(size_t total, bool shown, bool terminal) : total_(total), shown_(shown), terminal_(terminal) {}

    // One more document done: talk() says what there is to say about it,
    // then the progress line names it.
    template <typename Talk>
    void Done(const std::wstring& name, Talk talk) {
        std::lock_guard guard(lock_);
        ClearLine();
        talk();
        ShowDone(name);
    }
    // A file of the total was no document after all: the total counts documents.
    void PassedOver() {
        std::lock_guard guard(lock_);
        --total_;
    }
    // Ends the in-place line before the summary.
    void Finish();
    // Runs talk() with the progress line cleared.
    template <typename Talk>
    auto Interrupt(Talk talk) {
        std::lock_guard guard(lock_);
        ClearLine();
        return talk();
    }

private:
    void ShowDone(const std::wstring& name);
    void ClearLine();

    std::mutex lock_;
    size_t total_;
    size_t done_ = 0;
    bool shown_;
    bool terminal_;
    size_t shown_columns_ = 0;  // of the progress line on screen
};

}  // namespace quillmark::cli

#endif
