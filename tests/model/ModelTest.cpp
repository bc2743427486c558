// TJGdata lifecycle: initial state, DataInit, DataFree, the block growth rule
// and the shared append helpers.
#include <gtest/gtest.h>

#include "TJGdataPeer.h"
#include "exchange/Growth.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

using JwwGaibu::GrowAppend;
using JwwGaibu::TJGdata;
using JwwGaibu::TJGdataPeer;
using JwwGaibu::TJwwEntAttr;
using JwwGaibu::TJwwEntLine;

// Adds the counts of the fifteen entity kinds. The index count EntN and the work counts t_MemN and
// t_PLineN are left out, so callers compare those on their own.
int32_t CountSum(const TJGdata& g) {
  return g.EntLineN + g.EntCircN + g.EntArcN + g.EntTextN + g.EntPntN + g.EntMarkN + g.EntDimN +
         g.EntBlkN + g.EntSld2N + g.EntSld3N + g.EntSld4N + g.EntSldCN + g.EntSldEN + g.EntSldON +
         g.EntSldGN;
}

// Adds array lengths, not counts, over the index, the fifteen kinds and the two work arrays.
// Lengths cannot be negative, so a sum of 0 means that each of these arrays is empty.
size_t EntityStorage(const TJGdata& g) {
  return g.EntNo.size() + g.EntLine.size() + g.EntCirc.size() + g.EntArc.size() + g.EntText.size() +
         g.EntPnt.size() + g.EntMark.size() + g.EntDim.size() + g.EntBlk.size() + g.EntSld2.size() +
         g.EntSld3.size() + g.EntSld4.size() + g.EntSldC.size() + g.EntSldE.size() +
         g.EntSldO.size() + g.EntSldG.size() + g.t_Mem.size() + g.t_PLine.size();
}

