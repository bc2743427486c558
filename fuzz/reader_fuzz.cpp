// The whole reader on arbitrary bytes, with and without each byte-order mark.
// Oracles: every line splits into the same fields in place as by copying, and
// the read holds no more memory than a small multiple of the input.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "MemoryBound.h"
#include "exchange/Tokenizer.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::LowerThresholds(2, 2, 3);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string path = fuzz::ScratchPath("JWC_TEMP.TXT");
  const std::string bytes = fuzz::WithMark(data, size);
  if (!fuzz::PutFile(fuzz::ScratchName("JWC_TEMP.TXT"), bytes)) return 0;
  {
    const fuzz::MemoryBound bound;
    JwwGaibu::TJGdata g;
    g.OpenTempFile(path);
    bound.Check(bytes.size(), "OpenTempFile");
  }
  JwwGaibu::LineFields inPlace, copying;
  platform::TextEncoding encoding;
  platform::ReadTextFileLines(path, encoding, [&](std::u16string_view line) {
    inPlace.Split(line);
    copying.SplitByCopy(line);
    if (inPlace.count != copying.count) std::abort();
    for (int32_t k = 0; k < inPlace.count; ++k) {
      if (inPlace.Field(k) != copying.Field(k)) std::abort();
    }
  });
  return 0;
}
