// JwwGaibu: the exchange object TJGdata. It reads JWC_TEMP.TXT into entity
// records (OpenTempFile), turns attributes and entities into command lines
// (S_ operations, written by SaveTempFile), adds entities in memory (A_
// operations) and sends the whole model back (S_EntAll, S_EntAllp).
#pragma once

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "the JwwGaibu headers need C++20: compile with -std=c++20 (the CMake target JwwGaibu::JwwGaibu asks for it)"
#else

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "jwwgaibu/BlockArray.h"
#include "jwwgaibu/LineBuffer.h"
#include "jwwgaibu/SharedText.h"

namespace JwwGaibu {

// The records: each holds what one entity line of JWC_TEMP.TXT says (a
// dimension: three lines), or what an A_ adder was given. Angles are degrees
// counter-clockwise. Two units meet in them:
// - drawing units: coordinates, lengths and radii, millimetres of the object
//   drawn (a wall 3640 long is 3640 at any scale);
// - sheet sizes: the character width, height and spacing of a text (mw, mh,
//   md here, the text kinds in Mojisyu, the free size of S_Mjs), millimetres
//   on the printed sheet. The host draws one sheet millimetre as
//   TJGdata::SheetScale(layer group) drawing units: at 1:100 a text 3 high
//   covers 300 drawing units.

// Attributes every entity carries: those in force when its line was read (or
// the working attributes when an A_ adder added it).
struct TJwwEntAttr {
  int32_t IPNo = 0;  // number of the indicated point (IPoints) that an "hhp"
                     // line between the previous entity and this one named; 0 none
  int32_t LGrp = 0;  // layer group 0..15 (A_LGrp does not check)
  int32_t Lay = 0;   // layer 0..15 within the layer group (A_Lay does not check)
  int32_t Col = 0;   // colour number: the line colour; points and marks: the
                     // point colour ("pn"); texts: the colour of the text kind;
                     // solids: 10 means the RGB value in Color
  int32_t Ltp = 0;   // line type number
  int32_t Wid = 0;   // line width (S_Wid sends one only when the host did: WidF)
  int32_t Attr = 0;  // attribute bits: 1 "z1", 2 "z2", 4 "z3", 8 "z4", 16 "z5"
  bool operator==(const TJwwEntAttr&) const = default;
};

// One entry of the entity index EntNo: which array and where in it.
struct TJwwEntNo {
  int32_t yn = 0;  // entity kind 1..15 (kEntLine ... kEntSldG below)
  int32_t no = 0;  // 0-based position in the array of that kind
  bool operator==(const TJwwEntNo&) const = default;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  // Curve number: > 0 for the lines of one "pl" ... "#" block, counted from 1
  // in file order; 0 for a single line and for lines added by A_Line.
  int32_t CrvNo = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // start point and end point
  bool operator==(const TJwwEntLine&) const = default;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0;  // centre
  double cr = 0;          // radius
  bool operator==(const TJwwEntCircle&) const = default;
};

// An arc of a circle or of an ellipse.
struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0;  // centre
  double cr = 0;          // radius (of an ellipse: along its tilted axis)
  double sa = 0, ea = 0;  // start and end angle, degrees counter-clockwise
  double he = 0;          // flatness: the other radius is cr * he; 1 a circular arc
  double ka = 0;          // tilt of the axis that cr lies on, degrees
  bool operator==(const TJwwEntArc&) const = default;
};

// A text. `no` is the key of its line, a numbering of its own; the text kind
// `cn` is the other numbering ("cn" lines, S_Mjs). The file gives the start
// point, the direction and the character sizes, not the drawn length.
struct TJwwEntText {
  TJwwEntAttr att;  // att.Col: the colour of the text kind
  // Key of its line: 0 "ch", 1 "cv", 2 "cs", 3 "cr", 4 "co", 5 "cp", 6 "ct",
  // 7 "ck", 8 "cz", 9 "c2"; the echo sends the text under the same key. The
  // file says no more of them: "ch" is the one key S_Text writes for any
  // other number, "cs" the key of every dimension text; what the others mean
  // is the host's.
  int32_t no = 0;
  // Mbs code 0..8 of the last "cc" line before it (0 when none): a number of
  // the host's that the file does not explain; kept and sent back (S_Mbs).
  int32_t cc = 0;
  // Text kind: 1..10 one of the host's kinds (Mojisyu), whose sizes and
  // colour the text took; 0, or any other number, a free size.
  int32_t cn = 0;
  // Character width, height, spacing between characters: sheet sizes (see
  // the units above), drawn at SheetScale(att.LGrp) drawing units each.
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0;  // start point
  // Direction: a vector from the start point, not the end point; its length
  // is not the length of the text.
  double x2 = 0, y2 = 0;
  // Font name with its angle brackets ("<ＭＳ ゴシック>"), shared with the
  // other texts of that font.
  SharedText fo;
  std::u16string st;  // the text: everything after the quote of its line
  bool operator==(const TJwwEntText&) const = default;
};

struct TJwwEntPnt {
  TJwwEntAttr att;        // att.Col: the point colour
  double px = 0, py = 0;  // position
  bool operator==(const TJwwEntPnt&) const = default;
};

// A point drawn with a mark.
struct TJwwEntMark {
  TJwwEntAttr att;        // att.Col: the point colour
  double px = 0, py = 0;  // position
  double bai = 0;         // size factor of the mark
  double ang = 0;         // angle of the mark, degrees
  int32_t cod = 0;        // mark code (S_Mark sends -7..11)
  bool operator==(const TJwwEntMark&) const = default;
};

