// Read, echo (plain and polyline-aware), write, and read the output again.
//
// Oracle: what the writer writes reads back as the same lines. A model read
// from the input is sent back whole (S_EntAll or S_EntAllp, by the first
// byte) and written: file 1. File 1 is read and sent back the same way: file
// 2; and file 2 the same: file 3. The entity lines of files 1 and 2 are the
// same (attribute lines may differ: the host's current layer, restored at the
// end, is read back as the first one sent), and files 2 and 3 are the same
// byte for byte.
//
// Left out: texts and dimensions, whose free text the writer puts on a line
// of its own after the command (the host's file has it on the same line, so
// the reader takes it for a command), so they are removed from the first
// model; blocks, which the echo never sends; and the header (drawing
// settings, layer names, indicated points), which the echo does not write.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFile.h"
#include "MemoryBound.h"
#include "exchange/JwwGaibu.h"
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

std::vector<std::u16string> EntityLines(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> out;
  for (const std::u16string& line : lines) {
    if (!IsAttributeLine(line)) out.push_back(line);
  }
  return out;
}

// Reads `from` and writes what the echo sends back to `to`.
void ReadEchoWrite(const std::u16string& from, const std::u16string& to, bool polylines) {
  TJGdata g;
  g.OpenTempFile(from);
  Echo(g, polylines);
  if (!g.SaveTempFile(to)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string in = fuzz::ScratchPath("in.txt");
  static const std::u16string out[] = {fuzz::ScratchPath("out1.txt"), fuzz::ScratchPath("out2.txt"),
                                       fuzz::ScratchPath("out3.txt")};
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
  ReadEchoWrite(out[0], out[1], polylines);
  ReadEchoWrite(out[1], out[2], polylines);
  const std::vector<std::u16string> first = Lines(out[0]), second = Lines(out[1]);
  if (EntityLines(first) != EntityLines(second)) std::abort();
  if (second != Lines(out[2])) std::abort();
  return 0;
}
