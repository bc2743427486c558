// A read error part-way through JWC_TEMP.TXT (injected through the platform
// layer's test hook): OpenTempFile returns false and leaves the model exactly
// as it was before, arrays cut back to their old counts and lengths, in every
// encoding and wherever the error falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "ReadErrorSupport.h"
#include "platform/Platform.h"

namespace JwwGaibu {
namespace {

std::u16string Fixture(const char* name) {
  return platform::FromUtf8(std::string(K418_FIXTURES) + "/reader/" + name);
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

TEST(ReadError, OpenTempFileLeavesTheModelAsItWas) {
  TempDir dir;
  // Every kind of line of the host, over and over: more than two 1 MiB chunks.
  std::vector<std::u16string> host;
  platform::TextEncoding encoding;
  ASSERT_TRUE(platform::ReadTextFile(Fixture("whole-sjis.txt"), encoding, host));
  std::u16string text;
  while (text.size() < (size_t{9} << 18)) {
    for (const std::u16string& line : host) text += line + u"\r\n";
  }
  std::string codePage;
  platform::AppendToCodePage(codePage, text);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"code page", codePage},
      {"UTF-8", "\xEF\xBB\xBF" + platform::ToUtf8(text)},
      {"UTF-16 LE", Utf16(text, false)},
      {"UTF-16 BE", Utf16(text, true)},
  };
  constexpr int64_t kChunk = int64_t{1} << 20;
  // The model holds a file already: what was read before must stay.
  const std::u16string before = Fixture("encoding-utf8bom.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = dir.Put(u"JWC_TEMP.TXT", c.bytes);
    TJGdata want;  // the model before the failed read
    ASSERT_TRUE(want.OpenTempFile(before));
    want.MojiCode = false;
    TJGdata whole;  // both files read
    ASSERT_TRUE(whole.OpenTempFile(before));
    ASSERT_TRUE(whole.OpenTempFile(path));
    ASSERT_GT(whole.EntN, 20000);

    const int64_t size = static_cast<int64_t>(c.bytes.size());
    for (const int64_t offset : {int64_t{0}, int64_t{4096}, kChunk + 1, 2 * kChunk + 5, size - 1}) {
      readertest::ExpectReadErrorKeepsTheModel(before, path, offset, want, whole);
    }
  }
}

}  // namespace
}  // namespace JwwGaibu
