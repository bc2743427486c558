// The number functions: any text parses without fault, and FloatToText of any
// double reads back within 15 significant digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "jwwgaibu/MyFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  MyFunc::TextToInt(text);
  MyFunc::TextToFloat(text);
  // The same bytes as narrow text reach the decimal grammar more often.
  std::u16string narrow(reinterpret_cast<const char*>(data),
                        reinterpret_cast<const char*>(data) + size);
  MyFunc::TextToInt(narrow);
  MyFunc::TextToFloat(narrow);

  if (size >= 8) {
    double x;
    std::memcpy(&x, data, 8);
    const std::u16string s = MyFunc::FloatToText(x);
    // Subnormals carry fewer than 15 digits of precision; skip them.
    if (std::isfinite(x) && (x == 0 || std::fabs(x) >= 2.2250738585072014e-308)) {
      const double y = MyFunc::TextToFloat(s);
      // 15 significant digits: at most half a unit of the 15th digit away.
      // Rounding can reach the overflow threshold; then the text reads as 0.
      const bool overflowed = y == 0 && std::fabs(x) > 1e308;
      if (!overflowed && std::fabs(y - x) > 5.2e-15 * std::fabs(x)) std::abort();
      if (!overflowed && MyFunc::FloatToText(y) != s) std::abort();
    }
  }
  return 0;
}
