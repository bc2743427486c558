// Code page 932 through iconv "CP932", with the replacements Windows makes:
// an undecodable character becomes U+30FB, an unencodable one "?".
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/Platform.h"
#include "platform/common/Internal.h"

namespace platform {

namespace {

constexpr char16_t kReplacement = u'\u30FB';  // katakana middle dot

constexpr LeadTable MakeLeadTable() {
  LeadTable t{};
  for (int b = 0x81; b <= 0x9F; ++b) t[b] = true;
  for (int b = 0xE0; b <= 0xFC; ++b) t[b] = true;
  return t;
}
constexpr LeadTable kLead = MakeLeadTable();

// The single bytes iconv rejects but Windows maps; U+30FB for any other
// undecodable byte.
char16_t SingleByte(unsigned char b) {
  if (b == 0x80) return u'\u0080';
  if (b == 0xA0) return u'\uF8F0';
  if (b >= 0xFD) return static_cast<char16_t>(0xF8F1 + (b - 0xFD));
  if (b >= 0xA1 && b <= 0xDF) return static_cast<char16_t>(0xFF61 + (b - 0xA1));
  return kReplacement;
}

// Encodings where glibc's CP932 differs from Windows: the round trip of the
// single bytes above, and one-way mappings that Windows refuses.
bool SpecialUnit(char16_t c, char& byte) {
  switch (c) {
    case 0x0080:
      byte = '\x80';
      return true;
    case 0xF8F0:
      byte = '\xA0';
      return true;
    case 0xF8F1:
      byte = '\xFD';
      return true;
    case 0xF8F2:
      byte = '\xFE';
      return true;
    case 0xF8F3:
      byte = '\xFF';
      return true;
    case 0x00A2:
    case 0x00A3:
    case 0x00A5:
    case 0x00AC:
    case 0x2014:
    case 0x2016:
    case 0x203E:
    case 0x2212:
    case 0x301C:
      byte = '?';
      return true;
    default:
      return false;
  }
}

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One pair of converters per thread, opened on first use.
class Cp932 {
 public:
  Cp932() : decoder_(iconv_open(kUtf16, "CP932")), encoder_(iconv_open("CP932", kUtf16)) {}
  ~Cp932() {
    if (decoder_ != kNone) iconv_close(decoder_);
    if (encoder_ != kNone) iconv_close(encoder_);
  }
  Cp932(const Cp932&) = delete;
  Cp932& operator=(const Cp932&) = delete;

  static Cp932& Get() {
    thread_local Cp932 converters;
    return converters;
  }

  // Decodes a run that starts with a byte from 0x80 up, a lead byte having
  // its trail with it, into `dst`; returns the code units written, at most one
  // per byte.
  size_t Decode(const char* run, size_t size, char16_t* dst) {
    char* in = const_cast<char*>(run);
    size_t inLeft = size;
    char* out = reinterpret_cast<char*>(dst);
    size_t outLeft = size * sizeof(char16_t);
    if (decoder_ != kNone) iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      if (decoder_ != kNone) {
        if (iconv(decoder_, &in, &inLeft, &out, &outLeft) != size_t(-1)) break;
        // Every character takes a byte at least and gives one code unit.
        if (errno == E2BIG || outLeft < sizeof(char16_t)) break;
      }
      // Undecodable (or no converter): one character, as Windows reads it.
      const auto b = static_cast<unsigned char>(*in);
      const size_t take = kLead[b] && inLeft > 1 ? 2 : 1;
      const char16_t c = take == 2 ? kReplacement : SingleByte(b);
      std::memcpy(out, &c, sizeof c);
      out += sizeof c;
      outLeft -= sizeof c;
      in += take;
      inLeft -= take;
    }
    return static_cast<size_t>(reinterpret_cast<char16_t*>(out) - dst);
  }

  // Encodes a run of code units from 0x80 up into `dst`; returns the bytes
  // written, at most two per code unit.
  size_t Encode(const char16_t* run, size_t size, char* dst) {
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(run));
    size_t inLeft = size * sizeof(char16_t);
    char* out = dst;
    size_t outLeft = size * 2;
    if (encoder_ != kNone) iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      if (encoder_ != kNone) {
        if (iconv(encoder_, &in, &inLeft, &out, &outLeft) != size_t(-1)) break;
        if (errno == E2BIG || outLeft == 0) break;
      }
      // Unencodable: "?" for each code unit, so a surrogate pair gives two.
      char16_t c;
      std::memcpy(&c, in, sizeof c);
      const bool halfWidthKana = c >= 0xFF61 && c <= 0xFF9F;
      *out++ = encoder_ == kNone && halfWidthKana ? static_cast<char>(0xA1 + (c - 0xFF61)) : '?';
      --outLeft;
      in += sizeof c;
      inLeft -= sizeof c;
    }
    return static_cast<size_t>(out - dst);
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t decoder_;
  iconv_t encoder_;
};

}  // namespace

int ActiveCodePage() {
  return 932;
}

const LeadTable& CodePageLeadBytes() {
  return kLead;
}

// glibc's CP932 and the replacements above give every character, and every
// lead byte with whatever byte it takes, one code unit from U+0080 up.
bool CodePageRunsAboveAscii() {
  return true;
}

void AppendFromCodePage(std::u16string& out, std::string_view bytes) {
  const size_t old = out.size();
  out.resize(old + bytes.size());
  const size_t n = detail::DecodeByRuns(bytes, out.data() + old, kLead,
                                        [](const char* run, size_t size, char16_t* dst) {
                                          return Cp932::Get().Decode(run, size, dst);
                                        });
  out.resize(old + n);
}

void AppendToCodePage(std::string& out, std::u16string_view text) {
  const size_t old = out.size();
  out.resize(old + text.size() * 2);
  const size_t n =
      detail::EncodeByRuns(text, out.data() + old, [](const char16_t* run, size_t size, char* dst) {
        size_t written = 0, start = 0;
        for (size_t i = 0; i < size; ++i) {
          char byte;
          if (!SpecialUnit(run[i], byte)) continue;
          if (i > start) written += Cp932::Get().Encode(run + start, i - start, dst + written);
          dst[written++] = byte;
          start = i + 1;
        }
        if (start < size) written += Cp932::Get().Encode(run + start, size - start, dst + written);
        return written;
      });
  out.resize(old + n);
}

}  // namespace platform
