// Header lines: the drawing's settings (file name, axis angle, scales, sheet
// size, the ten text kinds, area, colour table) and the indicated points.
#include <algorithm>
#include <string_view>

#include "exchange/LineReader.h"

namespace JwwGaibu {

using std::u16string_view;

// The key without its first five characters, wherever "file=" stands.
void LineReader::FileName() {
  g_.ZumenFile.assign(Rest(5));
}

void LineReader::AxisAngle() {
  g_.Jikukaku = Dbl(1);
}

void LineReader::GroupScales() {
  for (int32_t grp = 0; grp < 16; ++grp) g_.LGrpScale[static_cast<size_t>(grp)] = Dbl(grp + 1);
}

void LineReader::SheetSize() {
  g_.ZumenXsize = Dbl(1);
  g_.ZumenYsize = Dbl(2);
}

// "hcw" widths, "hch" heights, "hcd" spacings, "hcc" colours.
void LineReader::TextKindSizes() {
  const char16_t which = key_[2];
  for (int32_t k = 1; k <= 10; ++k) {
    TJwwMojisyu& m = g_.Mojisyu[static_cast<size_t>(k)];
    if (which == u'w') {
      m.mw = Dbl(k);
    } else if (which == u'h') {
      m.mh = Dbl(k);
    } else if (which == u'd') {
      m.md = Dbl(k);
    } else {
      m.mc = Num(k);
    }
  }
}

void LineReader::DrawingScaled() {
  g_.Zusun = true;
}

void LineReader::AreaCorners() {
  g_.AreaX1 = Dbl(1);
  g_.AreaY1 = Dbl(2);
  g_.AreaX2 = Dbl(3);
  g_.AreaY2 = Dbl(4);
}

// As many values as the line has, up to the table's size.
void LineReader::ColourTable() {
  const int32_t last = std::min<int32_t>(n_ - 1, static_cast<int32_t>(g_.RGB.size()));
  for (int32_t k = 1; k <= last; ++k) g_.RGB[static_cast<size_t>(k - 1)] = Num(k);
}

// "hp", the point's number and a suffix: the last of "-", "ln", "ci", "ch"
// found (in that order) ends the number and gives the point's kind.
void LineReader::IndicatedPoint() {
  static constexpr u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
  u16string_view digits = Rest(2);
  int32_t sta = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const size_t p = key_.find(kSuffixes[i]);
    if (p != u16string_view::npos) {
      digits = key_.substr(2, p - 2);
      sta = i + 1;
    }
  }
  const int32_t no = MyFunc::TextToInt(digits);
  if (no < 1 || no > 99 || static_cast<size_t>(no) >= g_.IPoints.size()) return;
  TJwwIndPoint& ip = g_.IPoints[static_cast<size_t>(no)];
  ip.flg = true;
  ip.x = Dbl(1);
  ip.y = Dbl(2);
  ip.sta = sta;
  ++g_.IPointN;
}

// "hhp", the number of the point the next entity carries, and a suffix.
void LineReader::NextEntityPoint() {
  size_t len = key_.size();
  for (const u16string_view suffix :
       {u16string_view(u"ln"), u16string_view(u"ci"), u16string_view(u"ch")}) {
    const size_t p = key_.find(suffix);
    if (p != u16string_view::npos && p >= 3) len = p - 3;
  }
  g_.w_IPNo = MyFunc::TextToInt(key_.substr(3, len));
}

}  // namespace JwwGaibu
