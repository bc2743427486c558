// S_EntAll: every kind with its own attributes, the overrides and their keep
// values, change suppression across entities, and the Escape stop.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>

#include "EchoSupport.h"
#include "TJGdataPeer.h"

namespace echo_test {
namespace {

using JwwGaibu::TJGdataPeer;

// Every test runs with a scripted Escape key that is never pressed.
class EntAllTest : public ::testing::Test {
 protected:
  EscapeScript escape_{0};
};

// Working attributes for the entity about to be added: layer group 2, layer 3,
// colour 4, line type 5, width 6, attribute bit "z1".
void Pen(TJGdata& g) {
  g.WidF = true;
  g.A_LGrp(2);
  g.A_Lay(3);
  g.A_Col(4, 0);
  g.A_Ltp(5, 0);
  g.A_Wid(6);
  g.A_Attr(1);
}

void AddText(TJGdata& g) {
  Pen(g);
  g.A_Mjs(3, 9, 9, 9, 9, 0);  // host kind 3: 3 x 3, spacing 0, colour 2
  g.A_Mbs(3);
  g.A_Font(u"<F A>");
  g.A_Attr(2);
  g.A_Text(1, 5, 6, 1, 0, u"abc");
}

void AddFreeText(TJGdata& g) {
  Pen(g);
  g.A_Mjs(0, 2.5, 3, 0.5, 7, 0);
  g.A_Mbs(3);
  g.A_Font(u"<F A>");
  g.A_Attr(2);
  g.A_Text(1, 5, 6, 1, 0, u"abc");
}

// A dimension whose own, line and text attributes all differ, so that the
// source of every attribute line shows.
void AddDim(TJGdata& g) {
  g.WidF = true;
  g.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"");
  JwwGaibu::TJwwEntDim& d = g.EntDim[0];
  d.att = {0, 2, 3, 11, 12, 13, 4};
  d.lin.att = {0, 9, 9, 4, 5, 6, 1};
  d.txt.att = {0, 9, 9, 7, 9, 9, 16};
  d.txt.cn = 0;
  d.txt.mw = 2;
  d.txt.mh = 2;
  d.txt.md = 0;
  d.txt.cc = 2;
  d.txt.fo = u"<D>";
}

void AddRgbSolid(TJGdata& g) {
  Pen(g);
  g.A_Col(10, 0);
  g.A_SCol(255);
  g.A_Solid2(0, 0, 1, 1);
}

struct EchoCase {
  const char* name;
  std::function<void(TJGdata&)> build;
  Overrides o;
  Lines lines;
};

void RunEchoCases(const std::vector<EchoCase>& cases) {
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    c.build(g);
    g.S_Init();
    EntAll(g, c.o);
    EXPECT_EQ(Output(g), c.lines);
  }
}

