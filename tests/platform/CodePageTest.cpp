// Decoding and encoding in the ANSI code page. The project's Windows tests
// run under the Japanese locale, so code page 932 is expected everywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

TEST(CodePage, ActiveCodePageIs932) {
  EXPECT_EQ(platform::ActiveCodePage(), 932)
      << "the Windows tests must run with LANG=ja_JP.UTF-8 (scripts/wine-run)";
}

class Cp932 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (platform::ActiveCodePage() != 932) GTEST_SKIP() << "needs code page 932";
  }
  static std::u16string Decode(std::string_view bytes) {
    std::u16string out;
    platform::AppendFromCodePage(out, bytes);
    return out;
  }
  static std::string Encode(std::u16string_view text) {
    std::string out;
    platform::AppendToCodePage(out, text);
    return out;
  }
};

// Both directions hold.
struct RoundTrip {
  const char* name;
  std::string bytes;
  std::u16string text;
};

const RoundTrip kRoundTrips[] = {
    {"ascii", "ci 0 0 5", u"ci 0 0 5"},
    {"kanji and katakana", "\x89\xA1\x83\x54\x83\x43\x83\x59", u"横サイズ"},
    {"trail byte 5C is not a backslash", "\x83\x5C\\", u"ソ\\"},
    {"trail byte 7C and 40", "\x83\x7C\x81\x40|", u"ポ\u3000|"},
    {"half-width katakana", "\xB1\xDF", u"\uFF71\uFF9F"},
    {"mixed runs", "W=1,200 \x8B\x8F\x8A\xD4 x", u"W=1,200 居間 x"},
    {"windows wave dash", "\x81\x60", u"\uFF5E"},
    {"windows fullwidth backslash", "\x81\x5F", u"\uFF3C"},
    {"windows not sign", "\x81\xCA", u"\uFFE2"},
    {"ibm extension", "\xFA\x40", u"\u2170"},
    {"nec special", "\x87\x40", u"\u2460"},
    {"user-defined area", "\xF0\x40\xF9\xFC", u"\uE000\uE757"},
    {"bytes 80, A0, FD to FF", "\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
};

TEST_F(Cp932, DecodesAndEncodesBothWays) {
  for (const auto& c : kRoundTrips) {
    std::u16string text = u"<";
    platform::AppendFromCodePage(text, c.bytes);
    EXPECT_EQ(text, u"<" + c.text) << c.name;
    std::string bytes = ">";
    platform::AppendToCodePage(bytes, c.text);
    EXPECT_EQ(bytes, ">" + c.bytes) << c.name;
  }
}

TEST_F(Cp932, UndecodableBytesBecomeMiddleDot) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"unmapped pair", "\x85\x40", u"\u30FB"},
      {"lead byte at the end", "a\x81", u"a\u30FB"},
      {"lead byte with an invalid trail takes it",
       "\x81\x20"
       "b",
       u"\u30FB"
       "b"},
      {"lead byte before NUL keeps the NUL", std::string("\x81\0c", 3),
       std::u16string(u"\u30FB\0c", 3)},
      {"unmapped pair between text", "12 \xEB\x40 34", u"12 \u30FB 34"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.text) << c.name;
}

TEST_F(Cp932, UnrepresentableCharactersBecomeQuestionMarks) {
  const struct {
    const char* name;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {"accented letter", u"caf\u00E9", "caf?"},
      {"euro sign between ascii", u"1\u20AC2", "1?2"},
      {"yen sign has no best fit", u"\u00A5", "?"},
      {"jis wave dash has no best fit", u"\u301C", "?"},
      {"minus sign has no best fit", u"\u2212", "?"},
      {"surrogate pair gives one per unit", u"a\U0001F600b", "a??b"},
      {"unpaired surrogate",
       u"\xD800"
       u"x",
       "?x"},
      {"kanji after unrepresentable", u"\u00E9横", "?\x89\xA1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Encode(c.text), c.bytes) << c.name;
}

TEST_F(Cp932, EveryEncodableCharacterDecodesBack) {
  int encodable = 0;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::u16string text(1, static_cast<char16_t>(c));
    const std::string bytes = Encode(text);
    if (bytes == "?") continue;
    ++encodable;
    ASSERT_EQ(Decode(bytes), text) << "U+" << std::hex << static_cast<unsigned>(c);
  }
  // JIS X 0208, the Windows extensions, half-width katakana, user-defined area.
  EXPECT_GT(encodable, 9000);
}

// Every run of bytes from 0x80 up, as the decoder forms runs, gives code
// units from U+0080 up, one at least: a lead byte with each byte it may take
// (a blank, a quote, a control byte, any trail), alone at the end, and every
// other byte alone. So a line can be split into fields before it is
// decoded, as the reader does.
TEST_F(Cp932, EveryRunDecodesAboveAscii) {
  EXPECT_TRUE(platform::CodePageRunsAboveAscii());
  const platform::LeadTable& lead = platform::CodePageLeadBytes();
  int leads = 0;
  for (int b = 0x80; b < 0x100; ++b) {
    std::vector<std::string> runs = {std::string(1, static_cast<char>(b))};
    if (lead[static_cast<size_t>(b)]) {
      ++leads;
      for (int t = 1; t < 0x100; ++t) {
        if (t != '\r' && t != '\n') runs.push_back({static_cast<char>(b), static_cast<char>(t)});
      }
    }
    for (const std::string& run : runs) {
      ASSERT_EQ(platform::RunEnd(run.data(), 0, run.size(), lead), run.size());
      const std::u16string units = Decode(run);
      ASSERT_FALSE(units.empty());
      for (const char16_t u : units) {
        ASSERT_GE(u, 0x80) << std::hex << b << " " << (run.size() > 1 ? run[1] & 0xFF : -1);
      }
    }
  }
  EXPECT_EQ(leads, 60);  // 81 to 9F, E0 to FC
}

TEST_F(Cp932, LongMixedTextRoundTrips) {
  std::u16string text;
  for (int i = 0; i < 500; ++i) text += u"ch 123.4567 89.0123 1 0 \"居間・食堂（６帖）ｱｲ W=1,200 ";
  EXPECT_EQ(Decode(Encode(text)), text);
}

}  // namespace
