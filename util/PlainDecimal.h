// The plain decimal scanner behind MyFunc::ScanPlainDecimal, for any code
// unit: UTF-16 in the library, bytes in the benchmark tool that measures the
// least work of a read. Internal to the library and the benchmarks; not part
// of MyFunc's public interface.
#pragma once

#include <cstdint>

namespace MyFunc::plain {

inline constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// What MyFunc::ScanPlainDecimal documents, on units of type Unit. Always
// inlined: the four-number scan calls it for most numbers of a drawing.
template <class Unit>
[[gnu::always_inline]] inline bool ScanDecimal(const Unit*& p, const Unit* end, double& value) {
  const auto digit = [](Unit c) { return c >= Unit('0') && c <= Unit('9'); };
  const Unit* q = p;
  const bool negative = q != end && *q == Unit('-');
  if (negative) ++q;
  uint64_t mantissa = 0;
  int digits = 0;
  int fraction = 0;
  for (; q != end && digit(*q); ++q, ++digits) mantissa = mantissa * 10 + (*q - Unit('0'));
  if (q != end && *q == Unit('.')) {
    for (++q; q != end && digit(*q); ++q, ++digits, ++fraction) {
      mantissa = mantissa * 10 + (*q - Unit('0'));
    }
  }
  // An integer below 2^53 divided by an exact power of ten is correctly rounded.
  if (digits == 0 || digits > 19 || mantissa > (uint64_t{1} << 53)) return false;
  if (fraction > 22) return false;
  const double v = static_cast<double>(mantissa) / kPow10[fraction];
  value = negative ? -v : v;
  p = q;
  return true;
}

}  // namespace MyFunc::plain
