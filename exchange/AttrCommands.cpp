// Attribute commands: each sends its line only when the value changed since the
// last one sent, or when its force flag is set.
#include <string>
#include <string_view>

#include "exchange/AttrRules.h"
#include "exchange/Writer.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"

namespace JwwGaibu {

namespace {

const std::u16string_view kDefaultFont = u"<ＭＳ ゴシック>";

}  // namespace

// Zero and negative numbers mean the host's current colour, 1 to 9 stay, and from 10 on the
// numbers move up by 91: 10 becomes 101. The S_ commands apply it only when their mode is 1.
int32_t TJGdata::ConvCol(int32_t c) {
  if (c <= 0) return CurCol;
  if (c <= 9) return c;
  // Wraps like 32-bit arithmetic instead of overflowing near the maximum.
  return static_cast<int32_t>(static_cast<uint32_t>(c) + 91u);
}

// Works like ConvCol with one more range: 10 to 18 become 11 to 19, and from 19 on 12 is added, so
// 19 becomes 31.
int32_t TJGdata::ConvLtp(int32_t t) {
  if (t <= 0) return CurLtp;
  if (t <= 9) return t;
  if (t <= 18) return t + 1;
  return static_cast<int32_t>(static_cast<uint32_t>(t) + 12u);
}

// Sends nothing itself. Raising all the flags makes the next command of each kind send its line
// even if its value equals the one set here; S_Col(1, 0) right after this still writes "lc1". It
// also resets the point and solid colours that the A_ adders use, so set those after this call.
void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = SharedText::Static(kDefaultFont);
  w_PtCol = 1;
  w_SlCol = 0;
}

