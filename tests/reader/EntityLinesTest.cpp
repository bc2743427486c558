// Entity lines, grouping into curves and dimensions, and the solid reductions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ReaderTestSupport.h"

namespace JwwGaibu {
namespace {

using readertest::Attr;
using readertest::IndexOf;
using readertest::Peer;
using readertest::ReadLines;
using Index = std::vector<std::pair<int32_t, int32_t>>;
using Doubles = std::vector<double>;

// Entities take the layer group, layer, line type and width set by the six lines at the top. The
// field count, key included, then picks the kind: "ci" with four fields is a circle and with eight
// or more an arc, while five, six or seven give nothing. A trailing blank counts as one more empty
// field, so "ci 0 0 5 " has five and is dropped.
TEST(EntityLines, CircleArcPointMarkBlock) {
  TJGdata g;
  ReadLines(g, {u"lg2",
                u"ly3",
                u"lc5",
                u"lt2",
                u"lw4",
                u"pn7",
                u"ci 1 2 3",              // circle
                u"ci 0 0 5 ",             // five fields: nothing
                u"ci 1 2 3 4 5 6 7",      // arc
                u"ci 1 2 3 4 5",          // nothing
                u"ci 1 2 3 4 5 6",        // nothing
                u"ci 9 8 7 6 5 4 3 2 1",  // arc; the ninth value is not read
                u"pt 1.5 -2",             // point
                u"pt 1 2 3 4",            // nothing
                u"pt 1 2 3 45 7",         // mark
                u"pt 1 2 3 45 7.5 x",     // mark with a malformed code
                u"BL 10 20 \"部品 A",     // block
                u"BL 1 2 name extra",     // block
                u"BL 1 2",                // nothing
                u"ci 1 2"});              // nothing
  // Each pair is an entity's kind and its index within the array of that kind, in reading order.
  // Here 2 is a circle, 3 an arc, 5 a point, 6 a mark and 8 a block, so {3, 1} is the second arc.
  // Ignored lines leave no gap in the numbering.
  EXPECT_EQ(IndexOf(g), Index({{2, 0}, {3, 0}, {3, 1}, {5, 0}, {6, 0}, {6, 1}, {8, 0}, {8, 1}}));
  // None of the ignored lines has exactly four fields, the count at which a line that matches no
  // other rule is read as a line entity.
  EXPECT_EQ(g.EntLineN, 0);

  ASSERT_EQ(g.EntCircN, 1);
  // The attribute list runs: indicated point number, layer group, layer, colour, line type, width,
  // attribute bits. Here that is point 0, group 2, layer 3, colour 5, type 2, width 4 and no bits.
  EXPECT_EQ(Attr(g.EntCirc[0].att), std::vector<int32_t>({0, 2, 3, 5, 2, 4, 0}));
  EXPECT_EQ(Doubles({g.EntCirc[0].cx, g.EntCirc[0].cy, g.EntCirc[0].cr}), Doubles({1, 2, 3}));

  ASSERT_EQ(g.EntArcN, 2);
  for (int32_t i = 0; i < 2; ++i) {
    const TJwwEntArc& a = g.EntArc[i];
    EXPECT_EQ(Attr(a.att), std::vector<int32_t>({0, 2, 3, 5, 2, 4, 0}));
    const Doubles got{a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka};
    // Values fill the arc in the order written: centre, radius, start, end, he, ka. The second
    // arc's nine values stop mattering after the seventh, so ka is 3.
    EXPECT_EQ(got, i == 0 ? Doubles({1, 2, 3, 4, 5, 6, 7}) : Doubles({9, 8, 7, 6, 5, 4, 3}));
  }

  ASSERT_EQ(g.EntPntN, 1);
  // Points and marks take their colour from the "pn" line, 7, and not from "lc", 5. The rest of
  // the attributes are shared with the other entities.
  EXPECT_EQ(Attr(g.EntPnt[0].att), std::vector<int32_t>({0, 2, 3, 7, 2, 4, 0}));
  EXPECT_EQ(Doubles({g.EntPnt[0].px, g.EntPnt[0].py}), Doubles({1.5, -2}));

  ASSERT_EQ(g.EntMarkN, 2);
  const TJwwEntMark& m = g.EntMark[0];
  EXPECT_EQ(Attr(m.att), std::vector<int32_t>({0, 2, 3, 7, 2, 4, 0}));
  EXPECT_EQ(Doubles({m.px, m.py, m.bai, m.ang}), Doubles({1, 2, 3, 45}));
  EXPECT_EQ(m.cod, 7);
  // The code is read as a whole number, so "7.5" gives 0, yet the mark is still stored.
  EXPECT_EQ(g.EntMark[1].cod, 0);

  ASSERT_EQ(g.EntBlkN, 2);
  EXPECT_EQ(Attr(g.EntBlk[0].att), std::vector<int32_t>({0, 2, 3, 5, 2, 4, 0}));
  EXPECT_EQ(Doubles({g.EntBlk[0].px, g.EntBlk[0].py}), Doubles({10, 20}));
  // A name that starts with a quote runs to the end of the line and keeps its blank. Without the
  // quote the name is one field, so "name extra" gives "name".
  EXPECT_EQ(g.EntBlk[0].nam, u"部品 A");
  EXPECT_EQ(g.EntBlk[1].nam, u"name");
}

// The keys "sc", "se", "so" and "sg" go to four separate arrays, and each line needs nine fields.
// The "sc" line with seven values, the "so" line with six and the unknown key "sx" therefore store
// nothing. Colour number 10 comes with an RGB value in the second field of the "lc10" line, and
// the solids carry both.
TEST(EntityLines, ArcSolids) {
  TJGdata g;
  ReadLines(g, {u"lc10 16711680", u"sc 1 2 3 4 5 6 7 8", u"se 1 2 3 4 5 6 7 9 99",
                u"so 1 2 3 4 5 6 7 0.5", u"sg 1 2 3 4 5 6 7 1.5", u"sc 1 2 3 4 5 6 7",
                u"so 1 2 3 4 5 6", u"sx 1 2 3 4 5 6 7 8"});
  ASSERT_EQ(IndexOf(g), Index({{12, 0}, {13, 0}, {14, 0}, {15, 0}}));
  const TJwwEntSldC* c[] = {&g.EntSldC[0], &g.EntSldE[0]};
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(c[i]->att.Col, 10);
    EXPECT_EQ(c[i]->Color, 16711680);
    // The order differs from that of an arc line: he and ka come before the angles sa and da.
    // Swapping the two layouts would still compile, so the distinct values 1 to 7 are what reveals
    // it.
    EXPECT_EQ(Doubles({c[i]->cx, c[i]->cy, c[i]->cr, c[i]->he, c[i]->ka, c[i]->sa, c[i]->da}),
              Doubles({1, 2, 3, 4, 5, 6, 7}));
  }
  // The eighth value is a whole number fl for these two kinds and a floating-point ri for the
  // other two. The "se" line has a ninth value, 99, which is not read.
  EXPECT_EQ(c[0]->fl, 8);
  EXPECT_EQ(c[1]->fl, 9);
  const TJwwEntSldD* d[] = {&g.EntSldO[0], &g.EntSldG[0]};
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(d[i]->Color, 16711680);
    EXPECT_EQ(Doubles({d[i]->cx, d[i]->cy, d[i]->cr, d[i]->he, d[i]->ka, d[i]->sa, d[i]->da}),
              Doubles({1, 2, 3, 4, 5, 6, 7}));
  }
  EXPECT_EQ(d[0]->ri, 0.5);
  EXPECT_EQ(d[1]->ri, 1.5);
}

