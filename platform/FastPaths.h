// The library's fast paths and the one switch that turns them off. Each fast
// path (a worker thread, vector code, work done ahead) has the plain
// one-thread code beside it and gives exactly its bytes; tests and
// benchmarks run both and compare. The program never sets the switch.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// One bit each.
// OpenTempFile applies the lines on a worker thread.
inline constexpr uint32_t kReadWorker = 1u << 0;
// A line of four plain numbers is read without splitting.
inline constexpr uint32_t kFourNumbers = 1u << 1;
// TextToFloat reads a plain decimal without validating it.
inline constexpr uint32_t kPlainDecimal = 1u << 2;
// A short fixed-point number is formatted in registers.
inline constexpr uint32_t kShortNumbers = 1u << 3;
// The writer writes the lines from where they are stored, as the file's
// bytes, not each encoded anew.
inline constexpr uint32_t kStoredLines = 1u << 4;
// The output buffer indexes every sixteenth line, not each.
inline constexpr uint32_t kCompactLines = 1u << 5;
// A code page or UTF-8 file's lines are split on their bytes, their
// numbers read from the bytes and only their text fields decoded.
inline constexpr uint32_t kByteLines = 1u << 6;
// SSE2: a byte line's end is found sixteen bytes at a time.
inline constexpr uint32_t kLineScan = 1u << 7;
inline constexpr uint32_t kAllFastPaths = (1u << 8) - 1;

namespace detail {
inline std::atomic<uint32_t> fastPaths{kAllFastPaths};
}  // namespace detail

// Whether fast path `p` runs; otherwise its plain code does.
inline bool FastPathOn(uint32_t p) {
  return (detail::fastPaths.load(std::memory_order_relaxed) & p) != 0;
}

namespace hooks {
// The fast paths that run (all by default); 0 runs the plain one-thread code
// everywhere. Set between operations, not during one. Returns the previous set.
inline uint32_t SetFastPaths(uint32_t on) {
  return detail::fastPaths.exchange(on & kAllFastPaths);
}
}  // namespace hooks

}  // namespace platform
