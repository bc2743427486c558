// bbox: an external command without a dialog. It draws the bounding box of
// the selection as four lines on the host's current layer, with the host's
// current colour, line type and width. An arc or a circular solid counts with
// its whole circle or ellipse, a text with an estimate of its box (AddText).
#include <jwwgaibu/JwwGaibu.h>
#include <jwwgaibu/MyFunc.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

struct Box {
  double left = std::numeric_limits<double>::infinity();
  double bottom = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double top = -std::numeric_limits<double>::infinity();

  bool Empty() const { return left > right; }
  void Add(double x, double y) {
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  // A circle of radius r, flattened to r * flatness across and tilted by
  // `tilt` degrees (flatness 1, tilt 0: a circle).
  void AddEllipse(double cx, double cy, double r, double flatness, double tilt) {
    const double t = tilt * 3.14159265358979 / 180;
    const double a = std::fabs(r), b = std::fabs(r * flatness);
    const double dx = std::hypot(a * std::cos(t), b * std::sin(t));
    const double dy = std::hypot(a * std::sin(t), b * std::cos(t));
    Add(cx - dx, cy - dy);
    Add(cx + dx, cy + dy);
  }
  // A text. The file gives its start point, its direction (a vector whose
  // length means nothing) and its character sizes, not how long the host
  // draws it. The box assumes the start point is the lower left corner and
  // every character mw wide (a half-width one half of that) with md between
  // characters, mh high: the font's own widths make the drawn text somewhat
  // shorter or longer.
  void AddText(const JwwGaibu::TJwwEntText& t) {
    double length = 0;
    int characters = 0;
    for (const char16_t c : t.st) {
      const std::u16string_view one(&c, 1);
      if (MyFunc::SurrogateKind(one) == 2) continue;  // a pair is one character
      length += MyFunc::IsHalfWidthChar(one) ? t.mw / 2 : t.mw;
      ++characters;
    }
    if (characters > 1) length += t.md * (characters - 1);
    const double norm = std::hypot(t.x2, t.y2);
    const double ux = norm > 0 ? t.x2 / norm : 1, uy = norm > 0 ? t.y2 / norm : 0;
    const double dx = ux * length, dy = uy * length;  // along the text
    const double nx = -uy * t.mh, ny = ux * t.mh;     // up the characters
    Add(t.x1, t.y1);
    Add(t.x1 + dx, t.y1 + dy);
    Add(t.x1 + nx, t.y1 + ny);
    Add(t.x1 + dx + nx, t.y1 + dy + ny);
  }
};

Box SelectionBox(const JwwGaibu::TJGdata& jg) {
  Box box;
  for (const auto& e : jg.EntLineView()) box.Add(e.x1, e.y1), box.Add(e.x2, e.y2);
  for (const auto& e : jg.EntCircView()) box.AddEllipse(e.cx, e.cy, e.cr, 1, 0);
  for (const auto& e : jg.EntArcView()) box.AddEllipse(e.cx, e.cy, e.cr, e.he, e.ka);
  for (const auto& e : jg.EntTextView()) box.AddText(e);
  for (const auto& e : jg.EntPntView()) box.Add(e.px, e.py);
  for (const auto& e : jg.EntMarkView()) box.Add(e.px, e.py);
  for (const auto& e : jg.EntDimView()) {
    box.Add(e.lin.x1, e.lin.y1), box.Add(e.lin.x2, e.lin.y2);
    box.AddText(e.txt);
  }
  for (const auto& e : jg.EntBlkView()) box.Add(e.px, e.py);
  for (const auto& e : jg.EntSld2View()) box.Add(e.x1, e.y1), box.Add(e.x2, e.y2);
  for (const auto& e : jg.EntSld3View()) {
    box.Add(e.x1, e.y1), box.Add(e.x2, e.y2), box.Add(e.x3, e.y3);
  }
  for (const auto& e : jg.EntSld4View()) {
    box.Add(e.x1, e.y1), box.Add(e.x2, e.y2), box.Add(e.x3, e.y3), box.Add(e.x4, e.y4);
  }
  for (const auto& e : jg.EntSldCView()) box.AddEllipse(e.cx, e.cy, e.cr, e.he, e.ka);
  for (const auto& e : jg.EntSldEView()) box.AddEllipse(e.cx, e.cy, e.cr, e.he, e.ka);
  for (const auto& e : jg.EntSldOView()) box.AddEllipse(e.cx, e.cy, e.cr, e.he, e.ka);
  for (const auto& e : jg.EntSldGView()) box.AddEllipse(e.cx, e.cy, e.cr, e.he, e.ka);
  return box;
}

}  // namespace

int main() {
  const std::u16string file = JwwGaibu::TempFilePath();
  JwwGaibu::TJGdata jg;
  jg.OpenTempFile(file);  // an unreadable file leaves the selection empty
  jg.S_Init();            // before the first S_ command

  const Box box = SelectionBox(jg);
  if (!box.Empty()) {
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(jg.CurCol, 0);
    jg.S_Ltp(jg.CurLtp, 0);
    jg.S_Wid(jg.CurWid);
    jg.S_Line(box.left, box.bottom, box.right, box.bottom);
    jg.S_Line(box.right, box.bottom, box.right, box.top);
    jg.S_Line(box.right, box.top, box.left, box.top);
    jg.S_Line(box.left, box.top, box.left, box.bottom);
  }
  // An empty selection writes "hq": nothing to draw.
  jg.SaveTempFile(file);
  return 0;
}
