#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "SvgElements.h"
#include "hostsim/Interpreter.h"
#include "hostsim/Session.h"
#include "hostsim/Svg.h"
#include "platform/Platform.h"

namespace hostsim {
namespace {

using hostsim_test::Elements;
using hostsim_test::Number;
using hostsim_test::WithoutLegend;

Drawing Interpret(const std::vector<std::u16string>& input,
                  const std::vector<std::u16string>& output, bool cancelled = false) {
  Drawing d;
  Interpreter in(d);
  in.Interpret(input, Role::Input, "input");
  d.cancelled = cancelled;
  in.Interpret(output, Role::Output, "output");
  return d;
}

std::vector<double> PathNumbers(const std::string& d) {
  std::vector<double> numbers;
  const std::regex number(R"(-?[0-9.]+(e-?[0-9]+)?)");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator();
       ++it) {
    numbers.push_back(std::stod(it->str()));
  }
  return numbers;
}

// The rectangle of k418's worked example: four line elements, y flipped.
TEST(HostsimSvg, RectangleExampleGivesFourLines) {
  std::vector<std::u16string> lines;
  std::string bytes;
  ASSERT_TRUE(
      ReadExchangeFile(std::string(K418_FIXTURES) + "/hostsim/rectangle_output.txt", lines, bytes));
  const Drawing d = Interpret({}, lines);
  ASSERT_TRUE(d.diagnostics.empty());
  const std::string svg = RenderSvg(d);
  const auto found = Elements(svg, "line");
  ASSERT_EQ(found.size(), 4u);
  const double expected[4][4] = {
      {-50, 25, 50, 25}, {50, 25, 50, -25}, {50, -25, -50, -25}, {-50, -25, -50, 25}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Number(found[i], "x1"), expected[i][0]) << i;
    EXPECT_EQ(Number(found[i], "y1"), expected[i][1]) << i;
    EXPECT_EQ(Number(found[i], "x2"), expected[i][2]) << i;
    EXPECT_EQ(Number(found[i], "y2"), expected[i][3]) << i;
    EXPECT_EQ(found[i].at("stroke"), "#00c0c0");  // colour 1
    EXPECT_EQ(found[i].count("stroke-dasharray"), 0u);
  }
  EXPECT_NE(svg.find("<g id=\"out-lg0-ly0\" class=\"layer\" data-layer-group=\"0\" "
                     "data-layer=\"0\">\n<line"),
            std::string::npos);
}

TEST(HostsimSvg, ColourNumbersAndRgbValues) {
  EXPECT_EQ(ColourToRgb(1), 192 * 256 + 192 * 65536);
  EXPECT_EQ(ColourToRgb(0), 0);
  EXPECT_EQ(ColourToRgb(117), 0);
  struct Case {
    std::u16string colour;
    const char* stroke;
  } cases[] = {
      {u"lc1", "#00c0c0"},   {u"lc3", "#00c000"},        {u"lc9", "#ff80ff"},
      {u"lc102", "#ff0000"}, {u"lc110", "#c08040"},      {u"lc116", "#808080"},
      {u"lc50", "#000000"},  {u"lc10 33023", "#ff8000"},
  };
  for (const Case& c : cases) {
    const auto lines = Elements(RenderSvg(Interpret({}, {c.colour, u"0 0 1 1"})), "line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("stroke"), c.stroke) << platform::ToUtf8(c.colour);
  }
  // Solids after "lc10 RGB" are filled with the RGB value.
  const auto polygons =
      Elements(RenderSvg(Interpret({}, {u"lc10 65280", u"sl 0 0 1 0 1 1"})), "polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].at("fill"), "#00ff00");
}

// The host's entities are grey, the program's in colour; a cancelled run's
// file is drawn grey only.
TEST(HostsimSvg, InputIsGreyOutputInColour) {
  const std::vector<std::u16string> file = {u"lc3", u"0 0 1 1"};
  const auto both = Elements(RenderSvg(Interpret(file, {u"lc3", u"2 2 3 3"})), "line");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].at("stroke"), "#9a9a9a");
  EXPECT_EQ(Number(both[0], "x1"), 0);
  EXPECT_EQ(both[1].at("stroke"), "#00c000");
  EXPECT_EQ(Number(both[1], "x1"), 2);

  Drawing cancelled;
  Interpreter(cancelled).Interpret(file, Role::Input, "input");
  cancelled.cancelled = true;
  const std::string svg = RenderSvg(cancelled);
  const auto grey = Elements(svg, "line");
  ASSERT_EQ(grey.size(), 1u);
  EXPECT_EQ(grey[0].at("stroke"), "#9a9a9a");
  EXPECT_NE(svg.find("(cancelled: unchanged)</title>"), std::string::npos);
}