// Every field that DataInit sets, against its initial value.
void ExpectInitialState(TJGdata& g) {
  using P = TJGdataPeer;
  for (bool flag :
       {P::w_FlgLGrp(g), P::w_FlgLay(g), P::w_FlgCol(g), P::w_FlgLtp(g), P::w_FlgWid(g),
        P::w_FlgMjs(g), P::w_FlgMbs(g), P::w_FlgFont(g), P::w_FlgPCol(g), P::w_FlgSCol(g)}) {
    EXPECT_TRUE(flag);
  }
  EXPECT_EQ(P::w_IPNo(g), 0);
  EXPECT_EQ(P::w_LGrp(g), 0);
  EXPECT_EQ(P::w_Lay(g), 0);
  EXPECT_EQ(P::w_Col(g), 1);
  EXPECT_EQ(P::w_Ltp(g), 1);
  EXPECT_EQ(P::w_Wid(g), 0);
  EXPECT_EQ(P::w_Mjs(g), 1);
  EXPECT_EQ(P::w_MjsW(g), 2.0);
  EXPECT_EQ(P::w_MjsH(g), 2.0);
  EXPECT_EQ(P::w_MjsD(g), 0.0);
  EXPECT_EQ(P::w_MjsC(g), 1);
  EXPECT_EQ(P::w_Mbs(g), 0);
  EXPECT_EQ(P::w_Font(g), u"<ＭＳ ゴシック>");
  // Nine UTF-16 units: two angle brackets, two full-width letters, one space and four katakana. A
  // literal read in the wrong source encoding would have another length, even if both sides of the
  // comparison above were misread alike.
  EXPECT_EQ(P::w_Font(g).size(), 9u);
  EXPECT_EQ(P::w_Attr(g), 0);
  EXPECT_EQ(P::w_CrvNo(g), 0);
  EXPECT_FALSE(P::w_CrvFl(g));
  EXPECT_FALSE(P::w_DimFl(g));
  EXPECT_EQ(P::w_PtCol(g), 1);
  EXPECT_EQ(P::w_SlCol(g), 0);

  EXPECT_FALSE(g.MojiCode);
  EXPECT_EQ(g.Jikukaku, 0.0);
  EXPECT_TRUE(g.ZumenFile.empty());
  for (double s : g.LGrpScale) EXPECT_EQ(s, 1.0);
  EXPECT_EQ(g.ZumenXsize, 1189.0);
  EXPECT_EQ(g.ZumenYsize, 841.0);
  // Entries are compared from 1 to 10; index 0 exists in the array but is not part of this check.
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.Mojisyu[i].mw, 3.0);
    EXPECT_EQ(g.Mojisyu[i].mh, 3.0);
    EXPECT_EQ(g.Mojisyu[i].md, 0.0);
    EXPECT_EQ(g.Mojisyu[i].mc, 2);
  }
  EXPECT_FALSE(g.Zusun);
  EXPECT_EQ(g.AreaX1, 0.0);
  EXPECT_EQ(g.AreaY1, 0.0);
  EXPECT_EQ(g.AreaX2, 0.0);
  EXPECT_EQ(g.AreaY2, 0.0);

  EXPECT_EQ(g.CurLGrp, 0);
  EXPECT_EQ(g.CurLay, 0);
  EXPECT_EQ(g.CurCol, 1);
  EXPECT_EQ(g.CurLtp, 1);
  EXPECT_EQ(g.CurWid, 0);
  EXPECT_EQ(g.CurMjs, 1);
  EXPECT_EQ(g.CurMjsW, 2.0);
  EXPECT_EQ(g.CurMjsH, 2.0);
  EXPECT_EQ(g.CurMjsD, 0.0);
  EXPECT_EQ(g.CurMjsC, 1);
  // The current font starts empty, unlike the work font above, which starts with a name.
  EXPECT_TRUE(g.CurFont.empty());

  // The length is asserted first because the loop below would pass without a single check on an
  // empty array, which is what DataFree leaves.
  ASSERT_EQ(g.IPoints.size(), 100u);
  for (const auto& p : g.IPoints) {
    EXPECT_FALSE(p.flg);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.sta, 0);
  }
  EXPECT_EQ(g.IPointN, 0);
  EXPECT_FALSE(g.WidF);
  // Comparing whole vectors checks length and contents together: 16 layer groups, and 256 layers
  // as 16 for each group.
  EXPECT_EQ(g.LGrpStat, std::vector<int32_t>(16, 0));
  EXPECT_EQ(g.LGrpName, std::vector<std::u16string>(16));
  EXPECT_EQ(g.LayStat, std::vector<int32_t>(256, 0));
  EXPECT_EQ(g.LayName, std::vector<std::u16string>(256));

  EXPECT_EQ(g.EntN, 0);
  EXPECT_EQ(CountSum(g), 0);
  EXPECT_EQ(g.t_MemN, 0);
  EXPECT_EQ(g.t_PLineN, 0);
  // The counts above could be zero while blocks were still held, so the lengths are checked as
  // well: the first block comes with the first append.
  EXPECT_EQ(EntityStorage(g), 0u);

  const TJwwEntLine& s = g.EntSunLine;
  EXPECT_EQ(s.att.IPNo, 0);
  EXPECT_EQ(s.att.LGrp, 0);
  EXPECT_EQ(s.att.Lay, 0);
  EXPECT_EQ(s.att.Col, 1);
  EXPECT_EQ(s.att.Ltp, 1);
  EXPECT_EQ(s.att.Wid, 0);
  EXPECT_EQ(s.att.Attr, 0);
  EXPECT_EQ(s.CrvNo, 0);
  EXPECT_EQ(s.x1, 0.0);
  EXPECT_EQ(s.y1, 0.0);
  EXPECT_EQ(s.x2, 1.0);
  EXPECT_EQ(s.y2, 0.0);
  EXPECT_EQ(g.aCol, 0);
  EXPECT_EQ(g.aSCol, 0);
}

