// The output buffer, the header commands and writing the exchange file.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Scoped.h"
#include "WriterSupport.h"
#include "exchange/Writer.h"
#include "platform/Platform.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using JwwGaibu::TJGdata;
using writer_test::Exists;
using writer_test::Lines;
using writer_test::ReadBytes;
using writer_test::RunCases;
using writer_test::TempDir;

const std::string kBom = "\xEF\xBB\xBF";

std::string Fixture(const char* name) {
  return ReadBytes(std::filesystem::path(K418_FIXTURES) / "writer" / name);
}

bool CodePageIsUtf8() {
  return platform::ActiveCodePage() == 65001;
}

TEST(OutputBuffer, GrowsInBlocksOfThousand) {
  TJGdata g;
  EXPECT_EQ(g.t_MemN, 0);
  EXPECT_EQ(g.t_Mem.size(), 0u);
  std::u16string line = u"line";
  g.SendMem(line);
  EXPECT_EQ(line, u"line");  // copied, not taken
  EXPECT_EQ(g.t_Mem.size(), 1000u);
  for (int i = 2; i <= 1000; ++i) g.SendMem(std::u16string(u"x"));
  EXPECT_EQ(g.t_MemN, 1000);
  EXPECT_EQ(g.t_Mem.size(), 1000u);
  g.SendMem(std::u16string(u"last"));
  EXPECT_EQ(g.t_MemN, 1001);
  EXPECT_EQ(g.t_Mem.size(), 2000u);
  EXPECT_EQ(g.t_Mem[0], u"line");
  EXPECT_EQ(g.t_Mem[1000], u"last");
  EXPECT_TRUE(g.t_Mem[1001].empty());

  g.StopJwwGaibu();
  EXPECT_EQ(g.t_MemN, 0);
  EXPECT_EQ(g.t_Mem.size(), 0u);
  g.SendMem(std::u16string(u"again"));
  EXPECT_EQ(g.t_Mem.size(), 1000u);
  EXPECT_EQ(Lines(g), std::vector<std::string>{"again"});
}

// The buffer keeps its lines compactly; each reads back as exactly the
// UTF-16 text that was sent, whatever the code units and the length (a
// line's stored length takes one byte below 254 bytes, more above).
TEST(OutputBuffer, LinesReadBackAsSent) {
  const size_t longer[] = {84, 85, 86, 127, 128, 253, 254, 255, 256, 1000};
  const char16_t units[] = {u'a',      u' ',      u'\0',     u'\r',     u'\x7F',
                            u'\x80',   u'\u00E9', u'\u07FF', u'\u0800', u'\u6A2A',
                            u'\uFFFF', u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF'};
  std::mt19937 rng(16);
  TJGdata g;
  std::vector<std::u16string> sent;
  for (int i = 0; i < 5000; ++i) {
    std::u16string line(i % 8 == 0 ? longer[rng() % std::size(longer)] : rng() % 20, u' ');
    for (char16_t& c : line) c = units[rng() % std::size(units)];
    g.SendMem(line);
    sent.push_back(line);
  }
  for (size_t i = 0; i < sent.size(); ++i) ASSERT_EQ(g.t_Mem[i], sent[i]) << "line " << i;
}

// A line too long for what is left of a storage slab starts a new one, at
// the first line of a group of sixteen or inside a group: every line reads
// back the same, in order, by index, and once the count is set back.
TEST(OutputBuffer, LinesAcrossStorageSlabs) {
  const size_t huge = size_t{4200} << 10;  // more than a whole slab
  TJGdata g;
  std::vector<std::string> sent;
  for (int i = 0; i < 64; ++i) {
    sent.push_back(i == 16 || i == 37 || i == 38 ? std::string(huge, 'a' + i % 26)
                                                 : "line " + std::to_string(i));
    g.SendMem(std::u16string(sent.back().begin(), sent.back().end()));
  }
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (size_t i = 0; i < sent.size(); ++i) ASSERT_EQ(g.t_Mem.Bytes(i), sent[i]) << i;
    for (const size_t from : {size_t{0}, size_t{15}}) {
      size_t i = from;
      g.t_Mem.ForEach(from, sent.size(), [&](std::string_view line) {
        EXPECT_EQ(line, sent[i]) << i;
        ++i;
      });
      EXPECT_EQ(i, sent.size());
    }
  };
  check("in order");
  g.t_MemN = 3;
  sent[3] = "again";
  g.SendMem(std::u16string(u"again"));
  g.t_MemN = 64;
  check("count set back");
}

