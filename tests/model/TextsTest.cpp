// A text's estimated extent from its characters, and the start point that
// puts one of the nine reference points of its box on a given point, along
// any direction.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "jwwgaibu/JwwGaibu.h"

namespace {

using namespace JwwGaibu;

TEST(TextLength, HalfAndFullWidthCharactersAndSpacing) {
  struct Case {
    const char* name;
    std::u16string text;
    double mw, md, length;
  };
  const Case cases[] = {
      {"empty", u"", 4, 1, 0},
      {"one character: no spacing", u"A", 4, 1, 2},
      {"half-width", u"ABCD", 4, 1, 4 * 2 + 3 * 1},
      {"full-width", u"ＡＢＣＤ", 4, 1, 4 * 4 + 3 * 1},
      {"kanji and a blank", u"居間 ＬＤＫ", 3, 0, 5 * 3 + 1.5},
      {"half-width katakana", u"ｱｲ", 3, 0.5, 1.5 + 1.5 + 0.5},
      {"the ends of the half-width ranges", u" ~\uFF61\uFF9F", 2, 0, 4 * 1},
      {"just outside them", u"\u007F\uFF60\uFFA0", 2, 0, 3 * 2},
      {"a surrogate pair is one full-width character", u"a\U00020BB7b", 2, 1, 1 + 2 + 1 + 2 * 1},
      {"an ideographic space is full-width", u"\u3000", 3, 0, 3},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(EstimateTextLength(c.text, c.mw, c.md), c.length) << c.name;
  }
}

TEST(TextBox, SheetSizesTimesTheScaleAlongTheDirection) {
  TJwwEntText t;
  t.st = u"居間 ＬＤＫ";
  t.mw = 3;
  t.mh = 3;
  t.x1 = 100;
  t.y1 = -300;
  t.x2 = 1;
  // At 1:100 a text 3 high on the sheet covers 300 drawing units.
  TextBox box = EstimateTextBox(t, 100);
  EXPECT_DOUBLE_EQ(box.length, 1650);
  EXPECT_DOUBLE_EQ(box.height, 300);
  EXPECT_EQ(box.x, (std::array<double, 4>{100, 1750, 1750, 100}));
  EXPECT_EQ(box.y, (std::array<double, 4>{-300, -300, 0, 0}));

  // Turned a quarter: the direction's length does not matter.
  t.x2 = 0;
  t.y2 = 2;
  box = EstimateTextBox(t, 1);
  EXPECT_EQ(box.ux, 0);
  EXPECT_EQ(box.uy, 1);
  EXPECT_EQ(box.x, (std::array<double, 4>{100, 100, 97, 97}));
  EXPECT_EQ(box.y, (std::array<double, 4>{-300, -283.5, -283.5, -300}));

  // No direction: along the x axis.
  t.y2 = 0;
  box = EstimateTextBox(t, 1);
  EXPECT_EQ(box.ux, 1);
  EXPECT_EQ(box.uy, 0);
  EXPECT_EQ(box.x[1], 116.5);

  // Spacing counts between characters, scaled with the rest.
  t.st = u"ＡＢ";
  t.md = 0.5;
  box = EstimateTextBox(t, 10);
  EXPECT_DOUBLE_EQ(box.length, (3 + 3 + 0.5) * 10);
}

// The point a reference point names on a box: the middle of two of its
// corners (one twice for a corner itself), in RefPoint's order.
void PointOf(const TextBox& b, RefPoint ref, double& x, double& y) {
  const int corners[9][2] = {{3, 3}, {0, 3}, {0, 0}, {2, 3}, {0, 2},
                             {0, 1}, {2, 2}, {1, 2}, {1, 1}};
  const auto& c = corners[static_cast<int>(ref)];
  x = (b.x[static_cast<size_t>(c[0])] + b.x[static_cast<size_t>(c[1])]) / 2;
  y = (b.y[static_cast<size_t>(c[0])] + b.y[static_cast<size_t>(c[1])]) / 2;
}

// Each of the nine points, for texts turned every way: the box of a text
// started where TextStartPoint says has that point on the target.
TEST(TextStartPoint, NineReferencePointsTurnedByADirection) {
  const double directions[][2] = {{1, 0}, {0, 2}, {-1, 0}, {3, 4}, {-1, -1}, {0.2, -7}, {0, 0}};
  TJwwEntText t;
  t.st = u"ABCDEF";  // 6 half-width characters of 4: 12 long
  t.mw = 4;
  t.mh = 5;
  for (const auto& d : directions) {
    for (int32_t r = 0; r < 9; ++r) {
      SCOPED_TRACE(testing::Message() << "direction " << d[0] << ", " << d[1] << ", point " << r);
      const RefPoint ref = static_cast<RefPoint>(r);
      TextStartPoint(t.x1, t.y1, 100, -50, ref, 12, 5, d[0], d[1]);
      t.x2 = d[0];
      t.y2 = d[1];
      double x, y;
      PointOf(EstimateTextBox(t, 1), ref, x, y);
      EXPECT_NEAR(x, 100, 1e-12);
      EXPECT_NEAR(y, -50, 1e-12);
    }
  }
}

TEST(TextStartPoint, AQuarterTurnExactly) {
  // Along +y: the characters' up is -x.
  const double expected[9][2] = {{105, -50}, {102.5, -50}, {100, -50},   {105, -56}, {102.5, -56},
                                 {100, -56}, {105, -62},   {102.5, -62}, {100, -62}};
  for (int32_t r = 0; r < 9; ++r) {
    double sx, sy;
    TextStartPoint(sx, sy, 100, -50, static_cast<RefPoint>(r), 12, 5, 0, 3);
    EXPECT_EQ(sx, expected[r][0]) << r;
    EXPECT_EQ(sy, expected[r][1]) << r;
  }
  // A number outside the nine is the start point itself.
  for (const int32_t r : {-1, 9}) {
    double sx, sy;
    TextStartPoint(sx, sy, 100, -50, static_cast<RefPoint>(r), 12, 5, 0, 3);
    EXPECT_EQ(sx, 100);
    EXPECT_EQ(sy, -50);
  }
}

}  // namespace
