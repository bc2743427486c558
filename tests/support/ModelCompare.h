// Whole-model comparison for tests: every field of two TJGdata objects, the
// private working state, the arrays' lengths and every element within them.
// And the invariants that must hold whatever an operation left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TJGdataPeer.h"
#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu::test {

// Same length, and the first differing element (if any) reported by index.
template <class Array>
void ExpectSameArray(const char* name, const Array& want, const Array& got) {
  // A fatal assertion leaves just this helper, so unequal lengths skip the loop, which would read
  // past the end of a shorter got, and the caller goes on to its next array.
  ASSERT_EQ(want.size(), got.size()) << name << " length";
  for (size_t i = 0; i < want.size(); ++i) {
    if (!(want[i] == got[i])) {
      ADD_FAILURE() << name << "[" << i << "] differs";
      // Stopping at the first difference keeps one shifted element from producing a failure for
      // everything behind it.
      return;
    }
  }
}

// Neither object is changed; the references are non-const because the accessors of TJGdataPeer
// take a plain TJGdata&. Single fields use EXPECT, so one run names all that differ, and the
// arrays follow in the same way through ExpectSameArray.
inline void ExpectSameModel(TJGdata& want, TJGdata& got) {
  using P = TJGdataPeer;
// The values are compared inside EXPECT_TRUE, so a field's type needs an operator== but no way to
// be printed; the stringized name tells which field differs.
#define K418_SAME_PRIVATE(f) EXPECT_TRUE(P::f(want) == P::f(got)) << #f;
  K418_SAME_PRIVATE(w_FlgLGrp)
  K418_SAME_PRIVATE(w_FlgLay)
  K418_SAME_PRIVATE(w_FlgCol)
  K418_SAME_PRIVATE(w_FlgLtp)
  K418_SAME_PRIVATE(w_FlgWid)
  K418_SAME_PRIVATE(w_FlgMjs)
  K418_SAME_PRIVATE(w_FlgMbs)
  K418_SAME_PRIVATE(w_FlgFont)
  K418_SAME_PRIVATE(w_FlgPCol)
  K418_SAME_PRIVATE(w_FlgSCol)
  K418_SAME_PRIVATE(w_IPNo)
  K418_SAME_PRIVATE(w_LGrp)
  K418_SAME_PRIVATE(w_Lay)
  K418_SAME_PRIVATE(w_Col)
  K418_SAME_PRIVATE(w_Ltp)
  K418_SAME_PRIVATE(w_Wid)
  K418_SAME_PRIVATE(w_Mjs)
  K418_SAME_PRIVATE(w_MjsW)
  K418_SAME_PRIVATE(w_MjsH)
  K418_SAME_PRIVATE(w_MjsD)
  K418_SAME_PRIVATE(w_MjsC)
  K418_SAME_PRIVATE(w_Mbs)
  K418_SAME_PRIVATE(w_Font)
  K418_SAME_PRIVATE(w_Attr)
  K418_SAME_PRIVATE(w_CrvNo)
  K418_SAME_PRIVATE(w_CrvFl)
  K418_SAME_PRIVATE(w_DimFl)
  K418_SAME_PRIVATE(w_PtCol)
  K418_SAME_PRIVATE(w_SlCol)
#undef K418_SAME_PRIVATE
#define K418_SAME(f) EXPECT_TRUE(want.f == got.f) << #f;
  K418_SAME(MojiCode)
  K418_SAME(Jikukaku)
  K418_SAME(ZumenFile)
  K418_SAME(LGrpScale)
  K418_SAME(ZumenXsize)
  K418_SAME(ZumenYsize)
  K418_SAME(Mojisyu)
  K418_SAME(RGB)
  K418_SAME(Zusun)
  K418_SAME(AreaX1)
  K418_SAME(AreaY1)
  K418_SAME(AreaX2)
  K418_SAME(AreaY2)
  K418_SAME(CurLGrp)
  K418_SAME(CurLay)
  K418_SAME(CurCol)
  K418_SAME(CurLtp)
  K418_SAME(CurWid)
  K418_SAME(CurMjs)
  K418_SAME(CurMjsW)
  K418_SAME(CurMjsH)
  K418_SAME(CurMjsD)
  K418_SAME(CurMjsC)
  K418_SAME(CurFont)
  K418_SAME(IPoints)
  K418_SAME(IPointN)
  K418_SAME(WidF)
  K418_SAME(LGrpStat)
  K418_SAME(LGrpName)
  K418_SAME(LayStat)
  K418_SAME(LayName)
  K418_SAME(EntN)
  K418_SAME(EntLineN)
  K418_SAME(EntSunLine)
  K418_SAME(EntCircN)
  K418_SAME(EntArcN)
  K418_SAME(EntTextN)
  K418_SAME(EntPntN)
  K418_SAME(EntMarkN)
  K418_SAME(EntDimN)
  K418_SAME(EntBlkN)
  K418_SAME(EntSld2N)
  K418_SAME(EntSld3N)
  K418_SAME(EntSld4N)
  K418_SAME(EntSldCN)
  K418_SAME(EntSldEN)
  K418_SAME(EntSldON)
  K418_SAME(EntSldGN)
  K418_SAME(t_MemN)
  K418_SAME(t_PLineN)
  K418_SAME(t_PLine)
  K418_SAME(aCol)
  K418_SAME(aSCol)
#undef K418_SAME
#define K418_SAME_ARRAY(f) ExpectSameArray(#f, want.f, got.f);
  K418_SAME_ARRAY(EntNo)
  K418_SAME_ARRAY(EntLine)
  K418_SAME_ARRAY(EntCirc)
  K418_SAME_ARRAY(EntArc)
  K418_SAME_ARRAY(EntText)
  K418_SAME_ARRAY(EntPnt)
  K418_SAME_ARRAY(EntMark)
  K418_SAME_ARRAY(EntDim)
  K418_SAME_ARRAY(EntBlk)
  K418_SAME_ARRAY(EntSld2)
  K418_SAME_ARRAY(EntSld3)
  K418_SAME_ARRAY(EntSld4)
  K418_SAME_ARRAY(EntSldC)
  K418_SAME_ARRAY(EntSldE)
  K418_SAME_ARRAY(EntSldO)
  K418_SAME_ARRAY(EntSldG)
#undef K418_SAME_ARRAY
  ASSERT_EQ(want.t_Mem.size(), got.t_Mem.size()) << "t_Mem length";
  // t_Mem is compared through Bytes(i) instead of an element operator. The assertion in the loop
  // leaves the whole function, which skips nothing because this is the last comparison.
  for (size_t i = 0; i < want.t_Mem.size(); ++i) {
    ASSERT_EQ(want.t_Mem.Bytes(i), got.t_Mem.Bytes(i)) << "t_Mem[" << i << "]";
  }
}

