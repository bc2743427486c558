// Reading JWC_TEMP.TXT: the file, the line tokeniser and the handlers of the
// header, attribute and entity lines, matched in a fixed order.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange/ReadScratch.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace JwwGaibu {

namespace {

using std::u16string_view;

// Solid points closer than this in both coordinates are one point.
constexpr double kSolidTolerance = 1e-12;

struct Point {
  double x, y;
};

bool SamePoint(Point a, Point b) {
  return std::fabs(a.x - b.x) <= kSolidTolerance && std::fabs(a.y - b.y) <= kSolidTolerance;
}

// The one character at `pos` read as a hexadecimal digit; 0 when absent or no digit.
int32_t HexDigitAt(u16string_view key, size_t pos) {
  if (key.size() <= pos) return 0;
  const char16_t text[2] = {u'$', key[pos]};
  return MyFunc::TextToInt(u16string_view(text, 2));
}

// Number of a text key ("ch" 0 ... "c2" 9), -1 for none.
int32_t TextKeyNo(u16string_view key) {
  constexpr u16string_view kSecond = u"hvsroptkz2";
  if (key.size() != 2 || key[0] != u'c') return -1;
  const size_t p = kSecond.find(key[1]);
  return p == u16string_view::npos ? -1 : static_cast<int32_t>(p);
}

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

void ReadScratch::SplitByCopy(u16string_view line) {
  if (chars.size() < line.size()) chars.resize(line.size());
  char16_t* out = chars.data();
  base = out;
  size_t len = 0;
  int32_t field = 0;
  begin[0] = 0;
  bool splitting = true;
  for (const char16_t c : line) {
    if (splitting) {
      if (c == u'"') {
        splitting = false;
        continue;
      }
      if (c == u'=') {
        out[len++] = c;
        splitting = false;
        continue;
      }
      if (c == u' ' || c == u'\t') {
        if (len != begin[field]) {
          if (field == kMaxFields - 1) break;  // no room for another field
          end[field] = len;
          begin[++field] = len;
        }
        continue;
      }
    }
    if (c < u' ') continue;
    out[len++] = c;
  }
  end[field] = len;
  count = field + 1;
}

namespace {

// Character classes while splitting; everything from "@" up is ordinary.
enum : uint8_t { kOrdinary, kSeparator, kControl, kQuote, kEquals };
constexpr std::array<uint8_t, 64> kSplitClass = [] {
  std::array<uint8_t, 64> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = kControl;
  t[u' '] = kSeparator;
  t[u'\t'] = kSeparator;
  t[u'"'] = kQuote;
  t[u'='] = kEquals;
  return t;
}();

uint8_t SplitClass(char16_t c) {
  return c < 64 ? kSplitClass[c] : uint8_t{kOrdinary};
}

bool HasControl(const char16_t* p, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (p[i] < u' ') return true;
  }
  return false;
}

// The usual entity line, four plain decimals separated by blanks, read
// without splitting: the values are those that splitting and TextToFloat
// give. False for any other line, which the general path then reads.
bool ScanFourDecimals(u16string_view line, double (&v)[4]) {
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (p == end || *p != u' ') return false;
      while (p != end && *p == u' ') ++p;
    }
    if (!MyFunc::ScanPlainDecimal(p, end, v[k])) return false;
  }
  return p == end;
}

}  // namespace

