// In-memory entity adders: the rejection rules at and around their limits,
// the fields they fill, the working attributes they attach and the block
// growth of the arrays.
#include <functional>

#include "EchoSupport.h"
#include "TJGdataPeer.h"
#include "jwwgaibu/MyFunc.h"

namespace echo_test {
namespace {

using JwwGaibu::TJGdataPeer;
using P = TJGdataPeer;
using namespace JwwGaibu;

// The tests treat this as the limit itself: a radius of exactly 1e-10 is refused and one of 2e-10
// is accepted.
constexpr double kEps = 1e-10;

// The callable gets an empty object and makes a single adder call. The kind is the value expected
// in the index entry's yn, with 0 standing for a refusal.
struct AddCase {
  const char* name;
  std::function<void(TJGdata&)> add;
  int32_t kind;  // 0: nothing is added
};

// Each case runs on a fresh object; an accepted call adds one index entry of
// the given kind, a rejected one changes no count at all.
void RunAddCases(const std::vector<AddCase>& cases) {
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case keeps the counts absolute, so the checks can ask for exactly 0 or 1
    // and for record number 0.
    TJGdata g;
    c.add(g);
    // The sum shows that one record was added in one array and none in another. It does not tell
    // which array, so the kind is checked separately through yn.
    const int32_t counts = g.EntLineN + g.EntCircN + g.EntArcN + g.EntTextN + g.EntPntN +
                           g.EntMarkN + g.EntDimN + g.EntSld2N + g.EntSld3N + g.EntSld4N +
                           g.EntSldCN + g.EntSldEN + g.EntSldON + g.EntSldGN;
    if (c.kind == 0) {
      EXPECT_EQ(g.EntN, 0);
      EXPECT_EQ(counts, 0);
      // Stricter than a count of 0: the arrays grow by a whole block on an append, so an adder
      // that made room before it tested its arguments would fail here.
      EXPECT_TRUE(g.EntNo.empty());
    } else {
      // Must stop the case on failure, because EntNo[0] is read below and does not exist when
      // nothing was added.
      ASSERT_EQ(g.EntN, 1);
      EXPECT_EQ(counts, 1);
      EXPECT_EQ(g.EntNo[0].yn, c.kind);
      // The number is the zero-based position in the array of the entity's own kind, not in the
      // index.
      EXPECT_EQ(g.EntNo[0].no, 0);
    }
  }
}

TEST(AddersTest, RejectionRulesAtTheirLimits) {
  // One value on each side of the limit. They are locals, so the lambdas that use them capture by
  // value, while kEps has namespace scope and needs no capture.
  const double below = kEps / 2, above = 2 * kEps;
  // A line or a text vector is refused only when both components are within the limit, so (0, 5)
  // passes. Three-point solids are refused for coinciding points, not for lying on one line.
  // A_SolidC takes the codes -1, 5 and 100 but not 1, while A_SolidD takes 100 and refuses 5 and
  // -1. The inner radius of A_SolidO must be above zero and clearly below the outer one: with an
  // outer radius of 2, 2 - 1e-9 passes and 2 - 1e-10 does not.
  RunAddCases({
      {"line: equal points", [](TJGdata& g) { g.A_Line(5, 5, 5, 5); }, 0},
      {"line: both differences below", [=](TJGdata& g) { g.A_Line(5, 5, 5 + below, 5 - below); },
       0},
      {"line: x differs by 1e-9", [](TJGdata& g) { g.A_Line(5, 5, 5 + 1e-9, 5); }, kEntLine},
      {"line: y differs by 1e-9", [](TJGdata& g) { g.A_Line(0, 0, 0, -1e-9); }, kEntLine},
      {"circle: radius 0", [](TJGdata& g) { g.A_Circle(0, 0, 0); }, 0},
      {"circle: radius 1e-10", [](TJGdata& g) { g.A_Circle(0, 0, kEps); }, 0},
      {"circle: negative radius", [](TJGdata& g) { g.A_Circle(0, 0, -5); }, 0},
      {"circle: radius above 1e-10", [=](TJGdata& g) { g.A_Circle(0, 0, above); }, kEntCircle},
      {"arc: radius 1e-10", [](TJGdata& g) { g.A_Arc(0, 0, kEps, 0, 90, 1, 0); }, 0},
      {"arc: flatness 0 is accepted", [](TJGdata& g) { g.A_Arc(0, 0, 1, 0, 90, 0, 0); }, kEntArc},
      {"text: zero vector", [](TJGdata& g) { g.A_Text(0, 1, 1, kEps, -kEps, u"a"); }, 0},
      {"text: vector (0, 5)", [](TJGdata& g) { g.A_Text(0, 1, 1, 0, 5, u"a"); }, kEntText},
      {"text: x of vector above 1e-10", [=](TJGdata& g) { g.A_Text(0, 1, 1, above, 0, u"a"); },
       kEntText},
      {"text: empty", [](TJGdata& g) { g.A_Text(0, 1, 1, 1, 0, u""); }, 0},
      {"text: blanks, ideographic blanks, controls",
       [](TJGdata& g) { g.A_Text(0, 1, 1, 1, 0, u" \u3000\t\r "); }, 0},
      {"text: blank and a letter", [](TJGdata& g) { g.A_Text(0, 1, 1, 1, 0, u" a"); }, kEntText},
      {"point: always", [](TJGdata& g) { g.A_Ten(0, 0); }, kEntPnt},
      {"mark: always", [](TJGdata& g) { g.A_Mark(0, 0, 0, 0, 99); }, kEntMark},
      {"dimension: line of no length",
       [](TJGdata& g) { g.A_Dim(1, 1, 1, 1 + kEps / 2, 0, 0, 1, 0, u"x"); }, 0},
      {"dimension: zero text vector", [](TJGdata& g) { g.A_Dim(0, 0, 1, 0, 0, 0, 0, kEps, u"x"); },
       0},
      {"dimension: text vector (0, 1)", [](TJGdata& g) { g.A_Dim(0, 0, 1, 0, 0, 0, 0, 1, u""); },
       kEntDim},
      {"2-point solid: equal points", [](TJGdata& g) { g.A_Solid2(1, 1, 1, 1); }, 0},
      {"2-point solid", [](TJGdata& g) { g.A_Solid2(1, 1, 1, 2); }, kEntSld2},
      {"3-point solid: 1 = 2", [](TJGdata& g) { g.A_Solid3(0, 0, 0, 0, 1, 1); }, 0},
      {"3-point solid: 2 = 3", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 1, 1, 1); }, 0},
      {"3-point solid: 3 = 1", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 1, 0, 0); }, 0},
      {"3-point solid on one straight line", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 1, 2, 2); },
       kEntSld3},
      {"sc solid: radius 1e-10", [](TJGdata& g) { g.A_SolidC(0, 0, kEps, 1, 0, 0, 0, 0); }, 0},
      {"sc solid: flatness 1e-10", [](TJGdata& g) { g.A_SolidC(0, 0, 1, -kEps, 0, 0, 0, 0); }, 0},
      {"sc solid: code 1", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 0, 1); }, 0},
      {"sc solid: code -1", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 0, -1); }, kEntSldC},
      {"sc solid: code 5", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 0, 5); }, kEntSldC},
      {"sc solid: code 100, negative flatness",
       [](TJGdata& g) { g.A_SolidC(0, 0, 1, -1, 0, 0, 0, 100); }, kEntSldC},
      {"se solid: code 5", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 0, 5); }, 0},
      {"se solid: code -1", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 0, -1); }, 0},
      {"se solid: code 100", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 0, 100); }, kEntSldE},
      {"so solid: inner radius equal", [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 0, 2); }, 0},
      {"so solid: inner radius 1e-10 below",
       [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 0, 2 - kEps); }, 0},
      {"so solid: inner radius 1e-9 below",
       [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 0, 2 - 1e-9); }, kEntSldO},
      {"so solid: inner radius 0", [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 0, 0); }, 0},
      {"so solid: flatness 0", [](TJGdata& g) { g.A_SolidO(0, 0, 2, 0, 0, 0, 0, 1); }, 0},
      {"sg solid: radius 0", [](TJGdata& g) { g.A_SolidG(0, 0, 0, 1, 0, 0, 0, 1); }, 0},
      {"sg solid", [](TJGdata& g) { g.A_SolidG(0, 0, 2, -1, 0, 0, 0, 1); }, kEntSldG},
  });
}

