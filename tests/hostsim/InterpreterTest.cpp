/*
 * Checks how exchange lines become a Drawing: first the splitting into fields and the reading of
 * numbers, then whole files run through the Interpreter. Lines come from fixture files, lists in
 * the tests or the built-in sample, and each run carries a role, Input for the host's file or
 * Output for the program's. Entities of both roles, settings, diagnostics and warnings collect in
 * one Drawing, which the tests then search by role and shape. The input has to be interpreted
 * before the output, because the output starts from the attributes the host's file sets.
 */
#include <gtest/gtest.h>

#include <set>

#include "hostsim/Interpreter.h"
#include "hostsim/Report.h"
#include "hostsim/Sample.h"
#include "hostsim/Session.h"
#include "platform/Platform.h"

namespace hostsim {
namespace {

std::string Fixture(const char* name) {
  return std::string(K418_FIXTURES) + "/hostsim/" + name;
}

// A failed read is reported under the fixture's name but does not stop the test, which goes on
// with whatever lines it got; later failures may just follow from that.
std::vector<std::u16string> Read(const char* name) {
  std::vector<std::u16string> lines;
  std::string bytes;
  EXPECT_TRUE(ReadExchangeFile(Fixture(name), lines, bytes)) << name;
  return lines;
}

// One Interpreter takes both files, so what the input sets is still known when the output is read.
// Sources are named "input" and "output", which the expected warning texts further down rely on.
Drawing Interpret(const std::vector<std::u16string>& input,
                  const std::vector<std::u16string>& output) {
  Drawing d;
  Interpreter in(d);
  in.Interpret(input, Role::Input, "input");
  in.Interpret(output, Role::Output, "output");
  return d;
}

// Joins the diagnostics, one to a line, so comparing with "" both checks that there are none and
// prints those there are. Warnings are kept apart in d.warnings and do not appear here.
std::string Messages(const Drawing& d) {
  std::string all;
  for (const Diagnostic& diag : d.diagnostics) all += FormatDiagnostic(diag) + "\n";
  return all;
}

// The entities of one role and shape, in drawing order. The pointers lead into d.entities, so the
// Drawing must outlive the result and stay unchanged; a temporary must not be passed if the result
// is kept.
template <typename T>
std::vector<std::pair<const Entity*, const T*>> All(const Drawing& d, Role role) {
  std::vector<std::pair<const Entity*, const T*>> found;
  for (const Entity& e : d.entities) {
    if (e.role == role && std::holds_alternative<T>(e.shape)) {
      found.push_back({&e, &std::get<T>(e.shape)});
    }
  }
  return found;
}

// Runs of blanks separate fields and leading ones vanish, but a trailing blank opens an empty last
// field. After a quote the rest of the line stays in one field with its blanks and further quotes.
// A tab separates outside quotes and is dropped inside them, and a line starting with "file=" is
// not split at its blank.
TEST(HostsimSplit, FollowsTheHostsFieldRules) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> fields;
    // Set by a quote anywhere in the line, even with nothing after it.
    bool quoted;
  } cases[] = {
      {u"  hk   30", {u"hk", u"30"}, false},
      {u"hk 30 ", {u"hk", u"30", u""}, false},
      {u"ch 0 0 1 0 \"a  b\"c", {u"ch", u"0", u"0", u"1", u"0", u"a  b\"c"}, true},
      {u"ch 0 0 1 0 \"", {u"ch", u"0", u"0", u"1", u"0", u""}, true},
      {u"file=C:\\a b.jww", {u"file=C:\\a b.jww"}, false},
      {u"cn\"$<ＭＳ ゴシック>", {u"cn$<ＭＳ ゴシック>"}, true},
      {u"1\t2\t3\t4", {u"1", u"2", u"3", u"4"}, false},
      {u"ch 0 0 1 0 \"a\tb", {u"ch", u"0", u"0", u"1", u"0", u"ab"}, true},
  };
  for (const Case& c : cases) {
    const SplitLine s = Split(c.line);
    EXPECT_EQ(s.fields, c.fields) << platform::ToUtf8(c.line);
    EXPECT_EQ(s.quoted, c.quoted) << platform::ToUtf8(c.line);
  }
}

