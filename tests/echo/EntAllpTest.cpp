// S_EntAllp: curve lines sent as polyline blocks after everything else, the
// Escape stop in both passes, and agreement with the straightforward two-pass
// reference on generated models.
#include <algorithm>
#include <climits>

#include "EchoSupport.h"
#include "TJGdataPeer.h"

namespace echo_test {
namespace {

class EntAllpTest : public ::testing::Test {
 protected:
  EscapeScript escape_{0};
};

// Index: 0 curve 2 | 1 circle | 2 single line | 3 curve 2 in colour 3 |
// 4 one-line curve 4 with bit z1 | 5 point | 6 curve 2, zero length |
// 7 curve 5, zero length | 8 line of curve number -1. Curves 1 and 3 are gaps.
void BuildCurveModel(TJGdata& g) {
  auto line = [&g](double x1, double y1, double x2, double y2, int32_t crv) {
    g.A_Line(x1, y1, x2, y2);
    g.EntLine[static_cast<size_t>(g.EntLineN - 1)].CrvNo = crv;
  };
  line(0, 0, 1, 0, 2);
  g.A_Circle(5, 5, 1);
  line(0, 5, 1, 5, 0);
  g.A_Col(3, 0);
  line(1, 0, 1, 1, 2);
  g.A_Col(1, 0);
  g.A_Attr(1);
  line(7, 0, 8, 0, 4);
  g.A_Attr(0);
  g.A_Ten(9, 9);
  line(1, 1, 2, 1, 2);
  g.EntLine[4].x2 = 1;  // zero length
  line(3, 3, 4, 3, 5);
  g.EntLine[5].x2 = 3;
  line(6, 6, 7, 7, -1);
}

TEST_F(EntAllpTest, CurvesBecomeBlocksAfterAllOtherEntities) {
  struct Case {
    const char* name;
    Overrides o;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"own attributes",
       kKeepAll,
       {"lg0", "ly0", "lc1", "lt1", "ci 5 5 1", "0 5 1 5", "pn1", "pt 9 9", "6 6 7 7",
        // curve 2: its lines in index order, colour changes inside the block,
        // the zero-length line leaves no line command
        "pl", "0 0 1 0", "lc3", "1 0 1 1", "lc1", "#",
        // curve 4, a single line with its bit
        "pl", "z1", "7 0 8 0", "#",
        // curve 5, only a zero-length line
        "pl", "#"}},
      {"overrides apply to curve lines too",
       {4, 16, 7, -1, -1, -1, -1, 0},
       {"lg4",    "ly0",     "lc7", "lt1",     "ci 5 5 1", "0 5 1 5", "pn7",
        "pt 9 9", "6 6 7 7", "pl",  "0 0 1 0", "1 0 1 1",  "#",       "pl",
        "z1",     "7 0 8 0", "#",   "pl",      "#",        "lg0",     "ly0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    BuildCurveModel(g);
    g.S_Init();
    EscapeScript::Reset(0);
    EntAllp(g, c.o);
    EXPECT_EQ(Output(g), c.lines);
    EXPECT_EQ(EscapeScript::polls(), 1 + 5);  // position 0, then curve numbers 1 to 5
  }
}

TEST_F(EntAllpTest, WithoutCurvesEqualsEntAll) {
  for (const Overrides& o : {kKeepAll, Overrides{3, 16, 5, 2, 7, 6, 4, 0}}) {
    TJGdata a, b;
    const ModelShape shape{11, 300, 0, 1, 0, 0, false};
    BuildModel(a, shape);
    BuildModel(b, shape);
    a.S_Init();
    b.S_Init();
    EntAllp(a, o);
    EntAll(b, o);
    EXPECT_GT(a.t_MemN, 300);
    EXPECT_EQ(Output(a), Output(b));
  }
}

// 150 entities in the host's layer group 1, layer 2; curve 1 (in layer group
// 5) at position 10, curve 3 at position 120, curve 2 a gap. Polls: positions
// 0 and 100, then curve numbers 1, 2, 3.
void BuildStopModel(TJGdata& g) {
  g.Zusun = true;
  g.CurLGrp = 1;
  g.CurLay = 2;
  g.A_LGrp(1);
  g.A_Lay(2);
  for (int i = 0; i < 150; ++i) {
    g.A_LGrp(i == 10 ? 5 : 1);
    g.A_Line(i, 0, i + 1, 0);
  }
  g.EntLine[10].CrvNo = 1;
  g.EntLine[120].CrvNo = 3;
}

TEST_F(EntAllpTest, EscapeStopsEitherPassAndEmptiesTheBuffer) {
  struct Case {
    const char* name;
    int press_at;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"first pass, position 0: bz discarded, forced restore", 1, {"lg1", "ly2"}},
      {"first pass, position 100: echoed lines discarded", 2, {}},
      {"second pass, curve 1: first pass discarded", 3, {}},
      {"second pass, curve 2 (a gap): curve 1 in group 5 discarded", 4, {"lg1", "ly2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    BuildStopModel(g);
    g.S_Init();
    EscapeScript::Reset(c.press_at);
    EntAllp(g, kKeepAll);
    EXPECT_EQ(EscapeScript::polls(), c.press_at);
    EXPECT_EQ(Output(g), c.lines);
  }
  TJGdata g;
  BuildStopModel(g);
  g.S_Init();
  EscapeScript::Reset(0);
  EntAllp(g, kKeepAll);
  EXPECT_EQ(EscapeScript::polls(), 5);
  const Lines out = Output(g);
  ASSERT_EQ(out.size(), 1u + 4 + 148 + 5 + 5);  // bz, attributes, single lines, two blocks
  EXPECT_EQ(Lines(out.end() - 10, out.end()),
            (Lines{"lg5", "ly2", "pl", "10 0 11 0", "#", "lg1", "ly2", "pl", "120 0 121 0", "#"}));
}

// Curve numbers far above the number of lines: blocks still come in ascending
// order, and every number from 1 to the largest is polled.
TEST_F(EntAllpTest, SparseCurveNumbers) {
  TJGdata g;
  const int32_t numbers[] = {500000, 7, 500000, 0, 7, 900000};
  for (int i = 0; i < 6; ++i) {
    g.A_Line(i, 0, i, 1);
    g.EntLine[static_cast<size_t>(i)].CrvNo = numbers[i];
  }
  g.S_Init();
  EscapeScript::Reset(0);
  EntAllp(g, kKeepAll);
  EXPECT_EQ(EscapeScript::polls(), 1 + 900000);
  EXPECT_EQ(Output(g), (Lines{"lg0", "ly0", "lc1", "lt1", "3 0 3 1", "pl", "1 0 1 1", "4 0 4 1",
                              "#", "pl", "0 0 0 1", "2 0 2 1", "#", "pl", "5 0 5 1", "#"}));
}

// The largest possible curve number allocates nothing by it; Escape during
// the second pass ends the walk.
TEST_F(EntAllpTest, LargestPossibleCurveNumber) {
  TJGdata g;
  g.A_Line(0, 0, 1, 0);
  g.A_Line(1, 0, 2, 0);
  g.EntLine[0].CrvNo = 1;
  g.EntLine[1].CrvNo = INT32_MAX;
  g.CurLGrp = 3;
  g.S_Init();
  EscapeScript::Reset(3);  // position 0, curve 1, then curve 2
  EntAllp(g, kKeepAll);
  EXPECT_EQ(EscapeScript::polls(), 3);
  EXPECT_EQ(Output(g), (Lines{"lg3", "ly0"}));
}

// The index is public: entries that name no record, or a count beyond the
// index, are skipped instead of read out of bounds.
TEST_F(EntAllpTest, BrokenIndexEntriesAreSkipped) {
  for (const auto echo : {&EntAll, &EntAllp}) {
    TJGdata g;
    g.A_Line(0, 0, 1, 0);
    g.EntLine[0].CrvNo = 1;
    JwwGaibu::TJGdataPeer::AddEntNo(g, JwwGaibu::kEntCircle, 0);  // no circle exists
    JwwGaibu::TJGdataPeer::AddEntNo(g, JwwGaibu::kEntLine, 7);    // no line 7
    JwwGaibu::TJGdataPeer::AddEntNo(g, JwwGaibu::kEntSldG, -1);   // negative position
    g.A_Line(1, 0, 2, 0);
    g.EntLine[1].CrvNo = 1;
    g.EntN = 5000;  // beyond the index's length of 1000
    g.S_Init();
    echo(g, kKeepAll);
    EXPECT_EQ(Output(g), echo == EntAll ? (Lines{"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "1 0 2 0"})
                                        : (Lines{"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0",
                                                 "1 0 2 0", "#"}));
  }
}

const std::vector<ModelShape> kShapes = {
    {1, 400, 50, 20, 0, 10, false},   // a few long curves, interleaved
    {2, 1000, 70, 60, 7, 15, false},  // gaps at every seventh number
    {3, 250, 90, 3, 0, 5, false},     // three long curves
    {4, 500, 40, 400, 3, 20, false},  // many one-line curves, many gaps
    {5, 120, 60, 1, 0, 50, false},    // one curve, half of it zero-length
    {6, 200, 60, 1, 0, 10, true},     // sparse numbers
    {7, 37, 100, 5, 2, 30, false},    // only curve lines, odd numbers only
    {8, 300, 50, 40, 3, 20, false},   // for the Escape sweep: few polls
};

const std::vector<Overrides> kOverrideSets = {
    kKeepAll,
    {3, 16, 5, 2, 7, 6, 4, 0},
    {-5, 2, 10, 1, -1, -1, -1, 65280},
    {0, 0, -1, -1, 30001, -1, 9, 0},
};

// Runs `echo` on `g` from a clean writer state; the model itself is never
// changed by an echo, so one model serves every run.
Lines RunEcho(TJGdata& g, void (*echo)(TJGdata&, const Overrides&), const Overrides& o,
              int press_at, int* polls) {
  g.StopJwwGaibu();
  g.S_Init();
  EscapeScript::Reset(press_at);
  echo(g, o);
  if (polls != nullptr) *polls = EscapeScript::polls();
  return Output(g);
}

TEST_F(EntAllpTest, MatchesTheTwoPassReference) {
  for (const ModelShape& shape : kShapes) {
    TJGdata g;
    BuildModel(g, shape);
    for (size_t k = 0; k < kOverrideSets.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "seed " << shape.seed << ", overrides " << k);
      int fast_polls = 0, ref_polls = 0;
      const Lines out = RunEcho(g, EntAllp, kOverrideSets[k], 0, &fast_polls);
      EXPECT_EQ(out, RunEcho(g, ReferenceEntAllp, kOverrideSets[k], 0, &ref_polls));
      EXPECT_EQ(fast_polls, ref_polls);
      EXPECT_NE(std::find(out.begin(), out.end(), "pl"), out.end());
    }
  }
}

// Escape at every polling point of both passes, compared with the reference.
TEST_F(EntAllpTest, MatchesTheReferenceWhenStoppedAtAnyPoll) {
  for (const ModelShape& shape : {kShapes[1], kShapes[7]}) {
    TJGdata g;
    BuildModel(g, shape);
    int total = 0;
    RunEcho(g, ReferenceEntAllp, kKeepAll, 0, &total);
    ASSERT_GT(total, 10);
    for (int press = 1; press <= total; ++press) {
      SCOPED_TRACE(::testing::Message() << "seed " << shape.seed << ", press at " << press);
      int polls = 0;
      const Lines out = RunEcho(g, EntAllp, kKeepAll, press, &polls);
      EXPECT_EQ(polls, press);
      EXPECT_LE(out.size(), 2u);
      EXPECT_EQ(out, RunEcho(g, ReferenceEntAllp, kKeepAll, press, nullptr));
    }
  }
}

// The plain echo agrees with the reference as well, generated models included.
TEST_F(EntAllpTest, EntAllMatchesTheReference) {
  for (const ModelShape& shape : kShapes) {
    TJGdata g;
    BuildModel(g, shape);
    for (const Overrides& o : kOverrideSets) {
      int fast_polls = 0, ref_polls = 0;
      EXPECT_EQ(RunEcho(g, EntAll, o, 0, &fast_polls),
                RunEcho(g, ReferenceEntAll, o, 0, &ref_polls))
          << "seed " << shape.seed;
      EXPECT_EQ(fast_polls, ref_polls);
    }
  }
}

}  // namespace
}  // namespace echo_test
