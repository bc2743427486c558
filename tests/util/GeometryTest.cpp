// RotatePoint, PointDistance, IsEscapePressed and MakeRGB.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"
#include "util/SinCos.h"

using namespace MyFunc;

namespace {

// Exact while x - cx and y - cy are exact in extended precision, as they are
// for drawing coordinates.
TEST(RotatePoint, ZeroAngleReturnsThePointExactly) {
  const struct {
    double x, y, cx, cy;
  } cases[] = {
      {1, 2, 0, 0},
      {0.1, 0.7, 0.3, -0.9},
      {-123.456, 78.9, 1e-9, 5e4},
      {1e300, -1e300, -1e-300, 1e-300},
      {0.1, 0.2, 0.1, 0.2},
      {5, 5, 1e15, -1e15},
  };
  for (const auto& c : cases) {
    double rx = NAN, ry = NAN;
    RotatePoint(rx, ry, c.x, c.y, c.cx, c.cy, 0);
    EXPECT_EQ(rx, c.x);
    EXPECT_EQ(ry, c.y);
  }
}

TEST(RotatePoint, QuarterAndHalfTurnsKeepTheShortPi) {
  // The degree factor uses pi as 3.14159265358979, which is 3.2384626e-15 short.
  const double shortfall = 3.2384626433832795e-15;
  double rx = NAN, ry = NAN;

  RotatePoint(rx, ry, 1, 0, 0, 0, 90);
  EXPECT_NEAR(rx, shortfall / 2, 1e-19);
  // The x87 reduces with its 66-bit pi, which leaves these few bits, not the
  // exactly reduced 1.61923086...E-15.
  EXPECT_EQ(rx, 0xe95bp-65);
  EXPECT_EQ(ry, 1);

  RotatePoint(rx, ry, 1, 0, 0, 0, -90);
  EXPECT_NEAR(rx, shortfall / 2, 1e-19);
  EXPECT_EQ(ry, -1);

  // About (1, 1) by 180: x cancels exactly, y gets 1 + shortfall rounded once
  // to double, 15 units in the last place above 1.
  RotatePoint(rx, ry, 2, 1, 1, 1, 180);
  EXPECT_EQ(rx, 0);
  EXPECT_EQ(ry, 1 + 15 * 0x1p-52);
  EXPECT_EQ(FloatToText(ry), u"1");
}

TEST(RotatePoint, TurnsAboutTheCentre) {
  const struct {
    double x, y, cx, cy, angle, ex, ey;
  } cases[] = {
      {12, 10, 10, 10, 30, 10 + 2 * std::sqrt(3.0) / 2, 11},
      {12, 10, 10, 10, 120, 9, 10 + std::sqrt(3.0)},
      {0, 1, 0, 0, 90, -1, 0},
      {3, 4, 1, 1, 360, 3, 4},
      {-5, 7, 2, -3, 45, 2 + (-7 - 10) / std::sqrt(2.0), -3 + (-7 + 10) / std::sqrt(2.0)},
  };
  for (const auto& c : cases) {
    double rx = NAN, ry = NAN;
    RotatePoint(rx, ry, c.x, c.y, c.cx, c.cy, c.angle);
    EXPECT_NEAR(rx, c.ex, 1e-12) << "angle " << c.angle;
    EXPECT_NEAR(ry, c.ey, 1e-12) << "angle " << c.angle;
  }
}

TEST(RotatePoint, NonFiniteAngleGivesNotANumber) {
  for (double angle : {INFINITY, -INFINITY, NAN}) {
    double rx = 0, ry = 0;
    RotatePoint(rx, ry, 1, 2, 0, 0, angle);
    EXPECT_TRUE(std::isnan(rx)) << angle;
    EXPECT_TRUE(std::isnan(ry)) << angle;
  }
}

// Builds for other processors take the portable path; on x86 it is checked
// against the x87 instructions it stands in for.
#ifdef K418_HAVE_X87
bool WithinOneUnit(long double a, long double b) {
  return a == b || std::nextafter(a, INFINITY) == b || std::nextafter(a, -INFINITY) == b;
}

TEST(SinCos, PortablePathFollowsTheX87) {
  constexpr long double kDegToRad = 0.017453292519943277778L;
  // Exactly the x87's values at the angles of the corner table.
  for (double angle : {0.0, 90.0, -90.0, 180.0, 270.0, 360.0, 720.0, 3600.0, 1e8, 1e15, 1e25}) {
    long double s1, c1, s2, c2;
    MyFunc::trig::SinCosX87(angle * kDegToRad, s1, c1);
    MyFunc::trig::SinCosPortable(angle * kDegToRad, s2, c2);
    EXPECT_EQ(s2, s1) << angle;
    EXPECT_EQ(c2, c1) << angle;
  }
  // Elsewhere within one unit of the 64-bit long double: small and huge
  // angles, multiples of 90 degrees, and beyond 2^63 radians.
  uint64_t state = 0x9E3779B97F4A7C15u;
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 11;
  };
  for (int i = 0; i < 100000; ++i) {
    const double mantissa = static_cast<double>(next());
    double angle = std::ldexp(mantissa, static_cast<int>(next() % 140) - 80);
    if (i % 3 == 0) angle = 90.0 * static_cast<double>(next() % 4000000);
    if (i % 2 == 0) angle = -angle;
    long double s1, c1, s2, c2;
    MyFunc::trig::SinCosX87(angle * kDegToRad, s1, c1);
    MyFunc::trig::SinCosPortable(angle * kDegToRad, s2, c2);
    ASSERT_TRUE(WithinOneUnit(s1, s2) && WithinOneUnit(c1, c2)) << "angle " << angle;
  }
}
#endif

TEST(PointDistance, EuclideanWithoutOverflow) {
  const struct {
    double x1, y1, x2, y2, expected;
  } cases[] = {
      {0, 0, 3, 4, 5},
      {-1, -1, 2, 3, 5},
      {7.5, -2, 7.5, -2, 0},
      {0, 0, 0, -2.5, 2.5},
      // Squares beyond the double range stay exact in extended precision.
      {0, 0, 3e300, 4e300, 5e300},
      {0, 0, 3e-300, 4e-300, 5e-300},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(PointDistance(c.x1, c.y1, c.x2, c.y2), c.expected);
    EXPECT_DOUBLE_EQ(PointDistance(c.x2, c.y2, c.x1, c.y1), c.expected);
  }
}

TEST(IsEscapePressed, ReadsTheKeyProbe) {
  const platform::KeyProbe previous = platform::SetEscapeKeyProbe(+[] { return true; });
  EXPECT_TRUE(IsEscapePressed());
  platform::SetEscapeKeyProbe(+[] { return false; });
  EXPECT_FALSE(IsEscapePressed());
  platform::SetEscapeKeyProbe(previous);
}

TEST(MakeRGB, PacksWithoutClampingIn32Bits) {
  const struct {
    int32_t r, g, b, expected;
  } cases[] = {
      {255, 0, 0, 255},  {0, 255, 0, 65280}, {0, 0, 255, 16711680}, {255, 255, 255, 16777215},
      {1, 2, 3, 197121}, {256, 0, 0, 256},   {0, 0, -1, -65536},    {0, 0, 32768, INT32_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeRGB(c.r, c.g, c.b), c.expected) << c.r << ' ' << c.g << ' ' << c.b;
  }
}

}  // namespace
