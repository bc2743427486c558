// What a command loops over: each array's view holds exactly its count's
// elements, whatever the array's length; and the exchange file's path.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace {

using JwwGaibu::TJGdata;

// Counts by iterating instead of asking for size(), so the view's begin and end are what is
// tested.
template <class View>
size_t Visited(const View& view) {
  size_t n = 0;
  for (const auto& e : view) {
    (void)e;
    ++n;
  }
  return n;
}

// One entity of every kind the adders make (all but blocks), and a second line.
void AddOneOfEach(TJGdata& g) {
  // The second line sets the line count apart from the others: a view that showed another array's
  // count would give 1 instead of 2.
  g.A_Line(0, 0, 1, 0);
  g.A_Line(0, 0, 0, 1);
  g.A_Circle(0, 0, 1);
  g.A_Arc(0, 0, 1, 0, 90, 1, 0);
  g.A_Text(0, 0, 0, 1, 0, u"a");
  g.A_Ten(1, 1);
  g.A_Mark(1, 1, 1, 0, 1);
  g.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u"");
  g.A_Solid2(0, 0, 1, 1);
  g.A_Solid3(0, 0, 1, 0, 0, 1);
  g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
  g.A_SolidC(0, 0, 1, 1, 0, 0, 360, 0);
  g.A_SolidD(0, 0, 1, 1, 0, 0, 360, 0);
  g.A_SolidO(0, 0, 2, 1, 0, 0, 360, 1);
  g.A_SolidG(0, 0, 2, 1, 0, 0, 360, 1);
}

TEST(Views, EachArrayVisitsItsCountNotItsLength) {
  TJGdata g;
  AddOneOfEach(g);
  struct Case {
    const char* array;
    size_t visited, count, length;
  };
  // The const reference selects the views of a constant model; the tests below also use those of a
  // changeable one.
  const TJGdata& c = g;
  const Case cases[] = {
      {"EntNo", Visited(c.EntNoView()), size_t(g.EntN), g.EntNo.size()},
      {"EntLine", Visited(c.EntLineView()), size_t(g.EntLineN), g.EntLine.size()},
      {"EntCirc", Visited(c.EntCircView()), size_t(g.EntCircN), g.EntCirc.size()},
      {"EntArc", Visited(c.EntArcView()), size_t(g.EntArcN), g.EntArc.size()},
      {"EntText", Visited(c.EntTextView()), size_t(g.EntTextN), g.EntText.size()},
      {"EntPnt", Visited(c.EntPntView()), size_t(g.EntPntN), g.EntPnt.size()},
      {"EntMark", Visited(c.EntMarkView()), size_t(g.EntMarkN), g.EntMark.size()},
      {"EntDim", Visited(c.EntDimView()), size_t(g.EntDimN), g.EntDim.size()},
      {"EntSld2", Visited(c.EntSld2View()), size_t(g.EntSld2N), g.EntSld2.size()},
      {"EntSld3", Visited(c.EntSld3View()), size_t(g.EntSld3N), g.EntSld3.size()},
      {"EntSld4", Visited(c.EntSld4View()), size_t(g.EntSld4N), g.EntSld4.size()},
      {"EntSldC", Visited(c.EntSldCView()), size_t(g.EntSldCN), g.EntSldC.size()},
      {"EntSldE", Visited(c.EntSldEView()), size_t(g.EntSldEN), g.EntSldE.size()},
      {"EntSldO", Visited(c.EntSldOView()), size_t(g.EntSldON), g.EntSldO.size()},
      {"EntSldG", Visited(c.EntSldGView()), size_t(g.EntSldGN), g.EntSldG.size()},
      {"EntBlk", Visited(c.EntBlkView()), size_t(g.EntBlkN), g.EntBlk.size()},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.visited, k.count) << k.array;
    // The first append brings a whole block of 1000, while an array nobody appended to, here
    // EntBlk, has no storage. For lines the view must therefore stop at 2 of 1000.
    EXPECT_EQ(k.length, k.count == 0 ? 0u : 1000u) << k.array;
  }
  // Fourteen kinds and the second line. The dimension counts once: its own line enters neither the
  // index nor EntLine, whose count stays 2.
  EXPECT_EQ(g.EntN, 15);  // no adder makes blocks
  EXPECT_EQ(g.EntLineN, 2);
}

TEST(Views, GiveTheEntitiesInOrderAndLetThemBeChanged) {
  TJGdata g;
  for (int i = 1; i <= 4; ++i) g.A_Line(0, 0, i, 0);
  std::vector<double> ends;
  // The loop variable is a reference to the model's own record. The end is noted before it is
  // multiplied, so ends keeps 1 to 4 while the fourth line's x2 becomes 40.
  for (JwwGaibu::TJwwEntLine& e : g.EntLineView()) {
    ends.push_back(e.x2);
    e.x2 *= 10;
  }
  EXPECT_EQ(ends, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(g.EntLine[3].x2, 40);
  const auto index = g.EntNoView();
  ASSERT_EQ(index.size(), 4u);
  EXPECT_EQ(index[2].yn, JwwGaibu::kEntLine);
  EXPECT_EQ(index[2].no, 2);
}

TEST(Views, KeepACountThatLeftTheArrayInsideIt) {
  TJGdata g;
  g.A_Circle(0, 0, 1);
  g.EntCircN = 5000;  // the counts are public fields
  // The view is cut to the array's length, so it also visits the 999 unused records behind the one
  // circle.
  EXPECT_EQ(Visited(g.EntCircView()), 1000u);
  g.EntCircN = -3;
  // A negative count gives an empty view; converted straight to size_t it would become a huge
  // length.
  EXPECT_EQ(Visited(g.EntCircView()), 0u);
  EXPECT_TRUE(g.EntArcView().empty());
}

TEST(Views, OfTheOutputAreItsLinesAsText) {
  TJGdata g;
  g.SendMem(u"lg0");
  g.S_Comment(u"壁");
  g.S_Line(0, 0, 1, 2);
  std::vector<std::u16string> lines;
  for (const std::u16string& line : g.t_MemView()) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"lg0", u"h#壁", u"0 0 1 2"}));
  // The output lines grow by the same block of 1000, though the view showed only three.
  EXPECT_EQ(g.t_Mem.size(), 1000u);
}

TEST(TempFilePath, IsJwcTempTxtInTheProgramsFolder) {
  const std::u16string program = platform::ProgramPath();
  const std::u16string folder = JwwGaibu::ProgramFolder();
  // Asserted, because back() on an empty string is undefined.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), platform::PathSeparator());
  EXPECT_EQ(program.substr(0, folder.size()), folder);
  // No separator may follow the folder, so it is the innermost one: for /a/b/prog the folder must
  // be /a/b/, as /a/ would leave b/prog.
  EXPECT_EQ(program.find(platform::PathSeparator(), folder.size()), std::u16string::npos);
  EXPECT_EQ(JwwGaibu::TempFilePath(), folder + u"JWC_TEMP.TXT");
}

}  // namespace
