// Every entity through one door (Attr, Visit), the polylines grouped by
// curve number, the layer names as the user sees them and the scale of
// sheet sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "TJGdataPeer.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"

namespace {

using namespace JwwGaibu;

void ReadLines(TJGdata& g, std::initializer_list<std::u16string_view> lines) {
  for (const std::u16string_view line : lines) TJGdataPeer::ReadTempLine(g, line);
}

// One entity of each kind 1..15 in kind order, entity k on layer k - 1, so
// that its attributes tell it from the others.
void ReadOneOfEach(TJGdata& g) {
  ReadLines(g, {u"lg0",
                u"ly0",
                u"0 0 1 0",
                u"ly1",
                u"ci 0 0 5",
                u"ly2",
                u"ci 0 0 5 0 90 1 0",
                u"ly3",
                u"ch 0 0 1 0 \"abc",
                u"ly4",
                u"pt 1 2",
                u"ly5",
                u"pt 1 2 1 0 3",
                u"ly6",
                u"msg",
                u"0 0 3 4",
                u"cs 0 0 1 0 \"5",
                u"#",
                u"ly7",
                u"BL 1 2 name",
                u"ly8",
                u"sl 0 0 1 1",
                u"ly9",
                u"sl 0 0 1 0 0 1",
                u"lyA",
                u"sl 0 0 1 0 1 1 0 1",
                u"lyB",
                u"sc 0 0 5 1 0 0 360 0",
                u"lyC",
                u"se 0 0 5 1 0 0 360 0",
                u"lyD",
                u"so 0 0 5 1 0 0 360 2",
                u"lyE",
                u"sg 0 0 5 1 0 0 360 2"});
}

// For each kind: its record type and the record at position 0 of its array.
struct KindCase {
  int32_t yn;
  std::type_index type;
  const void* (*record)(const TJGdata&);
  const TJwwEntAttr* (*att)(const TJGdata&);
};

template <class T>
std::type_index Type() {
  return std::type_index(typeid(T));
}

#define K418_KIND(kind, Record, array)                                                 \
  KindCase {                                                                           \
    kind, Type<Record>(), [](const TJGdata& g) -> const void* { return &g.array[0]; }, \
        [](const TJGdata& g) { return &g.array[0].att; }                               \
  }
const KindCase kKinds[] = {
    K418_KIND(kEntLine, TJwwEntLine, EntLine), K418_KIND(kEntCircle, TJwwEntCircle, EntCirc),
    K418_KIND(kEntArc, TJwwEntArc, EntArc),    K418_KIND(kEntText, TJwwEntText, EntText),
    K418_KIND(kEntPnt, TJwwEntPnt, EntPnt),    K418_KIND(kEntMark, TJwwEntMark, EntMark),
    K418_KIND(kEntDim, TJwwEntDim, EntDim),    K418_KIND(kEntBlk, TJwwEntBlk, EntBlk),
    K418_KIND(kEntSld2, TJwwEntSld2, EntSld2), K418_KIND(kEntSld3, TJwwEntSld3, EntSld3),
    K418_KIND(kEntSld4, TJwwEntSld4, EntSld4), K418_KIND(kEntSldC, TJwwEntSldC, EntSldC),
    K418_KIND(kEntSldE, TJwwEntSldC, EntSldE), K418_KIND(kEntSldO, TJwwEntSldD, EntSldO),
    K418_KIND(kEntSldG, TJwwEntSldD, EntSldG),
};
#undef K418_KIND

// What one Visit call saw.
struct Seen {
  int calls = 0;
  std::type_index type = std::type_index(typeid(void));
  const void* record = nullptr;
  bool constant = false;
};

template <class Model>
Seen VisitOf(Model& g, const TJwwEntNo& e, bool& result) {
  Seen seen;
  result = g.Visit(e, [&seen](auto& r) {
    using R = std::remove_reference_t<decltype(r)>;
    ++seen.calls;
    seen.type = std::type_index(typeid(std::remove_cv_t<R>));
    seen.record = &r;
    seen.constant = std::is_const_v<R>;
  });
  return seen;
}

TEST(EntityDoor, EveryKindThroughAttrAndVisit) {
  TJGdata g;
  ReadOneOfEach(g);
  ASSERT_EQ(g.EntN, 15);
  const TJGdata& c = g;
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.yn);
    const TJwwEntNo& e = g.EntNo[static_cast<size_t>(k.yn - 1)];
    ASSERT_EQ(e, (TJwwEntNo{k.yn, 0}));
    // The record's own attributes (a dimension's: its own, not its line's).
    EXPECT_EQ(g.Attr(e), k.att(g));
    EXPECT_EQ(c.Attr(e), k.att(g));
    EXPECT_EQ(g.Attr(e)->Lay, k.yn - 1);
    for (const bool constant : {false, true}) {
      bool result = false;
      const Seen seen = constant ? VisitOf(c, e, result) : VisitOf(g, e, result);
      EXPECT_TRUE(result);
      EXPECT_EQ(seen.calls, 1);
      EXPECT_EQ(seen.type, k.type);
      EXPECT_EQ(seen.record, k.record(g));
      EXPECT_EQ(seen.constant, constant);
    }
  }
}

