// The rectangle's placement and its command lines.
#include "app/Rectangle.h"

#include <cmath>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"

namespace k418 {

PointD PlacementOrigin(int32_t index, double w, double h) {
  // Columns of the radio group: left, middle, right; rows: top, middle, bottom.
  const double left = 0.0, middle = -w / 2, right = -w;
  const double top = -h, centre = -h / 2, bottom = 0.0;
  switch (index) {
    case 0:
      return {left, top};
    case 1:
      return {left, centre};
    case 2:
      return {left, bottom};
    case 3:
      return {middle, top};
    case 4:
      return {middle, centre};
    case 5:
      return {middle, bottom};
    case 6:
      return {right, top};
    case 7:
      return {right, centre};
    case 8:
      return {right, bottom};
    default:
      return {0.0, 0.0};
  }
}

std::array<PointD, 4> RectangleCorners(double w, double h, int32_t index, double axisAngle) {
  const PointD o = PlacementOrigin(index, w, h);
  const double xr = o.x + w;
  const double yt = o.y + h;
  std::array<PointD, 4> corners = {{{o.x, o.y}, {xr, o.y}, {xr, yt}, {o.x, yt}}};
  for (PointD& p : corners) MyFunc::RotatePoint(p.x, p.y, p.x, p.y, 0.0, 0.0, axisAngle);
  return corners;
}

namespace {

bool AllFinite(const std::array<PointD, 4>& corners) {
  for (const PointD& p : corners) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

}  // namespace

bool RectangleFits(double w, double h, int32_t index, double axisAngle) {
  return AllFinite(RectangleCorners(w, h, index, axisAngle));
}

void SendRectangle(JwwGaibu::TJGdata& jg, double w, double h, int32_t index) {
  const std::array<PointD, 4> c = RectangleCorners(w, h, index, jg.Jikukaku);
  // OK refuses such sizes already; the host cannot carry out an infinite
  // coordinate, so a rectangle that does not fit is never sent.
  if (!AllFinite(c)) return;
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
  jg.S_Col(jg.CurCol, 0);
  jg.S_Ltp(jg.CurLtp, 0);
  jg.S_Wid(jg.CurWid);
  for (size_t i = 0; i < c.size(); ++i) {
    const PointD& from = c[i];
    const PointD& to = c[(i + 1) % c.size()];
    jg.S_Line(from.x, from.y, to.x, to.y);
  }
}

}  // namespace k418
