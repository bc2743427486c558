// Splitting one line into fields.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "TJGdataPeer.h"
#include "exchange/Tokenizer.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace JwwGaibu {
namespace {

std::vector<std::u16string> Fields(LineFields& s) {
  std::vector<std::u16string> out;
  for (int32_t k = 0; k < s.count; ++k) out.emplace_back(s.Field(k));
  return out;
}

struct SplitCase {
  std::u16string line;
  std::vector<std::u16string> fields;
};

TEST(Tokenizer, SplitsLinesIntoFields) {
  const SplitCase cases[] = {
      {u"", {u""}},
      {u"   ", {u""}},
      {u"\"", {u""}},
      {u"\t \t", {u""}},
      {u"  hk   30", {u"hk", u"30"}},
      {u"  hk   30 ", {u"hk", u"30", u""}},
      {u"hk 30    ", {u"hk", u"30", u""}},
      {u"ci 0 0 5", {u"ci", u"0", u"0", u"5"}},
      {u"ci 0 0 5 ", {u"ci", u"0", u"0", u"5", u""}},
      // A quote ends the splitting and is dropped; blanks after it stay.
      {u"ch 1 2 3 4 \"two  words", {u"ch", u"1", u"2", u"3", u"4", u"two  words"}},
      {u"ch 1 2 3 4 \"", {u"ch", u"1", u"2", u"3", u"4", u""}},
      {u"ch 1 2 3 4 \" lead", {u"ch", u"1", u"2", u"3", u"4", u" lead"}},
      {u"ab\"c d", {u"abc d"}},
      // Once splitting is off, quotes and equals signs are ordinary characters.
      {u"x \"say \"hi\" = 1", {u"x", u"say \"hi\" = 1"}},
      // An equals sign is kept and ends the splitting.
      {u"a=b c", {u"a=b c"}},
      {u"file=C:\\my dir\\a b.jww", {u"file=C:\\my dir\\a b.jww"}},
      {u"lc 5=6 7", {u"lc", u"5=6 7"}},
      {u"k \"a=b\" c", {u"k", u"a=b\" c"}},
      // Tabs separate while splitting; after that they are dropped.
      {u"a\tb\t\tc", {u"a", u"b", u"c"}},
      {u"x \"a\tb c", {u"x", u"ab c"}},
      // Other control characters are dropped everywhere.
      {u"a\x01"
       u"b\x1f c\r",
       {u"ab", u"c"}},
      {u"x \"p\x07q\x1br", {u"x", u"pqr"}},
      {u"\x0c\x0b", {u""}},
      // Everything else is kept, the ideographic space included.
      {u"a\u3000b c", {u"a\u3000b", u"c"}},
      {u"lgn 一般図 通り芯", {u"lgn", u"一般図", u"通り芯"}},
      {u"ｱｲｳ ｴｵﾟ ｡", {u"ｱｲｳ", u"ｴｵﾟ", u"｡"}},
      {u"ch 0 0 1 0 \"𠮷野家 🍣", {u"ch", u"0", u"0", u"1", u"0", u"𠮷野家 🍣"}},
      {u"\xD842\xDFB7 \xDFB7\xD842", {u"\xD842\xDFB7", u"\xDFB7\xD842"}},
      {u"~\u007f\u0080\uf8f2\uffff", {u"~\u007f\u0080\uf8f2\uffff"}},
  };
  LineFields s;
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    s.Split(c.line);
    EXPECT_EQ(Fields(s), c.fields);
  }
}

TEST(Tokenizer, FieldsBeyondTheLineAreEmpty) {
  LineFields s;
  s.Split(u"a long line with many fields in it 1 2 3 4 5 6");
  s.Split(u"pt 1");
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(s.Field(1), u"1");
  EXPECT_EQ(s.Field(2), u"");
  EXPECT_EQ(s.Field(399), u"");
  EXPECT_EQ(s.Field(400), u"");
  EXPECT_EQ(s.Field(-1), u"");
}