// Lines are found from the start of every sixteenth and read in order from
// any line; long lines put the change of storage slab at every place in a
// group. Setting the public count back stores lines again over old ones,
// setting it forward leaves empty lines: by index, in order and in the file,
// every line is what a plain array of lines with the same rule holds.
TEST(OutputBuffer, EveryLineReadsBackWhereverTheCountWasSet) {
  TempDir dir;
  const std::u16string fn = dir.File("JWC_TEMP.TXT");
  for (const int setCount : {0, 1}) {
    SCOPED_TRACE(setCount ? "count set back and forward" : "lines in order");
    std::mt19937 rng(static_cast<unsigned>(20 + setCount));
    TJGdata g;
    std::vector<std::string> model;  // what each line of the buffer holds
    const auto check = [&] {
      ASSERT_EQ(g.t_Mem.size(), model.size());
      for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(g.t_Mem.Bytes(i), model[i]) << i;
      const size_t from = rng() % (model.size() + 1);
      const size_t to = from + rng() % (model.size() - from + 1);
      size_t i = from;
      g.t_Mem.ForEach(from, to, [&](std::string_view line) {
        ASSERT_LT(i, to);
        EXPECT_EQ(line, model[i]) << i;
        ++i;
      });
      EXPECT_EQ(i, to);
    };
    for (int step = 0; step < 6000; ++step) {
      const unsigned what = rng() % 100;
      if (setCount && what < 2) {
        // Back, sometimes to the start of a group of sixteen.
        const int32_t back = static_cast<int32_t>(rng() % (g.t_MemN + 1));
        g.t_MemN = what == 0 ? back / 16 * 16 : back;
        ASSERT_NO_FATAL_FAILURE(check());
      } else if (setCount && what < 3) {
        g.t_MemN += static_cast<int32_t>(rng() % 40);
      } else {
        const size_t length = rng() % 8 == 0 ? 200 + rng() % 3000 : rng() % 40;
        std::string line(length, ' ');
        for (char& c : line) c = static_cast<char>('a' + rng() % 26);
        const size_t n = static_cast<size_t>(g.t_MemN);
        if ((n + 1) % 1000 == 1) model.resize(n + 1000);
        model[n] = line;
        g.SendMem(std::u16string(line.begin(), line.end()));
      }
    }
    ASSERT_NO_FATAL_FAILURE(check());
    std::string file = CodePageIsUtf8() ? kBom : "";
    for (int32_t i = 0; i < g.t_MemN; ++i) file += model[static_cast<size_t>(i)] + "\r\n";
    for (const size_t piece : {size_t{4096}, size_t{64}}) {  // on one thread, on two
      const size_t before = JwwGaibu::detail::SetWritePieceLines(piece);
      const bool saved = g.SaveTempFile(fn);
      JwwGaibu::detail::SetWritePieceLines(before);
      ASSERT_TRUE(saved);
      EXPECT_EQ(ReadBytes(fn), file) << piece;
    }
  }
}

TEST(OutputBuffer, CommentAndArea) {
  RunCases({
      {"empty comment", [](TJGdata& g) { g.S_Comment(u""); }, {"h#"}},
      {"comment as given",
       [](TJGdata& g) {
         g.S_Comment(u"abc");
         g.S_Comment(u"  矩形 \" ");
       },
       {"h#abc", "h#  矩形 \" "}},
      {"no area line read", [](TJGdata& g) { g.S_Area(); }, {"hn 0 0 0 0"}},
      {"area",
       [](TJGdata& g) {
         g.AreaX2 = 420;
         g.AreaY2 = 297;
         g.S_Area();
         g.AreaX1 = -1.5;
         g.AreaY1 = 1e-5;
         g.AreaX2 = 1e15;
         g.AreaY2 = 0.1 + 0.2;
         g.S_Area();
       },
       {"hn 0 0 420 297", "hn -1.5 1E-5 1E15 0.3"}},
  });
}

TEST(SaveTempFile, EmptyBufferWritesHq) {
  TempDir dir;
  const std::u16string fn = dir.File("JWC_TEMP.TXT");
  TJGdata g;
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), CodePageIsUtf8() ? kBom + "hq\r\n" : "hq\r\n");

  g.MojiCode = true;
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), kBom + "hq\r\n");

  // Stopped with nothing appended since: "hq" again.
  g.SendMem(std::u16string(u"0 0 1 1"));
  g.StopJwwGaibu();
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), kBom + "hq\r\n");
}

