// Line texts formatted ahead for the echo: taken in the worker's order, and
// none once a line is asked for out of order or after the last.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "EchoSupport.h"
#include "TJGdataPeer.h"
#include "exchange/LineTexts.h"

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
