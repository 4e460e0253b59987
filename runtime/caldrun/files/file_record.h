// Caldrun's file records made from a file the operating system opened
// elsewhere in Caldrun (the temporary files of temp_name.cpp).
#ifndef QM_CALDRUN_FILES_FILE_RECORD_H
#define QM_CALDRUN_FILES_FILE_RECORD_H

#include "contracts/caldrun.h"
#include "runtime/caldrun/files/os_file.h"

namespace caldrun {

// A record that writes to os_file and closes it when closed; null (with
// os_file closed) when memory runs out.
[[nodiscard]] CdrFile AdoptFileForWriting(os::FileHandle os_file);

}  // namespace caldrun

#endif
