// JwwGaibu: the exchange object TJGdata. It reads JWC_TEMP.TXT into entity
// records (OpenTempFile), turns attributes and entities into command lines
// (S_ operations, written by SaveTempFile), adds entities in memory (A_
// operations) and sends the whole model back (S_EntAll, S_EntAllp).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/BlockArray.h"
#include "exchange/LineBuffer.h"
#include "exchange/SharedText.h"

namespace JwwGaibu {

// Attributes every entity carries. Attr bits: 1 "z1", 2 "z2", 4 "z3", 8 "z4", 16 "z5".
struct TJwwEntAttr {
  int32_t IPNo = 0;  // indicated point attached by an "hhp" line, 0 when none
  int32_t LGrp = 0;  // layer group 0..15
  int32_t Lay = 0;   // layer 0..15
  int32_t Col = 0;   // colour number (points: point colour; texts: text-kind colour)
  int32_t Ltp = 0;   // line type
  int32_t Wid = 0;   // line width
  int32_t Attr = 0;
  bool operator==(const TJwwEntAttr&) const = default;
};

// One entry of the entity index: kind 1..15 and position in that kind's array.
struct TJwwEntNo {
  int32_t yn = 0;
  int32_t no = 0;
  bool operator==(const TJwwEntNo&) const = default;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;  // > 0 ties the line to the other lines of its curve
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const TJwwEntLine&) const = default;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
  bool operator==(const TJwwEntCircle&) const = default;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
  double sa = 0, ea = 0;  // start and end angle
  double he = 0;          // flatness
  double ka = 0;          // tilt angle
  bool operator==(const TJwwEntArc&) const = default;
};

struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no = 0;  // key: 0 "ch", 1 "cv", 2 "cs", 3 "cr", 4 "co", 5 "cp", 6 "ct", 7 "ck", 8 "cz", 9 "c2"
  int32_t cc = 0;  // Mbs code 0..8
  int32_t cn = 0;  // text kind: 1..10 an entry of Mojisyu, 0 free size
  double mw = 0, mh = 0, md = 0;  // character width, height, spacing
  double x1 = 0, y1 = 0;          // start point
  double x2 = 0, y2 = 0;          // direction vector
  SharedText fo;                  // font name, shared with the other texts of that font
  std::u16string st;              // the text
  bool operator==(const TJwwEntText&) const = default;
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
  bool operator==(const TJwwEntPnt&) const = default;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0;
  double bai = 0;  // size factor
  double ang = 0;
  int32_t cod = 0;  // mark code
  bool operator==(const TJwwEntMark&) const = default;
};

struct TJwwEntDim {
  TJwwEntAttr att;  // the dimension's own attributes
  TJwwEntLine lin;  // dimension line
  TJwwEntText txt;  // dimension text
  bool operator==(const TJwwEntDim&) const = default;
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  std::u16string nam;
  bool operator==(const TJwwEntBlk&) const = default;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;  // RGB value, used when att.Col is 10
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const TJwwEntSld2&) const = default;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  bool operator==(const TJwwEntSld3&) const = default;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  bool operator==(const TJwwEntSld4&) const = default;
};

// "sc" and "se" solids.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  int32_t fl = 0;  // the solid's code
  bool operator==(const TJwwEntSldC&) const = default;
};

// "so" and "sg" solids.
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;  // inner radius
  bool operator==(const TJwwEntSldD&) const = default;
};

struct TJwwIndPoint {
  bool flg = false;  // the entry holds a point
  double x = 0, y = 0;
  int32_t sta = 0;  // suffix of its "hp" line: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
  bool operator==(const TJwwIndPoint&) const = default;
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const TJwwPLine&) const = default;
};

// One of the host's ten predefined text kinds.
struct TJwwMojisyu {
  double mw = 0, mh = 0, md = 0;
  int32_t mc = 0;
  bool operator==(const TJwwMojisyu&) const = default;
};

// Entity kinds of TJwwEntNo::yn.
enum : int32_t {
  kEntLine = 1, kEntCircle, kEntArc, kEntText, kEntPnt, kEntMark, kEntDim, kEntBlk,
  kEntSld2, kEntSld3, kEntSld4, kEntSldC, kEntSldE, kEntSldO, kEntSldG
};

struct TJGdataPeer;  // test access to the private working state
class LineReader;    // the reader of one line and its buffers

class TJGdata {
 public:
  TJGdata();  // Create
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
  // Drawing settings from the host.
  bool MojiCode = false;  // the file was read as UTF-8; the writer then writes UTF-8
  double Jikukaku = 0.0;  // axis angle, degrees
  std::u16string ZumenFile;
  std::array<double, 16> LGrpScale{};
  double ZumenXsize = 1189.0;
  double ZumenYsize = 841.0;
  std::array<TJwwMojisyu, 11> Mojisyu{};  // entries 1..10; 0 unused
  std::array<int32_t, 356> RGB{};         // kept by DataInit
  bool Zusun = false;
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;

  // The host's current attributes, from the first line of each kind.
  int32_t CurLGrp = 0;
  int32_t CurLay = 0;
  int32_t CurCol = 1;
  int32_t CurLtp = 1;
  int32_t CurWid = 0;
  int32_t CurMjs = 1;
  double CurMjsW = 2.0;
  double CurMjsH = 2.0;
  double CurMjsD = 0.0;
  int32_t CurMjsC = 1;
  std::u16string CurFont;

