// Reading text files as lines: byte-order marks, line breaks and NUL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Platform.h"

namespace {

using Lines = std::vector<std::u16string>;
using platform::TextEncoding;

class TextFile : public ::testing::Test {
 protected:
  // Reads `bytes` as a file through ReadTextFile.
  Lines Read(std::string_view bytes, TextEncoding expected) {
    const std::u16string path = dir_.Put(u"text.txt", bytes);
    Lines lines{u"stale"};
    TextEncoding encoding = TextEncoding::CodePage;
    EXPECT_TRUE(platform::ReadTextFile(path, encoding, lines));
    EXPECT_EQ(encoding, expected);
    return lines;
  }
  TempDir dir_;
};

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

TEST_F(TextFile, ByteOrderMarkChoosesTheEncoding) {
  const std::u16string text = u"横サイズ\r\n100\r\n";
  const Lines expected{u"横サイズ", u"100"};
  EXPECT_EQ(Read("\xEF\xBB\xBF" + platform::ToUtf8(text), TextEncoding::Utf8), expected);
  EXPECT_EQ(Read("\xFF\xFE" + Utf16(text, false), TextEncoding::Utf16LE), expected);
  EXPECT_EQ(Read("\xFE\xFF" + Utf16(text, true), TextEncoding::Utf16BE), expected);
  if (platform::ActiveCodePage() == 932) {
    EXPECT_EQ(Read("\x89\xA1\x83\x54\x83\x43\x83\x59\r\n100\r\n", TextEncoding::CodePage),
              expected);
  }
  // UTF-8 without a mark is read in the code page, not as UTF-8.
  Lines noMark = Read(platform::ToUtf8(u"é\n"), TextEncoding::CodePage);
  ASSERT_EQ(noMark.size(), 1u);
  EXPECT_NE(noMark[0], u"é");
  // A supplementary character and an unpaired surrogate pass through UTF-16.
  EXPECT_EQ(Read("\xFF\xFE" + Utf16(u"\U0001F600\xDC00", false), TextEncoding::Utf16LE),
            (Lines{u"\U0001F600\xDC00"}));
}

TEST_F(TextFile, LinesSplitAtEveryKindOfBreak) {
  const struct {
    const char* name;
    std::string text;
    Lines lines;
  } cases[] = {
      {"empty file", "", {}},
      {"no final break", "a", {u"a"}},
      {"crlf", "a\r\nb\r\n", {u"a", u"b"}},
      {"lone cr", "a\rb\r", {u"a", u"b"}},
      {"lone lf", "a\nb\n", {u"a", u"b"}},
      {"mixed", "a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
      {"lf cr is two breaks", "a\n\rb", {u"a", u"", u"b"}},
      {"empty lines between breaks", "a\r\n\r\n\nb", {u"a", u"", u"", u"b"}},
      {"only breaks", "\r\n\r\n", {u"", u""}},
      {"one final break adds no line, a second does", "a\n\n", {u"a", u""}},
      {"blanks are kept", "  hk   30 \r\n", {u"  hk   30 "}},
      {"nul ends the text", std::string("a\r\nb\0c\r\nd", 9), {u"a", u"b"}},
      {"nul at the start", std::string("\0a", 2), {}},
      {"nul after a break", std::string("a\n\0b", 4), {u"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.text, TextEncoding::CodePage), c.lines);
    EXPECT_EQ(Read("\xEF\xBB\xBF" + c.text, TextEncoding::Utf8), c.lines);
    std::u16string wide(c.text.begin(), c.text.end());
    EXPECT_EQ(Read("\xFF\xFE" + Utf16(wide, false), TextEncoding::Utf16LE), c.lines);
    EXPECT_EQ(Read("\xFE\xFF" + Utf16(wide, true), TextEncoding::Utf16BE), c.lines);
  }
}

TEST_F(TextFile, Utf16OddTrailingByteIsDropped) {
  EXPECT_EQ(Read(std::string("\xFF\xFE"
                             "a\0b\0c",
                             7),
                 TextEncoding::Utf16LE),
            (Lines{u"ab"}));
  EXPECT_EQ(Read("\xFE\xFF", TextEncoding::Utf16BE), Lines{});
}

TEST_F(TextFile, InvalidUtf8AfterTheMarkGivesNoLines) {
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"in the first line", "a\xC0\xAF\r\nb\r\n"},
      {"in the last line", "a\r\nb\xED\xA0\x80"},
      {"truncated at the end", "a\r\nb\xE6\xA8"},
      {"after a NUL", std::string("a\r\n\0\xFF", 5)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read("\xEF\xBB\xBF" + c.body, TextEncoding::Utf8), Lines{}) << c.name;
  }
}

TEST_F(TextFile, LinesArriveInOrderThroughTheCallback) {
  std::string body;
  Lines expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string line = "ch " + std::to_string(i) + " 0 1 0 \"" + std::string(i % 97, 'x');
    body += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    expected.emplace_back(line.begin(), line.end());
  }
  const std::u16string path = dir_.Put(u"big.txt", body);
  Lines got;
  TextEncoding encoding = TextEncoding::Utf8;
  ASSERT_TRUE(platform::ReadTextFileLines(
      path, encoding, [&](std::u16string_view line) { got.emplace_back(line); }));
  EXPECT_EQ(encoding, TextEncoding::CodePage);
  EXPECT_EQ(got, expected);
}

TEST_F(TextFile, LargeFileKeepsEveryLine) {
  // Above the size from which the buffer comes from large pages.
  const std::string line = "1234.5678 -2345.6789 3456.789 -4567.8901 lc3";
  const std::u16string wide(line.begin(), line.end());
  std::string body;
  size_t count = 0;
  while (body.size() < (size_t{9} << 20)) {
    body += line + "\r\n";
    ++count;
  }
  body += "last";
  const std::u16string path = dir_.Put(u"large.txt", body);
  size_t same = 0;
  Lines others;
  TextEncoding encoding;
  ASSERT_TRUE(platform::ReadTextFileLines(path, encoding, [&](std::u16string_view text) {
    if (text == wide) {
      ++same;
    } else {
      others.emplace_back(text);
    }
  }));
  EXPECT_EQ(same, count);
  EXPECT_EQ(others, Lines{u"last"});
}

TEST_F(TextFile, UnreadableFileGivesFalseAndNoLines) {
  const std::u16string paths[] = {
      u"", dir_.Path(u"missing.txt"),
      dir_.Path(u"missing-dir") + platform::PathSeparator() + u"a.txt",
      dir_.Root().u16string(),  // a directory
  };
  for (const auto& path : paths) {
    TextEncoding encoding = TextEncoding::Utf16BE;
    int calls = 0;
    EXPECT_FALSE(
        platform::ReadTextFileLines(path, encoding, [&](std::u16string_view) { ++calls; }));
    EXPECT_EQ(encoding, TextEncoding::CodePage);
    EXPECT_EQ(calls, 0);
    Lines lines{u"stale"};
    EXPECT_FALSE(platform::ReadTextFile(path, encoding, lines));
    EXPECT_TRUE(lines.empty());
  }
}

}  // namespace

