// Value texts of lines, circles and arcs formatted ahead for the echo: taken
// in the worker's order, and none once an entity is asked for out of order
// or after the last.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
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

using JwwGaibu::kEntArc;
using JwwGaibu::kEntCircle;
using JwwGaibu::kEntLine;

// The worker's stream: the entities named, in order.
std::function<bool(JwwGaibu::TJwwEntNo&)> Stream(std::vector<JwwGaibu::TJwwEntNo> items) {
  return [items = std::move(items), k = size_t{0}](JwwGaibu::TJwwEntNo& item) mutable {
    if (k == items.size()) return false;
    item = items[k++];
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

using Share = JwwGaibu::detail::LineTextsShare;

// Sets when the worker formats circles and arcs, for a scope.
class SharedAs {
 public:
  explicit SharedAs(Share share) : old_(JwwGaibu::detail::SetLineTextsShare(share)) {}
  ~SharedAs() { JwwGaibu::detail::SetLineTextsShare(old_); }
  SharedAs(const SharedAs&) = delete;
  SharedAs& operator=(const SharedAs&) = delete;

 private:
  Share old_;
};

TEST(LineTexts, TakenInOrderAndNoneOutOfOrder) {
  struct Case {
    const char* name;
    Share share;
    std::vector<JwwGaibu::TJwwEntNo> asked;  // the entities asked for, in order
    const char* given;                       // '+' for each text the worker gives
  };
  const std::vector<JwwGaibu::TJwwEntNo> stream = {
      {kEntLine, 0}, {kEntCircle, 0}, {kEntLine, 1}, {kEntArc, 0}, {kEntLine, 2}};
  std::vector<JwwGaibu::TJwwEntNo> past = stream;
  past.push_back({kEntLine, 0});
  const Case cases[] = {
      {"in order", Share::kAlways, stream, "+++++"},
      {"a line skipped", Share::kAlways, {{kEntLine, 0}, {kEntCircle, 0}, {kEntArc, 0}}, "++-"},
      {"the same number of another kind",
       Share::kAlways,
       {{kEntLine, 0}, {kEntArc, 0}, {kEntLine, 1}},
       "+--"},
      {"after the last", Share::kAlways, past, "+++++-"},
      {"circles and arcs left to the echo", Share::kNever, past, "+-+-+-"},
      {"out of order after one left",
       Share::kNever,
       {{kEntLine, 0}, {kEntCircle, 0}, {kEntArc, 0}, {kEntLine, 2}},
       "+---"},
  };
  TJGdata g;
  g.A_Line(0, 0, 1, 0);
  g.A_Line(2, 0.5, 3, 0);
  g.A_Line(-4, 0, 5, 1e20);
  g.A_Circle(1.5, -2, 0.25);
  g.A_Arc(10, 20, 2.5, 0.1, 3.25, -0.5, 1e-7);
  const JwwGaibu::TJwwEntArc& arc = g.EntArc[0];
  const std::string arcText = Values({arc.cx, arc.cy, arc.cr, arc.sa, arc.ea, arc.he, arc.ka});
  auto want = [&](const JwwGaibu::TJwwEntNo& e) -> std::string {
    const char* const kLines[] = {"0 0 1 0", "2 0.5 3 0", "-4 0 5 1E20"};
    if (e.yn == kEntCircle) return "1.5 -2 0.25";
    if (e.yn == kEntArc) return arcText;
    return kLines[e.no];
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedAs share(c.share);
    LineTexts texts(g, Stream(stream));
    for (size_t k = 0; k < c.asked.size(); ++k) {
      std::string_view text;
      const bool given = texts.Take(c.asked[k].yn, c.asked[k].no, text);
      EXPECT_EQ(given, c.given[k] == '+') << k;
      if (given) {
        EXPECT_EQ(text, want(c.asked[k]));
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
  const auto count = static_cast<int32_t>(lines.size());
  std::vector<JwwGaibu::TJwwEntNo> stream;
  for (int32_t i = 0; i < count; ++i) stream.push_back({kEntLine, i});
  LineTexts texts(g, Stream(stream));
  for (int32_t i = 0; i < count; ++i) {
    const auto& l = lines[static_cast<size_t>(i)];
    std::string_view got;
    ASSERT_TRUE(texts.Take(kEntLine, i, got)) << i;
    ASSERT_EQ(got, Values({l[0], l[1], l[2], l[3]})) << i;
  }
}

// With texts formatted ahead for every echo, each line the echo sends comes
// from the worker, and each circle and arc when the worker formats them: it
// walks them in the echo's order, in both passes of S_EntAllp, broken index
// entries skipped.
TEST(LineTexts, TheEchoTakesEveryTextFromTheWorker) {
  EscapeScript escape(0);
  const size_t old = JwwGaibu::detail::SetLineTextsMinEntries(0);
  for (const Share share : {Share::kAlways, Share::kNever}) {
    SharedAs scope(share);
    for (const auto echo : {&EntAll, &EntAllp}) {
      TJGdata g;
      BuildModel(g, {2, 1000, 70, 60, 7, 15, false});
      int32_t sent = 0;
      for (int32_t i = 0; i < g.EntN; ++i) {
        const int32_t kind = g.EntNo[static_cast<size_t>(i)].yn;
        sent += kind == kEntLine ||
                (share == Share::kAlways && (kind == kEntCircle || kind == kEntArc));
      }
      for (const int32_t kind : {kEntLine, kEntCircle, kEntArc})
        JwwGaibu::TJGdataPeer::AddEntNo(g, kind, 1 << 20);  // no such record
      g.A_Circle(3, 4, 5);
      g.A_Line(3, 4, 5, 6);
      sent += share == Share::kAlways ? 2 : 1;
      g.S_Init();
      const size_t before = JwwGaibu::detail::LineTextsUsed();
      echo(g, kKeepAll);
      EXPECT_EQ(JwwGaibu::detail::LineTextsUsed() - before, static_cast<size_t>(sent));
    }
  }
  JwwGaibu::detail::SetLineTextsMinEntries(old);
}

// A circle without radius and an arc without flatness write nothing, their
// values formatted ahead or not.
TEST(LineTexts, UnwrittenCirclesAndArcsStayUnwritten) {
  EscapeScript escape(0);
  TJGdata g;
  g.A_Circle(1, 2, 3);
  g.A_Circle(4, 5, 6);
  g.A_Arc(7, 8, 9, 0, 1, 0.5, 0);
  g.A_Arc(10, 11, 12, 0, 1, 0.5, 0);
  g.A_Line(0, 0, 1, 1);
  g.EntCirc[0].cr = 0;
  g.EntArc[1].he = 1e-11;
  g.A_Attr(1);  // an attribute line goes out only before a written entity
  g.A_Circle(13, 14, 15);
  g.EntCirc[2].cr = -1;
  const Lines want = {"lg0", "ly0", "lc1", "lt1", "ci 4 5 6", "ci 7 8 9 0 1 0.5 0", "0 0 1 1"};
  for (const auto& [entries, share] : {std::pair{SIZE_MAX, Share::kWhenAhead},
                                       {size_t{0}, Share::kAlways},
                                       {size_t{0}, Share::kNever},
                                       {size_t{0}, Share::kWhenAhead}}) {
    const size_t old = JwwGaibu::detail::SetLineTextsMinEntries(entries);
    SharedAs scope(share);
    g.StopJwwGaibu();
    g.S_Init();
    EntAll(g, kKeepAll);
    EXPECT_EQ(Output(g), want) << (entries == 0 ? "ahead, share " : "not ahead, share ")
                               << static_cast<int>(share);
    JwwGaibu::detail::SetLineTextsMinEntries(old);
  }
}

}  // namespace
}  // namespace echo_test