TEST_F(EntAllTest, EveryKindWithItsOwnAttributes) {
  RunEchoCases({
      {"line",
       [](TJGdata& g) {
         Pen(g);
         g.A_Line(0, 0, 10, 0);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "0 0 10 0", "lg0", "ly0"}},
      {"circle",
       [](TJGdata& g) {
         Pen(g);
         g.A_Circle(1, 2, 3);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "ci 1 2 3", "lg0", "ly0"}},
      {"arc",
       [](TJGdata& g) {
         Pen(g);
         g.A_Arc(1, 2, 3, 0, 90, 0.5, 30);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "ci 1 2 3 0 90 0.5 30", "lg0", "ly0"}},
      {"text of a host kind",
       AddText,
       kKeepAll,
       {"lg2", "ly3", "cn3", "cc3", "cn\"$<F A>", "z2", "cv 5 6 1 0 \"", "abc", "lg0", "ly0"}},
      {"text of free size",
       AddFreeText,
       kKeepAll,
       {"lg2", "ly3", "cn0 2.5 3 0.5 7", "cc3", "cn\"$<F A>", "z2", "cv 5 6 1 0 \"", "abc", "lg0",
        "ly0"}},
      {"point",
       [](TJGdata& g) {
         Pen(g);
         g.A_PCol(8, 0);
         g.A_Ten(1, 2);
       },
       kKeepAll,
       {"lg2", "ly3", "pn8", "lw6", "z1", "pt 1 2", "lg0", "ly0"}},
      {"mark",
       [](TJGdata& g) {
         Pen(g);
         g.A_PCol(8, 0);
         g.A_Mark(1, 2, 2, 45, 5);
       },
       kKeepAll,
       {"lg2", "ly3", "pn8", "lw6", "z1", "pt 1 2 2 45 5", "lg0", "ly0"}},
      {"dimension: layers and bits from att, pen from lin, text from txt",
       AddDim,
       kKeepAll,
       {"lg2", "ly3", "lc4", "lt5", "lw6", "cn0 2 2 0 7", "cc2", "cn\"$<D>", "z3", "msg", "0 0 3 4",
        "cs 1 1 1 0 \"", "5", "lg0", "ly0"}},
      {"block sends nothing",
       [](TJGdata& g) {
         Pen(g);
         AddBlock(g, 1, 2, u"B");
       },
       kKeepAll,
       {"lg0", "ly0"}},
      {"kinds without a routine send nothing",
       [](TJGdata& g) {
         TJGdataPeer::AddEntNo(g, 0, 0);
         TJGdataPeer::AddEntNo(g, 16, 0);
       },
       kKeepAll,
       {"lg0", "ly0"}},
      {"2-point solid in RGB colour",
       AddRgbSolid,
       kKeepAll,
       {"lg2", "ly3", "lc10 255", "lw6", "z1", "sl 0 0 1 1", "lg0", "ly0"}},
      {"3-point solid",
       [](TJGdata& g) {
         Pen(g);
         g.A_Solid3(0, 0, 1, 0, 0, 1);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "z1", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
      {"4-point solid",
       [](TJGdata& g) {
         Pen(g);
         g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "z1", "sl 0 0 1 0 1 1 0 1", "lg0", "ly0"}},
      {"sc solid",
       [](TJGdata& g) {
         Pen(g);
         g.A_SolidC(1, 2, 3, 1, 15, 0, 90, 5);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "z1", "sc 1 2 3 1 15 0 90 5", "lg0", "ly0"}},
      {"se solid",
       [](TJGdata& g) {
         Pen(g);
         g.A_SolidD(1, 2, 3, 1, 15, 0, 90, 100);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "lw6", "z1", "se 1 2 3 1 15 0 90 100", "lg0", "ly0"}},
      {"so solid",
       [](TJGdata& g) {
         Pen(g);
         g.A_SolidO(1, 2, 3, 1, 15, 0, 90, 1);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "z1", "so 1 2 3 1 15 0 90 1", "lg0", "ly0"}},
      {"sg solid",
       [](TJGdata& g) {
         Pen(g);
         g.A_SolidG(1, 2, 3, 1, 15, 0, 90, 1);
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "z1", "sg 1 2 3 1 15 0 90 1", "lg0", "ly0"}},
      {"refused entity still sends its attributes, but not its bits",
       [](TJGdata& g) {
         Pen(g);
         g.A_Line(0, 0, 10, 0);
         g.EntLine[0].x2 = 0;  // now of zero length
       },
       kKeepAll,
       {"lg2", "ly3", "lc4", "lt5", "lw6", "lg0", "ly0"}},
  });
}

TEST_F(EntAllTest, OverridesAndKeepValues) {
  auto line = [](TJGdata& g) {
    Pen(g);
    g.A_Line(0, 0, 10, 0);
  };
  const Lines own = {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "0 0 10 0", "lg0", "ly0"};
  RunEchoCases({
      {"line, every override",
       line,
       {7, 8, 3, 2, 9, -1, -1, 0},
       {"lg7", "ly8", "lc3", "lt2", "lw9", "z1", "0 0 10 0", "lg0", "ly0"}},
      {"keep values 16 and -1", line, {16, 16, -1, -1, -1, -1, -1, 0}, own},
      {"keep values below 0 and above 15", line, {-2, 17, -1, -1, -1, 5, 4, 0}, own},
      {"layer group 0 and layer 0 are overrides",
       line,
       {0, 0, -1, -1, -1, -1, -1, 0},
       {"lg0", "ly0", "lc4", "lt5", "lw6", "z1", "0 0 10 0"}},
      {"layer group 15 and layer 15",
       line,
       {15, 15, -1, -1, -1, -1, -1, 0},
       {"lgF", "lyF", "lc4", "lt5", "lw6", "z1", "0 0 10 0", "lg0", "ly0"}},
      {"colour and line type are sent unmapped",
       line,
       {-1, -1, 0, 0, -1, -1, -1, 0},
       {"lg2", "ly3", "lc0", "lt0", "lw6", "z1", "0 0 10 0", "lg0", "ly0"}},
      {"colour 10 on a line is a plain colour number",
       line,
       {-1, -1, 10, -1, -1, -1, -1, 77},
       {"lg2", "ly3", "lc10", "lt5", "lw6", "z1", "0 0 10 0", "lg0", "ly0"}},
      {"width limited to 0..30000",
       line,
       {-1, -1, -1, -1, 30001, -1, -1, 0},
       {"lg2", "ly3", "lc4", "lt5", "lw0", "z1", "0 0 10 0", "lg0", "ly0"}},
      {"no width lines unless the host sent widths",
       [](TJGdata& g) {
         Pen(g);
         g.A_Line(0, 0, 10, 0);
         g.WidF = false;
       },
       {-1, -1, -1, -1, 9, -1, -1, 0},
       {"lg2", "ly3", "lc4", "lt5", "z1", "0 0 10 0", "lg0", "ly0"}},
      {"text colour override sends the free size of the host kind",
       AddText,
       {-1, -1, -1, -1, -1, 5, 4, 0},
       {"lg2", "ly3", "cn0 3 3 0 5", "cc4", "cn\"$<F A>", "z2", "cv 5 6 1 0 \"", "abc", "lg0",
        "ly0"}},
      {"text ignores pen overrides; Mbs limited to 0..8",
       AddText,
       {-1, -1, 3, 2, 9, -1, 9, 0},
       {"lg2", "ly3", "cn3", "cc0", "cn\"$<F A>", "z2", "cv 5 6 1 0 \"", "abc", "lg0", "ly0"}},
      {"point colour and width",
       [](TJGdata& g) {
         Pen(g);
         g.A_PCol(8, 0);
         g.A_Ten(1, 2);
       },
       {-1, -1, 5, 2, 9, 5, 4, 0},
       {"lg2", "ly3", "pn5", "lw9", "z1", "pt 1 2", "lg0", "ly0"}},
      {"dimension overrides",
       AddDim,
       {1, 1, 3, 2, 9, 5, 4, 0},
       {"lg1", "ly1", "lc3", "lt2", "lw9", "cn0 2 2 0 5", "cc4", "cn\"$<D>", "z3", "msg", "0 0 3 4",
        "cs 1 1 1 0 \"", "5", "lg0", "ly0"}},
      {"RGB solid with a colour number override",
       AddRgbSolid,
       {-1, -1, 3, -1, -1, -1, -1, 99},
       {"lg2", "ly3", "lc3", "lw6", "z1", "sl 0 0 1 1", "lg0", "ly0"}},
      {"colour 10 gives every solid the RGB value a8",
       [](TJGdata& g) {
         Pen(g);
         g.A_Solid3(0, 0, 1, 0, 0, 1);
       },
       {-1, -1, 10, -1, -1, -1, -1, 65280},
       {"lg2", "ly3", "lc10 65280", "z1", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
      {"RGB value a8 limited to 24 bits",
       AddRgbSolid,
       {-1, -1, 10, -1, -1, -1, -1, -5},
       {"lg2", "ly3", "lc10 0", "lw6", "z1", "sl 0 0 1 1", "lg0", "ly0"}},
  });
}

// Which override reaches which kind. Own values (colour 4, line type 5,
// width 6, point colour 8, Mbs 3, text colour 2) never equal the overrides.
TEST_F(EntAllTest, EachOverrideReachesExactlyItsKinds) {
  struct Kind {
    const char* name;
    std::function<void(TJGdata&)> add;
    bool pen, line_type, width, point, text;
  };
  const std::vector<Kind> kinds = {
      {"line", [](TJGdata& g) { g.A_Line(0, 0, 1, 0); }, true, true, true, false, false},
      {"circle", [](TJGdata& g) { g.A_Circle(0, 0, 1); }, true, true, true, false, false},
      {"arc", [](TJGdata& g) { g.A_Arc(0, 0, 1, 0, 90, 1, 0); }, true, true, true, false, false},
      {"text", [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, u"t"); }, false, false, false, false, true},
      {"point", [](TJGdata& g) { g.A_Ten(0, 0); }, false, false, true, true, false},
      {"mark", [](TJGdata& g) { g.A_Mark(0, 0, 1, 0, 1); }, false, false, true, true, false},
      {"dimension", [](TJGdata& g) { g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"d"); }, true, true, true,
       false, true},
      {"2-point solid", [](TJGdata& g) { g.A_Solid2(0, 0, 1, 1); }, true, false, true, false,
       false},
      {"3-point solid", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 0, 1); }, true, false, false, false,
       false},
      {"4-point solid", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, true, false, false,
       false, false},
      {"sc solid", [](TJGdata& g) { g.A_SolidC(0, 0, 2, 1, 0, 0, 90, 0); }, true, false, false,
       false, false},
      {"se solid", [](TJGdata& g) { g.A_SolidD(0, 0, 2, 1, 0, 0, 90, 0); }, true, false, true,
       false, false},
      {"so solid", [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 90, 1); }, true, false, false,
       false, false},
      {"sg solid", [](TJGdata& g) { g.A_SolidG(0, 0, 2, 1, 0, 0, 90, 1); }, true, false, false,
       false, false},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    TJGdata g;
    Pen(g);
    g.A_PCol(8, 0);
    g.A_Mbs(3);
    k.add(g);
    ASSERT_EQ(g.EntN, 1);
    g.S_Init();
    EntAll(g, {7, 8, 3, 2, 9, 5, 4, 0});
    const Lines out = Output(g);
    auto has = [&out](const std::string& s) {
      return std::find(out.begin(), out.end(), s) != out.end();
    };
    auto has_prefix = [&out](const std::string& p) {
      return std::any_of(out.begin(), out.end(),
                         [&p](const std::string& s) { return s.rfind(p, 0) == 0; });
    };
    EXPECT_TRUE(has("lg7"));
    EXPECT_TRUE(has("ly8"));
    EXPECT_EQ(has("lc3"), k.pen);
    EXPECT_EQ(has("pn3"), k.point);
    EXPECT_EQ(has("lt2"), k.line_type);
    EXPECT_EQ(has("lw9"), k.width);
    EXPECT_EQ(has_prefix("lw"), k.width);
    EXPECT_EQ(has("cc4"), k.text);
    const bool free_size_colour_5 = std::any_of(out.begin(), out.end(), [](const std::string& s) {
      return s.rfind("cn0 ", 0) == 0 && s.size() > 2 && s.compare(s.size() - 2, 2, " 5") == 0;
    });
    EXPECT_EQ(free_size_colour_5, k.text);
  }
}

