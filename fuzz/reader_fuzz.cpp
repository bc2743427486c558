// The whole reader on arbitrary bytes, with and without each byte-order mark.
#include <cstdint>

#include "FuzzFile.h"
#include "exchange/JwwGaibu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string path = fuzz::ScratchPath("JWC_TEMP.TXT");
  if (!fuzz::PutFile(fuzz::ScratchName("JWC_TEMP.TXT"), fuzz::WithMark(data, size))) return 0;
  JwwGaibu::TJGdata g;
  g.OpenTempFile(path);
  return 0;
}
