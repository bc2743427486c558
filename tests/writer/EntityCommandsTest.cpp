// Entity commands: exact lines and every refusal rule at and around 1e-10.
#include <gtest/gtest.h>

#include "WriterSupport.h"

namespace {

using JwwGaibu::TJGdata;
using writer_test::Lines;
using writer_test::RunCases;

// Sits exactly on the limit the commands compare with, so each use of it shows to which side the
// boundary belongs. The answer differs by argument: two coordinates this far apart count as
// distinct, while a radius, a flatness or a text vector component of this size counts as zero.
// Values such as 0.9e-10 and 2e-10 probe either side of it.
constexpr double kTol = 1e-10;

TEST(EntityCommands, LinePointMarkCircleArc) {
  // The whole buffer is compared, so a refused call must add nothing at all; an empty list means
  // that every call in the row was refused. Where a row mixes accepted and refused calls, their
  // differing numbers tell which ones got through.
  RunCases({
      {"line", [](TJGdata& g) { g.S_Line(0, 0, 100, 50); }, {"0 0 100 50"}},
      {"line with fractions and signs",
       [](TJGdata& g) { g.S_Line(1, 2, -3.5, -0.25); },
       {"1 2 -3.5 -0.25"}},
      {"line of no length",
       [](TJGdata& g) {
         // Each axis is compared on its own, not the distance: the last call is off by 0.9e-10 in
         // both x and y, about 1.27e-10 apart, and is still refused.
         g.S_Line(0, 0, 0, 0);
         g.S_Line(5, 5, 5, 5 + 1e-11);
         g.S_Line(1, 1, 1 + 0.9e-10, 1 - 0.9e-10);
       },
       {}},
      {"one difference at the tolerance is a line",
       [](TJGdata& g) {
         // One axis reaching the tolerance is enough, whatever its sign, because only differences
         // strictly below 1e-10 count as none.
         g.S_Line(0, 0, kTol, 0);
         g.S_Line(0, 0, 0, -kTol);
         g.S_Line(0, 0, 1e-9, 0);
         g.S_Line(0, 0, 0, 1);
       },
       {"0 0 1E-10 0", "0 0 0 -1E-10", "0 0 1E-9 0", "0 0 0 1"}},
      {"point, never refused",
       [](TJGdata& g) {
         // Also fixes the number format: a large exponent is written without a plus sign, as
         // -1E20, while 0.001 stays in plain decimals.
         g.S_Ten(0, 0);
         g.S_Ten(1.5, 2);
         g.S_Ten(-1e20, 0.001);
       },
       {"pt 0 0", "pt 1.5 2", "pt -1E20 0.001"}},
      {"mark code limits",
       [](TJGdata& g) {
         // Codes from -7 to 11 pass through; 12 and -8, the first values outside, both become -3.
         // The first call also has a size of 0, which is written as 1.
         g.S_Mark(1, 2, 0, 45, 12);
         g.S_Mark(0, 0, 1, 0, -8);
         g.S_Mark(0, 0, 1, 0, -7);
         g.S_Mark(0, 0, 1, 0, 11);
         g.S_Mark(0, 0, 1, 0, 0);
       },
       {"pt 1 2 1 45 -3", "pt 0 0 1 0 -3", "pt 0 0 1 0 -7", "pt 0 0 1 0 11", "pt 0 0 1 0 0"}},
      {"mark size factor",
       [](TJGdata& g) {
         // A size whose magnitude is at most 1e-10 is replaced by 1 instead of refusing the mark.
         // Negative sizes beyond that, such as -2, are kept.
         g.S_Mark(0, 0, -2, 0, 1);
         g.S_Mark(0, 0, kTol, 0, 1);
         g.S_Mark(0, 0, -kTol, 0, 1);
         g.S_Mark(0, 0, 2e-10, 0, 1);
         g.S_Mark(0, 0, 0.5, -30, 1);
       },
       {"pt 0 0 -2 0 1", "pt 0 0 1 0 1", "pt 0 0 1 0 1", "pt 0 0 2E-10 0 1", "pt 0 0 0.5 -30 1"}},
      {"circle",
       [](TJGdata& g) {
         g.S_Circle(10, 20, 5);
         g.S_Circle(0, 0, 2e-10);
       },
       {"ci 10 20 5", "ci 0 0 2E-10"}},
      {"circle without radius",
       [](TJGdata& g) {
         // The radius is compared with its sign, so -5 is refused like 0, and a radius of exactly
         // 1e-10 is still too small.
         g.S_Circle(0, 0, 0);
         g.S_Circle(0, 0, -5);
         g.S_Circle(0, 0, kTol);
       },
       {}},
      {"arc",
       [](TJGdata& g) {
         // Flatness may be negative, unlike the radius. The second call gives every argument its
         // own value, so swapped arguments would show in the line.
         g.S_Arc(0, 0, 10, 0, 90, 1, 0);
         g.S_Arc(1, 2, 3, 4, 5, -0.5, 7);
         g.S_Arc(0, 0, 2e-10, 0, 90, 2e-10, 0);
       },
       {"ci 0 0 10 0 90 1 0", "ci 1 2 3 4 5 -0.5 7", "ci 0 0 2E-10 0 90 2E-10 0"}},
      {"arc without radius or flatness",
       [](TJGdata& g) {
         // Flatness is judged by magnitude, which refuses both kTol and -kTol; the last two calls
         // have a valid flatness and fail on the radius alone.
         g.S_Arc(0, 0, 10, 0, 90, 0, 0);
         g.S_Arc(0, 0, 10, 0, 90, kTol, 0);
         g.S_Arc(0, 0, 10, 0, 90, -kTol, 0);
         g.S_Arc(0, 0, kTol, 0, 90, 1, 0);
         g.S_Arc(0, 0, -1, 0, 90, 1, 0);
       },
       {}},
  });
}

TEST(EntityCommands, TextAndDimension) {
  RunCases({
      {"text", [](TJGdata& g) { g.S_Text(0, 0, 0, 10, 0, u"abc"); }, {"ch 0 0 10 0 \"", "abc"}},
      {"text keys",
       [](TJGdata& g) {
         // Numbers 1 to 9 each select their own key. Anything else, here 10, 12 and -1, falls back
         // to the "ch" that number 0 gives.
         for (int32_t no : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, -1}) g.S_Text(no, 1, 2, 3, 4, u"t");
       },
       {"cv 1 2 3 4 \"", "t", "cs 1 2 3 4 \"", "t", "cr 1 2 3 4 \"", "t", "co 1 2 3 4 \"", "t",
        "cp 1 2 3 4 \"", "t", "ct 1 2 3 4 \"", "t", "ck 1 2 3 4 \"", "t", "cz 1 2 3 4 \"", "t",
        "c2 1 2 3 4 \"", "t", "ch 1 2 3 4 \"", "t", "ch 1 2 3 4 \"", "t", "ch 1 2 3 4 \"", "t"}},
      {"text kept exactly",
       [](TJGdata& g) {
         // Leading and trailing blanks survive and inner quotes are not escaped, since the text
         // has a line of its own after the header.
         g.S_Text(0, 0, 0, 1, 0, u" a");
         g.S_Text(0, 0, 0, 1, 0, u"　日本語 \"x\" ");
       },
       {"ch 0 0 1 0 \"", " a", "ch 0 0 1 0 \"", "　日本語 \"x\" "}},
      {"blank texts",
       [](TJGdata& g) {
         // Spaces, ideographic spaces (U+3000) and control characters all count as blank. The
         // header line must be dropped along with the text, or the next line in the buffer would
         // stand where its text belongs.
         g.S_Text(0, 0, 0, 1, 0, u"");
         g.S_Text(0, 0, 0, 1, 0, u"   ");
         g.S_Text(0, 0, 0, 1, 0, u" \u3000 \u3000");
         g.S_Text(0, 0, 0, 1, 0, u"\t\r\n\x1f");
       },
       {}},
      {"text vector",
       [](TJGdata& g) {
         // A text is refused only when both components are within the tolerance, and here exactly
         // 1e-10 is within it, unlike the end points of a line. One larger component, even -2e-10,
         // is enough.
         g.S_Text(0, 5, 5, 0, 0, u"a");
         g.S_Text(0, 5, 5, kTol, -kTol, u"a");
         g.S_Text(0, 5, 5, 0, 5, u"b");
         g.S_Text(0, 5, 5, -2e-10, 0, u"c");
       },
       {"ch 5 5 0 5 \"", "b", "ch 5 5 -2E-10 0 \"", "c"}},
      {"dimension with measured length",
       [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 5, 6, 1, 0, u""); },
       {"msg", "0 0 3 4", "cs 5 6 1 0 \"", "5"}},
      {"dimension text is sent unchanged",
       [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 5, 6, 1, 0, u" R10"); },
       {"msg", "0 0 3 4", "cs 5 6 1 0 \"", " R10"}},
      {"measured length to ten decimal places",
       [](TJGdata& g) {
         // A blank text is replaced by the measured length, by the same idea of blank as for
         // texts. The square root of 2 is rounded to 1.4142135624, while the coordinate 1/3 in the
         // line above its text keeps fifteen digits. A length of 1e-10 survives the rounding as
         // its last decimal place.
         g.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u" ");
         g.S_Dim(0, 0, 1.0 / 3.0, 0, 0, 0, 1, 0, u"\u3000");
         g.S_Dim(0, 0, 0, kTol, 0, 0, 1, 0, u"\t");
         g.S_Dim(10, 10, -90, 10, 0, 0, 1, 0, u"");
       },
       {"msg", "0 0 1 1", "cs 0 0 1 0 \"", "1.4142135624",                  //
        "msg", "0 0 0.333333333333333 0", "cs 0 0 1 0 \"", "0.3333333333",  //
        "msg", "0 0 0 1E-10", "cs 0 0 1 0 \"", "1E-10",                     //
        "msg", "10 10 -90 10", "cs 0 0 1 0 \"", "100"}},
      {"dimension line of no length",
       [](TJGdata& g) {
         // A text given by the caller does not rescue a dimension whose end points coincide.
         g.S_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"R10");
         g.S_Dim(1, 1, 1 + 0.5e-10, 1 - 0.5e-10, 0, 0, 1, 0, u"");
       },
       {}},
      {"dimension text vector of no length",
       [](TJGdata& g) {
         // The text vector is checked before anything is sent: a refusal leaves neither "msg" nor
         // the dimension line behind.
         g.S_Dim(0, 0, 10, 0, 0, 0, 0, 0, u"R10");
         g.S_Dim(0, 0, 10, 0, 0, 0, kTol, kTol, u"R10");
         g.S_Dim(0, 0, 10, 0, 0, 0, 0, -2e-10, u"R10");
       },
       {"msg", "0 0 10 0", "cs 0 0 0 -2E-10 \"", "R10"}},
  });
}

