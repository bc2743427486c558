// Number texts: integers and doubles to and from UTF-16 text, independent of
// the locale. Every number of the exchange file passes through these.
#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "jwwgaibu/MyFunc.h"
#include "platform/FastPaths.h"
#include "util/NumberBytes.h"
#include "util/PlainDecimal.h"

namespace MyFunc {

namespace {

// The number functions read UTF-16 units, or bytes as the units they widen
// to (a byte from 0x80 up is no ASCII character, as such a unit is not).
template <class Unit>
constexpr bool IsDigit(Unit c) {
  return c >= Unit('0') && c <= Unit('9');
}

template <class Unit>
int HexDigitValue(Unit c) {
  if (c >= Unit('0') && c <= Unit('9')) return c - Unit('0');
  if (c >= Unit('a') && c <= Unit('f')) return c - Unit('a') + 10;
  if (c >= Unit('A') && c <= Unit('F')) return c - Unit('A') + 10;
  return -1;
}

// Parses a nonzero finite double's to_chars scientific text ("d.ddde-XX") into
// its significant digits and decimal exponent.
int ParseScientific(const char* begin, const char* end, char* digits, int& exponent) {
  const char* e = end - 4;  // the exponent is "e-XX" or "e-XXX"
  if (*e != 'e') --e;
  digits[0] = begin[0];
  int n = 1;
  if (e - begin > 2) {  // "d.ddd"
    n = static_cast<int>(e - begin) - 1;
    std::memcpy(digits + 1, begin + 2, static_cast<size_t>(n - 1));
  }
  int value = 0;
  for (const char* p = e + 2; p < end; ++p) value = value * 10 + (*p - '0');
  exponent = e[1] == '-' ? -value : value;
  return n;
}

template <class CharT>
CharT* Widen(CharT* out, const char* text, int length) {
  for (int i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(text[i]);
  return out + length;
}

template <class CharT>
CharT* Fill(CharT* out, CharT c, int count) {
  for (int i = 0; i < count; ++i) out[i] = c;
  return out + count;
}

// Adds one unit in the last of `n` digits. Returns true when the carry ran
// out of the leading digit; the digits are then "1000...".
bool IncrementDigits(char* digits, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits[0] = '1';
  return true;
}

constexpr uint64_t kTwo53 = uint64_t{1} << 53;

// True when a == n * 10^p exactly (n odd, 16 digits): a lies exactly halfway
// between two 15-digit decimals.
bool IsExactDecimal(double a, uint64_t n, int p) {
  if (p >= 0) {
    uint64_t m = n;
    for (int i = 0; i < p; ++i) {
      if (m >= kTwo53) return false;
      m *= 5;
    }
    return m < kTwo53 && a == std::ldexp(static_cast<double>(m), p);
  }
  const int q = -p;
  if (q > 27) return false;
  uint64_t pow5 = 1;
  for (int i = 0; i < q; ++i) pow5 *= 5;
  if (n % pow5 != 0) return false;
  const uint64_t m = n / pow5;
  return m < kTwo53 && a == std::ldexp(static_cast<double>(m), -q);
}

using plain::kPow10;

// Eight decimal digits of v < 10^8 as ASCII, the first digit in the lowest
// byte: halves, quarters and digits split side by side in one word.
uint64_t EightDigits(uint64_t v) {
  const uint64_t halves = v / 10000 | (v % 10000) << 32;
  uint64_t quarters = (halves * 10486 >> 20) & 0x0000007F0000007F;  // / 100
  quarters |= (halves - quarters * 100) << 16;
  uint64_t digits = (quarters * 103 >> 10) & 0x000F000F000F000F;  // / 10
  digits |= (quarters - digits * 10) << 8;
  return digits | 0x3030303030303030;
}

// Stores the eight bytes of v, the lowest first.
void StoreBytes(char* out, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &v, sizeof v);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(v >> (8 * i));
  }
}

// Most drawing numbers are a whole number of ten-thousandths: a below 1e8 for
// which a * 10^4 rounded to an integer r converts back to a. r / 10^4 is
// then a's 15-digit decimal (a lies within half a unit of its last place of
// it, far less than half a step of 15 digits), written as the whole part
// and up to four decimals without trailing zeros. Returns 0 for any other a
// (positive, finite); at most 13 of the bytes at out are written.
size_t FormatFourDecimals(double a, char* out) {
  if (!(a < 1e8)) return 0;
  const auto r = static_cast<int64_t>(a * 1e4 + 0.5);
  if (r == 0 || static_cast<double>(r) / 1e4 != a) return 0;
  const auto u = static_cast<uint64_t>(r);
  const uint64_t whole = u / 10000, decimals = u % 10000;
  // The whole part's digits without leading zeros, and the four decimals,
  // the first digit of each in the lowest byte.
  uint64_t digits = EightDigits(whole);
  const int zeros = whole == 0 ? 7 : std::countr_zero(digits ^ 0x3030303030303030) / 8;
  digits >>= 8 * zeros;
  const int length = 8 - zeros;
  StoreBytes(out, digits);
  if (decimals == 0) return static_cast<size_t>(length);
  const auto high = static_cast<uint32_t>(decimals / 100), low = static_cast<uint32_t>(decimals % 100);
  const uint32_t four =
      (high / 10 | (high % 10) << 8 | (low / 10) << 16 | (low % 10) << 24) | 0x30303030u;
  const int trailing = std::countl_zero(four ^ 0x30303030u) / 8;
  out[length] = '.';
  for (int i = 0; i < 4; ++i) out[length + 1 + i] = static_cast<char>(four >> (8 * i));
  return static_cast<size_t>(length + 5 - trailing);
}

// The usual drawing number, with at most 15 significant digits and written
// without an exponent, in a few operations. a * 10^k rounded to an integer r
// of 15 digits is the 15-digit decimal nearest to a, and it is a's text
// exactly when r / 10^k converts back to a (two 15-digit decimals never share
// a double); the product is within 0.2 of that decimal, so rounding finds it.
// Writes a's text (at most 20 bytes; 21 bytes of room are used) and returns
// its length, or returns 0 for every other number. The text is put together
// in registers: reading back bytes just stored in pieces stalls the processor.
size_t FormatShortFixed(double a, char* out) {
  if (const size_t n = FormatFourDecimals(a, out)) return n;
  constexpr int64_t kLow = 100000000000000, kHigh = 1000000000000000;
  // floor(log10(a)) or one less, from the binary exponent (log10 2 ~ 1233 / 4096).
  const int binary = static_cast<int>((std::bit_cast<uint64_t>(a) >> 52) & 0x7FF) - 1023;
  const int e = (binary * 1233) >> 12;
  int k = 14 - e;
  if (k < 0 || k > 18) return 0;  // 1e15 and up, or below 1e-4: exponent form
  int64_t r = static_cast<int64_t>(a * kPow10[k] + 0.5);
  if (r >= kHigh && k > 0) {
    --k;
    r = static_cast<int64_t>(a * kPow10[k] + 0.5);
  }
  if (r < kLow || r >= kHigh || static_cast<double>(r) / kPow10[k] != a) return 0;
  // r's 15 digits, byte i digit i: eight in `first`, seven in `rest`.
  const auto u = static_cast<uint64_t>(r);
  const uint64_t high = EightDigits(u / 100000000), low = EightDigits(u % 100000000);
  const uint64_t first = high >> 8 | low << 56, rest = low >> 8;
  constexpr uint64_t kZeros = 0x3030303030303030;
  const int lowZeros = std::countl_zero(low ^ kZeros) / 8;  // 8 when all are
  const int trailing = lowZeros + (lowZeros == 8 ? std::countl_zero(high ^ kZeros) / 8 : 0);
  if (k >= 15) {  // "0.", k - 15 zeros, the digits without their trailing zeros
    const int zeros = k - 15;
    StoreBytes(out, 0x3030303030302E30);  // "0.000000"
    StoreBytes(out + 2 + zeros, first);
    StoreBytes(out + 10 + zeros, rest);
    return static_cast<size_t>(2 + zeros + 15 - trailing);
  }
  // The point goes after the `whole` digits; the decimals lose their trailing zeros.
  const int whole = 15 - k;
  const int decimals = std::max(k - trailing, 0);
  uint64_t lo = first, hi = rest;
  if (whole < 8) {
    const uint64_t kept = (uint64_t{1} << (8 * whole)) - 1;
    hi = hi << 8 | lo >> 56;
    lo = (lo & kept) | uint64_t{'.'} << (8 * whole) | (lo & ~kept) << 8;
  } else {
    const uint64_t kept = (uint64_t{1} << (8 * (whole - 8))) - 1;
    hi = (hi & kept) | uint64_t{'.'} << (8 * (whole - 8)) | (hi & ~kept) << 8;
  }
  StoreBytes(out, lo);
  StoreBytes(out + 8, hi);
  return static_cast<size_t>(whole + (decimals > 0 ? 1 + decimals : 0));
}

size_t FormatShortFixed(double a, char16_t* out) {
  char text[24];
  const size_t n = FormatShortFixed(a, text);
  Widen(out, text, static_cast<int>(n));
  return n;
}

// Writes |a| (finite, nonzero) rounded half up to 15 significant digits.
// Returns the digit count without trailing zeros; `exponent` is the decimal
// exponent of the first digit.
int RoundTo15Digits(double a, char* digits, int& exponent) {
  char text[40];
  if (a < DBL_MIN) {
    // Subnormals carry fewer than 15 digits, so their shortest digits are no
    // 15-digit rounding. They are never exact ties.
    const auto r = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, 14);
    ParseScientific(text, r.ptr, digits, exponent);
    int n = 15;
    while (n > 1 && digits[n - 1] == '0') --n;
    return n;
  }
  // For normal doubles the shortest round-trip digits, when 15 or fewer, are
  // the 15-digit rounding: 15-digit decimals lie more than 4 units apart.
  auto r = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific);
  int n = ParseScientific(text, r.ptr, digits, exponent);
  if (n > 15) {
    // The shortest round-trip digits decide the rounding unless they sit
    // exactly on the halfway mark, where x itself may lie either side of it.
    bool halfway = digits[15] == '5';
    for (int i = 16; i < n && halfway; ++i) halfway = digits[i] == '0';
    if (!halfway) {
      if (digits[15] >= '5' && IncrementDigits(digits, 15)) ++exponent;
    } else {
      uint64_t tie = 0;
      for (int i = 0; i < 16; ++i) tie = tie * 10 + static_cast<uint64_t>(digits[i] - '0');
      if (IsExactDecimal(a, tie, exponent - 15)) {
        if (IncrementDigits(digits, 15)) ++exponent;
      } else {
        // Not a tie: the correctly rounded 15 digits are the answer.
        r = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, 14);
        ParseScientific(text, r.ptr, digits, exponent);
      }
    }
    n = 15;
  }
  while (n > 1 && digits[n - 1] == '0') --n;
  return n;
}

