// The rectangle: placement of the reference point, turning by the axis angle
// and the command lines that draw it.
#pragma once

#include <array>
#include <cstdint>

namespace JwwGaibu {
class TJGdata;
}

namespace k418 {

struct PointD {
  double x, y;
};

// Lower-left corner of the unturned rectangle so that the reference point of
// placement `index` (0..8, see the dialog's radio group) lies on the origin.
// Any other index places the lower-left corner there.
PointD PlacementOrigin(int32_t index, double w, double h);

// Corners A (lower left), B, C, D counter-clockwise, turned about the origin
// by `axisAngle` degrees.
std::array<PointD, 4> RectangleCorners(double w, double h, int32_t index, double axisAngle);

// True when every turned corner is a finite number: sizes near the largest
// double can overflow once turned.
bool RectangleFits(double w, double h, int32_t index, double axisAngle);

// Sends the host's current attributes and the four sides A-B, B-C, C-D, D-A;
// nothing when the rectangle does not fit.
void SendRectangle(JwwGaibu::TJGdata& jg, double w, double h, int32_t index);

}  // namespace k418
