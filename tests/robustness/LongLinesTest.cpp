// Lines far longer than a host writes them and lines with more fields than the
// tokeniser keeps: texts are stored whole, fields beyond 400 are dropped, and
// nothing is stored beyond a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RobustSupport.h"
#include "platform/Platform.h"

namespace k418::test {
namespace {

using JwwGaibu::TJGdataPeer;

// "key 1 2 3 ... count" (the values alone when the key is empty).
std::string NumberLine(const std::string& key, int count) {
  std::string line = key;
  for (int v = 1; v <= count; ++v) {
    if (!line.empty()) line += ' ';
    line += std::to_string(v);
  }
  return line;
}

// The numbers 1 to `count` joined by blanks, as a name line stores them.
std::u16string JoinedNumbers(int count) {
  std::u16string out;
  for (int v = 1; v <= count; ++v) {
    out += u' ';
    out += platform::FromUtf8(std::to_string(v));
  }
  return out;
}

class LongLines : public ::testing::Test {
 protected:
  // Writes `bytes` as JWC_TEMP.TXT and reads it into `g`.
  void Read(const std::string& bytes) {
    ProgramDir::Put(dir.TempFile(), bytes);
    ASSERT_TRUE(g.OpenTempFile(dir.TempFile().u16string()));
  }
  ProgramDir dir;
  TJGdata g;
};

TEST_F(LongLines, TextOfOneAndAHalfMegabytesIsStoredAndWrittenWhole) {
  // Blanks, quotes and equals signs after the opening quote belong to the text.
  const std::string unit = "Ab c=\"d  \xE6\x97\xA5\xE6\x9C\xAC";  // ..日本 in UTF-8
  std::string text;
  while (text.size() < 1'500'000) text += unit;
  Read(kBom + CrLf({"cn1", "ch 1 2 3 0 \"" + text, "ci 0 0 5"}));
  const std::u16string expected = platform::FromUtf8(text);

  ASSERT_EQ(g.EntTextN, 1);
  EXPECT_EQ(g.EntText[0].st.size(), expected.size());
  EXPECT_TRUE(g.EntText[0].st == expected);
  EXPECT_EQ(g.EntCircN, 1);  // the line after the long one is read as usual

  // Sent back, the text is written whole on the line after its command.
  g.S_Init();
  g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  const fs::path out = dir.Dir() / "out.txt";
  ASSERT_TRUE(g.SaveTempFile(out.u16string()));
  const std::vector<std::u16string> lines = FileLines(out);
  const auto command = std::find(lines.begin(), lines.end(), u"ch 1 2 3 0 \"");
  ASSERT_NE(command, lines.end());
  ASSERT_NE(command + 1, lines.end());
  EXPECT_TRUE(command[1] == expected);
  EXPECT_EQ(lines.back(), u"ci 0 0 5");
}

TEST_F(LongLines, TwoMegabyteNumberLinesKeepTheirFirst400Fields) {
  // About 290 000 values per line; field 0 is the key, so 399 values are kept.
  constexpr int kValues = 290'000;
  Read(CrLf({NumberLine("hrgb", kValues), NumberLine("lgn", kValues), NumberLine("sl", kValues),
             NumberLine("", kValues), "hk 45"}));
  for (int k = 0; k < 356; ++k) ASSERT_EQ(g.RGB[static_cast<size_t>(k)], k + 1) << k;
  EXPECT_EQ(g.LGrpName[0], JoinedNumbers(399));
  ASSERT_EQ(g.EntSld4N, 1);
  const auto& s = g.EntSld4[0];
  EXPECT_EQ(std::vector<double>({s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4}),
            std::vector<double>({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(g.EntLineN, 0);  // 400 fields are no line
  EXPECT_EQ(g.EntN, 1);
  EXPECT_EQ(g.Jikukaku, 45);
}

TEST_F(LongLines, MegabyteWithoutAnyBreak) {
  const std::string mb(1 << 20, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(TJGdata&)> check;
  };
  const Case cases[] = {
      {"one field, no line end", mb, [](TJGdata& m) { ExpectInitialModel(m); }},
      {"file name to the end of the file", "hk 30\r\nfile=" + mb,
       [](TJGdata& m) {
         EXPECT_EQ(m.Jikukaku, 30);
         EXPECT_EQ(m.ZumenFile, std::u16string(1 << 20, u'x'));
       }},
      {"blanks only", std::string(1 << 20, ' '), [](TJGdata& m) { ExpectInitialModel(m); }},
      {"quote, then one text", "ch 1 2 3 4 \"" + mb + "\r\nhk 30",
       [](TJGdata& m) {
         ASSERT_EQ(m.EntTextN, 1);
         EXPECT_EQ(m.EntText[0].st.size(), size_t{1} << 20);
         EXPECT_EQ(m.Jikukaku, 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir::Put(dir.TempFile(), c.bytes);
    TJGdata m;
    ASSERT_TRUE(m.OpenTempFile(dir.TempFile().u16string()));
    c.check(m);
  }
}

// Every entity and header line with 450 values: the first 399 values are its
// fields, the rest is dropped, and each line still makes what its key says.
TEST(FieldLimit, EntityAndHeaderLinesWithMoreThan400Fields) {
  using Doubles = std::vector<double>;
  struct Case {
    const char* key;
    std::function<void(TJGdata&)> check;
  };
  const Case cases[] = {
      {"ci",
       [](TJGdata& m) {
         ASSERT_EQ(m.EntArcN, 1);
         const auto& a = m.EntArc[0];
         EXPECT_EQ(Doubles({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}),
                   Doubles({1, 2, 3, 4, 5, 6, 7}));
       }},
      {"pt",
       [](TJGdata& m) {
         ASSERT_EQ(m.EntMarkN, 1);
         const auto& k = m.EntMark[0];
         EXPECT_EQ(Doubles({k.px, k.py, k.bai, k.ang}), Doubles({1, 2, 3, 4}));
         EXPECT_EQ(k.cod, 5);
       }},
      {"BL",
       [](TJGdata& m) {
         ASSERT_EQ(m.EntBlkN, 1);
         EXPECT_EQ(Doubles({m.EntBlk[0].px, m.EntBlk[0].py}), Doubles({1, 2}));
         EXPECT_EQ(m.EntBlk[0].nam, u"3");
       }},
      {"ch",
       [](TJGdata& m) {
         ASSERT_EQ(m.EntTextN, 1);
         const auto& t = m.EntText[0];
         EXPECT_EQ(Doubles({t.x1, t.y1, t.x2, t.y2}), Doubles({1, 2, 3, 4}));
         EXPECT_EQ(t.st, u"5");
       }},
      {"sc",
       [](TJGdata& m) {
         ASSERT_EQ(m.EntSldCN, 1);
         const auto& s = m.EntSldC[0];
         EXPECT_EQ(Doubles({s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da}),
                   Doubles({1, 2, 3, 4, 5, 6, 7}));
         EXPECT_EQ(s.fl, 8);
       }},
      {"sg",
       [](TJGdata& m) {
         ASSERT_EQ(m.EntSldGN, 1);
         const auto& s = m.EntSldG[0];
         EXPECT_EQ(Doubles({s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, s.ri}),
                   Doubles({1, 2, 3, 4, 5, 6, 7, 8}));
       }},
      {"hs",
       [](TJGdata& m) {
         for (size_t k = 0; k < 16; ++k) EXPECT_EQ(m.LGrpScale[k], static_cast<double>(k + 1));
       }},
      {"hcc",
       [](TJGdata& m) {
         for (size_t k = 1; k <= 10; ++k) EXPECT_EQ(m.Mojisyu[k].mc, static_cast<int32_t>(k));
       }},
      {"hn",
       [](TJGdata& m) {
         EXPECT_EQ(Doubles({m.AreaX1, m.AreaY1, m.AreaX2, m.AreaY2}), Doubles({1, 2, 3, 4}));
       }},
      {"lyn", [](TJGdata& m) { EXPECT_EQ(m.LayName[0], JoinedNumbers(399)); }},
      {"", [](TJGdata& m) { EXPECT_EQ(m.EntN, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TJGdata m;
    const std::u16string line = platform::FromUtf8(NumberLine(c.key, 450) + " \"quoted text");
    TJGdataPeer::ReadTempLine(m, line);
    c.check(m);
    const int32_t entities = m.EntN;
    EXPECT_LE(entities, 1);
    TJGdataPeer::ReadTempLine(m, u"ci 0 0 1");  // the next line is read as usual
    EXPECT_EQ(m.EntN, entities + 1);
  }
}

TEST(FieldLimit, ColourTableTakesItsFirst356Values) {
  // 1000 values on one line, and the longest line the tokeniser keeps whole
  // (399 values): the table takes 356 and nothing next to it changes.
  for (const int count : {1000, 399, 357}) {
    SCOPED_TRACE(count);
    TJGdata m;
    TJGdataPeer::ReadTempLine(m, platform::FromUtf8(NumberLine("hrgb", count)));
    for (int k = 0; k < 356; ++k) ASSERT_EQ(m.RGB[static_cast<size_t>(k)], k + 1) << k;
    EXPECT_FALSE(m.Zusun);
    EXPECT_EQ(m.AreaX1, 0);
    EXPECT_EQ(m.AreaY1, 0);
    EXPECT_EQ(m.CurLGrp, 0);
    EXPECT_EQ(m.ZumenYsize, 841.0);
  }
}

}  // namespace
}  // namespace k418::test
