// Echo of exchange files as the host writes them, and the round trip: the
// saved echo, read back and echoed again, gives the same lines.
#include "EchoSupport.h"

namespace echo_test {
namespace {

std::u16string Fixture(const char* name) {
  return U16(std::string(K418_FIXTURES) + "/echo/" + name);
}

using Echo = void (*)(TJGdata&, const Overrides&);

// Reads `file`, echoes it with all keep values and returns the lines.
Lines ReadAndEcho(const std::u16string& file, Echo echo, TJGdata& g) {
  EXPECT_TRUE(g.OpenTempFile(file));
  g.S_Init();
  echo(g, kKeepAll);
  return Output(g);
}

// Saves the echo of `g`, reads that file into a new object and echoes again.
Lines EchoOfSaved(TJGdata& g, Echo echo) {
  TempDir dir;
  const std::u16string file = dir.File("JWC_TEMP.TXT");
  g.SaveTempFile(file);
  TJGdata again;
  return ReadAndEcho(file, echo, again);
}

class RoundTripTest : public ::testing::Test {
 protected:
  EscapeScript escape_{0};
};

// Lines, a curve, circles, arcs, points, marks, every solid and a block, in
// the host's code page.
TEST_F(RoundTripTest, DrawingEchoAndItsRoundTrip) {
  TJGdata g;
  const Lines first = ReadAndEcho(Fixture("drawing-sjis.txt"), EntAll, g);
  EXPECT_FALSE(g.MojiCode);
  // clang-format off
  EXPECT_EQ(first, (Lines{
      "bz",
      "lg1", "ly4", "lc2", "lt1", "lw0", "0 0 100 0",
      "100 0 100 50",
      "z1", "100 50 0 50",
      "lc3", "lt2", "lw2", "0 50 0 0",
      "10 10 90 10", "90 10 90 40", "z4", "90 40 10 40", "10 40 10 10",  // the curve, as lines
      "ly5", "lc1", "lt1", "ci 50 25 10",
      "ci 50 25 20 0 180 1 0",
      "ci 50 25 15 30 120 0.6 15",
      "z2", "z3", "ci 80 80 5",
      "pn6", "pt 5 5",
      "pt 10 5 1.5 0 2",
      "pt 15 5 1 90 -7",
      "lg2", "ly0", "lc4", "0 100 200 100",
      "0 120 50 120", "50 120 50 170",
      "100 120 150 120",
      "-0.125 1E-5 12345.678901234 -7.5",
      "lc10 255", "sl 0 200 10 210",
      "sl 20 200 30 200 25 210",
      "sl 40 200 50 200 50 210 40 210",
      "sl 60 200 70 200 70 210",  // read as a 3-point solid
      "lc10 65280", "sc 100 200 10 1 0 0 360 0",
      "se 130 200 10 0.5 30 0 180 100",
      "so 160 200 10 1 0 0 360 5",
      "sg 190 200 10 1 0 45 135 4",
      "lc5", "lw4", "sl 0 250 10 260",
      // the block sends nothing
      "lg1", "ly2", "lc2", "lw0", "-10 -10 -20 -20",
      "ly4",  // the host's layer again
  }));
  // clang-format on
  EXPECT_EQ(EchoOfSaved(g, EntAll), first);
}

// The polyline-aware echo keeps the curves as blocks, so they come back as
// curves: a second echo gives the same blocks in the same order.
TEST_F(RoundTripTest, PolylineEchoRoundTrip) {
  TJGdata g;
  const Lines first = ReadAndEcho(Fixture("drawing-sjis.txt"), EntAllp, g);
  // clang-format off
  const Lines blocks = {
      "ly4", "lc3", "lt2", "lw2", "pl", "10 10 90 10", "90 10 90 40", "z4", "90 40 10 40",
      "10 40 10 10", "#",
      "lg2", "ly0", "lc4", "lt1", "pl", "0 120 50 120", "50 120 50 170", "#",
      "pl", "100 120 150 120", "#",
      "lg1", "ly4"};
  // clang-format on
  ASSERT_GT(first.size(), blocks.size());
  EXPECT_EQ(Lines(first.end() - static_cast<std::ptrdiff_t>(blocks.size()), first.end()), blocks);
  EXPECT_EQ(EchoOfSaved(g, EntAllp), first);
}

// Texts and dimensions are the kinds whose output differs from the host's
// input: the free text follows the command line, which ends in a quote, on
// a line of its own, where the host writes it after the quote on the same
// line. Joined back into the input form, the echo reads back unchanged.
TEST_F(RoundTripTest, TextsAndDimensionsSendTheirTextOnALineOfItsOwn) {
  TJGdata g;
  const Lines first = ReadAndEcho(Fixture("texts-sjis.txt"), EntAll, g);
  // clang-format off
  EXPECT_EQ(first, (Lines{
      "lg0", "ly0", "cn2", "cc1", "cn\"$ＭＳ 明朝", "ch 0 0 10 0 \"", "平面図  タイトル",
      "z1", "cv 5 5 0 10 \"", "縦書き",
      "cn0 2.5 2.5 0.5 3", "cc0", "cs 0 10 1 1 \"", "1 2 3 4",
      "c2 0 -65 1 0 \"", " two  blanks ",
      "lc3", "lt1", "lw1", "msg", "0 -10 100 -10", "cs 40 -12 10 0 \"", "R10",
      "msg", "0 -20 30 -60", "cs 0 -30 1 0 \"", "50",
  }));
  // clang-format on

  TJGdata joined;
  for (int32_t i = 0; i < g.t_MemN; ++i) {
    std::u16string line(g.t_Mem[static_cast<size_t>(i)]);
    if (!line.empty() && line.back() == u'"' && i + 1 < g.t_MemN) {
      line += g.t_Mem[static_cast<size_t>(++i)];
    }
    joined.SendMem(std::move(line));
  }
  ASSERT_EQ(joined.t_MemN, g.t_MemN - 6);
  EXPECT_EQ(EchoOfSaved(joined, EntAll), first);
}

}  // namespace
}  // namespace echo_test
