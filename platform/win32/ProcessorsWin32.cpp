// The processors of the process's affinity mask (within its processor group).
#include <windows.h>

#include <bit>

#include "platform/common/Internal.h"

namespace platform::detail {

int AffinityProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
  return std::popcount(static_cast<unsigned long long>(process));
}

}  // namespace platform::detail
