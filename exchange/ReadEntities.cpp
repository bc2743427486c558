// Entity lines: the grouping lines of curves and dimensions, and each entity
// appended with the working attributes.
#include <cmath>
#include <string_view>
#include <type_traits>

#include "exchange/Growth.h"
#include "exchange/LineReader.h"

namespace JwwGaibu {

namespace {

// Solid points closer than this in both coordinates are one point.
constexpr double kSolidTolerance = 1e-12;

struct XY {
  double x, y;
};

bool SamePoint(XY a, XY b) {
  return std::fabs(a.x - b.x) <= kSolidTolerance && std::fabs(a.y - b.y) <= kSolidTolerance;
}

}  // namespace

void LineReader::CloseEntity() {
  g_.w_Attr = 0;
  g_.w_IPNo = 0;
  g_.w_CrvFl = false;
  g_.w_DimFl = false;
}

void LineReader::CurveStart() {
  ++g_.w_CrvNo;
  g_.w_CrvFl = true;
  g_.w_DimFl = false;
}

void LineReader::DimensionStart() {
  g_.w_DimFl = true;
  g_.w_CrvFl = false;
}

void LineReader::GroupEnd() {
  g_.w_CrvFl = false;
  g_.w_DimFl = false;
}

void LineReader::Circle() {
  TJwwEntCircle& e = g_.AppendEntity(kEntCircle, g_.EntCirc, g_.EntCircN);
  e.cx = Dbl(1), e.cy = Dbl(2), e.cr = Dbl(3);
  CloseEntity();
}

void LineReader::Arc() {
  TJwwEntArc& e = g_.AppendEntity(kEntArc, g_.EntArc, g_.EntArcN);
  e.cx = Dbl(1), e.cy = Dbl(2), e.cr = Dbl(3);
  e.sa = Dbl(4), e.ea = Dbl(5), e.he = Dbl(6), e.ka = Dbl(7);
  CloseEntity();
}

void LineReader::FillText(TJwwEntText& t, int32_t no) {
  t.no = no;
  g_.FillTextAttrs(t);
  t.x1 = Dbl(1);
  t.y1 = Dbl(2);
  t.x2 = Dbl(3);
  t.y2 = Dbl(4);
  t.st.assign(Text(5));
}

// A "cs" text in the dimension state closes a dimension: its line is the
// dimension line read before it.
void LineReader::Text() {
  constexpr std::u16string_view kSecond = u"hvsroptkz2";  // "ch" 0 ... "c2" 9
  const auto no = static_cast<int32_t>(kSecond.find(key_[1]));
  if (g_.w_DimFl && no == 2) {
    TJwwEntDim& d = g_.AppendEntity(kEntDim, g_.EntDim, g_.EntDimN);
    d.lin = g_.EntSunLine;
    d.lin.CrvNo = 0;
    g_.GetWorkAttr(d.txt.att);
    FillText(d.txt, 2);
  } else {
    FillText(g_.AppendEntity(kEntText, g_.EntText, g_.EntTextN), no);
  }
  CloseEntity();
}

void LineReader::Point() {
  TJwwEntPnt& e = g_.AppendEntity(kEntPnt, g_.EntPnt, g_.EntPntN);
  e.px = Dbl(1), e.py = Dbl(2);
  e.att.Col = g_.w_PtCol;
  CloseEntity();
}

void LineReader::Mark() {
  TJwwEntMark& e = g_.AppendEntity(kEntMark, g_.EntMark, g_.EntMarkN);
  e.px = Dbl(1), e.py = Dbl(2), e.bai = Dbl(3), e.ang = Dbl(4);
  e.cod = Num(5);
  e.att.Col = g_.w_PtCol;
  CloseEntity();
}

void LineReader::Block() {
  TJwwEntBlk& e = g_.AppendEntity(kEntBlk, g_.EntBlk, g_.EntBlkN);
  e.px = Dbl(1), e.py = Dbl(2);
  e.nam.assign(Text(3));
  CloseEntity();
}

void LineReader::AddSolid2(double x1, double y1, double x2, double y2) {
  TJwwEntSld2& e = g_.AppendEntity(kEntSld2, g_.EntSld2, g_.EntSld2N);
  e.Color = g_.w_SlCol;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
  CloseEntity();
}

void LineReader::AddSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  TJwwEntSld3& e = g_.AppendEntity(kEntSld3, g_.EntSld3, g_.EntSld3N);
  e.Color = g_.w_SlCol;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2, e.x3 = x3, e.y3 = y3;
  CloseEntity();
}