TEST_F(EntAllTest, EqualAttributesAreSentOncePerRunButBitsPerEntity) {
  TJGdata g;
  Pen(g);
  g.A_Line(0, 0, 1, 0);
  g.A_Line(1, 0, 2, 0);
  g.A_Attr(0);
  g.A_Line(2, 0, 3, 0);
  g.A_Col(6, 0);
  g.A_Line(3, 0, 4, 0);
  g.S_Init();
  EntAll(g, kKeepAll);
  EXPECT_EQ(Output(g), (Lines{"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "0 0 1 0", "z1", "1 0 2 0",
                              "2 0 3 0", "lc6", "3 0 4 0", "lg0", "ly0"}));
}

// The host applies "z" lines to the next entity it reads. An entity that its
// command does not write (the host may send a degenerate one) sends none, so
// that its bits do not land on the entity after it; the other attribute
// lines stay, as they carry over anyway.
TEST_F(EntAllTest, EntityThatIsNotWrittenSendsNoAttributeBits) {
  const std::vector<std::u16string_view> unwritten[] = {
      {u"0 0 0 0"},
      {u"ci 1 1 0"},
      {u"ci 1 1 1 0 90 0 0"},
      {u"ch 1 1 0 0 \"abc"},
      {u"ch 1 1 1 0 \"   "},
      {u"msg", u"0 0 0 0", u"cs 1 1 1 0 \"x"},
      {u"sl 1 1 1 1"},
      {u"sl 0 0 1 1 1.00000000001 1"},
      {u"sl 0 0 1 0 0.00000000001 0 1 1"},
      {u"sc 0 0 5 1 0 0 360 7"},
      {u"se 0 0 5 1 0 0 360 5"},
      {u"so 0 0 5 1 0 0 360 6"},
      {u"sg 0 0 5 0 0 0 360 2"},
  };
  for (const auto& lines : unwritten) {
    SCOPED_TRACE(U8(lines.back()));
    for (const bool polylines : {false, true}) {
      TJGdata g;
      TJGdataPeer::ReadTempLine(g, u"z1");
      for (const std::u16string_view line : lines) TJGdataPeer::ReadTempLine(g, line);
      TJGdataPeer::ReadTempLine(g, u"z2");
      TJGdataPeer::ReadTempLine(g, u"5 5 6 6");
      ASSERT_EQ(g.EntN, 2);
      g.S_Init();
      (polylines ? EntAllp : EntAll)(g, kKeepAll);
      const Lines out = Output(g);
      EXPECT_EQ(std::count(out.begin(), out.end(), "z1"), 0);
      EXPECT_EQ(std::vector<std::string>(out.end() - 2, out.end()), (Lines{"z2", "5 5 6 6"}));
    }
  }
}

