// Sending the whole model back: S_EntAll, the polyline-aware S_EntAllp and the
// per-kind resend routines they share.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "exchange/Refusals.h"
#include "exchange/Writer.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"

namespace JwwGaibu {

namespace {

// An override replaces the entity's own value unless it is the keep value.
int32_t LayerOr(int32_t over, int32_t own) {
  return (over >= 0 && over <= 15) ? over : own;
}
int32_t ValueOr(int32_t over, int32_t own) {
  return over != -1 ? over : own;
}

// The index entry names a record of its array (the index is public, so a
// caller may have broken that; such entries are skipped).
bool Names(int32_t no, int32_t count, size_t length) {
  return no >= 0 && no < count && static_cast<size_t>(no) < length;
}

// Index entries that may be read: EntN, bounded by the array's length.
int32_t IndexLength(int32_t entN, size_t length) {
  if (entN <= 0) return 0;
  return static_cast<size_t>(entN) < length ? entN : static_cast<int32_t>(length);
}

// Line entries of positive curve number: position in EntNo and curve number.
struct CurveLine {
  int32_t crv;
  int32_t pos;
};

// Orders the curve lines by curve number, keeping index order inside each
// curve. Dense numbers (what the reader produces) take a counting sort; sparse
// ones, which only a caller editing EntLine can make, a comparison sort, so
// that no table is sized by a huge curve number.
void SortByCurve(std::vector<CurveLine>& lines, int32_t largest) {
  const size_t m = lines.size();
  if (m < 2) return;
  if (static_cast<uint64_t>(largest) <= 4 * static_cast<uint64_t>(m) + 1024) {
    std::vector<int32_t> start(static_cast<size_t>(largest) + 2, 0);
    for (const CurveLine& c : lines) ++start[static_cast<size_t>(c.crv) + 1];
    for (size_t j = 1; j < start.size(); ++j) start[j] += start[j - 1];
    std::vector<CurveLine> sorted(m);
    for (const CurveLine& c : lines) sorted[static_cast<size_t>(start[c.crv]++)] = c;
    lines.swap(sorted);
  } else {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CurveLine& a, const CurveLine& b) { return a.crv < b.crv; });
  }
}

// Whether the entity command writes the entity: the host applies "z" lines
// to the next entity it reads, so they go out only before one that is written.
bool Written(const TJwwEntLine& e) {
  return !refuse::Coincide(e.x1, e.y1, e.x2, e.y2);
}
bool Written(const TJwwEntCircle& e) {
  return e.cr > refuse::kTol;
}
bool Written(const TJwwEntArc& e) {
  return e.cr > refuse::kTol && !refuse::Zero(e.he);
}
bool Written(const TJwwEntText& e) {
  return !refuse::ZeroVector(e.x2, e.y2) && !refuse::BlankText(e.st);
}
bool Written(const TJwwEntDim& e) {
  return Written(e.lin) && !refuse::ZeroVector(e.txt.x2, e.txt.y2);
}
bool Written(const TJwwEntSld2& e) {
  return !refuse::Coincide(e.x1, e.y1, e.x2, e.y2);
}
bool Written(const TJwwEntSld3& e) {
  return !refuse::Triangle(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}
bool Written(const TJwwEntSld4& e) {
  return !refuse::Quadrilateral(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}
bool Written(const TJwwEntSldD& e) {
  return !refuse::RingSolid(e.cr, e.he, e.ri);
}

// Solid colour: the RGB value through colour 10, or a colour number.
void SendSolidColour(TJGdata& g, int32_t col, int32_t rgb, int32_t a3, int32_t a8) {
  if (a3 == -1) {
    if (col == 10) {
      g.S_SCol(rgb);
    } else {
      g.S_Col(col, 0);
    }
  } else if (a3 == 10) {
    g.S_SCol(a8);
  } else {
    g.S_Col(a3, 0);
  }
}

}  // namespace

void TJGdata::R_Line(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  S_Col(ValueOr(a3, e.att.Col), 0);
  S_Ltp(ValueOr(a4, e.att.Ltp), 0);
  S_Wid(ValueOr(a5, e.att.Wid));
  if (Written(e)) S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::R_LineCrv(int32_t i, int32_t look, int32_t& crv, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  S_Col(ValueOr(a3, e.att.Col), 0);
  S_Ltp(ValueOr(a4, e.att.Ltp), 0);
  S_Wid(ValueOr(a5, e.att.Wid));
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    S_PLineStart();
    crv = e.CrvNo;
  }
  if (Written(e)) S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);

  // The block goes on when the entry after the look-ahead position is a line
  // of the open curve.
  const int64_t next = static_cast<int64_t>(look) + 1;
  if (next <= static_cast<int64_t>(IndexLength(EntN, EntNo.size())) - 1 && crv > 0) {
    const TJwwEntNo& n = EntNo[static_cast<size_t>(next)];
    if (n.yn == kEntLine && Names(n.no, EntLineN, EntLine.size()) &&
        EntLine[static_cast<size_t>(n.no)].CrvNo == crv) {
      return;
    }
  }
  if (crv > 0) S_PLineEnd();
  crv = 0;
}