// Fields are found in the line itself. Only a character dropped from inside
// a field (a control character, or a quote after the field's first
// character) needs the copying split.
void ReadScratch::Split(u16string_view line) {
  const char16_t* p = line.data();
  const size_t n = line.size();
  base = p;
  size_t field = 0;
  size_t i = 0;
  for (;;) {
    // Between fields: blanks and control characters are skipped.
    uint8_t kind = kSeparator;
    while (i < n && ((kind = SplitClass(p[i])) == kSeparator || kind == kControl)) ++i;
    if (i == n) {  // the current field stays empty
      begin[field] = end[field] = n;
      break;
    }
    if (kind == kQuote || kind == kEquals) {
      // The rest of the line is the field; a quote is dropped.
      const size_t from = kind == kQuote ? i + 1 : i;
      if (HasControl(p, from, n)) return SplitByCopy(line);
      begin[field] = from;
      end[field] = n;
      break;
    }
    const size_t start = i;
    while (i < n && (kind = SplitClass(p[i])) == kOrdinary) ++i;
    if (i < n && kind == kEquals) {
      if (HasControl(p, i, n)) return SplitByCopy(line);
      begin[field] = start;
      end[field] = n;
      break;
    }
    if (i < n && kind != kSeparator) return SplitByCopy(line);
    begin[field] = start;
    end[field] = i;
    if (i == n || field == kMaxFields - 1) break;  // no room for another field
    ++field;
    ++i;
  }
  count = static_cast<int32_t>(field) + 1;
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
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

  platform::TextEncoding encoding = platform::TextEncoding::CodePage;
  bool read = false;
  try {
    if (!MyFunc::FileExistsSafe(fn)) return false;
    auto saved = Copies(fields());
    try {
      read = platform::ReadTextFileLines(fn, encoding,
                                         [this](u16string_view line) { ReadTempLine(line); });
    } catch (...) {
      read = false;  // a line did not fit in memory
    }
    if (!read) fields() = std::move(saved);
  } catch (...) {
    return false;  // nothing was read
  }
  if (!read) {
    k = 0;
    forEachArray([&](auto& array, int32_t count) { CutBack(array, count, lengths[k++]); });
    return false;
  }
  MojiCode = encoding == platform::TextEncoding::Utf8;
  return true;
}