// Writes the general number format of `value` into `out` (kFloatTextMax units).
template <class CharT>
size_t FormatFloat(double value, CharT* out) {
  CharT* p = out;
  if (std::isnan(value)) return static_cast<size_t>(Widen(p, "NAN", 3) - out);
  if (std::signbit(value) && value != 0) *p++ = CharT('-');
  if (std::isinf(value)) return static_cast<size_t>(Widen(p, "INF", 3) - out);
  if (value == 0) {
    *p = CharT('0');
    return 1;
  }
  if (platform::FastPathOn(platform::kShortNumbers)) {
    if (const size_t n = FormatShortFixed(std::fabs(value), p))
      return static_cast<size_t>(p - out) + n;
  }
  char digits[24];
  int x = 0;
  const int n = RoundTo15Digits(std::fabs(value), digits, x);
  if (x >= 15 || x <= -5) {
    *p++ = static_cast<CharT>(digits[0]);
    if (n > 1) {
      *p++ = CharT('.');
      p = Widen(p, digits + 1, n - 1);
    }
    *p++ = CharT('E');
    if (x < 0) *p++ = CharT('-');
    char exponent[4];
    p = Widen(
        p, exponent,
        static_cast<int>(std::to_chars(exponent, exponent + 4, x < 0 ? -x : x).ptr - exponent));
  } else if (x >= 0) {
    const int whole = x + 1;
    if (n <= whole) {
      p = Widen(p, digits, n);
      p = Fill(p, CharT('0'), whole - n);
    } else {
      p = Widen(p, digits, whole);
      *p++ = CharT('.');
      p = Widen(p, digits + whole, n - whole);
    }
  } else {
    *p++ = CharT('0');
    *p++ = CharT('.');
    p = Fill(p, CharT('0'), -x - 1);
    p = Widen(p, digits, n);
  }
  return static_cast<size_t>(p - out);
}