void TJGdata::R_Circle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntCircle& e = EntCirc[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  S_Col(ValueOr(a3, e.att.Col), 0);
  S_Ltp(ValueOr(a4, e.att.Ltp), 0);
  S_Wid(ValueOr(a5, e.att.Wid));
  if (Written(e)) S_Attr(e.att.Attr);
  S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::R_Arc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntArc& e = EntArc[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  S_Col(ValueOr(a3, e.att.Col), 0);
  S_Ltp(ValueOr(a4, e.att.Ltp), 0);
  S_Wid(ValueOr(a5, e.att.Wid));
  if (Written(e)) S_Attr(e.att.Attr);
  S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::R_Text(int32_t i, int32_t a1, int32_t a2, int32_t a6, int32_t a7) {
  const TJwwEntText& e = EntText[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  if (a6 == -1) {
    S_Mjs(e.cn, e.mw, e.mh, e.md, e.att.Col, 0);
  } else {
    S_Mjs(0, e.mw, e.mh, e.md, a6, 0);  // a text colour of its own needs the free size
  }
  S_Mbs(ValueOr(a7, e.cc));
  S_Font(e.fo);
  if (Written(e)) S_Attr(e.att.Attr);
  S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::R_Ten(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  const TJwwEntPnt& e = EntPnt[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  S_PCol(ValueOr(a3, e.att.Col), 0);
  S_Wid(ValueOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Ten(e.px, e.py);
}

void TJGdata::R_Mark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  const TJwwEntMark& e = EntMark[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  S_PCol(ValueOr(a3, e.att.Col), 0);
  S_Wid(ValueOr(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::R_Dim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                    int32_t a6, int32_t a7) {
  const TJwwEntDim& e = EntDim[static_cast<size_t>(i)];
  const TJwwEntText& t = e.txt;
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  S_Col(ValueOr(a3, e.lin.att.Col), 0);
  S_Ltp(ValueOr(a4, e.lin.att.Ltp), 0);
  S_Wid(ValueOr(a5, e.lin.att.Wid));
  if (a6 == -1) {
    S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    S_Mjs(0, t.mw, t.mh, t.md, a6, 0);
  }
  S_Mbs(ValueOr(a7, t.cc));
  S_Font(t.fo);
  if (Written(e)) S_Attr(e.att.Attr);
  S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, t.x1, t.y1, t.x2, t.y2, t.st);
}

void TJGdata::R_Solid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5) {
  const TJwwEntSld2& e = EntSld2[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  SendSolidColour(*this, e.att.Col, e.Color, a3, a8);
  S_Wid(ValueOr(a5, e.att.Wid));
  if (Written(e)) S_Attr(e.att.Attr);
  S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::R_Solid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSld3& e = EntSld3[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  SendSolidColour(*this, e.att.Col, e.Color, a3, a8);
  if (Written(e)) S_Attr(e.att.Attr);
  S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::R_Solid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSld4& e = EntSld4[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  SendSolidColour(*this, e.att.Col, e.Color, a3, a8);
  if (Written(e)) S_Attr(e.att.Attr);
  S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::R_SolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSldC& e = EntSldC[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  SendSolidColour(*this, e.att.Col, e.Color, a3, a8);
  if (!refuse::RoundSolid(e.cr, e.he, e.fl, true)) S_Attr(e.att.Attr);
  S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::R_SolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5) {
  const TJwwEntSldC& e = EntSldE[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  SendSolidColour(*this, e.att.Col, e.Color, a3, a8);
  S_Wid(ValueOr(a5, e.att.Wid));
  if (!refuse::RoundSolid(e.cr, e.he, e.fl, false)) S_Attr(e.att.Attr);
  S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::R_SolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSldD& e = EntSldO[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  SendSolidColour(*this, e.att.Col, e.Color, a3, a8);
  if (Written(e)) S_Attr(e.att.Attr);
  S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::R_SolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) {
  const TJwwEntSldD& e = EntSldG[static_cast<size_t>(i)];
  S_LGrp(LayerOr(a1, e.att.LGrp));
  S_Lay(LayerOr(a2, e.att.Lay));
  SendSolidColour(*this, e.att.Col, e.Color, a3, a8);
  if (Written(e)) S_Attr(e.att.Attr);
  S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

// Sends index entry `e` through its kind's resend routine; blocks and unknown
// kinds send nothing.
void TJGdata::ResendEntry(const TJwwEntNo& e, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                          int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  const int32_t no = e.no;
  switch (e.yn) {
    case kEntLine:
      if (Names(no, EntLineN, EntLine.size())) R_Line(no, a1, a2, a3, a4, a5);
      break;
    case kEntCircle:
      if (Names(no, EntCircN, EntCirc.size())) R_Circle(no, a1, a2, a3, a4, a5);
      break;
    case kEntArc:
      if (Names(no, EntArcN, EntArc.size())) R_Arc(no, a1, a2, a3, a4, a5);
      break;
    case kEntText:
      if (Names(no, EntTextN, EntText.size())) R_Text(no, a1, a2, a6, a7);
      break;
    case kEntPnt:
      if (Names(no, EntPntN, EntPnt.size())) R_Ten(no, a1, a2, a3, a5);
      break;
    case kEntMark:
      if (Names(no, EntMarkN, EntMark.size())) R_Mark(no, a1, a2, a3, a5);
      break;
    case kEntDim:
      if (Names(no, EntDimN, EntDim.size())) R_Dim(no, a1, a2, a3, a4, a5, a6, a7);
      break;
    case kEntSld2:
      if (Names(no, EntSld2N, EntSld2.size())) R_Solid2(no, a1, a2, a3, a8, a5);
      break;
    case kEntSld3:
      if (Names(no, EntSld3N, EntSld3.size())) R_Solid3(no, a1, a2, a3, a8);
      break;
    case kEntSld4:
      if (Names(no, EntSld4N, EntSld4.size())) R_Solid4(no, a1, a2, a3, a8);
      break;
    case kEntSldC:
      if (Names(no, EntSldCN, EntSldC.size())) R_SolidC(no, a1, a2, a3, a8);
      break;
    case kEntSldE:
      if (Names(no, EntSldEN, EntSldE.size())) R_SolidD(no, a1, a2, a3, a8, a5);
      break;
    case kEntSldO:
      if (Names(no, EntSldON, EntSldO.size())) R_SolidO(no, a1, a2, a3, a8);
      break;
    case kEntSldG:
      if (Names(no, EntSldGN, EntSldG.size())) R_SolidG(no, a1, a2, a3, a8);
      break;
    default:
      break;
  }
}

void TJGdata::S_Ent(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                    int32_t a6, int32_t a7, int32_t a8) try {
  if (i < 0 || i >= IndexLength(EntN, EntNo.size())) return;
  ResendEntry(EntNo[static_cast<size_t>(i)], a1, a2, a3, a4, a5, a6, a7, a8);
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) try {
  if (Zusun) SendMem(u"bz");
  const int32_t n = IndexLength(EntN, EntNo.size());
  for (int32_t i = 0; i < n; ++i) {
    if (i % 100 == 0 && MyFunc::IsEscapePressed()) {
      StopJwwGaibu();
      break;
    }
    ResendEntry(EntNo[static_cast<size_t>(i)], a1, a2, a3, a4, a5, a6, a7, a8);
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
} catch (...) {
  incomplete_ = true;
}

// Two passes: everything but curve lines in index order, then one block per
// curve number in ascending order. The curve lines are collected in the first
// pass and sorted by curve number, so that the second pass never rescans the
// index. Escape is polled at every hundredth index position and once per curve
// number from 1 to the largest, gaps included.
void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) try {
  if (Zusun) SendMem(u"bz");
  bool stop = false;
  int32_t largest = 0;
  int32_t crv = 0;
  std::vector<CurveLine> curves;
  const int32_t n = IndexLength(EntN, EntNo.size());

  for (int32_t i = 0; i < n; ++i) {
    if (i % 100 == 0 && MyFunc::IsEscapePressed()) {
      stop = true;
      break;
    }
    const TJwwEntNo& e = EntNo[static_cast<size_t>(i)];
    if (e.yn != kEntLine) {
      ResendEntry(e, a1, a2, a3, a4, a5, a6, a7, a8);
      continue;
    }
    if (!Names(e.no, EntLineN, EntLine.size())) continue;
    const int32_t c = EntLine[static_cast<size_t>(e.no)].CrvNo;
    if (c > 0) {
      largest = std::max(largest, c);
      curves.push_back(CurveLine{c, i});
    } else {
      R_LineCrv(e.no, i, crv, a1, a2, a3, a4, a5);
    }
  }

  if (!stop && largest > 0) {
    SortByCurve(curves, largest);
    size_t k = 0;  // first curve line not yet sent
    for (int64_t j = 1; j <= largest; ++j) {
      if (MyFunc::IsEscapePressed()) {
        stop = true;
        break;
      }
      if (k == curves.size() || curves[k].crv != j) continue;
      crv = 0;
      for (; k < curves.size() && curves[k].crv == j; ++k) {
        // The look-ahead position is the one before the curve's next line, or
        // past the end after its last line.
        const bool more = k + 1 < curves.size() && curves[k + 1].crv == j;
        const int32_t look = more ? curves[k + 1].pos - 1 : n + 1;
        R_LineCrv(EntNo[static_cast<size_t>(curves[k].pos)].no, look, crv, a1, a2, a3, a4, a5);
      }
    }
  }

  if (stop) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
} catch (...) {
  incomplete_ = true;
}

}  // namespace JwwGaibu