// A run that touches every family, with Japanese text.
void MixedSequence(TJGdata& g) {
  g.S_Init();
  g.S_Comment(u"矩形 k418");
  g.AreaX2 = 420;
  g.AreaY2 = 297;
  g.S_Area();
  g.S_LGrp(1);
  g.S_Lay(10);
  g.S_Col(2, 0);
  g.S_Ltp(1, 0);
  g.S_Line(0, 0, 100, 50.5);
  g.S_Col(2, 0);
  g.S_Circle(10, 20, 5);
  g.S_Mjs(0, 2.5, 2.5, 0, 1, 0);
  g.S_Font(u"<ＭＳ 明朝>");
  g.S_Text(0, 0, 0, 10, 0, u"日本語テキスト");
  g.S_Dim(0, 0, 3, 4, 0, -5, 1, 0, u"");
  g.S_SColRGB(255, 0, 0);
  g.S_Solid3(0, 0, 10, 0, 10, 10);
  g.S_PLineSet(0, 0, 10, 0);
  g.S_PLineSet(10, 0, 10, 5);
  g.S_PLine();
  g.S_Attr(9);
}

TEST(SaveTempFile, MixedSequenceInTheCodePage) {
  const int cp = platform::ActiveCodePage();
  if (cp != 932 && cp != 65001) GTEST_SKIP() << "fixture is for code page 932";
  TempDir dir;
  const std::u16string fn = dir.File("JWC_TEMP.TXT");
  TJGdata g;
  MixedSequence(g);
  const std::vector<std::string> before = Lines(g);
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), Fixture(cp == 932 ? "mixed_cp932.txt" : "mixed_utf8.txt"));
  EXPECT_EQ(Lines(g), before);
}

TEST(SaveTempFile, MixedSequenceInUtf8) {
  TempDir dir;
  const std::u16string fn = dir.File("JWC_TEMP.TXT");
  TJGdata g;
  g.MojiCode = true;
  MixedSequence(g);
  ASSERT_TRUE(g.SaveTempFile(fn));
  const std::string expected = Fixture("mixed_utf8.txt");
  EXPECT_EQ(ReadBytes(fn), expected);
  // The buffer stays: a second call writes the same file again.
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), expected);
}

TEST(SaveTempFile, ReplacesALongerFile) {
  TempDir dir;
  const std::u16string fn = dir.File("JWC_TEMP.TXT");
  {
    std::ofstream out(std::filesystem::path(fn), std::ios::binary);
    out << std::string(10000, 'x');
  }
  TJGdata g;
  g.MojiCode = true;
  g.S_Line(0, 0, 1, 1);
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), kBom + "0 0 1 1\r\n");
}

// Bytes of a line in the file, per encoding.
struct FileLine {
  std::string cp932, utf8;
};

std::string Join(const std::vector<FileLine>& lines, bool utf8) {
  std::string out = utf8 ? kBom : "";
  for (const FileLine& l : lines) out += (utf8 ? l.utf8 : l.cp932) + "\r\n";
  return out;
}

// Saves the buffer in the code page (where it is 932) and in UTF-8, and
// compares the files with the expected lines.
// Saved on one thread (pieces of the default size) and on two (pieces of
// one and of seven lines).
void ExpectSavedInBothEncodings(TJGdata& g, const std::vector<FileLine>& expected) {
  TempDir dir;
  const std::u16string fn = dir.File("JWC_TEMP.TXT");
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
    if (!utf8 && platform::ActiveCodePage() != 932) continue;
    g.MojiCode = utf8;
    for (const size_t piece : {size_t{0}, size_t{1}, size_t{7}}) {
      SCOPED_TRACE("piece " + std::to_string(piece));
      const size_t old = piece == 0 ? 0 : JwwGaibu::detail::SetWritePieceLines(piece);
      const bool saved = g.SaveTempFile(fn);
      if (piece != 0) JwwGaibu::detail::SetWritePieceLines(old);
      ASSERT_TRUE(saved);
      EXPECT_TRUE(ReadBytes(fn) == Join(expected, utf8));
    }
  }
}