void TJGdata::S_LGrp(int32_t lgrp) try {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  SendBytes(KeyLine::Hex("lg", lgrp).View());
  // Remembered only after the send: if that throws, the old value and the flag stand, and a later
  // call tries again.
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  // The host expects the layer again after a new group.
  w_FlgLay = true;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Lay(int32_t lay) try {
  if (!w_FlgLay && lay == w_Lay) return;
  SendBytes(KeyLine::Hex("ly", lay).View());
  w_Lay = lay;
  w_FlgLay = false;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Col(int32_t col, int32_t mode) try {
  // Converted before the comparison, so w_Col holds the number as sent: S_Col(10, 1) sends and
  // remembers 101.
  if (mode == 1) col = ConvCol(col);
  if (!w_FlgCol && col == w_Col) return;
  SendBytes(KeyLine::Int("lc", col).View());
  w_Col = col;
  w_FlgCol = false;
  w_FlgSCol = false;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) try {
  if (mode == 1) ltp = ConvLtp(ltp);
  if (!w_FlgLtp && ltp == w_Ltp) return;
  SendBytes(KeyLine::Int("lt", ltp).View());
  w_Ltp = ltp;
  w_FlgLtp = false;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Wid(int32_t wid) try {
  // With widths switched off nothing is sent or remembered, so w_Wid and its flag stay as they
  // were.
  if (!WidF) return;
  wid = attr::Width(*this, wid);
  if (!w_FlgWid && wid == w_Wid) return;
  SendBytes(KeyLine::Int("lw", wid).View());
  w_Wid = wid;
  w_FlgWid = false;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) try {
  const attr::TextKind k =
      attr::TextKindOf(*this, {mjs, mw, mh, md, mode == 1 ? ConvCol(col) : col});
  // Sizes count only for kind 0, whose line carries them. For the other kinds the number alone is
  // sent, and w_MjsW to w_MjsC keep the sizes of the last kind 0 line.
  const bool sizeChanged =
      k.mjs == 0 && (k.mw != w_MjsW || k.mh != w_MjsH || k.md != w_MjsD || k.col != w_MjsC);
  if (!w_FlgMjs && k.mjs == w_Mjs && !sizeChanged) return;
  if (k.mjs == 0) {
    std::u16string line;
    line.reserve(64);
    line.append(u"cn0 ");
    MyFunc::AppendFloatText(line, k.mw);
    line.push_back(u' ');
    MyFunc::AppendFloatText(line, k.mh);
    line.push_back(u' ');
    MyFunc::AppendFloatText(line, k.md);
    line.push_back(u' ');
    MyFunc::AppendIntText(line, k.col);
    SendMem(std::move(line));
    w_MjsW = k.mw;
    w_MjsH = k.mh;
    w_MjsD = k.md;
    w_MjsC = k.col;
  } else {
    SendBytes(KeyLine::Int("cn", k.mjs).View());
  }
  w_Mjs = k.mjs;
  w_FlgMjs = false;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Mbs(int32_t mbs) try {
  // Normalised first, so two inputs that give the same code send one line.
  mbs = attr::MbsCode(mbs);
  if (!w_FlgMbs && mbs == w_Mbs) return;
  SendBytes(KeyLine::Int("cc", mbs).View());
  w_Mbs = mbs;
  w_FlgMbs = false;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Font(std::u16string_view fnt) try { SendFont(fnt, nullptr); } catch (...) {
  incomplete_ = true;
}

// Passes the shared text along so that SendFont can assign it to w_Font as it is, which lets a
// later call with the same text compare by pointer.
void TJGdata::S_Font(const SharedText& fnt) try { SendFont(fnt, &fnt); } catch (...) {
  incomplete_ = true;
}

void TJGdata::SendFont(std::u16string_view fnt, const SharedText* shared) {
  if (attr::NamesCurrentFont(fnt)) {
    fnt = CurFont;
    // The name is now CurFont, so the caller's shared text no longer matches it; keeping the
    // pointer would store the wrong name in w_Font.
    shared = nullptr;
  }
  if (!w_FlgFont && fnt == w_Font) return;  // by pointer when shared
  std::u16string line;
  line.reserve(3 + fnt.size());
  line.append(u"cn\"$");
  line.append(fnt);
  // `fnt` may view a buffer line; use it before the buffer grows.
  if (shared != nullptr) {
    w_Font = *shared;
  } else {
    w_Font = fnt;
  }
  w_FlgFont = false;
  SendMem(std::move(line));
}

void TJGdata::S_PCol(int32_t col, int32_t mode) try {
  if (mode == 1) col = ConvCol(col);
  if (!w_FlgPCol && col == w_PtCol) return;
  SendBytes(KeyLine::Int("pn", col).View());
  w_PtCol = col;
  w_FlgPCol = false;
} catch (...) {
  incomplete_ = true;
}

// A solid colour travels as pen colour 10 with a value behind it, "lc10 n", so it shares its state
// with S_Col.
void TJGdata::S_SCol(int32_t col) try {
  col = attr::SolidColour(col);
  // The line is redundant only while colour 10 is still the last one sent. After S_SCol(255),
  // S_Col(2, 0), a second S_SCol(255) is sent again because w_Col is 2.
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
  SendBytes(KeyLine::Int("lc10 ", col).View());
  w_SlCol = col;
  w_FlgSCol = false;
  // Makes S_Col see that the pen colour changed. Without it, S_Col(2, 0), S_SCol(255), S_Col(2, 0)
  // would skip the last line and leave colour 10 in force.
  w_Col = 10;
  w_FlgCol = false;
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) try {
  // Goes through S_SCol as one number, so the same check for repeats applies.
  S_SCol(attr::SolidRGB(r, g, b));
} catch (...) {
  incomplete_ = true;
}

// Keeps no record of what was sent, unlike the commands above: each call writes its lines anew.
// The flags become bits 0 to 4, pass through AttrBits, and each bit left sends its line, in the
// order z1 to z5.
void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) try {
  static constexpr std::string_view kLines[] = {"z1", "z2", "z3", "z4", "z5"};
  const int32_t bits = attr::AttrBits(int32_t{at1} | (int32_t{at2} << 1) | (int32_t{at3} << 2) |
                                      (int32_t{at4} << 3) | (int32_t{at5} << 4));
  for (int32_t k = 0; k < 5; ++k) {
    if (bits & (1 << k)) SendBytes(kLines[k]);
  }
} catch (...) {
  incomplete_ = true;
}

// Takes the flags as a mask: 6 sets the second and third. Bits above the fifth are ignored.
void TJGdata::S_Attr(int32_t att) try {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) try {
  // The comparisons yield bool, which selects the bool overload; passing the integers on unchanged
  // would call this one again without end.
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
} catch (...) {
  incomplete_ = true;
}

}  // namespace JwwGaibu
