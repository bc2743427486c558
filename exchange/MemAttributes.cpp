// In-memory attribute state: the A_ operations set the working attributes that
// the adders attach to new entities, without writing any line.
#include <cstdint>

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

namespace JwwGaibu {

namespace {

struct RgbEntry {
  uint8_t r, g, b;
};

// Colour numbers 1 to 9.
constexpr RgbEntry kPenColours[9] = {
    {0, 192, 192}, {0, 0, 0},     {0, 192, 0},   {192, 192, 0},   {192, 0, 192},
    {0, 0, 255},   {0, 128, 128}, {255, 0, 128}, {255, 128, 255},
};

// Colour numbers 101 to 116.
constexpr RgbEntry kExtraColours[16] = {
    {0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},     {255, 255, 0}, {255, 0, 255},
    {0, 255, 255}, {0, 0, 0},      {192, 0, 128},   {192, 128, 64},  {255, 128, 0}, {128, 192, 128},
    {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128},
};

int32_t Pack(const RgbEntry& e) {
  return MyFunc::MakeRGB(e.r, e.g, e.b);
}

}  // namespace

int32_t TJGdata::ColToRGB(int32_t col) {
  const uint32_t c = static_cast<uint32_t>(col);
  if (c >= 1 && c <= 9) return Pack(kPenColours[c - 1]);
  if (c >= 101 && c <= 116) return Pack(kExtraColours[c - 101]);
  return 0;
}

void TJGdata::A_LGrp(int32_t lgrp) {
  w_LGrp = lgrp;
}

void TJGdata::A_Lay(int32_t lay) {
  w_Lay = lay;
}

void TJGdata::A_Col(int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  w_Col = col;
  aCol = ColToRGB(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = ConvLtp(ltp);
  w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) {
  if (wid == -1) wid = CurWid;
  if (wid < 0 || wid > 30000) wid = 0;
  w_Wid = wid;
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  if (mjs < 0 || mjs > 10) {
    mjs = CurMjs;
    if (mjs == 0) {
      mw = CurMjsW;
      mh = CurMjsH;
      md = CurMjsD;
      col = CurMjsC;
    }
  }
  w_MjsW = mw;
  w_MjsH = mh;
  w_MjsD = md;
  w_MjsC = col;
  w_Mjs = mjs;
  aCol = ColToRGB(col);
}

void TJGdata::A_Mbs(int32_t mbs) {
  w_Mbs = (mbs < 0 || mbs > 8) ? 0 : mbs;
}

void TJGdata::A_Font(std::u16string_view fnt) try {
  if (fnt.empty() || fnt == u"<>") {
    w_Font = CurFont;
  } else {
    w_Font = fnt;
  }
} catch (...) {
  incomplete_ = true;
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  w_PtCol = col;
  aCol = ColToRGB(col);
}

void TJGdata::A_SCol(int32_t col) {
  if (col < 0 || col > 16777215) col = 0;
  w_SlCol = aSCol = col;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  if (r < 0 || r > 255) r = 0;
  if (g < 0 || g > 255) g = 0;
  if (b < 0 || b > 255) b = 0;
  w_SlCol = aSCol = r + g * 256 + b * 65536;
}

void TJGdata::A_Attr(int32_t att) {
  int32_t bits = att & (1 | 2 | 4 | 16);
  if ((att & 8) != 0 && (att & 16) == 0) bits |= 8;
  w_Attr = bits;
}

}  // namespace JwwGaibu
