// In-memory entity adders: append an entity with the working attributes, as
// the reader does for an entity line. Degenerate input adds nothing.
#include <cmath>
#include <cstdint>
#include <string>

#include "exchange/Growth.h"
#include "exchange/Refusals.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"

namespace JwwGaibu {

using refuse::Coincide;
using refuse::kTol;

// The refusal comes before AppendEntity, so a line whose ends coincide leaves neither an entry nor
// a raised count. As in the other adders here, an exception does not reach the caller: it sets
// incomplete_ instead.
void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) try {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntLine& e = AppendEntity(kEntLine, EntLine, EntLineN);
  e.CrvNo = 0;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::A_Circle(double ax, double ay, double ar) try {
  // The sign is not dropped, so a negative radius is refused as well as one close to zero.
  if (ar <= kTol) return;
  TJwwEntCircle& e = AppendEntity(kEntCircle, EntCirc, EntCircN);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) try {
  if (ar <= kTol) return;
  TJwwEntArc& e = AppendEntity(kEntArc, EntArc, EntArcN);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.sa = asa;
  e.ea = aea;
  // A flatness of zero is taken as "not given" and becomes 1.0, a true circle; other values are
  // stored as passed.
  e.he = refuse::Zero(ah) ? 1.0 : ah;
  e.ka = aka;
} catch (...) {
  incomplete_ = true;
}

// (ax1, ay1) is the start point, while (ax2, ay2) is a direction, which is why it is tested as a
// vector against zero and not against the start point.
void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) try {
  if (refuse::ZeroVector(ax2, ay2)) return;
  if (refuse::BlankText(am)) return;
  std::u16string text(am);  // first, so that a failure adds nothing
  TJwwEntText& e = AppendEntity(kEntText, EntText, EntTextN);
  // Numbers outside 0 to 9 fall back to 0: both -1 and 10 are stored as 0.
  e.no = (ano < 0 || ano > 9) ? 0 : ano;
  FillTextAttrs(e);
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.st = std::move(text);
} catch (...) {
  incomplete_ = true;
}

void TJGdata::A_Ten(double ax, double ay) try {
  TJwwEntPnt& e = AppendEntity(kEntPnt, EntPnt, EntPntN);
  // Points have a working colour of their own, the one that S_PCol also sets, so it replaces the
  // colour given by AppendEntity. It must come after the append, or it would have no record to go
  // to.
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
} catch (...) {
  incomplete_ = true;
}

// Nothing is refused here: unusable values are replaced, so a call adds a mark unless an exception
// occurs.
void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) try {
  TJwwEntMark& e = AppendEntity(kEntMark, EntMark, EntMarkN);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
  e.bai = refuse::Zero(abai) ? 1.0 : abai;
  e.ang = aang;
  // Codes from -7 to 11 are kept; any other, such as 12, becomes -3.
  e.cod = (acod < -7 || acod > 11) ? -3 : acod;
} catch (...) {
  incomplete_ = true;
}