// A leading blank is accepted, a trailing one is not. Overflow is refused (1e400) while underflow
// is read as 0 (1e-400), and a lone point counts as 0.
TEST(HostsimNumbers, AcceptOnlyTheExchangeSyntax) {
  struct Case {
    std::u16string text;
    bool ok;
    double value;
  } decimals[] = {
      {u"-2.5", true, -2.5}, {u"+.5", true, 0.5},  {u"1e3", true, 1000}, {u"0", true, 0},
      {u" 7", true, 7},      {u".", true, 0},      {u"7 ", false, 0},    {u"1,5", false, 0},
      {u"abc", false, 0},    {u"1e400", false, 0}, {u"-", false, 0},     {u"", false, 0},
      {u"1e-400", true, 0},  {u"1.2.3", false, 0},
  };
  for (const Case& c : decimals) {
    // No row expects -1, so a parse that reports success without storing a value fails. What v
    // holds after a refusal is left open.
    double v = -1;
    EXPECT_EQ(ParseDecimal(c.text, v), c.ok) << platform::ToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(v, c.value) << platform::ToUtf8(c.text);
    }
  }
  // Hexadecimal comes as $ or 0x: $1A is 1 * 16 + 10 = 26. The range is that of int32_t, so
  // -2147483648 still fits and 2147483648 is refused.
  struct IntCase {
    std::u16string text;
    bool ok;
    int32_t value;
  } integers[] = {
      {u"42", true, 42},  {u"-007", true, -7},
      {u"$1A", true, 26}, {u"0x1f", true, 31},
      {u"0", true, 0},    {u"2147483648", false, 0},
      {u"4.0", false, 0}, {u"", false, 0},
      {u"0x", false, 0},  {u"-2147483648", true, INT32_MIN},
  };
  for (const IntCase& c : integers) {
    int32_t v = -1;
    EXPECT_EQ(ParseInteger(c.text, v), c.ok) << platform::ToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(v, c.value) << platform::ToUtf8(c.text);
    }
  }
}

// Both fixtures together hold every entity kind and every command; the host's
// file is in code page 932, the program's in UTF-8 with a byte-order mark.
TEST(HostsimInterpreter, EveryCommandIsInterpreted) {
  const Drawing d = Interpret(Read("every_command_input.txt"), Read("every_command_output.txt"));
  EXPECT_EQ(Messages(d), "");

  for (Role role : {Role::Input, Role::Output}) {
    // Collects the variant index of each shape. The set reaches the size of the variant only if
    // each alternative occurs, so a shape added to Shape fails here until both fixtures hold one.
    std::set<size_t> kinds;
    for (const Entity& e : d.entities) {
      if (e.role == role) kinds.insert(e.shape.index());
    }
    EXPECT_EQ(kinds.size(), std::variant_size_v<Shape>) << CountEntities(d, role);
  }
  EXPECT_EQ(CountEntities(d, Role::Input),
            "1 line, 1 polyline, 1 circle, 1 arc, 1 point, 1 mark, 10 texts, 1 dimension, "
            "3 solids, 4 round solids, 1 block");

  const Settings& s = d.settings;
  EXPECT_EQ(s.fileName, u"C:\\jww\\全コマンド.jww");
  EXPECT_EQ(s.axisAngle, 30);
  EXPECT_EQ(s.scales[1], 2);
  EXPECT_EQ(s.hostLayerGroup, 1);
  EXPECT_EQ(s.sheetWidth, 594);
  EXPECT_EQ(s.sheetHeight, 420);
  EXPECT_EQ(s.textKinds[3].width, 3);
  EXPECT_EQ(s.textKinds[3].height, 3.5);
  EXPECT_EQ(s.textKinds[3].spacing, 0.5);
  EXPECT_EQ(s.textKinds[10].colour, 1);
  EXPECT_TRUE(s.paperUnits);
  EXPECT_TRUE(s.hasArea);
  EXPECT_EQ(s.rgbTable.size(), 8u);
  EXPECT_EQ(s.layerGroupNames[1], u"詳細 図");
  // Layer names lie in one flat table, 16 to a group: group 1, layer 2 is entry 18.
  EXPECT_EQ(s.layerNames[1 * 16 + 2], u"外形");
  ASSERT_EQ(s.indicatedPoints.size(), 3u);
  EXPECT_EQ(s.indicatedPoints[1].number, 2);
  EXPECT_EQ(s.indicatedPoints[1].at.y, 40);
  ASSERT_EQ(d.comments.size(), 2u);
  EXPECT_EQ(d.comments[0].text, u"input comment");
  EXPECT_TRUE(d.noOperation);
}

