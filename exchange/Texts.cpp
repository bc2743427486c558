// A text's estimated extent and the start point for one of its nine
// reference points. Only + - * / and sqrt, so that every build gives the
// same digits.
#include <cmath>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"

namespace JwwGaibu {

namespace {

// (dx, dy) as a unit vector; (1, 0) for a zero vector.
void Unit(double dx, double dy, double& ux, double& uy) {
  const double norm = std::sqrt(dx * dx + dy * dy);
  if (norm > 0) {
    ux = dx / norm;
    uy = dy / norm;
  } else {
    ux = 1;
    uy = 0;
  }
}

}  // namespace

double EstimateTextLength(std::u16string_view text, double mw, double md) {
  double length = 0;
  int64_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::u16string_view one = text.substr(i, 1);
    if (MyFunc::SurrogateKind(one) == 2) continue;  // a pair is one character
    length += MyFunc::IsHalfWidthChar(one) ? mw / 2 : mw;
    ++characters;
  }
  if (characters > 1) length += md * static_cast<double>(characters - 1);
  return length;
}

TextBox EstimateTextBox(const TJwwEntText& t, double scale) {
  TextBox box;
  box.length = EstimateTextLength(t.st, t.mw, t.md) * scale;
  box.height = t.mh * scale;
  Unit(t.x2, t.y2, box.ux, box.uy);
  const double ax = box.ux * box.length, ay = box.uy * box.length;     // along the text
  const double upx = -box.uy * box.height, upy = box.ux * box.height;  // up the characters
  box.x = {t.x1, t.x1 + ax, t.x1 + ax + upx, t.x1 + upx};
  box.y = {t.y1, t.y1 + ay, t.y1 + ay + upy, t.y1 + upy};
  return box;
}

void TextStartPoint(double& sx, double& sy, double x, double y, RefPoint ref, double length,
                    double height, double dx, double dy) {
  // Where the point lies on the box: the share of its length from the left
  // and of its height from the bottom.
  const int32_t r = static_cast<int32_t>(ref);
  const int32_t column = r >= 0 && r <= 8 ? r / 3 : 0;
  const int32_t row = r >= 0 && r <= 8 ? r % 3 : 2;  // 0 top, 1 middle, 2 bottom
  const double along = column == 0 ? 0 : column == 1 ? length / 2 : length;
  const double up = row == 2 ? 0 : row == 1 ? height / 2 : height;
  double ux, uy;
  Unit(dx, dy, ux, uy);
  sx = x - (ux * along - uy * up);
  sy = y - (uy * along + ux * up);
}

}  // namespace JwwGaibu