// A dimension is a line and a text in one record. The line needs two distinct ends and the text a
// direction that is not zero; if either fails, the whole dimension is dropped.
void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) try {
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (refuse::ZeroVector(tx2, ty2)) return;
  // Unlike A_Text, a blank text is no reason to refuse: the measured length of the line takes its
  // place. The string is built before the append, so a failure here adds nothing.
  std::u16string text =
      refuse::BlankText(m) ? MeasuredLengthText(lx1, ly1, lx2, ly2) : std::u16string(m);
  TJwwEntDim& e = AppendEntity(kEntDim, EntDim, EntDimN);
  // The line and the text each carry their own attributes, so both are filled from the working
  // ones.
  GetWorkAttr(e.lin.att);
  GetWorkAttr(e.txt.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  e.txt.no = 2;
  FillTextAttrs(e.txt);
  e.txt.x1 = tx1;
  e.txt.y1 = ty1;
  e.txt.x2 = tx2;
  e.txt.y2 = ty2;
  e.txt.st = std::move(text);
} catch (...) {
  incomplete_ = true;
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) try {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntSld2& e = AppendEntity(kEntSld2, EntSld2, EntSld2N);
  // Solids keep their colour in a field apart from the attributes, taken from the working solid
  // colour that S_SCol also sets.
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) try {
  if (refuse::Triangle(ax1, ay1, ax2, ay2, ax3, ay3)) {
    return;
  }
  TJwwEntSld3& e = AppendEntity(kEntSld3, EntSld3, EntSld3N);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
} catch (...) {
  incomplete_ = true;
}

// A quadrilateral that ReduceQuad finds to be really a triangle is added as a TJwwEntSld3, so the
// count of four-point solids does not rise for it.
void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) try {
  switch (refuse::ReduceQuad(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)) {
    case refuse::Quad::Keep:
      break;
    case refuse::Quad::Drop:
      return;
    case refuse::Quad::Tri134:
      // The digits name the corners that are kept: Tri134 leaves out point 2, Tri123 point 4 and
      // Tri124 point 3. A_Solid3 applies its own test, so the triangle may still be refused.
      return A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4);
    case refuse::Quad::Tri123:
      return A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    case refuse::Quad::Tri124:
      return A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4);
  }
  TJwwEntSld4& e = AppendEntity(kEntSld4, EntSld4, EntSld4N);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
  e.x4 = ax4;
  e.y4 = ay4;
} catch (...) {
  incomplete_ = true;
}

namespace {

// Serves A_SolidC and A_SolidD, which share this record type. The colour is not set here; the
// callers do that.
void FillRound(TJwwEntSldC& e, double ax, double ay, double ar, double ah, double aka, double asa,
               double ada, int32_t acod) {
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
  e.fl = acod;
}

// As FillRound, but the ring record ends in `ri` where the other has the code `fl`.
void FillRing(TJwwEntSldD& e, double ax, double ay, double ar, double ah, double aka, double asa,
              double ada, double ari) {
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
  e.ri = ari;
}

}  // namespace

// Differs from A_SolidD in the flag passed to RoundSolid and in the list and kind it appends to.
// The flatness goes to that test and is not replaced by 1.0 when zero, as A_Arc does.
void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) try {
  if (refuse::RoundSolid(ar, ah, acod, true)) return;
  TJwwEntSldC& e = AppendEntity(kEntSldC, EntSldC, EntSldCN);
  e.Color = w_SlCol;
  FillRound(e, ax, ay, ar, ah, aka, asa, ada, acod);
} catch (...) {
  incomplete_ = true;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) try {
  if (refuse::RoundSolid(ar, ah, acod, false)) return;
  // Goes to the EntSldE list with its own kind although the record type is that of EntSldC; the
  // list and the kind tell the two apart.
  TJwwEntSldC& e = AppendEntity(kEntSldE, EntSldE, EntSldEN);
  e.Color = w_SlCol;
  FillRound(e, ax, ay, ar, ah, aka, asa, ada, acod);
} catch (...) {
  incomplete_ = true;
}

// Shares its test and its filling with A_SolidG; only the list and the kind differ, so a change to
// the ring rules belongs in RingSolid or FillRing, where both get it.
void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) try {
  if (refuse::RingSolid(ar, ah, ari)) return;
  TJwwEntSldD& e = AppendEntity(kEntSldO, EntSldO, EntSldON);
  e.Color = w_SlCol;
  FillRing(e, ax, ay, ar, ah, aka, asa, ada, ari);
} catch (...) {
  incomplete_ = true;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) try {
  if (refuse::RingSolid(ar, ah, ari)) return;
  TJwwEntSldD& e = AppendEntity(kEntSldG, EntSldG, EntSldGN);
  e.Color = w_SlCol;
  FillRing(e, ax, ay, ar, ah, aka, asa, ada, ari);
} catch (...) {
  incomplete_ = true;
}

}  // namespace JwwGaibu