// What the examples do through the door: change records of every kind.
TEST(EntityDoor, VisitChangesTheRecordsAndAttrTheirAttributes) {
  TJGdata g;
  ReadOneOfEach(g);
  for (const TJwwEntNo& e : g.EntNoView()) {
    g.Attr(e)->Col = 7;
    g.Visit(e, [](auto& r) {
      using R = std::remove_cvref_t<decltype(r)>;
      if constexpr (std::is_same_v<R, TJwwEntDim>) {
        r.lin.x1 += 10;
      } else if constexpr (requires { r.cx; }) {
        r.cx += 10;
      } else if constexpr (requires { r.px; }) {
        r.px += 10;
      } else {
        r.x1 += 10;
      }
    });
  }
  EXPECT_EQ(g.EntLine[0].x1, 10);
  EXPECT_EQ(g.EntCirc[0].cx, 10);
  EXPECT_EQ(g.EntText[0].x1, 10);
  EXPECT_EQ(g.EntMark[0].px, 11);
  EXPECT_EQ(g.EntDim[0].lin.x1, 10);
  EXPECT_EQ(g.EntBlk[0].px, 11);
  EXPECT_EQ(g.EntSld4[0].x1, 10);
  EXPECT_EQ(g.EntSldG[0].cx, 10);
  for (const KindCase& k : kKinds) EXPECT_EQ(k.att(g)->Col, 7) << k.yn;
  EXPECT_NE(g.EntDim[0].lin.att.Col, 7);  // the dimension line's own stay
}

TEST(EntityDoor, EntriesThatNameNoRecord) {
  TJGdata g;
  ReadOneOfEach(g);
  g.A_Circle(0, 0, 1);  // two circles: positions 0 and 1
  // A count beyond the array's length (the fields are public) names nothing
  // beyond the array.
  g.EntSld2N = 5000;
  const TJwwEntNo cases[] = {
      {0, 0},                // no kind
      {16, 0},               // beyond the kinds
      {-1, 0},               //
      {kEntLine, -1},        // before the array
      {kEntCircle, 2},       // the count, inside the array's length
      {kEntArc, 999},        //
      {kEntSldG, 1000},      // beyond the array's length
      {kEntSld2, 1500},      // beyond the array though below the count
      {kEntBlk, INT32_MAX},  //
  };
  const TJGdata& c = g;
  for (const TJwwEntNo& e : cases) {
    SCOPED_TRACE(testing::Message() << e.yn << " " << e.no);
    EXPECT_EQ(g.Attr(e), nullptr);
    EXPECT_EQ(c.Attr(e), nullptr);
    bool result = true;
    EXPECT_EQ(VisitOf(g, e, result).calls, 0);
    EXPECT_FALSE(result);
    result = true;
    EXPECT_EQ(VisitOf(c, e, result).calls, 0);
    EXPECT_FALSE(result);
  }
  EXPECT_NE(g.Attr({kEntCircle, 1}), nullptr);
  EXPECT_EQ(TJGdata().Attr({kEntLine, 0}), nullptr);  // an empty model
}

