// Generalized UTF-8 for the output buffer: UTF-8, with a surrogate that has
// no pair written as the three bytes of its own code point, so that any UTF-16
// text comes back unchanged.
#include "exchange/LineBuffer.h"

#include "platform/Platform.h"

namespace JwwGaibu {

void LineBuffer::Set(size_t i, std::u16string_view s) {
  Commit(i, platform::EncodeUtf8(s, Reserve(3 * s.size()), true));
}

std::u16string LineBuffer::operator[](size_t i) const {
  std::u16string out;
  AppendWtf8AsUtf16(out, Bytes(i));
  return out;
}

// Only this buffer's own encoding is read: every sequence is whole.
void AppendWtf8AsUtf16(std::u16string& out, std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  out.reserve(out.size() + n);
  for (size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    char32_t c;
    if (b < 0x80) {
      c = b;
      i += 1;
    } else if (b < 0xE0) {
      c = (char32_t{b} & 0x1F) << 6 | (p[i + 1] & 0x3F);
      i += 2;
    } else if (b < 0xF0) {
      c = (char32_t{b} & 0x0F) << 12 | (char32_t{p[i + 1]} & 0x3F) << 6 | (p[i + 2] & 0x3F);
      i += 3;
    } else {
      c = (char32_t{b} & 0x07) << 18 | (char32_t{p[i + 1]} & 0x3F) << 12 |
          (char32_t{p[i + 2]} & 0x3F) << 6 | (p[i + 3] & 0x3F);
      i += 4;
    }
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
}

}  // namespace JwwGaibu