// A dimension: its line and its text, each with attributes of its own.
struct TJwwEntDim {
  TJwwEntAttr att;  // its own; the echo sends its layer group, layer and bits
  TJwwEntLine lin;  // dimension line; the echo sends its colour, type and width
  TJwwEntText txt;  // dimension text (no 2, key "cs"), as written
  bool operator==(const TJwwEntDim&) const = default;
};

// A block: read and kept, never sent back (the echo leaves blocks out, and
// there is no command that writes one).
struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;  // insertion point
  std::u16string nam;     // block name
  bool operator==(const TJwwEntBlk&) const = default;
};

// Solids: filled areas. Color is their RGB value (red + 256 green + 65536
// blue) when att.Col is 10; with any other att.Col they take that colour.
struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // its two points
  bool operator==(const TJwwEntSld2&) const = default;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;  // the corners of a triangle
  bool operator==(const TJwwEntSld3&) const = default;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;  // the corners, in order
  bool operator==(const TJwwEntSld4&) const = default;
};

// "sc" and "se" solids: a circle or ellipse (centre, radius, flatness and tilt
// as for TJwwEntArc), from angle sa with a second angle value da.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  int32_t fl = 0;  // the solid's code, the last value of its line
                   // (S_SolidC sends 0, 5, 100 or -1; S_SolidD 0 or 100)
  bool operator==(const TJwwEntSldC&) const = default;
};

// "so" and "sg" solids: as "sc", with an inner radius.
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;  // inner radius
  bool operator==(const TJwwEntSldD&) const = default;
};

// An indicated point: a point the user indicated in the host for this run
// of the command, from an "hp" line. The host writes one line per point it
// asked the user for, none when it asked for none.
struct TJwwIndPoint {
  bool flg = false;     // the entry holds a point: its "hp" line was read
  double x = 0, y = 0;  // the point
  // Suffix of its "hp" line, as the host wrote it after the point number
  // ("hp2ln"): 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch". Which the host writes
  // depends on how the user indicated the point; the file does not say more.
  int32_t sta = 0;
  bool operator==(const TJwwIndPoint&) const = default;
};

// One segment of the polyline buffer t_PLine (S_PLineSet).
struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // start point and end point
  bool operator==(const TJwwPLine&) const = default;
};

// One of the host's ten predefined text kinds ("hcw", "hch", "hcd", "hcc").
struct TJwwMojisyu {
  double mw = 0, mh = 0, md = 0;  // character width, height, spacing: sheet sizes
  int32_t mc = 0;                 // text colour
  bool operator==(const TJwwMojisyu&) const = default;
};

// Entity kinds of TJwwEntNo::yn, with the array and count of each kind.
enum : int32_t {
  kEntLine = 1,  // EntLine, EntLineN
  kEntCircle,    // EntCirc, EntCircN
  kEntArc,       // EntArc, EntArcN
  kEntText,      // EntText, EntTextN
  kEntPnt,       // EntPnt, EntPntN: points
  kEntMark,      // EntMark, EntMarkN: points with a mark
  kEntDim,       // EntDim, EntDimN: dimensions
  kEntBlk,       // EntBlk, EntBlkN: blocks (read, never sent back)
  kEntSld2,      // EntSld2, EntSld2N: solids of two points
  kEntSld3,      // EntSld3, EntSld3N: of three points
  kEntSld4,      // EntSld4, EntSld4N: of four points
  kEntSldC,      // EntSldC, EntSldCN: "sc" circular solids
  kEntSldE,      // EntSldE, EntSldEN: "se" circular solids
  kEntSldO,      // EntSldO, EntSldON: "so" ring solids
  kEntSldG       // EntSldG, EntSldGN: "sg" ring solids
};

// Folder of the running program, with its final path separator: where the
// host writes JWC_TEMP.TXT, and where a command keeps its own files.
std::u16string ProgramFolder();
// ProgramFolder() + "JWC_TEMP.TXT": the path a command passes to
// OpenTempFile and SaveTempFile.
std::u16string TempFilePath();

// Tells the user `text` and returns once it is shown: on Windows a message
// box with an OK button and the program's name (its file name without
// ".exe") as its title, returning when the user closes it; on Linux, and on
// Windows when no window can be shown, the name, ": ", the text and a line
// break on stderr in UTF-8. For a command that cannot do its work: say why,
// then return without SaveTempFile, so that the host finds its file as it
// wrote it, as after a cancel.
void ShowMessage(std::u16string_view text);

// ---- Texts: extent and placement ----
// The file gives a text's start point, direction and character sizes, not
// the length the host draws it with. The estimate takes every character mw
// wide (a half-width one, MyFunc::IsHalfWidthChar, mw / 2; a surrogate pair
// is one character) with md between characters, mh high, and the start
// point for the lower left corner of the characters. The font's own widths
// make the drawn text somewhat shorter or longer.

// Estimated length of `text` with character width mw and spacing md, in
// their unit (sheet sizes give a sheet size).
double EstimateTextLength(std::u16string_view text, double mw, double md);

// A text's estimated box, in drawing units.
struct TextBox {
  double length = 0, height = 0;  // along the direction, up the characters
  double ux = 1, uy = 0;          // the direction as a unit vector; (1, 0) for none
  // Corners counter-clockwise from the start point: lower left (the start
  // point), lower right, upper right, upper left.
  std::array<double, 4> x{}, y{};
};
// The box of text `t` (a dimension's: its txt) whose sizes are drawn at
// `scale` drawing units per sheet millimetre: jg.SheetScale(t.att.LGrp) for
// a text read or added, 1 for sizes that are drawing units already.
TextBox EstimateTextBox(const TJwwEntText& t, double scale);

