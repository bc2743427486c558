// File tests and deletion that never fail loudly.
#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace MyFunc {

bool FileExistsSafe(const std::u16string& path) {
  if (path.empty()) return false;
  try {
    return platform::FileExists(path);
  } catch (...) {
    return false;
  }
}

bool DeleteFileSafe(const std::u16string& path) {
  if (path.empty()) return false;
  try {
    return platform::RemoveFile(path);
  } catch (...) {
    return false;
  }
}

}  // namespace MyFunc
