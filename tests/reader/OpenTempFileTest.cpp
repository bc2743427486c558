// Reading whole files: encodings, line breaks and a complete file of the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "platform/Platform.h"

namespace JwwGaibu {
namespace {

using readertest::Attr;
using readertest::IndexOf;
using readertest::Peer;
using Doubles = std::vector<double>;
using Ints = std::vector<int32_t>;

// Builds the path from the K418_FIXTURES directory macro. An empty name gives the reader directory
// itself, with a trailing slash, which MissingFileReadsNothing uses as a path that is no file.
std::u16string Fixture(const char* name) {
  return platform::FromUtf8(std::string(K418_FIXTURES) + "/reader/" + name);
}

// The expected model is the same for each of the four files, so any difference comes from
// decoding. Only MojiCode varies: it is true for UTF-8 with a mark and false for both UTF-16
// orders as well as for the code page.
TEST(OpenTempFile, ReadsEachEncodingByItsMark) {
  struct Case {
    const char* file;
    bool utf8;
  };
  const Case cases[] = {{"encoding-sjis.txt", false},
                        {"encoding-utf8bom.txt", true},
                        {"encoding-utf16le.txt", false},
                        {"encoding-utf16be.txt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TJGdata g;
    EXPECT_TRUE(g.OpenTempFile(Fixture(c.file)));
    EXPECT_EQ(g.MojiCode, c.utf8);
    EXPECT_EQ(g.LGrpName[0], u" 一般図");
    EXPECT_EQ(g.CurFont, u"ＭＳ 明朝");
    ASSERT_EQ(g.EntTextN, 1);
    // The double blank must survive, and so must the half-width kana, which take one byte each in
    // the code page, two in UTF-16 and three in UTF-8.
    EXPECT_EQ(g.EntText[0].st, u"日本語  テキスト ｶﾅ");
    EXPECT_EQ(g.EntText[0].fo, u"ＭＳ 明朝");
    EXPECT_EQ(g.Jikukaku, 30);
    EXPECT_EQ(g.EntN, 1);
  }
}

// With no mark the bytes are decoded as code page text. Plain ASCII lines still read correctly, so
// Jikukaku is 30, but the layer group name keeps only its leading blank and the rest turns into
// other characters.
TEST(OpenTempFile, Utf8WithoutMarkIsReadInTheCodePage) {
  TJGdata g;
  EXPECT_TRUE(g.OpenTempFile(Fixture("encoding-utf8nobom.txt")));
  EXPECT_FALSE(g.MojiCode);
  EXPECT_EQ(g.Jikukaku, 30);
  EXPECT_EQ(g.LGrpName[0].substr(0, 1), u" ");
  EXPECT_NE(g.LGrpName[0], u" 一般図");
}

// The result is true because the file itself could be read, and the mark alone sets MojiCode. The
// text is dropped as a whole, so the settings and the working state keep the values of a new
// object.
TEST(OpenTempFile, InvalidUtf8AfterMarkReadsNothing) {
  TJGdata g;
  EXPECT_TRUE(g.OpenTempFile(Fixture("utf8bom-invalid.txt")));
  EXPECT_TRUE(g.MojiCode);
  EXPECT_EQ(g.Jikukaku, 0);
  EXPECT_EQ(Peer::w_Col(g), 1);
  EXPECT_TRUE(Peer::w_FlgCol(g));
}

TEST(OpenTempFile, LineBreaksAndNul) {
  TJGdata g;
  EXPECT_TRUE(g.OpenTempFile(Fixture("breaks.txt")));
  EXPECT_EQ(g.Jikukaku, 1);
  EXPECT_EQ(g.ZumenXsize, 2);
  EXPECT_EQ(g.ZumenYsize, 3);
  EXPECT_EQ(Peer::w_Col(g), 5);
  EXPECT_EQ(Peer::w_Ltp(g), 7);
  EXPECT_EQ(Peer::w_Wid(g), 2);
  EXPECT_EQ(Peer::w_PtCol(g), 4);
  // Stray pieces of a wrongly split line could pass for an entity, as four bare numbers make a
  // line, so the count must stay 0.
  EXPECT_EQ(g.EntN, 0);
}

// A missing file (or a directory) reads nothing, keeps the model and clears MojiCode.
TEST(OpenTempFile, MissingFileReadsNothing) {
  // These are an absent file, a directory and an empty path.
  const std::u16string paths[] = {Fixture("no-such-file.txt"), Fixture(""), u""};
  for (const std::u16string& path : paths) {
    SCOPED_TRACE(platform::ToUtf8(path));
    TJGdata g;
    EXPECT_FALSE(g.OpenTempFile(path));
    EXPECT_FALSE(g.MojiCode);
    EXPECT_EQ(g.EntN, 0);
    // This read sets MojiCode and fills the model, so that the failed read after it can be seen to
    // clear the one and keep the other.
    ASSERT_TRUE(g.OpenTempFile(Fixture("encoding-utf8bom.txt")));
    ASSERT_TRUE(g.MojiCode);
    EXPECT_FALSE(g.OpenTempFile(path));
    EXPECT_FALSE(g.MojiCode);
    EXPECT_EQ(g.EntN, 1);
    EXPECT_EQ(g.Jikukaku, 30);
  }
}

TEST(OpenTempFile, WholeFileOfTheHost) {
  TJGdata g;
  ASSERT_TRUE(g.OpenTempFile(Fixture("whole-sjis.txt")));
  EXPECT_FALSE(g.MojiCode);

  // Drawing settings.
  EXPECT_EQ(g.ZumenFile, u"C:\\JWW\\図面 A.jww");
  EXPECT_EQ(g.Jikukaku, 30);
  for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(g.LGrpScale[i], 1);
  EXPECT_EQ(g.LGrpScale[15], 50);
  EXPECT_EQ(g.ZumenXsize, 594);
  EXPECT_EQ(g.ZumenYsize, 420);
  // The tables start at 0 while Mojisyu is checked from 1 to 10, hence k - 1 below. Heights differ
  // from widths by 0.1, so swapped fields would show: entry 3 is 2 wide, 2.1 high, with md 0.5.
  const Doubles mw{1, 1.5, 2, 2.5, 3, 3.5, 4, 5, 6, 7};
  const Doubles mh{1.1, 1.6, 2.1, 2.6, 3.1, 3.6, 4.1, 5.1, 6.1, 7.1};
  const Doubles md{0, 0, 0.5, 0, 0, 0, 0, 0, 0, 1};
  for (int32_t k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(g.Mojisyu[k].mw, mw[k - 1]);
    EXPECT_EQ(g.Mojisyu[k].mh, mh[k - 1]);
    EXPECT_EQ(g.Mojisyu[k].md, md[k - 1]);
    EXPECT_EQ(g.Mojisyu[k].mc, k);
  }
  EXPECT_EQ(Ints(g.RGB.begin(), g.RGB.begin() + 11),
            Ints({0, 255, 65280, 16711680, 8421504, 12632256, 65535, 16776960, 16711935, 255, 0}));
  EXPECT_EQ(Doubles({g.AreaX1, g.AreaY1, g.AreaX2, g.AreaY2}), Doubles({-10, -20, 300, 200}));
  EXPECT_TRUE(g.Zusun);
  EXPECT_TRUE(g.WidF);

  // The host's current attributes come from the first line of each kind.
  EXPECT_EQ(Ints({g.CurLGrp, g.CurLay, g.CurCol, g.CurLtp, g.CurWid, g.CurMjs, g.CurMjsC}),
            Ints({2, 3, 5, 2, 3, 3, 1}));
  // CurMjs is 3, yet these are not the sizes of Mojisyu[3], which are 2, 2.1 and 0.5.
  EXPECT_EQ(Doubles({g.CurMjsW, g.CurMjsH, g.CurMjsD}), Doubles({2, 2, 0}));
  EXPECT_EQ(g.CurFont, u"ＭＳ 明朝");

  // Layer tables.
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(g.LGrpStat[i], i == 0 ? 2 : i == 2 ? 1 : 0) << i;
    EXPECT_EQ(g.LGrpName[i], i == 0 ? u" 一般図" : i == 2 ? u"詳細図" : u"") << i;
  }
  for (int32_t i = 0; i < 256; ++i) {
    // Layers lie in one array, 16 to a group: 35 is 2 * 16 + 3, layer 3 of group 2, the same pair
    // as CurLGrp and CurLay.
    EXPECT_EQ(g.LayStat[i], i == 0 ? 3 : i == 35 ? 2 : 0) << i;
    EXPECT_EQ(g.LayName[i], i == 0 ? u" 通り芯" : i == 35 ? u"寸法 線" : u"") << i;
  }

  // Indicated points.
  EXPECT_EQ(g.IPointN, 2);
  // Points are stored from index 1, so slot 0 stays unset although IPointN is 2.
  for (int32_t i = 0; i < 100; ++i) {
    const TJwwIndPoint& p = g.IPoints[i];
    EXPECT_EQ(p.flg, i == 1 || i == 2) << i;
  }
  // The cast is needed because an integer variable in a braced list of doubles is a narrowing
  // conversion, which does not compile.
  EXPECT_EQ(Doubles({g.IPoints[1].x, g.IPoints[1].y, double(g.IPoints[1].sta)}),
            Doubles({100, 200, 0}));
  EXPECT_EQ(Doubles({g.IPoints[2].x, g.IPoints[2].y, double(g.IPoints[2].sta)}),
            Doubles({300, 400, 2}));

  // Entities in file order.
  EXPECT_EQ(IndexOf(g), (std::vector<std::pair<int32_t, int32_t>>{
                            {1, 0},  {1, 1},  {1, 2},  {1, 3},  {2, 0},  {3, 0}, {5, 0},
                            {6, 0},  {4, 0},  {4, 1},  {7, 0},  {8, 0},  {9, 0}, {10, 0},
                            {11, 0}, {10, 1}, {12, 0}, {13, 0}, {14, 0}, {15, 0}}));
  const Ints plain{0, 2, 3, 1, 1, 3, 0};  // after "lc1" and "lt1"
  ASSERT_EQ(g.EntLineN, 4);
  // IPNo and Attr are both 1 on this line only; the three lines after it have 0 in both but the
  // same Col, Ltp and Wid.
  EXPECT_EQ(Attr(g.EntLine[0].att), Ints({1, 2, 3, 5, 2, 3, 1}));
  EXPECT_EQ(g.EntLine[0].CrvNo, 0);
  // The last three lines join end to end, (0,0) to (100,0) to (100,100) and back, and share CrvNo
  // 1. The first stands alone with CrvNo 0.
  const Doubles lines[] = {{150, 0, 300, 0}, {0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 0}};
  for (int32_t i = 0; i < 4; ++i) {
    const TJwwEntLine& l = g.EntLine[i];
    EXPECT_EQ(Doubles({l.x1, l.y1, l.x2, l.y2}), lines[i]) << i;
    if (i > 0) {
      EXPECT_EQ(l.CrvNo, 1);
      EXPECT_EQ(Attr(l.att), Ints({0, 2, 3, 5, 2, 3, 0}));
    }
  }
  ASSERT_EQ(g.EntCircN, 1);
  EXPECT_EQ(Attr(g.EntCirc[0].att), plain);
  EXPECT_EQ(Doubles({g.EntCirc[0].cx, g.EntCirc[0].cy, g.EntCirc[0].cr}), Doubles({50, 50, 25}));
  ASSERT_EQ(g.EntArcN, 1);
  const TJwwEntArc& a = g.EntArc[0];
  EXPECT_EQ(Attr(a.att), plain);
  EXPECT_EQ(Doubles({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}),
            Doubles({50, 50, 25, 0, 90, 1, 0}));
  ASSERT_EQ(g.EntPntN, 1);
  // Col is 4, the value w_PtCol has at the end, where the circle and the arc have 1.
  EXPECT_EQ(Attr(g.EntPnt[0].att), Ints({0, 2, 3, 4, 1, 3, 0}));
  EXPECT_EQ(Doubles({g.EntPnt[0].px, g.EntPnt[0].py}), Doubles({10, 20}));
  ASSERT_EQ(g.EntMarkN, 1);
  const TJwwEntMark& m = g.EntMark[0];
  EXPECT_EQ(Attr(m.att), Ints({0, 2, 3, 4, 1, 3, 0}));
  EXPECT_EQ(Doubles({m.px, m.py, m.bai, m.ang, double(m.cod)}), Doubles({10, 20, 2, 45, 3}));

  ASSERT_EQ(g.EntTextN, 2);
  const TJwwEntText& t0 = g.EntText[0];
  EXPECT_EQ(Attr(t0.att), Ints({0, 2, 3, 1, 1, 3, 0}));
  EXPECT_EQ(Ints({t0.no, t0.cc, t0.cn}), Ints({0, 2, 1}));
  // With cn 1 the sizes equal those of Mojisyu[1]: 1, 1.1 and 0. The second text has cn 0 and
  // sizes that match no entry of the table.
  EXPECT_EQ(Doubles({t0.mw, t0.mh, t0.md, t0.x1, t0.y1, t0.x2, t0.y2}),
            Doubles({1, 1.1, 0, 0, 0, 10, 0}));
  EXPECT_EQ(t0.fo, u"ＭＳ 明朝");
  EXPECT_EQ(t0.st, u"図面 タイトル ｱｲｳ");
  const TJwwEntText& t1 = g.EntText[1];
  EXPECT_EQ(Attr(t1.att), Ints({0, 2, 3, 3, 1, 3, 0}));
  EXPECT_EQ(Ints({t1.no, t1.cc, t1.cn}), Ints({1, 2, 0}));
  EXPECT_EQ(Doubles({t1.mw, t1.mh, t1.md, t1.x1, t1.y1, t1.x2, t1.y2}),
            Doubles({2.5, 2.5, 0.5, 5, 5, 0, 10}));
  EXPECT_EQ(t1.st, u"縦書き");

  ASSERT_EQ(g.EntDimN, 1);
  const TJwwEntDim& d = g.EntDim[0];
  // A dimension holds its own line and text. They are not counted among the entities, so EntLineN
  // stays 4 and EntTextN stays 2.
  EXPECT_EQ(Attr(d.att), plain);
  EXPECT_EQ(Attr(d.lin.att), plain);
  EXPECT_EQ(Doubles({d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2}), Doubles({0, -10, 100, -10}));
  EXPECT_EQ(d.lin.CrvNo, 0);
  EXPECT_EQ(Attr(d.txt.att), Ints({0, 2, 3, 3, 1, 3, 0}));
  // The text number runs on from the two plain texts, 0 and 1, to 2, although this text is not in
  // EntText.
  EXPECT_EQ(Ints({d.txt.no, d.txt.cc, d.txt.cn}), Ints({2, 2, 0}));
  EXPECT_EQ(Doubles({d.txt.mw, d.txt.mh, d.txt.md, d.txt.x1, d.txt.y1, d.txt.x2, d.txt.y2}),
            Doubles({2.5, 2.5, 0.5, 40, -12, 10, 0}));
  EXPECT_EQ(d.txt.fo, u"ＭＳ 明朝");
  EXPECT_EQ(d.txt.st, u"100");

  ASSERT_EQ(g.EntBlkN, 1);
  EXPECT_EQ(Attr(g.EntBlk[0].att), plain);
  EXPECT_EQ(Doubles({g.EntBlk[0].px, g.EntBlk[0].py}), Doubles({200, 200}));
  EXPECT_EQ(g.EntBlk[0].nam, u"部品 A");

  const Ints solid{0, 2, 3, 10, 1, 3, 0};
  ASSERT_EQ(g.EntSld2N, 1);
  EXPECT_EQ(Attr(g.EntSld2[0].att), Ints({0, 2, 3, 10, 1, 3, 2}));
  // Color carries the full colour value, equal to w_SlCol at the end, while Col in the attributes
  // is 10.
  EXPECT_EQ(g.EntSld2[0].Color, 16711680);
  EXPECT_EQ(Doubles({g.EntSld2[0].x1, g.EntSld2[0].y1, g.EntSld2[0].x2, g.EntSld2[0].y2}),
            Doubles({0, 0, 10, 0}));
  ASSERT_EQ(g.EntSld3N, 2);
  for (int32_t i = 0; i < 2; ++i) {
    const TJwwEntSld3& s = g.EntSld3[i];
    EXPECT_EQ(Attr(s.att), solid);
    EXPECT_EQ(s.Color, 16711680);
    EXPECT_EQ(Doubles({s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}), Doubles({0, 0, 10, 0, 10, 10}));
  }
  ASSERT_EQ(g.EntSld4N, 1);
  const TJwwEntSld4& s4 = g.EntSld4[0];
  EXPECT_EQ(Attr(s4.att), solid);
  EXPECT_EQ(Doubles({s4.x1, s4.y1, s4.x2, s4.y2, s4.x3, s4.y3, s4.x4, s4.y4}),
            Doubles({0, 0, 10, 0, 10, 10, 0, 10}));
  ASSERT_EQ(g.EntSldCN, 1);
  ASSERT_EQ(g.EntSldEN, 1);
  ASSERT_EQ(g.EntSldON, 1);
  ASSERT_EQ(g.EntSldGN, 1);
  // Two arrays share each type, so one loop checks both pairs. What tells the members apart is fl,
  // 1 then 2, and ri, 2 then 3.
  const TJwwEntSldC* arcs[] = {&g.EntSldC[0], &g.EntSldE[0]};
  const TJwwEntSldD* rings[] = {&g.EntSldO[0], &g.EntSldG[0]};
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Attr(arcs[i]->att), solid);
    EXPECT_EQ(arcs[i]->Color, 16711680);
    EXPECT_EQ(Doubles({arcs[i]->cx, arcs[i]->cy, arcs[i]->cr, arcs[i]->he, arcs[i]->ka, arcs[i]->sa,
                       arcs[i]->da, double(arcs[i]->fl)}),
              Doubles({0, 0, 5, 1, 0, 0, 360, double(i + 1)}));
    EXPECT_EQ(Attr(rings[i]->att), solid);
    EXPECT_EQ(rings[i]->Color, 16711680);
    EXPECT_EQ(Doubles({rings[i]->cx, rings[i]->cy, rings[i]->cr, rings[i]->he, rings[i]->ka,
                       rings[i]->sa, rings[i]->da, rings[i]->ri}),
              Doubles({0, 0, 5, 1, 0, 0, 360, double(i + 2)}));
  }
  // The entity counts above add up to 20, the length of the index, so EntSunLine is held outside
  // it.
  EXPECT_EQ(Attr(g.EntSunLine.att), plain);
  EXPECT_EQ(g.EntSunLine.x2, 100);

  // Working state after the last line.
  EXPECT_EQ(Ints({Peer::w_LGrp(g), Peer::w_Lay(g), Peer::w_Col(g), Peer::w_Ltp(g), Peer::w_Wid(g),
                  Peer::w_Mjs(g), Peer::w_MjsC(g), Peer::w_Mbs(g), Peer::w_PtCol(g),
                  Peer::w_SlCol(g), Peer::w_Attr(g), Peer::w_IPNo(g), Peer::w_CrvNo(g)}),
            Ints({2, 3, 7, 1, 3, 0, 3, 2, 4, 16711680, 0, 0, 1}));
  // The working font has moved on to the last one read, while CurFont still holds the first.
  EXPECT_EQ(Peer::w_Font(g), u"Arial");
  // Both flags must be down, or a later read into the same object would begin inside a curve or
  // dimension.
  EXPECT_FALSE(Peer::w_CrvFl(g));
  EXPECT_FALSE(Peer::w_DimFl(g));
}

}  // namespace
}  // namespace JwwGaibu