TEST(EntityCommands, Solids) {
  RunCases({
      {"two points",
       [](TJGdata& g) {
         // Points coincide when both axes differ by less than 1e-10. The last call differs by
         // 2e-10 in y alone and is written, with enough digits to keep the points apart.
         g.S_Solid2(0, 0, 10, 10);
         g.S_Solid2(1, 1, 1, 1);
         g.S_Solid2(1, 1, 1 + 0.9e-10, 1);
         g.S_Solid2(1, 1, 1, 1 + 2e-10);
       },
       {"sl 0 0 10 10", "sl 1 1 1 1.0000000002"}},
      {"three points",
       [](TJGdata& g) {
         // Points on one straight line are accepted; only coinciding points refuse the solid. The
         // next three calls cover each pair in turn: P3 = P1, P1 = P2 and P3 = P2.
         g.S_Solid3(0, 0, 1, 1, 2, 2);
         g.S_Solid3(0, 0, 1, 1, 0, 0);
         g.S_Solid3(0, 0, 0, 0, 2, 2);
         g.S_Solid3(0, 0, 1, 1, 1, 1 + 0.5e-10);
         g.S_Solid3(0, 0, 10, 0, 10, 10);
       },
       {"sl 0 0 1 1 2 2", "sl 0 0 10 0 10 10"}},
      {"four points",
       [](TJGdata& g) { g.S_Solid4(0, 0, 10, 0, 10, 10, 0, 10); },
       {"sl 0 0 10 0 10 10 0 10"}},
      {"four points: P1 = P2 gives P1 P3 P4",
       [](TJGdata& g) { g.S_Solid4(0, 0, 0, 0, 10, 10, 0, 10); },
       {"sl 0 0 10 10 0 10"}},
      {"four points: P3 = P1 gives nothing",
       [](TJGdata& g) { g.S_Solid4(0, 0, 10, 0, 0, 0, 0, 10); },
       {}},
      {"four points: P4 = P1 gives P1 P2 P3",
       [](TJGdata& g) { g.S_Solid4(0, 0, 10, 0, 10, 10, 0.5e-10, 0); },
       {"sl 0 0 10 0 10 10"}},
      {"four points: P3 = P2 gives P1 P2 P4",
       [](TJGdata& g) { g.S_Solid4(0, 0, 10, 0, 10, 0, 0, 10); },
       {"sl 0 0 10 0 0 10"}},
      {"four points: P4 = P2 gives nothing",
       [](TJGdata& g) { g.S_Solid4(0, 0, 10, 0, 10, 10, 10, 0); },
       {}},
      {"four points: P4 = P3 gives P1 P2 P3",
       [](TJGdata& g) { g.S_Solid4(0, 0, 10, 0, 10, 10, 10, 10); },
       {"sl 0 0 10 0 10 10"}},
      {"four points: two pairs give nothing",
       [](TJGdata& g) {
         // One pair of equal neighbours, P4 and P1 included, leaves a triangle; two such pairs
         // leave only two distinct points, so nothing is sent.
         g.S_Solid4(0, 0, 0, 0, 10, 10, 10, 10);
         g.S_Solid4(0, 0, 10, 0, 10, 0, 0, 0);
       },
       {}},
      {"four points at the tolerance are distinct",
       [](TJGdata& g) { g.S_Solid4(0, 0, kTol, 0, 10, 10, 0, 10); },
       {"sl 0 0 1E-10 0 10 10 0 10"}},
      {"sc codes",
       [](TJGdata& g) {
         // The accepted codes are not one range: 5 and 100 pass but 99 does not, and -1 passes but
         // -2 does not.
         for (int32_t cod : {0, 5, 100, -1, 1, 2, 99, -2})
           g.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, cod);
       },
       {"sc 1 2 3 0.5 10 20 30 0", "sc 1 2 3 0.5 10 20 30 5", "sc 1 2 3 0.5 10 20 30 100",
        "sc 1 2 3 0.5 10 20 30 -1"}},
      {"se codes",
       [](TJGdata& g) {
         // Takes fewer codes than "sc": 5 and -1, valid there, are refused here.
         for (int32_t cod : {0, 100, 5, -1, 1}) g.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, cod);
       },
       {"se 1 2 3 0.5 10 20 30 0", "se 1 2 3 0.5 10 20 30 100"}},
      {"sc and se radius and flatness",
       [](TJGdata& g) {
         // Every code in this row is one its command accepts, so the refusals come from radius or
         // flatness alone.
         g.S_SolidC(0, 0, 0, 1, 0, 0, 360, 0);
         g.S_SolidC(0, 0, -3, 1, 0, 0, 360, 0);
         g.S_SolidC(0, 0, kTol, 1, 0, 0, 360, 0);
         g.S_SolidC(0, 0, 3, 0, 0, 0, 360, 0);
         g.S_SolidC(0, 0, 3, -kTol, 0, 0, 360, 0);
         g.S_SolidD(0, 0, 0, 1, 0, 0, 360, 0);
         g.S_SolidD(0, 0, 3, kTol, 0, 0, 360, 0);
         g.S_SolidC(0, 0, 3, -0.5, 0, 0, 360, 0);
         g.S_SolidD(0, 0, 2e-10, -2e-10, 0, 0, 360, 100);
       },
       {"sc 0 0 3 -0.5 0 0 360 0", "se 0 0 2E-10 -2E-10 0 0 360 100"}},
      {"so and sg",
       [](TJGdata& g) {
         g.S_SolidO(0, 0, 10, 1, 0, 0, 360, 5);
         g.S_SolidG(1, 2, 10, -0.5, 15, 30, 90, 2.5);
       },
       {"so 0 0 10 1 0 0 360 5", "sg 1 2 10 -0.5 15 30 90 2.5"}},
      {"so and sg inner radius",
       [](TJGdata& g) {
         // With r = 1 the inner radius must lie strictly between 1e-10 and 1 - 1e-10. Both ends
         // are excluded, so a ring needs a real hole and a real width.
         g.S_SolidO(0, 0, 1, 1, 0, 0, 360, 1);         // equal
         g.S_SolidO(0, 0, 1, 1, 0, 0, 360, 0);         // none
         g.S_SolidO(0, 0, 1, 1, 0, 0, 360, kTol);      // at the tolerance
         g.S_SolidG(0, 0, 1, 1, 0, 0, 360, 1 - kTol);  // not below r - 1e-10
         g.S_SolidG(0, 0, 1, 1, 0, 0, 360, 2);         // larger
         g.S_SolidO(0, 0, 1, 1, 0, 0, 360, 1 - 1e-9);  // written
         g.S_SolidG(0, 0, 1, 1, 0, 0, 360, 2e-10);     // written
       },
       {"so 0 0 1 1 0 0 360 0.999999999", "sg 0 0 1 1 0 0 360 2E-10"}},
      {"so and sg radius and flatness",
       [](TJGdata& g) {
         g.S_SolidO(0, 0, kTol, 1, 0, 0, 360, 0.5e-10);
         g.S_SolidO(0, 0, -10, 1, 0, 0, 360, 5);
         g.S_SolidG(0, 0, 10, 0, 0, 0, 360, 5);
         g.S_SolidG(0, 0, 10, -kTol, 0, 0, 360, 5);
       },
       {}},
  });
}

