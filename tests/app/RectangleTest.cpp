// Placement of the rectangle, turning by the axis angle, and its command lines.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Rectangle.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace k418 {
namespace {

// Follows the rectangle from its placement mode to the lines sent to the host. PlacementOrigin
// gives the lower left corner relative to the origin, RectangleCorners adds the size and turns the
// corners by an angle, and SendRectangle writes attributes and sides into the buffer of a TJGdata.
// The tests set host attributes and the axis angle first, then call S_Init, which keeps them, and
// then send. Unturned results are compared exactly, turned ones mostly within a tolerance.
constexpr double W = 100, H = 50;

std::vector<std::string> Buffer(const JwwGaibu::TJGdata& jg) {
  std::vector<std::string> lines;
  // t_MemN is the count of filled lines, so nothing beyond it is read.
  for (int32_t i = 0; i < jg.t_MemN; ++i) lines.push_back(platform::ToUtf8(jg.t_Mem[i]));
  return lines;
}

TEST(Placement, ReferencePointOfEachModeLiesOnTheOrigin) {
  struct Case {
    int32_t index;
    double ox, oy;
  };
  // Modes run down the columns: x = -(index / 3) * W / 2, and y is -H, -H / 2 or 0 for index % 3 =
  // 0, 1 or 2. Mode 4 gives -50, -25. An index outside 0 to 8 gives the same origin as mode 2.
  const Case cases[] = {
      {0, 0, -H},          {1, 0, -H / 2}, {2, 0, 0},   {3, -W / 2, -H},
      {4, -W / 2, -H / 2}, {5, -W / 2, 0}, {6, -W, -H}, {7, -W, -H / 2},
      {8, -W, 0},          {-1, 0, 0},     {9, 0, 0},   {-7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const PointD o = PlacementOrigin(c.index, W, H);
    EXPECT_EQ(o.x, c.ox);
    EXPECT_EQ(o.y, c.oy);
  }
}

TEST(Placement, UnturnedCornersAreExact) {
  struct Case {
    int32_t index;
    std::array<PointD, 4> corners;
  };
  const Case cases[] = {
      {2, {{{0, 0}, {W, 0}, {W, H}, {0, H}}}},
      {8, {{{-W, 0}, {0, 0}, {0, H}, {-W, H}}}},
      {-1, {{{0, 0}, {W, 0}, {W, H}, {0, H}}}},
      {4, {{{-W / 2, -H / 2}, {W / 2, -H / 2}, {W / 2, H / 2}, {-W / 2, H / 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Corners come in the order lower left, lower right, upper right, upper left, with y pointing
    // up.
    const auto got = RectangleCorners(W, H, c.index, 0.0);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(got[i].x, c.corners[i].x) << "corner " << i;
      EXPECT_EQ(got[i].y, c.corners[i].y) << "corner " << i;
    }
  }
  // Odd sizes: no rounding beyond the offsets themselves.
  const double w = 0.1, h = 1.0 / 3;
  const auto got = RectangleCorners(w, h, 4, 0.0);
  EXPECT_EQ(got[0].x, -w / 2);
  // Halving a double is exact, so -w / 2 + w is precisely w / 2 even for a width like 0.1 that
  // binary cannot hold.
  EXPECT_EQ(got[2].x, -w / 2 + w);
  EXPECT_EQ(got[2].y, -h / 2 + h);
}

TEST(Placement, NinetyDegreesLeavesTheTinyOffsetOfTheApproximatePi) {
  const auto c = RectangleCorners(W, H, 2, 90.0);
  EXPECT_EQ(c[0].x, 0.0);
  EXPECT_EQ(c[0].y, 0.0);
  EXPECT_NE(c[1].x, 0.0);
  // The cosine of 90 degrees comes out near 1.6e-15 here, which leaves 1.6e-13 on a width of 100.
  // A full-precision pi would give about 6e-17 and fail this range.
  EXPECT_NEAR(c[1].x, W * 1.6e-15, W * 0.1e-15);
  EXPECT_DOUBLE_EQ(c[1].y, W);
  EXPECT_NEAR(c[2].x, -H, 1e-12);
  EXPECT_NEAR(c[2].y, W, 1e-12);
}

TEST(Placement, ThirtyDegreesTurnsCounterClockwise) {
  const auto c = RectangleCorners(W, H, 2, 30.0);
  EXPECT_NEAR(c[1].x, W * std::sqrt(3.0) / 2, 1e-9);
  EXPECT_NEAR(c[1].y, W / 2, 1e-9);
  // The upper left corner (0, 50) turns to x = -50 * sin 30 = -25 and y = 50 * cos 30, about 43.3.
  EXPECT_NEAR(c[3].x, -H / 2, 1e-9);
  EXPECT_NEAR(c[3].y, H * std::sqrt(3.0) / 2, 1e-9);
}

class SendRectangleTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so attributes set in one do not reach
  // the next.
  JwwGaibu::TJGdata jg;
};

TEST_F(SendRectangleTest, WorkedExample) {
  jg.S_Init();
  SendRectangle(jg, W, H, 4);
  EXPECT_EQ(Buffer(jg),
            (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "-50 -25 50 -25", "50 -25 50 25",
                                      "50 25 -50 25", "-50 25 -50 -25"}));
}

TEST_F(SendRectangleTest, HostAttributesInHexAndWidthWhenInUse) {
  jg.CurLGrp = 10;
  jg.CurLay = 15;
  jg.CurCol = 5;
  jg.CurLtp = 12;
  jg.CurWid = 3;
  jg.WidF = true;
  jg.S_Init();
  SendRectangle(jg, 2, 1, 6);
  // Group 10 and layer 15 become the hex digits A and F, while line type 12 stays decimal. The
  // width line appears because WidF is set, and then the sides start at the sixth line.
  EXPECT_EQ(Buffer(jg), (std::vector<std::string>{"lgA", "lyF", "lc5", "lt12", "lw3", "-2 -1 0 -1",
                                                  "0 -1 0 0", "0 0 -2 0", "-2 0 -2 -1"}));
}

TEST_F(SendRectangleTest, EveryPlacementSendsAttributesFirstThenAClosedOutline) {
  for (int32_t index = -1; index <= 8; ++index) {
    SCOPED_TRACE(index);
    JwwGaibu::TJGdata g;
    g.S_Init();
    SendRectangle(g, 8, 4, index);
    const auto lines = Buffer(g);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1"}));
    const PointD o = PlacementOrigin(index, 8, 4);
    std::vector<std::vector<std::string>> sides;
    for (size_t i = 4; i < 8; ++i) {
      std::istringstream in(lines[i]);
      std::vector<std::string> v{std::istream_iterator<std::string>(in), {}};
      ASSERT_EQ(v.size(), 4u) << lines[i];
      sides.push_back(v);
    }
    // The start is compared as text, formatted by the same function, so the check covers what the
    // host will read.
    EXPECT_EQ(sides[0][0], platform::ToUtf8(MyFunc::FloatToText(o.x)));
    EXPECT_EQ(sides[0][1], platform::ToUtf8(MyFunc::FloatToText(o.y)));
    // Each side starts where the previous one ended; the last ends where the first began.
    for (size_t i = 0; i < 4; ++i) {
      const auto& next = sides[(i + 1) % 4];
      EXPECT_EQ(sides[i][2], next[0]);
      EXPECT_EQ(sides[i][3], next[1]);
    }
  }
}

TEST_F(SendRectangleTest, RectangleThatOverflowsWhenTurnedIsNotSent) {
  // OK refuses these sizes; the writer still never sends an infinite side.
  jg.Jikukaku = 45;
  jg.S_Init();
  // At 45 degrees the far corner reaches 1.7e308 * 1.414 = 2.4e308, above the double limit of
  // about 1.8e308. With 1e308 it is 1.41e308 and fits.
  EXPECT_FALSE(RectangleFits(1.7e308, 1.7e308, 2, jg.Jikukaku));
  SendRectangle(jg, 1.7e308, 1.7e308, 2);
  // A refused rectangle leaves no attribute lines behind either.
  EXPECT_TRUE(Buffer(jg).empty());
  EXPECT_TRUE(RectangleFits(1e308, 1e308, 2, jg.Jikukaku));
  SendRectangle(jg, 1e308, 1e308, 2);
  EXPECT_EQ(Buffer(jg).size(), 8u);
}

TEST_F(SendRectangleTest, NinetyDegreesWritesTheTinyXInExponentForm) {
  jg.Jikukaku = 90;
  jg.S_Init();
  SendRectangle(jg, W, H, 2);
  const auto lines = Buffer(jg);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"(0 0 1\.6\d*E-13 100)"))) << lines[4];
}

}  // namespace
}  // namespace k418
