// The processors a worker thread may run on beside the caller's, and the
// test hook that stands in for them.
#include <atomic>

#include "platform/Platform.h"
#include "platform/common/Internal.h"

namespace platform {

namespace {
std::atomic<int> usable{0};  // 0: ask the system
}  // namespace

int UsableProcessors() {
  const int set = usable;
  if (set > 0) return set;
  const int n = detail::AffinityProcessors();
  return n > 0 ? n : 1;
}

int hooks::SetUsableProcessors(int n) {
  return usable.exchange(n < 0 ? 0 : n);
}

}  // namespace platform