// The nine reference points of a text's box, numbered as k418's dialog
// numbers its placements (its column of three on the left first).
enum class RefPoint : int32_t {
  kTopLeft,       // 0: upper left corner
  kMiddleLeft,    // 1: middle of the left side
  kBottomLeft,    // 2: lower left corner, the start point itself
  kTopCentre,     // 3: middle of the top side
  kCentre,        // 4: centre
  kBottomCentre,  // 5: middle of the bottom side
  kTopRight,      // 6: upper right corner
  kMiddleRight,   // 7: middle of the right side
  kBottomRight    // 8: lower right corner
};
// The start point (sx, sy) that puts reference point `ref` of a box `length`
// long along the direction (dx, dy) and `height` high across it on (x, y):
// the point to give S_Text or A_Text with that direction. All in drawing
// units (a text's sizes times SheetScale); a zero direction counts as (1, 0),
// a `ref` outside the nine as kBottomLeft.
// A text centred on (x, y) at the host's axis angle:
//   double dx, dy, sx, sy;
//   MyFunc::RotatePoint(dx, dy, 1, 0, 0, 0, jg.Jikukaku);
//   JwwGaibu::TextStartPoint(sx, sy, x, y, JwwGaibu::RefPoint::kCentre, length, height, dx, dy);
//   jg.S_Text(0, sx, sy, dx, dy, text);
void TextStartPoint(double& sx, double& sy, double x, double y, RefPoint ref, double length,
                    double height, double dx, double dy);

// ---- Polylines ----
// TJGdata::Polylines(): the polylines of a model, each the lines of one
// curve number CrvNo > 0 ("pl" ... "#"), wherever they stand in EntLine.
// `Line` is TJwwEntLine, or const TJwwEntLine for a const model.
template <class Line>
class Polyline {
  using Array = std::conditional_t<std::is_const_v<Line>, const BlockArray<TJwwEntLine>,
                                   BlockArray<TJwwEntLine>>;

 public:
  // A random-access iterator over the polyline's lines.
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TJwwEntLine;
    using difference_type = std::ptrdiff_t;
    using pointer = Line*;
    using reference = Line&;
    iterator() = default;
    iterator(Array* lines, const int32_t* at) : lines_(lines), at_(at) {}
    reference operator*() const { return (*lines_)[static_cast<size_t>(*at_)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type k) const { return *(*this + k); }
    iterator& operator++() { return ++at_, *this; }
    iterator operator++(int) { return iterator(lines_, at_++); }
    iterator& operator--() { return --at_, *this; }
    iterator operator--(int) { return iterator(lines_, at_--); }
    iterator& operator+=(difference_type k) { return at_ += k, *this; }
    iterator& operator-=(difference_type k) { return at_ -= k, *this; }
    friend iterator operator+(iterator it, difference_type k) { return it += k; }
    friend iterator operator+(difference_type k, iterator it) { return it += k; }
    friend iterator operator-(iterator it, difference_type k) { return it -= k; }
    friend difference_type operator-(const iterator& a, const iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const iterator& a, const iterator& b) { return a.at_ <=> b.at_; }

   private:
    Array* lines_ = nullptr;
    const int32_t* at_ = nullptr;  // positions in EntLine
  };

  Polyline(Array* lines, int32_t crv, const int32_t* first, size_t count)
      : lines_(lines), crv_(crv), first_(first), count_(count) {}
  int32_t CrvNo() const { return crv_; }  // its curve number
  size_t size() const { return count_; }  // its lines, at least one
  bool empty() const { return count_ == 0; }
  iterator begin() const { return iterator(lines_, first_); }
  iterator end() const { return iterator(lines_, first_ + count_); }
  Line& operator[](size_t i) const { return (*lines_)[static_cast<size_t>(first_[i])]; }

 private:
  Array* lines_;
  int32_t crv_;
  const int32_t* first_;
  size_t count_;
};

// The polylines in the order their first lines stand in EntLine, which for
// a file read is the order of its "pl" blocks and of their curve numbers;
// the lines of each in EntLine's order. It is taken when Polylines() is
// called and holds references to the model's lines: take it again after
// adding lines or changing a CrvNo.
template <class Line>
class PolylineList {
  using Array = std::conditional_t<std::is_const_v<Line>, const BlockArray<TJwwEntLine>,
                                   BlockArray<TJwwEntLine>>;

 public:
  struct Entry {
    int32_t crv;
    size_t first, count;  // in positions
  };

  // A random-access iterator over the polylines.
  using iterator = IndexIterator<const PolylineList, Polyline<Line>, Polyline<Line>>;

  PolylineList() = default;
  PolylineList(Array* lines, std::vector<int32_t> positions, std::vector<Entry> entries,
               bool complete)
      : lines_(lines),
        positions_(std::move(positions)),
        entries_(std::move(entries)),
        complete_(complete) {}

  size_t size() const { return entries_.size(); }  // number of polylines
  bool empty() const { return entries_.empty(); }
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, entries_.size()); }
  Polyline<Line> operator[](size_t i) const {
    const Entry& e = entries_[i];
    return Polyline<Line>(lines_, e.crv, positions_.data() + e.first, e.count);
  }
  // False when the memory for the list was refused: the list is then empty.
  bool Complete() const { return complete_; }

 private:
  Array* lines_ = nullptr;
  std::vector<int32_t> positions_;  // positions in EntLine, polyline after polyline
  std::vector<Entry> entries_;
  bool complete_ = true;
};

namespace detail {
struct TJGdataAccess;  // the library's own code that works on the private state
}  // namespace detail

