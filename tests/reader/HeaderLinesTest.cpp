// Header, attribute and indicated-point lines, one small sequence of lines per case.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "jwwgaibu/MyFunc.h"

namespace JwwGaibu {
namespace {

using readertest::Peer;

// The check runs after all lines have been read, so it sees only the final state. Where the order
// matters, as with a first and a later value, the expectations have to tell the two apart.
struct LineCase {
  const char* name;
  std::vector<std::u16string> lines;
  std::function<void(TJGdata&)> check;
};

// Each case gets its own TJGdata, because the reader's state lives there and a "first line of its
// kind" flag can be used only once per object.
void RunCases(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    for (const std::u16string& line : c.lines) Peer::ReadTempLine(g, line);
    c.check(g);
  }
}

// Builds a key followed by consecutive numbers: Numbered(u"hs", 1, 3) is "hs 1 2 3". The line has
// to - from + 2 fields, key included, and that count decides which rule it meets. If from is
// greater than to, only the key comes back.
std::u16string Numbered(std::u16string key, int32_t from, int32_t to) {
  for (int32_t i = from; i <= to; ++i) {
    key += u' ';
    key += MyFunc::IntToText(i);
  }
  return key;
}

TEST(HeaderLines, DrawingSettings) {
  RunCases({
      {"file name keeps its blanks",
       {u"file=C:\\JWW\\図面 A.jww"},
       [](TJGdata& g) { EXPECT_EQ(g.ZumenFile, u"C:\\JWW\\図面 A.jww"); }},
      {"file= anywhere in field 0 makes a file line, minus its first five characters",
       {u"lc5file=x"},
       [](TJGdata& g) {
         // The text before "file=" is not looked at: the first five characters, "lc5fi", are cut
         // and "le=x" remains. The line is not a colour line as well, so the colour keeps its
         // initial 1 and its flag stays set.
         EXPECT_EQ(g.ZumenFile, u"le=x");
         EXPECT_EQ(Peer::w_Col(g), 1);
         EXPECT_TRUE(Peer::w_FlgCol(g));
       }},
      {"axis angle; a bare hk changes nothing",
       {u"hk 30.5", u"hk"},
       [](TJGdata& g) { EXPECT_EQ(g.Jikukaku, 30.5); }},
      {"sixteen scales",
       {Numbered(u"hs", 1, 16)},
       [](TJGdata& g) {
         // Scales are stored from index 0 on, so value n ends up at n - 1.
         for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(g.LGrpScale[i], i + 1);
       }},
      {"seventeen values: the first sixteen are read",
       {Numbered(u"hs", 11, 27)},
       [](TJGdata& g) {
         EXPECT_EQ(g.LGrpScale[0], 11);
         EXPECT_EQ(g.LGrpScale[15], 26);
       }},
      {"fifteen scales set none",
       {Numbered(u"hs", 2, 16)},
       [](TJGdata& g) {
         // Fifteen values are one short, and the line is ignored as a whole instead of filling the
         // first fifteen entries. 1.0 is the initial scale.
         for (double s : g.LGrpScale) EXPECT_EQ(s, 1.0);
       }},
      {"hs with three values is a line",
       {u"hs 1 2 3"},
       [](TJGdata& g) {
         // With four fields the line meets the line entity rule instead, and the key "hs" is read
         // as the number 0 for x1.
         for (double s : g.LGrpScale) EXPECT_EQ(s, 1.0);
         ASSERT_EQ(g.EntLineN, 1);
         const TJwwEntLine& l = g.EntLine[0];
         EXPECT_EQ(std::vector<double>({l.x1, l.y1, l.x2, l.y2}),
                   std::vector<double>({0, 1, 2, 3}));
       }},
      {"sheet size",
       {u"hzs 594 420", u"hzs 1"},
       [](TJGdata& g) {
         // The second line lacks its height, so it must not change the width either.
         EXPECT_EQ(g.ZumenXsize, 594);
         EXPECT_EQ(g.ZumenYsize, 420);
       }},
      {"text kinds",
       {Numbered(u"hcw", 1, 10), Numbered(u"hch", 11, 20), u"hcd 0 0 0.5 0 0 0 0 0 0 1.25",
        Numbered(u"hcc", 21, 30)},
       [](TJGdata& g) {
         // Text kinds are numbered from 1, so the first value of each line goes to Mojisyu[1], not
         // to index 0.
         for (int32_t k = 1; k <= 10; ++k) {
           SCOPED_TRACE(k);
           EXPECT_EQ(g.Mojisyu[k].mw, k);
           EXPECT_EQ(g.Mojisyu[k].mh, 10 + k);
           EXPECT_EQ(g.Mojisyu[k].mc, 20 + k);
         }
         EXPECT_EQ(g.Mojisyu[3].md, 0.5);
         EXPECT_EQ(g.Mojisyu[10].md, 1.25);
         EXPECT_EQ(g.Mojisyu[1].md, 0);
       }},
      {"text kind lines with nine values set nothing",
       {Numbered(u"hcw", 1, 9), Numbered(u"hch", 1, 9), Numbered(u"hcd", 1, 9),
        Numbered(u"hcc", 1, 9)},
       [](TJGdata& g) {
         // The values 3, 3, 0 and 2 are the initial width, height, spacing and colour of a text
         // kind. A line one value short must leave all ten kinds at them.
         for (int32_t k = 1; k <= 10; ++k) {
           const TJwwMojisyu& m = g.Mojisyu[k];
           EXPECT_EQ(std::vector<double>({m.mw, m.mh, m.md, double(m.mc)}),
                     std::vector<double>({3, 3, 0, 2}));
         }
       }},
      {"bz", {u"bz 1 2"}, [](TJGdata& g) { EXPECT_TRUE(g.Zusun); }},
      {"area corners",
       {u"hn -10 -20 300 200.5"},
       [](TJGdata& g) {
         EXPECT_EQ(std::vector<double>({g.AreaX1, g.AreaY1, g.AreaX2, g.AreaY2}),
                   std::vector<double>({-10, -20, 300, 200.5}));
       }},
      {"hn with three values is a line",
       {u"hn 1 2 3"},
       [](TJGdata& g) {
         EXPECT_EQ(g.AreaX2, 0);
         EXPECT_EQ(g.EntLineN, 1);
       }},
      {"colour table of eight values",
       {u"hrgb 1 2 3 4 5 6 7 $FF"},
       [](TJGdata& g) {
         // The table is filled from index 0, and "$" marks a hexadecimal number, so "$FF" is 255.
         // Index 8 has no value in this line and stays 0.
         for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(g.RGB[k], k + 1);
         EXPECT_EQ(g.RGB[7], 255);
         EXPECT_EQ(g.RGB[8], 0);
       }},
      {"colour table of seven values sets nothing",
       {u"hrgb 1 2 3 4 5 6 7"},
       [](TJGdata& g) { EXPECT_EQ(g.RGB[0], 0); }},
      {"colour table stops at 356 values",
       {Numbered(u"hrgb", 1, 399)},
       [](TJGdata& g) {
         // Of the 399 values the first 356 are stored, in RGB[0] to RGB[355]. The other 43 are
         // dropped, and the settings checked after these must still hold their initial values.
         EXPECT_EQ(g.RGB[0], 1);
         EXPECT_EQ(g.RGB[355], 356);
         EXPECT_FALSE(g.Zusun);
         EXPECT_EQ(g.AreaX1, 0);
       }},
  });
}

// One hexadecimal digit after "lg" or "ly" gives the number from 0 to 15, in either case. Only the
// first character counts, so "12" gives 1. A missing or unusable character gives 0, including the
// full-width letter, which is not the ASCII "a".
TEST(HeaderLines, LayerGroupAndLayerDigit) {
  struct Case {
    std::u16string suffix;
    int32_t value;
  };
  const Case cases[] = {{u"A", 10}, {u"Z", 0}, {u"", 0},   {u"12", 1}, {u"f", 15},
                        {u"F", 15}, {u"9", 9}, {u"-1", 0}, {u"$", 0},  {u"ａ", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.suffix));
    TJGdata g;
    Peer::ReadTempLine(g, u"lg" + c.suffix);
    Peer::ReadTempLine(g, u"ly" + c.suffix);
    EXPECT_EQ(Peer::w_LGrp(g), c.value);
    // The line still counts as the first of its kind when the suffix is unusable: the current
    // value becomes 0 and the flag is cleared.
    EXPECT_EQ(g.CurLGrp, c.value);
    EXPECT_FALSE(Peer::w_FlgLGrp(g));
    EXPECT_EQ(Peer::w_Lay(g), c.value);
    EXPECT_EQ(g.CurLay, c.value);
    EXPECT_FALSE(Peer::w_FlgLay(g));
  }
}