std::u16string Numbers(int32_t from, int32_t to) {
  std::u16string line;
  for (int32_t i = from; i <= to; ++i) {
    if (!line.empty()) line += u' ';
    line += MyFunc::IntToText(i);
  }
  return line;
}

// The field array holds 400 fields; whatever follows the 400th is dropped.
TEST(Tokenizer, DropsFieldsBeyondFourHundred) {
  struct Case {
    std::u16string line;
    int32_t count;
    std::u16string last;
  };
  const Case cases[] = {
      {Numbers(0, 398), 399, u"398"},
      {Numbers(0, 398) + u" ", 400, u""},
      {Numbers(0, 399), 400, u"399"},
      {Numbers(0, 399) + u" ", 400, u"399"},
      {Numbers(0, 399) + u" \"tail text", 400, u"399"},
      {Numbers(0, 999), 400, u"399"},
      {Numbers(0, 398) + u" \"x y z " + Numbers(1, 500), 400, u"x y z " + Numbers(1, 500)},
  };
  LineFields s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    s.Split(c.line);
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.Field(c.count - 1), c.last);
    EXPECT_EQ(s.Field(5), c.count > 5 ? u"5" : u"");
  }
}

// Splitting in place must give exactly what copying the kept characters
// gives, on lines made of every kind of character: short lines of all
// kinds, and lines up to past 64 units, mostly of blanks and ordinary
// characters (split from masks of the blanks) with now and then one that
// ends or breaks splitting.
TEST(Tokenizer, InPlaceSplitMatchesCopyingSplit) {
  const std::u16string every = u" \t\"=\x01\ra5.あ";
  const std::u16string blanksOnly = u"  a5.あ-!\x7F\uFFFF";
  const std::u16string breakers = u"\t\"=\x01\x1F\r";
  struct Case {
    std::u16string_view alphabet;
    size_t longest;
    int lines;
  };
  const Case cases[] = {{every, 11, 200000}, {blanksOnly, 80, 100000}, {every, 80, 20000}};
  std::mt19937 rng(418);
  LineFields inPlace, copied;
  for (const Case& c : cases) {
    for (int i = 0; i < c.lines; ++i) {
      std::u16string line(rng() % (c.longest + 1), u' ');
      for (char16_t& u : line) u = c.alphabet[rng() % c.alphabet.size()];
      if (c.alphabet == blanksOnly && rng() % 8 == 0 && !line.empty()) {
        line[rng() % line.size()] = breakers[rng() % breakers.size()];
      }
      inPlace.Split(line);
      copied.SplitByCopy(line);
      ASSERT_EQ(Fields(inPlace), Fields(copied)) << ::testing::PrintToString(line);
    }
  }
}

