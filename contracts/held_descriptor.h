/* A path that names a descriptor this process holds open: /proc/self/fd/N on
 * Linux, the way the engine hands the documents it keeps open to readers that
 * take paths. A reader that reads through the descriptor (or a copy of it)
 * rather than opening the path again saves a walk through /proc and a new
 * open of the file. */
#ifndef QM_CONTRACTS_HELD_DESCRIPTOR_H
#define QM_CONTRACTS_HELD_DESCRIPTOR_H

#include <string.h>

/* The descriptor the path names, or -1 for any other path (always -1 where
 * the system has no such paths). */
static inline int QmDescriptorNamedBy(const char* path) {
#if defined(__linux__)
    static const char kPrefix[] = "/proc/self/fd/";
    const size_t prefix_length = sizeof kPrefix - 1;
    long descriptor = 0;
    const char* digit;
    if (path == NULL || strncmp(path, kPrefix, prefix_length) != 0 || path[prefix_length] == '\0') return -1;
    for (digit = path + prefix_length; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || descriptor > 1000000) return -1;
        descriptor = descriptor * 10 + (*digit - '0');
    }
    return (int)descriptor;
#else
    (void)path;
    return -1;
#endif
}

#endif