TEST(HostsimInterpreter, AttributesReachTheirEntities) {
  const Drawing d = Interpret(Read("every_command_input.txt"), Read("every_command_output.txt"));

  // Host's file: the first line takes the layer, the flags and the point number.
  const auto inLines = All<LineShape>(d, Role::Input);
  // Asserted, not just expected, because the next line indexes the result.
  ASSERT_EQ(inLines.size(), 1u);
  const Attributes& a = inLines[0].first->attr;
  EXPECT_EQ(a.layerGroup, 1);
  EXPECT_EQ(a.layer, 2);
  EXPECT_EQ(a.colour, 3);
  EXPECT_EQ(a.lineType, 2);
  EXPECT_EQ(a.width, 1);
  EXPECT_EQ(a.flags, 1 | 16);
  EXPECT_EQ(a.indicatedPoint, 1);
  EXPECT_EQ(All<PolylineShape>(d, Role::Input)[0].first->attr.flags, 0);

  // Program's file: its own attribute lines.
  const auto outLines = All<LineShape>(d, Role::Output);
  ASSERT_EQ(outLines.size(), 1u);
  EXPECT_EQ(outLines[0].first->attr.width, 2);
  EXPECT_EQ(outLines[0].first->attr.colour, 1);
  const auto poly = All<PolylineShape>(d, Role::Output);
  ASSERT_EQ(poly.size(), 1u);
  EXPECT_EQ(poly[0].second->segments.size(), 3u);
  EXPECT_EQ(poly[0].first->attr.layerGroup, 10);
  EXPECT_EQ(poly[0].first->attr.layer, 5);
  EXPECT_EQ(poly[0].first->attr.colour, 102);

  // Points and marks take the point colour.
  for (const auto& [e, p] : All<MarkShape>(d, Role::Output)) EXPECT_EQ(e->attr.colour, 4);
  EXPECT_EQ(All<PointShape>(d, Role::Input)[0].first->attr.colour, 5);

  // Texts: sent on the next line, free size and its colour, the flags once.
  const auto texts = All<TextShape>(d, Role::Output);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0].second->text, u" leading blank kept");
  EXPECT_EQ(texts[0].second->height, 3);
  EXPECT_EQ(texts[0].second->spacing, 0.5);
  EXPECT_EQ(texts[0].first->attr.colour, 6);
  // Flags serve one text and are then used up: the first has 2 + 4 + 8 = 14, the next 0. Colour
  // and the like stay in force instead.
  EXPECT_EQ(texts[0].first->attr.flags, 2 | 4 | 8);
  EXPECT_EQ(texts[0].first->attr.indicatedPoint, 2);
  EXPECT_EQ(texts[1].first->attr.flags, 0);
  EXPECT_EQ(texts[9].second->key, u"c2");
  EXPECT_EQ(texts[9].second->text, u"c2 <\"quoted\"> & more");
  EXPECT_EQ(texts[9].second->font, u"<ＭＳ ゴシック>");
  // Host's texts, on the same line, in the host's current text kind 3.
  const auto inTexts = All<TextShape>(d, Role::Input);
  ASSERT_EQ(inTexts.size(), 10u);
  EXPECT_EQ(inTexts[0].second->text, u"ch 文字");
  EXPECT_EQ(inTexts[9].second->text, u"c2  two  blanks");
  // The height of text kind 3, the same 3.5 that the previous test finds in settings.textKinds[3].
  EXPECT_EQ(inTexts[0].second->height, 3.5);
  EXPECT_EQ(inTexts[0].first->attr.colour, 3);
  EXPECT_EQ(inTexts[0].second->mbs, 4);
  EXPECT_EQ(inTexts[0].second->font, u"<ＭＳ 明朝>");

  // The dimension: its line and its text in text kind 2.
  const auto dims = All<DimensionShape>(d, Role::Output);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0].second->line.b.x, 3);
  EXPECT_EQ(dims[0].second->line.b.y, 4);
  EXPECT_EQ(dims[0].second->label.text, u"5");
  EXPECT_EQ(dims[0].second->label.height, 2.5);
  // The label keeps a colour of its own, since attr.colour of a dimension is that of its line.
  EXPECT_EQ(dims[0].second->labelColour, 2);

  // Solids after "lc10 RGB" carry the RGB value; the round ones after "lc6" colour 6.
  for (const auto& [e, s] : All<SolidShape>(d, Role::Output)) {
    EXPECT_EQ(e->attr.colour, 10);
    EXPECT_EQ(e->attr.rgb, 16711680);
  }
  const auto round = All<RoundSolidShape>(d, Role::Output);
  ASSERT_EQ(round.size(), 4u);
  EXPECT_EQ(round[0].first->attr.colour, 6);
  EXPECT_EQ(round[0].second->code, 100);
  EXPECT_EQ(round[3].second->kind, u'g');
  EXPECT_EQ(round[3].second->inner, 2);
  EXPECT_EQ(round[3].second->tilt, 10);
  EXPECT_EQ(round[3].first->attr.flags, 0);
  EXPECT_EQ(All<BlockShape>(d, Role::Output)[0].first->attr.flags, 1 | 16);
}

