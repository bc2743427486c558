// Compiled by strict.cmake with the warning flags command authors use and
// -Werror, by every compiler found: the public headers and every template in
// them, as a command instantiates them, give no warning.
#include <jwwgaibu/JwwGaibu.h>
#include <jwwgaibu/MyFunc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

// Calls the public interface the way a command does, so that its inline functions and templates
// are instantiated under the strict warning flags. The first function follows a command's order:
// open the temp file, S_Init, send and add entities, then go through the arrays, the output buffer
// and the shared texts. The second reaches entities through Visit, Attr and Polylines, both
// mutable and const. Both work on the caller's data and fold what they get into the number they
// return.
int32_t Use(JwwGaibu::TJGdata& jg) {
  jg.OpenTempFile(JwwGaibu::TempFilePath());
  const JwwGaibu::TJGdata::TReadReport report = jg.ReadReport();
  jg.S_Init();
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Col(jg.CurCol, 0);
  jg.S_Line(0, 0, MyFunc::TextToFloat(u"1.5"), 2);
  jg.S_Text(0, 0, 0, 1, 0, u"abc");
  jg.A_Line(0, 0, 1, 1);
  jg.S_EntAll(jg.kKeepLGrp, jg.kKeepLay, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid, jg.kKeepTextCol,
              jg.kKeepMbs, 0);
  // The guide's loop: the circles of the selection in colour 5.
  const auto index = jg.EntNoView();
  for (int32_t i = 0; i < static_cast<int32_t>(index.size()); ++i) {
    if (index[static_cast<size_t>(i)].yn != JwwGaibu::kEntCircle) continue;  // circles only
    // i is the position in the list of all entities, not among the circles; the 5 stands in the
    // colour place, and the other attributes keep their own values.
    jg.S_Ent(i, jg.kKeepLGrp, jg.kKeepLay, 5, jg.kKeepLtp, jg.kKeepWid, jg.kKeepTextCol,
             jg.kKeepMbs, 0);
  }
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);

  // The arrays and their views: iterators, arithmetic, algorithms.
  int32_t n = 0;
  for (JwwGaibu::TJwwEntLine& e : jg.EntLineView()) e.x1 += 1;
  const auto lines = jg.EntLineView();
  auto it = lines.begin();
  it += 1;
  // Back at the first line, so the distance to end() is the full count and it[0] below is the same
  // element as lines[0].
  it -= 1;
  n += static_cast<int32_t>(lines.end() - it);
  n += static_cast<int32_t>(std::count_if(
      lines.begin(), lines.end(), [](const JwwGaibu::TJwwEntLine& e) { return e.CrvNo > 0; }));
  if (!lines.empty()) n += static_cast<int32_t>(lines[0].x2 + it[0].y2);
  const JwwGaibu::TJGdata& cg = jg;
  for (const JwwGaibu::TJwwEntNo& e : cg.EntNoView()) n += e.yn;
  JwwGaibu::BlockArray<JwwGaibu::TJwwEntCircle> copy = jg.EntCirc;
  JwwGaibu::BlockArray<JwwGaibu::TJwwEntText> texts;
  texts.resize(1001);
  texts[1000].st = u"x";
  JwwGaibu::BlockArray<JwwGaibu::TJwwEntText> moved = std::move(texts);
  // Gives the 1001 texts back to the array they were moved from, so First(5) has elements to take.
  moved.swap(texts);
  n += static_cast<int32_t>(copy.size() + moved.size() + texts.First(5).size());
  texts.clear();

  // The output buffer: copies of its lines, its bytes, every line in order.
  for (const std::u16string& line : jg.t_MemView()) n += static_cast<int32_t>(line.size());
  size_t bytes = 0;
  jg.t_Mem.ForEach(0, jg.t_Mem.size(), [&bytes](std::string_view line) { bytes += line.size(); });
  if (!jg.t_Mem.empty()) bytes += jg.t_Mem.Bytes(0).size() + jg.t_Mem[0].size();
  // The remainder keeps the cast in range: 2345 bytes add 345.
  n += static_cast<int32_t>(bytes % 1000);

  // Shared texts.
  const JwwGaibu::SharedText font(u"<F>");
  const JwwGaibu::SharedText same = font;
  n += same == font && font == std::u16string_view(u"<F>") ? 1 : 0;
  n += static_cast<int32_t>(same.str().size() + JwwGaibu::SharedText::Static(u"s").size());
  return n + (report.Read ? 1 : 0) + static_cast<int32_t>(report.Lines - report.Unknown);
}

// Every entity through one door, polylines, names, texts and messages, as
// the guide's examples use them.
double UseDoor(JwwGaibu::TJGdata& jg) {
  double sum = 0;
  for (const JwwGaibu::TJwwEntNo& e : jg.EntNoView()) {
    jg.Visit(e, [&sum](auto& r) {
      using R = std::remove_cvref_t<decltype(r)>;
      // The lambda is compiled once per entity type, and only the matching branch is kept. R has
      // to be stripped of its reference, or no is_same test would hold.
      if constexpr (std::is_same_v<R, JwwGaibu::TJwwEntLine>) {
        r.x1 += 1;
      } else if constexpr (std::is_same_v<R, JwwGaibu::TJwwEntText>) {
        sum += JwwGaibu::EstimateTextBox(r, 100).x[2];
      } else if constexpr (requires { r.cx; }) {
        sum += r.cx;
      }
    });
    if (JwwGaibu::TJwwEntAttr* att = jg.Attr(e)) att->Col = 2;
  }
  const JwwGaibu::TJGdata& cg = jg;
  for (const JwwGaibu::TJwwEntNo& e : cg.EntNoView()) {
    // With no branch here, every entity type that Visit passes must have att.Col.
    cg.Visit(e, [&sum](const auto& r) { sum += r.att.Col; });
    if (const JwwGaibu::TJwwEntAttr* att = cg.Attr(e)) sum += att->Lay;
  }
  for (const auto& polyline : jg.Polylines()) {
    sum += polyline.CrvNo() + static_cast<double>(polyline.size());
    // The polyline is const but its lines are not: this changes the entities in jg.
    for (JwwGaibu::TJwwEntLine& line : polyline) line.y1 += 1;
  }
  const auto polylines = cg.Polylines();
  // The empty test comes first because polylines[0] below needs a first polyline.
  if (!polylines.empty() && polylines.Complete()) {
    sum += polylines[0][0].x2 + static_cast<double>(polylines.end() - polylines.begin());
    sum +=
        static_cast<double>(std::count_if(polylines[0].begin(), polylines[0].end(),
                                          [](const JwwGaibu::TJwwEntLine& l) { return l.x1 > 0; }));
  }
  const std::u16string label = jg.LayerGroupLabel(0) + jg.LayerLabel(0, 1);
  double sx = 0, sy = 0;
  // Fills sx and sy; the estimated sheet length is multiplied by the scale of layer group 0 to
  // give drawing units.
  JwwGaibu::TextStartPoint(sx, sy, 0, 0, JwwGaibu::RefPoint::kCentre,
                           JwwGaibu::EstimateTextLength(label, 3, 0) * jg.SheetScale(0), 3, 1, 0);
  if (label.empty()) JwwGaibu::ShowMessage(MyFunc::Utf8ToUtf16(MyFunc::Utf16ToUtf8(u"no name")));
  return sum + sx + sy;
}