// Moves every field away from its initial value.
void Disturb(TJGdata& g) {
  using P = TJGdataPeer;
  // Every value assigned here must differ from the one ExpectInitialState wants, or a DataInit
  // that skipped the field would go unnoticed. Whoever adds a field to one function has to add it
  // to the other.
  P::w_FlgLGrp(g) = P::w_FlgLay(g) = P::w_FlgCol(g) = P::w_FlgLtp(g) = P::w_FlgWid(g) = false;
  P::w_FlgMjs(g) = P::w_FlgMbs(g) = P::w_FlgFont(g) = P::w_FlgPCol(g) = P::w_FlgSCol(g) = false;
  P::w_IPNo(g) = 3;
  P::w_LGrp(g) = 4;
  P::w_Lay(g) = 5;
  P::w_Col(g) = 6;
  P::w_Ltp(g) = 7;
  P::w_Wid(g) = 8;
  P::w_Mjs(g) = 0;
  P::w_MjsW(g) = 9;
  P::w_MjsH(g) = 9;
  P::w_MjsD(g) = 9;
  P::w_MjsC(g) = 9;
  P::w_Mbs(g) = 2;
  P::w_Font(g) = u"<x>";
  P::w_Attr(g) = 31;
  P::w_CrvNo(g) = 12;
  P::w_CrvFl(g) = true;
  P::w_DimFl(g) = true;
  P::w_PtCol(g) = 3;
  P::w_SlCol(g) = 255;

  g.MojiCode = true;
  g.Jikukaku = 30;
  g.ZumenFile = u"a.jww";
  g.LGrpScale.fill(0.5);
  g.ZumenXsize = 420;
  g.ZumenYsize = 297;
  for (auto& m : g.Mojisyu) m = {7, 8, 9, 4};
  g.Zusun = true;
  g.AreaX1 = g.AreaY1 = g.AreaX2 = g.AreaY2 = 1;
  g.CurLGrp = g.CurLay = g.CurCol = g.CurLtp = g.CurWid = g.CurMjs = g.CurMjsC = 5;
  g.CurMjsW = g.CurMjsH = g.CurMjsD = 5;
  g.CurFont = u"<y>";
  // One changed element is enough in the arrays from here on, since ExpectInitialState compares
  // them whole.
  g.IPoints[1] = {true, 1, 2, 3};
  g.IPointN = 1;
  g.WidF = true;
  g.LGrpStat[3] = 2;
  g.LGrpName[3] = u"g";
  g.LayStat[200] = 1;
  g.LayName[200] = u"l";
  g.EntSunLine.x2 = 9;
  g.EntSunLine.att.Col = 4;
  g.aCol = 255;
  g.aSCol = 255;

  // GrowAppend returns the new element and raises the count it is given. The reference stays good
  // across AddEntNo, which appends to the index and not to EntLine.
  TJwwEntLine& line = GrowAppend(g.EntLine, g.EntLineN);
  TJGdataPeer::AddEntNo(g, JwwGaibu::kEntLine, 0);
  line.x2 = 1;
  GrowAppend(g.EntSldG, g.EntSldGN);
  TJGdataPeer::AddEntNo(g, JwwGaibu::kEntSldG, 0);
  // Gives t_Mem a line, so that the work arrays have something to release too. The DataFree test
  // expects t_MemN to be 1, so S_PLineSet below must not add an output line here.
  g.SendMem(std::u16string(u"0 0 1 0"));
  g.S_PLineSet(0, 0, 1, 0);
}

TEST(Model, NewObjectHasTheInitialState) {
  TJGdata g;
  ExpectInitialState(g);
  // RGB is checked here and not in ExpectInitialState, because DataInit leaves it alone and that
  // helper also runs after DataInit.
  for (int32_t v : g.RGB) ASSERT_EQ(v, 0);
}

TEST(Model, DataInitRestoresEverythingButRgb) {
  TJGdata g;
  Disturb(g);
  // Each entry gets its own value (entry 1 is 65793, entry 2 is 131586), so cleared or shifted
  // entries would show.
  for (size_t i = 0; i < g.RGB.size(); ++i) g.RGB[i] = static_cast<int32_t>(i * 65793);
  g.DataInit();
  ExpectInitialState(g);
  for (size_t i = 0; i < g.RGB.size(); ++i) ASSERT_EQ(g.RGB[i], static_cast<int32_t>(i * 65793));
}

