// How many processors this process may run on: its affinity (taskset, a
// container's cpuset, a job object), not the machine's count.
#ifndef QM_ENGINE_PLATFORM_PROCESSORS_H
#define QM_ENGINE_PLATFORM_PROCESSORS_H

namespace quillmark::platform {

// At least 1.
[[nodiscard]] int UsableProcessors();

}  // namespace quillmark::platform

#endif