// Splitting a line's bytes gives the fields that splitting its decoded text
// gives, each field's bytes decoding to its text (control characters
// dropped): on lines of code page bytes where lead bytes take blanks, tabs,
// quotes, equals signs, control bytes and trail bytes "@" to "~", and on
// UTF-8 lines of characters of every length. Told that runs may not be
// split, the split refuses exactly the lines with a run before the
// splitting ends, and splits the others the same.
TEST(Tokenizer, ByteSplitGivesTheFieldsOfTheDecodedLine) {
  const std::string codePage[] = {" ",        "  ",   "\t",   "\"",   "=",    "\x01",
                                  "a",        "5",    ".",    "-",    "@",    "\\",
                                  "~",        "\x81", "\x9F", "\xE0", "\xFC", "\x82\xA0",
                                  "\x83\x5C", "\xB1", "\x80", "\xA0", "\xFD", "\x7F"};
  const std::string utf8[] = {" ",
                              "  ",
                              "\t",
                              "\"",
                              "=",
                              "\x01",
                              "a",
                              "5",
                              "\xC2\x80",
                              "\xE3\x81\x82",
                              "\xEF\xBD\xB1",
                              "\xF0\x9F\x98\x80"};
  static constexpr platform::LeadTable kNoLead{};
  struct Case {
    const char* name;
    const std::string* pieces;
    size_t count;
    bool utf8;
  };
  const Case cases[] = {{"code page", codePage, std::size(codePage), false},
                        {"UTF-8", utf8, std::size(utf8), true}};
  std::mt19937 rng(932);
  LineFields want;
  ByteFields got, refused;
  for (const Case& c : cases) {
    const platform::LeadTable& lead = c.utf8 ? kNoLead : platform::CodePageLeadBytes();
    for (int i = 0; i < 100000; ++i) {
      std::string line;
      for (size_t k = rng() % 14; k > 0; --k) line += c.pieces[rng() % c.count];
      std::u16string text;
      if (c.utf8) {
        ASSERT_TRUE(platform::AppendFromUtf8(text, line));
      } else {
        platform::AppendFromCodePage(text, line);
      }
      want.SplitByCopy(text);
      SCOPED_TRACE(std::string(c.name) + ": " + ::testing::PrintToString(line));
      ASSERT_TRUE(got.Split(line, lead, true));
      ASSERT_EQ(got.count, want.count);
      for (int32_t k = 0; k < got.count; ++k) {
        std::u16string field;
        if (c.utf8) {
          ASSERT_TRUE(platform::AppendFromUtf8(field, got.Field(k)));
        } else {
          platform::AppendFromCodePage(field, got.Field(k));
        }
        std::erase_if(field, [](char16_t u) { return u < u' '; });
        ASSERT_EQ(field, want.Field(k)) << "field " << k;
      }
      // A run before a quote, an equals sign or the end of the line's
      // fields: only the decoded text may be split.
      size_t ends = line.find_first_of("\"=");
      if (ends == std::string::npos) ends = line.size();
      bool runBefore = false;
      for (size_t k = 0; k < ends;) {
        if (static_cast<unsigned char>(line[k]) < 0x80) {
          ++k;
          continue;
        }
        runBefore = true;
        const size_t end = platform::RunEnd(line.data(), k, line.size(), lead);
        if (end > ends) ends = line.find_first_of("\"=", end);  // it took the quote
        if (ends == std::string::npos) ends = line.size();
        k = end;
      }
      const bool split = refused.Split(line, lead, false);
      ASSERT_EQ(split, !runBefore);
      if (split) {
        ASSERT_EQ(refused.count, got.count);
        for (int32_t k = 0; k < got.count; ++k) ASSERT_EQ(refused.Field(k), got.Field(k));
      }
    }
  }
}

// Lines of four numbers are read without the general split. Whatever such a
// line holds, the entity must be the one that splitting and TextToFloat
// describe: a line entity exactly when there are four fields, each value
// bit for bit (the sign of zero included).
TEST(Tokenizer, FourNumberLinesReadAsSplittingDescribes) {
  const char16_t* pieces[] = {u"0",
                              u"7",
                              u"12.5",
                              u"-",
                              u".",
                              u"-0",
                              u"1e3",
                              u"+2",
                              u" ",
                              u" ",
                              u"  ",
                              u"\t",
                              u"9007199254740993",
                              u"12345678901234567890",
                              u"0.1234567890123456789012345",
                              u"x"};
  std::mt19937 rng(4);
  LineFields reference;
  for (int i = 0; i < 100000; ++i) {
    std::u16string line = (rng() % 2) ? u"1" : u"-";
    const int count = static_cast<int>(rng() % 12);
    for (int k = 0; k < count; ++k) line += pieces[rng() % std::size(pieces)];
    SCOPED_TRACE(::testing::PrintToString(line));

    TJGdata g;
    TJGdataPeer::ReadTempLine(g, line);
    reference.SplitByCopy(line);
    ASSERT_EQ(g.EntLineN, reference.count == 4 ? 1 : 0);
    if (reference.count != 4) continue;
    const TJwwEntLine& e = g.EntLine[0];
    const double got[] = {e.x1, e.y1, e.x2, e.y2};
    for (int32_t k = 0; k < 4; ++k) {
      const double want = MyFunc::TextToFloat(reference.Field(k));
      ASSERT_EQ(std::memcmp(&got[k], &want, sizeof want), 0) << "field " << k;
    }
  }
}

}  // namespace
}  // namespace JwwGaibu
