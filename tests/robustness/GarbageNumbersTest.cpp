// Number fields that hold no number, or one out of range: each reads as 0,
// its neighbours keep their values, and the whole model still goes out
// through the echo into a file that reads back to the same entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "RobustSupport.h"
#include "platform/Platform.h"

namespace k418::test {
namespace {

using JwwGaibu::TJGdataPeer;
using P = TJGdataPeer;

// Texts that are no number, or a number no double or 32-bit integer holds.
const std::u16string kGarbage[] = {u"abc",    u"1,5",   u"--1",  u"0x",   u"1e999", u"-1e999",
                                   u"1e-400", u"1e",    u"INF",  u"nan",  u"+-3",   u".",
                                   u"-",      u"1.2.3", u"１２", u"0x1p3"};

using Getter = std::function<double(TJGdata&)>;

struct Field {
  int k;         // field number
  bool integer;  // read with TextToInt
  Getter get;    // where the reader stores it
};

// One kind of line: the lines before it, its key, its number fields (base
// value 10 + k each) and what follows.
struct LineKind {
  const char* name;
  std::vector<std::u16string> before;
  std::u16string key;
  int values;
  std::u16string after;
  std::vector<Field> fields;
  int32_t entities;  // what the lines make: 1 for an entity line, else 0
};

// Fields `from`, `from` + 1, ... of one line: the values that `read` takes
// out of the model, in field order. `integers` marks the fields read with
// TextToInt.
template <class Read>
std::vector<Field> Fields(int from, Read read, std::vector<int> integers = {}) {
  constexpr size_t n = std::tuple_size_v<std::invoke_result_t<Read, TJGdata&>>;
  std::vector<Field> out;
  for (size_t i = 0; i < n; ++i) {
    const int k = from + static_cast<int>(i);
    const bool integer = std::find(integers.begin(), integers.end(), k) != integers.end();
    out.push_back({k, integer, [read, i](TJGdata& g) { return static_cast<double>(read(g)[i]); }});
  }
  return out;
}

std::vector<Field> operator+(std::vector<Field> a, const std::vector<Field>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

using A1 = std::array<double, 1>;
using A2 = std::array<double, 2>;
using A4 = std::array<double, 4>;
using A6 = std::array<double, 6>;
using A7 = std::array<double, 7>;
using A8 = std::array<double, 8>;
using A10 = std::array<double, 10>;

template <class Solid>
A8 ArcSolid(const Solid& e, double last) {
  return {e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, last};
}

const std::vector<LineKind>& Kinds() {
  static const std::vector<LineKind> kinds = [] {
    std::vector<LineKind> k;
    int32_t entities = 0;
    auto add = [&k, &entities](const char* name, std::vector<std::u16string> before,
                               std::u16string key, std::u16string after,
                               std::vector<Field> fields) {
      int last = 0;
      for (const Field& f : fields) last = std::max(last, f.k);
      const int values = key.empty() ? last + 1 : last;
      k.push_back({name, std::move(before), std::move(key), values, std::move(after),
                   std::move(fields), entities});
    };
    // Header lines.
    add("hk", {}, u"hk", u"", Fields(1, [](TJGdata& g) { return A1{g.Jikukaku}; }));
    add("hs", {}, u"hs", u"", Fields(1, [](TJGdata& g) { return g.LGrpScale; }));
    add("hzs", {}, u"hzs", u"", Fields(1, [](TJGdata& g) {
          return A2{g.ZumenXsize, g.ZumenYsize};
        }));
    add("hcw", {}, u"hcw", u"", Fields(1, [](TJGdata& g) {
          A10 v;
          for (size_t i = 0; i < 10; ++i) v[i] = g.Mojisyu[i + 1].mw;
          return v;
        }));
    add("hch", {}, u"hch", u"", Fields(1, [](TJGdata& g) {
          A10 v;
          for (size_t i = 0; i < 10; ++i) v[i] = g.Mojisyu[i + 1].mh;
          return v;
        }));
    add("hcd", {}, u"hcd", u"", Fields(1, [](TJGdata& g) {
          A10 v;
          for (size_t i = 0; i < 10; ++i) v[i] = g.Mojisyu[i + 1].md;
          return v;
        }));
    add("hcc", {}, u"hcc", u"",
        Fields(1,
               [](TJGdata& g) {
                 A10 v;
                 for (size_t i = 0; i < 10; ++i) v[i] = g.Mojisyu[i + 1].mc;
                 return v;
               },
               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    add("hn", {}, u"hn", u"", Fields(1, [](TJGdata& g) {
          return A4{g.AreaX1, g.AreaY1, g.AreaX2, g.AreaY2};
        }));
    add("hrgb", {}, u"hrgb", u"",
        Fields(1,
               [](TJGdata& g) {
                 A8 v;
                 for (size_t i = 0; i < 8; ++i) v[i] = g.RGB[i];
                 return v;
               },
               {1, 2, 3, 4, 5, 6, 7, 8}));
    add("hp", {}, u"hp7", u"", Fields(1, [](TJGdata& g) {
          return A2{g.IPoints[7].x, g.IPoints[7].y};
        }));
    // Attribute lines with values in further fields.
    add("lg status", {}, u"lg3", u"",
        Fields(1, [](TJGdata& g) { return A1{1.0 * g.LGrpStat[3]}; }, {1}));
    add("ly status", {u"lg1"}, u"ly2", u"",
        Fields(1, [](TJGdata& g) { return A1{1.0 * g.LayStat[18]}; }, {1}));
    add("lc10", {}, u"lc10", u"",
        Fields(1, [](TJGdata& g) { return A1{1.0 * P::w_SlCol(g)}; }, {1}));
    // The first text kind line sets the current and the working free size.
    add("cn0", {}, u"cn0", u"",
        Fields(1,
               [](TJGdata& g) {
                 return A4{P::w_MjsW(g), P::w_MjsH(g), P::w_MjsD(g), 1.0 * P::w_MjsC(g)};
               },
               {4}) +
            Fields(1,
                   [](TJGdata& g) {
                     return A4{g.CurMjsW, g.CurMjsH, g.CurMjsD, 1.0 * g.CurMjsC};
                   },
                   {4}));
    // Entities.
    entities = 1;
    auto line = [](TJGdata& g) {
      const auto& e = g.EntLine[0];
      return A4{e.x1, e.y1, e.x2, e.y2};
    };
    add("line", {}, u"", u"", Fields(0, line));
    add("curve line", {u"pl"}, u"", u"", Fields(0, line));
    add("circle", {}, u"ci", u"", Fields(1, [](TJGdata& g) {
          const auto& e = g.EntCirc[0];
          return std::array<double, 3>{e.cx, e.cy, e.cr};
        }));
    add("arc", {}, u"ci", u"", Fields(1, [](TJGdata& g) {
          const auto& e = g.EntArc[0];
          return A7{e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka};
        }));
    for (const char16_t* key : {u"ch", u"cv", u"cs", u"c2"}) {
      add("text", {u"cn0 2 3 0.5 4"}, key, u" \"a text", Fields(1, [](TJGdata& g) {
            const auto& e = g.EntText[0];
            return A4{e.x1, e.y1, e.x2, e.y2};
          }));
    }
    entities = 0;  // the line waits for its text
    add("dimension line", {u"msg"}, u"", u"", Fields(0, [](TJGdata& g) {
          const auto& e = g.EntSunLine;
          return A4{e.x1, e.y1, e.x2, e.y2};
        }));
    entities = 1;
    add("dimension text", {u"msg", u"1 2 30 2"}, u"cs", u" \"28", Fields(1, [](TJGdata& g) {
          const auto& e = g.EntDim[0].txt;
          return A4{e.x1, e.y1, e.x2, e.y2};
        }));
    add("point", {}, u"pt", u"", Fields(1, [](TJGdata& g) {
          return A2{g.EntPnt[0].px, g.EntPnt[0].py};
        }));
    add("mark", {}, u"pt", u"",
        Fields(1,
               [](TJGdata& g) {
                 const auto& e = g.EntMark[0];
                 return std::array<double, 5>{e.px, e.py, e.bai, e.ang, 1.0 * e.cod};
               },
               {5}));
    add("block", {}, u"BL", u" name", Fields(1, [](TJGdata& g) {
          return A2{g.EntBlk[0].px, g.EntBlk[0].py};
        }));
    add("2-point solid", {u"lc10 255"}, u"sl", u"", Fields(1, [](TJGdata& g) {
          const auto& e = g.EntSld2[0];
          return A4{e.x1, e.y1, e.x2, e.y2};
        }));
    add("3-point solid", {}, u"sl", u"", Fields(1, [](TJGdata& g) {
          const auto& e = g.EntSld3[0];
          return A6{e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
        }));
    add("4-point solid", {}, u"sl", u"", Fields(1, [](TJGdata& g) {
          const auto& e = g.EntSld4[0];
          return A8{e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
        }));
    add("sc solid", {}, u"sc", u"",
        Fields(1, [](TJGdata& g) { return ArcSolid(g.EntSldC[0], g.EntSldC[0].fl); }, {8}));
    add("se solid", {}, u"se", u"",
        Fields(1, [](TJGdata& g) { return ArcSolid(g.EntSldE[0], g.EntSldE[0].fl); }, {8}));
    add("so solid", {}, u"so", u"",
        Fields(1, [](TJGdata& g) { return ArcSolid(g.EntSldO[0], g.EntSldO[0].ri); }));
    add("sg solid", {}, u"sg", u"",
        Fields(1, [](TJGdata& g) { return ArcSolid(g.EntSldG[0], g.EntSldG[0].ri); }));
    return k;
  }();
  return kinds;
}

std::u16string Number(int v) {
  return platform::FromUtf8(std::to_string(v));
}

// The kind's line with `value` in field `k` and 10 + j in every other field j.
std::u16string LineOf(const LineKind& kind, int k, std::u16string_view value) {
  std::u16string line = kind.key;
  const int first = kind.key.empty() ? 0 : 1;
  for (int j = first; j < first + kind.values; ++j) {
    if (!line.empty()) line += u' ';
    line += j == k ? std::u16string(value) : Number(10 + j);
  }
  return line + kind.after;
}

void ReadKind(TJGdata& g, const LineKind& kind, int k, std::u16string_view value) {
  for (const std::u16string& before : kind.before) P::ReadTempLine(g, before);
  P::ReadTempLine(g, LineOf(kind, k, value));
}

// Each field of each line, holding each garbage text: that field reads as 0,
// the others as written, and the line still makes its entity.
TEST(GarbageNumbers, EveryNumberFieldReadsAsZeroAndLeavesItsNeighbours) {
  for (const LineKind& kind : Kinds()) {
    for (const Field& f : kind.fields) {
      for (const std::u16string& garbage : kGarbage) {
        SCOPED_TRACE(std::string(kind.name) + " " + platform::ToUtf8(kind.key) + " field " +
                     std::to_string(f.k) + " " + platform::ToUtf8(garbage));
        TJGdata g;
        ReadKind(g, kind, f.k, garbage);
        ASSERT_EQ(g.EntN, kind.entities);
        for (const Field& other : kind.fields) {
          EXPECT_EQ(other.get(g), other.k == f.k ? 0.0 : 10.0 + other.k) << "field " << other.k;
        }
      }
    }
  }
}

// Values at the edge of what a double or a 32-bit integer holds are read as
// themselves.
TEST(GarbageNumbers, ExtremeValuesAreReadAsThemselves) {
  struct Extreme {
    std::u16string text;
    double decimal;
    bool forIntegers;
  };
  const Extreme extremes[] = {
      {u"1e308", 1e308, false},
      {u"-1.5E307", -1.5e307, false},
      {u"4.94065645841247E-324", std::numeric_limits<double>::denorm_min(), false},
      {u"2147483647", 2147483647.0, true},
      {u"-2147483648", -2147483648.0, true},
  };
  for (const LineKind& kind : Kinds()) {
    for (const Field& f : kind.fields) {
      for (const Extreme& e : extremes) {
        if (f.integer && !e.forIntegers) continue;
        SCOPED_TRACE(std::string(kind.name) + " " + platform::ToUtf8(kind.key) + " field " +
                     std::to_string(f.k) + " " + platform::ToUtf8(e.text));
        TJGdata g;
        ReadKind(g, kind, f.k, e.text);
        ASSERT_EQ(g.EntN, kind.entities);
        EXPECT_EQ(f.get(g), e.decimal);
      }
    }
  }
}

// Field 0 of attribute lines carries the number right after the key.
TEST(GarbageNumbers, NumberAfterTheKeyReadsAsZero) {
  struct Key {
    const char16_t* key;
    const char* fields;
    Getter get;
  };
  const Key keys[] = {
      {u"lc", "CurCol, w_Col", [](TJGdata& g) { return g.CurCol + 1000.0 * P::w_Col(g); }},
      {u"lt", "CurLtp, w_Ltp", [](TJGdata& g) { return g.CurLtp + 1000.0 * P::w_Ltp(g); }},
      {u"lw", "CurWid, w_Wid", [](TJGdata& g) { return g.CurWid + 1000.0 * P::w_Wid(g); }},
      {u"cn", "CurMjs, w_Mjs", [](TJGdata& g) { return g.CurMjs + 1000.0 * P::w_Mjs(g); }},
      {u"pn", "w_PtCol", [](TJGdata& g) { return P::w_PtCol(g); }},
      {u"hhp", "w_IPNo", [](TJGdata& g) { return P::w_IPNo(g); }},
      {u"hp", "IPointN", [](TJGdata& g) { return g.IPointN; }},
  };
  for (const Key& key : keys) {
    for (const std::u16string& garbage : kGarbage) {
      SCOPED_TRACE(std::string(key.fields) + " " + platform::ToUtf8(garbage));
      TJGdata g;
      P::ReadTempLine(g, key.key + garbage + u" 1 2");
      EXPECT_EQ(key.get(g), 0.0);
    }
  }
}

// The echo variants: keep values, overrides, and overrides out of range.
struct Echo {
  const char* name;
  bool polylines;  // S_EntAllp instead of S_EntAll
  int32_t a[8];
};
const Echo kEchoes[] = {
    {"S_EntAll keep", false, {-1, -1, -1, -1, -1, -1, -1, 0}},
    {"S_EntAll overrides", false, {2, 15, 10, 3, 4, 5, 6, 0x123456}},
    {"S_EntAll odd overrides", false, {16, -7, 999, 99, 70000, 11, 12, -5}},
    {"S_EntAllp keep", true, {-1, -1, -1, -1, -1, -1, -1, 0}},
    {"S_EntAllp overrides", true, {0, 1, 3, 2, 1, 7, 8, 0}},
    {"S_EntAllp odd overrides", true, {-1, 16, 10, -1, 30001, -1, -3, INT_MIN}},
};

// The lines without text commands and their free texts.
std::vector<std::u16string> WithoutTexts(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> out;
  bool freeText = false;
  for (const std::u16string& line : lines) {
    const bool skip = freeText || line.ends_with(u" \"");
    freeText = !freeText && line.ends_with(u" \"");
    if (!skip) out.push_back(line);
  }
  return out;
}

void RunEcho(TJGdata& g, const Echo& e, bool keep) {
  const int32_t k[8] = {-1, -1, -1, -1, -1, -1, -1, 0};
  const int32_t* a = keep ? k : e.a;
  g.S_Init();
  if (e.polylines) {
    g.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  } else {
    g.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  }
}

// A host file with every line above, each number field in turn holding each
// garbage text and each extreme value, goes out through every echo into a
// file without a malformed line, and that file reads back to the same
// entities.
TEST(GarbageNumbers, EchoOfGarbageWritesValidFileThatReadsBackTheSame) {
  ProgramDir dir;
  std::vector<std::u16string> values(std::begin(kGarbage), std::end(kGarbage));
  for (const char16_t* v :
       {u"1e308", u"-1e308", u"4.94065645841247E-324", u"2147483647", u"-2147483648"}) {
    values.push_back(v);
  }
  std::string host = "bz\r\nlw1\r\n";
  int lines = 0;
  for (const LineKind& kind : Kinds()) {
    for (const Field& f : kind.fields) {
      for (const std::u16string& v : values) {
        std::u16string text;
        for (const std::u16string& before : kind.before) text += before + u"\r\n";
        text += LineOf(kind, f.k, v) + u"\r\n#\r\n";
        platform::AppendToCodePage(host, text);
        ++lines;
      }
    }
  }
  const fs::path in = dir.TempFile();
  ProgramDir::Put(in, host);

  for (const Echo& e : kEchoes) {
    SCOPED_TRACE(e.name);
    TJGdata g;
    ASSERT_TRUE(g.OpenTempFile(in.u16string()));
    ASSERT_GT(g.EntN, lines / 2);
    RunEcho(g, e, false);
    const fs::path out = dir.Dir() / "out.txt";
    ASSERT_TRUE(g.SaveTempFile(out.u16string()));
    const std::vector<std::u16string> written = FileLines(out);
    ASSERT_GT(written.size(), static_cast<size_t>(lines / 4));
    const std::vector<std::u16string> bad = MalformedLines(written);
    EXPECT_TRUE(bad.empty()) << bad.size() << " malformed, first: " << platform::ToUtf8(bad[0]);

    // Read back and sent again with keep values: the same entity lines. A text
    // goes to the host on the line after its command, which the reader does
    // not take as the text, so texts are left out of the comparison.
    TJGdata again;
    ASSERT_TRUE(again.OpenTempFile(out.u16string()));
    RunEcho(again, e, true);
    const fs::path out2 = dir.Dir() / "out2.txt";
    ASSERT_TRUE(again.SaveTempFile(out2.u16string()));
    const std::vector<std::u16string> rewritten = FileLines(out2);
    EXPECT_TRUE(MalformedLines(rewritten).empty());
    EXPECT_EQ(WithoutTexts(EntityLines(rewritten)), WithoutTexts(EntityLines(written)));
  }
}

}  // namespace
}  // namespace k418::test
