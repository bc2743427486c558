// Line texts formatted ahead for the echo: taken in the worker's order across
// its ring of blocks, none once a line is asked for out of order or after the
// last, and the echo's lines all taken from the worker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "EchoSupport.h"
#include "OneProcessor.h"
#include "Scoped.h"
#include "TJGdataPeer.h"
#include "exchange/LineTexts.h"
#include "jwwgaibu/MyFunc.h"

namespace echo_test {
namespace {

using LineTexts = JwwGaibu::TJGdataPeer::LineTexts;

// The worker's stream: the lines named, in order.
std::function<bool(int32_t&)> Stream(std::vector<int32_t> lines) {
  return [lines = std::move(lines), k = size_t{0}](int32_t& no) mutable {
    if (k == lines.size()) return false;
    no = lines[k++];
    return true;
  };
}

// The values as WriteFloatText writes them, a blank between.
std::string Values(std::initializer_list<double> values) {
  std::string text;
  for (const double v : values) {
    char buffer[MyFunc::kFloatTextMax];
    if (!text.empty()) text += ' ';
    text.append(buffer, MyFunc::WriteFloatText(buffer, v));
  }
  return text;
}

// Blocks of `lines` lines, and echoes of at least `entries` entries
// formatted ahead, for a scope.
class BlocksOf : public Scoped<size_t> {
 public:
  explicit BlocksOf(size_t lines) : Scoped(JwwGaibu::detail::SetLineTextsBlock, lines) {}
};
class AheadFrom : public Scoped<size_t> {
 public:
  explicit AheadFrom(size_t entries) : Scoped(JwwGaibu::detail::SetLineTextsMinEntries, entries) {}
};

TEST(LineTexts, TakenInOrderAndNoneOutOfOrder) {
  struct Case {
    const char* name;
    std::vector<int32_t> asked;  // the lines asked for, in order
    const char* given;           // '+' for each text the worker gives
  };
  const std::vector<int32_t> stream = {0, 1, 2, 1, 0};
  const Case cases[] = {
      {"in order", stream, "+++++"},
      {"a line skipped", {0, 2, 1}, "+--"},
      {"after the last", {0, 1, 2, 1, 0, 0}, "+++++-"},
      {"the first out of order", {1, 0}, "--"},
  };
  TJGdata g;
  g.A_Line(0, 0, 1, 0);
  g.A_Line(2, 0.5, 3, 0);
  g.A_Line(-4, 0, 5, 1e20);
  const char* const want[] = {"0 0 1 0", "2 0.5 3 0", "-4 0 5 1E20"};
  for (const size_t block : {1, 2, 2048}) {
    const BlocksOf blocks(block);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", blocks of " << block);
      LineTexts texts(g, Stream(stream));
      for (size_t k = 0; k < c.asked.size(); ++k) {
        std::string_view text;
        const bool given = texts.Take(c.asked[k], text);
        EXPECT_EQ(given, c.given[k] == '+') << k;
        if (given) {
          EXPECT_EQ(text, want[c.asked[k]]);
        }
      }
    }
  }
}

// Each text is its own line's, however far the worker is ahead: texts of
// every length, many laps of the ring of blocks, each block of another size.
TEST(LineTexts, EachTextIsItsOwnLinesAcrossTheRing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0,
                           -0.0,
                           1.25,
                           -3,
                           1e20,
                           nan,
                           0.1,
                           1e-7,
                           123456.789012345,
                           -9.87654321e-300,
                           std::numeric_limits<double>::infinity()};
  TJGdata g;
  std::vector<int32_t> stream;
  for (int i = 0; i < 9000; ++i) {
    const auto v = [&](int k) { return values[(i * 7 + k * 3) % std::size(values)] + i % 5; };
    g.A_Line(v(0), v(1), v(2), i * 0.7);
    stream.push_back(i);
  }
  for (const size_t block : {1, 3, 2048}) {
    const BlocksOf blocks(block);
    LineTexts texts(g, Stream(stream));
    for (int32_t i = 0; i < 9000; ++i) {
      const auto& e = g.EntLine[static_cast<size_t>(i)];
      std::string_view got;
      ASSERT_TRUE(texts.Take(i, got)) << i;
      ASSERT_EQ(got, Values({e.x1, e.y1, e.x2, e.y2})) << i << ", blocks of " << block;
    }
  }
}

// With texts formatted ahead for every echo, each line the echo sends comes
// from the worker, in both passes of S_EntAllp, broken index entries skipped.
TEST(LineTexts, TheEchoTakesEveryLineFromTheWorker) {
  EscapeScript escape(0);
  const Scoped<int> two(platform::hooks::SetUsableProcessors, 2);  // on any machine
  const AheadFrom ahead(0);
  const BlocksOf blocks(5);
  for (const auto echo : {&EntAll, &EntAllp}) {
    TJGdata g;
    BuildModel(g, {2, 1000, 70, 60, 7, 15, false});
    int32_t sent = 0;
    for (int32_t i = 0; i < g.EntN; ++i)
      sent += g.EntNo[static_cast<size_t>(i)].yn == JwwGaibu::kEntLine;
    JwwGaibu::TJGdataPeer::AddEntNo(g, JwwGaibu::kEntLine, 1 << 20);  // no such record
    g.A_Line(3, 4, 5, 6);
    ++sent;
    g.S_Init();
    const size_t before = JwwGaibu::detail::LineTextsUsed();
    echo(g, kKeepAll);
    EXPECT_EQ(JwwGaibu::detail::LineTextsUsed() - before, static_cast<size_t>(sent));
  }
}

// On one processor the echo formats its lines itself, the same lines.
TEST(LineTexts, OneProcessorFormatsWithoutAWorker) {
  EscapeScript escape(0);
  const AheadFrom ahead(0);
  const BlocksOf blocks(5);
  for (const auto echo : {&EntAll, &EntAllp}) {
    TJGdata g;
    BuildModel(g, {2, 1000, 70, 60, 7, 15, false});
    g.S_Init();
    echo(g, kKeepAll);
    const Lines want = Output(g);
    const OneProcessor one;
    ASSERT_TRUE(one.Limited());
    g.StopJwwGaibu();
    g.S_Init();
    const size_t before = JwwGaibu::detail::LineTextsUsed();
    echo(g, kKeepAll);
    EXPECT_EQ(JwwGaibu::detail::LineTextsUsed(), before);
    EXPECT_EQ(Output(g), want);
  }
}

// A line of no length writes nothing, and no attribute bits, its values
// formatted ahead or not.
TEST(LineTexts, LinesOfNoLengthStayUnwritten) {
  EscapeScript escape(0);
  TJGdata g;
  g.A_Line(1, 2, 3, 4);
  g.A_Attr(1);
  g.A_Line(5, 5, 5, 5);
  g.A_Line(6, 6, 6 + 1e-11, 6);
  g.A_Attr(0);
  g.A_Line(7, 8, 9, 10);
  const Lines want = {"lg0", "ly0", "lc1", "lt1", "1 2 3 4", "7 8 9 10"};
  for (const size_t entries : {SIZE_MAX, size_t{0}}) {
    const AheadFrom ahead(entries);
    for (const auto echo : {&EntAll, &EntAllp}) {
      g.StopJwwGaibu();
      g.S_Init();
      echo(g, kKeepAll);
      EXPECT_EQ(Output(g), want) << (entries == 0 ? "ahead" : "not ahead");
    }
  }
}

}  // namespace
}  // namespace echo_test