// The legend: grey for the input, colour for the output, and what became of
// a run that did not just end.
TEST(HostsimSvg, Legend) {
  const std::vector<std::u16string> file = {u"lc3", u"0 0 1 1"};
  struct Case {
    const char* what;
    bool cancelled;
    std::string note;
    std::vector<std::string> rows;
  } cases[] = {
      {"a run that ended",
       false,
       "",
       {"input: the file from the host", "output: the commands of the program"}},
      {"cancelled", true, "", {"input", "output", "cancelled: unchanged; nothing drawn in colour"}},
      {"crashed, its file drawn",
       false,
       "crashed: signal 6 (Aborted)",
       {"input", "output", "crashed: signal 6 (Aborted)</text>"}},
      {"not started",
       true,
       "could not start",
       {"input", "output", "could not start; nothing drawn in colour"}},
  };
  for (const Case& c : cases) {
    Drawing d = Interpret(file, c.cancelled ? std::vector<std::u16string>{} : file, c.cancelled);
    d.note = c.note;
    const std::string svg = RenderSvg(d);
    const size_t at = svg.find("<g id=\"legend\"");
    ASSERT_NE(at, std::string::npos) << c.what;
    const std::string legend = svg.substr(at, svg.find("</g>", at) - at);
    const auto texts = Elements(legend, "text");
    ASSERT_EQ(texts.size(), c.rows.size()) << c.what;
    for (const std::string& row : c.rows) {
      EXPECT_NE(legend.find(row), std::string::npos) << c.what << ": " << row << "\n" << legend;
    }
    const auto swatches = Elements(legend, "path");
    ASSERT_EQ(swatches.size(), 2u) << c.what;
    EXPECT_EQ(swatches[0].at("stroke"), "#9a9a9a") << c.what;
    EXPECT_EQ(swatches[1].at("stroke"), "#00c0c0") << c.what;
    // In the picture's top left corner.
    const auto frame = Elements(legend, "rect");
    const auto background = Elements(svg, "rect")[0];
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_GT(Number(frame[0], "x"), Number(background, "x")) << c.what;
    EXPECT_GT(Number(frame[0], "y"), Number(background, "y")) << c.what;
    EXPECT_LT(Number(frame[0], "x"), Number(background, "x") + Number(background, "width") / 4)
        << c.what;
  }
}

// An arc "ci x y r sa ea he ka": radius r along the major axis tilted by ka,
// r * he along the minor one, counter-clockwise from sa to ea.
TEST(HostsimSvg, ArcsWithFlatnessAndTilt) {
  struct Case {
    std::u16string line;
    double rx, ry, rotation;
    int large, sweep;
    double x0, y0, x1, y1;  // start and end in SVG coordinates
  } cases[] = {
      {u"ci 0 0 10 0 90 0.5 0", 10, 5, 0, 0, 0, 10, 0, 0, -5},
      {u"ci 0 0 10 0 90 0.5 90", 10, 5, -90, 0, 0, 0, -10, -5, 0},
      {u"ci 1 2 10 90 0 1 0", 10, 10, 0, 1, 0, 1, -12, 11, -2},
      {u"ci 0 0 10 0 90 -0.5 0", 10, 5, 0, 0, 1, 10, 0, 0, 5},
  };
  for (const Case& c : cases) {
    const auto paths = Elements(RenderSvg(Interpret({}, {c.line})), "path");
    const auto arc = std::find_if(paths.begin(), paths.end(), [](const auto& p) {
      return p.count("class") && p.at("class") == "arc";
    });
    ASSERT_NE(arc, paths.end()) << platform::ToUtf8(c.line);
    const std::vector<double> n = PathNumbers(arc->at("d"));
    ASSERT_EQ(n.size(), 9u) << arc->at("d");
    const double want[9] = {c.x0, c.y0, c.rx, c.ry, c.rotation, double(c.large), double(c.sweep),
                            c.x1, c.y1};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(n[i], want[i], 1e-9) << platform::ToUtf8(c.line) << i;
  }
  // A full turn is drawn as two half arcs.
  const auto full = Elements(RenderSvg(Interpret({}, {u"ci 0 0 10 0 360 1 0"})), "path");
  const auto arc = std::find_if(full.begin(), full.end(), [](const auto& p) {
    return p.count("class") && p.at("class") == "arc";
  });
  ASSERT_NE(arc, full.end());
  EXPECT_EQ(PathNumbers(arc->at("d")).size(), 16u);
}