TEST(SaveTempFile, LineBreaksAndNulInsideALineBecomeBlanks) {
  using namespace std::string_literals;
  TJGdata g;
  g.S_Init();
  g.S_Text(0, 0, 0, 1, 0, u"abc\r\nhq");
  g.S_Text(0, 0, 0, 1, 0, u"x\n0 0 100 100");
  g.S_Text(0, 0, 0, 1, 0, u"日本\r語");
  g.S_Comment(u"a\0b"s);
  g.S_Comment(u"end\r");
  g.S_Font(u"<A\0B>"s);
  g.S_Line(0, 0, 1, 0);
  const std::vector<std::u16string> stored(g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN);
  ASSERT_EQ(stored.size(), 10u);

  const std::vector<FileLine> expected = {
      {"ch 0 0 1 0 \"", "ch 0 0 1 0 \""},
      {"abc  hq", "abc  hq"},
      {"ch 0 0 1 0 \"", "ch 0 0 1 0 \""},
      {"x 0 0 100 100", "x 0 0 100 100"},
      {"ch 0 0 1 0 \"", "ch 0 0 1 0 \""},
      {"\x93\xFA\x96\x7B \x8C\xEA", "\xE6\x97\xA5\xE6\x9C\xAC \xE8\xAA\x9E"},
      {"h#a b", "h#a b"},
      {"h#end ", "h#end "},
      {"cn\"$<A B>", "cn\"$<A B>"},
      {"0 0 1 0", "0 0 1 0"},
  };
  ExpectSavedInBothEncodings(g, expected);
  // The buffer keeps what the caller passed.
  EXPECT_EQ(std::vector<std::u16string>(g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN), stored);
}

// A break is blanked wherever it falls in a line, before a Japanese
// character too.
TEST(SaveTempFile, BreakAtEveryPositionBecomesABlank) {
  TJGdata g;
  std::vector<FileLine> expected;
  for (const char16_t brk : {u'\r', u'\n', u'\0'}) {
    for (size_t length = 1; length <= 19; ++length) {
      for (size_t at = 0; at < length; ++at) {
        for (const bool japanese : {false, true}) {
          std::u16string line(length, u'a');
          line[at] = brk;
          std::string want(length, 'a');
          want[at] = ' ';
          if (japanese) line += u"日";
          g.SendMem(line);
          expected.push_back(
              {want + (japanese ? "\x93\xFA" : ""), want + (japanese ? "\xE6\x97\xA5" : "")});
        }
      }
    }
  }
  ExpectSavedInBothEncodings(g, expected);
}

// Lines encoded to be written go a piece of lines at a time: the same file
// for every piece size, and for lines written from where they are stored.
TEST(SaveTempFile, EveryPieceSizeWritesTheSameFile) {
  using namespace std::string_literals;
  TJGdata g;
  for (int i = 0; i < 40; ++i) {
    g.SendMem(u"line "s.append(static_cast<size_t>(i % 9), u'x'));
    g.SendMem(i % 3 == 0 ? u"日本語\r" : u"");
    g.SendMem(u"a\0b\U0001F600 "s.append(static_cast<size_t>(i), u'y'));
  }
  TempDir dir;
  const std::u16string fn = dir.File("JWC_TEMP.TXT");
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
    g.MojiCode = utf8;
    std::string one;
    {
      const FastPathsFor plain(0);
      ASSERT_TRUE(g.SaveTempFile(fn));  // 120 lines: one piece
      one = ReadBytes(fn);
    }
    for (const size_t piece : {1, 2, 3, 7, 59, 4096}) {
      SCOPED_TRACE("piece " + std::to_string(piece));
      const size_t old = JwwGaibu::detail::SetWritePieceLines(piece);
      const bool saved = g.SaveTempFile(fn);
      JwwGaibu::detail::SetWritePieceLines(old);
      ASSERT_TRUE(saved);
      EXPECT_TRUE(ReadBytes(fn) == one);
    }
  }
}

