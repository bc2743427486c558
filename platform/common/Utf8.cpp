// UTF-8 decoding (strict and lenient) and encoding, and the generalized
// UTF-8 of the output buffer.
#include "platform/Platform.h"
#include "platform/TextBytes.h"
#include "platform/common/Internal.h"

namespace platform {

namespace {

// Decodes the non-ASCII sequence at p. Returns its length and sets `cp`, or
// returns 0 for an ill-formed sequence and sets `bad` to the length of its
// maximal prefix that could start a well-formed one (at least 1).
size_t DecodeSequence(const unsigned char* p, size_t n, char32_t& cp, size_t& bad) {
  const unsigned char b0 = p[0];
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t c;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    bad = 1;
    return 0;
  }
  for (size_t k = 1; k < len; ++k) {
    if (k >= n || p[k] < lo || p[k] > hi) {
      bad = k;
      return 0;
    }
    c = (c << 6) | (p[k] & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  cp = c;
  return len;
}

void PutCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

template <bool kStrict>
bool Decode(std::u16string& out, std::string_view bytes) {
  out.reserve(out.size() + bytes.size());
  const char* p = bytes.data();
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const size_t ascii = AsciiPrefix(p + i, n - i);
    if (ascii > 0) {
      const size_t old = out.size();
      out.resize(old + ascii);
      detail::WidenAscii(p + i, ascii, out.data() + old);
      i += ascii;
      if (i == n) break;
    }
    char32_t cp;
    size_t bad;
    const size_t len =
        DecodeSequence(reinterpret_cast<const unsigned char*>(p + i), n - i, cp, bad);
    if (len == 0) {
      if (kStrict) return false;
      out.push_back(u'\uFFFD');
      i += bad;
    } else {
      PutCodePoint(out, cp);
      i += len;
    }
  }
  return true;
}

// Writes text as UTF-8 into dst, which has room for three bytes a code unit;
// returns the bytes written. An unpaired surrogate becomes U+FFFD, or with
// kKeepUnpaired the three bytes of its own code point (generalized UTF-8).
template <bool kKeepUnpaired>
size_t Encode(std::u16string_view text, char* dst) {
  const char16_t* p = text.data();
  const size_t n = text.size();
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = p[i];
    if (c < 0x80) {
      dst[w++] = static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
        ++i;
      } else if (!kKeepUnpaired) {
        c = 0xFFFD;
      }
    }
    if (c < 0x800) {
      dst[w++] = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      dst[w++] = static_cast<char>(0xE0 | (c >> 12));
      dst[w++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      dst[w++] = static_cast<char>(0xF0 | (c >> 18));
      dst[w++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      dst[w++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    dst[w++] = static_cast<char>(0x80 | (c & 0x3F));
  }
  return w;
}

}  // namespace

namespace detail {
bool IsValidUtf8(std::string_view bytes) {
  const char* p = bytes.data();
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    i += AsciiPrefix(p + i, n - i);
    if (i == n) break;
    char32_t cp;
    size_t bad;
    const size_t len =
        DecodeSequence(reinterpret_cast<const unsigned char*>(p + i), n - i, cp, bad);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

void AppendFromUtf8Lenient(std::u16string& out, std::string_view bytes) {
  Decode<false>(out, bytes);
}
}  // namespace detail

bool AppendFromUtf8(std::u16string& out, std::string_view bytes) {
  return Decode<true>(out, bytes);
}

void AppendToUtf8(std::string& out, std::u16string_view text) {
  const size_t old = out.size();
  out.resize(old + text.size() * 3);  // at most three bytes per code unit
  out.resize(old + Encode<false>(text, out.data() + old));
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  AppendToUtf8(out, text);
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  detail::AppendFromUtf8Lenient(out, text);
  return out;
}

size_t EncodeWtf8(std::u16string_view text, char* dst) {
  return Encode<true>(text, dst);
}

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
    PutCodePoint(out, c);
  }
}

}  // namespace platform
