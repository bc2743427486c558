// Test access to the private working state of TJGdata.
#pragma once

#include <string_view>

#include "exchange/TJGdataAccess.h"
#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu {

// Opens the private fields and methods of TJGdata to tests through static functions that take the
// object as their first argument and keep no state of their own. Field accessors hand out
// references, and the method wrappers forward their arguments unchanged. Tests reach it by the
// alias TJGdataPeer.
struct detail::TJGdataAccess::Peer {
// The return type auto& keeps the field's own type, arrays included, and binds to the live member,
// so a test can set the state as well as read it.
#define K418_PEER(f)           \
  static auto& f(TJGdata& g) { \
    return g.f;                \
  }
  K418_PEER(w_FlgLGrp)
  K418_PEER(w_FlgLay)
  K418_PEER(w_FlgCol)
  K418_PEER(w_FlgLtp)
  K418_PEER(w_FlgWid)
  K418_PEER(w_FlgMjs)
  K418_PEER(w_FlgMbs)
  K418_PEER(w_FlgFont)
  K418_PEER(w_FlgPCol)
  K418_PEER(w_FlgSCol)
  K418_PEER(w_IPNo)
  K418_PEER(w_LGrp)
  K418_PEER(w_Lay)
  K418_PEER(w_Col)
  K418_PEER(w_Ltp)
  K418_PEER(w_Wid)
  K418_PEER(w_Mjs)
  K418_PEER(w_MjsW)
  K418_PEER(w_MjsH)
  K418_PEER(w_MjsD)
  K418_PEER(w_MjsC)
  K418_PEER(w_Mbs)
  K418_PEER(w_Font)
  K418_PEER(w_Attr)
  K418_PEER(w_CrvNo)
  K418_PEER(w_CrvFl)
  K418_PEER(w_DimFl)
  K418_PEER(w_PtCol)
  K418_PEER(w_SlCol)
  K418_PEER(incomplete_)
#undef K418_PEER

  static void ReadTempLine(TJGdata& g, std::u16string_view line) {
    g.ReadTempLine(line);
  }
  static void AddEntNo(TJGdata& g, int32_t kind, int32_t index) {
    g.AddEntNo(kind, index);
  }
  static void GetWorkAttr(TJGdata& g, TJwwEntAttr& att) {
    g.GetWorkAttr(att);
  }
  static int32_t ConvCol(TJGdata& g, int32_t c) {
    return g.ConvCol(c);
  }
  static int32_t ConvLtp(TJGdata& g, int32_t t) {
    return g.ConvLtp(t);
  }
  static int32_t ColToRGB(TJGdata& g, int32_t c) {
    return g.ColToRGB(c);
  }
};

using TJGdataPeer = detail::TJGdataAccess::Peer;

}  // namespace JwwGaibu
