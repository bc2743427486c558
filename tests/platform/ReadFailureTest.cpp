// A read error part-way through a text file (a disk error, injected through
// the platform layer's test hook) fails the whole read in every encoding,
// wherever the 1 MiB chunks fall; the lines delivered before it are a prefix
// of the file's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Platform.h"

namespace {

using Lines = std::vector<std::u16string>;
using platform::TextEncoding;

// Turns the injected failure off again at the end of a scope.
struct FailingReads {
  explicit FailingReads(int64_t after) { platform::hooks::FailReadsAfter(after); }
  ~FailingReads() { platform::hooks::FailReadsAfter(-1); }
};

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

TEST(ReadFailure, ErrorAnywhereFailsTheReadInEveryEncoding) {
  constexpr int64_t kChunk = int64_t{1} << 20;
  std::u16string text;
  while (text.size() < (size_t{9} << 18)) text += u"ch 1 2 3 4 \"横サイズ 100\r\n0 0 10 10\n";
  struct Case {
    const char* name;
    TextEncoding encoding;
    std::string bytes;
  };
  std::string codePage;
  platform::AppendToCodePage(codePage, text);
  const Case cases[] = {
      {"code page", TextEncoding::CodePage, codePage},
      {"UTF-8", TextEncoding::Utf8, "\xEF\xBB\xBF" + platform::ToUtf8(text)},
      {"UTF-16 LE", TextEncoding::Utf16LE, Utf16(text, false)},
      {"UTF-16 BE", TextEncoding::Utf16BE, Utf16(text, true)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = dir.Put(u"text.txt", c.bytes);
    Lines whole;
    TextEncoding encoding;
    ASSERT_TRUE(platform::ReadTextFile(path, encoding, whole));
    ASSERT_EQ(encoding, c.encoding);
    const int64_t size = static_cast<int64_t>(c.bytes.size());
    const int64_t offsets[] = {0,          1,          4096,       kChunk - 1, kChunk,
                               kChunk + 1, 2 * kChunk, size - 100, size - 1};
    for (const int64_t offset : offsets) {
      SCOPED_TRACE(offset);
      Lines got;
      platform::TextRead read = platform::TextRead::kRead;
      {
        FailingReads failing(offset);
        read = platform::ReadTextFileLines(
            path, encoding, [&](std::u16string_view line) { got.emplace_back(line); });
      }
      EXPECT_EQ(read, platform::TextRead::kFailed);
      ASSERT_LE(got.size(), whole.size());
      EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin()));
      Lines collected{u"stale"};
      {
        FailingReads failing(offset);
        EXPECT_FALSE(platform::ReadTextFile(path, encoding, collected));
      }
      EXPECT_TRUE(collected.empty());
    }
  }
}

}  // namespace
