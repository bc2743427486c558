// move-selection: an external command without a dialog. It sends the
// selection back moved by the vector from the host's indicated point 1 to
// its indicated point 2, every entity with its own attributes, polylines as
// polylines. It changes the selection, so it sends all of it: the host must
// remove the selected entities (its setting for external commands), or the
// moved copies stand beside the originals. Without both points, or with a
// block in the selection (blocks cannot be sent back, so a move would lose
// them), it says so and leaves the file as the host wrote it: nothing
// changes.
#include <jwwgaibu/JwwGaibu.h>

#include <type_traits>

namespace {

struct Offset {
  double dx = 0, dy = 0;
  void Move(double& x, double& y) const {
    x += dx;
    y += dy;
  }
};

// Every point of every entity; directions, radii, angles and sizes stay.
void MoveModel(JwwGaibu::TJGdata& jg, const Offset& o) {
  for (const JwwGaibu::TJwwEntNo& e : jg.EntNoView()) {
    jg.Visit(e, [&o](auto& r) {
      using R = std::remove_cvref_t<decltype(r)>;
      using namespace JwwGaibu;
      if constexpr (std::is_same_v<R, TJwwEntDim>) {
        o.Move(r.lin.x1, r.lin.y1), o.Move(r.lin.x2, r.lin.y2);
        o.Move(r.txt.x1, r.txt.y1);
      } else if constexpr (std::is_same_v<R, TJwwEntText>) {
        o.Move(r.x1, r.y1);                       // x2, y2 is its direction, not a point
      } else if constexpr (requires { r.cx; }) {  // circles, arcs, circular solids
        o.Move(r.cx, r.cy);
      } else if constexpr (requires { r.px; }) {  // points, marks, blocks
        o.Move(r.px, r.py);
      } else {  // lines and solids of two, three or four points
        o.Move(r.x1, r.y1), o.Move(r.x2, r.y2);
        if constexpr (requires { r.x3; }) o.Move(r.x3, r.y3);
        if constexpr (requires { r.x4; }) o.Move(r.x4, r.y4);
      }
    });
  }
}

}  // namespace

int main() {
  const std::u16string file = JwwGaibu::TempFilePath();
  JwwGaibu::TJGdata jg;
  jg.OpenTempFile(file);
  const JwwGaibu::TJwwIndPoint& from = jg.IPoints[1];
  const JwwGaibu::TJwwIndPoint& to = jg.IPoints[2];
  // Not saved: the host finds its file as it wrote it, and nothing changes.
  if (!from.flg || !to.flg) {
    JwwGaibu::ShowMessage(u"移動の元と先の 2 点を指示してください。");
    return 0;
  }
  if (jg.EntBlkN > 0) {
    JwwGaibu::ShowMessage(u"ブロックは送り返せないので、ブロックを含む選択は移動できません。");
    return 0;
  }
  jg.S_Init();

  MoveModel(jg, {to.x - from.x, to.y - from.y});
  // The whole model, each entity with its own attributes. Escape held down
  // stops it, and then nothing is drawn.
  jg.S_EntAllp(jg.kKeepLGrp, jg.kKeepLay, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid, jg.kKeepTextCol,
               jg.kKeepMbs, 0);
  jg.SaveTempFile(file);
  return 0;
}