// The program's commands start from the host's current attributes: the first
// attribute line of each kind in the host's file, not the last.
TEST(HostsimInterpreter, OutputStartsFromTheHostsCurrentAttributes) {
  // The output has no attribute lines, so its line must show 3, 4, 5, 6, 7 from the start of the
  // input, and its text the free kind 0 of "cn0 4 5 1 8" with height 5 and colour 8. The later lg9
  // to cn2 apply to the host's own entities, as the last check shows.
  const Drawing d = Interpret({u"lg3", u"ly4", u"lc5", u"lt6", u"lw7", u"cn0 4 5 1 8", u"lg9",
                               u"ly1", u"lc2", u"lt1", u"lw0", u"cn2", u"1 1 2 2"},
                              {u"0 0 1 1", u"ch 0 0 1 0 \"", u"text"});
  const auto lines = All<LineShape>(d, Role::Output);
  ASSERT_EQ(lines.size(), 1u);
  const Attributes& a = lines[0].first->attr;
  EXPECT_EQ(a.layerGroup, 3);
  EXPECT_EQ(a.layer, 4);
  EXPECT_EQ(a.colour, 5);
  EXPECT_EQ(a.lineType, 6);
  EXPECT_EQ(a.width, 7);
  const auto texts = All<TextShape>(d, Role::Output);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].second->kind, 0);
  EXPECT_EQ(texts[0].second->height, 5);
  EXPECT_EQ(texts[0].first->attr.colour, 8);
  EXPECT_EQ(All<LineShape>(d, Role::Input)[0].first->attr.layerGroup, 9);
}

