// Read, echo (plain and polyline-aware), write, and read the output again.
//
// Oracle: what the writer writes reads back as the same entities and lines.
// A model read from the input is sent back whole (S_EntAll or S_EntAllp, by
// the first byte) and written: file 1. File 1 is read (model A), sent back
// the same way and written: file 2, read as model B. A and B hold the same
// entities in the same order, with every attribute the echo sends, and files
// 1 and 2 the same entity lines. The echo does not send the line type of
// points, marks and solids, the width of most solids, the RGB value of a
// solid whose colour is not 10, nor bit "z4" beside "z5": those are not
// compared. A curve whose lines are all refused (zero length) is written as
// an empty block, which reads back as a curve number with no line: curves
// are compared by their lines and order, not by their numbers, and empty
// blocks are not compared. (Attribute lines may differ: the host's
// current layer, restored at the end of an echo, is read back as the first one sent, so the
// attribute lines around the entities settle only after a round trip.)
//
// Left out: texts and dimensions, whose free text the writer puts on a line
// of its own after the command (the host's file has it on the same line, so
// the reader takes it for a command), so they are removed from the first
// model; blocks, which the echo never sends; and the header (drawing
// settings, layer names, indicated points), which the echo does not write.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FuzzFile.h"
#include "MemoryBound.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace {

using JwwGaibu::TJGdata;

// Removes texts and dimensions from the model and its index.
void DropTexts(TJGdata& g) {
  int32_t kept = 0;
  for (int32_t i = 0; i < g.EntN; ++i) {
    const JwwGaibu::TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
    if (e.yn != JwwGaibu::kEntText && e.yn != JwwGaibu::kEntDim) {
      g.EntNo[static_cast<size_t>(kept++)] = e;
    }
  }
  g.EntN = kept;
  g.EntTextN = 0;
  g.EntDimN = 0;
}

void Echo(TJGdata& g, bool polylines) {
  g.S_Init();
  if (polylines) {
    g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  } else {
    g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  }
}

std::vector<std::u16string> Lines(const std::u16string& path) {
  std::vector<std::u16string> lines;
  platform::TextEncoding encoding;
  if (!platform::ReadTextFile(path, encoding, lines)) std::abort();
  return lines;
}

bool IsAttributeLine(std::u16string_view line) {
  for (const std::u16string_view key : {u"lg", u"ly", u"lc", u"lt", u"lw", u"pn", u"cn", u"cc"}) {
    if (line.starts_with(key)) return true;
  }
  return line.size() == 2 && line[0] == u'z';
}

// The lines but attribute lines and empty curve blocks.
std::vector<std::u16string> EntityLines(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> out;
  for (const std::u16string& line : lines) {
    if (IsAttributeLine(line)) continue;
    if (line == u"#" && !out.empty() && out.back() == u"pl") {
      out.pop_back();
    } else {
      out.push_back(line);
    }
  }
  return out;
}

// An entity as far as the echo sends it: "z4" goes out only while "z5" is
// clear.
template <class T>
T Sent(T e) {
  if constexpr (requires { e.att; }) {
    if (e.att.Attr & 16) e.att.Attr &= ~8;
  }
  return e;
}
template <class T>
T SentPoint(T e) {
  e.att.Ltp = 0;
  return Sent<T>(e);
}
template <class T>
T SentSolid(T e, bool width) {
  e = Sent<T>(e);
  e.att.Ltp = 0;
  if (!width) e.att.Wid = 0;
  if (e.att.Col != 10) e.Color = 0;
  return e;
}
JwwGaibu::TJwwEntPnt Sent(JwwGaibu::TJwwEntPnt e) {
  return SentPoint(e);
}
JwwGaibu::TJwwEntMark Sent(JwwGaibu::TJwwEntMark e) {
  return SentPoint(e);
}
JwwGaibu::TJwwEntSld2 Sent(JwwGaibu::TJwwEntSld2 e) {
  return SentSolid(e, true);
}
JwwGaibu::TJwwEntSld3 Sent(JwwGaibu::TJwwEntSld3 e) {
  return SentSolid(e, false);
}
JwwGaibu::TJwwEntSld4 Sent(JwwGaibu::TJwwEntSld4 e) {
  return SentSolid(e, false);
}
JwwGaibu::TJwwEntSldD Sent(JwwGaibu::TJwwEntSldD e) {
  return SentSolid(e, false);
}