// "sl" solids: P1 to P4 are fields 1 and 2, 3 and 4, and so on. Points that
// coincide make a solid of fewer points; the first test that holds decides.
void LineReader::Solid2() {
  AddSolid2(Dbl(1), Dbl(2), Dbl(3), Dbl(4));
}

void LineReader::Solid3() {
  const XY p1{Dbl(1), Dbl(2)}, p2{Dbl(3), Dbl(4)}, p3{Dbl(5), Dbl(6)};
  if (SamePoint(p1, p2)) {
    AddSolid2(p1.x, p1.y, p3.x, p3.y);
  } else if (SamePoint(p2, p3)) {
    AddSolid2(p1.x, p1.y, p2.x, p2.y);
  } else {
    AddSolid3(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  }
}

void LineReader::Solid4() {
  const XY p1{Dbl(1), Dbl(2)}, p2{Dbl(3), Dbl(4)}, p3{Dbl(5), Dbl(6)}, p4{Dbl(7), Dbl(8)};
  if (SamePoint(p1, p2) && SamePoint(p1, p3)) {
    AddSolid2(p1.x, p1.y, p4.x, p4.y);
  } else if (SamePoint(p2, p3) && SamePoint(p2, p4)) {
    AddSolid2(p1.x, p1.y, p2.x, p2.y);
  } else if (SamePoint(p1, p2) && SamePoint(p3, p4)) {
    AddSolid2(p1.x, p1.y, p3.x, p3.y);
  } else if (SamePoint(p4, p1) || SamePoint(p4, p2) || SamePoint(p4, p3)) {
    AddSolid3(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  } else if (SamePoint(p3, p1) || SamePoint(p3, p2)) {
    AddSolid3(p1.x, p1.y, p2.x, p2.y, p4.x, p4.y);
  } else if (SamePoint(p2, p1)) {
    AddSolid3(p1.x, p1.y, p3.x, p3.y, p4.x, p4.y);
  } else {
    TJwwEntSld4& e = g_.AppendEntity(kEntSld4, g_.EntSld4, g_.EntSld4N);
    e.Color = g_.w_SlCol;
    e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
    e.x3 = p3.x, e.y3 = p3.y, e.x4 = p4.x, e.y4 = p4.y;
    CloseEntity();
  }
}

// "sc" and "se" solids end with their code, "so" and "sg" with their inner
// radius.
template <class Solid>
void LineReader::AddSolidArc(int32_t kind, BlockArray<Solid>& array, int32_t& count) {
  Solid& e = g_.AppendEntity(kind, array, count);
  e.Color = g_.w_SlCol;
  e.cx = Dbl(1), e.cy = Dbl(2), e.cr = Dbl(3), e.he = Dbl(4);
  e.ka = Dbl(5), e.sa = Dbl(6), e.da = Dbl(7);
  if constexpr (std::is_same_v<Solid, TJwwEntSldC>) {
    e.fl = Num(8);
  } else {
    e.ri = Dbl(8);
  }
  CloseEntity();
}

void LineReader::SolidC() {
  AddSolidArc(kEntSldC, g_.EntSldC, g_.EntSldCN);
}

void LineReader::SolidE() {
  AddSolidArc(kEntSldE, g_.EntSldE, g_.EntSldEN);
}

void LineReader::SolidO() {
  AddSolidArc(kEntSldO, g_.EntSldO, g_.EntSldON);
}

void LineReader::SolidG() {
  AddSolidArc(kEntSldG, g_.EntSldG, g_.EntSldGN);
}

// Any other line of four fields, field 0 read as a number like the others.
void LineReader::LineOrDimLine() {
  PutLineOrDimLine(Dbl(0), Dbl(1), Dbl(2), Dbl(3));
}

// In the dimension state the line is the dimension's, kept for its "cs"
// text; else a line entity, of the curve being read if there is one. The
// grouping state stays.
void LineReader::PutLineOrDimLine(double x1, double y1, double x2, double y2) {
  if (g_.w_DimFl) {
    TJwwEntLine& d = g_.EntSunLine;
    g_.GetWorkAttr(d.att);
    d.CrvNo = 0;
    d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
  } else {
    TJwwEntLine& e = g_.AppendEntity(kEntLine, g_.EntLine, g_.EntLineN);
    e.CrvNo = g_.w_CrvFl ? g_.w_CrvNo : 0;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
  }
  g_.w_Attr = 0;
  g_.w_IPNo = 0;
}

}  // namespace JwwGaibu
