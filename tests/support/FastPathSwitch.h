// Runs a scope with only some of the library's fast paths, the others on
// their plain one-thread code; the previous set comes back afterwards.
#pragma once

#include <cstdint>

#include "platform/FastPaths.h"

class FastPathsFor {
 public:
  explicit FastPathsFor(uint32_t on) : old_(platform::hooks::SetFastPaths(on)) {}
  ~FastPathsFor() { platform::hooks::SetFastPaths(old_); }
  FastPathsFor(const FastPathsFor&) = delete;
  FastPathsFor& operator=(const FastPathsFor&) = delete;

 private:
  uint32_t old_;
};
