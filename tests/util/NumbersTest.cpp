// Number texts: TextToInt, IntToText, TextToFloat, FloatToText.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "jwwgaibu/MyFunc.h"

using namespace MyFunc;

namespace {

// Checks the conversions between numbers and UTF-16 texts with tables of edge cases and with
// random inputs held against independent references: strtod, from_chars and long digit printouts.
// For FloatToText, SampleDoubles supplies values, ReferenceDigits and ReferenceRounded work out
// the expected 15 digits and exponent, and ParseOutput brings the library's text into the same
// form for comparison. Fixed seeds start the random generators. U and A translate between narrow
// and UTF-16 text; U is marked as possibly unused because its callers are compiled for glibc
// alone.
[[maybe_unused]] std::u16string U(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// One character comes out per UTF-16 unit, so positions are kept. A unit outside ASCII turns into
// '?', which ParseOutput then reports as a bad character.
std::string A(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// ---------------------------------------------------------------- TextToInt

struct IntCase {
  std::u16string text;
  // Rejected texts also give 0, so a row expecting 0 does not tell rejection from a real zero.
  int32_t expected;
};

// Leading spaces, one sign and a prefix of $, x or 0x are taken; anything left over rejects the
// whole text. Decimals are checked against the signed range, so 2147483648 gives 0 but its
// negative is valid. Hexadecimal digits fill 32 bits and the sign is applied in 32 bits: $FFFFFFFF
// is -1 and -$FFFFFFFF is 1, while $100000000 needs a 33rd bit and gives 0.
TEST(TextToInt, AcceptsAndRejectsWholeTexts) {
  const IntCase cases[] = {
      {u"42", 42},
      {u"  42", 42},
      {u"+7", 7},
      {u"-007", -7},
      {u"0", 0},
      {u"-0", 0},
      {u"2147483647", 2147483647},
      {u"2147483648", 0},
      {u"-2147483648", INT32_MIN},
      {u"-2147483649", 0},
      {u"00000000002147483647", 2147483647},
      {u"99999999999999999999999", 0},
      {u"$1A", 26},
      {u"0x1a", 26},
      {u"X1A", 26},
      {u"x1a", 26},
      {u"0X1f", 31},
      {u"-x10", -16},
      {u"-$10", -16},
      {u"+$ff", 255},
      {u"  -0x1F", -31},
      {u"$FFFFFFFF", -1},
      {u"$0000000000FFFFFFFF", -1},
      {u"-$7FFFFFFF", -2147483647},
      {u"-$80000000", INT32_MIN},
      {u"-$FFFFFFFF", 1},
      {u"$100000000", 0},
      {u"$", 0},
      {u"0x", 0},
      {u"0X", 0},
      {u"-", 0},
      {u"+", 0},
      {u"", 0},
      {u"   ", 0},
      {u"42 ", 0},
      {u"- 5", 0},
      {u"4.0", 0},
      {u"\t42", 0},
      {u"--5", 0},
      {u"+-5", 0},
      {u"5-", 0},
      {u"$-5", 0},
      {u"0x1G", 0},
      {u"$ 1", 0},
      {u"1e3", 0},
      {u"\uFF14\uFF12", 0},  // full-width digits
      {u"0$1", 0},
      {u"00x1", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToInt(c.text), c.expected) << '"' << A(c.text) << '"';
  }
}

TEST(IntToText, ShortestDecimalAndAppend) {
  const struct {
    int32_t value;
    const char16_t* text;
  } cases[] = {{0, u"0"},
               {42, u"42"},
               {-7, u"-7"},
               {2147483647, u"2147483647"},
               {INT32_MIN, u"-2147483648"}};
  for (const auto& c : cases) {
    EXPECT_EQ(IntToText(c.value), c.text);
    // The text already in the string must survive, so the append form starts from a nonempty one.
    std::u16string line = u"lc ";
    AppendIntText(line, c.value);
    EXPECT_EQ(line, std::u16string(u"lc ") + c.text);
    // Reading back covers INT32_MIN too, whose magnitude has no positive int32_t.
    EXPECT_EQ(TextToInt(IntToText(c.value)), c.value);
  }
}

// -------------------------------------------------------------- TextToFloat

struct FloatCase {
  std::u16string text;
  double expected;
};

TEST(TextToFloat, AcceptsAndRejectsWholeTexts) {
  // Makes texts of over 200 characters with simple values: in the first such row the 1 stands at
  // decimal place 201 and the exponent 201 brings it back to 1.
  const std::u16string zeros200(200, u'0');
  const FloatCase cases[] = {
      {u"100", 100},
      {u" 100", 100},
      {u"   +1.25e2", 125},
      {u"-2.5", -2.5},
      {u"+.5", 0.5},
      {u"5.", 5},
      {u"5.e1", 50},
      {u"1e3", 1000},
      {u"1E+3", 1000},
      {u"1.5E-2", 0.015},
      {u"1e-10", 1e-10},
      {u"0.1", 0.1},
      {u"-.5E+1", -5},
      {u"007.50", 7.5},
      {u".", 0},
      {u"e5", 0},
      {u"-e5", 0},
      {u"", 0},
      {u"   ", 0},
      {u"100 ", 0},
      {u"1,5", 0},
      {u"0x10", 0},
      {u"1e400", 0},
      {u"-1e400", 0},
      {u"1e-400", 0},
      {u"-", 0},
      {u"+", 0},
      {u"- 5", 0},
      {u"abc", 0},
      {u"1.2.3", 0},
      {u"1e5.5", 0},
      {u"1e", 0},
      {u"1e+", 0},
      {u"1E-", 0},
      {u"1e 5", 0},
      {u"\t1", 0},
      {u"inf", 0},
      {u"INF", 0},
      {u"nan", 0},
      {u"--1", 0},
      {u"1d5", 0},
      {u"\uFF11", 0},  // full-width digit one
      {std::u16string(u"1\0", 2), 0},
      // Limits of the double range.
      {u"1.7976931348623157e308", DBL_MAX},
      {u"1.7976931348623159e308", 0},
      {u"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
      {u"2.2250738585072014e-308", DBL_MIN},
      // Correct rounding: a tie goes to even, anything above it goes up.
      {u"9007199254740993", 9007199254740992.0},
      {u"9007199254740993.00000000000000000000001", 9007199254740994.0},
      {u"9007199254740995", 9007199254740996.0},
      // Texts longer than the stack buffer.
      {u"0." + zeros200 + u"1e201", 1},
      {u"1" + zeros200 + u"e-200", 1},
      {u"-" + zeros200 + u"2.5", -2.5},
      {u"1e0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       u"0000000000000000000000000000000000000000000000000000003",
       1000},
  };
  for (const auto& c : cases) {
    // The comparison is exact, with no tolerance, so an error in the last bit fails. It does not
    // tell -0 from 0.
    EXPECT_EQ(TextToFloat(c.text), c.expected) << '"' << A(c.text) << '"';
  }
}

TEST(TextToFloat, NothingAboveTheLargestDecimalIsAccepted) {
  // The bound is the decimal 1.7976931348623157e308, a little below the
  // largest double itself; texts above it that would round to that double
  // are errors like 1e400.
  const double belowMax = std::nextafter(DBL_MAX, 0.0);
  // The same bound is written with the point moved and with zeros added, so it has to be judged by
  // value and not by length or exponent alone: 17976931348623157e292 equals it and is accepted,
  // while 17976931348623157.1e292 lies above it and gives 0.
  const FloatCase cases[] = {
      {u"1.7976931348623157e308", DBL_MAX},
      {u"-1.7976931348623157e308", -DBL_MAX},
      {u"+1.79769313486231570000e308", DBL_MAX},
      {u"17976931348623157e292", DBL_MAX},
      {u"0.00017976931348623157e312", DBL_MAX},
      {u"179769313486231570" + std::u16string(291, u'0'), DBL_MAX},
      {u"1.7976931348623157" + std::u16string(200, u'0') + u"e308", DBL_MAX},
      {u"1.7976931348623156e308", belowMax},
      {u"1.7976931348623158e308", 0},
      {u"-1.7976931348623158e308", 0},
      {u"1.79769313486231571e308", 0},
      {u"1.7976931348623157000000001e308", 0},
      {u"1.7976931348623157081e308", 0},  // the largest double's own digits
      {u"1.797693134862315799e308", 0},
      {u"17976931348623157.1e292", 0},
      {u"0.0000179769313486231571e313", 0},
      {u"179769313486231571" + std::u16string(291, u'0'), 0},
      {u"1.7976931348623157" + std::u16string(200, u'0') + u"1e308", 0},
      {u"1.8e308", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToFloat(c.text), c.expected) << '"' << A(c.text) << '"';
  }
}

#ifdef __GLIBC__
// Random decimal texts in every accepted shape give what strtod gives (glibc's
// strtod is correctly rounded); out-of-range values give 0.
TEST(TextToFloat, MatchesStrtodOnRandomTexts) {
  std::mt19937_64 rng(20240611);
  for (int iter = 0; iter < 100000; ++iter) {
    std::string text(rng() % 3, ' ');
    const int sign = static_cast<int>(rng() % 3);
    if (sign == 1) text += '-';
    if (sign == 2) text += '+';
    const int digits = 1 + static_cast<int>(rng() % 25);
    // Ranges from -1 to digits: 0 puts the point before the first digit and digits puts it after
    // the last, giving forms such as .5 and 5. as well. There is at least one digit, so a lone
    // point cannot arise.
    const int point = static_cast<int>(rng() % (digits + 2)) - 1;  // -1: no point
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + rng() % 10);
    }
    if (point == digits) text += '.';
    if (rng() % 4 != 0) {
      text += (rng() % 2) ? 'e' : 'E';
      // Exponents from -340 to 339 pass both ends of the double range, so overflow and underflow
      // are covered.
      const int e = static_cast<int>(rng() % 680) - 340;
      if (e < 0) {
        text += '-';
      } else if (rng() % 2) {
        text += '+';
      }
      text += std::to_string(std::abs(e));
    }
    double expected = std::strtod(text.c_str(), nullptr);
    // On overflow strtod returns infinity, where TextToFloat gives 0.
    if (std::isinf(expected)) expected = 0;
    const double actual = TextToFloat(U(text));
    ASSERT_EQ(actual, expected) << '"' << text << '"';
  }
}
#endif

// On random numbers of every length, cut off by the end of the text or
// followed by characters next to the digits ('/', ':', and U+0130, whose low
// byte is '0'), ScanPlainDecimal stops where the grammar ends and gives the
// correctly rounded value.
TEST(ScanPlainDecimal, StopsWhereTheNumberEndsAndRoundsCorrectly) {
  std::mt19937_64 rng(20261216);
  const char16_t followers[] = {u'/', u':', u'\u0130', u'.', u'e', u' ', u'-'};
  for (int iter = 0; iter < 200000; ++iter) {
    std::u16string text;
    if (rng() % 2) text += u'-';
    // Up to 21 whole digits here and up to 24 decimals below go past the limits of 19 digits and
    // 22 decimals, so both acceptance and refusal occur.
    const int whole = static_cast<int>(rng() % 22);
    for (int i = 0; i < whole; ++i) text += static_cast<char16_t>(u'0' + rng() % 10);
    const bool point = rng() % 3 != 0;
    const int fraction = point ? static_cast<int>(rng() % 25) : 0;
    if (point) text += u'.';
    for (int i = 0; i < fraction; ++i) text += static_cast<char16_t>(u'0' + rng() % 10);
    // Adds up to 11 characters, about half of them digits, so the number may run on, end at a
    // follower or meet a second point.
    for (int i = static_cast<int>(rng() % 12); i > 0; --i) {
      text += rng() % 2 ? static_cast<char16_t>(u'0' + rng() % 10) : followers[rng() % 7];
    }
    // The end of the text is sometimes inside the number.
    const size_t end = rng() % 4 == 0 ? rng() % (text.size() + 1) : text.size();

    // What the grammar takes, by plain reading.
    const auto isDigit = [&](size_t i) { return i < end && text[i] >= u'0' && text[i] <= u'9'; };
    size_t q = end > 0 && text[0] == u'-' ? 1 : 0;
    // Beyond 19 digits this may wrap around, which does no harm because such a text is refused by
    // its digit count; 19 digits fit in 64 bits.
    uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    for (; isDigit(q); ++q, ++digits) mantissa = mantissa * 10 + (text[q] - u'0');
    // A point is taken even with no digit behind it, so 5. ends after the point. A second point,
    // an exponent letter or a space ends the number.
    if (q < end && text[q] == u'.') {
      for (++q; isDigit(q); ++q, ++digits, ++decimals) mantissa = mantissa * 10 + (text[q] - u'0');
    }
    // Within these limits the digits as a whole number and the power of ten, at most 10^22, are
    // both exact doubles, so one division gives the correctly rounded value.
    const bool accepted =
        digits > 0 && digits <= 19 && decimals <= 22 && mantissa <= (uint64_t{1} << 53);

    const char16_t* p = text.data();
    double value = 99;
    const bool got = ScanPlainDecimal(p, text.data() + end, value);
    ASSERT_EQ(got, accepted) << A(text.substr(0, end));
    if (!accepted) {
      // A refusal must leave the position where it was, so that a caller can read the same text in
      // another way.
      EXPECT_EQ(p, text.data());
      continue;
    }
    ASSERT_EQ(p - text.data(), static_cast<std::ptrdiff_t>(q)) << A(text.substr(0, end));
    const std::string ascii = A(text.substr(0, q));
    const bool negative = ascii[0] == '-';
    double expected = 0;
    // The bool adds 1 to the start when there is a minus, so the magnitude alone is read and the
    // sign is put back below.
    std::from_chars(ascii.c_str() + negative, ascii.c_str() + ascii.size(), expected);
    if (negative) expected = -expected;
    ASSERT_EQ(value, expected) << ascii;
    // Equality treats -0 and 0 as the same, so the sign of a text such as -0.00 needs its own
    // check.
    ASSERT_EQ(std::signbit(value), std::signbit(expected)) << ascii;
  }
}

// -------------------------------------------------------------- FloatToText

struct TextCase {
  double value;
  const char16_t* text;
};

// Up to 15 significant digits are written, with an exponent from 1E15 upwards and below 0.0001.
// The form follows the rounded value: 999999999999999.9 becomes 1E15, and the double just under
// 0.0001 still prints as 0.0001. Negative zero and NaN lose their sign.
TEST(FloatToText, GeneralFormat) {
  const TextCase cases[] = {
      {0.0, u"0"},
      {-0.0, u"0"},
      {1, u"1"},
      {-2.5, u"-2.5"},
      {100, u"100"},
      {12.5, u"12.5"},
      {0.1, u"0.1"},
      {0.1 + 0.2, u"0.3"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {100 * std::sqrt(2.0), u"141.42135623731"},
      {0.0001, u"0.0001"},
      {0.00012345, u"0.00012345"},
      {1e-5, u"1E-5"},
      {-1e-5, u"-1E-5"},
      {1.23e-5, u"1.23E-5"},
      {-1.5e-10, u"-1.5E-10"},
      {678.9, u"678.9"},
      {999999999999999.0, u"999999999999999"},
      {123456789012345.6, u"123456789012346"},
      {100000000000000.0, u"100000000000000"},
      {1e15, u"1E15"},
      {1e15 + 5, u"1.00000000000001E15"},
      {1.5e17, u"1.5E17"},
      {1e100, u"1E100"},
      {999999999999999.9, u"1E15"},
      {9.999999999999999, u"10"},
      {std::nextafter(1e-4, 0.0), u"0.0001"},
      {9.99999999999994e-5, u"9.99999999999994E-5"},
      {DBL_MAX, u"1.79769313486232E308"},
      {-std::numeric_limits<double>::denorm_min(), u"-4.94065645841247E-324"},
      {DBL_MIN, u"2.2250738585072E-308"},
      {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {-std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {std::numeric_limits<double>::infinity(), u"INF"},
      {-std::numeric_limits<double>::infinity(), u"-INF"},
      // Exact ties between two 15-digit decimals round up, not to even.
      {100000000000000.5, u"100000000000001"},
      {100000000000002.5, u"100000000000003"},
      {-100000000000002.5, u"-100000000000003"},
      {10000000000000.25, u"10000000000000.3"},
      {10000000000000050.0, u"1.00000000000001E16"},
      // Shortest digits end in 5 but the exact value lies off the tie.
      {1.000000000000005, u"1.00000000000001"},  // exactly 1.00000000000000510...
      {2.000000000000005, u"2"},                 // exactly 2.00000000000000488...
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToText(c.value), c.text) << "value " << c.value;
    std::u16string line = u"x ";
    AppendFloatText(line, c.value);
    EXPECT_EQ(line, std::u16string(u"x ") + c.text);
  }
}

TEST(FloatToText, ShortTextsSurviveTheRoundTrip) {
  for (const char16_t* text : {u"0.1", u"678.9", u"-1E-5", u"123.456", u"1.5E17", u"0.0001"}) {
    // This holds because the texts are already in the output form with at most 15 digits; 1e3
    // would come back as 1000.
    EXPECT_EQ(FloatToText(TextToFloat(text)), text);
  }
}

// ------------------------------------------ FloatToText round-trip property

// Significant digits and decimal exponent of a > 0, enough of them to round
// to 15 digits by the digit string alone.
std::string ReferenceDigits(double a, int& exponent) {
  // Room for the longest print: 801 digits, the point, the exponent and the terminator.
  char buffer[1024];
  auto print = [&](int precision) {
#ifdef __GLIBC__
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, a);  // glibc prints exact digits
#else
    *std::to_chars(buffer, buffer + sizeof buffer - 1, a, std::chars_format::scientific, precision)
         .ptr = '\0';
#endif
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
      if (*p != '.') digits += *p;
    }
    // The exponent belongs to the first digit, as in 2.5e+01, which gives the digits 25 and
    // exponent 1.
    exponent = std::atoi(p + 1);
    return digits;
  };
  std::string digits = print(40);
  // Digits 16 to 41 all 0 after a 5, or all 9 after a 4, may hide the side of
  // the tie that the exact value lies on: print every digit then.
  const std::string tail = digits.substr(16);
  // The print is itself rounded at 41 digits, so a true 4 followed by a long run of nines shows as
  // 5 and zeros and would be rounded up wrongly. The print of 801 digits is long enough to hold
  // any double in full.
  if ((digits[15] == '5' && tail.find_first_not_of('0') == std::string::npos) ||
      (digits[15] == '4' && tail.find_first_not_of('9') == std::string::npos)) {
    digits = print(800);
  }
  return digits;
}

// a > 0 rounded half up to 15 digits, trailing zeros removed.
std::string ReferenceRounded(double a, int& exponent) {
  std::string digits = ReferenceDigits(a, exponent);
  // Index 15 is the 16th digit and decides alone: a 5 rounds up whatever follows, so
  // 100000000000002.5 ends in 3.
  const bool up = digits[15] >= '5';
  digits.resize(15);
  if (up) {
    // Carries through trailing nines. For 9.999999999999999 the first 15 digits are nines and the
    // 16th rounds up, so all turn to zero, the first becomes 1 and the exponent goes from 0 to 1,
    // which is 10.
    int i = 14;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits[0] = '1';  // all nines carried into a new leading digit
      ++exponent;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

// Splits a FloatToText result into digits and exponent, checking its form.
std::string ParseOutput(const std::string& text, bool negative, int& exponent, std::string& error) {
  std::string body = text;
  if (negative) {
    // Faults are collected in error instead of ending the parse, so one report can show several.
    if (body.empty() || body[0] != '-') error += "missing sign; ";
    body.erase(0, 1);
  }
  int e = 0;
  const size_t ePos = body.find('E');
  if (ePos != std::string::npos) {
    e = std::atoi(body.c_str() + ePos + 1);
    body.resize(ePos);
  }
  if (body.find_first_not_of("0123456789.") != std::string::npos) error += "bad character; ";
  const size_t point = body.find('.');
  // Zeros count as trailing just behind a point; the zeros of 100 are needed and allowed.
  if (point != std::string::npos && (body.back() == '0' || body.back() == '.')) {
    error += "trailing zero or point; ";
  }
  std::string all = body;
  if (point != std::string::npos) all.erase(point, 1);
  const int pointPos = static_cast<int>(point == std::string::npos ? body.size() : point);
  const int leading = static_cast<int>(all.find_first_not_of('0'));
  // Gives the power of ten of the first nonzero digit. For 0.00012345 the point is at 1 and four
  // zeros lead, so 0 + 1 - 1 - 4 = -4; for 1.5E17 it is 17 + 1 - 1 - 0 = 17. A nonzero digit must
  // exist, which is why zero is kept out of the samples.
  exponent = e + pointPos - 1 - leading;
  std::string digits = all.substr(static_cast<size_t>(leading));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits.size() > 15) error += "more than 15 digits; ";
  const bool scientific = ePos != std::string::npos;
  // Plain form belongs to exponents -4 to 14, so 0.0001 must be plain and 1E-5 must not.
  if (scientific != (exponent >= 15 || exponent <= -5)) error += "wrong form; ";
  return digits;
}

// Mixes broad random values with groups aimed at particular edges, since random bit patterns alone
// would hardly meet a tie or a short decimal.
std::vector<double> SampleDoubles() {
  std::mt19937_64 rng(0x6b343138);
  std::vector<double> values;
  // Random bit patterns: every exponent, subnormals included.
  while (values.size() < 100000) {
    const uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // Infinity and NaN have no digits to compare, and zero has no leading digit; the table test
    // covers them.
    if (std::isfinite(v) && v != 0) values.push_back(v);
  }
  // Subnormals of every width, down to the smallest.
  for (int bits = 1; bits <= 52; ++bits) {
    for (int i = 0; i < 100; ++i) {
      // Setting the top bit gives m exactly the chosen width: for 3 bits it is 4 to 7. As a
      // multiple of 2^-1074 below 2^52 it is subnormal.
      const uint64_t m = (rng() >> (64 - bits)) | (uint64_t{1} << (bits - 1));
      values.push_back(std::ldexp(static_cast<double>(m), -1074) * ((i % 2) ? -1 : 1));
    }
  }
  // Random 17-digit decimals of everyday magnitudes.
  for (int i = 0; i < 50000; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%c%llu.%016llue%d", (rng() % 2) ? '-' : '+',
                  static_cast<unsigned long long>(1 + rng() % 9),
                  static_cast<unsigned long long>(rng() % 10000000000000000ull),
                  static_cast<int>(rng() % 41) - 20);
    values.push_back(std::strtod(text, nullptr));
  }
  // Drawing numbers: up to 15 digits with 0 to 22 decimals, and the doubles
  // next to them, which have 16 or 17 digits.
  for (int i = 0; i < 50000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 15);
    uint64_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    const double v =
        static_cast<double>(rng() % limit) / std::pow(10.0, static_cast<double>(rng() % 23));
    values.push_back((rng() % 2) ? -v : v);
    values.push_back(std::nextafter(v, INFINITY));
  }
  // Whole numbers of ten-thousandths below 1e8 and about it, of every length,
  // and the doubles next to them: the four-decimal form and its edges.
  for (int i = 0; i < 40000; ++i) {
    // The limit runs from 10 to 10 * 2^39, so after division by 1e4 the values reach about 5.5e8,
    // on both sides of 1e8.
    const uint64_t limit = uint64_t{10} << (rng() % 40);
    const double v = static_cast<double>(rng() % limit) / 1e4;
    values.push_back((rng() % 2) ? -v : v);
    values.push_back(std::nextafter(v, INFINITY));
    values.push_back(std::nextafter(v, 0.0));
  }
  for (const double edge : {1e8, 99999999.9999, 1e-4, 5e-5, 0.00015, 9999.99995}) {
    values.push_back(edge);
    values.push_back(std::nextafter(edge, INFINITY));
    values.push_back(std::nextafter(edge, 0.0));
  }
  // The groups above can yield zero, which the reference and ParseOutput cannot handle. Negative
  // zero compares equal to 0.0 and goes too.
  values.erase(std::remove(values.begin(), values.end(), 0.0), values.end());
  // Exact ties n * 10^-q (n: 16 digits ending in 5) and their neighbours.
  const uint64_t two53 = uint64_t{1} << 53;
  const uint64_t lo = 1000000000000000ull, hi = 9999999999999999ull;
  for (int i = 0; i < 16000; ++i) {
    const int q = static_cast<int>(rng() % 24) - 1;
    double tie;
    if (q < 0) {  // n * 10, exact while n * 5 < 2^53
      // The last digit is forced to 5, which can lift n slightly, so the bound is tested again
      // below. n * 10 is twice n * 5, hence exact in a double.
      const uint64_t n = (lo + rng() % (two53 / 5 - lo)) / 10 * 10 + 5;
      if (n * 5 >= two53) continue;
      tie = static_cast<double>(n * 10);
    } else {  // m * 2^-q with n = m * 5^q
      uint64_t pow5 = 1;
      for (int k = 0; k < q; ++k) pow5 *= 5;
      // The lower bound is rounded up and the upper one down, so that m * 5^q has 16 digits.
      const uint64_t mLo = (lo + pow5 - 1) / pow5, mHi = hi / pow5;
      uint64_t m = mLo + rng() % (mHi - mLo + 1);
      // An odd m times a power of five ends in 5: with q = 1, m = 200000000000001 gives n =
      // 1000000000000005 and the tie 100000000000000.5. With q = 0 there is no factor of five, so
      // the last digit is set directly.
      m = q == 0 ? m / 10 * 10 + 5 : (m | 1);
      // Forcing the last digit or bit can push m out of range, and m must stay below 2^53 to be
      // exact, so such draws are dropped.
      if (m >= two53 || m * pow5 < lo || m * pow5 > hi) continue;
      tie = std::ldexp(static_cast<double>(m), -q);
    }
    values.push_back(tie);
    // The neighbour nearer zero must round down, while the tie and the neighbour beyond it round
    // up; the last is negated to test this on the magnitude.
    values.push_back(std::nextafter(tie, 0.0));
    values.push_back(-std::nextafter(tie, INFINITY));
  }
  return values;
}

TEST(FloatToText, RoundsHalfUpTo15DigitsOnRandomDoubles) {
  int failures = 0;
  for (const double x : SampleDoubles()) {
    int refExp = 0;
    // The reference works on positive values, so the sign is left to ParseOutput.
    const std::string ref = ReferenceRounded(std::fabs(x), refExp);
    const std::string text = A(FloatToText(x));
    int outExp = 0;
    std::string error;
    const std::string out = ParseOutput(text, x < 0, outExp, error);
    if (out != ref || outExp != refExp) error += "digits differ; ";
    // The byte form writes the same text and keeps to its kFloatTextMax bytes.
    char bytes[kFloatTextMax + 8];
    // No number text contains '#', so the last 8 bytes, past the allowed room, reveal a write
    // beyond it.
    std::memset(bytes, '#', sizeof bytes);
    const size_t n = WriteFloatText(bytes, x);
    if (std::string(bytes, n) != text) error += "bytes differ; ";
    if (std::string(bytes + kFloatTextMax, 8) != "########") error += "bytes beyond the room; ";
#ifdef __GLIBC__
    std::string refText = x < 0 ? "-" : "";
    refText.append(ref, 0, 1).append(".").append(ref, 1).append("e").append(std::to_string(refExp));
    // Reading back is compared with the rounded reference and not with x, because 15 digits do not
    // identify every double.
    if (TextToFloat(U(text)) != std::strtod(refText.c_str(), nullptr)) {
      error += "round trip differs from " + refText + "; ";
    }
#endif
    // All failures are counted but just the first 10 are described, which keeps a broad fault
    // readable; the final check gives the total.
    if (!error.empty() && ++failures <= 10) {
      char exact[40];
      // Seventeen significant digits are enough to identify the double that failed.
      std::snprintf(exact, sizeof exact, "%.17g", x);
      ADD_FAILURE() << exact << " -> " << text << ": " << error << "expected digits " << ref << " E"
                    << refExp;
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
