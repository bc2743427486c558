// The processors of the calling thread's affinity mask, which a process
// started under taskset or in a restricted cgroup set has on every thread.
#include <sched.h>
#include <unistd.h>

#include "platform/common/Internal.h"

namespace platform::detail {

int AffinityProcessors() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  const long online = sysconf(_SC_NPROCESSORS_ONLN);  // more than a cpu_set_t holds
  return online > 0 ? static_cast<int>(online) : 0;
}

}  // namespace platform::detail