// Counts within their arrays, lengths by the block rule, EntN the sum of the
// counts, and every index entry naming an element of its kind in order.
inline void ExpectConsistent(const TJGdata& g) {
  // Checks one count against its array: 1 or 1000 elements fit a length of 1000, while 1001 need
  // at least 2000. Spare whole blocks are accepted, so a count of 1 with a length of 2000 passes
  // as well.
  auto blockLength = [](const char* name, int32_t count, size_t length) {
    EXPECT_GE(count, 0) << name;
    EXPECT_LE(static_cast<size_t>(count), length) << name;
    EXPECT_EQ(length % 1000, 0u) << name;
    // The checks above would let a count of 0 pass with a length of 1000, so an empty kind is
    // separately required to hold no block.
    if (count == 0) {
      EXPECT_EQ(length, 0u) << name;
    }
  };
  // The 0 in front makes the kind number 1 to 15 the index. The order must match that of lengths
  // below, or a count is checked against another kind's array.
  const int32_t counts[] = {0,          g.EntLineN, g.EntCircN, g.EntArcN,  g.EntTextN, g.EntPntN,
                            g.EntMarkN, g.EntDimN,  g.EntBlkN,  g.EntSld2N, g.EntSld3N, g.EntSld4N,
                            g.EntSldCN, g.EntSldEN, g.EntSldON, g.EntSldGN};
  const size_t lengths[] = {0,
                            g.EntLine.size(),
                            g.EntCirc.size(),
                            g.EntArc.size(),
                            g.EntText.size(),
                            g.EntPnt.size(),
                            g.EntMark.size(),
                            g.EntDim.size(),
                            g.EntBlk.size(),
                            g.EntSld2.size(),
                            g.EntSld3.size(),
                            g.EntSld4.size(),
                            g.EntSldC.size(),
                            g.EntSldE.size(),
                            g.EntSldO.size(),
                            g.EntSldG.size()};
  int32_t sum = 0;
  for (int kind = 1; kind <= 15; ++kind) {
    blockLength(("kind " + std::to_string(kind)).c_str(), counts[kind], lengths[kind]);
    sum += counts[kind];
  }
  blockLength("EntNo", g.EntN, g.EntNo.size());
  blockLength("t_Mem", g.t_MemN, g.t_Mem.size());
  EXPECT_EQ(g.EntN, sum);
  // Holds the element index expected next for each kind. Entries (yn, no) of (1,0), (2,0), (1,1)
  // pass, while a first entry of (1,1) fails because next[1] is still 0.
  int32_t next[16] = {};
  // The second bound is needed because an EntN beyond the array has so far raised a nonfatal
  // failure, and the loop would otherwise read past the end.
  for (int32_t i = 0; i < g.EntN && static_cast<size_t>(i) < g.EntNo.size(); ++i) {
    const TJwwEntNo& e = g.EntNo[static_cast<size_t>(i)];
    // This must be fatal and come first, since yn indexes next on the following line.
    ASSERT_TRUE(e.yn >= 1 && e.yn <= 15) << "EntNo[" << i << "]";
    ASSERT_EQ(e.no, next[e.yn]++) << "EntNo[" << i << "]";
  }
  // t_PLine has no spare room: its length is the count itself, not a multiple of 1000.
  EXPECT_EQ(static_cast<size_t>(g.t_PLineN), g.t_PLine.size());
}

}  // namespace JwwGaibu::test
