// Host files damaged at the level of their encoding: unpaired surrogates,
// half a UTF-16 unit, broken UTF-8 after its mark, a double-byte character cut
// by a line break. What can be read is read, and the echo writes a valid file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RobustSupport.h"

namespace k418::test {
namespace {

using namespace std::string_literals;

TEST(DamagedText, UnpairedSurrogatesAreKeptInTextsAndWrittenAsReplacements) {
  const std::u16string text =
      u"a\xD800"
      u"b\xDC00"
      u"c\xDC00\xD800";
  const std::u16string lines = u"hk 15\r\nch 0 0 1 0 \"" + text + u"\r\nci 1 2 3\r\nlc3\r\n";
  for (const bool bigEndian : {false, true}) {
    for (const bool oddByte : {false, true}) {
      SCOPED_TRACE(std::string(bigEndian ? "BE" : "LE") + (oddByte ? " with half a unit" : ""));
      ProgramDir dir;
      ProgramDir::Put(dir.TempFile(), Utf16(lines, bigEndian) + (oddByte ? "\x41" : ""));
      TJGdata g;
      ASSERT_TRUE(g.OpenTempFile(dir.TempFile().u16string()));
      EXPECT_FALSE(g.MojiCode);
      EXPECT_EQ(g.Jikukaku, 15);
      ASSERT_EQ(g.EntTextN, 1);
      EXPECT_EQ(g.EntText[0].st, text);
      EXPECT_EQ(g.EntCircN, 1);
      EXPECT_EQ(g.CurCol, 3);

      g.S_Init();
      g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
      ASSERT_TRUE(g.SaveTempFile(dir.TempFile().u16string()));
      const std::vector<std::u16string> out = FileLines(dir.TempFile());
      EXPECT_TRUE(MalformedLines(out).empty());
      const auto command = std::find(out.begin(), out.end(), u"ch 0 0 1 0 \"");
      ASSERT_NE(command, out.end());
      ASSERT_NE(command + 1, out.end());
      // Each unpaired unit became one replacement; the letters stand where they were.
      const std::u16string& written = command[1];
      ASSERT_EQ(written.size(), text.size());
      for (const size_t i : {0, 2, 4}) EXPECT_EQ(written[i], text[i]) << i;
      for (const size_t i : {1, 3, 5, 6}) {
        EXPECT_TRUE(written[i] < 0xD800 || written[i] > 0xDFFF) << i;
      }
      EXPECT_EQ(out.back(), u"ci 1 2 3");
    }
  }
}

TEST(DamagedText, BrokenUtf8AfterItsMarkReadsNothingAndRunAnswersInUtf8) {
  ProgramDir dir;
  ProgramDir::Put(dir.TempFile(), kBom + CrLf({"hk 90", "lc5", "ci 0 0 5", "\xE6\x97"}));
  {
    TJGdata g;
    ASSERT_TRUE(g.OpenTempFile(dir.TempFile().u16string()));
    EXPECT_TRUE(g.MojiCode);
    g.MojiCode = false;  // the rest is the initial model
    ExpectInitialModel(g);
  }
  dir.Run([](ui::memory::MemoryWindow& w) {
    w.Type("Edit1", u"3");
    w.Type("Edit2", u"2");
    w.Click("Button1");
  });
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()),
            kBom + CrLf({"lg0", "ly0", "lc1", "lt1", "0 0 3 0", "3 0 3 2", "3 2 0 2", "0 2 0 0"}));
}

TEST(DamagedText, DoubleByteCharacterCutByLineBreakDoesNotSwallowTheBreak) {
  // Shift-JIS lead bytes at the end of a line and of the file.
  ProgramDir dir;
  ProgramDir::Put(dir.TempFile(),
                  "lgn \x95\r\nhk 30\r\nch 0 0 1 0 \"\x82\xA0\x82\r\nci 0 0 5\r\nlyn \x81"s);
  TJGdata g;
  ASSERT_TRUE(g.OpenTempFile(dir.TempFile().u16string()));
  EXPECT_EQ(g.Jikukaku, 30);
  EXPECT_EQ(g.LGrpName[0].size(), 2u);  // a blank and one replacement
  ASSERT_EQ(g.EntTextN, 1);
  ASSERT_EQ(g.EntText[0].st.size(), 2u);
  EXPECT_EQ(g.EntText[0].st[0], u'あ');
  EXPECT_EQ(g.EntCircN, 1);
  EXPECT_EQ(g.LayName[0].size(), 2u);
}

}  // namespace
}  // namespace k418::test
