// Read, echo (plain and polyline-aware), write, and read the output again.
#include <cstdint>

#include "FuzzFile.h"
#include "exchange/JwwGaibu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string in = fuzz::ScratchPath("in.txt");
  static const std::u16string out = fuzz::ScratchPath("out.txt");
  if (!fuzz::PutFile(fuzz::ScratchName("in.txt"), fuzz::WithMark(data, size))) return 0;
  {
    JwwGaibu::TJGdata g;
    g.OpenTempFile(in);
    g.S_Init();
    g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    g.S_EntAllp(3, 16, 10, -1, 2, 5, 9, 255);
    g.A_Line(0, 0, 1, 1);
    g.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u"");
    g.SaveTempFile(out);
  }
  JwwGaibu::TJGdata again;
  again.OpenTempFile(out);
  again.S_Init();
  again.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  return 0;
}
