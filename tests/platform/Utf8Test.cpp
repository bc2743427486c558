// Strict and lenient UTF-8 decoding, UTF-8 encoding, and the generalized
// UTF-8 of the output buffer.
#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "platform/TextBytes.h"

namespace {

// Checks conversion between UTF-8 and UTF-16 against tables of exact bytes, then over the whole
// range of code points outside the surrogates. The valid and invalid tables each run through both
// decoders: AppendFromUtf8, which is strict and reports failure, and FromUtf8, which puts U+FFFD
// in place of bad parts. The later tests cover the encoder, the search for the first byte outside
// ASCII, and the generalized form, in which an unpaired surrogate survives the round trip.
struct ValidCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

// The boundary rows sit on both sides of each change of length: U+07FF still fits in DF BF, while
// U+0800 needs E0 A0 80.
const ValidCase kValid[] = {
    {"empty", "", u""},
    {"ascii longer than a word", "0123456789 abcdefgh", u"0123456789 abcdefgh"},
    {"two bytes", "\xC3\xA9", u"\u00E9"},
    {"three bytes", "\xE6\xA8\xAA", u"\u6A2A"},
    {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"lowest two bytes", "\xC2\x80", u"\u0080"},
    {"highest two bytes", "\xDF\xBF", u"\u07FF"},
    {"lowest three bytes", "\xE0\xA0\x80", u"\u0800"},
    {"below the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"above the surrogates", "\xEE\x80\x80", u"\uE000"},
    {"highest three bytes", "\xEF\xBF\xBF", u"\uFFFF"},
    {"lowest four bytes", "\xF0\x90\x80\x80", u"\U00010000"},
    {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"mixed", "W=1,200 \xE5\xB1\x85\xE9\x96\x93 x", u"W=1,200 \u5C45\u9593 x"},
};

TEST(Utf8Decode, ValidSequencesDecode) {
  for (const auto& c : kValid) {
    // The text already in `out` must survive, which shows that decoding appends.
    std::u16string out = u"<";
    EXPECT_TRUE(platform::AppendFromUtf8(out, c.bytes)) << c.name;
    EXPECT_EQ(out, u"<" + c.text) << c.name;
    EXPECT_EQ(platform::FromUtf8(c.bytes), c.text) << c.name;
  }
}

struct InvalidCase {
  const char* name;
  std::string bytes;
  std::u16string lenient;  // FromUtf8: one U+FFFD per maximal invalid part
};

// A part ends where the next byte can no longer continue it. After E0 only A0 to BF may follow, so
// E0 9F BF gives three replacements, one for each byte. E6 A8 is a sound beginning, so cut short
// before "b" it gives just one.
const InvalidCase kInvalid[] = {
    {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong C1", "\xC1\xBF", u"\uFFFD\uFFFD"},
    {"overlong three bytes", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"lead F5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"byte FF",
     "a\xFF"
     "b",
     u"a\uFFFDb"},
    {"lone continuation", "\x80", u"\uFFFD"},
    {"truncated before ascii",
     "a\xE6\xA8"
     "b",
     u"a\uFFFDb"},
    {"truncated at the end", "ok\xF0\x9F\x98", u"ok\uFFFD"},
    {"truncated after a long ascii run", "0123456789abcdef\xC3", u"0123456789abcdef\uFFFD"},
    {"invalid after valid", "\xE6\xA8\xAA\xE6", u"\u6A2A\uFFFD"},
};

TEST(Utf8Decode, InvalidSequencesFailStrictAndReplaceLeniently) {
  for (const auto& c : kInvalid) {
    std::u16string out;
    EXPECT_FALSE(platform::AppendFromUtf8(out, c.bytes)) << c.name;
    EXPECT_EQ(platform::FromUtf8(c.bytes), c.lenient) << c.name;
  }
}

TEST(Utf8, EveryCodePointRoundTrips) {
  std::u16string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates have no UTF-8 form, so including them would break the strict round trip.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      all.push_back(static_cast<char16_t>(c));
    } else {
      // For U+1F600 the offset is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
      // 0x200, give DE00.
      all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  const std::string bytes = platform::ToUtf8(all);
  std::u16string back;
  ASSERT_TRUE(platform::AppendFromUtf8(back, bytes));
  // EXPECT_EQ would print both strings on failure, some two million units each.
  EXPECT_TRUE(back == all);
}

TEST(Utf8Encode, KnownBytesAndUnpairedSurrogates) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  // An unpaired surrogate is encoded as EF BF BD, which is U+FFFD, so it is lost in this
  // direction. A low one before a high one is no pair and gives two replacements.
  const Case cases[] = {
      {u"", ""},
      {u"hq", "hq"},
      {u"\u00E9\u6A2A\U0001F600", "\xC3\xA9\xE6\xA8\xAA\xF0\x9F\x98\x80"},
      {u"a\xD800", "a\xEF\xBF\xBD"},
      {u"\xDC00"
       u"b",
       "\xEF\xBF\xBD"
       "b"},
      {u"\xD800"
       u"c",
       "\xEF\xBF\xBD"
       "c"},
      {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      // ASCII goes four units at a time: other units at each place in a group.
      {u"abcdefgh", "abcdefgh"},
      {u"abcd\u00E9fghij",
       "abcd\xC3\xA9"
       "fghij"},
      {u"abc\U0001F600defgh",
       "abc\xF0\x9F\x98\x80"
       "defgh"},
      {u"abcdefg\xD800", "abcdefg\xEF\xBF\xBD"},
      {u"\u0080bcde",
       "\xC2\x80"
       "bcde"},
  };
  for (const auto& c : cases) {
    std::string out = ">";
    platform::AppendToUtf8(out, c.text);
    EXPECT_EQ(out, ">" + c.bytes);
    EXPECT_EQ(platform::ToUtf8(c.text), c.bytes);
  }
}

// Generalized UTF-8 is UTF-8 for well-formed text and writes a surrogate
// without its pair as the three bytes of its own code point, so that any
// text comes back unchanged.
// Words of eight bytes and the bytes after them: the first byte from 0x80 on
// is found wherever it is, and a run of ASCII to the end is whole.
TEST(AsciiPrefix, FindsTheFirstHighByteAnywhere) {
  // Lengths up to 20 reach two whole words and a tail of four bytes.
  for (size_t length = 0; length <= 20; ++length) {
    std::string text(length, 'x');
    EXPECT_EQ(platform::AsciiPrefix(text.data(), length), length) << length;
    for (size_t at = 0; at < length; ++at) {
      // The lowest and the highest byte outside ASCII.
      for (const char high : {'\x80', '\xFF'}) {
        std::string t = text;
        t[at] = high;
        if (at + 1 < length) t[length - 1] = '\x81';  // a later one does not count
        EXPECT_EQ(platform::AsciiPrefix(t.data(), length), at) << length << " " << at;
      }
    }
  }
}

TEST(Wtf8, KeepsEveryTextAndUnpairedSurrogates) {
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u00E9\u6A2A\U0001F600", "\xC3\xA9\xE6\xA8\xAA\xF0\x9F\x98\x80"},
      {u"\xD800", "\xED\xA0\x80"},
      {u"a\xDFFF", "a\xED\xBF\xBF"},
      {u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
      {u"abcdefg\xDBFF"
       u"h",
       "abcdefg\xED\xAF\xBF"
       "h"},
  };
  for (const auto& c : cases) {
    // Three bytes for each UTF-16 unit is the most the encoder can need, as a surrogate pair takes
    // four bytes for its two units. It writes into this storage and returns the length used, to
    // which the string is then cut.
    std::string bytes(3 * c.text.size(), '\0');
    bytes.resize(platform::EncodeWtf8(c.text, bytes.data()));
    EXPECT_EQ(bytes, c.bytes);
    std::u16string back = u"<";
    platform::AppendWtf8AsUtf16(back, bytes);
    EXPECT_EQ(back, u"<" + c.text);
  }
}

}  // namespace
