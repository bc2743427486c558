// centre-points: an external command without a dialog. It adds a point at
// the centre of every circle and arc of the selection, on the host's current
// layer in its current colour, and a comment line that says how many centres
// were marked. It adds, so it sends only the new points: the host must keep
// the selected entities (its setting for external commands), or they are
// gone.
#include <jwwgaibu/JwwGaibu.h>
#include <jwwgaibu/MyFunc.h>

int main() {
  const std::u16string file = JwwGaibu::TempFilePath();
  JwwGaibu::TJGdata jg;
  jg.OpenTempFile(file);
  jg.S_Init();

  // Added entities take the working attributes, set here without output,
  // and come after those read in the index.
  jg.A_LGrp(jg.CurLGrp);
  jg.A_Lay(jg.CurLay);
  jg.A_PCol(jg.CurCol, 0);
  const int32_t selected = jg.EntN;
  for (const auto& c : jg.EntCircView()) jg.A_Ten(c.cx, c.cy);
  for (const auto& a : jg.EntArcView()) jg.A_Ten(a.cx, a.cy);

  jg.S_Comment(u"centres marked: " + MyFunc::IntToText(jg.EntN - selected));
  // The new entries only, each as the echo sends it, with its attributes.
  for (int32_t i = selected; i < jg.EntN; ++i) {
    jg.S_Ent(i, jg.kKeepLGrp, jg.kKeepLay, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid, jg.kKeepTextCol,
             jg.kKeepMbs, 0);
  }
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
  jg.SaveTempFile(file);
  return 0;
}