// Converts the validated ASCII number text in `text` with from_chars.
template <class Unit>
double ParseValidated(std::basic_string_view<Unit> text, bool negative, char* buffer) {
  size_t length = 0;
  if (negative) buffer[length++] = '-';
  for (const Unit c : text) buffer[length++] = static_cast<char>(c);
  double value = 0;
  const auto r = std::from_chars(buffer, buffer + length, value);
  if (r.ec != std::errc() || r.ptr != buffer + length) return 0;
  return value;
}

// True when the validated number text (no sign) denotes a value above
// 1.7976931348623157e308: the texts that round to the largest double from
// above that bound are errors too.
template <class Unit>
bool AboveLargestDecimal(std::basic_string_view<Unit> number) {
  constexpr std::string_view kLargest = "17976931348623157";  // 0.17976931348623157e309
  size_t end = 0;
  while (end < number.size() && number[end] != Unit('e') && number[end] != Unit('E')) ++end;
  // The value is 0.D x 10^(integerDigits - leadingZeros + exponent), D the
  // digits without their leading zeros.
  int64_t integerDigits = 0, leadingZeros = 0;
  bool point = false, significant = false;
  for (size_t i = 0; i < end; ++i) {
    if (number[i] == Unit('.')) {
      point = true;
      continue;
    }
    if (!point) ++integerDigits;
    if (!significant && number[i] == Unit('0')) {
      ++leadingZeros;
      continue;
    }
    significant = true;
  }
  if (!significant) return false;
  int64_t exponent = 0;
  bool negative = false;
  for (size_t i = end + 1; i < number.size(); ++i) {
    if (number[i] == Unit('-') || number[i] == Unit('+')) {
      negative = number[i] == Unit('-');
      continue;
    }
    exponent = std::min<int64_t>(exponent * 10 + (number[i] - Unit('0')), 1000000000);
  }
  const int64_t scale = integerDigits - leadingZeros + (negative ? -exponent : exponent);
  if (scale != 309) return scale > 309;
  size_t k = 0;
  for (size_t i = 0; i < end; ++i) {
    if (number[i] == Unit('.')) continue;
    if (leadingZeros > 0) {
      --leadingZeros;
      continue;
    }
    if (k == kLargest.size()) {
      if (number[i] != u'0') return true;
      continue;
    }
    const Unit bound = static_cast<Unit>(kLargest[k++]);
    if (number[i] != bound) return number[i] > bound;
  }
  return false;
}

