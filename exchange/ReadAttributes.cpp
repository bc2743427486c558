// Attribute lines: layer and group names and states, the working attributes
// that the next entities take and, from the first line of each kind, the
// host's current attributes. The lines that change a line attribute end a
// curve.
#include <string>
#include <string_view>

#include "exchange/AttrRules.h"
#include "exchange/LineReader.h"

namespace JwwGaibu {

namespace {

// The first line of a kind carries the host's current value.
void SetCurrent(bool& first, int32_t& current, int32_t v) {
  if (first) {
    current = v;
    first = false;
  }
}

bool ValidLayer(int32_t v) {
  return v >= 0 && v <= 15;
}

// Layer group or layer: one hexadecimal digit after the two-letter key; 0
// when absent or no digit.
int32_t LayerDigit(std::u16string_view key) {
  if (key.size() <= 2) return 0;
  const char16_t text[2] = {u'$', key[2]};
  const int32_t v = MyFunc::TextToInt(std::u16string_view(text, 2));
  return ValidLayer(v) ? v : 0;
}

}  // namespace

// A name line: the rest of the key after its three letters, then a blank
// and each further field.
std::u16string LineReader::JoinedName() {
  std::u16string name(Rest(3));
  for (int32_t k = 1; k < n_; ++k) {
    name += u' ';
    name += Text(k);
  }
  return name;
}

void LineReader::GroupName() {
  const int32_t grp = g_.w_LGrp;
  if (ValidLayer(grp) && static_cast<size_t>(grp) < g_.LGrpName.size()) {
    g_.LGrpName[static_cast<size_t>(grp)] = JoinedName();
  }
}

void LineReader::LayerName() {
  const size_t at = static_cast<size_t>(g_.w_LGrp) * 16 + static_cast<size_t>(g_.w_Lay);
  if (ValidLayer(g_.w_LGrp) && ValidLayer(g_.w_Lay) && at < g_.LayName.size()) {
    g_.LayName[at] = JoinedName();
  }
}

void LineReader::Group() {
  const int32_t grp = LayerDigit(key_);
  SetCurrent(g_.w_FlgLGrp, g_.CurLGrp, grp);
  g_.w_LGrp = grp;
  if (n_ >= 2 && static_cast<size_t>(grp) < g_.LGrpStat.size()) {
    g_.LGrpStat[static_cast<size_t>(grp)] = Num(1);
  }
  g_.w_CrvFl = false;
}

void LineReader::Layer() {
  const int32_t lay = LayerDigit(key_);
  SetCurrent(g_.w_FlgLay, g_.CurLay, lay);
  g_.w_Lay = lay;
  const size_t at = static_cast<size_t>(g_.w_LGrp) * 16 + static_cast<size_t>(lay);
  if (n_ >= 2 && ValidLayer(g_.w_LGrp) && at < g_.LayStat.size()) g_.LayStat[at] = Num(1);
  g_.w_CrvFl = false;
}

// Colour 10 is a solid's RGB colour, given in the second field.
void LineReader::Colour() {
  const int32_t col = NumAfter(2);
  SetCurrent(g_.w_FlgCol, g_.CurCol, col);
  g_.w_Col = col;
  if (col == 10 && n_ >= 2) g_.w_SlCol = Num(1);
  g_.w_CrvFl = false;
}

void LineReader::LineType() {
  const int32_t ltp = NumAfter(2);
  SetCurrent(g_.w_FlgLtp, g_.CurLtp, ltp);
  g_.w_Ltp = ltp;
  g_.w_CrvFl = false;
}

// Widths are sent back only when the host has sent one.
void LineReader::Width() {
  const int32_t wid = NumAfter(2);
  SetCurrent(g_.w_FlgWid, g_.CurWid, wid);
  g_.w_Wid = wid;
  g_.WidF = true;
  g_.w_CrvFl = false;
}

// The first font line that names a font is the host's current font.
void LineReader::Font() {
  if (g_.CurFont.empty()) g_.CurFont.assign(Rest(3));
  g_.w_Font = Rest(3);
  g_.w_CrvFl = false;
}

// Text kind 0 is a free size, given with its colour in fields 1 to 4; a
// line with fewer fields keeps the free size there was.
void LineReader::TextKind() {
  const int32_t mjs = NumAfter(2);
  const bool freeSize = mjs == 0 && n_ >= 5;
  auto readFreeSize = [&](double& w, double& h, double& d, int32_t& col) {
    w = Dbl(1);
    h = Dbl(2);
    d = Dbl(3);
    col = Num(4);
  };
  if (g_.w_FlgMjs) {
    g_.CurMjs = mjs;
    if (freeSize) readFreeSize(g_.CurMjsW, g_.CurMjsH, g_.CurMjsD, g_.CurMjsC);
    g_.w_FlgMjs = false;
  }
  g_.w_Mjs = mjs;
  if (freeSize) readFreeSize(g_.w_MjsW, g_.w_MjsH, g_.w_MjsD, g_.w_MjsC);
  g_.w_CrvFl = false;
}

// One digit after the key; outside 0 to 8 gives 0.
void LineReader::MbsCode() {
  g_.w_Mbs = attr::MbsCode(MyFunc::TextToInt(key_.substr(2, 1)));
  g_.w_CrvFl = false;
}

// "z1" to "z5": bits 1 to 16, collected until the next entity takes them.
void LineReader::AttrBit() {
  g_.w_Attr |= 1 << (key_[1] - u'1');
}

void LineReader::PointColour() {
  g_.w_PtCol = NumAfter(2);
  g_.w_CrvFl = false;
}

}  // namespace JwwGaibu
