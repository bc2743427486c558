// Whole-file reading over the platform's InputFile.
#include <new>

#include "platform/Platform.h"
#include "platform/common/Internal.h"

namespace platform {

namespace detail {

namespace {

// Reads `file` to its end into `buffer` (Data, Capacity, Grow); the capacity
// starts one byte above the size, so that the end shows without growing.
template <class Buffer>
bool ReadToEnd(InputFile& file, Buffer& buffer, size_t& len) {
  len = 0;
  const size_t hint = file.SizeHint();
  if (!buffer.Grow(hint > 0 ? hint + 1 : 65536, 0)) return false;
  for (;;) {
    if (len == buffer.Capacity() && !buffer.Grow(buffer.Capacity() * 2, len)) return false;
    const int64_t n = file.Read(buffer.Data() + len, buffer.Capacity() - len);
    if (n < 0) return false;
    if (n == 0) return true;
    len += static_cast<size_t>(n);
  }
}

class StringBuffer {
 public:
  explicit StringBuffer(std::string& s) : s_(s) {}
  char* Data() { return s_.data(); }
  size_t Capacity() const { return s_.size(); }
  bool Grow(size_t capacity, size_t) {
    s_.resize(capacity);
    return true;
  }

 private:
  std::string& s_;
};

}  // namespace

bool ReadWholeFile(const std::u16string& path, FileBytes& bytes) {
  bytes.Clear();
  InputFile file(path);
  size_t len = 0;
  if (!file.IsOpen() || !ReadToEnd(file, bytes, len)) {
    bytes.Clear();
    return false;
  }
  bytes.SetSize(len);
  return true;
}

}  // namespace detail

bool ReadFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  detail::InputFile file(path);
  if (!file.IsOpen()) return false;
  detail::StringBuffer buffer(bytes);
  size_t len = 0;
  bool ok = false;
  try {
    ok = detail::ReadToEnd(file, buffer, len);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  bytes.resize(ok ? len : 0);
  return ok;
}

}  // namespace platform
