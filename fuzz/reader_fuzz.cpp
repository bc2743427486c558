// The whole reader on arbitrary bytes, with and without each byte-order mark.
// Oracles: every line splits into the same fields in place as by copying,
// a line split on its bytes gives the fields of its decoded text, and the
// read holds no more memory than a small multiple of the input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFile.h"
#include "MemoryBound.h"
#include "exchange/Tokenizer.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::LowerThresholds(2, 3);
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
  // The lines as bytes: split in place and by copying alike, each field
  // decoding to the field of the decoded line.
  static constexpr platform::LeadTable kNoLead{};
  JwwGaibu::ByteFields bytesInPlace, bytesCopying;
  auto decode = [&encoding](std::string_view b) {
    std::u16string text;
    if (encoding == platform::TextEncoding::Utf8) {
      if (!platform::AppendFromUtf8(text, b)) std::abort();  // the reader checked the line
    } else {
      platform::AppendFromCodePage(text, b);
    }
    return text;
  };
  platform::ReadTextFileByteLines(
      path, encoding,
      [&](std::string_view line) {
        const bool utf8 = encoding == platform::TextEncoding::Utf8;
        const platform::LeadTable& lead = utf8 ? kNoLead : platform::CodePageLeadBytes();
        if (!bytesInPlace.Split(line, lead, true) || !bytesCopying.SplitByCopy(line, lead, true)) {
          std::abort();
        }
        copying.SplitByCopy(decode(line));
        if (bytesInPlace.count != copying.count || bytesCopying.count != copying.count) {
          std::abort();
        }
        for (int32_t k = 0; k < copying.count; ++k) {
          if (bytesInPlace.Field(k) != bytesCopying.Field(k)) std::abort();
          std::u16string field = decode(bytesInPlace.Field(k));
          std::erase_if(field, [](char16_t c) { return c < u' '; });
          if (field != copying.Field(k)) std::abort();
        }
      },
      [](std::u16string_view) {});
  return 0;
}
