// Private: how the attribute commands (S_) and the in-memory attributes (A_)
// read their arguments, so that what is sent and what is added agree. The
// mode-1 number mappings are TJGdata::ConvCol and ConvLtp.
#pragma once

#include <cstdint>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu::attr {

// -1 stands for the host's current width; outside 0 to 30000 gives 0.
inline int32_t Width(const TJGdata& g, int32_t wid) {
  if (wid == -1) wid = g.CurWid;
  return wid < 0 || wid > 30000 ? 0 : wid;
}

// A text kind with its free size and colour.
struct TextKind {
  int32_t mjs;
  double mw, mh, md;
  int32_t col;
};

// A kind outside 0 to 10 stands for the host's current one; when that is the
// free size (0), the host's current free size and colour replace the given.
inline TextKind TextKindOf(const TJGdata& g, TextKind k) {
  if (k.mjs >= 0 && k.mjs <= 10) return k;
  k.mjs = g.CurMjs;
  if (k.mjs == 0) k = {0, g.CurMjsW, g.CurMjsH, g.CurMjsD, g.CurMjsC};
  return k;
}

// Outside 0 to 8 gives 0.
inline int32_t MbsCode(int32_t mbs) {
  return mbs < 0 || mbs > 8 ? 0 : mbs;
}

// An empty name or "<>" stands for the host's current font.
inline bool NamesCurrentFont(std::u16string_view fnt) {
  return fnt.empty() || fnt == u"<>";
}

// A solid's RGB value: outside 0 to 16777215 gives 0.
inline int32_t SolidColour(int32_t col) {
  return col < 0 || col > 16777215 ? 0 : col;
}

// Each component outside 0 to 255 counts as 0.
inline int32_t SolidRGB(int32_t r, int32_t g, int32_t b) {
  auto part = [](int32_t v) { return v < 0 || v > 255 ? 0 : v; };
  return part(r) + part(g) * 256 + part(b) * 65536;
}

// The attribute bits 1, 2, 4, 8 and 16 of `att`; 8 ("z4") only while 16
// ("z5") is clear.
inline int32_t AttrBits(int32_t att) {
  int32_t bits = att & (1 | 2 | 4 | 16);
  if ((att & 8) != 0 && (att & 16) == 0) bits |= 8;
  return bits;
}

}  // namespace JwwGaibu::attr
