// Whole-file reading over the platform's InputFile, and whole-file writing
// through a FileWriter.
#include <new>

#include "platform/Platform.h"
#include "platform/common/Internal.h"

namespace platform {

// The buffer starts one byte above the size, so that the end shows without
// growing it.
bool ReadFile(const std::u16string& path, std::string& bytes) try {
  bytes.clear();
  detail::InputFile file(path);
  if (!file.IsOpen()) return false;
  const size_t hint = file.SizeHint();
  bytes.resize(hint > 0 ? hint + 1 : 65536);
  size_t len = 0;
  for (;;) {
    if (len == bytes.size()) bytes.resize(bytes.size() * 2);
    const int64_t n = file.Read(bytes.data() + len, bytes.size() - len);
    if (n < 0) {
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    len += static_cast<size_t>(n);
  }
  if (!file.Unchanged()) {  // another process changed it meanwhile
    bytes.clear();
    return false;
  }
  bytes.resize(len);
  return true;
} catch (const std::bad_alloc&) {
  bytes.clear();
  return false;
}

bool WriteFile(const std::u16string& path, std::string_view bytes) {
  FileWriter writer(path);
  return writer.Write(bytes) && writer.Commit();
}

}  // namespace platform
