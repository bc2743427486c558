// The fast paths against the plain code on arbitrary bytes, with and without
// each byte-order mark. The first byte picks the read's batches and the
// writer's pieces, all small, so that the read's worker hands over every few
// lines; with its top bit chunks of the file a few bytes long, so that every
// byte falls at a chunk's edge somewhere; its bit 6 has the library run as on
// one processor.
// Oracle: the model read, and the file of each echo, are those of the plain
// one-thread code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "exchange/ReadAhead.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/FastPaths.h"
#include "platform/Platform.h"

namespace {

using JwwGaibu::TJGdata;

template <class Array>
bool SameElements(const Array& a, int32_t an, const Array& b, int32_t bn) {
  if (an != bn) return false;
  for (int32_t i = 0; i < an; ++i) {
    if (!(a[static_cast<size_t>(i)] == b[static_cast<size_t>(i)])) return false;
  }
  return true;
}

// Everything the reader fills.
bool SameModel(const TJGdata& a, const TJGdata& b) {
  return a.MojiCode == b.MojiCode && a.Jikukaku == b.Jikukaku && a.ZumenFile == b.ZumenFile &&
         a.LGrpScale == b.LGrpScale && a.ZumenXsize == b.ZumenXsize &&
         a.ZumenYsize == b.ZumenYsize && a.Mojisyu == b.Mojisyu && a.RGB == b.RGB &&
         a.Zusun == b.Zusun && a.AreaX1 == b.AreaX1 && a.AreaY1 == b.AreaY1 &&
         a.AreaX2 == b.AreaX2 && a.AreaY2 == b.AreaY2 && a.CurLGrp == b.CurLGrp &&
         a.CurLay == b.CurLay && a.CurCol == b.CurCol && a.CurLtp == b.CurLtp &&
         a.CurWid == b.CurWid && a.CurMjs == b.CurMjs && a.CurMjsW == b.CurMjsW &&
         a.CurMjsH == b.CurMjsH && a.CurMjsD == b.CurMjsD && a.CurMjsC == b.CurMjsC &&
         a.CurFont == b.CurFont && a.IPoints == b.IPoints && a.IPointN == b.IPointN &&
         a.WidF == b.WidF && a.LGrpStat == b.LGrpStat && a.LGrpName == b.LGrpName &&
         a.LayStat == b.LayStat && a.LayName == b.LayName && a.EntSunLine == b.EntSunLine &&
         SameElements(a.EntNo, a.EntN, b.EntNo, b.EntN) &&
         SameElements(a.EntLine, a.EntLineN, b.EntLine, b.EntLineN) &&
         SameElements(a.EntCirc, a.EntCircN, b.EntCirc, b.EntCircN) &&
         SameElements(a.EntArc, a.EntArcN, b.EntArc, b.EntArcN) &&
         SameElements(a.EntText, a.EntTextN, b.EntText, b.EntTextN) &&
         SameElements(a.EntPnt, a.EntPntN, b.EntPnt, b.EntPntN) &&
         SameElements(a.EntMark, a.EntMarkN, b.EntMark, b.EntMarkN) &&
         SameElements(a.EntDim, a.EntDimN, b.EntDim, b.EntDimN) &&
         SameElements(a.EntBlk, a.EntBlkN, b.EntBlk, b.EntBlkN) &&
         SameElements(a.EntSld2, a.EntSld2N, b.EntSld2, b.EntSld2N) &&
         SameElements(a.EntSld3, a.EntSld3N, b.EntSld3, b.EntSld3N) &&
         SameElements(a.EntSld4, a.EntSld4N, b.EntSld4, b.EntSld4N) &&
         SameElements(a.EntSldC, a.EntSldCN, b.EntSldC, b.EntSldCN) &&
         SameElements(a.EntSldE, a.EntSldEN, b.EntSldE, b.EntSldEN) &&
         SameElements(a.EntSldO, a.EntSldON, b.EntSldO, b.EntSldON) &&
         SameElements(a.EntSldG, a.EntSldGN, b.EntSldG, b.EntSldGN);
}

// The files of four echoes, one after the other.
std::string Echoes(TJGdata& g, const std::u16string& out) {
  std::string files;
  for (const bool polylines : {false, true}) {
    for (const bool overrides : {false, true}) {
      g.StopJwwGaibu();
      g.S_Init();
      if (polylines) {
        g.S_EntAllp(overrides ? 3 : -1, -1, overrides ? 10 : -1, -1, overrides ? 2 : -1,
                    overrides ? 5 : -1, -1, 255);
      } else {
        g.S_EntAll(overrides ? 3 : -1, -1, overrides ? 10 : -1, -1, overrides ? 2 : -1,
                   overrides ? 5 : -1, -1, 255);
      }
      if (!g.SaveTempFile(out)) std::abort();
      std::string bytes;
      if (!platform::ReadFile(out, bytes)) std::abort();
      files += bytes;
    }
  }
  return files;
}

// How often the read's worker took part, printed when the run ends.
struct Report {
  ~Report() {
    std::fprintf(stderr, "workers: %zu batches read ahead\n",
                 JwwGaibu::detail::ReadAheadBatchesApplied());
  }
} report;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string in = fuzz::ScratchPath("in.txt");
  static const std::u16string out = fuzz::ScratchPath("out.txt");
  if (size < 2) return 0;
  const std::string bytes = fuzz::WithMark(data + 1, size - 1);
  if (!fuzz::PutFile(fuzz::ScratchName("in.txt"), bytes)) return 0;
  const uint8_t knobs = data[0];

  platform::hooks::SetFastPaths(0);
  TJGdata plain;
  const bool readPlain = plain.OpenTempFile(in);
  const std::string want = Echoes(plain, out);

  platform::hooks::SetFastPaths(platform::kAllFastPaths);
  fuzz::LowerThresholds(1 + (knobs & 7), 1 + (knobs >> 3 & 7));
  platform::hooks::SetTextChunk((knobs & 0x80) != 0 ? 8 + 2 * (knobs & 7) : 0);
  // One processor: no workers, and lines with text beyond ASCII split on
  // their bytes by the reader (with two, the reading thread decodes them).
  platform::hooks::SetUsableProcessors((knobs & 0x40) != 0 ? 1 : 2);
  TJGdata fast;
  const bool readFast = fast.OpenTempFile(in);
  platform::hooks::SetTextChunk(0);
  if (readFast != readPlain || !SameModel(plain, fast)) std::abort();
  if (Echoes(fast, out) != want) std::abort();
  return 0;
}