TEST(Model, DataFreeReleasesArraysAndKeepsCounts) {
  TJGdata g;
  Disturb(g);
  g.DataFree();
  EXPECT_EQ(EntityStorage(g), 0u);
  EXPECT_TRUE(g.IPoints.empty());
  EXPECT_TRUE(g.LayName.empty());
  // Two index entries, for the line and the solid that Disturb appended. With the arrays empty the
  // counts no longer bound them, so nothing may be indexed by count until DataInit has run.
  EXPECT_EQ(g.EntN, 2);
  EXPECT_EQ(g.EntLineN, 1);
  EXPECT_EQ(g.t_MemN, 1);
  g.DataInit();
  ExpectInitialState(g);
}

TEST(Model, BlockGrowth) {
  TJGdata g;
  const struct {
    // A running total, not a number to add: the step from 1000 to 1001 appends one element and
    // brings the second block.
    int32_t appends;
    size_t length;
  } steps[] = {{1, 1000}, {999, 1000}, {1000, 1000}, {1001, 2000}, {2000, 2000}, {2001, 3000}};
  int32_t done = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.appends);
    // Carries on from the previous step, so done is also the zero-based position of the element
    // being appended.
    for (; done < s.appends; ++done) {
      TJwwEntLine& line = GrowAppend(g.EntLine, g.EntLineN);
      TJGdataPeer::AddEntNo(g, JwwGaibu::kEntLine, done);
      line.CrvNo = done;
    }
    EXPECT_EQ(g.EntLineN, s.appends);
    EXPECT_EQ(g.EntN, s.appends);
    EXPECT_EQ(g.EntLine.size(), s.length);
    EXPECT_EQ(g.EntNo.size(), s.length);
  }
  // Earlier elements survive each growth; those beyond the count are empty.
  for (int32_t i = 0; i < g.EntLineN; ++i) {
    ASSERT_EQ(g.EntLine[static_cast<size_t>(i)].CrvNo, i);
    ASSERT_EQ(g.EntNo[static_cast<size_t>(i)].yn, JwwGaibu::kEntLine);
    ASSERT_EQ(g.EntNo[static_cast<size_t>(i)].no, i);
  }
  // With 2001 elements, index 2001 is the first unused one and 2999 the last of the third block. A
  // kind of 0 names no entity.
  EXPECT_EQ(g.EntNo[2001].yn, 0);
  EXPECT_EQ(g.EntLine[2999].CrvNo, 0);
}

TEST(Model, WorkAttributesAndCopy) {
  TJGdata g;
  // Seven different values, in the order of the array read below, so that two swapped fields would
  // fail.
  TJGdataPeer::w_IPNo(g) = 1;
  TJGdataPeer::w_LGrp(g) = 2;
  TJGdataPeer::w_Lay(g) = 3;
  TJGdataPeer::w_Col(g) = 4;
  TJGdataPeer::w_Ltp(g) = 5;
  TJGdataPeer::w_Wid(g) = 6;
  TJGdataPeer::w_Attr(g) = 7;
  TJwwEntAttr att;
  TJGdataPeer::GetWorkAttr(g, att);
  const int32_t got[] = {att.IPNo, att.LGrp, att.Lay, att.Col, att.Ltp, att.Wid, att.Attr};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], i + 1) << "field " << i;

  const TJwwEntAttr src{11, 12, 13, 14, 15, 16, 17};
  // Starts at zero, so a field that CopyEntAttr missed would show as 0 instead of 11 to 17.
  TJwwEntAttr dst{0, 0, 0, 0, 0, 0, 0};
  g.CopyEntAttr(dst, src);
  const int32_t copied[] = {dst.IPNo, dst.LGrp, dst.Lay, dst.Col, dst.Ltp, dst.Wid, dst.Attr};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(copied[i], i + 11) << "field " << i;
}

}  // namespace
