// centre-points: an external command without a dialog. It adds a point at
// the centre of every circle and arc of the selection, on the host's current
// layer in its current colour, and sends the whole selection back with them,
// polylines as polylines. Every entity keeps its own attributes; a comment
// line says how many centres were marked.
#include <jwwgaibu/JwwGaibu.h>
#include <jwwgaibu/MyFunc.h>

int main() {
  const std::u16string file = JwwGaibu::TempFilePath();
  JwwGaibu::TJGdata jg;
  jg.OpenTempFile(file);
  jg.S_Init();

  // Added entities take the working attributes, set here without output.
  jg.A_LGrp(jg.CurLGrp);
  jg.A_Lay(jg.CurLay);
  jg.A_PCol(jg.CurCol, 0);
  int32_t marked = 0;
  for (const auto& c : jg.EntCircView()) jg.A_Ten(c.cx, c.cy), ++marked;
  for (const auto& a : jg.EntArcView()) jg.A_Ten(a.cx, a.cy), ++marked;

  jg.S_Comment(u"centres marked: " + MyFunc::IntToText(marked));
  // Every entity with its own attributes, the new points among them; Escape
  // held down stops it and nothing is drawn.
  jg.S_EntAllp(jg.kKeepLGrp, jg.kKeepLay, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid, jg.kKeepTextCol,
               jg.kKeepMbs, 0);
  jg.SaveTempFile(file);
  return 0;
}