// Text size and colour come from the text kind chosen by "cn", where kinds 1 to 10 look up the
// table filled by the "hcw", "hch", "hcd" and "hcc" lines. The order of the keys matters, because
// the loop below expects the key's position in this array as the text's no.
TEST(EntityLines, Texts) {
  const std::u16string keys[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                 u"cp", u"ct", u"ck", u"cz", u"c2"};
  TJGdata g;
  ReadLines(g, {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 11 12 13 14 15 16 17 18 19 20",
                u"hcd 21 22 23 24 25 26 27 28 29 30", u"hcc 31 32 33 34 35 36 37 38 39 40", u"lg1",
                u"ly2", u"lc9", u"lt3", u"cc4", u"cn\"$ＭＳ 明朝", u"cn3"});
  for (const std::u16string& key : keys) {
    Peer::ReadTempLine(g, key + u" 1 2 3 4 \"日本語  text ｱｲｳ");
  }
  ASSERT_EQ(g.EntTextN, 10);
  for (int32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const TJwwEntText& t = g.EntText[i];
    EXPECT_EQ(t.no, i);
    // Colour 33 is the third "hcc" value, since "cn3" is in force; the "lc9" line has no effect on
    // a text.
    EXPECT_EQ(Attr(t.att), std::vector<int32_t>({0, 1, 2, 33, 3, 0, 0}));
    EXPECT_EQ(t.cc, 4);
    EXPECT_EQ(t.cn, 3);
    EXPECT_EQ(Doubles({t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2}),
              Doubles({3, 13, 23, 1, 2, 3, 4}));
    EXPECT_EQ(t.fo, u"ＭＳ 明朝");
    // Everything after the opening quote is kept as it stands, the double blank included.
    EXPECT_EQ(t.st, u"日本語  text ｱｲｳ");
  }

  // Text kind 0 and any number outside 1..10 take the free size and colour.
  ReadLines(g, {u"cn0 2.5 3.5 0.5 6", u"ch 0 0 1 0 a b", u"cn11", u"ch 0 0 1 0 \"", u"cn-1",
                u"cv 0 0 1 0 x", u"cn10", u"ch 0 0 1 0 x", u"ch 0 0 1 0", u"cq 0 0 1 0 x",
                u"chh 0 0 1 0 x"});
  ASSERT_EQ(g.EntTextN, 14);
  // These three texts use kinds 0, 11 and -1. The last two are outside the table, so they fall
  // back on the size and colour given by "cn0 2.5 3.5 0.5 6", while cn still records the number
  // that was written.
  for (int32_t i = 10; i < 13; ++i) {
    SCOPED_TRACE(i);
    const TJwwEntText& t = g.EntText[i];
    EXPECT_EQ(Doubles({t.mw, t.mh, t.md}), Doubles({2.5, 3.5, 0.5}));
    EXPECT_EQ(t.att.Col, 6);
  }
  EXPECT_EQ(g.EntText[10].cn, 0);
  // Without a quote the text is only the sixth field, so "a b" is cut to "a".
  EXPECT_EQ(g.EntText[10].st, u"a");
  EXPECT_EQ(g.EntText[11].cn, 11);
  EXPECT_EQ(g.EntText[11].st, u"");
  EXPECT_EQ(g.EntText[12].cn, -1);
  // The text key was "cv", the second in the list, so its no is 1.
  EXPECT_EQ(g.EntText[12].no, 1);
  // Kind 10 is the last one in the table and reads the tenth value of each kind line: 10, 20, 30
  // and colour 40. The last three lines of the sequence, five fields long or with an unknown key,
  // add no text, which is why the count stays at 14.
  EXPECT_EQ(Doubles({g.EntText[13].mw, g.EntText[13].mh, g.EntText[13].md}), Doubles({10, 20, 30}));
  EXPECT_EQ(g.EntText[13].att.Col, 40);
}

