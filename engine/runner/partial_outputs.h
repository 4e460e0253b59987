// Every output file that conversions have created and not yet finished, so
// that a run ended by a signal (SIGTERM, SIGHUP, SIGINT) can remove them all
// and leave no half-written text under any name.
//
// For the handler of such a signal: call RemovePartialOutputs(), then end the
// process (_exit). It may also let the run wind down instead: from then on no
// conversion creates an output, and one that finishes removes its own
// output and reports the document as interrupted, never as converted.
#ifndef QM_ENGINE_RUNNER_PARTIAL_OUTPUTS_H
#define QM_ENGINE_RUNNER_PARTIAL_OUTPUTS_H

#include <string>

namespace quillmark {

// Safe in a signal handler (it only removes files and takes no lock).
// Removes every partial output file and refuses every later one. Waits, a
// moment at most, for outputs being created at that instant, so that none
// appears after it returns.
void RemovePartialOutputs() noexcept;

// True once RemovePartialOutputs has run.
[[nodiscard]] bool PartialOutputsRemoved() noexcept;

// One output file from just before it is created until it is finished.
class PartialOutput {
public:
    PartialOutput() = default;
    PartialOutput(const PartialOutput&) = delete;
    PartialOutput& operator=(const PartialOutput&) = delete;
    ~PartialOutput() { (void)Forget(); }

    // Call before creating the file; false once the partial outputs have been
    // removed: the run is ending, create nothing.
    [[nodiscard]] bool BeginCreating();
    // After BeginCreating: the file was created at path (or was not, when
    // created is false); from now on a removal takes it.
    void Created(bool created, const std::wstring& path);
    // The file is finished or gone: no removal takes it any more. False when
    // a removal has taken it already.
    [[nodiscard]] bool Forget();

private:
    int slot_ = -1;
    bool creating_ = false;
};

}  // namespace quillmark

#endif