TEST(EntityCommands, Polylines) {
  RunCases({
      {"empty collection", [](TJGdata& g) { g.S_PLine(); }, {}},
      {"brackets",
       [](TJGdata& g) {
         // The brackets are sent even with nothing between them; leaving out an empty block is the
         // work of S_PLine, not of these two.
         g.S_PLineStart();
         g.S_PLineEnd();
       },
       {"pl", "#"}},
      {"one segment has no brackets",
       [](TJGdata& g) {
         g.S_PLineSet(0, 0, 10, 0);
         g.S_PLine();
       },
       {"0 0 10 0"}},
      {"two segments",
       [](TJGdata& g) {
         g.S_PLineSet(0, 0, 10, 0);
         g.S_PLineSet(10, 0, 10, 5);
         g.S_PLine();
       },
       {"pl", "0 0 10 0", "10 0 10 5", "#"}},
      {"segments of no length are left out of the block",
       [](TJGdata& g) {
         // Brackets depend on how many segments were collected, not on how many are drawable: two
         // degenerate ones still give an empty block. The second S_PLine sees three collected
         // segments, because sending does not clear them, and writes the one that has length.
         g.S_PLineSet(1, 1, 1, 1);
         g.S_PLineSet(2, 2, 2, 2 + 1e-11);
         g.S_PLine();
         g.S_PLineSet(0, 0, 5, 0);
         g.S_PLine();
       },
       {"pl", "#", "pl", "0 0 5 0", "#"}},
      {"single degenerate segment sends nothing",
       [](TJGdata& g) {
         // With a single segment there is no block, so the ordinary line rule applies and nothing
         // remains.
         g.S_PLineSet(3, 3, 3, 3);
         g.S_PLine();
       },
       {}},
      {"unjoined segments in order; sent twice until reset",
       [](TJGdata& g) {
         // Segments need not share end points. The third S_PLine follows the reset, finds nothing
         // collected and adds no lines.
         g.S_PLineSet(0, 0, 1, 0);
         g.S_PLineSet(5, 5, 6, 6);
         g.S_PLine();
         g.S_PLine();
         g.S_PLineReset();
         g.S_PLine();
       },
       {"pl", "0 0 1 0", "5 5 6 6", "#", "pl", "0 0 1 0", "5 5 6 6", "#"}},
      {"a reset collection starts again",
       [](TJGdata& g) {
         // Had the reset kept the first two segments, the third would have come out inside
         // brackets along with them.
         g.S_PLineSet(0, 0, 1, 0);
         g.S_PLineSet(1, 0, 2, 0);
         g.S_PLineReset();
         g.S_PLineSet(7, 7, 8, 8);
         g.S_PLine();
       },
       {"7 7 8 8"}},
  });

  // Checks the public collection directly, since the lines sent cannot show its count or its
  // storage size.
  TJGdata g;
  for (int i = 1; i <= 3; ++i) {
    g.S_PLineSet(i, 0, i + 1, 0);
    EXPECT_EQ(g.t_PLineN, i);
    EXPECT_EQ(g.t_PLine.size(), static_cast<size_t>(i));  // grows by one, not in blocks
  }
  EXPECT_EQ(g.t_PLine[2].x1, 3);
  EXPECT_EQ(g.t_PLine[2].x2, 4);
  g.S_PLine();
  EXPECT_EQ(g.t_PLineN, 3);  // sending keeps the collection
  g.S_PLineReset();
  EXPECT_EQ(g.t_PLineN, 0);
  EXPECT_TRUE(g.t_PLine.empty());
}

