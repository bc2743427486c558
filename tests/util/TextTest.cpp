// Text functions on UTF-16 code units.
#include <gtest/gtest.h>

#include <string>

#include "jwwgaibu/MyFunc.h"

using namespace MyFunc;

namespace {

// U+1F600, one character outside the Basic Multilingual Plane: two code units.
const std::u16string kSmile = u"\U0001F600";

std::u16string Unit(char16_t c) {
  return std::u16string(1, c);
}

TEST(TextLength, CountsCodeUnits) {
  EXPECT_EQ(TextLength(u""), 0);
  EXPECT_EQ(TextLength(u"abc"), 3);
  EXPECT_EQ(TextLength(u"矩形"), 2);
  // One unit for the letter and two for the pair make 3; counting whole characters would give 2.
  EXPECT_EQ(TextLength(u"a" + kSmile), 3);
  // The explicit length keeps the embedded NUL. From the pointer alone the string would end after
  // "a" and the count would be 1.
  EXPECT_EQ(TextLength(std::u16string(u"a\0b", 3)), 3);
}

TEST(TextCharAt, OneCodeUnit) {
  EXPECT_EQ(TextCharAt(u"abc", 0), u"a");
  EXPECT_EQ(TextCharAt(u"abc", 2), u"c");
  EXPECT_EQ(TextCharAt(u"x矩", 1), u"矩");
  // An index may land inside a pair: each half comes back alone, as an unpaired surrogate.
  EXPECT_EQ(TextCharAt(kSmile, 0), std::u16string(1, kSmile[0]));
  EXPECT_EQ(TextCharAt(kSmile, 1), std::u16string(1, kSmile[1]));
  // Outside the text: nothing is read.
  EXPECT_EQ(TextCharAt(u"abc", 3), u"");
  EXPECT_EQ(TextCharAt(u"abc", -1), u"");
}

TEST(TextPos, FirstOccurrenceOrMinusOne) {
  const struct {
    const char16_t* pattern;
    const char16_t* text;
    int32_t expected;
  } cases[] = {
      {u"=", u"=abc", 0},      {u"b", u"abcb", 1}, {u"cb", u"abcb", 2}, {u"abcb", u"abcb", 0},
      {u"abcbx", u"abcb", -1}, {u"z", u"abc", -1}, {u"B", u"abc", -1},  // case-sensitive
      {u"", u"abc", -1},       {u"a", u"", -1},    {u"", u"", -1},      {u"形", u"矩形", 1},
  };
  // The pattern comes first, then the text. An empty pattern counts as not found, even in an empty
  // text, whereas std::u16string::find would return 0.
  for (const auto& c : cases) {
    EXPECT_EQ(TextPos(c.pattern, c.text), c.expected);
  }
  // Matching goes by unit, so the second half of the pair is found on its own: "a" is at 0, the
  // first half at 1, the second at 2.
  EXPECT_EQ(TextPos(std::u16string(1, kSmile[1]), u"a" + kSmile), 2);
}

TEST(TextFromAndMid, ClampToTheText) {
  const struct {
    int32_t index;
    const char16_t* expected;
  } from[] = {{0, u"abc"}, {1, u"bc"}, {2, u"c"}, {3, u""}, {99, u""}, {-5, u"abc"}};
  for (const auto& c : from) {
    EXPECT_EQ(TextFrom(u"abc", c.index), c.expected) << "index " << c.index;
  }
  EXPECT_EQ(TextFrom(u"", 0), u"");

  // A negative index moves to 0 without shortening the count: {-1, 2} gives "ab", not "a". A
  // negative count gives an empty text, and a count past the end stops at the end.
  const struct {
    int32_t index;
    int32_t count;
    const char16_t* expected;
  } mid[] = {
      {0, 3, u"abc"}, {0, 1, u"a"}, {1, 1, u"b"}, {2, 5, u"c"}, {-1, 2, u"ab"},
      {3, 1, u""},    {9, 1, u""},  {0, 0, u""},  {1, -2, u""}, {0, 2147483647, u"abc"},
  };
  for (const auto& c : mid) {
    EXPECT_EQ(TextMid(u"abc", c.index, c.count), c.expected)
        << "index " << c.index << " count " << c.count;
  }
}

TEST(TextStripSpaces, RemovesBlanksAndControlsEverywhere) {
  // The literal with the leading NUL is split after \x1f because a hex escape would take the
  // following "b" as another digit. Its length of 6 covers NUL, a, 0x1F, b, CR and LF.
  const struct {
    std::u16string text;
    std::u16string expected;
  } cases[] = {
      {u" a b\u3000c ", u"abc"},
      {u" \u3000\t \u3000", u""},
      {u"", u""},
      {std::u16string(u"\0a\x1f"
                      u"b\r\n",
                      6),
       u"ab"},
      {u"x\u007f\u00a0y", u"x\u007f\u00a0y"},  // DEL and no-break space are kept
      {u"矩 形", u"矩形"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextStripSpaces(c.text), c.expected);
  }
}

TEST(IsHalfWidthChar, ComparesWholeTextWithBounds) {
  const struct {
    std::u16string text;
    bool expected;
  } cases[] = {
      {u" ", true},        {u"A", true},
      {u"~", true},        {u"\u001f", false},
      {u"\u007f", false},  {u"\uFF61", true},
      {u"\uFF71", true},   {u"\uFF9F", true},
      {u"\uFF60", false},  {u"\uFFA0", false},
      {u"\u30A2", false},  {u"", false},
      {u"ab", true},   // between the bounds as a string
      {u"~a", false},  // above "~"
      {u"\uFF9Fa", false}, {kSmile.substr(0, 1), false},
  };
  for (const auto& c : cases) {
    // On the empty row, text[0] is the terminating null character, so the message would show 0.
    EXPECT_EQ(IsHalfWidthChar(c.text), c.expected) << "first unit " << int(c.text[0]);
  }
}

TEST(SurrogateKind, ByFirstUnit) {
  EXPECT_EQ(SurrogateKind(kSmile), 1);
  EXPECT_EQ(SurrogateKind(kSmile.substr(1)), 2);
  EXPECT_EQ(SurrogateKind(Unit(0xD800)), 1);
  EXPECT_EQ(SurrogateKind(Unit(0xDBFF)), 1);
  EXPECT_EQ(SurrogateKind(Unit(0xDC00)), 2);
  EXPECT_EQ(SurrogateKind(Unit(0xDFFF)), 2);
  // U+D7FF and U+E000 are the direct neighbours of the surrogate range and pin both its ends.
  EXPECT_EQ(SurrogateKind(u"\uD7FF"), 0);
  EXPECT_EQ(SurrogateKind(u"\uE000"), 0);
  EXPECT_EQ(SurrogateKind(u"a" + kSmile), 0);
}

// What a command writes to stderr or hands to another library.
TEST(Utf8Text, BothWaysWithReplacementCharacters) {
  struct Case {
    std::u16string text;
    std::string utf8;
  };
  const Case both[] = {
      {u"", ""},
      {u"指示点 1 がありません",
       "\xE6\x8C\x87\xE7\xA4\xBA\xE7\x82\xB9 1 \xE3\x81\x8C\xE3\x81\x82"
       "\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"},
      {kSmile, "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : both) {
    EXPECT_EQ(Utf16ToUtf8(c.text), c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.text);
  }
  // An unpaired surrogate cannot be written: U+FFFD.
  const std::u16string unpaired{u'a', kSmile[0], u'b'};
  // The "b" after the lone half survives. Its literal stands apart so that it is not read as part
  // of \xBD. In the opposite direction below, 0x82 and 0xA0 are stray continuation bytes with one
  // replacement each, while the cut-off sequence E3 81 gets a single one.
  EXPECT_EQ(Utf16ToUtf8(unpaired),
            "a\xEF\xBF\xBD"
            "b");
  // Bytes that are no UTF-8: one U+FFFD for each ill-formed part.
  EXPECT_EQ(Utf8ToUtf16("a\x82\xA0"
                        "b\xE3\x81"),
            u"a\uFFFD\uFFFDb\uFFFD");
}

}  // namespace
