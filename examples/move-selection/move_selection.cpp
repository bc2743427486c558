// move-selection: an external command without a dialog. It sends the
// selection back moved by the vector from the host's indicated point 1 to
// its indicated point 2, every entity with its own attributes, polylines as
// polylines. Whether the host then removes the selected entities (a move) or
// keeps them (a copy) is the host's own setting for external commands.
// Without both points, or with a block in the selection (blocks cannot be
// sent back, so a move would lose them), it leaves the file as the host
// wrote it and nothing changes.
#include <jwwgaibu/JwwGaibu.h>

namespace {

struct Offset {
  double dx = 0, dy = 0;
  void Move(double& x, double& y) const {
    x += dx;
    y += dy;
  }
};

// Every point of every entity; directions and sizes stay.
void MoveModel(JwwGaibu::TJGdata& jg, const Offset& o) {
  for (auto& e : jg.EntLineView()) o.Move(e.x1, e.y1), o.Move(e.x2, e.y2);
  for (auto& e : jg.EntCircView()) o.Move(e.cx, e.cy);
  for (auto& e : jg.EntArcView()) o.Move(e.cx, e.cy);
  // x2, y2 of a text is its direction, not a point: only the start moves.
  for (auto& e : jg.EntTextView()) o.Move(e.x1, e.y1);
  for (auto& e : jg.EntPntView()) o.Move(e.px, e.py);
  for (auto& e : jg.EntMarkView()) o.Move(e.px, e.py);
  for (auto& e : jg.EntDimView()) {
    o.Move(e.lin.x1, e.lin.y1), o.Move(e.lin.x2, e.lin.y2);
    o.Move(e.txt.x1, e.txt.y1);
  }
  for (auto& e : jg.EntSld2View()) o.Move(e.x1, e.y1), o.Move(e.x2, e.y2);
  for (auto& e : jg.EntSld3View()) o.Move(e.x1, e.y1), o.Move(e.x2, e.y2), o.Move(e.x3, e.y3);
  for (auto& e : jg.EntSld4View()) {
    o.Move(e.x1, e.y1), o.Move(e.x2, e.y2), o.Move(e.x3, e.y3), o.Move(e.x4, e.y4);
  }
  for (auto& e : jg.EntSldCView()) o.Move(e.cx, e.cy);
  for (auto& e : jg.EntSldEView()) o.Move(e.cx, e.cy);
  for (auto& e : jg.EntSldOView()) o.Move(e.cx, e.cy);
  for (auto& e : jg.EntSldGView()) o.Move(e.cx, e.cy);
}

}  // namespace

int main() {
  const std::u16string file = JwwGaibu::TempFilePath();
  JwwGaibu::TJGdata jg;
  jg.OpenTempFile(file);
  const JwwGaibu::TJwwIndPoint& from = jg.IPoints[1];
  const JwwGaibu::TJwwIndPoint& to = jg.IPoints[2];
  if (!from.flg || !to.flg || jg.EntBlkN > 0) return 0;  // not saved: nothing changes
  jg.S_Init();

  MoveModel(jg, {to.x - from.x, to.y - from.y});
  // The whole model, each entity with its own attributes. Escape held down
  // stops it, and then nothing is drawn.
  jg.S_EntAllp(jg.kKeepLGrp, jg.kKeepLay, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid, jg.kKeepTextCol,
               jg.kKeepMbs, 0);
  jg.SaveTempFile(file);
  return 0;
}
