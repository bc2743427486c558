// Where a command finds its exchange file: beside its own program file.
#include <string>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace JwwGaibu {

std::u16string ProgramFolder() {
  std::u16string path = platform::ProgramPath();
  size_t end = path.size();
  while (end > 0 && !platform::IsPathDelimiter(path[end - 1])) --end;
  path.resize(end);
  return path;
}

std::u16string TempFilePath() {
  return ProgramFolder() + u"JWC_TEMP.TXT";
}

}  // namespace JwwGaibu