// The exchange object: what the host wrote into JWC_TEMP.TXT, the working
// attribute state, and the output buffer of command lines. A command makes
// one, reads the file, calls S_Init, sends commands and saves:
//
//   JwwGaibu::TJGdata jg;
//   jg.OpenTempFile(JwwGaibu::TempFilePath());
//   jg.S_Init();
//   jg.S_Col(jg.CurCol, 0);
//   jg.S_Line(0, 0, 100, 0);
//   jg.SaveTempFile(JwwGaibu::TempFilePath());
//
// No operation throws. Coordinates are drawing units, text sizes sheet sizes
// (see the records above), angles degrees counter-clockwise, texts UTF-16.
class TJGdata {
 public:
  TJGdata();           // Create: every field at its initial value (DataInit)
  virtual ~TJGdata();  // Destroy
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

 private:
  // Working attributes: collected while reading, last-sent values while writing.
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true;
  bool w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
  int32_t w_IPNo = 0;
  int32_t w_LGrp = 0;
  int32_t w_Lay = 0;
  int32_t w_Col = 1;
  int32_t w_Ltp = 1;
  int32_t w_Wid = 0;
  int32_t w_Mjs = 1;
  double w_MjsW = 2.0;
  double w_MjsH = 2.0;
  double w_MjsD = 0.0;
  int32_t w_MjsC = 1;
  int32_t w_Mbs = 0;
  SharedText w_Font;
  int32_t w_Attr = 0;
  int32_t w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  int32_t w_PtCol = 1;
  int32_t w_SlCol = 0;

 public:
  // Drawing settings from the host's header lines.
  bool MojiCode = false;     // the file was read as UTF-8; SaveTempFile then writes UTF-8
  double Jikukaku = 0.0;     // axis angle in degrees ("hk"); nothing applies it for you
  std::u16string ZumenFile;  // drawing file name ("file=")
  // Scale of each layer group ("hs"; 1 when none): 100 for 1:100. A sheet
  // size times it is drawing units (SheetScale); nothing else applies it.
  std::array<double, 16> LGrpScale{};
  double ZumenXsize = 1189.0;             // sheet width ("hzs")
  double ZumenYsize = 841.0;              // sheet height
  std::array<TJwwMojisyu, 11> Mojisyu{};  // text kinds 1..10 ("hcw", "hch", "hcd", "hcc"); 0 unused
  std::array<int32_t, 356> RGB{};         // "hrgb" values in order; kept by DataInit
  // The file held a "bz" line: its coordinates are sheet sizes (the host's
  // word for them), so no layer group's scale applies (SheetScale gives 1).
  // The echo sends "bz" back first, so that the host reads its lines alike.
  bool Zusun = false;
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;  // corners of the "hn" line

  // The host's current attributes, each from the first line of its kind (the
  // value here when the file has none): what a new entity should be drawn
  // with. Only reading sets them; no S_ or A_ operation changes them.
  int32_t CurLGrp = 0;   // layer group
  int32_t CurLay = 0;    // layer
  int32_t CurCol = 1;    // line colour
  int32_t CurLtp = 1;    // line type
  int32_t CurWid = 0;    // line width (meaningful when WidF)
  int32_t CurMjs = 1;    // text kind; 0 free size, given by the next four
  double CurMjsW = 2.0;  // free size (sheet sizes): character width
  double CurMjsH = 2.0;  //   character height
  double CurMjsD = 0.0;  //   character spacing
  int32_t CurMjsC = 1;   //   text colour
  // Font name with its angle brackets, from the first font line; empty when
  // the file has none (then S_Font("") writes the line cn"$ with no name).
  std::u16string CurFont;

  // Tables.
  // The names are read as the tokeniser splits the line: a name written
  // after a blank ("lgn 基本") begins with one blank, " 基本", and a run of
  // blanks in it comes back as one. LayerGroupLabel and LayerLabel give
  // them as the user sees them.
  std::vector<TJwwIndPoint> IPoints;     // 100: entry n holds indicated point n
                                         // (1..99) when its flg is set; 0 unused
  int32_t IPointN = 0;                   // number of "hp" lines stored (a number
                                         // given twice counts twice)
  bool WidF = false;                     // an "lw" line was read: widths are sent
  std::vector<int32_t> LGrpStat;         // 16: status number of each layer group,
                                         // the second value of its "lg" line
  std::vector<std::u16string> LGrpName;  // 16: name of each layer group ("lgn")
  std::vector<int32_t> LayStat;          // 256, at group * 16 + layer ("ly")
  std::vector<std::u16string> LayName;   // 256, at group * 16 + layer ("lyn")

  // Entities: an index in file order and one array per kind. Each array's
  // length is a multiple of 1000 and at least its count; only the first
  // `count` elements are entities. Loop over the views below, which hold
  // exactly those. Elements never move while entities are added.
  int32_t EntN = 0;
  BlockArray<TJwwEntNo> EntNo;  // every entity in the order read or added
  int32_t EntLineN = 0;
  BlockArray<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // the dimension line last read; no entity
  int32_t EntCircN = 0;
  BlockArray<TJwwEntCircle> EntCirc;
  int32_t EntArcN = 0;
  BlockArray<TJwwEntArc> EntArc;
  int32_t EntTextN = 0;
  BlockArray<TJwwEntText> EntText;
  int32_t EntPntN = 0;
  BlockArray<TJwwEntPnt> EntPnt;
  int32_t EntMarkN = 0;
  BlockArray<TJwwEntMark> EntMark;
  int32_t EntDimN = 0;
  BlockArray<TJwwEntDim> EntDim;
  int32_t EntBlkN = 0;
  BlockArray<TJwwEntBlk> EntBlk;
  int32_t EntSld2N = 0;
  BlockArray<TJwwEntSld2> EntSld2;
  int32_t EntSld3N = 0;
  BlockArray<TJwwEntSld3> EntSld3;
  int32_t EntSld4N = 0;
  BlockArray<TJwwEntSld4> EntSld4;
  int32_t EntSldCN = 0;
  BlockArray<TJwwEntSldC> EntSldC;
  int32_t EntSldEN = 0;
  BlockArray<TJwwEntSldC> EntSldE;
  int32_t EntSldON = 0;
  BlockArray<TJwwEntSldD> EntSldO;
  int32_t EntSldGN = 0;
  BlockArray<TJwwEntSldD> EntSldG;