  // Tables and entity storage. Each growable array's size() follows the block
  // rule (a multiple of 1000, at least its count).
  std::vector<TJwwIndPoint> IPoints;  // 100 entries; "hp" fills 1..99
  int32_t IPointN = 0;
  bool WidF = false;  // an "lw" line was read: widths are sent
  std::vector<int32_t> LGrpStat;        // 16
  std::vector<std::u16string> LGrpName; // 16
  std::vector<int32_t> LayStat;         // 256, at group * 16 + layer
  std::vector<std::u16string> LayName;  // 256
  int32_t EntN = 0;
  BlockArray<TJwwEntNo> EntNo;
  int32_t EntLineN = 0;
  BlockArray<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // the dimension line last read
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
  int32_t t_MemN = 0;
  LineBuffer t_Mem;  // output buffer, one command per line
  int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;     // polyline segments; grows by one
  int32_t aCol = 0;   // RGB of the colour last set by A_Col, A_Mjs, A_PCol
  int32_t aSCol = 0;  // RGB of the solid colour last set by A_SCol, A_SColRGB

  // Lifecycle.
  void DataInit();  // back to the initial state; RGB is kept
  void DataFree();  // releases the arrays; only DataInit or destruction may follow
  void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

  // Reading JWC_TEMP.TXT. The result is true when the file was read.
  bool OpenTempFile(const std::u16string& fn);

  // Output buffer and file.
  void SendMem(std::u16string_view s);
  void SendMem(std::u16string&& s);
  void SendMem(const char16_t* s) { SendMem(std::u16string_view(s)); }
  void StopJwwGaibu();
  bool SaveTempFile(const std::u16string& fn);  // true when the file was written
  void S_Comment(std::u16string_view s);
  void S_Area();

  // Attribute commands: a line only when the value changed or is forced.
  void S_Init();
  void S_LGrp(int32_t lgrp);
  void S_Lay(int32_t lay);
  void S_Col(int32_t col, int32_t mode);
  void S_Ltp(int32_t ltp, int32_t mode);
  void S_Wid(int32_t wid);
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void S_Mbs(int32_t mbs);
  void S_Font(std::u16string_view fnt);
  // The same with a font name that records share: the last-sent font shares
  // it too, so that the next text of that font compares without reading it.
  void S_Font(const SharedText& fnt);
  void S_PCol(int32_t col, int32_t mode);
  void S_SCol(int32_t col);
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  void S_Attr(int32_t att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

  // Entity commands.
  void S_Line(double x1, double y1, double x2, double y2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // Polylines.
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_PLine();
  void S_PLineReset();

  // Sending the whole model back. Overrides at their keep value (layer group or
  // layer outside 0..15, -1 otherwise) leave each entity's own attribute.
  void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                int32_t a7, int32_t a8);
  void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                 int32_t a7, int32_t a8);

  // In-memory attributes for the adders.
  void A_LGrp(int32_t lgrp);
  void A_Lay(int32_t lay);
  void A_Col(int32_t col, int32_t mode);
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(std::u16string_view fnt);
  void A_PCol(int32_t col, int32_t mode);
  void A_SCol(int32_t col);
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  void A_Attr(int32_t att);

  // In-memory entity adders; degenerate input adds nothing.
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Circle(double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
  void A_Ten(double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);

 private:
  friend struct TJGdataPeer;

  // S_Font, with the font that the last-sent font shares when given.
  void SendFont(std::u16string_view fnt, const SharedText* shared);

  // Output buffer: the next line's index by the block rule, and a line of
  // values written in place.
  size_t NextMemLine();
  void SendValues(std::u16string_view key, std::initializer_list<double> values);

  // An allocation failed in an S_ or A_ operation since DataInit: the buffer
  // or the model lacks what a call asked for, so SaveTempFile fails.
  bool incomplete_ = false;

  // Reader.
  friend class LineReader;
  void ReadTempLine(std::u16string_view line);
  std::unique_ptr<LineReader> reader_;

  // Shared by the reader and the adders.
  void AddEntNo(int32_t kind, int32_t index);
  void GetWorkAttr(TJwwEntAttr& att);
  // Appends an empty entity of `kind` by the block rule, with its index entry
  // and the working attributes.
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

// Gives the array the length that appending to `count` elements needs by
// the block rule: count + 1000 when count % 1000 == 0. When it cannot grow,
// std::bad_alloc leaves it as it was.
template <class Array>
void GrowFor(Array& array, int32_t count) {
  const int32_t n = count + 1;
  if (n % 1000 == 1) array.resize(static_cast<size_t>(n) + 999);
}

// Appends one element by the block rule: the count grows by one and the
// array's length becomes count + 999 whenever count % 1000 == 1. When the
// array cannot grow, std::bad_alloc leaves the count as it was.
template <class Array>
auto& GrowAppend(Array& array, int32_t& count) {
  GrowFor(array, count);
  ++count;
  return array[static_cast<size_t>(count) - 1];
}

template <class Array>
auto& TJGdata::AppendEntity(int32_t kind, Array& array, int32_t& count) {
  // Both arrays grow before either count changes: a failure leaves the index,
  // the entities and their lengths as they were.
  const size_t indexLength = EntNo.size();
  GrowFor(EntNo, EntN);
  try {
    GrowFor(array, count);
  } catch (...) {
    EntNo.resize(indexLength);
    throw;
  }
  AddEntNo(kind, count);
  auto& e = GrowAppend(array, count);
  e = {};
  GetWorkAttr(e.att);
  return e;
}

// The text a dimension shows for its measured length: the distance rounded to
// a multiple of 1e-10 in extended precision.
std::u16string MeasuredLengthText(double x1, double y1, double x2, double y2);

}  // namespace JwwGaibu
