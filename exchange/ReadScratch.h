// Private: the reader's buffers, kept between lines so that reading a large
// file allocates nothing per line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"

namespace JwwGaibu {

// Splits one line into fields. The kept characters of all fields lie back to
// back in `chars`; field k is chars[bounds[k], bounds[k + 1]).
struct ReadScratch {
  static constexpr int32_t kMaxFields = 400;

  std::u16string chars;
  std::array<size_t, kMaxFields + 1> bounds{};
  int32_t count = 0;  // N of the last line split

  // Blanks and tabs separate until a quote (dropped) or "=" (kept) ends the
  // splitting; other control characters are dropped. Fields beyond
  // kMaxFields are dropped with the rest of the line.
  void Split(std::u16string_view line);

  // Empty for a field the line did not reach.
  std::u16string_view Field(int32_t k) const {
    if (k < 0 || k >= count) return {};
    return std::u16string_view(chars.data() + bounds[k], bounds[k + 1] - bounds[k]);
  }
};

}  // namespace JwwGaibu
