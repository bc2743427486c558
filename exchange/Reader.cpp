// Reading JWC_TEMP.TXT: the file, line by line, and the dispatch table that
// hands each line to its handler.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "exchange/LineReader.h"
#include "exchange/ReadAhead.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"
#include "util/NumberBytes.h"
#include "util/PlainDecimal.h"

namespace JwwGaibu {

namespace {

using std::u16string_view;

// How a rule tests the key: it contains, equals (one of) or begins with the
// rule's key; or any key.
enum class KeyTest : uint8_t { kContains, kEquals, kBeginsWith, kAnyKey };

// The field counts N a rule takes.
struct Count {
  int32_t least, most;
};
constexpr Count kAnyCount{1, std::numeric_limits<int32_t>::max()};
constexpr Count AtLeast(int32_t n) {
  return {n, std::numeric_limits<int32_t>::max()};
}
constexpr Count Exactly(int32_t n) {
  return {n, n};
}

struct Rule {
  int32_t number;
  u16string_view keys;  // one key, or several separated by blanks
  KeyTest test;
  Count count;
  void (LineReader::*handle)();
};

using enum KeyTest;
using R = LineReader;

// The dispatch table. A line goes to the first rule whose key test and field
// count both hold; a line that no rule takes is ignored.
constexpr Rule kRules[] = {
    {1, u"file=", kContains, kAnyCount, &R::FileName},
    {2, u"hk", kEquals, AtLeast(2), &R::AxisAngle},
    {3, u"hs", kEquals, AtLeast(17), &R::GroupScales},
    {4, u"hzs", kEquals, AtLeast(3), &R::SheetSize},
    {5, u"hcw", kEquals, AtLeast(11), &R::TextKindSizes},
    {6, u"hch", kEquals, AtLeast(11), &R::TextKindSizes},
    {7, u"hcd", kEquals, AtLeast(11), &R::TextKindSizes},
    {8, u"hcc", kEquals, AtLeast(11), &R::TextKindSizes},
    {9, u"bz", kEquals, kAnyCount, &R::DrawingScaled},
    {10, u"hn", kEquals, AtLeast(5), &R::AreaCorners},
    {11, u"hrgb", kEquals, AtLeast(9), &R::ColourTable},
    {12, u"lgn", kBeginsWith, kAnyCount, &R::GroupName},
    {13, u"lyn", kBeginsWith, kAnyCount, &R::LayerName},
    {14, u"lg", kBeginsWith, kAnyCount, &R::Group},
    {15, u"ly", kBeginsWith, kAnyCount, &R::Layer},
    {16, u"lc", kBeginsWith, kAnyCount, &R::Colour},
    {17, u"lt", kBeginsWith, kAnyCount, &R::LineType},
    {18, u"lw", kBeginsWith, kAnyCount, &R::Width},
    {19, u"cn$", kBeginsWith, kAnyCount, &R::Font},
    {20, u"cn", kBeginsWith, kAnyCount, &R::TextKind},
    {21, u"cc", kBeginsWith, kAnyCount, &R::MbsCode},
    {22, u"z1 z2 z3 z4 z5", kEquals, kAnyCount, &R::AttrBit},
    {23, u"pn", kBeginsWith, kAnyCount, &R::PointColour},
    {24, u"pl", kEquals, kAnyCount, &R::CurveStart},
    {25, u"msg", kEquals, kAnyCount, &R::DimensionStart},
    {26, u"#", kEquals, kAnyCount, &R::GroupEnd},
    {27, u"hp", kBeginsWith, AtLeast(3), &R::IndicatedPoint},
    {28, u"hhp", kBeginsWith, kAnyCount, &R::NextEntityPoint},
    {29, u"ci", kEquals, Exactly(4), &R::Circle},
    {30, u"ci", kEquals, AtLeast(8), &R::Arc},
    {31, u"ch cv cs cr co cp ct ck cz c2", kEquals, AtLeast(6), &R::Text},
    {32, u"pt", kEquals, Exactly(3), &R::Point},
    {33, u"pt", kEquals, AtLeast(6), &R::Mark},
    {34, u"BL", kEquals, AtLeast(4), &R::Block},
    {35, u"sl", kEquals, Exactly(5), &R::Solid2},
    {36, u"sl", kEquals, Exactly(7), &R::Solid3},
    {37, u"sl", kEquals, AtLeast(9), &R::Solid4},
    {38, u"sc", kEquals, AtLeast(9), &R::SolidC},
    {39, u"se", kEquals, AtLeast(9), &R::SolidE},
    {40, u"so", kEquals, AtLeast(9), &R::SolidO},
    {41, u"sg", kEquals, AtLeast(9), &R::SolidG},
    {42, u"", kAnyKey, Exactly(4), &R::LineOrDimLine},
};
constexpr size_t kRuleCount = std::size(kRules);
static_assert(kRuleCount == 42);
static_assert([] {
  for (size_t i = 0; i < kRuleCount; ++i) {
    if (kRules[i].number != static_cast<int32_t>(i) + 1) return false;
  }
  return true;
}());

// True when f holds for one of the blank-separated keys.
template <class F>
constexpr bool AnyKey(u16string_view keys, F&& f) {
  while (!keys.empty()) {
    const size_t cut = std::min(keys.find(u' '), keys.size());
    if (f(keys.substr(0, cut))) return true;
    keys.remove_prefix(std::min(cut + 1, keys.size()));
  }
  return false;
}

bool KeyHolds(const Rule& r, u16string_view key) {
  switch (r.test) {
    case kContains:
      return key.find(r.keys) != u16string_view::npos;
    case kEquals:
      return AnyKey(r.keys, [key](u16string_view k) { return key == k; });
    case kBeginsWith:
      return key.starts_with(r.keys);
    case kAnyKey:
      return true;
  }
  return false;
}

// The rules, in table order, that a key beginning with a given character
// can meet: by the character below 128, and one list for all others. A
// line is tested against these only, in the same order as the table.
struct Candidates {
  size_t size = 0;
  std::array<uint8_t, 16> rules{};
};
constexpr size_t kOtherFirst = 128;

constexpr bool MayTake(const Rule& r, size_t first) {
  if (r.test == kContains || r.test == kAnyKey) return true;
  return AnyKey(r.keys, [first](u16string_view k) { return k[0] == first; });
}

constexpr auto kCandidates = [] {
  std::array<Candidates, kOtherFirst + 1> table{};
  for (size_t first = 0; first <= kOtherFirst; ++first) {
    Candidates& c = table[first];
    for (size_t i = 0; i < kRuleCount; ++i) {
      if (MayTake(kRules[i], first)) c.rules[c.size++] = static_cast<uint8_t>(i);
    }
  }
  return table;
}();

// Values of the referenced fields.
template <class... T>
std::tuple<T...> Copies(const std::tuple<T&...>& refs) {
  return std::tuple<T...>(refs);
}

// Cuts an array that reading appended to back to `count` elements and its
// old length; what lies beyond the count is empty again.
template <class Array>
void CutBack(Array& array, int32_t count, size_t length) {
  const size_t keep = count < 0 ? 0 : std::min(static_cast<size_t>(count), length);
  for (size_t i = keep; i < array.size(); ++i) array[i] = {};
  array.resize(length);
  if (length == 0) array.clear();  // releases the storage
}

}  // namespace

void LineReader::Read(u16string_view line) {
  // No key begins with a digit, "-" or ".", as every number here does: a line
  // of four numbers is a line entity (or the line of the dimension being read).
  if (double v[4]; fourNumbers_ && ScanFourDecimals(line, v)) {
    AddLineOrDimLine(v[0], v[1], v[2], v[3]);
    return;
  }
  ReadSplit(line);
}

void LineReader::ReadSplit(u16string_view line) {
  ++report.Lines;
  ReadSplitUnits(line);
}

void LineReader::ReadSplitUnits(u16string_view line) {
  byteLine_ = false;
  fields_.Split(line);
  n_ = fields_.count;
  key_ = fields_.Field(0);
  Dispatch();
}

void LineReader::StartBytes(bool utf8) {
  static constexpr platform::LeadTable kNoLead{};
  utf8_ = utf8;
  lead_ = utf8 ? &kNoLead : &platform::CodePageLeadBytes();
  runs_ = utf8 || platform::CodePageRunsAboveAscii();
}

void LineReader::ReadBytes(std::string_view line) {
  if (double v[4]; fourNumbers_ && ScanFourDecimals(line, v)) {
    AddLineOrDimLine(v[0], v[1], v[2], v[3]);
    return;
  }
  ReadSplitBytes(line);
}

void LineReader::ReadSplitBytes(std::string_view line) {
  ++report.Lines;
  if (!bytes_.Split(line, *lead_, runs_)) {
    // Only its text can be split: the whole line decoded, as the file's
    // decoding gives it.
    lineText_.clear();
    if (utf8_) {
      platform::AppendFromUtf8(lineText_, line);
    } else {
      platform::AppendFromCodePage(lineText_, line);
    }
    ReadSplitUnits(lineText_);
    return;
  }
  byteLine_ = true;
  n_ = bytes_.count;
  Decode(bytes_.Field(0), keyText_);
  key_ = keyText_;
  Dispatch();
}

void LineReader::Dispatch() {
  if (n_ == 1 && key_.empty()) return;
  const uint8_t rule = SearchRule(key_, n_);
  if (rule != kNoRule) {
    (this->*kRules[rule].handle)();
  } else {
    ++report.Unknown;
  }
}

void LineReader::Decode(std::string_view bytes, std::u16string& out) const {
  if (!platform::HasHighByte(bytes)) {
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    return;
  }
  out.clear();
  if (utf8_) {
    platform::AppendFromUtf8(out, bytes);  // the file's reader checked it
  } else {
    platform::AppendFromCodePage(out, bytes);
  }
  std::erase_if(out, [](char16_t c) { return c < u' '; });
}

// A field with a byte from 0x80 up is no number; its decoded text is read
// all the same, as the decoded line's field would be.
double LineReader::ByteDbl(std::string_view f) const {
  // Most fields are plain decimals, read here as TextToFloat reads them.
  const char* p = f.data();
  const char* const end = p + f.size();
  if (double plain; plainDecimal_ && MyFunc::plain::ScanDecimal(p, end, plain) && p == end) {
    return plain;
  }
  const double v = MyFunc::bytes::TextToFloat(f);
  if (v != 0 || !platform::HasHighByte(f)) return v;
  std::u16string text;
  Decode(f, text);
  return MyFunc::TextToFloat(text);
}

int32_t LineReader::ByteNum(std::string_view f) const {
  const int32_t v = MyFunc::bytes::TextToInt(f);
  if (v != 0 || !platform::HasHighByte(f)) return v;
  std::u16string text;
  Decode(f, text);
  return MyFunc::TextToInt(text);
}

u16string_view LineReader::Text(int32_t k) {
  if (!byteLine_) return fields_.Field(k);
  Decode(bytes_.Field(k), text_);
  return text_;
}

uint8_t LineReader::SearchRule(u16string_view key, int32_t n) {
  static_assert(kRuleCount < kNoRule);
  const size_t first = key.empty() || key[0] >= kOtherFirst ? kOtherFirst : key[0];
  const Candidates& c = kCandidates[first];
  for (size_t i = 0; i < c.size; ++i) {
    const Rule& r = kRules[c.rules[i]];
    if (n >= r.count.least && n <= r.count.most && KeyHolds(r, key)) return c.rules[i];
  }
  return kNoRule;
}

void TJGdata::ReadTempLine(u16string_view line) {
  LineReader(*this).Read(line);
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  TReadReport& report = readReport_;
  report = {};
  // What reading changes, to be put back when the file cannot be read to its
  // end: every field but the output and polyline buffers and the colours of
  // the in-memory operations. The entity arrays are only appended to, so
  // they are cut back to their counts and lengths.
  auto fields = [this] {
    return std::tie(
        w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid, w_FlgMjs, w_FlgMbs, w_FlgFont, w_FlgPCol,
        w_FlgSCol, w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Mjs, w_MjsW, w_MjsH, w_MjsD,
        w_MjsC, w_Mbs, w_Font, w_Attr, w_CrvNo, w_CrvFl, w_DimFl, w_PtCol, w_SlCol, Jikukaku,
        ZumenFile, LGrpScale, ZumenXsize, ZumenYsize, Mojisyu, RGB, Zusun, AreaX1, AreaY1, AreaX2,
        AreaY2, CurLGrp, CurLay, CurCol, CurLtp, CurWid, CurMjs, CurMjsW, CurMjsH, CurMjsD, CurMjsC,
        CurFont, IPoints, IPointN, WidF, LGrpStat, LGrpName, LayStat, LayName, EntSunLine, EntN,
        EntLineN, EntCircN, EntArcN, EntTextN, EntPntN, EntMarkN, EntDimN, EntBlkN, EntSld2N,
        EntSld3N, EntSld4N, EntSldCN, EntSldEN, EntSldON, EntSldGN);
  };
  auto forEachArray = [this](auto&& f) {
    f(EntNo, EntN), f(EntLine, EntLineN), f(EntCirc, EntCircN), f(EntArc, EntArcN);
    f(EntText, EntTextN), f(EntPnt, EntPntN), f(EntMark, EntMarkN), f(EntDim, EntDimN);
    f(EntBlk, EntBlkN), f(EntSld2, EntSld2N), f(EntSld3, EntSld3N), f(EntSld4, EntSld4N);
    f(EntSldC, EntSldCN), f(EntSldE, EntSldEN), f(EntSldO, EntSldON), f(EntSldG, EntSldGN);
  };
  std::array<size_t, 16> lengths{};
  size_t k = 0;
  forEachArray([&](const auto& array, int32_t) { lengths[k++] = array.size(); });

  using platform::TextRead;
  platform::TextEncoding encoding = platform::TextEncoding::CodePage;
  TextRead read = TextRead::kFailed;
  try {
    if (!MyFunc::FileExistsSafe(fn)) return false;
    auto saved = Copies(fields());
    try {
      const auto reader = std::make_unique<LineReader>(*this);
      read = ReadLinesAhead(fn, encoding, *reader);
      report = reader->report;
    } catch (...) {
      read = TextRead::kFailed;  // a line did not fit in memory
    }
    if (read != TextRead::kRead) fields() = std::move(saved);
  } catch (...) {
    report = {};
    return false;  // nothing was read
  }
  // A UTF-8 file with an invalid sequence has no lines: what the lines read
  // before it did goes, as after a failed read, but the file was read.
  if (read != TextRead::kRead) {
    k = 0;
    forEachArray([&](auto& array, int32_t count) { CutBack(array, count, lengths[k++]); });
    report = {};
    if (read == TextRead::kFailed) return false;
    report.Undecodable = true;
  }
  report.Read = true;
  MojiCode = encoding == platform::TextEncoding::Utf8;
  return true;
}

TJGdata::TReadReport TJGdata::ReadReport() const {
  return readReport_;
}

}  // namespace JwwGaibu
