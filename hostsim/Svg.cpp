/*
 * Turns a drawing into a single SVG string. The run first measures the area to show, from the
 * entities or else from the sheet, and derives from it the length of one screen pixel in drawing
 * units. Elements are then appended to one shared string in paint order: sheet, input, indicated
 * points, output, legend, so that the program's work lies over the host's. Coordinates stay in
 * drawing units and have their y negated as they are written, while strokes, marks and legend are
 * multiples of the pixel length. That length must therefore be fixed before the first element is
 * written.
 */
#include "hostsim/Svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace hostsim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kGrey = "#9a9a9a";
constexpr const char* kGreyFill = "#cfcfcf";
// Written by hand for the legend; it has to agree with Hex(ColourToRgb(1)), which is built from 0,
// 192, 192.
constexpr const char* kOutputSample = "#00c0c0";  // colour 1

double Radians(double degrees) {
  return degrees * kPi / 180;
}

// The shortest decimal that reads back as the same double, with a point whatever the locale, as
// SVG needs. The test against 0 also catches -0, which negated coordinates often produce; NaN and
// infinity, which SVG numbers cannot express, become 0 too.
std::string Num(double v) {
  if (v == 0 || !std::isfinite(v)) return "0";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

// Red sits in the low byte, so the shifts run 0, 8, 16: 0xC0C000 has red 0, green 192 and blue 192
// and gives "#00c0c0".
std::string Hex(int32_t rgb) {
  static const char digits[] = "0123456789abcdef";
  std::string s = "#";
  for (int shift : {0, 8, 16}) {
    const int c = (rgb >> shift) & 255;
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

// Text for XML content and attribute values; control characters are dropped.
std::string Xml(std::u16string_view text) {
  std::u16string kept;
  for (char16_t c : text) {
    // XML 1.0 forbids most characters below 0x20 and the two noncharacters, even as escapes. Tab
    // and line breaks fall under the same test and are dropped as well.
    if (c >= 0x20 && c != 0xFFFE && c != 0xFFFF) kept += c;
  }
  std::string out;
  // Going byte by byte is sound after the conversion: bytes of a multi-byte UTF-8 character are
  // 0x80 or above and cannot match one of the five ASCII cases.
  for (char c : platform::ToUtf8(kept)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Bounds in drawing units, y upwards. The four numbers mean nothing while `empty` is true; after
// the first accepted point x0 <= x1 and y0 <= y1 hold.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void Add(double x, double y) {
    // A point with one bad coordinate is dropped whole, so that a single NaN or infinity cannot
    // spoil the view for the rest.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (empty) {
      x0 = x1 = x, y0 = y1 = y, empty = false;
      return;
    }
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  void Add(Point p) { Add(p.x, p.y); }
  void AddRadius(Point c, double r) {
    r = std::fabs(r);
    Add(c.x - r, c.y - r);
    Add(c.x + r, c.y + r);
  }
};

// Point of an ellipse of radius r along its major axis, r * flat along the
// minor one, tilted by tilt degrees, at the parameter angle t (degrees).
Point OnEllipse(Point c, double r, double flat, double tilt, double t) {
  // The point is found on the untilted ellipse, then turned by the tilt and moved to the centre.
  // With r 10, flat 0.5 and tilt 90, t = 0 lands 10 above the centre. Because t is a parameter,
  // the direction seen from the centre differs from it when flat is not 1.
  const double lx = r * std::cos(Radians(t)), ly = r * flat * std::sin(Radians(t));
  const double ct = std::cos(Radians(tilt)), stl = std::sin(Radians(tilt));
  return {c.x + lx * ct - ly * stl, c.y + lx * stl + ly * ct};
}

// Counter-clockwise sweep from start to end, in (0, 360].
double Sweep(double start, double end) {
  // fmod keeps the sign of the difference: from 350 to 10 it gives -340, and adding 360 makes 20.
  // Equal angles, or 0 and 360, give 0 and so become a full turn of 360.
  double d = std::fmod(end - start, 360.0);
  if (!(d > 1e-9)) d += 360;
  return d;
}

// Width of a text: full-width characters take the kind's width, half-width
// ones half of it, with the spacing between characters.
double TextLength(const TextShape& t) {
  double length = 0;
  int32_t count = 0;
  for (size_t i = 0; i < t.text.size(); ++i) {
    const std::u16string one(1, t.text[i]);
    // Units of this kind add neither width nor spacing.
    if (MyFunc::SurrogateKind(one) == 2) continue;
    length += MyFunc::IsHalfWidthChar(one) ? t.width / 2 : t.width;
    ++count;
  }
  // Spacing lies between characters, hence count - 1: two full-width and one half-width character
  // of width 4 with spacing 1 give 4 + 4 + 2 + 2 = 12. Without the test an empty text would get
  // minus one spacing.
  return count > 0 ? length + t.spacing * (count - 1) : 0;
}

// Serves one Run: the members u_, left_ and top_ are set there and the result is moved out at its
// end. The drawing and the options are held by reference and must outlive the writer.
class Writer {
 public:
  Writer(const Drawing& d, const SvgOptions& o) : d_(d), o_(o) {}
  std::string Run();

 private:
  // Drawing units per sheet millimetre in a layer group: its scale, or 1
  // when the file's coordinates are sheet sizes already ("bz").
  double Scale(int32_t layerGroup) const {
    const Settings& s = d_.settings;
    if (s.paperUnits) return 1;
    // The mask keeps the index within 0..15. A scale of zero or below falls back to 1, so that
    // sheets and texts do not shrink to nothing or turn over.
    const double scale = s.scales[layerGroup & 15];
    return scale > 0 ? scale : 1;
  }
  // The sheet takes the scale of the host's current layer group.
  double SheetScale() const { return Scale(d_.settings.hostLayerGroup); }
  void SheetBounds(Box& box) const;
  void DrawnBounds(Box& box) const;
  std::vector<std::pair<const char*, std::string>> LegendRows() const;
  void Sheet();
  void Group(Role role);
  void EntityElement(const Entity& e);

  std::string X(double x) const { return Num(x); }
  // The flip happens here, at output, so geometry before it is computed with y up. The upper edge
  // of a box is its y1, which is why rectangles are written with Y(y1) as their y.
  std::string Y(double y) const { return Num(-y); }
  std::string XY(Point p) const { return X(p.x) + " " + Y(p.y); }
  std::string Colour(const Entity& e, int32_t colour) const {
    if (e.role == Role::Input || d_.cancelled) return kGrey;
    // Colour number 10 stands for the entity's own RGB value; other numbers go through the table.
    // For a dimension's label, which has its own colour number, 10 still takes the entity's value.
    return Hex(colour == 10 ? e.attr.rgb : ColourToRgb(colour));
  }
  std::string FillColour(const Entity& e) const {
    // Lighter than the grey of the lines, so that grey lines remain visible across a grey solid.
    if (e.role == Role::Input || d_.cancelled) return kGreyFill;
    return Colour(e, e.attr.colour);
  }
  // In pixels, by the line width; the program's lines twice as heavy as the
  // host's, so that its work stands out.
  double StrokeWidth(const Entity& e) const {
    const double base = e.role == Role::Output && !d_.cancelled ? 2.5 : 1.25;
    // The line width adds a quarter pixel per step on top of the base, the same for both roles:
    // width 4 gives 3.5 pixels in the output and 2.25 in the input. Clamping limits the addition
    // to 6 pixels.
    return u_ * (base + 0.25 * std::clamp(e.attr.width, 0, 24));
  }
  std::string Stroke(const Entity& e) const;
  std::string EllipseArc(Point c, double r, double flat, double tilt, double start, double sweep,
                         bool moveTo) const;
  // A text's sizes are sheet sizes: drawn `scale` times as large.
  std::string TextElement(const TextShape& t, const std::string& colour, double scale) const;
  void Legend();
  // What became of the run; a drawing marked cancelled without a note was.
  std::string Note() const {
    // A note of its own goes before the default wording. The text is UTF-8, so it passes through
    // FromUtf8 before Xml. An empty result means no extra legend row and no suffix in the title.
    return !d_.note.empty() ? d_.note : d_.cancelled ? "cancelled: unchanged" : "";
  }

  const Drawing& d_;
  const SvgOptions& o_;
  std::string out_;
  // Valid once Run has fitted the view; multiplying a pixel count by it gives a length in the
  // coordinates of the viewBox.
  double u_ = 1;               // one pixel in drawing units
  double left_ = 0, top_ = 0;  // the picture's top left corner in SVG units
};

std::string Writer::Stroke(const Entity& e) const {
  // Dash and gap lengths in pixels, indexed by line type. Types 0 and 1 are empty because they are
  // solid.
  static const std::vector<std::vector<int>> kDashes = {
      {},     {},    {8, 4}, {16, 4}, {2, 3}, {12, 3, 2, 3}, {12, 3, 2, 3, 2, 3}, {16, 4, 4, 4},
      {4, 4}, {2, 6}};
  // EntityElement cuts this string at " stroke=" for the block symbol, so the fill has to stay in
  // front and the rest behind it.
  std::string s = " fill=\"none\" stroke=\"" + Colour(e, e.attr.colour) + "\" stroke-width=\"" +
                  Num(StrokeWidth(e)) + "\"";
  const int32_t type = e.attr.lineType;
  // Types outside 2..9 are drawn solid; both bounds also guard the index into the table.
  if (type >= 2 && type < static_cast<int32_t>(kDashes.size())) {
    s += " stroke-dasharray=\"";
    for (size_t i = 0; i < kDashes[type].size(); ++i) {
      if (i) s += ' ';
      s += Num(kDashes[type][i] * u_);
    }
    s += "\"";
  }
  return s;
}

// Path data of an elliptic arc; a full turn is drawn as two halves.
std::string Writer::EllipseArc(Point c, double r, double flat, double tilt, double start,
                               double sweep, bool moveTo) const {
  const double rx = std::fabs(r), ry = std::fabs(r * flat);
  // y points down in SVG: a counter-clockwise arc turns the negative way,
  // unless a negative flatness mirrors the ellipse.
  const char* direction = (flat < 0) != (r < 0) ? "1" : "0";
  std::string p;
  // With moveTo false the caller must already have brought the path to the start point.
  if (moveTo) p += "M" + XY(OnEllipse(c, r, flat, tilt, start));
  // SVG leaves out an arc whose ends coincide, so a whole turn cannot be one arc. A sweep of 360
  // becomes two steps of 180; 270 stays a single arc and gets the large-arc flag. The threshold
  // lies just below 360 to absorb rounding.
  const int halves = sweep > 359.999999 ? 2 : 1;
  const double step = sweep / halves;
  for (int h = 1; h <= halves; ++h) {
    // Appended piece by piece: "A" + std::string draws a false -Wrestrict
    // from GCC 12 here (GCC bug 105329).
    p += 'A';
    // The tilt is negated because positive angles turn clockwise on screen in SVG.
    p += Num(rx) + " " + Num(ry) + " " + Num(-tilt) + " " + (step > 180 ? "1 " : "0 ");
    p += direction;
    p += ' ';
    p += XY(OnEllipse(c, r, flat, tilt, start + step * h));
  }
  return p;
}

std::string Writer::TextElement(const TextShape& t, const std::string& colour,
                                double scale) const {
  // Direction as degrees, counter-clockwise; a zero vector counts as horizontal. Direction (0, 1)
  // gives 90 and is written as rotate(-90), a text that reads upwards.
  const double angle = (t.direction.x == 0 && t.direction.y == 0)
                           ? 0
                           : std::atan2(t.direction.y, t.direction.x) * 180 / kPi;
  std::u16string family = t.font;
  // A font name wrapped in angle brackets loses them, so that the viewer is asked for the bare
  // name.
  if (family.size() >= 2 && family.front() == u'<' && family.back() == u'>') {
    family = family.substr(1, family.size() - 2);
  }
  // The name is put between single quotes below; an apostrophe inside would end it early, even
  // when escaped, since the XML parser restores it before the font list is read.
  family.erase(std::remove(family.begin(), family.end(), u'\''), family.end());
  std::string s = "<text data-key=\"" + Xml(t.key) + "\" data-text-kind=\"" +
                  std::to_string(t.kind) + "\" transform=\"translate(" + XY(t.at) + ") rotate(" +
                  Num(-angle) + ")\" font-size=\"" + Num(t.height * scale) + "\" font-family=\"" +
                  (family.empty() ? "" : "'" + Xml(family) + "', ") +
                  "IPAGothic, sans-serif\" fill=\"" + colour + "\"";
  // textLength makes the viewer stretch or squeeze the glyphs to the computed width, so a
  // substitute font still takes the room the drawing gives the text. It is left out for an empty
  // text or a length that is not positive.
  const double length = TextLength(t) * scale;
  if (length > 0) s += " textLength=\"" + Num(length) + "\" lengthAdjust=\"spacingAndGlyphs\"";
  // Preserving spaces matters because TextLength counts them: collapsed, the remaining glyphs
  // would be stretched over their room.
  return s + " xml:space=\"preserve\">" + Xml(t.text) + "</text>";
}

// Today's whole view: the sheet centred on the origin, the origin and the area.
void Writer::SheetBounds(Box& box) const {
  const Settings& s = d_.settings;
  const double k = SheetScale();
  // The sheet size is in millimetres, so a 420 by 297 sheet at scale 100 reaches from -21000 to
  // 21000 and from -14850 to 14850.
  box.Add(-s.sheetWidth * k / 2, -s.sheetHeight * k / 2);
  box.Add(s.sheetWidth * k / 2, s.sheetHeight * k / 2);
  box.Add(0, 0);
  // The area is already in drawing units and is not scaled. Its two corners may come in either
  // order, as Box sorts them.
  if (s.hasArea) {
    box.Add(s.area[0], s.area[1]);
    box.Add(s.area[2], s.area[3]);
  }
}

// What was drawn: every entity, a text with its box, and the indicated points.
void Writer::DrawnBounds(Box& box) const {
  // Adds the four corners of the text's rectangle, which starts at t.at and rises to the left of
  // the reading direction. Direction (3, 4) becomes (0.6, 0.8): a length of 10 moves a corner by
  // (6, 8), a height of 5 by (-4, 3). A zero direction counts as horizontal, as in TextElement.
  auto addText = [&](const TextShape& t, double scale) {
    const double norm = std::hypot(t.direction.x, t.direction.y);
    const double ux = norm > 0 ? t.direction.x / norm : 1, uy = norm > 0 ? t.direction.y / norm : 0;
    const double along = TextLength(t) * scale, up = t.height * scale;
    box.Add(t.at);
    box.Add(t.at.x + ux * along, t.at.y + uy * along);
    box.Add(t.at.x - uy * up, t.at.y + ux * up);
    box.Add(t.at.x + ux * along - uy * up, t.at.y + uy * along + ux * up);
  };
  for (const IndicatedPoint& p : d_.settings.indicatedPoints) box.Add(p.at);
  for (const Entity& e : d_.entities) {
    std::visit(
        [&](const auto& sh) {
          using T = std::decay_t<decltype(sh)>;
          if constexpr (std::is_same_v<T, LineShape>) {
            box.Add(sh.a), box.Add(sh.b);
          } else if constexpr (std::is_same_v<T, PolylineShape>) {
            for (const LineShape& l : sh.segments) box.Add(l.a), box.Add(l.b);
          } else if constexpr (std::is_same_v<T, CircleShape> || std::is_same_v<T, ArcShape> ||
                               std::is_same_v<T, RoundSolidShape>) {
            // The radius alone is used, so even a short arc claims the room of its whole circle.
            box.AddRadius(sh.centre, sh.radius);
          } else if constexpr (std::is_same_v<T, PointShape> || std::is_same_v<T, MarkShape> ||
                               std::is_same_v<T, BlockShape>) {
            // Just the anchor counts. These symbols are sized in pixels, and the length of a pixel
            // is known only after this box has been measured.
            box.Add(sh.at);
          } else if constexpr (std::is_same_v<T, TextShape>) {
            addText(sh, Scale(e.attr.layerGroup));
          } else if constexpr (std::is_same_v<T, DimensionShape>) {
            box.Add(sh.line.a), box.Add(sh.line.b);
            addText(sh.label, Scale(e.attr.layerGroup));
          } else if constexpr (std::is_same_v<T, SolidShape>) {
            for (Point p : sh.points) box.Add(p);
          }
        },
        e.shape);
  }
}

void Writer::Sheet() {
  const Settings& s = d_.settings;
  const double k = SheetScale();
  const double w = s.sheetWidth * k, h = s.sheetHeight * k;
  // The data attributes carry the sheet size in millimetres and the scale apart from it; the frame
  // below uses their product.
  out_ += "<g id=\"sheet\" data-width=\"" + Num(s.sheetWidth) + "\" data-height=\"" +
          Num(s.sheetHeight) + "\" data-scale=\"" + Num(k) + "\" data-axis-angle=\"" +
          Num(s.axisAngle) + "\">\n";
  out_ += "<rect class=\"sheet-frame\" x=\"" + X(-w / 2) + "\" y=\"" + Y(h / 2) + "\" width=\"" +
          Num(std::fabs(w)) + "\" height=\"" + Num(std::fabs(h)) +
          "\" fill=\"none\" stroke=\"#5f8fbf\" stroke-width=\"" + Num(2 * u_) + "\"/>\n";
  // Axes of the drawing at the origin, turned by the axis angle.
  const double len = 60 * u_;
  const Point o{0, 0};
  // Both axes are 60 pixels long whatever the scale. The second is the first turned by 90 degrees
  // counter-clockwise: (x, y) becomes (-y, x).
  const Point ax{len * std::cos(Radians(s.axisAngle)), len * std::sin(Radians(s.axisAngle))};
  const Point ay{-ax.y, ax.x};
  out_ += "<path class=\"axes\" d=\"M" + XY(ax) + "L" + XY(o) + "L" + XY(ay) +
          "\" fill=\"none\" stroke=\"#7fb2e5\" stroke-width=\"" + Num(u_) + "\"/>\n";
  if (s.hasArea) {
    // The corners are sorted because an SVG rectangle needs its upper left corner and sizes that
    // are not negative.
    const double x0 = std::min(s.area[0], s.area[2]), x1 = std::max(s.area[0], s.area[2]);
    const double y0 = std::min(s.area[1], s.area[3]), y1 = std::max(s.area[1], s.area[3]);
    out_ += "<rect class=\"area\" x=\"" + X(x0) + "\" y=\"" + Y(y1) + "\" width=\"" + Num(x1 - x0) +
            "\" height=\"" + Num(y1 - y0) +
            "\" fill=\"none\" stroke=\"#7fb2e5\" stroke-dasharray=\"" + Num(6 * u_) + " " +
            Num(4 * u_) + "\" stroke-width=\"" + Num(u_) + "\"/>\n";
  }
  out_ += "</g>\n";
}

// The shape's type picks the branch at compile time. A type without a branch still compiles and
// writes nothing, so a new shape needs one here and another in DrawnBounds.
void Writer::EntityElement(const Entity& e) {
  const std::string stroke = Stroke(e);
  std::visit(
      [&](const auto& sh) {
        using T = std::decay_t<decltype(sh)>;
        if constexpr (std::is_same_v<T, LineShape>) {
          out_ += "<line x1=\"" + X(sh.a.x) + "\" y1=\"" + Y(sh.a.y) + "\" x2=\"" + X(sh.b.x) +
                  "\" y2=\"" + Y(sh.b.y) + "\"" + stroke + "/>\n";
        } else if constexpr (std::is_same_v<T, PolylineShape>) {
          std::string p;
          for (size_t i = 0; i < sh.segments.size(); ++i) {
            const LineShape& l = sh.segments[i];
            // A new "M" is written where a segment does not begin exactly at the end of the one
            // before. Joined segments share one subpath, so corners are joined and dashes run on:
            // (0,0)-(10,0) and (10,0)-(10,5) give "M0 0L10 0L10 -5".
            const bool joined =
                i > 0 && sh.segments[i - 1].b.x == l.a.x && sh.segments[i - 1].b.y == l.a.y;
            if (!joined) {
              p += 'M';
              p += XY(l.a);
            }
            p += 'L';
            p += XY(l.b);
          }
          out_ += "<path class=\"polyline\" d=\"" + p + "\"" + stroke + "/>\n";
        } else if constexpr (std::is_same_v<T, CircleShape>) {
          out_ += "<circle cx=\"" + X(sh.centre.x) + "\" cy=\"" + Y(sh.centre.y) + "\" r=\"" +
                  Num(std::fabs(sh.radius)) + "\"" + stroke + "/>\n";
        } else if constexpr (std::is_same_v<T, ArcShape>) {
          // Equal start and end angles draw the whole ellipse, by the rule of Sweep.
          out_ += "<path class=\"arc\" d=\"" +
                  EllipseArc(sh.centre, sh.radius, sh.flatness, sh.tilt, sh.start,
                             Sweep(sh.start, sh.end), true) +
                  "\"" + stroke + "/>\n";
        } else if constexpr (std::is_same_v<T, PointShape>) {
          out_ += "<circle class=\"point\" cx=\"" + X(sh.at.x) + "\" cy=\"" + Y(sh.at.y) +
                  "\" r=\"" + Num(2 * u_) + "\" fill=\"" + Colour(e, e.attr.colour) + "\"/>\n";
        } else if constexpr (std::is_same_v<T, MarkShape>) {
          // Negative codes a square, odd codes a circle, even codes a cross.
          const double r = 5 * u_ * (std::fabs(sh.size) > 1e-10 ? std::fabs(sh.size) : 1);
          std::string p;
          // Negative codes are taken first, so the remainder in the next test cannot be -1. The
          // symbols are drawn around their own origin and are symmetric, so their y needs no flip.
          if (sh.code < 0) {
            p = "M" + Num(-r) + " " + Num(-r) + "H" + Num(r) + "V" + Num(r) + "H" + Num(-r) + "Z";
          } else if (sh.code % 2 == 1) {
            p = "M" + Num(-r) + " 0A" + Num(r) + " " + Num(r) + " 0 1 0 " + Num(r) + " 0A" +
                Num(r) + " " + Num(r) + " 0 1 0 " + Num(-r) + " 0";
          } else {
            p = "M" + Num(-r) + " 0H" + Num(r) + "M0 " + Num(-r) + "V" + Num(r);
          }
          out_ += "<path class=\"mark\" data-code=\"" + std::to_string(sh.code) +
                  "\" transform=\"translate(" + XY(sh.at) + ") rotate(" + Num(-sh.angle) +
                  ")\" d=\"" + p + "\" fill=\"none\" stroke=\"" + Colour(e, e.attr.colour) +
                  "\" stroke-width=\"" + Num(StrokeWidth(e)) + "\"/>\n";
        } else if constexpr (std::is_same_v<T, TextShape>) {
          // The scale is that of the entity's own layer group, which may differ from the scale of
          // the sheet.
          out_ += TextElement(sh, Colour(e, e.attr.colour), Scale(e.attr.layerGroup)) + "\n";
        } else if constexpr (std::is_same_v<T, DimensionShape>) {
          out_ += "<g class=\"dimension\"><line x1=\"" + X(sh.line.a.x) + "\" y1=\"" +
                  Y(sh.line.a.y) + "\" x2=\"" + X(sh.line.b.x) + "\" y2=\"" + Y(sh.line.b.y) +
                  "\"" + stroke + "/>" +
                  TextElement(sh.label, Colour(e, sh.labelColour), Scale(e.attr.layerGroup)) +
                  "</g>\n";
        } else if constexpr (std::is_same_v<T, SolidShape>) {
          if (sh.points.size() == 2) {
            // A two-point solid is a band along the line, as wide as the line width.
            out_ += "<path class=\"solid\" d=\"M" + XY(sh.points[0]) + "L" + XY(sh.points[1]) +
                    "\" fill=\"none\" stroke=\"" + FillColour(e) + "\" stroke-width=\"" +
                    Num(std::max(3 * u_, 2 * StrokeWidth(e))) + "\"/>\n";
          } else {
            std::string points;
            for (Point p : sh.points) {
              if (!points.empty()) points += ' ';
              points += X(p.x);
              points += ',';
              points += Y(p.y);
            }
            out_ += "<polygon class=\"solid\" points=\"" + points + "\" fill=\"" + FillColour(e) +
                    "\"/>\n";
          }
        } else if constexpr (std::is_same_v<T, RoundSolidShape>) {
          const double sweep = Sweep(sh.start, sh.second);
          // Code 100 means a full turn whatever the angles say; start and span are then replaced
          // by 0 and 360.
          const bool full = sh.code == 100 || sweep > 359.999999;
          const double a0 = full ? 0 : sh.start, span = full ? 360 : sweep;
          // The outer outline, beginning with "M" and still open; the branches below close it in
          // their own way or, for the arc band, leave it open.
          std::string p = EllipseArc(sh.centre, sh.radius, sh.flatness, sh.tilt, a0, span, true);
          std::string attrs = " fill=\"" + FillColour(e) + "\"";
          if (sh.kind == u'e') {
            // An arc band as wide as the line width.
            attrs = " fill=\"none\" stroke=\"" + FillColour(e) + "\" stroke-width=\"" +
                    Num(std::max(3 * u_, 2 * StrokeWidth(e))) + "\"";
          } else if (sh.kind == u'o' || sh.kind == u'g') {
            // A ring between the inner and the outer ellipse.
            if (full) {
              // The hole is a second closed subpath. The move to its start is written here, hence
              // moveTo false in the call.
              p += "ZM" + XY(OnEllipse(sh.centre, sh.inner, sh.flatness, sh.tilt, 0)) +
                   EllipseArc(sh.centre, sh.inner, sh.flatness, sh.tilt, 0, 360, false) + "Z";
            } else {
              // A partial ring is one loop: along the outer arc, straight across to the inner
              // ellipse at the end angle, back to the start angle, closed by "Z". With an inner
              // radius of 0 it narrows to a sector.
              p += "L" + XY(OnEllipse(sh.centre, sh.inner, sh.flatness, sh.tilt, a0 + span));
              // Back along the inner ellipse: the same arc, reversed.
              const char* back = (sh.flatness < 0) != (sh.inner < 0) ? "0" : "1";
              p += "A" + Num(std::fabs(sh.inner)) + " " + Num(std::fabs(sh.inner * sh.flatness)) +
                   " " + Num(-sh.tilt) + " " + (span > 180 ? "1 " : "0 ") + back + " " +
                   XY(OnEllipse(sh.centre, sh.inner, sh.flatness, sh.tilt, a0)) + "Z";
            }
            // For the full ring both ellipses run the same way when their radii have the same
            // sign; the default nonzero rule would then fill the hole.
            attrs += " fill-rule=\"evenodd\"";
          } else if (!full) {
            // Code 5: a sector to the centre; other codes: the segment under the chord.
            p = sh.code == 5 ? "M" + XY(sh.centre) + "L" + p.substr(1) + "Z" : p + "Z";
          }
          out_ += "<path class=\"solid-" + std::string(1, static_cast<char>(sh.kind)) +
                  "\" data-code=\"" + std::to_string(sh.code) + "\" d=\"" + p + "\"" + attrs +
                  "/>\n";
        } else if constexpr (std::is_same_v<T, BlockShape>) {
          // A block is shown as a diamond reaching 4 pixels from its position, with its name 8
          // pixels to the right. The diamond states its own fill, so the fill of the stroke string
          // is cut off: a repeated attribute would make the XML malformed.
          const double r = 4 * u_;
          out_ += "<g class=\"block\"><path transform=\"translate(" + XY(sh.at) + ")\" d=\"M" +
                  Num(-r) + " 0L0 " + Num(-r) + "L" + Num(r) + " 0L0 " + Num(r) +
                  "Z\" fill=\"none\"" + stroke.substr(stroke.find(" stroke=")) + "/><text x=\"" +
                  Num(sh.at.x + 2 * r) + "\" y=\"" + Y(sh.at.y) + "\" font-size=\"" + Num(12 * u_) +
                  "\" font-family=\"IPAGothic, sans-serif\" fill=\"" + Colour(e, e.attr.colour) +
                  "\">" + Xml(sh.name) + "</text></g>\n";
        }
      },
      e.shape);
}

void Writer::Group(Role role) {
  // One group per layer group and layer, in the order of their first entity.
  std::vector<std::pair<int32_t, std::vector<const Entity*>>> layers;
  // Maps a layer's key to its position in `layers`; the vector keeps the order of first
  // appearance, which the map alone would lose.
  std::map<int32_t, size_t> index;
  for (const Entity& e : d_.entities) {
    if (e.role != role) continue;
    // Group and layer share one number in 0..255: group 2 and layer 10 give 42, written later as
    // "lg2-lyA". The layer names are indexed by the same key.
    const int32_t key = (e.attr.layerGroup & 15) * 16 + (e.attr.layer & 15);
    // layers.size() is the position the new layer gets from the push below; for a known key
    // nothing is inserted and the stored position is returned.
    auto [it, added] = index.try_emplace(key, layers.size());
    if (added) layers.push_back({key, {}});
    layers[it->second].second.push_back(&e);
  }
  const char* name = role == Role::Input ? "input" : "output";
  // The same layer can occur in the input and in the output; the prefix keeps the ids unique in
  // the document.
  const char* prefix = role == Role::Input ? "in-" : "out-";
  out_ += std::string("<g id=\"") + name + "\">\n";
  static const char hex[] = "0123456789ABCDEF";
  for (const auto& [key, entities] : layers) {
    const int32_t group = key / 16, layer = key % 16;
    out_ += std::string("<g id=\"") + prefix + "lg" + hex[group] + "-ly" + hex[layer] +
            "\" class=\"layer\" data-layer-group=\"" + std::to_string(group) + "\" data-layer=\"" +
            std::to_string(layer) + "\"";
    const std::u16string& gname = d_.settings.layerGroupNames[group];
    const std::u16string& lname = d_.settings.layerNames[key];
    if (!gname.empty()) out_ += " data-layer-group-name=\"" + Xml(gname) + "\"";
    if (!lname.empty()) out_ += " data-layer-name=\"" + Xml(lname) + "\"";
    out_ += ">\n";
    for (const Entity* e : entities) EntityElement(*e);
    out_ += "</g>\n";
  }
  out_ += "</g>\n";
}

// Legend rows, and the band above the drawing that holds them, in pixels.
constexpr double kLegendText = 12, kLegendGap = 6;

std::string Writer::Run() {
  // The fitted view, or the sheet's when asked for or when nothing was drawn.
  Box box;
  // When the whole sheet is asked for, the box is left empty on purpose, which leads to
  // SheetBounds below.
  if (!o_.sheet) DrawnBounds(box);
  const bool fitted = !box.empty;
  if (!fitted) SheetBounds(box);
  double w = box.x1 - box.x0, h = box.y1 - box.y0;
  const double size = std::max(w, h);
  // A fitted view 1000 by 400 gets a margin of 50 on each side and becomes 1100 by 500. A single
  // point has size 0 and gets a margin of 1, which keeps the division for perUnit away from zero.
  const double margin = fitted ? (size > 0 ? size * 0.05 : 1) : std::max(size * 0.03, 1.0);
  box.x0 -= margin, box.y0 -= margin, box.x1 += margin, box.y1 += margin;
  w += 2 * margin, h += 2 * margin;
  const double pixels = std::max(o_.pixels, 16);
  const double perUnit = pixels / std::max(w, h);
  u_ = 1 / perUnit;
  // Strokes, marks and the legend keep their size on screen.
  const double band = (kLegendGap * 3 + LegendRows().size() * (kLegendText + kLegendGap)) * u_;
  // The band is added after the pixel length is fixed, so the requested size applies to the
  // drawing without it. At 1200 pixels the 1100 by 500 view above becomes 1200 by about 599, of
  // which 54 are the band.
  box.y1 += band;
  h += band;
  left_ = box.x0;
  top_ = -box.y1;

  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
          std::to_string(std::max(1L, std::lround(w * perUnit))) + "\" height=\"" +
          std::to_string(std::max(1L, std::lround(h * perUnit))) + "\" viewBox=\"" + X(box.x0) +
          " " + Y(box.y1) + " " + Num(w) + " " + Num(h) + "\">\n";
  out_ += "<title>" +
          (d_.settings.fileName.empty() ? std::string("hostsim") : Xml(d_.settings.fileName)) +
          (Note().empty() ? "" : " (" + Xml(platform::FromUtf8(Note())) + ")") + "</title>\n";
  for (const Comment& c : d_.comments) out_ += "<desc>" + Xml(c.text) + "</desc>\n";
  // Without this rectangle the page behind the picture would show through.
  out_ += "<rect class=\"background\" x=\"" + X(box.x0) + "\" y=\"" + Y(box.y1) + "\" width=\"" +
          Num(w) + "\" height=\"" + Num(h) + "\" fill=\"#ffffff\"/>\n";
  Sheet();
  Group(Role::Input);
  if (!d_.settings.indicatedPoints.empty()) {
    out_ += "<g id=\"indicated-points\">\n";
    for (const IndicatedPoint& p : d_.settings.indicatedPoints) {
      const double r = 5 * u_;
      out_ += "<path data-number=\"" + std::to_string(p.number) + "\" transform=\"translate(" +
              XY(p.at) + ")\" d=\"M" + Num(-r) + " 0H" + Num(r) + "M0 " + Num(-r) + "V" + Num(r) +
              "\" stroke=\"#d08030\" stroke-width=\"" + Num(u_) + "\"/>\n";
    }
    out_ += "</g>\n";
  }
  Group(Role::Output);
  Legend();
  out_ += "</svg>\n";
  // A member is not moved implicitly on return; the explicit move avoids copying the whole
  // document.
  return std::move(out_);
}

// What grey and colour mean, and what became of the run when it did not
// just end.
std::vector<std::pair<const char*, std::string>> Writer::LegendRows() const {
  // Rows of swatch colour and UTF-8 text; a null colour means text alone. Run sizes the band from
  // these rows and Legend draws them, so both must get the same list.
  std::vector<std::pair<const char*, std::string>> rows = {
      {kGrey, "input: the file from the host"},
      {kOutputSample, "output: the commands of the program, in their colours"}};
  if (!Note().empty()) {
    rows.push_back({nullptr, Note() + (d_.cancelled ? "; nothing drawn in colour" : "")});
  }
  return rows;
}

// In the band above the drawing, at its left, a fixed size on screen.
void Writer::Legend() {
  const double size = kLegendText * u_, gap = kLegendGap * u_, swatch = 24 * u_;
  const auto rows = LegendRows();
  // left_ and top_ are in SVG coordinates already, y downwards, so the legend is written with Num
  // and not with Y.
  const double x0 = left_ + gap, y0 = top_ + gap;
  const double height = gap + rows.size() * (size + gap);
  size_t longest = 0;
  // Length in bytes, taken at 0.6 of the text size each, is an estimate of the width; a note with
  // multi-byte characters gets a wider box.
  for (const auto& [colour, text] : rows) longest = std::max(longest, text.size());
  out_ += "<g id=\"legend\" font-family=\"IPAGothic, sans-serif\" font-size=\"" + Num(size) +
          "\">\n<rect x=\"" + Num(x0) + "\" y=\"" + Num(y0) + "\" width=\"" +
          Num(swatch + 3 * gap + 0.6 * size * static_cast<double>(longest)) + "\" height=\"" +
          Num(height) +
          "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#c0c0c0\" stroke-width=\"" + Num(u_) +
          "\"/>\n";
  // y is the baseline of a row, hence one text size below the gap.
  double y = y0 + gap + size;
  for (const auto& [colour, text] : rows) {
    // A row without a colour has no swatch, but its text keeps the same indent.
    if (colour != nullptr) {
      out_ += "<path class=\"legend-swatch\" d=\"M" + Num(x0 + gap) + " " + Num(y - size / 3) +
              "h" + Num(swatch) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(2 * u_) +
              "\"/>\n";
    }
    out_ += "<text x=\"" + Num(x0 + 2 * gap + swatch) + "\" y=\"" + Num(y) +
            "\" fill=\"#404040\">" + Xml(platform::FromUtf8(text)) + "</text>\n";
    y += size + gap;
  }
  out_ += "</g>\n";
}

}  // namespace

int32_t ColourToRgb(int32_t colour) {
  // Row 0 is a filler, so that colours 1..9 index the table directly.
  static const int32_t kBasic[10][3] = {{0, 0, 0},     {0, 192, 192},  {0, 0, 0},   {0, 192, 0},
                                        {192, 192, 0}, {192, 0, 192},  {0, 0, 255}, {0, 128, 128},
                                        {255, 0, 128}, {255, 128, 255}};
  static const int32_t kExtended[16][3] = {
      {0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
      {255, 255, 0}, {255, 0, 255},  {0, 255, 255},   {0, 0, 0},
      {192, 0, 128}, {192, 128, 64}, {255, 128, 0},   {128, 192, 128},
      {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128}};
  const int32_t* c = nullptr;
  if (colour >= 1 && colour <= 9) c = kBasic[colour];
  // The second table starts at 101: colour 102 takes row 1, which is red. Number 10 is in neither
  // table and gives 0 here; Writer::Colour handles it before calling.
  if (colour >= 101 && colour <= 116) c = kExtended[colour - 101];
  return c ? MyFunc::MakeRGB(c[0], c[1], c[2]) : 0;
}

std::string RenderSvg(const Drawing& drawing, const SvgOptions& options) {
  return Writer(drawing, options).Run();
}

}  // namespace hostsim