  // Output.
  int32_t t_MemN = 0;
  LineBuffer t_Mem;  // command lines; read them, add with SendMem
  int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;  // polyline segments (S_PLineSet); grows by one
  int32_t aCol = 0;                // RGB of the colour last set by A_Col, A_Mjs, A_PCol
  int32_t aSCol = 0;               // RGB of the solid colour last set by A_SCol, A_SColRGB

  // The first `count` elements of each array, for a range-based for:
  //   for (const TJwwEntLine& e : jg.EntLineView()) ...
  // A count outside 0..length (the fields are public) is kept inside it.
  BlockArray<TJwwEntNo>::View EntNoView() { return EntNo.First(EntN); }
  BlockArray<TJwwEntNo>::ConstView EntNoView() const { return EntNo.First(EntN); }
  BlockArray<TJwwEntLine>::View EntLineView() { return EntLine.First(EntLineN); }
  BlockArray<TJwwEntLine>::ConstView EntLineView() const { return EntLine.First(EntLineN); }
  BlockArray<TJwwEntCircle>::View EntCircView() { return EntCirc.First(EntCircN); }
  BlockArray<TJwwEntCircle>::ConstView EntCircView() const { return EntCirc.First(EntCircN); }
  BlockArray<TJwwEntArc>::View EntArcView() { return EntArc.First(EntArcN); }
  BlockArray<TJwwEntArc>::ConstView EntArcView() const { return EntArc.First(EntArcN); }
  BlockArray<TJwwEntText>::View EntTextView() { return EntText.First(EntTextN); }
  BlockArray<TJwwEntText>::ConstView EntTextView() const { return EntText.First(EntTextN); }
  BlockArray<TJwwEntPnt>::View EntPntView() { return EntPnt.First(EntPntN); }
  BlockArray<TJwwEntPnt>::ConstView EntPntView() const { return EntPnt.First(EntPntN); }
  BlockArray<TJwwEntMark>::View EntMarkView() { return EntMark.First(EntMarkN); }
  BlockArray<TJwwEntMark>::ConstView EntMarkView() const { return EntMark.First(EntMarkN); }
  BlockArray<TJwwEntDim>::View EntDimView() { return EntDim.First(EntDimN); }
  BlockArray<TJwwEntDim>::ConstView EntDimView() const { return EntDim.First(EntDimN); }
  BlockArray<TJwwEntBlk>::View EntBlkView() { return EntBlk.First(EntBlkN); }
  BlockArray<TJwwEntBlk>::ConstView EntBlkView() const { return EntBlk.First(EntBlkN); }
  BlockArray<TJwwEntSld2>::View EntSld2View() { return EntSld2.First(EntSld2N); }
  BlockArray<TJwwEntSld2>::ConstView EntSld2View() const { return EntSld2.First(EntSld2N); }
  BlockArray<TJwwEntSld3>::View EntSld3View() { return EntSld3.First(EntSld3N); }
  BlockArray<TJwwEntSld3>::ConstView EntSld3View() const { return EntSld3.First(EntSld3N); }
  BlockArray<TJwwEntSld4>::View EntSld4View() { return EntSld4.First(EntSld4N); }
  BlockArray<TJwwEntSld4>::ConstView EntSld4View() const { return EntSld4.First(EntSld4N); }
  BlockArray<TJwwEntSldC>::View EntSldCView() { return EntSldC.First(EntSldCN); }
  BlockArray<TJwwEntSldC>::ConstView EntSldCView() const { return EntSldC.First(EntSldCN); }
  BlockArray<TJwwEntSldC>::View EntSldEView() { return EntSldE.First(EntSldEN); }
  BlockArray<TJwwEntSldC>::ConstView EntSldEView() const { return EntSldE.First(EntSldEN); }
  BlockArray<TJwwEntSldD>::View EntSldOView() { return EntSldO.First(EntSldON); }
  BlockArray<TJwwEntSldD>::ConstView EntSldOView() const { return EntSldO.First(EntSldON); }
  BlockArray<TJwwEntSldD>::View EntSldGView() { return EntSldG.First(EntSldGN); }
  BlockArray<TJwwEntSldD>::ConstView EntSldGView() const { return EntSldG.First(EntSldGN); }
  // The t_MemN command lines, as UTF-16 text.
  LineBuffer::View t_MemView() const { return t_Mem.First(t_MemN); }

  // ---- Every entity through one door ----
  // An index entry names a record by its kind and position. It names none
  // when its kind is outside 1..15 or its position outside the kind's count
  // (and array).

  // The attributes of the record that `e` names (a dimension's own att);
  // nullptr when it names none.
  TJwwEntAttr* Attr(const TJwwEntNo& e);
  const TJwwEntAttr* Attr(const TJwwEntNo& e) const;
  // Calls f once with the record that `e` names, as the record type of its
  // kind (TJwwEntLine& ... TJwwEntSldD&; kinds 12 and 13 TJwwEntSldC, 14
  // and 15 TJwwEntSldD; const in the const twin) and returns true; returns
  // false without calling f when `e` names none. f must take every record
  // type: a generic lambda, with `if constexpr` where kinds differ:
  //   for (const JwwGaibu::TJwwEntNo& e : jg.EntNoView()) {
  //     jg.Visit(e, [&](auto& r) {
  //       using R = std::remove_cvref_t<decltype(r)>;
  //       if constexpr (std::is_same_v<R, JwwGaibu::TJwwEntCircle>) r.cr *= 2;
  //     });
  //   }
  template <class F>
  bool Visit(const TJwwEntNo& e, F&& f) {
    return VisitIn(*this, e, f);
  }
  template <class F>
  bool Visit(const TJwwEntNo& e, F&& f) const {
    return VisitIn(*this, e, f);
  }

