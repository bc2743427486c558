// Entity commands: lines, points, marks, circles, arcs, texts, dimensions,
// solids and polylines. Each appends its line(s) or, for a degenerate entity,
// nothing; none writes attribute lines.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "exchange/Growth.h"
#include "exchange/Refusals.h"
#include "exchange/Writer.h"
#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu {

namespace {

using refuse::Coincide;
using refuse::kTol;

// A text's command line ends with a blank and a double quote.
constexpr std::string_view kTextTail = " \"";

// Numbers outside 0 to 9 fall back to "ch ", so 10 and -1 give the same key as 0.
std::u16string_view TextKey(int32_t no) {
  static constexpr std::u16string_view kKeys[10] = {u"ch ", u"cv ", u"cs ", u"cr ", u"co ",
                                                    u"cp ", u"ct ", u"ck ", u"cz ", u"c2 "};
  return (no >= 0 && no <= 9) ? kKeys[no] : kKeys[0];
}

}  // namespace

// R_Line and R_LineCrv test the same coincidence before they send attribute bits. Keep the two in
// step: if this refusal changed alone, a "z" line could go out without its line and apply to the
// next entity.
void TJGdata::S_Line(double x1, double y1, double x2, double y2) try {
  if (Coincide(x1, y1, x2, y2)) return;
  SendValues(u"", {x1, y1, x2, y2});
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Ten(double x, double y) {
  SendValues(u"pt ", {x, y});
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) try {
  // Codes -7 to 11 pass unchanged; 12 or -8 becomes -3.
  if (cod < -7 || cod > 11) cod = -3;
  if (refuse::Zero(bai)) bai = 1;
  // A mark shares the "pt " key with the plain point of S_Ten and differs by the values after the
  // coordinates.
  SendValues(u"pt ", {x, y, bai, ang}, KeyLine::Int(" ", cod).View());
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Circle(double x, double y, double r) try {
  // The comparison also refuses negative radii, not just those near zero.
  if (r <= kTol) return;
  SendValues(kCircleKey, {x, y, r});
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) try {
  if (r <= kTol || refuse::Zero(h)) return;
  // Same key as a full circle: three values make a circle, seven an arc.
  SendValues(kCircleKey, {x, y, r, sa, ea, h, ka});
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) try {
  // Both refusals come before the first send, because the command and its string go out in two
  // steps and must not be separated.
  if (refuse::ZeroVector(x2, y2)) return;
  if (refuse::BlankText(m)) return;
  // Stored lines never move, and read back as copies: `m` stays valid.
  SendValues(TextKey(no), {x1, y1, x2, y2}, kTextTail);
  SendMem(m);
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) try {
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (refuse::ZeroVector(tx2, ty2)) return;
  const bool blank = refuse::BlankText(m);
  // Declared outside the branch because the view handed to SendMem at the end points into it.
  std::u16string measured;
  // Blank text does not refuse a dimension; the measured length replaces it, so a line from (0, 0)
  // to (3, 4) is labelled from the distance 5. Computing it before the first send means a failure
  // here leaves no partial dimension in the buffer.
  if (blank) measured = MeasuredLengthText(lx1, ly1, lx2, ly2);
  SendBytes("msg");
  SendValues(u"", {lx1, ly1, lx2, ly2});
  // The text of a dimension goes out under "cs ", whereas S_Text picks its key by number.
  SendValues(u"cs ", {tx1, ty1, tx2, ty2}, kTextTail);
  SendMem(blank ? std::u16string_view(measured) : m);
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) try {
  if (Coincide(x1, y1, x2, y2)) return;
  SendValues(u"sl ", {x1, y1, x2, y2});
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) try {
  if (refuse::Triangle(x1, y1, x2, y2, x3, y3)) return;
  SendValues(u"sl ", {x1, y1, x2, y2, x3, y3});
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) try {
  // The reduced cases name the corners that remain: Tri134 leaves out corner 2. They go through
  // S_Solid3, whose own triangle test may still refuse them.
  switch (refuse::ReduceQuad(x1, y1, x2, y2, x3, y3, x4, y4)) {
    case refuse::Quad::Keep:
      SendValues(u"sl ", {x1, y1, x2, y2, x3, y3, x4, y4});
      break;
    case refuse::Quad::Drop:
      break;
    case refuse::Quad::Tri134:
      S_Solid3(x1, y1, x3, y3, x4, y4);
      break;
    case refuse::Quad::Tri123:
      S_Solid3(x1, y1, x2, y2, x3, y3);
      break;
    case refuse::Quad::Tri124:
      S_Solid3(x1, y1, x2, y2, x4, y4);
      break;
  }
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) try {
  // The last argument is true for "sc" and false for "se" solids. R_SolidC and R_SolidD pass the
  // same values when deciding whether to send attribute bits.
  if (refuse::RoundSolid(r, h, cod, true)) return;
  SendValues(u"sc ", {x, y, r, h, ka, sa, da}, KeyLine::Int(" ", cod).View());
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) try {
  if (refuse::RoundSolid(r, h, cod, false)) return;
  SendValues(u"se ", {x, y, r, h, ka, sa, da}, KeyLine::Int(" ", cod).View());
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) try {
  if (refuse::RingSolid(r, h, ri)) return;
  SendValues(u"so ", {x, y, r, h, ka, sa, da, ri});
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) try {
  if (refuse::RingSolid(r, h, ri)) return;
  SendValues(u"sg ", {x, y, r, h, ka, sa, da, ri});
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_PLineStart() {
  SendBytes("pl");
}

void TJGdata::S_PLineEnd() {
  SendBytes("#");
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) try {
  // Resizing from the count, not appending, makes the new segment follow the counted ones: with a
  // count of 3 and five stored segments, the array is cut to four and the last is overwritten. The
  // count rises after the resize, so a failed allocation leaves it unchanged.
  t_PLine.resize(static_cast<size_t>(t_PLineN + 1));
  ++t_PLineN;
  t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_PLine() try {
  // The count is a public field: never read past the array.
  const size_t n = t_PLineN <= 0 ? 0 : std::min(static_cast<size_t>(t_PLineN), t_PLine.size());
  if (n == 0) return;
  // A single segment goes out as a plain line, without the "pl" and "#" around it.
  if (n == 1) {
    const TJwwPLine& p = t_PLine[0];
    S_Line(p.x1, p.y1, p.x2, p.y2);
    return;
  }
  S_PLineStart();
  for (size_t i = 0; i < n; ++i) {
    const TJwwPLine& p = t_PLine[i];
    // S_Line drops segments whose ends coincide, so the block can hold fewer than n lines. The
    // segments stay stored afterwards; call S_PLineReset before collecting another polyline.
    S_Line(p.x1, p.y1, p.x2, p.y2);
  }
  S_PLineEnd();
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_PLineReset() try {
  t_PLineN = 0;
  // Swapping with an empty temporary releases the storage, which clear() would keep as capacity.
  std::vector<TJwwPLine>().swap(t_PLine);
} catch (...) {
  incomplete_ = true;
}

}  // namespace JwwGaibu
