// Reading text files as lines: byte-order marks, line breaks and NUL.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Scoped.h"
#include "TempDir.h"
#include "platform/FastPaths.h"
#include "platform/Platform.h"
#include "platform/common/Internal.h"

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
  ASSERT_EQ(platform::ReadTextFileLines(path, encoding,
                                        [&](std::u16string_view line) { got.emplace_back(line); }),
            platform::TextRead::kRead);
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
  ASSERT_EQ(platform::ReadTextFileLines(path, encoding,
                                        [&](std::u16string_view text) {
                                          if (text == wide) {
                                            ++same;
                                          } else {
                                            others.emplace_back(text);
                                          }
                                        }),
            platform::TextRead::kRead);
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
    EXPECT_EQ(platform::ReadTextFileLines(path, encoding, [&](std::u16string_view) { ++calls; }),
              platform::TextRead::kFailed);
    EXPECT_EQ(encoding, TextEncoding::CodePage);
    EXPECT_EQ(calls, 0);
    Lines lines{u"stale"};
    EXPECT_FALSE(platform::ReadTextFile(path, encoding, lines));
    EXPECT_TRUE(lines.empty());
  }
}

}  // namespace

namespace {

// The file at `path` read as bytes in chunks of `chunk`, each line decoded
// afterwards: the result `read` and encoding, and unless the file is
// undecodable, `lines`.
void ExpectSameBytesRead(const std::u16string& path, size_t chunk, platform::TextRead read,
                         TextEncoding encoding, const Lines& lines) {
  Lines fromBytes;
  TextEncoding byteEncoding;
  const platform::TextRead byteRead = platform::detail::ReadTextFileByteLines(
      path, byteEncoding,
      [&](std::string_view line) {
        std::u16string text;
        if (byteEncoding == TextEncoding::Utf8) {
          EXPECT_TRUE(platform::AppendFromUtf8(text, line));
        } else {
          platform::AppendFromCodePage(text, line);
        }
        fromBytes.push_back(text);
      },
      [&](std::u16string_view line) { fromBytes.emplace_back(line); }, {chunk});
  EXPECT_EQ(byteRead, read);
  EXPECT_EQ(byteEncoding, encoding);
  // Lines before an invalid sequence arrive, and a caller throws them away.
  if (read != platform::TextRead::kUndecodable) {
    EXPECT_TRUE(fromBytes == lines) << "the lines read as bytes differ";
  }
}

// Reads `bytes` as a file in chunks of `chunk` bytes (0: the reader's own
// size). The lines that arrived from an undecodable file are thrown away, as
// a caller must. The file read as bytes, each line decoded afterwards, must
// give the same lines and the same result, the line ends found sixteen
// bytes at a time or by memchr.
Lines ReadInChunks(const TempDir& dir, std::string_view bytes, size_t chunk) {
  const std::u16string path = dir.Put(u"chunks.txt", bytes);
  Lines lines;
  TextEncoding encoding;
  const platform::TextRead read = platform::detail::ReadTextFileLines(
      path, encoding, [&](std::u16string_view line) { lines.emplace_back(line); }, {chunk});
  EXPECT_NE(read, platform::TextRead::kFailed);
  for (const uint32_t paths :
       {platform::kAllFastPaths, platform::kAllFastPaths & ~platform::kLineScan}) {
    const FastPathsFor on(paths);
    ExpectSameBytesRead(path, chunk, read, encoding, lines);
  }
  if (read == platform::TextRead::kUndecodable) lines.clear();
  return lines;
}


// A line break, a double-byte character or a UTF-8 sequence split across two
// chunks reads as if whole: each case after every number of bytes from 0 to
// three chunks, read in chunks of 16 bytes.
TEST_F(TextFile, LinesAcrossChunkBoundaries) {
  constexpr size_t kChunk = 16;
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string head, tail;  // the file: head, the fill, tail
    Lines lines;             // the fill goes before the first line's text
  } cases[] = {
      {"CR LF across", "", "\r\nnext\r\n", {u"", u"next"}},
      {"lone CR, then an empty line", "", "\r\r\nend", {u"", u"", u"end"}},
      {"Shift-JIS character across", "", "\x83\x65\r\n", {u"テ"}},
      {"UTF-8 sequence across", bom, "\xE6\xA8\xAA\nb", {u"横", u"b"}},
      {"invalid UTF-8 chunks later", bom, "\r\n" + std::string(40, 'x') + "\xFF", {}},
      {"UTF-8 after a NUL, across",
       bom,
       "ab" + std::string(1, '\0') + std::string(20, 'y') + "\xE6\xA8\xAA",
       {u"ab"}},
      {"invalid UTF-8 after a NUL, across",
       bom,
       "ab" + std::string(1, '\0') + std::string(20, 'y') + "\xE6\xA8z",
       {}},
      {"UTF-16 CR LF across", "\xFF\xFE", std::string("\r\0\n\0", 4), {u""}},
      {"UTF-16 character across", "\xFE\xFF", std::string("\x6A\x2A\0\n\0b", 6), {u"横", u"b"}},
      {"NUL in a later chunk", "", "\nab" + std::string(1, '\0') + "cd\r\n", {u"", u"ab"}},
  };
  for (const auto& c : cases) {
    const bool utf16 = c.head == "\xFF\xFE" || c.head == "\xFE\xFF";
    for (size_t fill = 0; fill <= 3 * kChunk; ++fill) {
      std::string bytes = c.head;
      for (size_t k = 0; k < fill; ++k) {
        bytes += utf16 ? (c.head == "\xFF\xFE" ? std::string("y\0", 2) : std::string("\0y", 2))
                       : std::string("x");
      }
      bytes += c.tail;
      Lines expected = c.lines;
      if (!expected.empty()) expected[0].insert(0, fill, utf16 ? u'y' : u'x');
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(fill) + " before");
      EXPECT_EQ(ReadInChunks(dir_, bytes, kChunk), expected);
    }
  }
}