// Bits from "z" lines and the point number from "hhp" wait for the next entity and are used up by
// it. Each marked entity is therefore followed by one of the same or another kind that must come
// out with both at 0.
TEST(EntityLines, EachEntityTakesAndClearsBitsAndPointNumber) {
  TJGdata g;
  ReadLines(g, {u"z1", u"z4", u"hhp5", u"ci 0 0 1", u"ci 0 0 2", u"z2", u"hhp3", u"1 2 3 4",
                u"5 6 7 8", u"z3", u"hhp9", u"lc10 9", u"sl 0 0 1 1", u"pt 0 0", u"z5", u"hhp2ln",
                u"ch 0 0 1 0 \"t", u"pt 1 1"});
  ASSERT_EQ(IndexOf(g), Index({{2, 0}, {2, 1}, {1, 0}, {1, 1}, {9, 0}, {5, 0}, {4, 0}, {5, 1}}));
  // "z1" and "z4" set bits 1 and 8, which add up to 9, and "hhp5" gives point number 5.
  EXPECT_EQ(Attr(g.EntCirc[0].att), std::vector<int32_t>({5, 0, 0, 1, 1, 0, 9}));
  EXPECT_EQ(Attr(g.EntCirc[1].att), std::vector<int32_t>({0, 0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(Attr(g.EntLine[0].att), std::vector<int32_t>({3, 0, 0, 1, 1, 0, 2}));
  EXPECT_EQ(Attr(g.EntLine[1].att), std::vector<int32_t>({0, 0, 0, 1, 1, 0, 0}));
  // The "lc10 9" line stands between the marks and the solid, so this also shows that a colour
  // line leaves the waiting bit and point number in place.
  EXPECT_EQ(Attr(g.EntSld2[0].att), std::vector<int32_t>({9, 0, 0, 10, 1, 0, 4}));
  EXPECT_EQ(g.EntSld2[0].Color, 9);
  EXPECT_EQ(Attr(g.EntPnt[0].att), std::vector<int32_t>({0, 0, 0, 1, 1, 0, 0}));
  // The suffix in "hhp2ln" is not part of the number. Colour 2 is the initial colour of the
  // initial text kind, not the line colour 10.
  EXPECT_EQ(Attr(g.EntText[0].att), std::vector<int32_t>({2, 0, 0, 2, 1, 0, 16}));
  EXPECT_EQ(Attr(g.EntPnt[1].att), std::vector<int32_t>({0, 0, 0, 1, 1, 0, 0}));
}

// A line of exactly four fields is read as x1 y1 x2 y2 unless its key has a rule for that count.
// Fields that are not numbers become 0, so "pt 1 2 3" gives 0 1 2 3 and "a b c d" gives four
// zeros. Five fields, as in "1 2 3 4 " with its trailing blank, and three fields give nothing.
TEST(EntityLines, FourFieldLines) {
  TJGdata g;
  ReadLines(g, {u"1 2 3 4", u"-1.5 2e3 . 0", u"a b c d", u"pt 1 2 3", u"sl 1 2 3", u"sc 1 2 3",
                u"BL 1 2 3", u"1 2 3 4 ", u"1 2 3", u"hp 1 2 3", u"lc 1 2 3", u"0 0 0 0"});
  // The "BL" line is a block and the "hp" and "lc" lines keep their own rules.
  ASSERT_EQ(IndexOf(g), Index({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {8, 0}, {1, 6}}));
  const Doubles want[] = {{1, 2, 3, 4}, {-1.5, 2000, 0, 0}, {0, 0, 0, 0}, {0, 1, 2, 3},
                          {0, 1, 2, 3}, {0, 1, 2, 3},       {0, 0, 0, 0}};
  for (int32_t i = 0; i < 7; ++i) {
    const TJwwEntLine& l = g.EntLine[i];
    EXPECT_EQ(Doubles({l.x1, l.y1, l.x2, l.y2}), want[i]) << i;
    EXPECT_EQ(l.CrvNo, 0);
  }
}

// The arrays are longer than the number of entities in use, so the counters EntLineN and EntN, not
// size(), tell where the data ends. Adding the 1001st line must grow both the line array and the
// index to 2000 and keep the new entry at position 1000.
TEST(EntityLines, ArraysGrowInBlocks) {
  TJGdata g;
  for (int32_t i = 0; i < 1001; ++i) Peer::ReadTempLine(g, u"0 0 1 1");
  EXPECT_EQ(g.EntLineN, 1001);
  EXPECT_EQ(g.EntLine.size(), 2000u);
  EXPECT_EQ(g.EntN, 1001);
  EXPECT_EQ(g.EntNo.size(), 2000u);
  EXPECT_EQ(g.EntNo[1000].yn, 1);
  EXPECT_EQ(g.EntNo[1000].no, 1000);
}

// Curve numbers of the line entities after a sequence of lines.
TEST(Grouping, Curves) {
  // The curves field lists CrvNo for the stored lines only, in order, with 0 for a line outside a
  // curve.
  struct Case {
    const char* name;
    std::vector<std::u16string> lines;
    std::vector<int32_t> curves;
  };
  // Each "pl" takes the next number even if no line follows it, and numbers are not reused: the
  // four "pl" lines of the seventh case give 1, 2 and 4, because 3 was started and left empty. In
  // the last case the line after "msg" is held as a dimension line and not stored, so only the
  // line after "#" appears.
  const Case cases[] = {
      {"two curves, then a single line",
       {u"pl", u"0 0 1 0", u"1 0 1 1", u"1 1 0 0", u"#", u"pl", u"0 0 2 0", u"2 0 2 2", u"#",
        u"0 0 3 3"},
       {1, 1, 1, 2, 2, 0}},
      {"a colour line ends the curve", {u"pl", u"0 0 1 0", u"lc3", u"1 0 1 1"}, {1, 0}},
      {"every attribute line ends the curve",
       {u"pl", u"1 1 1 1", u"lg1",  u"1 1 1 1", u"pl", u"1 1 1 1", u"ly1", u"1 1 1 1",
        u"pl", u"1 1 1 1", u"lt1",  u"1 1 1 1", u"pl", u"1 1 1 1", u"lw1", u"1 1 1 1",
        u"pl", u"1 1 1 1", u"cn$x", u"1 1 1 1", u"pl", u"1 1 1 1", u"cn1", u"1 1 1 1",
        u"pl", u"1 1 1 1", u"cc1",  u"1 1 1 1", u"pl", u"1 1 1 1", u"pn1", u"1 1 1 1"},
       {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}},
      {"names, bits, points and headers keep the curve",
       {u"pl", u"1 1 1 1", u"lgnA", u"lynB", u"z1", u"hhp2", u"hp1 0 0", u"hk 5", u"hrgb 1",
        u"file=x", u"bz", u"1 1 1 1"},
       {1, 1}},
      {"another entity ends the curve", {u"pl", u"1 1 1 1", u"ci 0 0 1", u"1 1 1 1"}, {1, 0}},
      {"an ignored line keeps the curve", {u"pl", u"1 1 1 1", u"ci 0 0 1 2", u"1 1 1 1"}, {1, 1}},
      {"a new curve without #",
       {u"pl", u"1 1 1 1", u"pl", u"1 1 1 1", u"pl", u"pl", u"1 1 1 1"},
       {1, 2, 4}},
      {"msg ends the curve and # the dimension",
       {u"pl", u"msg", u"1 1 1 1", u"#", u"1 1 1 1"},
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    for (const auto& line : c.lines) Peer::ReadTempLine(g, line);
    std::vector<int32_t> curves;
    for (int32_t i = 0; i < g.EntLineN; ++i) curves.push_back(g.EntLine[i].CrvNo);
    EXPECT_EQ(curves, c.curves);
  }
}

// A dimension needs "msg", then a line, then a "cs" text. The line is held back rather than
// stored, and the text completes the dimension, so the index gets one entry of kind 7 and no
// separate line or text.
TEST(Grouping, DimensionFromThreeLines) {
  TJGdata g;
  ReadLines(g, {u"lg1", u"ly2", u"lc3", u"msg", u"z1", u"hhp4", u"0 -10 100 -10", u"lc7",
                u"cs 40 -12 10 0 \"100", u"0 0 5 5"});
  ASSERT_EQ(IndexOf(g), Index({{7, 0}, {1, 0}}));
  ASSERT_EQ(g.EntDimN, 1);
  const TJwwEntDim& d = g.EntDim[0];
  // The colour is 7 for the dimension but 3 for its line, because "lc7" comes between the line and
  // the text and each part takes the attributes in force when it is read.
  EXPECT_EQ(Attr(d.att), std::vector<int32_t>({0, 1, 2, 7, 1, 0, 0}));
  // The held line already used up the "z1" bit and point number 4, so the dimension and its text
  // are left with 0 for both.
  EXPECT_EQ(Attr(d.lin.att), std::vector<int32_t>({4, 1, 2, 3, 1, 0, 1}));
  EXPECT_EQ(d.lin.CrvNo, 0);
  EXPECT_EQ(Doubles({d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2}), Doubles({0, -10, 100, -10}));
  EXPECT_EQ(Attr(d.txt.att), std::vector<int32_t>({0, 1, 2, 2, 1, 0, 0}));
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.cn, 1);
  EXPECT_EQ(Doubles({d.txt.mw, d.txt.mh, d.txt.x1, d.txt.y1, d.txt.x2, d.txt.y2}),
            Doubles({3, 3, 40, -12, 10, 0}));
  EXPECT_EQ(d.txt.fo, u"<ＭＳ ゴシック>");
  EXPECT_EQ(d.txt.st, u"100");
  // The last dimension line stays here after the dimension is complete, and the state flag is
  // cleared. The next four-field line is therefore an ordinary one.
  EXPECT_EQ(Doubles({g.EntSunLine.x1, g.EntSunLine.y1, g.EntSunLine.x2, g.EntSunLine.y2}),
            Doubles({0, -10, 100, -10}));
  EXPECT_FALSE(Peer::w_DimFl(g));
  EXPECT_EQ(g.EntLine[0].x2, 5);
}

// Each block uses a fresh TJGdata, since the dimension state and the last dimension line would
// otherwise carry over from one case to the next.
TEST(Grouping, DimensionEdgeCases) {
  {
    SCOPED_TRACE("another text key makes a text and ends the dimension");
    TJGdata g;
    ReadLines(g, {u"msg", u"1 2 3 4", u"ch 0 0 1 0 \"t", u"cs 0 0 1 0 \"u"});
    ASSERT_EQ(IndexOf(g), Index({{4, 0}, {4, 1}}));
    // The first text has ended the dimension, so this "cs" makes an ordinary text. The held line
    // does not become an entity, but it does remain in EntSunLine.
    EXPECT_EQ(g.EntText[1].no, 2);
    EXPECT_EQ(g.EntSunLine.x2, 3);
  }
  {
    SCOPED_TRACE("without a dimension line the initial one is used, then the last one");
    TJGdata g;
    ReadLines(
        g, {u"msg", u"cs 0 0 1 0 a", u"msg", u"5 6 7 8", u"cs 0 0 1 0 b", u"msg", u"cs 0 0 1 0 c"});
    ASSERT_EQ(g.EntDimN, 3);
    // The first dimension has no line of its own and gets the initial 0 0 1 0. The third has none
    // either and repeats 5 6 7 8 from the second.
    const Doubles want[] = {{0, 0, 1, 0}, {5, 6, 7, 8}, {5, 6, 7, 8}};
    for (int32_t i = 0; i < 3; ++i) {
      const TJwwEntLine& l = g.EntDim[i].lin;
      EXPECT_EQ(Doubles({l.x1, l.y1, l.x2, l.y2}), want[i]) << i;
    }
    EXPECT_EQ(Attr(g.EntDim[0].lin.att), std::vector<int32_t>({0, 0, 0, 1, 1, 0, 0}));
  }
  {
    SCOPED_TRACE("attribute lines keep the dimension state; every dimension line is kept");
    TJGdata g;
    ReadLines(g, {u"pl", u"msg", u"1 1 1 1", u"lc3", u"2 2 2 2", u"cs 0 0 1 0 x"});
    ASSERT_EQ(IndexOf(g), Index({{7, 0}}));
    // Two lines were held before the text, and the later one replaces the earlier one, together
    // with the colour set in between.
    EXPECT_EQ(g.EntDim[0].lin.x1, 2);
    EXPECT_EQ(g.EntDim[0].lin.att.Col, 3);
    // The curve counter keeps the number taken by "pl", although "msg" ended that curve.
    EXPECT_EQ(Peer::w_CrvNo(g), 1);
  }
  {
    SCOPED_TRACE("another entity ends the dimension; pl turns it into a curve");
    TJGdata g;
    ReadLines(g, {u"msg", u"ci 0 0 1", u"1 1 1 1", u"msg", u"pl", u"2 2 2 2", u"cs 0 0 1 0 x"});
    ASSERT_EQ(IndexOf(g), Index({{2, 0}, {1, 0}, {1, 1}, {4, 0}}));
    // Only the line after "pl" belongs to a curve. The "cs" that follows finds no open dimension
    // and gives the text of kind 4.
    EXPECT_EQ(g.EntLine[1].CrvNo, 1);
  }
}

// Each "sl" line gives one solid: kind 9, 10 or 11 and its points in order.
TEST(Solids, Reductions) {
  struct Case {
    std::u16string line;
    int32_t kind;  // 0: no solid
    Doubles points;
  };
  // Two, three or four points need 4, 6 or at least 8 values, and other counts make no solid. With
  // three points, the second is dropped if it equals the first, and the third if it equals the
  // second; a third equal to the first is kept. With four, points that coincide are removed until
  // two, three or four are left: in "0 0 1 0 0 0 0 1" the third repeats the first, which leaves 0
  // 0, 1 0, 0 1.
  const Case cases[] = {
      {u"sl 1 2 3", 0, {}},
      {u"sl 1 2 3 4 5", 0, {}},
      {u"sl 1 2 3 4 5 6 7", 0, {}},
      // Two points; a trailing blank adds an empty field.
      {u"sl 1 2 3 4", 9, {1, 2, 3, 4}},
      {u"sl 1 2 3 ", 9, {1, 2, 3, 0}},
      // Three points.
      {u"sl 1 2 1 2 5 6", 9, {1, 2, 5, 6}},
      {u"sl 1 2 3 4 3 4", 9, {1, 2, 3, 4}},
      {u"sl 1 2 3 4 1 2", 10, {1, 2, 3, 4, 1, 2}},
      {u"sl 1 2 3 4 5 6", 10, {1, 2, 3, 4, 5, 6}},
      {u"sl 1 1 1 1 1 1", 9, {1, 1, 1, 1}},
      // Four points, in the order of the tests.
      {u"sl 5 5 5 5 5 5 7 8", 9, {5, 5, 7, 8}},
      {u"sl 5 5 5 5 5 5 5 5", 9, {5, 5, 5, 5}},
      {u"sl 1 2 5 5 5 5 5 5", 9, {1, 2, 5, 5}},
      {u"sl 5 5 5 5 7 7 7 7", 9, {5, 5, 7, 7}},
      {u"sl 0 0 1 0 1 1 0 0", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1 0", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1 1", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 0 0 0 1", 10, {0, 0, 1, 0, 0, 1}},
      {u"sl 0 0 1 0 1 0 0 1", 10, {0, 0, 1, 0, 0, 1}},
      {u"sl 0 0 0 0 1 1 0 1", 10, {0, 0, 1, 1, 0, 1}},
      {u"sl 0 0 1 0 1 1 0 1", 11, {0, 0, 1, 0, 1, 1, 0, 1}},
      {u"sl 0 0 1 0 1 1 0 1 9 9", 11, {0, 0, 1, 0, 1, 1, 0, 1}},
      {u"sl 1 2 3 4 5 6 7 8", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
      // Coordinates within 1e-12 are equal.
      {u"sl 0 0 1 0 1 1 1e-13 0", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1e-12 0", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1e-11 0", 11, {0, 0, 1, 0, 1, 1, 1e-11, 0}},
      {u"sl 0 0 1 0 1 1 0 -1e-13", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 0 -1e-11", 11, {0, 0, 1, 0, 1, 1, 0, -1e-11}},
      {u"sl 1 2 1.0000000000001 2 5 6", 9, {1, 2, 5, 6}},
      {u"sl 1 2 1.00000000001 2 5 6", 10, {1, 2, 1.00000000001, 2, 5, 6}},
      {u"sl 100 0 100.0000000000001 0 100 1e-13 3 4", 9, {100, 0, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    TJGdata g;
    // The colour, its RGB value and bit 4 are set first, so every solid can be checked for them
    // whichever of the three kinds it is reduced to.
    ReadLines(g, {u"lc10 123", u"z3"});
    Peer::ReadTempLine(g, c.line);
    if (c.kind == 0) {
      // Only the solid counters are checked, because "sl 1 2 3" has four fields and is stored as a
      // line.
      EXPECT_EQ(g.EntSld2N + g.EntSld3N + g.EntSld4N, 0);
      continue;
    }
    ASSERT_EQ(IndexOf(g), Index({{c.kind, 0}}));
    Doubles got;
    TJwwEntAttr att;
    int32_t color = 0;
    // The kinds share no common type, so points and attributes are copied into common variables to
    // be compared once below. The final branch is kind 11.
    if (c.kind == kEntSld2) {
      const TJwwEntSld2& s = g.EntSld2[0];
      got = {s.x1, s.y1, s.x2, s.y2};
      att = s.att;
      color = s.Color;
    } else if (c.kind == kEntSld3) {
      const TJwwEntSld3& s = g.EntSld3[0];
      got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
      att = s.att;
      color = s.Color;
    } else {
      const TJwwEntSld4& s = g.EntSld4[0];
      got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
      att = s.att;
      color = s.Color;
    }
    EXPECT_EQ(got, c.points);
    EXPECT_EQ(Attr(att), std::vector<int32_t>({0, 0, 0, 10, 1, 0, 4}));
    EXPECT_EQ(color, 123);
    // The bit must be used up whichever reduction was taken; a path that forgot to clear it would
    // pass it on to the next entity.
    EXPECT_EQ(Peer::w_Attr(g), 0);
  }
}

}  // namespace
}  // namespace JwwGaibu