// Two neighbouring corners that coincide leave a three-point solid of the remaining corners.
// Coinciding opposite corners, P1 with P3 or P2 with P4, leave nothing. The reduced solid still
// has to pass the three-point rules: P1 = P2 = P4 reduces to (0,0) (1,1) (0,0), whose third point
// equals its first, so it is refused.
TEST(AddersTest, FourPointSolidReductions) {
  struct Case {
    const char* name;
    // The corners as x, y pairs from P1 to P4.
    double p[8];
    int32_t kind;
    // Only the first six values count for a three-point result. With kind 0 none is looked at.
    double stored[8];
  };
  const Case cases[] = {
      {"P1 = P2: P1 P3 P4", {0, 0, 0, 0, 1, 0, 1, 1}, kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"P3 = P1: nothing", {0, 0, 1, 0, 0, 0, 1, 1}, 0, {}},
      {"P4 = P1: P1 P2 P3", {0, 0, 1, 0, 1, 1, 0, 0}, kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"P3 = P2: P1 P2 P4", {0, 0, 1, 0, 1, 0, 1, 1}, kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"P4 = P2: nothing", {0, 0, 1, 0, 1, 1, 1, 0}, 0, {}},
      {"P4 = P3: P1 P2 P3", {0, 0, 1, 0, 1, 1, 1, 1}, kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"P1 = P2 and P3 = P4: nothing", {0, 0, 0, 0, 1, 1, 1, 1}, 0, {}},
      {"P1 = P2 = P4: reduced solid refused", {0, 0, 0, 0, 1, 1, 0, 0}, 0, {}},
      {"four corners", {0, 0, 2, 0, 2, 2, 0, 2}, kEntSld4, {0, 0, 2, 0, 2, 2, 0, 2}},
      {"corners 1e-9 apart stay apart",
       {0, 0, 1e-9, 0, 1, 1, 0, 1},
       kEntSld4,
       {0, 0, 1e-9, 0, 1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    // A colour set beforehand shows that a reduced solid gets the working solid colour just as a
    // full one does.
    g.A_SCol(77);
    const double* p = c.p;
    g.A_Solid4(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    if (c.kind == 0) {
      EXPECT_EQ(g.EntN, 0);
      // Nothing was stored, so there is no index entry or record to look at.
      continue;
    }
    ASSERT_EQ(g.EntN, 1);
    EXPECT_EQ(g.EntNo[0].yn, c.kind);
    const double* s = c.stored;
    if (c.kind == kEntSld3) {
      const TJwwEntSld3& e = g.EntSld3[0];
      // The reduced solid must replace the four-point one, not come in addition to it.
      EXPECT_EQ(g.EntSld4N, 0);
      EXPECT_EQ(e.Color, 77);
      // Compared exactly, without a tolerance, as the adders store the coordinates they are given
      // and compute nothing from them.
      EXPECT_EQ((std::vector<double>{e.x1, e.y1, e.x2, e.y2, e.x3, e.y3}),
                (std::vector<double>(s, s + 6)));
    } else {
      const TJwwEntSld4& e = g.EntSld4[0];
      EXPECT_EQ(e.Color, 77);
      EXPECT_EQ((std::vector<double>{e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4}),
                (std::vector<double>(s, s + 8)));
    }
  }
}

// Working attributes used by the field tests: every one distinct.
void Work(TJGdata& g) {
  // Set through the peer, unlike the values below, which go through the public A_ calls. The text
  // kind is left alone here, so tests that depend on it call A_Mjs themselves.
  P::w_IPNo(g) = 9;
  g.A_LGrp(1);
  g.A_Lay(2);
  g.A_Col(3, 0);
  g.A_Ltp(4, 0);
  g.A_Wid(5);
  g.A_Attr(6);
  g.A_PCol(7, 0);
  g.A_SCol(1234);
  g.A_Mbs(8);
  g.A_Font(u"<W>");
}

TEST(AddersTest, FieldsAndAttributes) {
  TJGdata g;
  Work(g);
  // Filled by position, so the values must follow the member order of TJwwEntAttr: 9 for IPNo,
  // then 1 to 6 for LGrp, Lay, Col, Ltp, Wid and Attr, as Work sets them.
  const TJwwEntAttr work{9, 1, 2, 3, 4, 5, 6};
  auto same = [](const TJwwEntAttr& a, const TJwwEntAttr& b) {
    return a.IPNo == b.IPNo && a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col &&
           a.Ltp == b.Ltp && a.Wid == b.Wid && a.Attr == b.Attr;
  };
  // Points and marks differ from the other entities in the colour alone: 7 from A_PCol in place of
  // 3 from A_Col.
  TJwwEntAttr point = work;
  point.Col = 7;

  g.A_Line(1, 2, 3, 4);
  EXPECT_TRUE(same(g.EntLine[0].att, work));
  // Zero means that the line belongs to no curve; curve numbers start at 1.
  EXPECT_EQ(g.EntLine[0].CrvNo, 0);
  EXPECT_EQ(
      (std::vector<double>{g.EntLine[0].x1, g.EntLine[0].y1, g.EntLine[0].x2, g.EntLine[0].y2}),
      (std::vector<double>{1, 2, 3, 4}));

  // A flatness of 0 or 1e-10 is stored as 1, a full circle's shape, while -0.5 is kept with its
  // sign.
  g.A_Arc(1, 2, 3, 10, 20, 0, 40);
  g.A_Arc(1, 2, 3, 10, 20, kEps, 40);
  g.A_Arc(1, 2, 3, 10, 20, -0.5, 40);
  // Taken after the last A_Arc, so no later growth of EntArc can move the record it refers to.
  const TJwwEntArc& a = g.EntArc[0];
  EXPECT_TRUE(same(a.att, work));
  EXPECT_EQ((std::vector<double>{a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}),
            (std::vector<double>{1, 2, 3, 10, 20, 1, 40}));
  EXPECT_EQ(g.EntArc[1].he, 1.0);
  EXPECT_EQ(g.EntArc[2].he, -0.5);

  g.A_Ten(5, 6);
  EXPECT_TRUE(same(g.EntPnt[0].att, point));  // the point colour, not the line colour
  EXPECT_EQ(g.EntPnt[0].px, 5);
  EXPECT_EQ(g.EntPnt[0].py, 6);

  struct MarkCase {
    double bai;
    int32_t cod;
    double stored_bai;
    int32_t stored_cod;
  };
  // A scale within 1e-10 of zero, on either side, is stored as 1. Codes from -7 to 11 are kept and
  // those just outside, -8 and 12, become -3. So {0, 12} is stored as 1 and -3, and {-2, 0} stays
  // as it is.
  const MarkCase marks[] = {{0, 12, 1, -3},
                            {kEps, -8, 1, -3},
                            {-kEps, 11, 1, 11},
                            {2e-10, -7, 2e-10, -7},
                            {-2, 0, -2, 0}};
  // All the marks are added before any is read, so record i belongs to case i.
  for (const MarkCase& m : marks) g.A_Mark(1, 2, m.bai, 45, m.cod);
  for (size_t i = 0; i < std::size(marks); ++i) {
    const TJwwEntMark& e = g.EntMark[i];
    EXPECT_TRUE(same(e.att, point));
    EXPECT_EQ(e.bai, marks[i].stored_bai) << i;
    EXPECT_EQ(e.cod, marks[i].stored_cod) << i;
    EXPECT_EQ(e.ang, 45);
  }

  g.A_SolidC(1, 2, 3, 4, 5, 6, 7, 5);
  const TJwwEntSldC& c = g.EntSldC[0];
  EXPECT_TRUE(same(c.att, work));
  EXPECT_EQ(c.Color, 1234);
  EXPECT_EQ((std::vector<double>{c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da}),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(c.fl, 5);
  g.A_SolidG(1, 2, 3, 4, 5, 6, 7, 2.5);
  // The record type is TJwwEntSldD although the array is EntSldG; its last value is ri, where
  // EntSldC records have the code fl.
  const TJwwEntSldD& d = g.EntSldG[0];
  EXPECT_EQ((std::vector<double>{d.cx, d.cy, d.cr, d.he, d.ka, d.sa, d.da, d.ri}),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 2.5}));
  EXPECT_EQ(d.Color, 1234);

  // The adders leave the bits and the indicated point in force.
  EXPECT_EQ(P::w_Attr(g), 6);
  EXPECT_EQ(P::w_IPNo(g), 9);
  // One line, three arcs, one point, five marks and two solids make twelve entries.
  EXPECT_EQ(g.EntN, 1 + 3 + 1 + 5 + 1 + 1);
  // Index entries in the order of adding, each naming its record.
  const int32_t kinds[] = {kEntLine, kEntArc, kEntArc, kEntArc, kEntPnt, kEntMark};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.EntNo[static_cast<size_t>(i)].yn, kinds[i]);
  // Entries 1 to 3 are the arcs, so entry 3 names arc record 2. Entries 5 to 9 are the marks, so
  // entry 9 names mark record 4.
  EXPECT_EQ(g.EntNo[3].no, 2);
  EXPECT_EQ(g.EntNo[9].no, 4);
}

// Kind 0 takes sizes and colour from the A_Mjs call, any other kind from the Mojisyu table. The
// text's own number is separate from that kind: 9 is kept, while 10 and -1 are stored as 0.
TEST(AddersTest, TextTakesTheHostKindOrTheFreeSize) {
  TJGdata g;
  Work(g);
  // The values differ from those passed to A_Mjs below, so the checks can tell which source was
  // used.
  g.Mojisyu[3] = {4.5, 5.5, 0.5, 6};
  g.A_Mjs(0, 1.5, 2.5, 0.25, 9, 0);
  g.A_Text(10, 1, 2, 3, 4, u" t ");
  // Same sizes and colour as in the first call, but with kind 3 they must have no effect.
  g.A_Mjs(3, 1.5, 2.5, 0.25, 9, 0);
  g.A_Text(9, 1, 2, 3, 4, u"u");
  g.A_Text(-1, 1, 2, 3, 4, u"v");
  ASSERT_EQ(g.EntTextN, 3);
  const TJwwEntText& free = g.EntText[0];
  EXPECT_EQ(free.no, 0);
  EXPECT_EQ(free.cn, 0);
  EXPECT_EQ(free.cc, 8);
  EXPECT_EQ((std::vector<double>{free.mw, free.mh, free.md}),
            (std::vector<double>{1.5, 2.5, 0.25}));
  // The colour is the 9 given to A_Mjs, not the 3 of A_Col; the layer and the other attributes
  // still come from Work.
  EXPECT_EQ(free.att.Col, 9);
  EXPECT_EQ(free.att.Lay, 2);
  EXPECT_EQ(free.fo, u"<W>");
  EXPECT_EQ(free.st, u" t ");  // stored unstripped
  EXPECT_EQ((std::vector<double>{free.x1, free.y1, free.x2, free.y2}),
            (std::vector<double>{1, 2, 3, 4}));
  const TJwwEntText& kind3 = g.EntText[1];
  EXPECT_EQ(kind3.no, 9);
  EXPECT_EQ(kind3.cn, 3);
  EXPECT_EQ((std::vector<double>{kind3.mw, kind3.mh, kind3.md}),
            (std::vector<double>{4.5, 5.5, 0.5}));
  // The fourth value of Mojisyu[3].
  EXPECT_EQ(kind3.att.Col, 6);
  EXPECT_EQ(g.EntText[2].no, 0);
}

// The first dimension has an empty text and gets its measured length: from (0,0) to (3,4) is 5.
// The second keeps its text, blanks included.
TEST(AddersTest, DimensionFields) {
  TJGdata g;
  Work(g);
  g.A_Mjs(2, 0, 0, 0, 0, 0);
  g.A_Dim(0, 0, 3, 4, 5, 6, 7, 8, u"");
  g.A_Dim(0, 0, 3, 4, 5, 6, 7, 8, u" R10 ");
  ASSERT_EQ(g.EntDimN, 2);
  const TJwwEntDim& d = g.EntDim[0];
  // The dimension and its line part both carry the line colour; only the text part has a colour of
  // its own.
  EXPECT_EQ(d.att.Col, 3);
  EXPECT_EQ(d.lin.att.Col, 3);
  EXPECT_EQ(d.lin.att.Attr, 6);
  EXPECT_EQ(d.lin.CrvNo, 0);
  EXPECT_EQ((std::vector<double>{d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2}),
            (std::vector<double>{0, 0, 3, 4}));
  // A_Dim has no argument for a text number, so no and cn both hold the kind, unlike in A_Text.
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.cn, 2);
  EXPECT_EQ(d.txt.cc, 8);
  EXPECT_EQ(d.txt.att.Col, 2);  // colour of host kind 2
  EXPECT_EQ(d.txt.att.Lay, 2);
  EXPECT_EQ(d.txt.fo, u"<W>");
  EXPECT_EQ((std::vector<double>{d.txt.x1, d.txt.y1, d.txt.x2, d.txt.y2}),
            (std::vector<double>{5, 6, 7, 8}));
  EXPECT_EQ(d.txt.st, u"5");
  EXPECT_EQ(g.EntDim[1].txt.st, u" R10 ");
}

