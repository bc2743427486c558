// bbox: an external command without a dialog. It draws the bounding box of
// the selection as four lines on the host's current layer, with the host's
// current colour, line type and width. An arc or a circular solid counts with
// its whole circle or ellipse, a text with the library's estimate of its box
// (EstimateTextBox: every character its width, the font's own widths aside).
// It adds, so it sends only its four lines: the host must keep the selected
// entities (its setting for external commands), or they are gone.
#include <jwwgaibu/JwwGaibu.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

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
  // A text's sizes are sheet sizes: its box in drawing units needs the
  // scale of its layer group.
  void AddText(const JwwGaibu::TJGdata& jg, const JwwGaibu::TJwwEntText& t) {
    const JwwGaibu::TextBox box = JwwGaibu::EstimateTextBox(t, jg.SheetScale(t.att.LGrp));
    for (int i = 0; i < 4; ++i) Add(box.x[i], box.y[i]);
  }
};

Box SelectionBox(const JwwGaibu::TJGdata& jg) {
  Box box;
  for (const JwwGaibu::TJwwEntNo& e : jg.EntNoView()) {
    jg.Visit(e, [&](const auto& r) {
      using R = std::remove_cvref_t<decltype(r)>;
      using namespace JwwGaibu;
      if constexpr (std::is_same_v<R, TJwwEntLine> || std::is_same_v<R, TJwwEntSld2>) {
        box.Add(r.x1, r.y1), box.Add(r.x2, r.y2);
      } else if constexpr (std::is_same_v<R, TJwwEntCircle>) {
        box.AddEllipse(r.cx, r.cy, r.cr, 1, 0);
      } else if constexpr (std::is_same_v<R, TJwwEntText>) {
        box.AddText(jg, r);
      } else if constexpr (std::is_same_v<R, TJwwEntDim>) {
        box.Add(r.lin.x1, r.lin.y1), box.Add(r.lin.x2, r.lin.y2);
        box.AddText(jg, r.txt);
      } else if constexpr (std::is_same_v<R, TJwwEntSld3>) {
        box.Add(r.x1, r.y1), box.Add(r.x2, r.y2), box.Add(r.x3, r.y3);
      } else if constexpr (std::is_same_v<R, TJwwEntSld4>) {
        box.Add(r.x1, r.y1), box.Add(r.x2, r.y2), box.Add(r.x3, r.y3), box.Add(r.x4, r.y4);
      } else if constexpr (requires { r.px; }) {  // points, marks, blocks
        box.Add(r.px, r.py);
      } else {  // arcs and the circular solids: centre, radius, flatness, tilt
        box.AddEllipse(r.cx, r.cy, r.cr, r.he, r.ka);
      }
    });
  }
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
