// Lines of the output buffer, stored as generalized UTF-8.
#include "jwwgaibu/LineBuffer.h"

#include "platform/TextBytes.h"

namespace JwwGaibu {

void LineBuffer::Set(size_t i, std::u16string_view s) {
  Commit(i, platform::EncodeWtf8(s, Reserve(3 * s.size())));
}

const std::u16string LineBuffer::operator[](size_t i) const {
  std::u16string out;
  platform::AppendWtf8AsUtf16(out, Bytes(i));
  return out;
}

}  // namespace JwwGaibu