TEST(HostsimSvg, TextsAtTheirSizeAndAngle) {
  const Drawing d =
      Interpret({u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 1 2 3 4 5 6 7 8 9 10",
                 u"hcd 0 0 0.5 0 0 0 0 0 0 0", u"hcc 1 2 3 4 5 6 7 8 9 1"},
                {u"cn3", u"cv 5 6 0 2 \"", u"AB漢", u"cn0 2 4 1 5", u"ch 0 0 1 0 \"", u"x"});
  const std::string svg = WithoutLegend(RenderSvg(d));
  const auto texts = Elements(svg, "text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].at("transform"), "translate(5 -6) rotate(-90)");
  EXPECT_EQ(Number(texts[0], "font-size"), 3);
  // Two half-width characters, one full-width, two spacings.
  EXPECT_EQ(Number(texts[0], "textLength"), 1.5 + 1.5 + 3 + 2 * 0.5);
  EXPECT_EQ(texts[0].at("fill"), "#00c000");  // the colour of text kind 3
  EXPECT_EQ(texts[0].at("font-family"), "'ＭＳ ゴシック', IPAGothic, sans-serif");
  EXPECT_NE(svg.find(">AB漢</text>"), std::string::npos);
  EXPECT_EQ(Number(texts[1], "font-size"), 4);
  EXPECT_EQ(Number(texts[1], "textLength"), 1);
  EXPECT_EQ(texts[1].at("fill"), "#c000c0");  // the free size's colour 5
}

TEST(HostsimSvg, LayersBecomeGroups) {
  const Drawing d = Interpret({u"lgA", u"lgn 外構", u"ly5", u"lyn 植栽", u"0 0 1 1"},
                              {u"lgA", u"ly5", u"0 0 2 2", u"lg0", u"ly0", u"0 0 3 3"});
  const auto groups = Elements(RenderSvg(d), "g");
  std::vector<std::string> ids;
  for (const auto& g : groups) {
    if (g.count("class") && g.at("class") == "layer") ids.push_back(g.at("id"));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"in-lgA-ly5", "out-lgA-ly5", "out-lg0-ly0"}));
  for (const auto& g : groups) {
    if (g.count("id") && g.at("id") == "out-lgA-ly5") {
      EXPECT_EQ(g.at("data-layer-group"), "10");
      EXPECT_EQ(g.at("data-layer"), "5");
      EXPECT_EQ(g.at("data-layer-group-name"), "外構");
      EXPECT_EQ(g.at("data-layer-name"), "植栽");
    }
  }
}

