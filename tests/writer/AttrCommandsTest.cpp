// Attribute commands: lines, the change rule, force flags and the mappings.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "TJGdataPeer.h"
#include "WriterSupport.h"

namespace {

using JwwGaibu::TJGdata;
using JwwGaibu::TJGdataPeer;
using writer_test::Lines;
using writer_test::RunCases;

TEST(AttrCommands, LayerGroupAndLayer) {
  RunCases({
      {"forced after S_Init, then suppressed",
       [](TJGdata& g) {
         // S_Init already stores 0 for both, so the first two lines appear only because the force
         // flags are up. Sending clears the flag, and the repeats then match the stored value.
         g.S_LGrp(0);
         g.S_LGrp(0);
         g.S_Lay(0);
         g.S_Lay(0);
       },
       {"lg0", "ly0"}},
      {"hexadecimal, capital letters, no leading zeros",
       [](TJGdata& g) {
         g.S_LGrp(10);
         g.S_Lay(15);
         g.S_Lay(16);
         g.S_LGrp(255);
         g.S_Lay(0x1000);
       },
       {"lgA", "lyF", "ly10", "lgFF", "ly1000"}},
      {"unsigned 32-bit",
       [](TJGdata& g) {
         // The bit pattern is printed, not a signed number: -1 becomes FFFFFFFF and INT_MIN
         // becomes 80000000.
         g.S_LGrp(-1);
         g.S_Lay(INT_MIN);
         g.S_LGrp(INT_MAX);
       },
       {"lgFFFFFFFF", "ly80000000", "lg7FFFFFFF"}},
      {"a new group forces the layer",
       [](TJGdata& g) {
         // Layer 5 is already stored when it is set under group 4, yet it must be sent again
         // because the group change raised the layer's force flag. The third S_Lay(5) finds the
         // flag down and writes nothing.
         g.S_LGrp(3);
         g.S_Lay(5);
         g.S_LGrp(4);
         g.S_Lay(5);
         g.S_Lay(5);
       },
       {"lg3", "ly5", "lg4", "ly5"}},
      {"an unchanged group does not force the layer",
       [](TJGdata& g) {
         // The layer flag goes up only when a group line is really written; the second S_LGrp(3)
         // is suppressed and so has no effect on the layer.
         g.S_LGrp(3);
         g.S_Lay(5);
         g.S_LGrp(3);
         g.S_Lay(5);
       },
       {"lg3", "ly5"}},
      {"layer changes",
       [](TJGdata& g) {
         // Only the last value sent is remembered, so going back to 1 after 2 needs a new line.
         g.S_Lay(1);
         g.S_Lay(2);
         g.S_Lay(2);
         g.S_Lay(1);
       },
       {"ly1", "ly2", "ly1"}},
  });
}

TEST(AttrCommands, ColourAndLineType) {
  RunCases({
      {"colour forced once, then only changes",
       [](TJGdata& g) {
         // The second argument is the mapping mode. Colour 2 maps to itself in mode 1, so the last
         // call equals the stored colour and is suppressed.
         g.S_Col(1, 0);
         g.S_Col(1, 0);
         g.S_Col(2, 0);
         g.S_Col(2, 1);
       },
       {"lc1", "lc2"}},
      {"colour mapping in mode 1",
       [](TJGdata& g) {
         // In mode 1, values from 10 up gain 91 (10 gives 101, 25 gives 116), 1 to 9 stay, and 0
         // or less becomes CurCol, here 7. Modes 0 and 2 pass the number through, even 0 and -4.
         g.CurCol = 7;
         g.S_Col(10, 1);
         g.S_Col(11, 1);
         g.S_Col(25, 1);
         g.S_Col(9, 1);
         g.S_Col(0, 1);
         g.S_Col(-3, 1);  // CurCol again: unchanged
         g.S_Col(0, 0);
         g.S_Col(10, 0);
         g.S_Col(-4, 2);
       },
       {"lc101", "lc102", "lc116", "lc9", "lc7", "lc0", "lc10", "lc-4"}},
      {"line type mapping in mode 1",
       [](TJGdata& g) {
         // Line types have two offsets in mode 1: 10 to 18 gain 1 (18 gives 19), and from 19 up
         // they gain 12 (19 gives 31). Both 0 and -1 resolve to CurLtp, so the second of them
         // writes nothing.
         g.CurLtp = 3;
         g.S_Ltp(10, 1);
         g.S_Ltp(18, 1);
         g.S_Ltp(19, 1);
         g.S_Ltp(20, 1);
         g.S_Ltp(9, 1);
         g.S_Ltp(0, 1);
         g.S_Ltp(-1, 1);
         g.S_Ltp(19, 0);
       },
       {"lt11", "lt19", "lt31", "lt32", "lt9", "lt3", "lt19"}},
      {"line type forced once",
       [](TJGdata& g) {
         g.S_Ltp(1, 0);
         g.S_Ltp(1, 0);
         g.S_Ltp(1, 1);
       },
       {"lt1"}},
      {"point colour",
       [](TJGdata& g) {
         // Points use the colour mapping and CurCol too, but keep their own stored value.
         // S_PCol(0, 1) resolves to 5, which makes the following S_PCol(5, 0) a repeat; in mode 0
         // a 0 is sent as it is.
         g.CurCol = 5;
         g.S_PCol(1, 0);
         g.S_PCol(1, 0);
         g.S_PCol(10, 1);
         g.S_PCol(0, 1);
         g.S_PCol(5, 0);
         g.S_PCol(0, 0);
       },
       {"pn1", "pn101", "pn5", "pn0"}},
  });
}

TEST(AttrCommands, Width) {
  RunCases({
      {"nothing while WidF is clear",
       [](TJGdata& g) {
         g.S_Wid(5);
         g.S_Wid(-1);
         g.S_Wid(0);
       },
       {}},
      {"-1 is CurWid, out of range is 0",
       [](TJGdata& g) {
         // The value is resolved before it is compared. -1 gives 5, then 30001 and -2 both become
         // 0, so of the three calls ending with S_Wid(0) only the first writes. 30000 is the
         // highest width accepted.
         g.WidF = true;
         g.CurWid = 5;
         g.S_Wid(-1);
         g.S_Wid(30001);
         g.S_Wid(-2);
         g.S_Wid(0);
         g.S_Wid(30000);
         g.S_Wid(5);
       },
       {"lw5", "lw0", "lw30000", "lw5"}},
      {"forced once",
       [](TJGdata& g) {
         g.WidF = true;
         g.S_Wid(0);
         g.S_Wid(0);
       },
       {"lw0"}},
  });

  // A call while WidF is clear changes nothing: the next width is still forced.
  TJGdata g;
  // Had the ignored call stored 7 or lowered the flag, the state after WidF is set would be wrong:
  // the stored width must still be 0 and the flag up, so that S_Wid(0) writes its line.
  g.S_Init();
  g.S_Wid(7);
  EXPECT_EQ(TJGdataPeer::w_Wid(g), 0);
  EXPECT_TRUE(TJGdataPeer::w_FlgWid(g));
  g.WidF = true;
  g.S_Wid(0);
  EXPECT_EQ(Lines(g), std::vector<std::string>{"lw0"});
}

TEST(AttrCommands, TextKind) {
  RunCases({
      {"predefined kind: sizes play no part",
       [](TJGdata& g) {
         // For kinds 1 to 10 only the number is compared and written, so the third call, with
         // other sizes, is still a repeat.
         g.S_Mjs(3, 0, 0, 0, 0, 0);
         g.S_Mjs(3, 0, 0, 0, 0, 0);
         g.S_Mjs(3, 5, 5, 1, 2, 0);
         g.S_Mjs(10, 0, 0, 0, 0, 0);
       },
       {"cn3", "cn10"}},
      {"kind 1 is forced after S_Init",
       [](TJGdata& g) {
         g.S_Mjs(1, 0, 0, 0, 0, 0);
         g.S_Mjs(1, 0, 0, 0, 0, 0);
       },
       {"cn1"}},
      {"free size: forced, unchanged, each value changed",
       [](TJGdata& g) {
         // After the kind come the values kept in w_MjsW, w_MjsH, w_MjsD and w_MjsC, then the
         // mapping mode. Each step changes one of the four, and one difference is enough to send
         // the whole line.
         g.S_Mjs(0, 2, 2, 0, 1, 0);
         g.S_Mjs(0, 2, 2, 0, 1, 0);
         g.S_Mjs(0, 2, 2, 0.5, 1, 0);
         g.S_Mjs(0, 2, 2, 0.5, 2, 0);
         g.S_Mjs(0, 2.5, 2, 0.5, 2, 0);
         g.S_Mjs(0, 2.5, 3.75, 0.5, 2, 0);
         g.S_Mjs(0, 2.5, 3.75, 0.5, 2, 0);
       },
       {"cn0 2 2 0 1", "cn0 2 2 0.5 1", "cn0 2 2 0.5 2", "cn0 2.5 2 0.5 2", "cn0 2.5 3.75 0.5 2"}},
      {"sizes are compared exactly",
       [](TJGdata& g) {
         g.S_Mjs(0, 2, 2, 0, 1, 0);
         // nextafter gives the closest double above 2. It prints as 2 as well, so the same line
         // appears twice; a comparison with a tolerance would drop the second.
         g.S_Mjs(0, std::nextafter(2.0, 3.0), 2, 0, 1, 0);
       },
       {"cn0 2 2 0 1", "cn0 2 2 0 1"}},
      {"free size after a predefined kind is sent again",
       [](TJGdata& g) {
         // The remembered sizes still match at the third call, but the stored kind is now 4, so
         // the full free-size line has to follow.
         g.S_Mjs(0, 2.5, 2.5, 0, 1, 0);
         g.S_Mjs(4, 9, 9, 9, 9, 0);
         g.S_Mjs(0, 2.5, 2.5, 0, 1, 0);
       },
       {"cn0 2.5 2.5 0 1", "cn4", "cn0 2.5 2.5 0 1"}},
      {"colour mapping in mode 1",
       [](TJGdata& g) {
         g.CurCol = 4;
         // The colour is mapped before the comparison: 10 gives 101 and 0 gives CurCol, 4. The
         // plain 4 in mode 0 then equals the stored colour and is suppressed.
         g.S_Mjs(0, 3, 3, 0, 10, 1);
         g.S_Mjs(0, 3, 3, 0, 0, 1);
         g.S_Mjs(0, 3, 3, 0, 4, 0);
       },
       {"cn0 3 3 0 101", "cn0 3 3 0 4"}},
      {"out of range with CurMjs 0 takes the current free size, unmapped",
       [](TJGdata& g) {
         // Kinds 11 and -1 lie outside 0 to 10, so the passed sizes and colour are dropped in
         // favour of the Cur values. CurMjsC stays 12 despite mode 1, which would have made it
         // 103. The second call resolves to the same values and writes nothing.
         g.CurMjs = 0;
         g.CurMjsW = 2.5;
         g.CurMjsH = 3.5;
         g.CurMjsD = 0.25;
         g.CurMjsC = 12;
         g.S_Mjs(11, 9, 9, 9, 10, 1);
         g.S_Mjs(-1, 1, 1, 1, 1, 0);
       },
       {"cn0 2.5 3.5 0.25 12"}},
      {"out of range with CurMjs 4",
       [](TJGdata& g) {
         // Both invalid kinds turn into 4 before the comparison, so the explicit 4 is a repeat as
         // well.
         g.CurMjs = 4;
         g.S_Mjs(11, 0, 0, 0, 0, 0);
         g.S_Mjs(-1, 0, 0, 0, 0, 0);
         g.S_Mjs(4, 0, 0, 0, 0, 0);
       },
       {"cn4"}},
  });

  // A predefined kind leaves the remembered free size alone.
  TJGdata g;
  g.S_Init();
  // The values 2.5, 3.5, 0.25 and 6 must outlast the call with kind 3; only the kind is
  // overwritten, and none of the 7s is stored.
  g.S_Mjs(0, 2.5, 3.5, 0.25, 6, 0);
  g.S_Mjs(3, 7, 7, 7, 7, 0);
  EXPECT_EQ(TJGdataPeer::w_Mjs(g), 3);
  EXPECT_EQ(TJGdataPeer::w_MjsW(g), 2.5);
  EXPECT_EQ(TJGdataPeer::w_MjsH(g), 3.5);
  EXPECT_EQ(TJGdataPeer::w_MjsD(g), 0.25);
  EXPECT_EQ(TJGdataPeer::w_MjsC(g), 6);
}

TEST(AttrCommands, MbsAndFont) {
  RunCases({
      {"Mbs limits",
       [](TJGdata& g) {
         // Valid values run from 0 to 8 and anything else becomes 0. The 9 is therefore sent as 0
         // and the next call repeats it, while -1 after 8 is a real change back to 0.
         g.S_Mbs(9);
         g.S_Mbs(0);
         g.S_Mbs(8);
         g.S_Mbs(-1);
         g.S_Mbs(3);
         g.S_Mbs(3);
       },
       {"cc0", "cc8", "cc0", "cc3"}},
      {"default font forced once",
       [](TJGdata& g) {
         g.S_Font(u"<ＭＳ ゴシック>");
         g.S_Font(u"<ＭＳ ゴシック>");
       },
       {"cn\"$<ＭＳ ゴシック>"}},
      {"empty and <> send CurFont",
       [](TJGdata& g) {
         // An empty name and "<>" are replaced by CurFont before the comparison, so all three
         // calls mean the same font and give one line.
         g.CurFont = u"<ＭＳ 明朝>";
         g.S_Font(u"");
         g.S_Font(u"<>");
         g.S_Font(u"<ＭＳ 明朝>");
       },
       {"cn\"$<ＭＳ 明朝>"}},
      {"empty CurFont",
       [](TJGdata& g) {
         // With nothing in CurFont the line ends after its prefix. The empty name is remembered
         // like any other, so "<>" does not send it again.
         g.S_Font(u"");
         g.S_Font(u"<>");
       },
       {"cn\"$"}},
      {"case-sensitive comparison",
       [](TJGdata& g) {
         g.S_Font(u"<Arial>");
         g.S_Font(u"<arial>");
         g.S_Font(u"<arial>");
         g.S_Font(u"<Arial>");
       },
       {"cn\"$<Arial>", "cn\"$<arial>", "cn\"$<Arial>"}},
      {"a name without brackets is written as given",
       [](TJGdata& g) { g.S_Font(u" x "); },
       {"cn\"$ x "}},
  });
}

TEST(AttrCommands, SolidColour) {
  RunCases({
      {"limits",
       [](TJGdata& g) {
         // The range is 0 to 16777215, and values outside it become 0. The first three calls thus
         // all mean 0 and give one line.
         g.S_SCol(-5);
         g.S_SCol(0);
         g.S_SCol(16777216);
         g.S_SCol(16777215);
         g.S_SCol(16777215);
       },
       {"lc10 0", "lc10 16777215"}},
      {"RGB components",
       [](TJGdata& g) {
         // Red is the lowest byte: 1, 2, 3 gives 1 + 2 * 256 + 3 * 65536 = 197121. The calls with
         // 300, -1 and 256 both end up as 0, so the second of them is suppressed.
         g.S_SColRGB(255, 0, 0);
         g.S_SColRGB(0, 255, 0);
         g.S_SColRGB(0, 0, 255);
         g.S_SColRGB(300, 0, 0);
         g.S_SColRGB(0, -1, 256);
         g.S_SColRGB(1, 2, 3);
         g.S_SColRGB(1, 2, 3);
       },
       {"lc10 255", "lc10 65280", "lc10 16711680", "lc10 0", "lc10 197121"}},
      {"after a colour number the RGB value is sent again",
       [](TJGdata& g) {
         // Both kinds of colour share one stored number, which is 10 after a solid colour.
         // Switching either way therefore writes a line, even though the RGB value 0 never
         // changed.
         g.S_Col(3, 0);
         g.S_SCol(0);
         g.S_Col(3, 0);
         g.S_SColRGB(0, 0, 0);
         g.S_SColRGB(0, 0, 0);
       },
       {"lc3", "lc10 0", "lc3", "lc10 0"}},
      {"S_Col(10) clears the solid flag and sets colour 10",
       [](TJGdata& g) {
         // After S_Col(10, 0) the stored colour is 10, the solid flag is down and the RGB value is
         // still 0 from S_Init. S_SCol(0) finds nothing different and writes nothing; only 5 does.
         g.S_Col(10, 0);
         g.S_SCol(0);
         g.S_SCol(5);
       },
       {"lc10", "lc10 5"}},
      {"S_SCol sets colour 10",
       [](TJGdata& g) {
         g.S_SCol(5);
         g.S_Col(10, 0);
         g.S_Col(101, 0);
       },
       {"lc10 5", "lc101"}},
      {"the colour flag alone forces the line",
       [](TJGdata& g) {
         // The peer returns references, so the state can be set directly. Colour 10 and value 0
         // already match, which leaves w_FlgCol as the sole reason to write; the first call lowers
         // it.
         TJGdataPeer::w_Col(g) = 10;
         TJGdataPeer::w_FlgSCol(g) = false;
         g.S_SCol(0);
         g.S_SCol(0);
       },
       {"lc10 0"}},
      {"the solid flag alone forces the line",
       [](TJGdata& g) {
         TJGdataPeer::w_Col(g) = 10;
         TJGdataPeer::w_FlgCol(g) = false;
         g.S_SColRGB(0, 0, 0);
       },
       {"lc10 0"}},
  });

  TJGdata g;
  g.S_Init();
  // One solid-colour call must lower both flags; if either stayed up, an identical call would
  // write again.
  g.S_SColRGB(1, 2, 3);
  EXPECT_EQ(TJGdataPeer::w_SlCol(g), 197121);
  EXPECT_EQ(TJGdataPeer::w_Col(g), 10);
  EXPECT_FALSE(TJGdataPeer::w_FlgCol(g));
  EXPECT_FALSE(TJGdataPeer::w_FlgSCol(g));
}

TEST(AttrCommands, AttributeFlags) {
  // The bits 1, 2, 4, 8 and 16 stand for z1 to z5. z5 takes the place of z4 when both are set: 24
  // is 8 + 16 and gives z5 alone, and -1, with every bit set, gives no z4.
  RunCases({
      {"bits 1, 2, 4", [](TJGdata& g) { g.S_Attr(7); }, {"z1", "z2", "z3"}},
      {"z4 alone", [](TJGdata& g) { g.S_Attr(8); }, {"z4"}},
      {"z5 hides z4", [](TJGdata& g) { g.S_Attr(24); }, {"z5"}},
      {"nothing set", [](TJGdata& g) { g.S_Attr(0); }, {}},
      {"other bits ignored", [](TJGdata& g) { g.S_Attr(32 | 64 | 1024); }, {}},
      {"all bits", [](TJGdata& g) { g.S_Attr(-1); }, {"z1", "z2", "z3", "z5"}},
      {"no suppression",
       [](TJGdata& g) {
         // Unlike the other commands, S_Attr compares with no earlier value, so equal calls write
         // equal lines.
         g.S_Attr(1);
         g.S_Attr(1);
       },
       {"z1", "z1"}},
      {"Boolean form",
       [](TJGdata& g) {
         // The five arguments follow the order z1 to z5, and the rule that z5 replaces z4 holds
         // here too.
         g.S_Attr(true, false, false, true, false);
         g.S_Attr(false, false, false, true, true);
         g.S_Attr(false, true, true, false, false);
       },
       {"z1", "z4", "z5", "z2", "z3"}},
      {"integer form: non-zero is set",
       [](TJGdata& g) {
         g.S_Attr(0, 2, 0, -1, 0);
         g.S_Attr(1, 1, 1, 1, 1);
         g.S_Attr(0, 0, 0, 0, 0);
       },
       {"z2", "z4", "z1", "z2", "z3", "z5"}},
  });
}

TEST(AttrCommands, InitForcesEveryCommandAndKeepsTheRest) {
  TJGdata g;
  g.S_Init();
  g.WidF = true;
  g.CurFont = u"<F>";
  // One call for each command that has its own stored value, in the order of the expected lines.
  // WidF must be set beforehand or the width line would be missing.
  auto sendAll = [&g] {
    g.S_LGrp(2);
    g.S_Lay(3);
    g.S_Col(4, 0);
    g.S_Ltp(5, 0);
    g.S_Wid(6);
    g.S_Mjs(0, 1, 1, 0, 2, 0);
    g.S_Mbs(7);
    g.S_Font(u"<F>");
    g.S_PCol(8, 0);
  };
  const std::vector<std::string> all = {"lg2",         "ly3", "lc4",      "lt5", "lw6",
                                        "cn0 1 1 0 2", "cc7", "cn\"$<F>", "pn8"};
  sendAll();
  sendAll();  // nothing changed: nothing more
  EXPECT_EQ(Lines(g), all);
  // The solid colour is kept out of sendAll because it shares the stored colour with S_Col. It
  // adds a tenth line to the nine already there.
  g.S_SCol(9);
  ASSERT_EQ(g.t_MemN, 10);

  // These fields get values that a reset would visibly change, so the checks after the second
  // S_Init can show that it leaves them alone.
  TJGdataPeer::w_IPNo(g) = 4;
  TJGdataPeer::w_Attr(g) = 17;
  TJGdataPeer::w_CrvNo(g) = 9;
  TJGdataPeer::w_CrvFl(g) = true;
  TJGdataPeer::w_DimFl(g) = true;
  g.CurCol = 6;
  g.S_Init();

  for (bool flag : {TJGdataPeer::w_FlgLGrp(g), TJGdataPeer::w_FlgLay(g), TJGdataPeer::w_FlgCol(g),
                    TJGdataPeer::w_FlgLtp(g), TJGdataPeer::w_FlgWid(g), TJGdataPeer::w_FlgMjs(g),
                    TJGdataPeer::w_FlgMbs(g), TJGdataPeer::w_FlgFont(g), TJGdataPeer::w_FlgPCol(g),
                    TJGdataPeer::w_FlgSCol(g)}) {
    EXPECT_TRUE(flag);
  }
  EXPECT_EQ(TJGdataPeer::w_LGrp(g), 0);
  EXPECT_EQ(TJGdataPeer::w_Lay(g), 0);
  // Not every reset value is 0: colour, line type, text kind, text colour and point colour go back
  // to 1.
  EXPECT_EQ(TJGdataPeer::w_Col(g), 1);
  EXPECT_EQ(TJGdataPeer::w_Ltp(g), 1);
  EXPECT_EQ(TJGdataPeer::w_Wid(g), 0);
  EXPECT_EQ(TJGdataPeer::w_Mjs(g), 1);
  EXPECT_EQ(TJGdataPeer::w_MjsW(g), 2.0);
  EXPECT_EQ(TJGdataPeer::w_MjsH(g), 2.0);
  EXPECT_EQ(TJGdataPeer::w_MjsD(g), 0.0);
  EXPECT_EQ(TJGdataPeer::w_MjsC(g), 1);
  EXPECT_EQ(TJGdataPeer::w_Mbs(g), 0);
  EXPECT_EQ(TJGdataPeer::w_Font(g), u"<ＭＳ ゴシック>");
  EXPECT_EQ(TJGdataPeer::w_PtCol(g), 1);
  EXPECT_EQ(TJGdataPeer::w_SlCol(g), 0);
  // Untouched by S_Init.
  EXPECT_EQ(TJGdataPeer::w_IPNo(g), 4);
  EXPECT_EQ(TJGdataPeer::w_Attr(g), 17);
  EXPECT_EQ(TJGdataPeer::w_CrvNo(g), 9);
  EXPECT_TRUE(TJGdataPeer::w_CrvFl(g));
  EXPECT_TRUE(TJGdataPeer::w_DimFl(g));
  EXPECT_EQ(g.CurCol, 6);
  // S_Init resets the attribute state but does not discard lines already collected.
  EXPECT_EQ(g.t_MemN, 10);

  // The same values are all sent once more.
  sendAll();
  // The second argument skips the ten lines from before the reset, leaving just the new nine.
  EXPECT_EQ(Lines(g, 10), all);
  // So are values equal to the reset ones, once.
  g.S_Init();
  // Round one passes exactly the values S_Init has stored, so only the force flags can produce
  // lines; round two must add none. lw0 appears because WidF is still set from the start of the
  // test.
  for (int round = 0; round < 2; ++round) {
    g.S_LGrp(0);
    g.S_Lay(0);
    g.S_Col(1, 0);
    g.S_Ltp(1, 0);
    g.S_Wid(0);
    g.S_Mjs(1, 0, 0, 0, 0, 0);
    g.S_Mbs(0);
    g.S_Font(u"<ＭＳ ゴシック>");
    g.S_PCol(1, 0);
  }
  // 10 lines from before the reset plus 9 from the last sendAll make 19 to skip.
  EXPECT_EQ(Lines(g, 19), (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "lw0", "cn1", "cc0",
                                                    "cn\"$<ＭＳ ゴシック>", "pn1"}));
}

TEST(AttrCommands, Mappings) {
  TJGdata g;
  g.CurCol = 7;
  g.CurLtp = 3;
  const struct {
    int32_t in, col, ltp;
  } rows[] = {
      {INT_MIN, 7, 3}, {-5, 7, 3},    {0, 7, 3},     {1, 1, 1},     {9, 9, 9},     {10, 101, 11},
      {11, 102, 12},   {18, 109, 19}, {19, 110, 31}, {20, 111, 32}, {25, 116, 37},
  };
  // The conversions are called directly, with no stored value or flag that could hide a result.
  // The rows sit on the edges of each range, and INT_MIN checks that the lowest input still takes
  // the Cur value.
  for (const auto& r : rows) {
    // Adds the input to each failure message, since the expectations alone do not tell which row
    // failed.
    SCOPED_TRACE(r.in);
    EXPECT_EQ(TJGdataPeer::ConvCol(g, r.in), r.col);
    EXPECT_EQ(TJGdataPeer::ConvLtp(g, r.in), r.ltp);
  }
}

}  // namespace