// The reader decodes lines in place as it splits them. It must give what
// splitting the bytes at CR LF, CR and LF and decoding each line alone gives,
// whatever the bytes and wherever the chunks fall.
TEST_F(TextFile, ReadsAsIfEachLineWereDecodedAlone) {
  std::mt19937 rng(932);
  auto reference = [](std::string_view bytes, bool utf8) {
    Lines lines;
    size_t i = 0;
    while (i < bytes.size()) {
      const size_t end = std::min(bytes.find_first_of("\r\n", i), bytes.size());
      std::u16string line;
      if (utf8) {
        EXPECT_TRUE(platform::AppendFromUtf8(line, bytes.substr(i, end - i)));
      } else {
        platform::AppendFromCodePage(line, bytes.substr(i, end - i));
      }
      lines.push_back(line);
      i = end;
      if (i < bytes.size()) i += bytes.compare(i, 2, "\r\n") == 0 ? 2 : 1;
    }
    return lines;
  };
  // Small files in small chunks, and large ones in the reader's own (1 MiB).
  const struct {
    size_t bytes, chunk, longLine;
  } sizes[] = {{size_t{64} << 10, 16, 100},
               {size_t{64} << 10, 64, 1000},
               {size_t{3} << 20, 0, size_t{1} << 20}};
  for (const auto& size : sizes) {
    SCOPED_TRACE("chunk " + std::to_string(size.chunk));
    // Code page: any byte but NUL, breaks and lead bytes more often than
    // chance, now and then a line longer than a chunk.
    const std::string pieces[] = {"\r",   "\n",   "\r\n", "\x83", "\x83\x65",      "\x81\n",
                                  "\xE0", "\xFD", "\xB1", "\x5C", "0 1.5 -2 3\r\n"};
    std::string bytes;
    while (bytes.size() < size.bytes) {
      if (rng() % 2) {
        bytes += pieces[rng() % std::size(pieces)];
      } else {
        bytes += static_cast<char>(1 + rng() % 255);
      }
      if (rng() % 100000 == 0) bytes += std::string(size.longLine, 'L');
    }
    // UTF-8 (it must be valid): ASCII, breaks and characters of 2 to 4 bytes.
    std::u16string text;
    const std::u16string chars[] = {u"\r", u"\n", u"\r\n", u"é", u"横", u"\U0001F600", u"ab c"};
    while (text.size() < size.bytes * 2 / 3) text += chars[rng() % std::size(chars)];
    const std::string utf8 = platform::ToUtf8(text);
    EXPECT_TRUE(ReadInChunks(dir_, bytes, size.chunk) == reference(bytes, false));
    EXPECT_TRUE(ReadInChunks(dir_, "\xEF\xBB\xBF" + utf8, size.chunk) == reference(utf8, true));
  }
}

}  // namespace