// The sheet is centred on the origin; in real units it takes the scale of the
// host's current layer group, in paper units ("bz") its own size.
TEST(HostsimSvg, SheetFrameAndAxes) {
  struct Case {
    std::vector<std::u16string> input;
    double width, height;
  } cases[] = {
      {{}, 1189, 841},
      {{u"hzs 420 297"}, 420, 297},
      {{u"hzs 420 297", u"hs 1 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"lg1"}, 840, 594},
      {{u"hzs 420 297", u"hs 1 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"lg1", u"bz"}, 420, 297},
  };
  for (const Case& c : cases) {
    const std::string svg = RenderSvg(Interpret(c.input, {}));
    const auto rects = Elements(svg, "rect");
    const auto frame = std::find_if(rects.begin(), rects.end(), [](const auto& r) {
      return r.count("class") && r.at("class") == "sheet-frame";
    });
    ASSERT_NE(frame, rects.end());
    EXPECT_EQ(Number(*frame, "width"), c.width);
    EXPECT_EQ(Number(*frame, "height"), c.height);
    EXPECT_EQ(Number(*frame, "x"), -c.width / 2);
    EXPECT_EQ(Number(*frame, "y"), -c.height / 2);
  }
  // The axes turn with the axis angle: the x axis of hk 90 points up.
  const std::string svg = RenderSvg(Interpret({u"hk 90"}, {}));
  const auto paths = Elements(svg, "path");
  const auto axes = std::find_if(paths.begin(), paths.end(), [](const auto& p) {
    return p.count("class") && p.at("class") == "axes";
  });
  ASSERT_NE(axes, paths.end());
  const std::vector<double> n = PathNumbers(axes->at("d"));
  ASSERT_EQ(n.size(), 6u);
  EXPECT_NEAR(n[0], 0, 1e-9);
  EXPECT_LT(n[1], 0);  // up in SVG
  EXPECT_LT(n[4], 0);  // the y axis points left
}

// The view: x, y, width and height of the viewBox.
std::vector<double> ViewBox(const std::string& svg) {
  const auto root = Elements(svg, "svg");
  return root.empty() ? std::vector<double>{} : PathNumbers(root[0].at("viewBox"));
}

std::vector<std::u16string> ReadLines(const std::string& path) {
  std::vector<std::u16string> lines;
  std::string bytes;
  EXPECT_TRUE(ReadExchangeFile(path, lines, bytes)) << path;
  return lines;
}

// By default the view fits what was drawn, with a margin and a band for the
// legend above; strokes keep their size on screen. --sheet gives the whole
// sheet at the host's scale.
TEST(HostsimSvg, ViewFitsTheDrawingOrTheSheet) {
  // k418's rectangle of 1 x 0.5 mm on the sheet, at 1:100, beside a wall.
  const std::vector<std::u16string> input = {u"hs 100 100 100 100 100 100 100 100 100 100 100 "
                                             u"100 100 100 100 100",
                                             u"hzs 420 297", u"hp1 0 0", u"0 0 3640 0"};
  const std::vector<std::u16string> output = {u"-50 -25 50 -25", u"50 -25 50 25", u"50 25 -50 25",
                                              u"-50 25 -50 -25"};
  const Drawing d = Interpret(input, output);
  const std::string fitted = RenderSvg(d);
  const std::vector<double> view = ViewBox(fitted);
  ASSERT_EQ(view.size(), 4u);
  // x from -50 to 3640, y from -25 to 25; a margin of 5 % of the longer side.
  const double margin = 3690 * 0.05;
  EXPECT_NEAR(view[0], -50 - margin, 1e-9);
  EXPECT_NEAR(view[2], 3690 + 2 * margin, 1e-9);
  const double unit = view[2] / 1200;  // one pixel
  EXPECT_NEAR(view[1] + view[3], 25 + margin, 1e-9);  // the bottom, in SVG's y
  EXPECT_GT(view[3], 50 + 2 * margin + 20 * unit);     // the legend's band above
  const auto root = Elements(fitted, "svg")[0];
  EXPECT_EQ(Number(root, "width"), 1200);
  // The program's lines twice as heavy as the host's, a few pixels wide.
  const auto lines = Elements(WithoutLegend(fitted), "line");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NEAR(Number(lines[0], "stroke-width"), 1.25 * unit, 1e-9);
  EXPECT_NEAR(Number(lines[1], "stroke-width"), 2.5 * unit, 1e-9);
  // The sheet frame is there, larger than the view.
  const auto rects = Elements(fitted, "rect");
  const auto frame = std::find_if(rects.begin(), rects.end(), [](const auto& r) {
    return r.count("class") && r.at("class") == "sheet-frame";
  });
  ASSERT_NE(frame, rects.end());
  EXPECT_EQ(Number(*frame, "width"), 42000);

  SvgOptions sheet;
  sheet.sheet = true;
  const std::vector<double> whole = ViewBox(RenderSvg(d, sheet));
  ASSERT_EQ(whole.size(), 4u);
  EXPECT_NEAR(whole[0], -21000 - 42000 * 0.03, 1e-6);
  EXPECT_NEAR(whole[2], 42000 * 1.06, 1e-6);

  // Nothing drawn: the sheet's view.
  const std::vector<double> empty = ViewBox(RenderSvg(Interpret({u"hzs 420 297"}, {})));
  ASSERT_EQ(empty.size(), 4u);
  EXPECT_NEAR(empty[2], 420 * 1.06, 1e-9);
  // A single point: a view around it.
  const std::vector<double> point = ViewBox(RenderSvg(Interpret({}, {u"pt 500 500"})));
  ASSERT_EQ(point.size(), 4u);
  EXPECT_NEAR(point[0], 499, 1e-9);
  EXPECT_NEAR(point[2], 2, 1e-9);
}

// A text's sizes are sheet sizes: drawn at size times the scale of the
// text's layer group, unless "bz" makes the coordinates sheet sizes too.
TEST(HostsimSvg, TextsAtTheirSizeOnTheDrawing) {
  // The sample of examples/: text kind 3 (3 high) at 1:100.
  const std::string sample = std::string(K418_FIXTURES) + "/../../examples/JWC_TEMP.TXT";
  const std::string svg = RenderSvg(Interpret(ReadLines(sample), {}));
  const auto texts = Elements(WithoutLegend(svg), "text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Number(texts[0], "font-size"), 300);
  // 居間 ＬＤＫ: five full-width characters and a half-width blank, 3 wide each.
  EXPECT_EQ(Number(texts[0], "textLength"), 5.5 * 300);
  // The view holds the whole text, above its start point (100, -300).
  const std::vector<double> view = ViewBox(svg);
  ASSERT_EQ(view.size(), 4u);
  EXPECT_LE(view[0] + view[2], 3640 * 1.1);
  EXPECT_GE(view[1] + view[3], 300);

  struct Case {
    const char* what;
    std::vector<std::u16string> input, output;
    double size;
  } cases[] = {
      {"the scale of the text's layer group",
       {u"hs 1 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"hch 1 2 3 4 5 6 7 8 9 10", u"lg0"},
       {u"lg1", u"cn4", u"ch 0 0 1 0 \"", u"x"},
       200},
      {"a free size",
       {u"hs 20 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
       {u"cn0 2 5 0 1", u"ch 0 0 1 0 \"", u"x"},
       100},
      {"a dimension's text",
       {u"hs 20 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"hch 1 2 3 4 5 6 7 8 9 10"},
       {u"cn2", u"msg", u"0 0 100 0", u"cs 50 1 1 0 \"", u"100"},
       40},
      {"\"bz\": sheet sizes",
       {u"bz", u"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100",
        u"hch 1 2 3 4 5 6 7 8 9 10"},
       {u"cn3", u"ch 0 0 1 0 \"", u"x"},
       3},
  };
  for (const Case& c : cases) {
    const auto found = Elements(WithoutLegend(RenderSvg(Interpret(c.input, c.output))), "text");
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_EQ(Number(found[0], "font-size"), c.size) << c.what;
  }
}

// Every kind of entity gives its element; nothing unfinished is written.
TEST(HostsimSvg, EveryEntityKindIsDrawn) {
  std::vector<std::u16string> input, output;
  std::string bytes;
  const std::string dir = std::string(K418_FIXTURES) + "/hostsim/";
  ASSERT_TRUE(ReadExchangeFile(dir + "every_command_input.txt", input, bytes));
  ASSERT_TRUE(ReadExchangeFile(dir + "every_command_output.txt", output, bytes));
  const std::string svg = WithoutLegend(RenderSvg(Interpret(input, output)));
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  // Per file: a line and a dimension line; ten texts, a dimension's and a block's name.
  EXPECT_EQ(Elements(svg, "line").size(), 4u);
  EXPECT_EQ(Elements(svg, "text").size(), 24u);
  EXPECT_EQ(Elements(svg, "polygon").size(), 4u);
  EXPECT_EQ(Elements(svg, "circle").size(), 4u);  // two circles, two points
  for (const char* cls :
       {"polyline", "arc", "mark", "solid", "solid-c", "solid-e", "solid-o", "solid-g"}) {
    size_t n = 0;
    for (const auto& p : Elements(svg, "path")) n += p.count("class") && p.at("class") == cls;
    EXPECT_EQ(n, 2u) << cls;
  }
  EXPECT_NE(svg.find(" &lt;&quot;quoted&quot;&gt; &amp; more</text>"), std::string::npos);
  EXPECT_NE(svg.find("<desc>k418 output check</desc>"), std::string::npos);
}

}  // namespace
}  // namespace hostsim