template <class Unit>
int32_t IntOf(std::basic_string_view<Unit> text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && text[i] == Unit(' ')) ++i;
  bool negative = false;
  if (i < n && (text[i] == Unit('-') || text[i] == Unit('+'))) {
    negative = text[i] == Unit('-');
    ++i;
  }
  if (i >= n) return 0;

  bool hex = false;
  if (text[i] == Unit('$') || text[i] == Unit('x') || text[i] == Unit('X')) {
    hex = true;
    ++i;
  } else if (text[i] == Unit('0') && i + 1 < n &&
             (text[i + 1] == Unit('x') || text[i + 1] == Unit('X'))) {
    hex = true;
    i += 2;
  }
  if (i >= n) return 0;

  uint64_t value = 0;
  if (hex) {
    for (; i < n; ++i) {
      const int d = HexDigitValue(text[i]);
      if (d < 0) return 0;
      value = value * 16 + static_cast<uint64_t>(d);
      if (value > 0xFFFFFFFFu) return 0;
    }
    // Taken as 32-bit two's complement, then negated for "-".
    uint32_t bits = static_cast<uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) return 0;
    value = value * 10 + static_cast<uint64_t>(text[i] - Unit('0'));
    if (value > 2147483648u) return 0;
  }
  if (negative) return static_cast<int32_t>(-static_cast<int64_t>(value));
  if (value > 2147483647u) return 0;
  return static_cast<int32_t>(value);
}

