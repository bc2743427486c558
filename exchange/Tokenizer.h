// Private: the reader's line tokeniser. Its buffers are kept from line to
// line, so that reading a large file allocates nothing per line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace JwwGaibu {

// Splits one line into fields. Field k is base[begin[k], end[k]): usually
// the line itself, or `chars` when characters had to be dropped from inside a
// field. Fields are valid until the next split and while the line lives.
struct LineFields {
  static constexpr int32_t kMaxFields = 400;

  std::u16string chars;
  const char16_t* base = nullptr;
  std::array<size_t, kMaxFields> begin{};
  std::array<size_t, kMaxFields> end{};
  int32_t count = 0;  // N of the last line split

  // Blanks and tabs separate until a quote (dropped) or "=" (kept) ends the
  // splitting; other control characters are dropped. Fields beyond
  // kMaxFields are dropped with the rest of the line.
  void Split(std::u16string_view line);
  // The same result, always built by copying the kept characters into `chars`.
  void SplitByCopy(std::u16string_view line);

  // Empty for a field the line did not reach.
  std::u16string_view Field(int32_t k) const {
    if (k < 0 || k >= count) return {};
    const size_t i = static_cast<size_t>(k);
    return std::u16string_view(base + begin[i], end[i] - begin[i]);
  }
};

// The usual entity line, four plain decimals separated by blanks, read
// without splitting: the values are those that splitting and TextToFloat
// give. False for any other line, which splitting then reads.
bool ScanFourDecimals(std::u16string_view line, double (&v)[4]);

}  // namespace JwwGaibu