template <class Array>
bool SameElements(const Array& a, int32_t an, const Array& b, int32_t bn, bool width = false) {
  if (an != bn) return false;
  for (int32_t i = 0; i < an; ++i) {
    const auto& x = a[static_cast<size_t>(i)];
    const auto& y = b[static_cast<size_t>(i)];
    if constexpr (std::is_same_v<std::decay_t<decltype(x)>, JwwGaibu::TJwwEntSldC>) {
      if (!(SentSolid(x, width) == SentSolid(y, width))) return false;  // "sc" and "se"
    } else {
      if (!(Sent(x) == Sent(y))) return false;
    }
  }
  return true;
}

// The lines with each curve number replaced by its rank among the numbers.
std::vector<JwwGaibu::TJwwEntLine> RankedCurves(const TJGdata& g) {
  std::vector<JwwGaibu::TJwwEntLine> lines;
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < g.EntLineN; ++i) {
    lines.push_back(g.EntLine[static_cast<size_t>(i)]);
    if (lines.back().CrvNo > 0) numbers.push_back(lines.back().CrvNo);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (JwwGaibu::TJwwEntLine& line : lines) {
    if (line.CrvNo > 0) {
      line.CrvNo = static_cast<int32_t>(
          std::lower_bound(numbers.begin(), numbers.end(), line.CrvNo) - numbers.begin() + 1);
    }
  }
  return lines;
}

// The same entities in the same order; texts, dimensions and blocks aside.
bool SameEntities(const TJGdata& a, const TJGdata& b) {
  const std::vector<JwwGaibu::TJwwEntLine> aLines = RankedCurves(a), bLines = RankedCurves(b);
  return SameElements(a.EntNo, a.EntN, b.EntNo, b.EntN) &&
         SameElements(aLines, a.EntLineN, bLines, b.EntLineN) &&
         SameElements(a.EntCirc, a.EntCircN, b.EntCirc, b.EntCircN) &&
         SameElements(a.EntArc, a.EntArcN, b.EntArc, b.EntArcN) &&
         SameElements(a.EntPnt, a.EntPntN, b.EntPnt, b.EntPntN) &&
         SameElements(a.EntMark, a.EntMarkN, b.EntMark, b.EntMarkN) &&
         SameElements(a.EntSld2, a.EntSld2N, b.EntSld2, b.EntSld2N) &&
         SameElements(a.EntSld3, a.EntSld3N, b.EntSld3, b.EntSld3N) &&
         SameElements(a.EntSld4, a.EntSld4N, b.EntSld4, b.EntSld4N) &&
         SameElements(a.EntSldC, a.EntSldCN, b.EntSldC, b.EntSldCN) &&
         SameElements(a.EntSldE, a.EntSldEN, b.EntSldE, b.EntSldEN, true) &&
         SameElements(a.EntSldO, a.EntSldON, b.EntSldO, b.EntSldON) &&
         SameElements(a.EntSldG, a.EntSldGN, b.EntSldG, b.EntSldGN);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::LowerThresholds(2, 3);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string in = fuzz::ScratchPath("in.txt");
  static const std::u16string out[] = {fuzz::ScratchPath("out1.txt"),
                                       fuzz::ScratchPath("out2.txt")};
  const std::string bytes = fuzz::WithMark(data, size);
  if (!fuzz::PutFile(fuzz::ScratchName("in.txt"), bytes)) return 0;
  {
    const fuzz::MemoryBound bound;
    TJGdata g;
    g.OpenTempFile(in);
    g.S_Init();
    g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    g.S_EntAllp(3, 16, 10, -1, 2, 5, 9, 255);
    g.A_Line(0, 0, 1, 1);
    g.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u"");
    g.SaveTempFile(out[0]);
    bound.Check(bytes.size(), "read, echo and write");
  }

  const bool polylines = size > 0 && (data[0] & 4) != 0;
  {
    TJGdata g;
    g.OpenTempFile(in);
    DropTexts(g);
    Echo(g, polylines);
    if (!g.SaveTempFile(out[0])) std::abort();
  }
  TJGdata a;
  a.OpenTempFile(out[0]);
  Echo(a, polylines);
  if (!a.SaveTempFile(out[1])) std::abort();
  TJGdata b;
  b.OpenTempFile(out[1]);
  if (!SameEntities(a, b)) std::abort();
  if (EntityLines(Lines(out[0])) != EntityLines(Lines(out[1]))) std::abort();
  return 0;
}