// The lines are stored as the file's bytes and written from there, unless
// the file's encoding is not the one they were stored in, or lines were
// stored out of order: on buffers of formatted lines, texts of every kind
// (characters the code page lacks, unpaired surrogates, breaks, long ones),
// sent while the file's encoding changes and with the count set back and
// forward, the file is what encoding each line's text gives, and each line
// reads back as sent. A line's bytes stay valid when the line is stored again.
TEST(SaveTempFile, StoredLinesAreTheFileThatEncodingTheTextsGives) {
  using namespace std::string_literals;
  const std::u16string texts[] = {u"日本語テキスト",
                                  u"\u00E9t\u00E9",
                                  u"a?b",
                                  u"\U0001F600x",
                                  u"\xD800"
                                  u"z",
                                  u"ｱｲｳ\r",
                                  u"x\0y"s,
                                  u"",
                                  u"居間・食堂 ?"};
  TempDir dir;
  const std::u16string fn = dir.File("JWC_TEMP.TXT");
  for (const int seed : {1, 2, 3, 4}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed));
    TJGdata g;
    std::vector<std::u16string> model;  // what each line holds
    std::vector<std::string_view> views;
    std::vector<std::string> viewed;
    for (int step = 0; step < 3000; ++step) {
      const unsigned what = rng() % 200;
      if (seed > 2 && what == 0) {
        g.t_MemN = static_cast<int32_t>(rng() % (g.t_MemN + 1));
        continue;
      }
      if (seed > 2 && what == 1) {
        g.t_MemN += static_cast<int32_t>(rng() % 5);
        continue;
      }
      if (what < 4) g.MojiCode = !g.MojiCode;
      const size_t n = static_cast<size_t>(g.t_MemN);
      if ((n + 1) % 1000 == 1) model.resize(n + 1000);
      if (what % 3 == 0) {
        std::u16string text = texts[rng() % std::size(texts)];
        if (rng() % 50 == 0) text.append(300 + rng() % 600, u'長');
        g.SendMem(text);
        model[n] = text;
      } else {
        g.S_Line(rng() % 1000, 0.5, -1.25 * (rng() % 100), 1e-7);
        model[n] = g.t_Mem[n];
      }
      if (rng() % 64 == 0) {
        views.push_back(g.t_Mem.Bytes(n));
        viewed.emplace_back(views.back());
      }
    }
    ASSERT_EQ(g.t_Mem.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(g.t_Mem[i], model[i]) << i;
    for (size_t k = 0; k < views.size(); ++k) ASSERT_EQ(views[k], viewed[k]) << k;
    for (const bool utf8 : {false, true}) {
      SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
      g.MojiCode = utf8;
      const bool inUtf8 = utf8 || CodePageIsUtf8();
      std::string want = inUtf8 ? kBom : "";
      for (int32_t i = 0; i < g.t_MemN; ++i) {
        const size_t from = want.size();
        if (inUtf8) {
          platform::AppendToUtf8(want, model[static_cast<size_t>(i)]);
        } else {
          platform::AppendToCodePage(want, model[static_cast<size_t>(i)]);
        }
        for (size_t k = from; k < want.size(); ++k) {
          if (want[k] == '\r' || want[k] == '\n' || want[k] == '\0') want[k] = ' ';
        }
        want += "\r\n";
      }
      for (const uint32_t paths :
           {platform::kAllFastPaths, platform::kAllFastPaths & ~platform::kStoredLines}) {
        const FastPathsFor on(paths);
        ASSERT_TRUE(g.SaveTempFile(fn));
        EXPECT_TRUE(ReadBytes(fn) == want)
            << (paths == platform::kAllFastPaths ? "stored" : "encoded");
      }
    }
  }
}

TEST(SaveTempFile, LargeBufferInBothEncodings) {
  TJGdata g;
  std::vector<FileLine> expected;
  for (int i = 0; i < 30000; ++i) {
    std::u16string line = u"line ";
    const std::string number = std::to_string(i);
    line.append(number.begin(), number.end());
    line.append(i % 7 == 0 ? u" 日本" : u"");
    g.SendMem(std::move(line));
    expected.push_back({"line " + number + (i % 7 == 0 ? " \x93\xFA\x96\x7B" : ""),
                        "line " + number + (i % 7 == 0 ? " \xE6\x97\xA5\xE6\x9C\xAC" : "")});
  }
  ExpectSavedInBothEncodings(g, expected);
}

// Long lines of supplementary characters, far beyond the writer's 64 KB
// steps: every pair stays one character, which UTF-8 would otherwise write as
// two replacement characters.
TEST(SaveTempFile, LongLinesKeepTheirPairs) {
  std::u16string emoji;
  std::string emojiUtf8, emojiCodePage;
  for (int i = 0; i < 40000; ++i) {
    emoji += u"\U0001F600";
    emojiUtf8 += "\xF0\x9F\x98\x80";
    emojiCodePage += "??";
  }
  TJGdata g;
  g.SendMem(u"a" + emoji);     // a pair straddles the first chunk's end
  g.SendMem(u"bc\r" + emoji);  // starts inside a chunk, with a CR to blank
  g.SendMem(u"");
  const std::vector<FileLine> expected = {
      {"a" + emojiCodePage, "a" + emojiUtf8},
      {"bc " + emojiCodePage, "bc " + emojiUtf8},
      {"", ""},
  };
  ExpectSavedInBothEncodings(g, expected);
}

