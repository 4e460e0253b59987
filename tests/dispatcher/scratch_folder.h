// The dispatcher tests' scratch folder: the shared one, with paths as the
// dispatcher takes them.
#ifndef QM_TESTS_DISPATCHER_SCRATCH_FOLDER_H
#define QM_TESTS_DISPATCHER_SCRATCH_FOLDER_H

#include <string>

#include "tests/support/scratch_folder.h"

class ScratchFolder : public test_support::ScratchFolder {
public:
    ScratchFolder() : test_support::ScratchFolder("drovix-test") {}

    // A path in the folder, as the dispatcher takes it.
    [[nodiscard]] std::string File(const std::string& name) const { return PathOf(name); }
};

#endif
