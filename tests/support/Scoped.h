// Test knobs of the library for a scope: a setting that a function sets and
// whose previous value it returns (the fast paths, a worker's threshold or
// block) holds until the scope ends, and the previous value comes back.
#pragma once

#include <cstdint>

#include "platform/FastPaths.h"

template <class T>
class Scoped {
 public:
  Scoped(T (*set)(T), T value) : set_(set), old_(set(value)) {}
  ~Scoped() { set_(old_); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

 private:
  T (*set_)(T);
  T old_;
};

// Only the fast paths `on`, the others on their plain one-thread code.
class FastPathsFor : public Scoped<uint32_t> {
 public:
  explicit FastPathsFor(uint32_t on) : Scoped(platform::hooks::SetFastPaths, on) {}
};