// Texts of one font share its name, and so does the font last sent: the
// echo sends the font line once and keeps no copy of a long name.
TEST_F(EntAllTest, FontOfManyTextsIsSentOnceAndShared) {
  TJGdata g;
  const std::u16string font(100000, u'F');
  g.A_Font(font);
  for (int i = 0; i < 100; ++i) g.A_Text(0, i, 0, 1, 0, u"t");
  g.S_Init();
  EntAll(g, kKeepAll);
  const Lines out = Output(g);
  EXPECT_EQ(std::count_if(out.begin(), out.end(),
                          [](const std::string& s) { return s.rfind("cn\"$", 0) == 0; }),
            1);
  EXPECT_EQ(TJGdataPeer::w_Font(g).data(), g.EntText[0].fo.data());
}

TEST_F(EntAllTest, RestoresTheHostLayerAndEchoesEveryCall) {
  TJGdata g;
  g.CurLGrp = 10;
  g.CurLay = 2;
  g.A_LGrp(10);
  g.A_Lay(1);
  g.A_Line(0, 0, 1, 0);
  g.S_Init();
  EntAll(g, kKeepAll);
  EntAll(g, kKeepAll);
  // The second echo sends the line again; only the layer differs from what
  // the restore step of the first one left.
  EXPECT_EQ(Output(g),
            (Lines{"lgA", "ly1", "lc1", "lt1", "0 0 1 0", "ly2", "ly1", "0 0 1 0", "ly2"}));
}

