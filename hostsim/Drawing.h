// The drawing that hostsim builds from exchange files: the host's settings,
// the entities with their attributes, and the lines it could not interpret.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace hostsim {

// Who made an entity: the host (the selection it wrote into the exchange
// file) or the program (the commands it wrote back).
enum class Role { Input, Output };

// Attributes in force when an entity was drawn.
struct Attributes {
  int32_t layerGroup = 0;  // 0..15
  int32_t layer = 0;       // 0..15
  int32_t colour = 1;      // colour number; 10 means `rgb`
  int32_t rgb = 0;         // red + green * 256 + blue * 65536, used with colour 10
  int32_t lineType = 1;
  int32_t width = 0;
  int32_t flags = 0;           // z1..z5 as bits 1, 2, 4, 8, 16
  int32_t indicatedPoint = 0;  // from "hhp", 0 when none
};

struct Point {
  double x = 0, y = 0;
};

struct LineShape {
  Point a, b;
};
// Lines between "pl" and "#": segments in file order.
struct PolylineShape {
  std::vector<LineShape> segments;
};
struct CircleShape {
  Point centre;
  double radius = 0;
};
// Ellipse arc: radius along the major axis tilted by `tilt` degrees, radius *
// `flatness` along the minor axis, counter-clockwise from `start` to `end`.
struct ArcShape {
  Point centre;
  double radius = 0, start = 0, end = 0, flatness = 1, tilt = 0;
};
struct PointShape {
  Point at;
};
struct MarkShape {
  Point at;
  double size = 1, angle = 0;
  int32_t code = 0;
};
struct TextShape {
  std::u16string key;  // "ch", "cv", ... "c2"
  Point at;            // start point
  Point direction;     // direction vector
  int32_t kind = 1;    // text kind: 1..10 from the header, 0 free size
  double width = 3, height = 3, spacing = 0;
  int32_t mbs = 0;
  std::u16string font;
  std::u16string text;
};
struct DimensionShape {
  LineShape line;
  TextShape label;
  int32_t labelColour = 1;  // colour of the text kind; the line uses the attributes
};
// "sl" with 2, 3 or 4 points.
struct SolidShape {
  std::vector<Point> points;
};
// "sc", "se", "so", "sg": elliptic solids; `second` is the angle value after
// `start`, `code` the trailing code of "sc"/"se", `inner` the inner radius of
// "so"/"sg".
struct RoundSolidShape {
  char16_t kind = u'c';  // 'c', 'e', 'o' or 'g'
  Point centre;
  double radius = 0, flatness = 1, tilt = 0, start = 0, second = 0;
  int32_t code = 0;
  double inner = 0;
};
struct BlockShape {
  Point at;
  std::u16string name;
};

using Shape = std::variant<LineShape, PolylineShape, CircleShape, ArcShape, PointShape, MarkShape,
                           TextShape, DimensionShape, SolidShape, RoundSolidShape, BlockShape>;

struct Entity {
  Role role = Role::Output;
  int32_t lineNumber = 0;  // first line of the entity in its file
  Attributes attr;
  Shape shape;
};

struct TextKind {
  double width = 3, height = 3, spacing = 0;
  int32_t colour = 2;
};

struct IndicatedPoint {
  int32_t number = 0;
  Point at;
};

// What the host's header lines say about the drawing.
struct Settings {
  std::u16string fileName;
  double axisAngle = 0;        // degrees
  int32_t hostLayerGroup = 0;  // the host's current layer group, whose scale the sheet takes
  std::array<double, 16> scales{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  double sheetWidth = 1189, sheetHeight = 841;
  std::array<TextKind, 11> textKinds{};  // 1..10; 0 unused
  std::vector<int32_t> rgbTable;         // values of "hrgb"
  bool paperUnits = false;               // "bz"
  bool hasArea = false;                  // "hn"
  double area[4] = {0, 0, 0, 0};
  std::array<std::u16string, 16> layerGroupNames;
  std::array<std::u16string, 256> layerNames;  // layer group * 16 + layer
  std::vector<IndicatedPoint> indicatedPoints;
};

// A line that could not be interpreted.
struct Diagnostic {
  std::string source;  // file name as given, for messages
  int32_t lineNumber = 0;
  std::string message;
  std::u16string text;  // the line itself
};

struct Comment {
  Role role;
  std::u16string text;
};

struct Drawing {
  Settings settings;
  std::vector<Entity> entities;
  std::vector<Comment> comments;  // "h#" lines
  std::vector<Diagnostic> diagnostics;
  // The program's lines that the host accepts and draws as nothing: a line of
  // no length, a circle or arc of radius 0, a text with nothing in it.
  std::vector<Diagnostic> warnings;
  bool noOperation = false;  // an "hq" line was read from the program
  // The program's file equals the host's (the run was cancelled, or the
  // program did not start or did not finish): its entities are drawn as input.
  bool cancelled = false;
  // What became of the run when it did not just end, for the legend and the
  // title: "cancelled: unchanged", "crashed: signal 6 (Aborted)", ...
  std::string note;
};

}  // namespace hostsim
