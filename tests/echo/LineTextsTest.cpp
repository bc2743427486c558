// Line texts formatted ahead for the echo: taken in the worker's order, and
// none once a line is asked for out of order or after the last.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "EchoSupport.h"
#include "TJGdataPeer.h"
#include "exchange/LineTexts.h"
#include "jwwgaibu/MyFunc.h"

namespace echo_test {
namespace {

using JwwGaibu::LineTexts;

TEST(LineTexts, TakenInOrderAndNoneOutOfOrder) {
  struct Case {
    const char* name;
    std::vector<int32_t> asked;  // the lines asked for, in order
    size_t given;                // how many of them come from the worker
  };
  const Case cases[] = {
      {"in order", {0, 1, 2}, 3},
      {"a line skipped", {0, 2, 1}, 1},
      {"after the last", {0, 1, 2, 0}, 3},
  };
  TJGdata g;
  g.A_Line(0, 0, 1, 0);
  g.A_Line(2, 0.5, 3, 0);
  g.A_Line(-4, 0, 5, 1e20);
  const char* const kTexts[] = {"0 0 1 0", "2 0.5 3 0", "-4 0 5 1E20"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t next = 0;
    LineTexts texts(g, [&next](int32_t& no) {
      if (next == 3) return false;
      no = next++;
      return true;
    });
    for (size_t k = 0; k < c.asked.size(); ++k) {
      std::string_view text;
      const bool given = texts.Take(c.asked[k], text);
      EXPECT_EQ(given, k < c.given) << k;
      if (given) {
        EXPECT_EQ(text, kTexts[c.asked[k]]);
      }
    }
  }
}

// A line that starts where the line before it ended takes that point's
// text, also from the block before; a start with only x or only y the same,
// or the other zero, is formatted anew.
TEST(LineTexts, ALineStartingAtTheLastEndTakesItsText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::array<double, 4>> lines = {
      {0, 0, 1.25, -3},    {1.25, -3, 7, 1e20}, {7, 1e20, nan, 2},
      {nan, 2, -0.0, 0.1}, {0.0, 0.1, 5, 0.1},  {5, 0.25, 1e-7, 3},
      {1e-7, 3, 2, 2},     {2, 2, 1e-7, -3},    {1, -3, 4, 4},
  };
  // A chain across the worker's blocks of 2048 lines.
  for (int i = 0; i < 5000; ++i)
    lines.push_back({i / 3.0, -i * 0.7, (i + 1) / 3.0, -(i + 1) * 0.7});
  TJGdata g;
  for (const auto& l : lines) g.A_Line(l[0], l[1], l[2], l[3]);
  int32_t no = 0;
  const auto count = static_cast<int32_t>(lines.size());
  LineTexts texts(g, [&no, count](int32_t& line) {
    if (no == count) return false;
    line = no++;
    return true;
  });
  for (int32_t i = 0; i < count; ++i) {
    std::string want;
    for (const double v : lines[static_cast<size_t>(i)]) {
      char text[MyFunc::kFloatTextMax];
      if (!want.empty()) want += ' ';
      want.append(text, MyFunc::WriteFloatText(text, v));
    }
    std::string_view got;
    ASSERT_TRUE(texts.Take(i, got)) << i;
    ASSERT_EQ(got, want) << i;
  }
}

// With texts formatted ahead for every echo, each line the echo sends comes
// from the worker: it walks the lines in the echo's order, in both passes of
// S_EntAllp, broken index entries skipped.
TEST(LineTexts, TheEchoTakesEveryLineFromTheWorker) {
  EscapeScript escape(0);
  const size_t old = JwwGaibu::detail::SetLineTextsMinEntries(0);
  for (const auto echo : {&EntAll, &EntAllp}) {
    TJGdata g;
    BuildModel(g, {2, 1000, 70, 60, 7, 15, false});
    JwwGaibu::TJGdataPeer::AddEntNo(g, JwwGaibu::kEntLine, 1 << 20);  // no such line
    int32_t lines = 0;
    for (int32_t i = 0; i < g.EntN; ++i)
      lines += g.EntNo[static_cast<size_t>(i)].yn == JwwGaibu::kEntLine;
    g.S_Init();
    const size_t before = JwwGaibu::detail::LineTextsUsed();
    echo(g, kKeepAll);
    EXPECT_EQ(JwwGaibu::detail::LineTextsUsed() - before, static_cast<size_t>(lines - 1));
  }
  JwwGaibu::detail::SetLineTextsMinEntries(old);
}

}  // namespace
}  // namespace echo_test
