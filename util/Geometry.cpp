// Plane geometry, the Escape key and colour packing.
#include <cmath>

#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"
#include "util/SinCos.h"

namespace MyFunc {

namespace {
// Degrees to radians with pi taken as 3.14159265358979, in extended precision.
constexpr long double kDegToRad = 0.017453292519943277778L;
}  // namespace

void RotatePoint(double& rx, double& ry, double x, double y, double cx, double cy, double angle) {
  const long double t = static_cast<long double>(angle) * kDegToRad;
  // Sine and cosine as the Windows build's x87 gives them, on every build.
  long double s, c;
  trig::SinCos(t, s, c);
  const long double dx = static_cast<long double>(x) - cx;
  const long double dy = static_cast<long double>(y) - cy;
  rx = static_cast<double>((c * dx + cx) - s * dy);
  ry = static_cast<double>((s * dx + cy) + c * dy);
}

double PointDistance(double x1, double y1, double x2, double y2) {
  const long double dx = static_cast<long double>(x2) - x1;
  const long double dy = static_cast<long double>(y2) - y1;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

bool IsEscapePressed() { return platform::EscapeKeyDown(); }

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
  // Wraps like 32-bit integer arithmetic instead of overflowing.
  const uint32_t v = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                     static_cast<uint32_t>(b) * 65536u;
  return static_cast<int32_t>(v);
}

}  // namespace MyFunc