TEST_F(EntAllTest, EmptyIndexSendsBzAndRestoreOnly) {
  for (bool zusun : {false, true}) {
    SCOPED_TRACE(zusun);
    TJGdata g;
    g.Zusun = zusun;
    g.S_Init();
    EscapeScript::Reset(1);
    EntAll(g, kKeepAll);
    EXPECT_EQ(EscapeScript::polls(), 0);  // no index position, no poll
    EXPECT_EQ(Output(g), zusun ? (Lines{"bz", "lg0", "ly0"}) : (Lines{"lg0", "ly0"}));
  }
}

// Mixed A_ and S_ calls share the last-sent state: an A_ value equal to the
// entity's suppresses the echo's attribute line, and an S_ call after an A_
// call compares with the A_ value.
TEST_F(EntAllTest, AdderAttributesAndSentAttributesShareState) {
  TJGdata g;
  g.S_Init();
  g.S_LGrp(0);
  g.S_Lay(0);
  g.S_Col(1, 0);
  g.S_Ltp(1, 0);
  g.A_Col(6, 0);  // no line, but the last-sent colour is 6 from here on
  g.S_Col(6, 0);  // equal: nothing
  g.A_Line(0, 0, 1, 0);
  EntAll(g, kKeepAll);
  g.S_Col(6, 0);  // still equal after the echo
  g.A_Ltp(3, 0);
  g.S_Ltp(3, 0);  // nothing
  g.S_Ltp(1, 0);  // differs from the A_ value
  EXPECT_EQ(Output(g), (Lines{"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "lt1"}));
}

// 250 entities in the host's layer group and layer: polls at 0, 100, 200.
void Add250Lines(TJGdata& g) {
  g.Zusun = true;
  g.CurLGrp = 1;
  g.CurLay = 2;
  g.A_LGrp(1);
  g.A_Lay(2);
  for (int i = 0; i < 250; ++i) g.A_Line(i, 0, i + 1, 0);
}

TEST_F(EntAllTest, EscapeStopsAtAPollingPointAndRestoreStillRuns) {
  struct Case {
    int press_at;
    int polls;
    Lines lines;
  };
  const std::vector<Case> cases = {
      // Stop at position 0: "bz" is discarded, the forced restore lines follow.
      {1, 1, {"lg1", "ly2"}},
      // Stop at position 200: 200 lines were echoed in the host's layer, so
      // the restore step finds nothing changed and the buffer stays empty.
      {3, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press_at);
    TJGdata g;
    Add250Lines(g);
    g.S_Init();
    EscapeScript::Reset(c.press_at);
    EntAll(g, kKeepAll);
    EXPECT_EQ(EscapeScript::polls(), c.polls);
    EXPECT_EQ(Output(g), c.lines);
  }
  TJGdata g;
  Add250Lines(g);
  g.S_Init();
  EscapeScript::Reset(0);
  EntAll(g, kKeepAll);
  EXPECT_EQ(EscapeScript::polls(), 3);
  EXPECT_EQ(g.t_MemN, 1 + 4 + 250);  // bz, lg ly lc lt, the lines
}

// A line whose start is the previous line's end, thousands of circles after
// it, in a model large enough for every echo of a whole drawing: its numbers
// are its own, whether the circles between are written (radius 2) or not
// (radius 0), through either echo, run after run.
TEST_F(EntAllTest, LinesFarApartInALargeModelKeepTheirNumbers) {
  const struct {
    const char* circle;  // with %d for the circle's number
    const char* first;
    const char* second;
  } cases[] = {
      {"ci 0 0 0", "0 0 1.5 2.5", "1.5 2.5 9 9"},
      {"ci %d 1 2", "0 0 1234.125 5678.875", "1234.125 5678.875 9 9"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    std::string file = std::string(c.first) + "\r\n";
    std::string expected = "lg0\r\nly0\r\nlc1\r\nlt1\r\n" + file;
    auto circles = [&](int from, int to) {
      char line[64];
      for (int i = from; i < to; ++i) {
        std::snprintf(line, sizeof line, c.circle, i);
        file += std::string(line) + "\r\n";
        if (std::string(c.circle) != "ci 0 0 0") expected += std::string(line) + "\r\n";
      }
    };
    circles(0, 6200);
    file += std::string(c.second) + "\r\n";
    expected += std::string(c.second) + "\r\n";
    circles(6200, 16382);
    ASSERT_TRUE(platform::WriteFile(dir.File("in.txt"), file));
    for (const bool polylines : {false, true}) {
      for (int run = 0; run < 5; ++run) {
        TJGdata g;
        ASSERT_TRUE(g.OpenTempFile(dir.File("in.txt")));
        ASSERT_EQ(g.EntN, 16384);
        g.S_Init();
        (polylines ? EntAllp : EntAll)(g, {16, 16, -1, -1, -1, -1, -1, 0});
        ASSERT_TRUE(g.SaveTempFile(dir.File("out.txt")));
        std::string out;
        ASSERT_TRUE(platform::ReadFile(dir.File("out.txt"), out));
        ASSERT_EQ(out, expected) << (polylines ? "S_EntAllp" : "S_EntAll") << ", run " << run;
      }
    }
  }
}

// S_Ent is the echo's step for one entity: sending every index entry in turn
// and then the host's layer group and layer gives S_EntAll's lines, with
// every kind, blocks, broken entries and the overrides; a position outside
// the index sends nothing and leaves the writer as it was.
TEST_F(EntAllTest, OneEntityAtATimeIsTheEcho) {
  const Overrides overrides[] = {
      kKeepAll, {3, 16, 5, 2, 7, 6, 4, 0}, {-5, 2, 10, 1, -1, -1, -1, 65280}};
  TJGdata g;
  BuildModel(g, {2, 1000, 30, 60, 7, 15, false});
  AddBlock(g, 1, 2, u"B");
  JwwGaibu::TJGdataPeer::AddEntNo(g, JwwGaibu::kEntCircle, 1 << 20);  // no such record
  for (const Overrides& o : overrides) {
    g.StopJwwGaibu();
    g.S_Init();
    EntAll(g, o);
    const Lines all = Output(g);
    g.StopJwwGaibu();
    g.S_Init();
    for (int32_t i = 0; i < g.EntN; ++i) g.S_Ent(i, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
    g.S_LGrp(g.CurLGrp);
    g.S_Lay(g.CurLay);
    EXPECT_EQ(Output(g), all) << o[0] << " " << o[1];
  }
  g.StopJwwGaibu();
  g.S_Init();
  for (const int32_t i : {-1, g.EntN, g.EntN + 1000, INT32_MAX, INT32_MIN, g.EntN - 2}) {
    g.S_Ent(i, -1, -1, -1, -1, -1, -1, -1, 0);  // the last two: the block and the broken entry
  }
  EXPECT_EQ(g.t_MemN, 0);
  g.S_LGrp(0);  // the writer's state is still S_Init's: forced
  EXPECT_EQ(Output(g), (Lines{"lg0"}));
}

}  // namespace
}  // namespace echo_test