TEST(HeaderLines, Attributes) {
  RunCases({
      {"first colour line sets the current colour",
       {u"lc5", u"lc3"},
       [](TJGdata& g) {
         // The Cur members keep the value of the first line of a kind, and the w_ members the
         // latest one, which new entities use. The flag starts out true and is cleared by that
         // first line.
         EXPECT_EQ(g.CurCol, 5);
         EXPECT_EQ(Peer::w_Col(g), 3);
         EXPECT_FALSE(Peer::w_FlgCol(g));
       }},
      {"colour 10 takes the solid RGB value; other colours ignore it",
       {u"lc10 255", u"lc3 100"},
       [](TJGdata& g) {
         EXPECT_EQ(g.CurCol, 10);
         EXPECT_EQ(Peer::w_Col(g), 3);
         // The 100 after "lc3" is not taken, so the RGB value of the earlier "lc10" line stays.
         EXPECT_EQ(Peer::w_SlCol(g), 255);
       }},
      {"colour without a number, and no range",
       {u"lc", u"lc-3"},
       [](TJGdata& g) {
         // A bare "lc" gives 0 and counts as the first colour line. The second line shows that a
         // negative number is stored as it is.
         EXPECT_EQ(g.CurCol, 0);
         EXPECT_EQ(Peer::w_Col(g), -3);
       }},
      {"line type",
       {u"lt2", u"lt9"},
       [](TJGdata& g) {
         EXPECT_EQ(g.CurLtp, 2);
         EXPECT_EQ(Peer::w_Ltp(g), 9);
         EXPECT_FALSE(Peer::w_FlgLtp(g));
         // Line types and widths are handled alike except for WidF, which a width line sets and a
         // line type line does not.
         EXPECT_FALSE(g.WidF);
       }},
      {"width sets WidF",
       {u"lw3", u"lw0"},
       [](TJGdata& g) {
         EXPECT_EQ(g.CurWid, 3);
         EXPECT_EQ(Peer::w_Wid(g), 0);
         EXPECT_FALSE(Peer::w_FlgWid(g));
         // The later "lw0" does not clear WidF again.
         EXPECT_TRUE(g.WidF);
       }},
      {"layer group status; a later bare line keeps it",
       {u"lg2 1", u"lgA", u"lg2"},
       [](TJGdata& g) {
         EXPECT_EQ(g.CurLGrp, 2);
         EXPECT_EQ(Peer::w_LGrp(g), 2);
         // A status is written only when the line has a second field, so the bare "lg2" at the end
         // selects group 2 and leaves its status at 1.
         EXPECT_EQ(g.LGrpStat[2], 1);
         EXPECT_EQ(g.LGrpStat[10], 0);
       }},
      {"layer status at group * 16 + layer",
       {u"lg2", u"ly3 7", u"lgF", u"lyF 8", u"ly1"},
       [](TJGdata& g) {
         // The group in force when the layer line is read gives the row: group 2, layer 3 is entry
         // 35, and group 15, layer 15 is entry 255, the last. The group line must therefore come
         // first.
         EXPECT_EQ(g.LayStat[2 * 16 + 3], 7);
         EXPECT_EQ(g.LayStat[255], 8);
         EXPECT_EQ(g.CurLay, 3);
         EXPECT_EQ(Peer::w_Lay(g), 1);
       }},
      {"group name from fields, with blanks between",
       {u"lgn A B"},
       [](TJGdata& g) { EXPECT_EQ(g.LGrpName[0], u" A B"); }},
      {"group name after the key, at the current group, blanks collapsed",
       {u"lgB", u"lgn詳細  図", u"lg1", u"lgn一般 "},
       [](TJGdata& g) {
         // The name goes to the group selected at that moment, B or 11 for the first and 1 for the
         // second. It is put together again from the fields with one blank between them, which
         // shortens a double blank and keeps a trailing one.
         EXPECT_EQ(g.LGrpName[11], u"詳細 図");
         EXPECT_EQ(g.LGrpName[1], u"一般 ");
         EXPECT_EQ(g.LGrpName[0], u"");
       }},
      {"layer name at group * 16 + layer",
       {u"lg2", u"ly3", u"lyn 寸法 線", u"lyn\"通り 芯"},
       [](TJGdata& g) { EXPECT_EQ(g.LayName[35], u"通り 芯"); }},
      {"name lines do not set layers",
       {u"lgn5", u"lyn7"},
       [](TJGdata& g) {
         // "lgn" and "lyn" begin like the layer keys but are keys of their own. The digit is the
         // name itself, and both flags still wait for a real "lg" or "ly" line.
         EXPECT_EQ(g.LGrpName[0], u"5");
         EXPECT_EQ(g.LayName[0], u"7");
         EXPECT_TRUE(Peer::w_FlgLGrp(g));
         EXPECT_TRUE(Peer::w_FlgLay(g));
       }},
      {"font: an empty first font leaves the current one for the next",
       {u"cn$", u"cn$ＭＳ 明朝", u"cn$Arial"},
       [](TJGdata& g) {
         // An empty name does not settle the current font, so the second line does. Without a
         // quote the name ends at the first blank, which leaves only its first part.
         EXPECT_EQ(g.CurFont, u"ＭＳ");
         EXPECT_EQ(Peer::w_Font(g), u"Arial");
       }},
      {"font after a quote keeps its blanks",
       {u"cn\"$ＭＳ 明朝"},
       [](TJGdata& g) {
         EXPECT_EQ(g.CurFont, u"ＭＳ 明朝");
         EXPECT_EQ(Peer::w_Font(g), u"ＭＳ 明朝");
       }},
      {"empty font line",
       {u"cn$"},
       [](TJGdata& g) {
         // The empty name is still taken as the font in use, even though the current font is left
         // open.
         EXPECT_EQ(g.CurFont, u"");
         EXPECT_EQ(Peer::w_Font(g), u"");
       }},
      {"first text kind 0 sets the current free size",
       {u"cn0 2.5 2.5 0.5 3", u"cn2"},
       [](TJGdata& g) {
         // The first "cn" line sets the current text kind, and because it is kind 0 with four
         // values, the current free size is set with it.
         EXPECT_EQ(g.CurMjs, 0);
         EXPECT_EQ(std::vector<double>({g.CurMjsW, g.CurMjsH, g.CurMjsD, double(g.CurMjsC)}),
                   std::vector<double>({2.5, 2.5, 0.5, 3}));
         // Going on to kind 2 changes the kind only. The free size 2.5 2.5 0.5 3 is kept for later
         // texts that need it.
         EXPECT_EQ(Peer::w_Mjs(g), 2);
         EXPECT_EQ(std::vector<double>({Peer::w_MjsW(g), Peer::w_MjsH(g), Peer::w_MjsD(g),
                                        double(Peer::w_MjsC(g))}),
                   std::vector<double>({2.5, 2.5, 0.5, 3}));
         EXPECT_FALSE(Peer::w_FlgMjs(g));
       }},
      {"a later free size leaves the current one; a short one keeps the free size",
       {u"cn2", u"cn0 4 5 6 7", u"cn0 9 9 9"},
       [](TJGdata& g) {
         // The first "cn" line named kind 2, so the current values are already settled: the free
         // size given later must not reach them, and 2.0 and 1 are the initial ones.
         EXPECT_EQ(g.CurMjs, 2);
         EXPECT_EQ(g.CurMjsW, 2.0);
         EXPECT_EQ(g.CurMjsC, 1);
         // The third line has three values instead of four. It selects kind 0 again, but the size
         // 4 5 6 7 stays as a whole.
         EXPECT_EQ(Peer::w_Mjs(g), 0);
         EXPECT_EQ(std::vector<double>({Peer::w_MjsW(g), Peer::w_MjsH(g), Peer::w_MjsD(g),
                                        double(Peer::w_MjsC(g))}),
                   std::vector<double>({4, 5, 6, 7}));
       }},
      {"point colour leaves the colours alone",
       {u"lc5", u"pn7"},
       [](TJGdata& g) {
         EXPECT_EQ(Peer::w_PtCol(g), 7);
         EXPECT_EQ(Peer::w_Col(g), 5);
         EXPECT_EQ(g.CurCol, 5);
         // A "pn" line leaves this flag set, unlike the "lc" line, which clears its own.
         EXPECT_TRUE(Peer::w_FlgPCol(g));
       }},
  });
}

