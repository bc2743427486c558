// Private: reading one line of JWC_TEMP.TXT into a TJGdata. The line is
// split into fields (Tokenizer.h) and handed, by its key (field 0) and its
// number of fields N, to the first rule of the dispatch table in Reader.cpp
// that takes it. The handlers follow the reader's stages: header lines
// (ReadHeader.cpp), attribute lines (ReadAttributes.cpp) and entity lines
// (ReadEntities.cpp). A line comes as its UTF-16 text, or as the bytes of a
// code page or UTF-8 file, split before they are decoded: then numbers are
// read from the bytes, and only the key and the fields read as text are
// decoded, each as the decoding of the whole line would have it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/TJGdataAccess.h"
#include "exchange/Tokenizer.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/FastPaths.h"

namespace JwwGaibu {

class detail::TJGdataAccess::LineReader {
 public:
  explicit LineReader(TJGdata& g) : g_(g) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  void Read(std::u16string_view line);
  // Read for a line that is not four plain numbers (ScanFourDecimals is false).
  void ReadSplit(std::u16string_view line);
  // Whether lines of four plain numbers skip the splitting (a fast path,
  // decided when the reader is made).
  bool ScansFourNumbers() const { return fourNumbers_; }

  // Before the first of ReadBytes: how the lines' bytes decode, as UTF-8 or
  // in the code page.
  void StartBytes(bool utf8);
  // Read and ReadSplit for the bytes of a line of a code page or UTF-8 file.
  void ReadBytes(std::string_view line);
  void ReadSplitBytes(std::string_view line);

  // The handlers, each named after what its lines carry; the rule numbers
  // are those of the dispatch table.
  // Header lines.
  void FileName();         // 1
  void AxisAngle();        // 2
  void GroupScales();      // 3
  void SheetSize();        // 4
  void TextKindSizes();    // 5 to 8
  void DrawingScaled();    // 9
  void AreaCorners();      // 10
  void ColourTable();      // 11
  void IndicatedPoint();   // 27
  void NextEntityPoint();  // 28
  // Attribute lines.
  void GroupName();    // 12
  void LayerName();    // 13
  void Group();        // 14
  void Layer();        // 15
  void Colour();       // 16
  void LineType();     // 17
  void Width();        // 18
  void Font();         // 19
  void TextKind();     // 20
  void MbsCode();      // 21
  void AttrBit();      // 22
  void PointColour();  // 23
  // Entity lines.
  void CurveStart();      // 24
  void DimensionStart();  // 25
  void GroupEnd();        // 26
  void Circle();          // 29
  void Arc();             // 30
  void Text();            // 31
  void Point();           // 32
  void Mark();            // 33
  void Block();           // 34
  void Solid2();          // 35
  void Solid3();          // 36
  void Solid4();          // 37
  void SolidC();          // 38
  void SolidE();          // 39
  void SolidO();          // 40
  void SolidG();          // 41
  void LineOrDimLine();   // 42
  // Rule 42 for a line of four numbers read without splitting.
  void AddLineOrDimLine(double x1, double y1, double x2, double y2) {
    ++report.Lines;
    PutLineOrDimLine(x1, y1, x2, y2);
  }

  // OpenTempFile's report. Every line given to Read, ReadSplit or
  // AddLineOrDimLine counts in Lines, one that no rule takes in Unknown
  // (an empty line is neither a rule's nor unknown).
  TJGdata::TReadReport report;

  // Which rule takes a line with this key and N: its index in the dispatch
  // table (its number - 1), or kNoRule. Only the rules that a key of its
  // first character can meet are tested, in table order.
  static constexpr uint8_t kNoRule = 0xFF;
  static uint8_t SearchRule(std::u16string_view key, int32_t n);

 private:
  // The line's fields split, its key set: dispatched.
  void Dispatch();
  void ReadSplitUnits(std::u16string_view line);
  // The text of a byte field, into `out`: control characters dropped, as
  // splitting the decoded line drops them.
  void Decode(std::string_view bytes, std::u16string& out) const;

  // The fields of the line being read: numbers read from the bytes of a
  // byte line, from the text of any other.
  double Dbl(int32_t k) const {
    return byteLine_ ? ByteDbl(bytes_.Field(k)) : MyFunc::TextToFloat(fields_.Field(k));
  }
  int32_t Num(int32_t k) const {
    return byteLine_ ? ByteNum(bytes_.Field(k)) : MyFunc::TextToInt(fields_.Field(k));
  }
  double ByteDbl(std::string_view f) const;
  int32_t ByteNum(std::string_view f) const;
  // Field k as text, valid until the next call.
  std::u16string_view Text(int32_t k);
  // The key from position `from` on (the key is at least that long).
  std::u16string_view Rest(size_t from) const { return key_.substr(from); }
  int32_t NumAfter(size_t from) const { return MyFunc::TextToInt(Rest(from)); }

  // After an entity of rules 29 to 41: attribute bits and point number
  // apply to one entity, and a curve or dimension ends.
  void CloseEntity();
  std::u16string JoinedName();
  void PutLineOrDimLine(double x1, double y1, double x2, double y2);
  void FillText(TJwwEntText& t, int32_t no);
  void AddSolid2(double x1, double y1, double x2, double y2);
  void AddSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
  template <class Solid>
  void AddSolidArc(int32_t kind, BlockArray<Solid>& array, int32_t& count);

  TJGdata& g_;
  const bool fourNumbers_ = platform::FastPathOn(platform::kFourNumbers);
  const bool plainDecimal_ = platform::FastPathOn(platform::kPlainDecimal);
  LineFields fields_;
  int32_t n_ = 0;  // N
  std::u16string_view key_;
  // Byte lines: how they decode, their fields, and the decoded key, text
  // field and (where it must be split as text) line.
  bool utf8_ = false;
  bool runs_ = true;  // ByteFields::Split's `runs`
  const platform::LeadTable* lead_ = nullptr;
  bool byteLine_ = false;  // the line being read is in bytes_
  ByteFields bytes_;
  std::u16string keyText_, text_, lineText_;
};

using LineReader = detail::TJGdataAccess::LineReader;

}  // namespace JwwGaibu