// ---- Polylines ----

struct Group {
  int32_t crv;
  std::vector<double> x1;  // the lines' x1, in the polyline's order
  bool operator==(const Group&) const = default;
};

template <class List>
std::vector<Group> Groups(const List& list) {
  std::vector<Group> out;
  for (const auto& polyline : list) {
    Group group{polyline.CrvNo(), {}};
    for (const TJwwEntLine& line : polyline) group.x1.push_back(line.x1);
    EXPECT_EQ(polyline.size(), group.x1.size());
    out.push_back(std::move(group));
  }
  EXPECT_EQ(list.size(), out.size());
  return out;
}

TEST(Polylines, OneSegmentAndSingleLines) {
  TJGdata g;
  ReadLines(g, {u"1 0 2 0", u"pl", u"2 0 3 0", u"#", u"3 0 4 0"});
  ASSERT_EQ(g.EntLineN, 3);
  EXPECT_EQ(Groups(g.Polylines()), (std::vector<Group>{{1, {2}}}));
  const TJGdata& c = g;
  EXPECT_EQ(Groups(c.Polylines()), (std::vector<Group>{{1, {2}}}));
  EXPECT_TRUE(c.Polylines().Complete());

  EXPECT_TRUE(TJGdata().Polylines().empty());
  TJGdata singles;
  ReadLines(singles, {u"0 0 1 0", u"1 0 2 0"});
  EXPECT_TRUE(singles.Polylines().empty());
}

// Thousands of lines each, between single lines and other entities, as a
// file gives them: every line once, in its block, in file order.
TEST(Polylines, BlocksOfThousandsOfLines) {
  TJGdata g;
  const int kBlocks = 4, kLines = 2500;
  double x = 0;
  std::vector<Group> expected;
  for (int b = 0; b < kBlocks; ++b) {
    ReadLines(g, {u"0 5 1 5", u"ci 0 0 1", u"pl"});  // a single line and a circle
    expected.push_back(Group{b + 1, {}});
    for (int i = 0; i < kLines + b; ++i, ++x) {
      const std::u16string n = MyFunc::FloatToText(x);
      TJGdataPeer::ReadTempLine(g, n + u" 0 " + n + u" 1");
      expected.back().x1.push_back(x);
    }
    TJGdataPeer::ReadTempLine(g, u"#");
  }
  ASSERT_EQ(g.EntLineN, kBlocks * (kLines + 1) + 6);
  const auto list = g.Polylines();
  EXPECT_EQ(Groups(list), expected);
  ASSERT_EQ(list.size(), 4u);
  ASSERT_EQ(list[3].size(), size_t{kLines + 3});
  EXPECT_EQ(list[3][kLines + 2].x1, x - 1);
  // The lines are the model's own.
  for (TJwwEntLine& line : list[0]) line.y2 = 7;
  EXPECT_EQ(g.EntLine[1].y2, 7);
  EXPECT_EQ(g.EntLine[0].y2, 5);
}