  // The polylines of the model (see PolylineList): in one walk, linear in
  // the number of lines,
  //   for (const auto& polyline : jg.Polylines())
  //     for (const JwwGaibu::TJwwEntLine& line : polyline) ...
  PolylineList<TJwwEntLine> Polylines();
  PolylineList<const TJwwEntLine> Polylines() const;

  // The name of layer group lg, and of layer ly in group lg, as the user
  // sees it: without the blanks the line put before and after it; empty when
  // the host gave none, or for a number outside 0..15.
  std::u16string LayerGroupLabel(int32_t lg) const;
  std::u16string LayerLabel(int32_t lg, int32_t ly) const;

  // Drawing units per sheet millimetre on layer group lg: LGrpScale[lg]
  // (100 at 1:100), or 1 when the file had a "bz" line (Zusun) or lg lies
  // outside 0..15. A text's sizes times it are the sizes it is drawn with.
  double SheetScale(int32_t lg) const;

  // ---- Lifecycle ----

  // Back to the initial state: no entities, empty buffers, default settings
  // and attributes. RGB keeps its values.
  void DataInit();
  // Releases the arrays; only DataInit or destruction may follow.
  void DataFree();
  // a1 := a2, all seven attributes.
  void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

  // ---- Reading ----

  // Reads the exchange file `fn` (JWC_TEMP.TXT) into this object: header,
  // the host's current attributes (Cur...) and every selected entity,
  // appended to the arrays. Decodes by the byte-order mark (UTF-8 sets
  // MojiCode; none: the system's code page, 932 on Japanese Windows). False,
  // with the object exactly as it was, when the file is missing or cannot be
  // read to its end, or changes while it is read (on Windows also when
  // another program holds it open for writing: no one may write it during
  // the read). Unknown lines are skipped; unreadable numbers read as 0.
  // A large file is decoded on this thread while a worker thread fills the
  // object; both are done when the call returns.
  //
  // Call S_Init after reading and before the first S_ command. Reading leaves
  // the working attributes at those of the last entity read, and the writer
  // takes them for what it last sent: without S_Init, an attribute command
  // whose value equals that entity's writes no line, and the next entity is
  // drawn with whatever attribute the host has in force.
  bool OpenTempFile(const std::u16string& fn);

  // What the last OpenTempFile read, so that a file that could not be read
  // or decoded is told from an empty selection (the model stays empty in
  // all three).
  struct TReadReport {
    bool Read = false;         // the file was read to its end: OpenTempFile's result
    bool Undecodable = false;  // UTF-8 by its mark, with an invalid sequence: no line read
    int64_t Lines = 0;         // lines read, empty ones included
    int64_t Unknown = 0;       // of those, the lines that no rule took (ignored)
  };
  // The report of the last OpenTempFile; all 0 and false before the first
  // and after one that failed.
  TReadReport ReadReport() const;

  // ---- Output buffer and file ----

  // Appends `s` as one command line, as it stands (the other S_ commands
  // build their lines and append them this way).
  void SendMem(std::u16string_view s);
  void SendMem(std::u16string&& s);
  void SendMem(const char16_t* s) { SendMem(std::u16string_view(s)); }
  // Empties the buffer (the echo calls it when the user holds Escape).
  void StopJwwGaibu();
  // Writes the buffer over `fn`, each line with CR LF: in UTF-8 with a
  // byte-order mark when MojiCode (or the system's code page is UTF-8), else
  // in the system's code page. An empty buffer writes the one line "hq",
  // which tells the host that there is nothing to draw. The file is replaced
  // only when complete; when it cannot be written, the old file is deleted
  // so that the host never carries out its own input, and the result is
  // false. CR, LF and NUL inside a line are written as blanks.
  bool SaveTempFile(const std::u16string& fn);
  // "h#" and the text: a comment line.
  void S_Comment(std::u16string_view s);
  // "hn" and AreaX1, AreaY1, AreaX2, AreaY2: the area the host reported.
  void S_Area();

  // ---- Attribute commands ----
  // Each writes its line only when the value differs from the one last sent
  // (or S_Init forced it); the host keeps an attribute until it changes. A
  // `mode` of 1 maps the caller's number to the host's first (colour 1..9
  // stays, 10 and above +91, 0 or less the host's current colour; line type
  // 1..9 stays, 10..18 +1, 19 and above +12, 0 or less the current one); any
  // other mode sends the number as it is.