// A refused entity neither adds a line nor takes back the attribute line sent before it, so the
// colour stays in force for whatever follows.
TEST(EntityCommands, RefusalKeepsEarlierAttributeLines) {
  TJGdata g;
  g.S_Init();
  g.S_Col(3, 0);
  g.S_Circle(0, 0, 0);
  g.S_Solid2(1, 1, 1, 1);
  g.S_Text(0, 0, 0, 0, 0, u"x");
  EXPECT_EQ(Lines(g), std::vector<std::string>{"lc3"});
}

TEST(EntityCommands, TextFromTheBufferItself) {
  // A caller may pass a buffer line as the text while the buffer grows by a block.
  const std::u16string text = u"a buffer line long enough to live on the heap";
  TJGdata g;
  auto fillTo = [&g, &text](int32_t n) {
    while (g.t_MemN < n) g.SendMem(text);
  };
  fillTo(999);
  g.S_Text(0, 0, 0, 1, 0, g.t_Mem[0]);  // lines 1000 and 1001
  fillTo(1999);
  g.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, g.t_Mem[1]);  // lines 2000 to 2003
  // S_Font sends a single line, so building the prefixed text and growing the buffer fall in the
  // same call.
  fillTo(3000);
  g.S_Font(g.t_Mem[2]);  // line 3001
  fillTo(4000);
  g.SendMem(std::u16string_view(g.t_Mem[3]));  // line 4001
  fillTo(5000);
  // Passes the stored line as an rvalue, where the call before it passes a view.
  g.SendMem(std::move(g.t_Mem[4]));  // line 5001
  // Stops here if any command sent a different number of lines, because the fixed line numbers
  // below would then point at other lines.
  ASSERT_EQ(g.t_MemN, 5001);
  EXPECT_EQ(g.t_Mem.size(), 6000u);
  auto at = [&g](int32_t line) { return writer_test::U8(g.t_Mem[static_cast<size_t>(line - 1)]); };
  const std::string t = writer_test::U8(text);
  EXPECT_EQ(at(1000), "ch 0 0 1 0 \"");
  EXPECT_EQ(at(1001), t);
  EXPECT_EQ(at(2000), "msg");
  EXPECT_EQ(at(2003), t);
  EXPECT_EQ(at(3001), "cn\"$" + t);
  EXPECT_EQ(at(4001), t);
  EXPECT_EQ(at(5001), t);
}

}  // namespace