template <class Unit>
double FloatOf(std::basic_string_view<Unit> text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && text[i] == Unit(' ')) ++i;
  // Most numbers in a drawing have few digits and no exponent.
  const Unit* p = text.data() + i;
  double fast = 0;
  if (platform::FastPathOn(platform::kPlainDecimal) &&
      plain::ScanDecimal(p, text.data() + n, fast) && p == text.data() + n)
    return fast;

  bool negative = false;
  if (i < n && (text[i] == Unit('-') || text[i] == Unit('+'))) {
    negative = text[i] == Unit('-');
    ++i;
    if (i >= n) return 0;
  }
  const size_t start = i;
  bool mantissaDigits = false;
  while (i < n && IsDigit(text[i])) ++i, mantissaDigits = true;
  if (i < n && text[i] == Unit('.')) {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, mantissaDigits = true;
  }
  if (i < n && (text[i] == Unit('e') || text[i] == Unit('E'))) {
    ++i;
    if (i < n && (text[i] == Unit('-') || text[i] == Unit('+'))) ++i;
    const size_t exponentStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    if (i == exponentStart) return 0;
  }
  if (i != n || !mantissaDigits) return 0;

  // from_chars wants ASCII and no "+"; the number text is plain ASCII now.
  const std::basic_string_view<Unit> number = text.substr(start);
  char buffer[128];
  double value = 0;
  if (number.size() < sizeof buffer) {
    value = ParseValidated(number, negative, buffer);
  } else {
    try {
      std::string large(number.size() + 1, '\0');
      value = ParseValidated(number, negative, large.data());
    } catch (...) {
      return 0;
    }
  }
  if (std::fabs(value) == DBL_MAX && AboveLargestDecimal(number)) return 0;
  return value;
}

}  // namespace

int32_t TextToInt(std::u16string_view text) {
  return IntOf(text);
}

double TextToFloat(std::u16string_view text) {
  return FloatOf(text);
}

int32_t bytes::TextToInt(std::string_view text) {
  return IntOf(text);
}

double bytes::TextToFloat(std::string_view text) {
  return FloatOf(text);
}

std::u16string IntToText(int32_t value) {
  std::u16string out;
  AppendIntText(out, value);
  return out;
}

void AppendIntText(std::u16string& out, int32_t value) {
  char text[16];
  char16_t wide[16];
  const auto r = std::to_chars(text, text + sizeof text, value);
  out.append(wide, Widen(wide, text, static_cast<int>(r.ptr - text)));
}

bool ScanPlainDecimal(const char16_t*& p, const char16_t* end, double& value) {
  return plain::ScanDecimal(p, end, value);
}

std::u16string FloatToText(double value) {
  std::u16string out;
  AppendFloatText(out, value);
  return out;
}

void AppendFloatText(std::u16string& out, double value) {
  char16_t text[kFloatTextMax];
  out.append(text, FormatFloat(value, text));
}

size_t WriteFloatText(char16_t* out, double value) {
  return FormatFloat(value, out);
}

size_t WriteFloatText(char* out, double value) {
  return FormatFloat(value, out);
}

}  // namespace MyFunc
