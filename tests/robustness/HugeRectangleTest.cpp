// Sizes and axis angles at the edge of what a double holds: the program never
// writes a number the host cannot read. A rectangle whose turned corners
// overflow is not sent; the file then holds only "hq".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RobustSupport.h"

namespace k418::test {
namespace {

using ui::memory::MemoryWindow;

TEST(HugeRectangle, OutputHoldsOnlyNumbersTheHostReads) {
  struct Case {
    const char* axis;  // the host's "hk" value
    std::u16string width, height;
    int index;
    size_t lines;  // 8: attributes and four sides; 1: "hq"
  };
  const Case cases[] = {
      {"45", u"1.7e308", u"1.7e308", 2, 1},      // corner C overflows upwards
      {"135", u"1.7e308", u"1.7e308", 2, 1},     // and to the left
      {"45", u"1e308", u"1e308", 2, 8},          // 1.41e308 still fits
      {"0", u"1.7e308", u"1.7e308", 2, 8},       // unturned, nothing overflows
      {"0", u"1.7e308", u"1.7e308", 4, 8},       // centred
      {"90", u"1.7e308", u"1.7e308", 8, 8},      // a quarter turn swaps the axes
      {"1e308", u"1e308", u"1e308", 4, 8},       // a huge angle is still an angle
      {"-1e999", u"1.7e308", u"1.7e308", 2, 8},  // no angle: read as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("hk ") + c.axis + " " + platform::ToUtf8(c.width) + " index " +
                 std::to_string(c.index));
    ProgramDir dir;
    ProgramDir::Put(dir.TempFile(), CrLf({std::string("hk ") + c.axis}));
    auto app = dir.Run([&](MemoryWindow& w) {
      w.Type("Edit1", c.width);
      w.Type("Edit2", c.height);
      w.SelectItem("RadioGroup1", c.index);
      w.Click("Button1");
    });
    EXPECT_TRUE(app->Form().Closed());
    const std::vector<std::u16string> lines = FileLines(dir.TempFile());
    EXPECT_TRUE(MalformedLines(lines).empty()) << platform::ToUtf8(MalformedLines(lines)[0]);
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines == 1) {
      EXPECT_EQ(lines[0], u"hq");
    }
  }
}

}  // namespace
}  // namespace k418::test