namespace {

// Large files are read in chunks of 1 MiB: a line break, a double-byte
// character or a UTF-8 sequence split across two chunks reads as if whole.
TEST_F(TextFile, LinesAcrossChunkBoundaries) {
  constexpr size_t kChunk = size_t{1} << 20;
  const std::string fill(kChunk - 1, 'x');
  const std::u16string wideFill(fill.begin(), fill.end());

  // CR as the chunk's last byte, its LF opening the next chunk: one break.
  EXPECT_EQ(Read(fill + "\r\nnext\r\n", TextEncoding::CodePage), (Lines{wideFill, u"next"}));
  // A lone CR there, then an empty line.
  EXPECT_EQ(Read(fill + "\r\r\nend", TextEncoding::CodePage), (Lines{wideFill, u"", u"end"}));
  // A Shift-JIS character whose lead byte ends the chunk.
  EXPECT_EQ(Read(fill + "\x83\x65\r\n", TextEncoding::CodePage), (Lines{wideFill + u"テ"}));
  // A UTF-8 sequence split after its first byte (3 bytes of mark before).
  const std::string utf8Fill(kChunk - 4, 'x');
  const std::u16string wideUtf8Fill(utf8Fill.begin(), utf8Fill.end());
  EXPECT_EQ(Read("\xEF\xBB\xBF" + utf8Fill + "\xE6\xA8\xAA\nb", TextEncoding::Utf8),
            (Lines{wideUtf8Fill + u"横", u"b"}));
  // ... and invalid bytes far after the first chunk still void the whole file.
  EXPECT_EQ(Read("\xEF\xBB\xBF" + utf8Fill + "\r\n" + fill + "\xFF", TextEncoding::Utf8), Lines{});
  // UTF-16: CR as the chunk's last unit, LF as the next chunk's first.
  std::u16string units(kChunk / 2 - 2, u'y');
  EXPECT_EQ(Read("\xFF\xFE" + Utf16(units + u"\r\n", false), TextEncoding::Utf16LE), (Lines{units}));
  // A NUL in a later chunk ends the text there.
  EXPECT_EQ(Read(fill + "\nab" + std::string(1, '\0') + "cd\r\n", TextEncoding::CodePage),
            (Lines{wideFill, u"ab"}));
}

}  // namespace
