// layer-count: an external command without a dialog. It counts the selected
// entities of each layer and writes one text line for each layer that has
// any, "[group-layer] name: count" (the numbers in hexadecimal, as the host
// numbers layers; "[0-1] 6" for a layer without a name), at the host's
// indicated point 1: the upper left corner of the first line on the point,
// the others below it, along the host's axis angle, on the host's current
// layer with its current text kind. It adds, so it sends only its texts:
// the host must keep the selected entities (its setting for external
// commands), or they are gone. Without indicated point 1 it says so and
// leaves the file as the host wrote it: nothing changes.
#include <jwwgaibu/JwwGaibu.h>
#include <jwwgaibu/MyFunc.h>

#include <array>
#include <string>

int main() {
  const std::u16string file = JwwGaibu::TempFilePath();
  JwwGaibu::TJGdata jg;
  jg.OpenTempFile(file);
  const JwwGaibu::TJwwIndPoint& at = jg.IPoints[1];
  if (!at.flg) {
    JwwGaibu::ShowMessage(u"指示点 1 がありません。件数を書く位置を指示してください。");
    return 0;  // not saved: the host finds its file as it wrote it
  }
  jg.S_Init();

  // Every kind through one door: the attributes of each entry.
  std::array<int32_t, 256> counts{};
  for (const JwwGaibu::TJwwEntNo& e : jg.EntNoView()) {
    const JwwGaibu::TJwwEntAttr* att = jg.Attr(e);
    if (att && att->LGrp >= 0 && att->LGrp <= 15 && att->Lay >= 0 && att->Lay <= 15) {
      ++counts[static_cast<size_t>(att->LGrp * 16 + att->Lay)];
    }
  }

  // The host's current text kind. Its sizes are sheet sizes: at the scale of
  // the layer group the texts go on they become drawing units.
  const bool predefined = jg.CurMjs >= 1 && jg.CurMjs <= 10;
  const JwwGaibu::TJwwMojisyu size =
      predefined ? jg.Mojisyu[static_cast<size_t>(jg.CurMjs)]
                 : JwwGaibu::TJwwMojisyu{jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC};
  const double scale = jg.SheetScale(jg.CurLGrp);
  const double height = size.mh * scale, pitch = height * 1.5;
  // Along the axis angle; "down" is across it.
  double dx, dy;
  MyFunc::RotatePoint(dx, dy, 1, 0, 0, 0, jg.Jikukaku);

  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
  jg.S_Mjs(jg.CurMjs, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC, 0);
  // A file without a font line leaves CurFont empty, and S_Font would write
  // "cn"$" with no name: then send none, and the host keeps its own.
  if (!jg.CurFont.empty()) jg.S_Font(jg.CurFont);
  const char16_t* const digits = u"0123456789ABCDEF";
  int32_t row = 0;
  for (int32_t g = 0; g < 16; ++g) {
    for (int32_t l = 0; l < 16; ++l) {
      const int32_t n = counts[static_cast<size_t>(g * 16 + l)];
      if (n == 0) continue;
      std::u16string text = u"[";
      text += digits[g];
      text += u'-';
      text += digits[l];
      text += u"] ";
      const std::u16string name = jg.LayerLabel(g, l);  // without the host's blank
      if (!name.empty()) text += name + u": ";
      text += MyFunc::IntToText(n);
      // This row's upper left corner, then the start point that puts it there.
      const double x = at.x + dy * pitch * row, y = at.y - dx * pitch * row;
      const double length = JwwGaibu::EstimateTextLength(text, size.mw, size.md) * scale;
      double sx, sy;
      JwwGaibu::TextStartPoint(sx, sy, x, y, JwwGaibu::RefPoint::kTopLeft, length, height, dx, dy);
      jg.S_Text(0, sx, sy, dx, dy, text);
      ++row;
    }
  }
  // An empty selection sends no text: "hq", nothing to draw.
  jg.SaveTempFile(file);
  return 0;
}
