// The named sample documents `awbuild --samples DIR` writes for the demo.
#ifndef QM_BUILDER_CLI_SAMPLES_H
#define QM_BUILDER_CLI_SAMPLES_H

#include <string>
#include <vector>

#include "builder/document_builder.h"

namespace awbuilder {

struct Sample {
    std::string file_name;
    Document document;
};

std::vector<Sample> Samples();

}  // namespace awbuilder

#endif
