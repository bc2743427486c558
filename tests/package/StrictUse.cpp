// Compiled by strict.cmake with the warning flags command authors use and
// -Werror, by every compiler found: the public headers and every template in
// them, as a command instantiates them, give no warning.
#include <jwwgaibu/JwwGaibu.h>
#include <jwwgaibu/MyFunc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

int32_t Use(JwwGaibu::TJGdata& jg) {
  jg.OpenTempFile(JwwGaibu::TempFilePath());
  const JwwGaibu::TJGdata::TReadReport report = jg.ReadReport();
  jg.S_Init();
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Col(jg.CurCol, 0);
  jg.S_Line(0, 0, MyFunc::TextToFloat(u"1.5"), 2);
  jg.S_Text(0, 0, 0, 1, 0, u"abc");
  jg.A_Line(0, 0, 1, 1);
  jg.S_EntAll(jg.kKeepLGrp, jg.kKeepLay, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid,
              jg.kKeepTextCol, jg.kKeepMbs, 0);
  // The guide's loop: the circles of the selection in colour 5.
  const auto index = jg.EntNoView();
  for (int32_t i = 0; i < static_cast<int32_t>(index.size()); ++i) {
    if (index[static_cast<size_t>(i)].yn != JwwGaibu::kEntCircle) continue;  // circles only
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
  it -= 1;
  n += static_cast<int32_t>(lines.end() - it);
  n += static_cast<int32_t>(std::count_if(lines.begin(), lines.end(),
                                          [](const JwwGaibu::TJwwEntLine& e) { return e.CrvNo > 0; }));
  if (!lines.empty()) n += static_cast<int32_t>(lines[0].x2 + it[0].y2);
  const JwwGaibu::TJGdata& cg = jg;
  for (const JwwGaibu::TJwwEntNo& e : cg.EntNoView()) n += e.yn;
  JwwGaibu::BlockArray<JwwGaibu::TJwwEntCircle> copy = jg.EntCirc;
  JwwGaibu::BlockArray<JwwGaibu::TJwwEntText> texts;
  texts.resize(1001);
  texts[1000].st = u"x";
  JwwGaibu::BlockArray<JwwGaibu::TJwwEntText> moved = std::move(texts);
  moved.swap(texts);
  n += static_cast<int32_t>(copy.size() + moved.size() + texts.First(5).size());
  texts.clear();

  // The output buffer: copies of its lines, its bytes, every line in order.
  for (const std::u16string& line : jg.t_MemView()) n += static_cast<int32_t>(line.size());
  size_t bytes = 0;
  jg.t_Mem.ForEach(0, jg.t_Mem.size(), [&bytes](std::string_view line) { bytes += line.size(); });
  if (!jg.t_Mem.empty()) bytes += jg.t_Mem.Bytes(0).size() + jg.t_Mem[0].size();
  n += static_cast<int32_t>(bytes % 1000);

  // Shared texts.
  const JwwGaibu::SharedText font(u"<F>");
  const JwwGaibu::SharedText same = font;
  n += same == font && font == std::u16string_view(u"<F>") ? 1 : 0;
  n += static_cast<int32_t>(same.str().size() + JwwGaibu::SharedText::Static(u"s").size());
  return n + (report.Read ? 1 : 0) + static_cast<int32_t>(report.Lines - report.Unknown);
}