// The measured text of an added dimension is the one S_Dim sends for a blank
// text.
TEST(AddersTest, MeasuredDimensionTextMatchesTheWriter) {
  struct Case {
    double x2, y2;
    const char* text;
  };
  // The square root of 2 is 1.41421356237..., which rounds to 1.4142135624 at ten decimals;
  // trailing zeros are dropped. A length of 1e-9 is above the rejection limit, so it is added, and
  // its text takes the exponent form.
  const Case cases[] = {
      {3, 4, "5"},
      {100, 0, "100"},
      {1, 1, "1.4142135624"},
      {1.0 / 3, 0, "0.3333333333"},
      {0, 2.0 / 3, "0.6666666667"},
      {1e-9, 0, "1E-9"},
      {123456.123456789, 0, "123456.123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TJGdata g;
    // Two blanks here and an empty string for S_Dim below: both count as no text and must give the
    // same measured one.
    g.A_Dim(0, 0, c.x2, c.y2, 0, 0, 1, 0, u"  ");
    ASSERT_EQ(g.EntDimN, 1);
    g.S_Dim(0, 0, c.x2, c.y2, 0, 0, 1, 0, u"");
    // A_Dim puts nothing into t_Mem, so the four lines all come from S_Dim, and the text is the
    // last of them.
    ASSERT_EQ(g.t_MemN, 4);
    EXPECT_EQ(g.EntDim[0].txt.st, g.t_Mem[3]);
    // The literal guards against both sides being wrong in the same way, which comparing them with
    // each other would miss.
    EXPECT_EQ(U8(g.EntDim[0].txt.st), c.text);
  }
}

TEST(AddersTest, ArraysGrowInBlocksOfAThousand) {
  TJGdata g;
  // With the line below this fills the first index block exactly: 999 points and 1 line are 1000
  // entries. size() is the room allocated, the N members are the entries in use.
  for (int i = 0; i < 999; ++i) g.A_Ten(i, 0);
  g.A_Line(0, 0, 1, 0);
  EXPECT_EQ(g.EntPnt.size(), 1000u);
  // A single line already takes a whole block.
  EXPECT_EQ(g.EntLine.size(), 1000u);
  EXPECT_EQ(g.EntNo.size(), 1000u);
  g.A_Ten(0, 1);  // 1001st entry, 1000th point
  // The index and the kind arrays grow independently: entry 1001 needs a second index block while
  // the points just fill their first.
  EXPECT_EQ(g.EntNo.size(), 2000u);
  EXPECT_EQ(g.EntPnt.size(), 1000u);
  g.A_Ten(0, 2);
  EXPECT_EQ(g.EntPnt.size(), 2000u);
  EXPECT_EQ(g.EntPntN, 1001);
  // The line holds entry 999, so the points after it have numbers one below their index: entry
  // 1001 is point record 1000.
  EXPECT_EQ(g.EntNo[1001].no, 1000);
  EXPECT_EQ(g.EntPnt[1000].py, 2);
}

// Entities added after an echo wait for the next one; the index order mixes
// added and read entities.
TEST(AddersTest, AddedAfterAnEchoAreSentByTheNextOne) {
  // A script that never presses the key, so the real keyboard cannot stop an echo.
  EscapeScript escape(0);
  TJGdata g;
  // Puts a read entity in front of the added circle, so the index holds both sorts.
  P::ReadTempLine(g, u"0 0 1 0");
  g.A_Circle(0, 0, 1);
  g.S_Init();
  // -1 keeps each entity's own value in every override; the last argument, the solid colour,
  // matters only when the colour override is 10.
  g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  const int32_t first = g.t_MemN;
  g.A_Ten(1, 1);
  // No S_Init in between, so the lines are appended and the attributes sent earlier remain in
  // force. That is why the second echo repeats the line and the circle without lg, ly, lc or lt,
  // and adds only pn1 and the point.
  g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Output(g), (Lines{"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "ci 0 0 1", "0 0 1 0",
                              "ci 0 0 1", "pn1", "pt 1 1"}));
  // Four attribute lines, the line and the circle.
  EXPECT_EQ(first, 6);
}

}  // namespace
}  // namespace echo_test
