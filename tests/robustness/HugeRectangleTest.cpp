// Sizes and axis angles at the edge of what a double holds: the program never
// writes a number the host cannot read. Sizes whose turned corners overflow
// are refused at OK like invalid sizes: beep, message, the dialog stays open
// and nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RobustSupport.h"

namespace k418::test {
namespace {

using ui::memory::MemoryWindow;

const std::u16string kWidthMessage = u"横サイズがゼロ以下の数値になっています。再入力して下さい。";
const std::u16string kHeightMessage = u"縦サイズがゼロ以下の数値になっています。再入力して下さい。";

TEST(HugeRectangle, OverflowingSizesAreRefusedOthersWritten) {
  struct Case {
    const char* axis;  // the host's "hk" value
    std::u16string width, height;
    int index;
    const std::u16string* message;  // nullptr: accepted, attributes and four sides written
  };
  const Case cases[] = {
      {"30", u"1.7e308", u"1.7e308", 2, &kWidthMessage},   // equal sizes: the horizontal one
      {"45", u"1.7e308", u"1.7e308", 2, &kWidthMessage},   // corner C overflows upwards
      {"135", u"1.7e308", u"1.7e308", 2, &kWidthMessage},  // and to the left
      {"45", u"1e308", u"1.7e308", 2, &kHeightMessage},    // the larger size is named
      {"45", u"1.7e308", u"1.5e308", 2, &kWidthMessage},
      {"45", u"1e308", u"1e308", 2, nullptr},          // 1.41e308 still fits
      {"0", u"1.7e308", u"1.7e308", 2, nullptr},       // unturned, nothing overflows
      {"0", u"1.7e308", u"1.7e308", 4, nullptr},       // centred
      {"90", u"1.7e308", u"1.7e308", 8, nullptr},      // a quarter turn swaps the axes
      {"1e308", u"1e308", u"1e308", 4, nullptr},       // a huge angle is still an angle
      {"-1e999", u"1.7e308", u"1.7e308", 2, nullptr},  // no angle: read as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("hk ") + c.axis + " " + platform::ToUtf8(c.width) + " x " +
                 platform::ToUtf8(c.height) + " index " + std::to_string(c.index));
    ProgramDir dir;
    const std::string host = CrLf({std::string("hk ") + c.axis});
    ProgramDir::Put(dir.TempFile(), host);
    std::string afterOk;
    auto app = dir.Run([&](MemoryWindow& w) {
      w.Type("Edit1", c.width);
      w.Type("Edit2", c.height);
      w.SelectItem("RadioGroup1", c.index);
      w.Click("Button1");
      afterOk = ProgramDir::Get(dir.TempFile());
      w.CloseBox();
    });
    const MemoryWindow& w = app->Form();
    if (c.message != nullptr) {
      ASSERT_EQ(w.Messages().size(), 1u);
      EXPECT_EQ(w.Messages()[0].text, *c.message);
      EXPECT_EQ(w.Events(), (std::vector<std::string>{"beep", "message"}));
      EXPECT_EQ(afterOk, host);  // the dialog stayed open; nothing written
      EXPECT_EQ(ProgramDir::Get(dir.TempFile()), host);
      continue;
    }
    EXPECT_TRUE(w.Messages().empty());
    const std::vector<std::u16string> lines = FileLines(dir.TempFile());
    EXPECT_TRUE(MalformedLines(lines).empty()) << platform::ToUtf8(MalformedLines(lines)[0]);
    EXPECT_EQ(lines.size(), 8u);
  }
}

TEST(HugeRectangle, CorrectedSizeAfterARefusalIsDrawn) {
  ProgramDir dir;
  ProgramDir::Put(dir.TempFile(), CrLf({"hk 30"}));
  auto app = dir.Run([&](MemoryWindow& w) {
    w.Type("Edit1", u"1.7e308");
    w.Type("Edit2", u"1.7e308");
    w.Click("Button1");
    w.Clear("Edit1");
    w.Type("Edit1", u"2");
    w.Clear("Edit2");
    w.Type("Edit2", u"1");
    w.Click("Button1");
  });
  EXPECT_TRUE(app->Form().Closed());
  EXPECT_EQ(app->Form().Messages().size(), 1u);
  const std::vector<std::u16string> lines = FileLines(dir.TempFile());
  EXPECT_TRUE(MalformedLines(lines).empty());
  EXPECT_EQ(lines.size(), 8u);
}

}  // namespace
}  // namespace k418::test
