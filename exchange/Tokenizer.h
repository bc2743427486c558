// Private: the reader's line tokeniser. Its buffers are kept from line to
// line, so that reading a large file allocates nothing per line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextBytes.h"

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

// The same split on the bytes of a code page or UTF-8 line, before they are
// decoded: the fields that splitting the decoded line gives, as the bytes
// they decode from. Bytes from 0x80 up stand in runs (platform::RunEnd), each
// an ordinary part of its field: a lead byte takes the byte after it even
// when that is a blank, a tab, a quote or "=", which then neither separates
// nor ends the splitting. That holds when every run decodes to characters
// from U+0080 up (platform::CodePageRunsAboveAscii). Otherwise `runs` is
// false, and a line with a run before the splitting ends cannot be split
// here (false): its decoded text must be. A run after it ends is taken
// whole into the field with the bytes it took, control bytes included; the
// field's decoded text then drops the control characters it may hold.
struct ByteFields {
  static constexpr int32_t kMaxFields = LineFields::kMaxFields;

  std::string chars;
  const char* base = nullptr;
  std::array<size_t, kMaxFields> begin{};
  std::array<size_t, kMaxFields> end{};
  int32_t count = 0;

  bool Split(std::string_view line, const platform::LeadTable& lead, bool runs);
  bool SplitByCopy(std::string_view line, const platform::LeadTable& lead, bool runs);

  std::string_view Field(int32_t k) const {
    if (k < 0 || k >= count) return {};
    const size_t i = static_cast<size_t>(k);
    return std::string_view(base + begin[i], end[i] - begin[i]);
  }
};

// The usual entity line, four plain decimals separated by blanks, read
// without splitting: the values are those that splitting and TextToFloat
// give. False for any other line, which splitting then reads.
bool ScanFourDecimals(std::u16string_view line, double (&v)[4]);
// The same on a line's bytes.
bool ScanFourDecimals(std::string_view line, double (&v)[4]);

}  // namespace JwwGaibu