// One digit directly after "cc" is read, so "cc57" gives 5 and "cc 4", with the digit in the next
// field, gives 0. Values such as 9 or a letter also give 0.
TEST(HeaderLines, MbsDigit) {
  struct Case {
    std::u16string line;
    int32_t mbs;
  };
  const Case cases[] = {{u"cc9", 0},  {u"cc5", 5}, {u"cc57", 5}, {u"cc8", 8}, {u"cc", 0},
                        {u"cc-1", 0}, {u"ccx", 0}, {u"cc 4", 0}, {u"cc0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    TJGdata g;
    // Starting from 3 tells a line that sets 0 from a line that is ignored.
    Peer::ReadTempLine(g, u"cc3");
    Peer::ReadTempLine(g, c.line);
    EXPECT_EQ(Peer::w_Mbs(g), c.mbs);
  }
}

// "z1" to "z5" set the bits 1, 2, 4, 8 and 16, and the bits add up over several lines: z1, z3 and
// z5 give 21. Repeating a line changes nothing, further fields are ignored, and "z6", "z0", "z"
// and "z44" set no bit.
TEST(HeaderLines, AttributeBits) {
  struct Case {
    std::vector<std::u16string> lines;
    int32_t bits;
  };
  const Case cases[] = {{{u"z2", u"z2"}, 2},
                        {{u"z1", u"z3", u"z5"}, 1 + 4 + 16},
                        {{u"z4", u"z6", u"z0", u"z", u"z44"}, 8},
                        {{u"z1 x y"}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    TJGdata g;
    for (const auto& line : c.lines) Peer::ReadTempLine(g, line);
    EXPECT_EQ(Peer::w_Attr(g), c.bits);
  }
}

// "hp" lines store a point under its number, from 1 to 99, and the suffix after the number gives
// sta: none 0, "-" 1, "ln" 2, "ci" 3, "ch" 4. For "hp6-ch" the suffix "ch" is taken off and "6-"
// is left, which is not a number, so nothing is stored.
TEST(HeaderLines, IndicatedPoints) {
  struct Case {
    std::vector<std::u16string> lines;
    int32_t no;  // entry expected to hold (x, y, sta); -1: none stored
    double x, y;
    int32_t sta;
    int32_t count;
  };
  const Case cases[] = {
      {{u"hp1ln 10 20"}, 1, 10, 20, 2, 1},
      {{u"hp1 10 20"}, 1, 10, 20, 0, 1},
      {{u"hp2- 5 6"}, 2, 5, 6, 1, 1},
      {{u"hp4ci 1 2"}, 4, 1, 2, 3, 1},
      {{u"hp5ch 1 2"}, 5, 1, 2, 4, 1},
      {{u"hp99 7 8"}, 99, 7, 8, 0, 1},
      {{u"hp1 1 2 3"}, 1, 1, 2, 0, 1},
      {{u"hp3 1 2", u"hp3 5 6"}, 3, 5, 6, 0, 2},
      {{u"hp100 1 2"}, -1, 0, 0, 0, 0},
      {{u"hp0 1 2"}, -1, 0, 0, 0, 0},
      {{u"hp-5 1 2"}, -1, 0, 0, 0, 0},
      {{u"hp1 10"}, -1, 0, 0, 0, 0},
      // The last suffix found decides what lies between "hp" and it.
      {{u"hp6-ch 1 2"}, -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    TJGdata g;
    for (const auto& line : c.lines) Peer::ReadTempLine(g, line);
    // The count goes up with each stored line and not with each entry in use: writing point 3
    // twice leaves one entry with the later coordinates and a count of 2.
    EXPECT_EQ(g.IPointN, c.count);
    EXPECT_EQ(g.EntN, 0);
    // All 100 entries are looked at, so a point stored under a wrong number fails the test. With
    // no at -1 every entry must be unset, entry 0 included.
    for (int32_t i = 0; i < 100; ++i) {
      const TJwwIndPoint& p = g.IPoints[i];
      if (i == c.no) {
        EXPECT_TRUE(p.flg);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.sta, c.sta);
      } else {
        EXPECT_FALSE(p.flg) << i;
      }
    }
  }
}

// Unlike "hp", this key only notes a number for the next entity and has no range check, so -5 is
// kept. One suffix "ln", "ci" or "ch" is removed. In "hhp8lnci" the part left over is "8ln", and
// in "hhp5-" the sign is not removed, so both give 0.
TEST(HeaderLines, IndicatedPointOfNextEntity) {
  struct Case {
    std::u16string line;
    int32_t no;
  };
  const Case cases[] = {{u"hhp3ci", 3}, {u"hhp7", 7},  {u"hhp12ln", 12}, {u"hhp4ch 1", 4},
                        {u"hhp", 0},    {u"hhp5-", 0}, {u"hhp-5", -5},   {u"hhp8lnci", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    TJGdata g;
    // The number 1 is set first, so the cases that expect 0 show that the line replaced the
    // earlier value.
    Peer::ReadTempLine(g, u"hhp1");
    Peer::ReadTempLine(g, c.line);
    EXPECT_EQ(Peer::w_IPNo(g), c.no);
    EXPECT_EQ(g.IPointN, 0);
  }
}

}  // namespace
}  // namespace JwwGaibu