void TJGdata::ReadTempLine(u16string_view line) {
  // No key begins with a digit, "-" or ".", as every number here does: a line
  // of four numbers is a line entity (or the line of the dimension being read).
  if (double v[4]; ScanFourDecimals(line, v)) {
    AddLineOrDimLine(v[0], v[1], v[2], v[3]);
    return;
  }
  ReadScratch& s = *scratch_;
  s.Split(line);
  const int32_t n = s.count;
  const u16string_view key = s.Field(0);
  if (n == 1 && key.empty()) return;

  auto field = [&s](int32_t k) { return s.Field(k); };
  auto dbl = [&s](int32_t k) { return MyFunc::TextToFloat(s.Field(k)); };
  auto num = [&s](int32_t k) { return MyFunc::TextToInt(s.Field(k)); };
  auto rest = [key](size_t from) { return key.substr(from); };  // key length >= from
  auto numAfter = [key](size_t from) { return MyFunc::TextToInt(key.substr(from)); };

  auto append = [this](int32_t kind, auto& array, int32_t& count) -> auto& {
    return AppendEntity(kind, array, count);
  };
  auto close = [this] {
    w_Attr = 0;
    w_IPNo = 0;
    w_CrvFl = false;
    w_DimFl = false;
  };
  auto fillText = [&](TJwwEntText& t, int32_t no) {
    t.no = no;
    FillTextAttrs(t);
    t.x1 = dbl(1);
    t.y1 = dbl(2);
    t.x2 = dbl(3);
    t.y2 = dbl(4);
    t.st.assign(field(5));
  };
  auto solid2 = [&](Point a, Point b) {
    TJwwEntSld2& e = append(kEntSld2, EntSld2, EntSld2N);
    e.Color = w_SlCol;
    e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
    close();
  };
  auto solid3 = [&](Point a, Point b, Point c) {
    TJwwEntSld3& e = append(kEntSld3, EntSld3, EntSld3N);
    e.Color = w_SlCol;
    e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y, e.x3 = c.x, e.y3 = c.y;
    close();
  };
  auto solidArc = [&](auto& e) {
    e.Color = w_SlCol;
    e.cx = dbl(1), e.cy = dbl(2), e.cr = dbl(3), e.he = dbl(4);
    e.ka = dbl(5), e.sa = dbl(6), e.da = dbl(7);
  };
  // Layer group or layer line: one hexadecimal digit after the key.
  auto layerValue = [key] {
    const int32_t v = HexDigitAt(key, 2);
    return v < 0 || v > 15 ? 0 : v;
  };
  auto setCurrent = [](bool& flag, int32_t& cur, int32_t v) {
    if (flag) {
      cur = v;
      flag = false;
    }
  };
  // Layer and group names: the rest of the key, then a blank and each field.
  auto joinedName = [&](size_t from) {
    std::u16string name(rest(from));
    for (int32_t k = 1; k < n; ++k) {
      name += u' ';
      name += field(k);
    }
    return name;
  };
  auto validLayer = [](int32_t v) { return v >= 0 && v <= 15; };

  // An "=" in field 0 ends the splitting, so only a one-field line can hold "file=".
  if (n == 1 && key.find(u"file=") != u16string_view::npos) {
    ZumenFile.assign(rest(5));
    return;
  }

  switch (key[0]) {
    case u'h':
      if (key == u"hk" && n >= 2) {
        Jikukaku = dbl(1);
        return;
      }
      if (key == u"hs" && n >= 17) {
        for (int32_t g = 0; g < 16; ++g) LGrpScale[static_cast<size_t>(g)] = dbl(g + 1);
        return;
      }
      if (key == u"hzs" && n >= 3) {
        ZumenXsize = dbl(1);
        ZumenYsize = dbl(2);
        return;
      }
      if ((key == u"hcw" || key == u"hch" || key == u"hcd" || key == u"hcc") && n >= 11) {
        for (int32_t k = 1; k <= 10; ++k) {
          TJwwMojisyu& m = Mojisyu[static_cast<size_t>(k)];
          if (key[2] == u'w') {
            m.mw = dbl(k);
          } else if (key[2] == u'h') {
            m.mh = dbl(k);
          } else if (key[2] == u'd') {
            m.md = dbl(k);
          } else {
            m.mc = num(k);
          }
        }
        return;
      }
      if (key == u"hn" && n >= 5) {
        AreaX1 = dbl(1);
        AreaY1 = dbl(2);
        AreaX2 = dbl(3);
        AreaY2 = dbl(4);
        return;
      }
      if (key == u"hrgb" && n >= 9) {
        const int32_t last = std::min<int32_t>(n - 1, static_cast<int32_t>(RGB.size()));
        for (int32_t k = 1; k <= last; ++k) RGB[static_cast<size_t>(k - 1)] = num(k);
        return;
      }
      if (key.starts_with(u"hp") && n >= 3) {
        u16string_view digits = rest(2);
        int32_t sta = 0;
        static constexpr u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
        for (int32_t i = 0; i < 4; ++i) {
          const size_t p = key.find(kSuffixes[i]);
          if (p != u16string_view::npos) {
            digits = key.substr(2, p - 2);
            sta = i + 1;
          }
        }
        const int32_t no = MyFunc::TextToInt(digits);
        if (no >= 1 && no <= 99 && static_cast<size_t>(no) < IPoints.size()) {
          TJwwIndPoint& ip = IPoints[static_cast<size_t>(no)];
          ip.flg = true;
          ip.x = dbl(1);
          ip.y = dbl(2);
          ip.sta = sta;
          ++IPointN;
        }
        return;
      }
      if (key.starts_with(u"hhp")) {
        size_t len = key.size();
        for (const u16string_view suffix :
             {u16string_view(u"ln"), u16string_view(u"ci"), u16string_view(u"ch")}) {
          const size_t p = key.find(suffix);
          if (p != u16string_view::npos && p >= 3) len = p - 3;
        }
        w_IPNo = MyFunc::TextToInt(key.substr(3, len));
        return;
      }
      break;

    case u'b':
      if (key == u"bz") {
        Zusun = true;
        return;
      }
      break;

    case u'l':
      if (key.starts_with(u"lgn")) {
        if (validLayer(w_LGrp) && static_cast<size_t>(w_LGrp) < LGrpName.size()) {
          LGrpName[static_cast<size_t>(w_LGrp)] = joinedName(3);
        }
        return;
      }
      if (key.starts_with(u"lyn")) {
        const size_t at = static_cast<size_t>(w_LGrp) * 16 + static_cast<size_t>(w_Lay);
        if (validLayer(w_LGrp) && validLayer(w_Lay) && at < LayName.size()) {
          LayName[at] = joinedName(3);
        }
        return;
      }
      if (key.starts_with(u"lg")) {
        const int32_t g = layerValue();
        setCurrent(w_FlgLGrp, CurLGrp, g);
        w_LGrp = g;
        if (n >= 2 && static_cast<size_t>(g) < LGrpStat.size()) {
          LGrpStat[static_cast<size_t>(g)] = num(1);
        }
        w_CrvFl = false;
        return;
      }
      if (key.starts_with(u"ly")) {
        const int32_t y = layerValue();
        setCurrent(w_FlgLay, CurLay, y);
        w_Lay = y;
        const size_t at = static_cast<size_t>(w_LGrp) * 16 + static_cast<size_t>(y);
        if (n >= 2 && validLayer(w_LGrp) && at < LayStat.size()) LayStat[at] = num(1);
        w_CrvFl = false;
        return;
      }
      if (key.starts_with(u"lc")) {
        const int32_t c = numAfter(2);
        setCurrent(w_FlgCol, CurCol, c);
        w_Col = c;
        if (c == 10 && n >= 2) w_SlCol = num(1);
        w_CrvFl = false;
        return;
      }
      if (key.starts_with(u"lt")) {
        const int32_t t = numAfter(2);
        setCurrent(w_FlgLtp, CurLtp, t);
        w_Ltp = t;
        w_CrvFl = false;
        return;
      }
      if (key.starts_with(u"lw")) {
        const int32_t w = numAfter(2);
        setCurrent(w_FlgWid, CurWid, w);
        w_Wid = w;
        WidF = true;
        w_CrvFl = false;
        return;
      }
      break;

    case u'c': {
      if (key.starts_with(u"cn$")) {
        if (CurFont.empty()) CurFont.assign(rest(3));
        w_Font = rest(3);
        w_CrvFl = false;
        return;
      }
      if (key.starts_with(u"cn")) {
        const int32_t k = numAfter(2);
        const bool freeSize = k == 0 && n >= 5;
        if (w_FlgMjs) {
          CurMjs = k;
          if (freeSize) {
            CurMjsW = dbl(1);
            CurMjsH = dbl(2);
            CurMjsD = dbl(3);
            CurMjsC = num(4);
          }
          w_FlgMjs = false;
        }
        w_Mjs = k;
        if (freeSize) {
          w_MjsW = dbl(1);
          w_MjsH = dbl(2);
          w_MjsD = dbl(3);
          w_MjsC = num(4);
        }
        w_CrvFl = false;
        return;
      }
      if (key.starts_with(u"cc")) {
        const int32_t m = MyFunc::TextToInt(key.substr(2, 1));
        w_Mbs = m < 0 || m > 8 ? 0 : m;
        w_CrvFl = false;
        return;
      }
      if (key == u"ci" && n == 4) {
        TJwwEntCircle& e = append(kEntCircle, EntCirc, EntCircN);
        e.cx = dbl(1), e.cy = dbl(2), e.cr = dbl(3);
        close();
        return;
      }
      if (key == u"ci" && n >= 8) {
        TJwwEntArc& e = append(kEntArc, EntArc, EntArcN);
        e.cx = dbl(1), e.cy = dbl(2), e.cr = dbl(3);
        e.sa = dbl(4), e.ea = dbl(5), e.he = dbl(6), e.ka = dbl(7);
        close();
        return;
      }
      const int32_t textNo = TextKeyNo(key);
      if (textNo >= 0 && n >= 6) {
        if (w_DimFl && textNo == 2) {
          TJwwEntDim& d = append(kEntDim, EntDim, EntDimN);
          d.lin = EntSunLine;
          d.lin.CrvNo = 0;
          GetWorkAttr(d.txt.att);
          fillText(d.txt, 2);
        } else {
          fillText(append(kEntText, EntText, EntTextN), textNo);
        }
        close();
        return;
      }
      break;
    }

    case u'z':
      if (key.size() == 2 && key[1] >= u'1' && key[1] <= u'5') {
        w_Attr |= 1 << (key[1] - u'1');
        return;
      }
      break;

    case u'p':
      if (key.starts_with(u"pn")) {
        w_PtCol = numAfter(2);
        w_CrvFl = false;
        return;
      }
      if (key == u"pl") {
        ++w_CrvNo;
        w_CrvFl = true;
        w_DimFl = false;
        return;
      }
      if (key == u"pt" && n == 3) {
        TJwwEntPnt& e = append(kEntPnt, EntPnt, EntPntN);
        e.px = dbl(1), e.py = dbl(2);
        e.att.Col = w_PtCol;
        close();
        return;
      }
      if (key == u"pt" && n >= 6) {
        TJwwEntMark& e = append(kEntMark, EntMark, EntMarkN);
        e.px = dbl(1), e.py = dbl(2), e.bai = dbl(3), e.ang = dbl(4);
        e.cod = num(5);
        e.att.Col = w_PtCol;
        close();
        return;
      }
      break;

    case u'm':
      if (key == u"msg") {
        w_DimFl = true;
        w_CrvFl = false;
        return;
      }
      break;

    case u'#':
      if (key.size() == 1) {
        w_CrvFl = false;
        w_DimFl = false;
        return;
      }
      break;

    case u'B':
      if (key == u"BL" && n >= 4) {
        TJwwEntBlk& e = append(kEntBlk, EntBlk, EntBlkN);
        e.px = dbl(1), e.py = dbl(2);
        e.nam.assign(field(3));
        close();
        return;
      }
      break;

    case u's':
      if (key == u"sl" && (n == 5 || n == 7 || n >= 9)) {
        const Point p1{dbl(1), dbl(2)}, p2{dbl(3), dbl(4)};
        if (n == 5) {
          solid2(p1, p2);
          return;
        }
        const Point p3{dbl(5), dbl(6)};
        if (n == 7) {
          if (SamePoint(p1, p2)) {
            solid2(p1, p3);
          } else if (SamePoint(p2, p3)) {
            solid2(p1, p2);
          } else {
            solid3(p1, p2, p3);
          }
          return;
        }
        const Point p4{dbl(7), dbl(8)};
        if (SamePoint(p1, p2) && SamePoint(p1, p3)) {
          solid2(p1, p4);
        } else if (SamePoint(p2, p3) && SamePoint(p2, p4)) {
          solid2(p1, p2);
        } else if (SamePoint(p1, p2) && SamePoint(p3, p4)) {
          solid2(p1, p3);
        } else if (SamePoint(p4, p1) || SamePoint(p4, p2) || SamePoint(p4, p3)) {
          solid3(p1, p2, p3);
        } else if (SamePoint(p3, p1) || SamePoint(p3, p2)) {
          solid3(p1, p2, p4);
        } else if (SamePoint(p2, p1)) {
          solid3(p1, p3, p4);
        } else {
          TJwwEntSld4& e = append(kEntSld4, EntSld4, EntSld4N);
          e.Color = w_SlCol;
          e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
          e.x3 = p3.x, e.y3 = p3.y, e.x4 = p4.x, e.y4 = p4.y;
          close();
        }
        return;
      }
      if (n >= 9 && key.size() == 2) {
        switch (key[1]) {
          case u'c': {
            TJwwEntSldC& e = append(kEntSldC, EntSldC, EntSldCN);
            solidArc(e);
            e.fl = num(8);
            close();
            return;
          }
          case u'e': {
            TJwwEntSldC& e = append(kEntSldE, EntSldE, EntSldEN);
            solidArc(e);
            e.fl = num(8);
            close();
            return;
          }
          case u'o': {
            TJwwEntSldD& e = append(kEntSldO, EntSldO, EntSldON);
            solidArc(e);
            e.ri = dbl(8);
            close();
            return;
          }
          case u'g': {
            TJwwEntSldD& e = append(kEntSldG, EntSldG, EntSldGN);
            solidArc(e);
            e.ri = dbl(8);
            close();
            return;
          }
          default:
            break;
        }
      }
      break;

    default:
      break;
  }

  // Any other line of four fields: a line, or the line of the dimension being read.
  if (n == 4) AddLineOrDimLine(dbl(0), dbl(1), dbl(2), dbl(3));
}

void TJGdata::AddLineOrDimLine(double x1, double y1, double x2, double y2) {
  if (w_DimFl) {
    GetWorkAttr(EntSunLine.att);
    EntSunLine.CrvNo = 0;
    EntSunLine.x1 = x1, EntSunLine.y1 = y1, EntSunLine.x2 = x2, EntSunLine.y2 = y2;
  } else {
    TJwwEntLine& e = AppendEntity(kEntLine, EntLine, EntLineN);
    e.CrvNo = w_CrvFl ? w_CrvNo : 0;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
  }
  w_Attr = 0;
  w_IPNo = 0;
}

}  // namespace JwwGaibu