  // Forgets what was sent: the next command of every kind writes its line.
  // Call it once after OpenTempFile, before the first S_ command.
  void S_Init();
  // "lg" and the layer group in hexadecimal (0..F). When it writes, the next
  // S_Lay writes too.
  void S_LGrp(int32_t lgrp);
  // "ly" and the layer in hexadecimal (0..F).
  void S_Lay(int32_t lay);
  // "lc" and the line colour; mode 1 maps it.
  void S_Col(int32_t col, int32_t mode);
  // "lt" and the line type; mode 1 maps it.
  void S_Ltp(int32_t ltp, int32_t mode);
  // "lw" and the line width, only when the host uses widths (WidF): -1 sends
  // CurWid, values outside 0..30000 send 0.
  void S_Wid(int32_t wid);
  // Text kind: "cn" and 1..10 (the host's sizes), or "cn0 " and the free size
  // mw, mh, md (width, height, spacing, sheet sizes) with colour `col`.
  // Outside 0..10 the host's current kind (and its free size) is sent; mode 1
  // maps `col`.
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  // "cc" and the text Mbs code 0..8 (others send 0).
  void S_Mbs(int32_t mbs);
  // "cn", a double quote, "$" and the font name with its angle brackets; an
  // empty name or "<>" sends CurFont. With CurFont empty too (the file had no
  // font line) that is the line cn"$ with no name, whose meaning is the host's: a
  // command with no font to give sends none, and the host keeps its own.
  void S_Font(std::u16string_view fnt);
  // The same with a font name that records share (TJwwEntText::fo): the
  // last-sent font shares it, so the next text of that font compares at once.
  void S_Font(const SharedText& fnt);
  // "pn" and the point colour; mode 1 maps it.
  void S_PCol(int32_t col, int32_t mode);
  // "lc10 " and an RGB value (red + 256 green + 65536 blue, 0..16777215,
  // others send 0): the colour of the next solids.
  void S_SCol(int32_t col);
  // The same from components 0..255 (others count as 0).
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  // "z1".."z5" for the bits 1, 2, 4, 8 (only without 16), 16 of `att`: the
  // attribute bits of the next entity only. Always written.
  void S_Attr(int32_t att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);  // non-zero: set

  // ---- Entity commands ----
  // Each writes one entity with the attributes last sent, or nothing for a
  // degenerate one (tolerance 1e-10).

  // "x1 y1 x2 y2": a line; not when both ends coincide.
  void S_Line(double x1, double y1, double x2, double y2);
  // "pt x y": a point.
  void S_Ten(double x, double y);
  // "pt x y bai ang cod": a point with mark `cod` (-7..11, else -3), size
  // factor `bai` (0 becomes 1) and angle `ang`.
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  // "ci x y r": a circle; not when r <= 1e-10.
  void S_Circle(double x, double y, double r);
  // "ci x y r sa ea h ka": an arc from angle sa to ea, flatness h (1: circular)
  // and tilt ka; not when r or h is about 0.
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  // A text: the key of `no` (1 "cv" ... 9 "c2", others "ch"), the start point,
  // the direction vector (x2, y2) and a double quote; the text `m` follows on
  // a line of its own. Not for a zero vector or a blank text.
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
  // A dimension: "msg", its line, "cs" with the text's point and vector, and
  // the text `m` (blank: the measured length). Not for a line of no length or
  // a zero text vector.
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  // "sl" and two points: a solid line; not when they coincide.
  void S_Solid2(double x1, double y1, double x2, double y2);
  // "sl" and three points: a triangle; not when two coincide.
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  // "sl" and four points: a quadrilateral; with two corners coinciding a
  // triangle or nothing.
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  // "sc": a circular solid (centre, radius, flatness, tilt, start and second
  // angle, code 0, 5, 100 or -1; others write nothing).
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  // "se": the same kind with code 0 or 100.
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  // "so": a ring solid with inner radius ri (0 < ri < r).
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  // "sg": the same kind under its other key.
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // ---- Polylines ----

  // "pl": the lines sent until S_PLineEnd form one polyline.
  void S_PLineStart();
  // "#": ends the polyline.
  void S_PLineEnd();
  // Adds a segment to t_PLine; writes nothing.
  void S_PLineSet(double px1, double py1, double px2, double py2);
  // Sends t_PLine: one segment as a line, two or more as "pl", lines, "#".
  void S_PLine();
  // Empties t_PLine.
  void S_PLineReset();

  // ---- Sending the model back ----
  // Every entity in index order, read or added, each with its attribute
  // lines, then the host's current layer group and layer again. The host
  // draws them as new entities; whether it also removes the selected ones is
  // the host's own setting for external commands. Overrides:
  //   a1 layer group, a2 layer (each kept when outside 0..15);
  //   a3 colour (line colour; point colour of points and marks; on solids
  //      10 selects the RGB value a8), a4 line type, a5 line width,
  //   a6 text colour (the text goes as free size), a7 text Mbs code
  //      (each kept at -1);
  //   a8 the solids' RGB value, read only when a3 is 10.
  // Blocks are not sent. A "bz" line read is sent first. Escape held down
  // (polled every 100 entities) empties the buffer and stops. For a large
  // model a worker thread formats the line entities' numbers ahead, reading
  // the model while the call lasts.
  // Every entity onto layer 3 of its own layer group, all else kept:
  //   jg.S_EntAll(jg.kKeepLGrp, 3, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid,
  //               jg.kKeepTextCol, jg.kKeepMbs, 0);