// Lines of one curve number that stand apart (a command changed CrvNo) are
// one polyline, in the order of each number's first line.
TEST(Polylines, LinesOfOneNumberStandingApart) {
  struct Case {
    const char* name;
    std::vector<int32_t> crv;  // CrvNo of line k, whose x1 is k
    std::vector<Group> expected;
  };
  std::vector<int32_t> descending;
  std::vector<Group> eachAlone;
  for (int32_t k = 0; k < 3000; ++k) {
    descending.push_back(3000 - k);
    eachAlone.push_back(Group{3000 - k, {double(k)}});
  }
  std::vector<int32_t> alternating;
  std::vector<Group> two{{5, {}}, {9, {}}};
  for (int32_t k = 0; k < 4000; ++k) {
    alternating.push_back(k % 2 ? 9 : 5);
    two[static_cast<size_t>(k % 2)].x1.push_back(k);
  }
  const Case cases[] = {
      {"mixed", {0, 2, 2, 1, 0, 2, 3, 1}, {{2, {1, 2, 5}}, {1, {3, 7}}, {3, {6}}}},
      {"negative numbers are single lines", {-1, 4, -1, 4}, {{4, {1, 3}}}},
      {"descending", descending, eachAlone},
      {"alternating", alternating, two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    for (size_t k = 0; k < c.crv.size(); ++k) {
      g.A_Line(double(k), 0, double(k), 1);
      g.EntLine[k].CrvNo = c.crv[k];
    }
    EXPECT_EQ(Groups(g.Polylines()), c.expected);
    EXPECT_EQ(Groups(static_cast<const TJGdata&>(g).Polylines()), c.expected);
  }
}

TEST(Polylines, CountBeyondTheArrayIsKeptInside) {
  TJGdata g;
  ReadLines(g, {u"pl", u"0 0 1 0", u"1 0 2 0", u"#"});
  g.EntLineN = 5000;  // the array holds 1000
  const auto list = g.Polylines();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].size(), 2u);
}

// ---- Names and scale ----

TEST(LayerNames, LabelsAsTheUserSeesThem) {
  TJGdata g;
  ReadLines(g,
            {u"lg0", u"lgn 基本", u"lg1", u"lgn平面", u"lg2", u"lgn", u"lg3", u"lgn 　全角の空白",
             u"lg4", u"lgn   ", u"lg0", u"ly2", u"lyn  通り   芯 ", u"lgF", u"lyF", u"lyn 最後"});
  struct Case {
    int32_t lg, ly;  // ly -1: the layer group's label
    std::u16string label;
  };
  const Case cases[] = {
      {0, -1, u"基本"},   {1, -1, u"平面"},
      {2, -1, u""},       {3, -1, u"　全角の空白"},  // an ideographic space is part of the name
      {4, -1, u""},       {5, -1, u""},              // no "lgn" line
      {0, 2, u"通り 芯"}, {15, 15, u"最後"},
      {0, 3, u""},        {16, -1, u""},
      {-1, -1, u""},      {0, 16, u""},
      {-1, 2, u""},       {16, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lg << " " << c.ly);
    EXPECT_EQ(c.ly < 0 ? g.LayerGroupLabel(c.lg) : g.LayerLabel(c.lg, c.ly), c.label);
  }
  // The raw names stay as read.
  EXPECT_EQ(g.LGrpName[0], u" 基本");
  EXPECT_EQ(g.LayName[2], u" 通り 芯 ");
  // After DataFree the arrays are gone; the labels are empty, not a crash.
  g.DataFree();
  EXPECT_EQ(g.LayerLabel(0, 2), u"");
  EXPECT_EQ(g.LayerGroupLabel(0), u"");
  g.DataInit();
}

TEST(SheetScale, LayerGroupScaleUnlessTheFileHadBz) {
  TJGdata g;
  EXPECT_EQ(g.SheetScale(0), 1);
  ReadLines(g, {u"hs 100 50 1 1 1 1 1 1 1 1 1 1 1 1 1 20"});
  EXPECT_EQ(g.SheetScale(0), 100);
  EXPECT_EQ(g.SheetScale(1), 50);
  EXPECT_EQ(g.SheetScale(15), 20);
  EXPECT_EQ(g.SheetScale(16), 1);
  EXPECT_EQ(g.SheetScale(-1), 1);
  ReadLines(g, {u"bz"});
  EXPECT_EQ(g.SheetScale(0), 1);
  EXPECT_EQ(g.SheetScale(15), 1);
}

}  // namespace