// Surrogates without a pair are kept in the buffer as they were sent and
// written as the encoding's replacement.
TEST(SaveTempFile, UnpairedSurrogates) {
  TJGdata g;
  g.SendMem(u"a\xD800");
  g.SendMem(
      u"\xDC00"
      u"b");
  g.SendMem(
      u"\xDC00\xD800\xDC00"
      u"c");
  EXPECT_EQ(g.t_Mem[0], u"a\xD800");
  EXPECT_EQ(g.t_Mem[2],
            u"\xDC00\xD800\xDC00"
            u"c");
  const std::vector<FileLine> expected = {
      {"a?", "a\xEF\xBF\xBD"},
      {"?b",
       "\xEF\xBF\xBD"
       "b"},
      {"???c",
       "\xEF\xBF\xBD\xF0\x90\x80\x80"
       "c"},
  };
  ExpectSavedInBothEncodings(g, expected);
}

TEST(SaveTempFile, FailureReturnsAndLeavesNoFile) {
  TempDir dir;
  TJGdata g;
  g.S_Line(0, 0, 1, 1);

  const std::u16string missing = (dir.path() / "no such dir" / "JWC_TEMP.TXT").u16string();
  EXPECT_FALSE(g.SaveTempFile(missing));
  EXPECT_FALSE(Exists(missing));

  // A directory where the file should be: not written, and not deleted.
  const std::u16string asDir = dir.File("JWC_TEMP.TXT");
  std::filesystem::create_directory(std::filesystem::path(asDir));
  EXPECT_FALSE(g.SaveTempFile(asDir));
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(asDir)));

  EXPECT_EQ(Lines(g), std::vector<std::string>{"0 0 1 1"});
}

// Renames refused (a full folder, a file system that takes none) while
// deleting still works: the save fails and the host's file is deleted, so
// that the host does not carry out its own input as commands.
TEST(SaveTempFile, FailedRenameDeletesTheHostsFile) {
  TempDir dir;
  const std::u16string path = dir.File("JWC_TEMP.TXT");
  {
    std::ofstream host(std::filesystem::path(path), std::ios::binary);
    host << "hk 30\r\nci 0 0 5\r\n";
  }
  TJGdata g;
  g.S_Line(0, 0, 1, 1);
  platform::hooks::FailRenames(true);
  const bool saved = g.SaveTempFile(path);
  platform::hooks::FailRenames(false);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

#ifndef _WIN32
TEST(SaveTempFile, FullDiskReturnsFalse) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TJGdata g;
  g.S_Line(0, 0, 1, 1);
  EXPECT_FALSE(g.SaveTempFile(u"/dev/full"));
  // Many pieces: the first write that fails ends it.
  for (int i = 0; i < 20000; ++i) g.S_Line(i, 0, 1, 1);
  EXPECT_FALSE(g.SaveTempFile(u"/dev/full"));
}

TEST(SaveTempFile, ReadOnlyPlaces) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  namespace fs = std::filesystem;
  TJGdata g;
  g.S_Line(0, 0, 1, 1);

  TempDir dir;
  const fs::path ro = dir.path() / "ro";
  fs::create_directory(ro);
  fs::permissions(ro, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::u16string inRo = (ro / "JWC_TEMP.TXT").u16string();
  EXPECT_FALSE(g.SaveTempFile(inRo));
  EXPECT_FALSE(Exists(inRo));
  fs::permissions(ro, fs::perms::owner_all, fs::perm_options::add);

  // An old file that cannot be rewritten is deleted.
  const std::u16string old = dir.File("JWC_TEMP.TXT");
  {
    std::ofstream out{fs::path(old), std::ios::binary};
    out << "old";
  }
  fs::permissions(fs::path(old), fs::perms::owner_read);
  EXPECT_FALSE(g.SaveTempFile(old));
  EXPECT_FALSE(Exists(old));
}
#endif

}  // namespace
