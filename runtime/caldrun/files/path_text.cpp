/*
 * Keeps path lengths below QM_PATH_CAPACITY, by a bounded scan when measuring and by checking each
 * piece before its copy when joining.
 */
#include "runtime/caldrun/files/path_text.h"

#include <cstring>
#include <initializer_list>

#include "contracts/platform.h"

namespace caldrun {

std::ptrdiff_t FittingPathLength(const char* path) {
    if (path == nullptr) return -1;
    for (std::ptrdiff_t length = 0; length < QM_PATH_CAPACITY; ++length) {
        if (path[length] == '\0') return length;
    }
    return -1;
}

bool JoinIntoPathField(char* field, const char* first, const char* second, const char* third) {
    size_t used = 0;
    for (const char* piece : {first, second, third}) {
        if (piece == nullptr) continue;
        size_t length = std::strlen(piece);
        // As used stays below the capacity, the subtraction cannot wrap; with 10 bytes left, 9
        // characters fit beside the terminator and 10 do not.
        if (length >= QM_PATH_CAPACITY - used) {
            field[0] = '\0';
            return false;
        }
        std::memcpy(field + used, piece, length);
        used += length;
    }
    field[used] = '\0';
    return true;
}

}  // namespace caldrun