TEST(HostsimInterpreter, ReportsWhatItCannotInterpretAndGoesOn) {
  const std::vector<std::u16string> lines = {
      u"lg0",               // 1
      u"hello world",       // 2
      u"ci 0 0",            // 3
      u"0 0 1 1",           // 4: drawn
      u"0 0 x 1",           // 5
      u"lg12",              // 6
      u"cc9",               // 7
      u"lc3 255",           // 8
      u"cn11",              // 9
      u"pt 1 2 3",          // 10
      u"sl 0 0 1 1 2 2 3",  // 11
      u"msg",               // 12: never completed
      u"0 0 5 0",           // 13
      u"ci 0 0 5",          // 14: drawn; ends the dimension
      u"hp100 1 2",         // 15
      u"ci 0 0 5 ",         // 16: trailing blank, one field more
      u"ch 0 0 1 0 \"",     // 17: its text follows
      u"text on line 18",   // 18: drawn as text
      u"cs 0 0 1 0 \"",     // 19: its text is missing
  };
  Drawing d;
  Interpreter(d).Interpret(lines, Role::Output, "file.txt");
  const std::pair<int, std::string> expected[] = {
      {2, "unknown command"},
      {3, "\"ci\" needs 3 values (circle) or 7 (arc), found 2 values"},
      {5, "value 2 is not a number"},
      {6, "layer group must be one hexadecimal digit 0..F"},
      {7, "\"cc\" must be followed by one digit 0..8"},
      {8, "only \"lc10\" takes an RGB value"},
      {9, "text kind must be 0..10"},
      {10, "\"pt\" needs 2 values (point) or 5 (mark), found 3 values"},
      {11, "\"sl\" needs 4, 6 or 8 values, found 7 values"},
      {12, "dimension has no \"cs\" text line after its dimension line"},
      {15, "indicated point number must be 1..99"},
      {16, "\"ci\" needs 3 values (circle) or 7 (arc), found 4 values"},
      {19, "the file ends where the text of this line should follow"},
  };
  // The loop indexes diagnostics by the expected rows, so a different count must stop the test
  // here.
  ASSERT_EQ(d.diagnostics.size(), std::size(expected)) << Messages(d);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(d.diagnostics[i].lineNumber, expected[i].first);
    EXPECT_EQ(d.diagnostics[i].message, expected[i].second);
    EXPECT_EQ(d.diagnostics[i].source, "file.txt");
    // Line numbers count from 1, the vector from 0.
    EXPECT_EQ(d.diagnostics[i].text, lines[expected[i].first - 1]);
  }
  // What is left: the line from 4, the circle from 14 and the text from 17 and 18.
  EXPECT_EQ(CountEntities(d, Role::Output), "1 line, 1 circle, 1 text");
  EXPECT_EQ(FormatDiagnostic(d.diagnostics[0]), "file.txt:2: unknown command: hello world");
}

TEST(HostsimInterpreter, DimensionLinesAndCurves) {
  // "lc2" ends the curve after two segments, so "1 1 0 1" is a line by itself. "lc3" comes between
  // "msg" and the dimension line without ending the dimension, and colours it. Once the text "4"
  // has completed it, the last line is an ordinary one again.
  Drawing d;
  Interpreter(d).Interpret({u"pl", u"0 0 1 0", u"1 0 1 1", u"lc2", u"1 1 0 1", u"msg", u"lc3",
                            u"0 0 4 0", u"cs 2 0 1 0 \"", u"4", u"0 0 9 9"},
                           Role::Output, "f");
  EXPECT_EQ(Messages(d), "");
  // The colour line ends the curve; attribute lines keep a dimension open.
  ASSERT_EQ(d.entities.size(), 4u);
  EXPECT_EQ(std::get<PolylineShape>(d.entities[0].shape).segments.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<LineShape>(d.entities[1].shape));
  EXPECT_EQ(d.entities[1].attr.colour, 2);
  EXPECT_EQ(std::get<DimensionShape>(d.entities[2].shape).line.b.x, 4);
  EXPECT_EQ(d.entities[2].attr.colour, 3);
  // A dimension carries the number of its "msg" line, not of its measured line or text.
  EXPECT_EQ(d.entities[2].lineNumber, 6);
  EXPECT_TRUE(std::holds_alternative<LineShape>(d.entities[3].shape));
}

