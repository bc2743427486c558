// In-memory attribute state: the A_ operations set the working attributes that
// the adders attach to new entities, without writing any line.
#include <cstdint>

#include "exchange/AttrRules.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"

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

// The cast to unsigned turns a negative number into a huge one, so it fails both range tests.
// Number 9 reads kPenColours[8] and 116 reads kExtraColours[15]; 0, 10 to 100 and whatever lies
// above 116 give 0.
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

// Mode 1 sends the number through ConvCol first, so w_Col and aCol both follow the converted
// number; in another mode it is taken as given.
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
  w_Wid = attr::Width(*this, wid);
}

// The five w_Mjs fields come from the result of TextKindOf, not from the arguments, so that they
// stay one matching set. FillTextAttrs uses the size and colour kept here when w_Mjs is outside 1
// to 10.
void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  const attr::TextKind k =
      attr::TextKindOf(*this, {mjs, mw, mh, md, mode == 1 ? ConvCol(col) : col});
  w_MjsW = k.mw;
  w_MjsH = k.mh;
  w_MjsD = k.md;
  w_MjsC = k.col;
  w_Mjs = k.mjs;
  aCol = ColToRGB(k.col);
}

void TJGdata::A_Mbs(int32_t mbs) {
  w_Mbs = attr::MbsCode(mbs);
}

// Storing the name can run out of memory; the exception ends here and leaves its trace in
// incomplete_.
void TJGdata::A_Font(std::u16string_view fnt) try {
  w_Font = attr::NamesCurrentFont(fnt) ? std::u16string_view(CurFont) : fnt;
} catch (...) {
  incomplete_ = true;
}

// aCol is shared with A_Col and A_Mjs, so among these the last call decides it.
void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  w_PtCol = col;
  aCol = ColToRGB(col);
}

void TJGdata::A_SCol(int32_t col) {
  w_SlCol = aSCol = attr::SolidColour(col);
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  w_SlCol = aSCol = attr::SolidRGB(r, g, b);
}

void TJGdata::A_Attr(int32_t att) {
  w_Attr = attr::AttrBits(att);
}

}  // namespace JwwGaibu
