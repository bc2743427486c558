// In-memory attribute operations: limits, mappings, the colour table and the
// bit rule.
#include "EchoSupport.h"
#include "TJGdataPeer.h"

namespace echo_test {
namespace {

using JwwGaibu::TJGdataPeer;
using P = TJGdataPeer;

// ColToRGB packs red into the low byte, green into the next and blue above them, so the table can
// list plain components: colour 1 is 0, 192, 192 and must give 192 * 256 + 192 * 65536 = 12632064.
TEST(MemAttributesTest, ColourTable) {
  struct Entry {
    int32_t col, r, g, b;
  };
  const Entry table[] = {
      {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
      {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
      {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
      {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
      {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
      {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
      {116, 128, 128, 128},
  };
  TJGdata g;
  for (const Entry& e : table) {
    EXPECT_EQ(P::ColToRGB(g, e.col), e.r + e.g * 256 + e.b * 65536) << e.col;
  }
  // Codes at the edges of both ranges, 1..9 and 101..116, and the extremes of the type. Their 0
  // equals the black of 2, 101 and 108, so the result alone does not tell a missing colour from
  // black.
  for (int32_t none : {0, 10, 11, 50, 100, 117, 255, -1, -101, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(P::ColToRGB(g, none), 0) << none;
  }
}

TEST(MemAttributesTest, ColoursLineTypesAndTheirRgbValues) {
  TJGdata g;
  // Code 0 in mode 1 stands for these: the rows below expect colour 5 and line type 4 for it.
  g.CurCol = 5;
  g.CurLtp = 4;
  struct Case {
    int32_t col, mode, stored, rgb;
  };
  const Case cols[] = {
      {12, 1, 103, 0x00FF00},  // mapped to 103: pure green
      {12, 0, 12, 0},          // unmapped 12 has no RGB entry
      {0, 1, 5, 0xC000C0},     // the host's colour 5
      {9, 1, 9, 0xFF80FF},     // red 255, green 128, blue 255
      {25, 1, 116, 0x808080}, {-3, 0, -3, 0},
  };
  for (const Case& c : cols) {
    SCOPED_TRACE(::testing::Message() << c.col << " mode " << c.mode);
    // No row expects -1, so a call that left aCol unwritten would fail, even where the RGB is 0.
    // It is set again before A_PCol, or A_Col's result would pass for that call's own.
    g.aCol = -1;
    g.A_Col(c.col, c.mode);
    EXPECT_EQ(P::w_Col(g), c.stored);
    EXPECT_EQ(g.aCol, c.rgb);
    g.aCol = -1;
    g.A_PCol(c.col, c.mode);
    EXPECT_EQ(P::w_PtCol(g), c.stored);
    EXPECT_EQ(g.aCol, c.rgb);
  }
  // Code, mode, stored type. Mode 1 is no plain shift: 10 and 18 go up by one, but 19 becomes 31.
  const int32_t ltps[][3] = {{10, 1, 11}, {18, 1, 19}, {19, 1, 31}, {0, 1, 4}, {19, 0, 19}};
  for (const auto& t : ltps) {
    g.A_Ltp(t[0], t[1]);
    EXPECT_EQ(P::w_Ltp(g), t[2]) << t[0];
  }
}

TEST(MemAttributesTest, LimitsOfWidthMbsAndSolidColours) {
  TJGdata g;
  g.CurWid = 7;
  // -1 takes CurWid; other widths outside 0..30000 become 0, not the nearest limit.
  const int32_t wids[][2] = {{-1, 7}, {0, 0}, {30000, 30000}, {30001, 0}, {-2, 0}};
  for (const auto& w : wids) {
    g.A_Wid(w[0]);
    EXPECT_EQ(P::w_Wid(g), w[1]) << w[0];
  }
  g.CurWid = 30001;  // -1 stands for the host's width, which is limited too
  g.A_Wid(-1);
  EXPECT_EQ(P::w_Wid(g), 0);

  const int32_t mbs[][2] = {{0, 0}, {8, 8}, {9, 0}, {-1, 0}, {5, 5}};
  for (const auto& m : mbs) {
    g.A_Mbs(m[0]);
    EXPECT_EQ(P::w_Mbs(g), m[1]) << m[0];
  }

  const int32_t scol[][2] = {{16777215, 16777215}, {16777216, 0}, {-1, 0}, {255, 255}};
  for (const auto& s : scol) {
    g.aSCol = -7;
    g.A_SCol(s[0]);
    EXPECT_EQ(P::w_SlCol(g), s[1]) << s[0];
    EXPECT_EQ(g.aSCol, s[1]);
  }
  // A component outside 0..255 counts as 0 and is not clamped: 300, 128, -5 gives 128 * 256 =
  // 32768, where 300 clamped to 255 would give 33023.
  const int32_t rgb[][4] = {
      {300, 128, -5, 32768}, {255, 0, 0, 255}, {0, 0, 255, 16711680}, {255, 255, 256, 65535}};
  for (const auto& c : rgb) {
    g.A_SColRGB(c[0], c[1], c[2]);
    EXPECT_EQ(P::w_SlCol(g), c[3]);
    EXPECT_EQ(g.aSCol, c[3]);
  }
  g.A_Col(4, 0);
  g.A_SCol(99);
  g.A_SColRGB(1, 2, 3);
  EXPECT_EQ(P::w_Col(g), 4);  // solid colours leave the line colour alone
  EXPECT_EQ(g.aCol, 0xC0C0);
}

TEST(MemAttributesTest, AttributeBits) {
  TJGdata g;
  // Bit 8 is dropped where bit 16 is set, and bits above 16 are dropped too: 24 becomes 16, and 31
  // and -1 both become 16 + 4 + 2 + 1 = 23.
  const int32_t cases[][2] = {{24, 16}, {13, 13}, {32, 0}, {8, 8},
                              {31, 23}, {-1, 23}, {0, 0},  {1 | 64, 1}};
  for (const auto& c : cases) {
    g.A_Attr(c[0]);
    EXPECT_EQ(P::w_Attr(g), c[1]) << c[0];
  }
}

TEST(MemAttributesTest, FontAndLayersAreStoredAsGiven) {
  TJGdata g;
  g.CurFont = u"<Cur>";
  g.A_Font(u"<>");
  EXPECT_EQ(P::w_Font(g), u"<Cur>");
  // A font other than the host's is stored first, so the next check shows that an empty name
  // brings back CurFont and does not just keep the last font.
  g.A_Font(u"<X>");
  g.A_Font(u"");
  EXPECT_EQ(P::w_Font(g), u"<Cur>");
  g.A_Font(u" ");
  EXPECT_EQ(P::w_Font(g), u" ");
  g.A_Font(u"<>x");
  EXPECT_EQ(P::w_Font(g), u"<>x");

  g.A_LGrp(20);
  g.A_Lay(-4);
  EXPECT_EQ(P::w_LGrp(g), 20);
  EXPECT_EQ(P::w_Lay(g), -4);
  g.A_Circle(0, 0, 1);
  EXPECT_EQ(g.EntCirc[0].att.LGrp, 20);
  EXPECT_EQ(g.EntCirc[0].att.Lay, -4);
}

TEST(MemAttributesTest, TextKind) {
  struct Case {
    const char* name;
    int32_t cur_mjs;
    int32_t mjs, col, mode;
    int32_t kind;
    double w, h, d;
    int32_t stored_col, rgb;
  };
  // A kind outside 0..10 becomes the host's kind. If that is 0, the host's sizes and colour
  // replace the given ones, even a colour mode 1 has mapped; if it is 3, the given ones stay.
  const Case cases[] = {
      {"out of range, host kind 0: host's free size", 0, 11, 3, 0, 0, 2.5, 2.6, 0.5, 6, 0xFF0000},
      {"negative, host kind 3: given sizes", 3, -1, 3, 0, 3, 4, 5, 1, 3, 0x00C000},
      {"kind 0 kept with the given sizes", 7, 0, 4, 0, 0, 4, 5, 1, 4, 0x00C0C0},
      {"kind 10 kept", 0, 10, 2, 0, 10, 4, 5, 1, 2, 0},
      {"colour mapped in mode 1", 0, 2, 12, 1, 2, 4, 5, 1, 103, 0x00FF00},
      {"mapped colour replaced by the host's", 0, 12, 12, 1, 0, 2.5, 2.6, 0.5, 6, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.CurMjs = c.cur_mjs;
    g.CurMjsW = 2.5;
    g.CurMjsH = 2.6;
    g.CurMjsD = 0.5;
    g.CurMjsC = 6;
    g.A_Mjs(c.mjs, 4, 5, 1, c.col, c.mode);
    EXPECT_EQ(P::w_Mjs(g), c.kind);
    EXPECT_EQ(P::w_MjsW(g), c.w);
    EXPECT_EQ(P::w_MjsH(g), c.h);
    EXPECT_EQ(P::w_MjsD(g), c.d);
    EXPECT_EQ(P::w_MjsC(g), c.stored_col);
    EXPECT_EQ(g.aCol, c.rgb);
  }
}

// No A_ operation writes a line or touches a force flag.
TEST(MemAttributesTest, NothingIsSentAndFlagsStay) {
  TJGdata g;
  g.S_Init();
  g.S_Col(1, 0);  // clears the colour flag
  g.A_LGrp(1);
  g.A_Lay(1);
  g.A_Col(2, 0);
  g.A_Ltp(2, 0);
  g.A_Wid(2);
  g.A_Mjs(0, 1, 1, 1, 1, 0);
  g.A_Mbs(2);
  g.A_Font(u"<Y>");
  g.A_PCol(2, 0);
  g.A_SCol(2);
  g.A_SColRGB(1, 1, 1);
  g.A_Attr(3);
  // The one line is the one S_Col sent, so the A_ calls added none. As S_Col had cleared the
  // colour flag beforehand, the next check also shows that A_Col and A_SCol do not set it again.
  EXPECT_EQ(g.t_MemN, 1);
  EXPECT_FALSE(P::w_FlgCol(g) || P::w_FlgSCol(g));  // both cleared by S_Col
  EXPECT_TRUE(P::w_FlgLGrp(g) && P::w_FlgLay(g) && P::w_FlgLtp(g) && P::w_FlgWid(g) &&
              P::w_FlgMjs(g) && P::w_FlgMbs(g) && P::w_FlgFont(g) && P::w_FlgPCol(g));
}

}  // namespace
}  // namespace echo_test