  // Keep values of the overrides: each entity keeps its own attribute.
  static constexpr int32_t kKeepLGrp = 16;     // a1; so does any value outside 0..15
  static constexpr int32_t kKeepLay = 16;      // a2; the same
  static constexpr int32_t kKeepCol = -1;      // a3
  static constexpr int32_t kKeepLtp = -1;      // a4
  static constexpr int32_t kKeepWid = -1;      // a5
  static constexpr int32_t kKeepTextCol = -1;  // a6
  static constexpr int32_t kKeepMbs = -1;      // a7
  void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                int32_t a8);
  // The same, with the lines of each polyline (CrvNo > 0) sent as one "pl"
  // ... "#" block after all other entities.
  void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                 int32_t a8);
  // One entity as the echo sends it: index entry `i` of EntNoView() with its
  // own attributes or the overrides a1..a8 of S_EntAll, that is its
  // attribute lines (each only when it changed) and its command. A line goes
  // as a single line, without "pl" and "#"; a block, a broken entry or an `i`
  // outside 0..EntN-1 sends nothing. No "bz", no restore of the host's layer
  // afterwards and no Escape poll: for a command that sends back a few
  // entities it changed, then S_LGrp(CurLGrp) and S_Lay(CurLay) itself.
  void S_Ent(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
             int32_t a7, int32_t a8);

  // ---- Attributes for the adders ----
  // Set the working attribute that entities added next take, without writing
  // (and the value a later S_ command compares with). Limits and mode as for
  // the S_ command of the same name.

  void A_LGrp(int32_t lgrp);              // layer group, unchecked
  void A_Lay(int32_t lay);                // layer, unchecked
  void A_Col(int32_t col, int32_t mode);  // line colour; aCol := its RGB value
  void A_Ltp(int32_t ltp, int32_t mode);  // line type
  void A_Wid(int32_t wid);                // width: -1 CurWid, outside 0..30000 0
  // Text kind and free size; aCol := the colour's RGB value.
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);                          // text Mbs code 0..8
  void A_Font(std::u16string_view fnt);             // font; empty or "<>": CurFont
  void A_PCol(int32_t col, int32_t mode);           // point colour; aCol := its RGB value
  void A_SCol(int32_t col);                         // solid RGB value; aSCol := it
  void A_SColRGB(int32_t r, int32_t g, int32_t b);  // the same from components
  void A_Attr(int32_t att);                         // attribute bits of every entity added next

  // ---- Adding entities ----
  // Append an entity to the model as if it had been read, with the working
  // attributes; degenerate input (as for the S_ command) adds nothing. The
  // echo sends added entities with the others.

  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Circle(double ax, double ay, double ar);
  // Flatness about 0 is stored as 1.
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  // Text key number ano 0..9 (others 0); sizes and colour from the text kind.
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
  void A_Ten(double ax, double ay);  // a point, in the point colour
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  // A blank text m stores the measured length.
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  // Reduced to a three-point solid, or nothing, as S_Solid4 does.
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);

 private:
  friend struct detail::TJGdataAccess;

  // S_Font, with the font that the last-sent font shares when given.
  void SendFont(std::u16string_view fnt, const SharedText* shared);

  // Output buffer: the next line's index by the block rule, and a line of
  // values (then `tail`, ASCII) written in place.
  size_t NextMemLine();
  void SendValues(std::u16string_view key, std::initializer_list<double> values,
                  std::string_view tail = {});
  // A line of the buffer given as its bytes (ASCII).
  void SendBytes(std::string_view bytes);

  // An allocation failed in an S_ or A_ operation since DataInit: the buffer
  // or the model lacks what a call asked for, so SaveTempFile fails.
  bool incomplete_ = false;

  // Reader: one line of the exchange file, and the last OpenTempFile's report.
  void ReadTempLine(std::u16string_view line);
  TReadReport readReport_;

  // Visit for both constnesses: the record `e` names, in `self`'s arrays.
  template <class Self, class F>
  static bool VisitIn(Self& self, const TJwwEntNo& e, F& f);

  // Shared by the reader and the adders (exchange/Growth.h).
  void AddEntNo(int32_t kind, int32_t index);
  void GetWorkAttr(TJwwEntAttr& att);
  template <class Array>
  auto& AppendEntity(int32_t kind, Array& array, int32_t& count);
  // Text kind, sizes, colour, Mbs code and font of a new text from the
  // working attributes: a predefined kind takes the host's sizes and colour.
  void FillTextAttrs(TJwwEntText& t);

  // Number mappings for mode 1.
  int32_t ConvCol(int32_t c);
  int32_t ConvLtp(int32_t t);
  int32_t ColToRGB(int32_t col);

  // Resend routines of the echo.
  void ResendEntry(const TJwwEntNo& e, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                   int32_t a6, int32_t a7, int32_t a8);
  void R_Line(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void R_LineCrv(int32_t i, int32_t look, int32_t& crv, int32_t a1, int32_t a2, int32_t a3,
                 int32_t a4, int32_t a5);
  void R_Circle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void R_Arc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void R_Text(int32_t i, int32_t a1, int32_t a2, int32_t a6, int32_t a7);
  void R_Ten(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void R_Mark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void R_Dim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
             int32_t a7);
  void R_Solid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5);
  void R_Solid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
  void R_Solid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
  void R_SolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
  void R_SolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5);
  void R_SolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
  void R_SolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
};

template <class Self, class F>
bool TJGdata::VisitIn(Self& self, const TJwwEntNo& e, F& f) {
  const auto at = [&e, &f](auto& array, int32_t count) {
    if (e.no < 0 || e.no >= count || static_cast<size_t>(e.no) >= array.size()) return false;
    f(array[static_cast<size_t>(e.no)]);
    return true;
  };
  switch (e.yn) {
    case kEntLine:
      return at(self.EntLine, self.EntLineN);
    case kEntCircle:
      return at(self.EntCirc, self.EntCircN);
    case kEntArc:
      return at(self.EntArc, self.EntArcN);
    case kEntText:
      return at(self.EntText, self.EntTextN);
    case kEntPnt:
      return at(self.EntPnt, self.EntPntN);
    case kEntMark:
      return at(self.EntMark, self.EntMarkN);
    case kEntDim:
      return at(self.EntDim, self.EntDimN);
    case kEntBlk:
      return at(self.EntBlk, self.EntBlkN);
    case kEntSld2:
      return at(self.EntSld2, self.EntSld2N);
    case kEntSld3:
      return at(self.EntSld3, self.EntSld3N);
    case kEntSld4:
      return at(self.EntSld4, self.EntSld4N);
    case kEntSldC:
      return at(self.EntSldC, self.EntSldCN);
    case kEntSldE:
      return at(self.EntSldE, self.EntSldEN);
    case kEntSldO:
      return at(self.EntSldO, self.EntSldON);
    case kEntSldG:
      return at(self.EntSldG, self.EntSldGN);
    default:
      return false;
  }
}

}  // namespace JwwGaibu

#endif  // C++20