// The program's lines that the host accepts and draws as nothing are warned
// about with their line numbers; they are not diagnostics (the exit status
// stays), are drawn as they are, and the host's own file is not judged.
TEST(HostsimInterpreter, WarnsAboutOutputThatDrawsNothing) {
  // A difference of 1e-11 still counts as no length, 1e-9 does not. An empty text is reported at
  // its "ch" line, which is why 11 and 13 are expected and not 12 and 14.
  const std::vector<std::u16string> output = {
      u"5 5 5 5",                  // 1: a line of zero length
      u"5 5 5 5.00000000001",      // 2: within the tolerance
      u"0 0 0 1e-9",               // 3: short, but a line
      u"pl", u"0 0 1 0", u"1 0 1 0", u"#",  // 6: a segment of no length
      u"ci 0 0 0",                 // 8
      u"ci 0 0 -5",                // 9: drawn with radius 5
      u"ci 0 0 0 0 90 1 0",        // 10
      u"ch 0 0 1 0 \"", u"",       // 11: empty
      u"ch 0 0 1 0 \"", u" 　 ",    // 13: blanks only
      u"ch 0 0 1 0 \"", u" a",     // 15: a text
      u"msg", u"0 0 0 0", u"cs 0 0 1 0 \"", u"5",  // a dimension is not judged
  };
  // The same lines serve as both files, so the input holds the same empty shapes; that no warning
  // starts with "input:" shows that the host's file is not judged.
  const Drawing d = Interpret(output, output);
  EXPECT_EQ(Messages(d), "");
  std::string warned;
  for (const Diagnostic& w : d.warnings) warned += FormatDiagnostic(w) + "\n";
  EXPECT_EQ(warned,
            "output:1: warning: a line of zero length, which the host draws as nothing: 5 5 5 5\n"
            "output:2: warning: a line of zero length, which the host draws as nothing: 5 5 5 "
            "5.00000000001\n"
            "output:6: warning: a line of zero length, which the host draws as nothing: 1 0 1 0\n"
            "output:8: warning: a circle of radius 0, which the host draws as nothing: ci 0 0 0\n"
            "output:10: warning: an arc of radius 0, which the host draws as nothing: ci 0 0 0 0 "
            "90 1 0\n"
            "output:11: warning: a text with nothing in it, which the host draws as nothing: ch 0 0 "
            "1 0 \"\n"
            "output:13: warning: a text with nothing in it, which the host draws as nothing: ch 0 0 "
            "1 0 \"\n");
  // Warned shapes are still stored: 3 lines, 1 polyline, 2 circles, 1 arc, 3 texts and 1 dimension
  // make 11. The role is checked because the input's entities are in the same list.
  size_t outputEntities = 0;
  for (const Entity& e : d.entities) outputEntities += e.role == Role::Output;
  EXPECT_EQ(outputEntities, 11u);
}

TEST(HostsimSample, IsAHostFileInCodePage932) {
  Drawing d;
  Interpreter(d).Interpret(SampleLines(), Role::Input, "sample");
  EXPECT_EQ(Messages(d), "");
  EXPECT_EQ(CountEntities(d, Role::Input),
            "2 lines, 1 polyline, 2 circles, 2 arcs, 1 point, 1 mark, 1 text, 1 dimension, "
            "1 solid, 1 round solid");
  // The file is rebuilt line by line, with CR LF after the last line too.
  std::string expected;
  for (const auto& line : SampleLines()) {
    platform::AppendToCodePage(expected, line);
    expected += "\r\n";
  }
  const std::string bytes = SampleFileBytes();
  EXPECT_EQ(bytes, expected);
  // The expected bytes come from the platform's own conversion, so a wrong code page could slip
  // through the comparison above; this fixed byte sequence pins it down independently.
  EXPECT_NE(bytes.find("\x95\x94\x95\x69\x90\x7d"), std::string::npos);  // 部品図 in 932
}

}  // namespace
}  // namespace hostsim
