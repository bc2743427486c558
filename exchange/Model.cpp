// TJGdata lifecycle and the append procedure shared by the reader and adders.
#include <cmath>

#include "exchange/Growth.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"

namespace JwwGaibu {

namespace {

template <class T>
void Release(std::vector<T>& array) {
  // The temporary takes over the old storage and frees it; clear() alone would keep the capacity.
  std::vector<T>().swap(array);
}

template <class T>
void Release(BlockArray<T>& array) {
  array.clear();
}

}  // namespace

TJGdata::TJGdata() {
  DataInit();
}

TJGdata::~TJGdata() {
  DataFree();
}

// S_Init has to come first: the assignments after it override whatever it left in the same fields.
void TJGdata::DataInit() {
  // The working attributes start where S_Init puts the writer's state.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;
  // The loop covers index 0 as well, so the next line puts that entry back to its default.
  // FillTextAttrs looks up 1 to 10 only.
  for (auto& m : Mojisyu) m = TJwwMojisyu{3.0, 3.0, 0.0, 2};
  Mojisyu[0] = TJwwMojisyu{};
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;

  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();

  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;
  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string());
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string());

  // Each entity array has its count in a separate field, and the two are reset as a pair because
  // appending works on both (see AddEntNo).
  EntN = 0;
  Release(EntNo);
  EntLineN = 0;
  Release(EntLine);
  EntSunLine = TJwwEntLine{};
  EntSunLine.att = TJwwEntAttr{0, 0, 0, 1, 1, 0, 0};
  EntSunLine.CrvNo = 0;
  EntSunLine.x1 = 0;
  EntSunLine.y1 = 0;
  EntSunLine.x2 = 1;
  EntSunLine.y2 = 0;
  EntCircN = 0;
  Release(EntCirc);
  EntArcN = 0;
  Release(EntArc);
  EntTextN = 0;
  Release(EntText);
  EntPntN = 0;
  Release(EntPnt);
  EntMarkN = 0;
  Release(EntMark);
  EntDimN = 0;
  Release(EntDim);
  EntBlkN = 0;
  Release(EntBlk);
  EntSld2N = 0;
  Release(EntSld2);
  EntSld3N = 0;
  Release(EntSld3);
  EntSld4N = 0;
  Release(EntSld4);
  EntSldCN = 0;
  Release(EntSldC);
  EntSldEN = 0;
  Release(EntSldE);
  EntSldON = 0;
  Release(EntSldO);
  EntSldGN = 0;
  Release(EntSldG);
  t_MemN = 0;
  t_Mem.clear();
  t_PLineN = 0;
  Release(t_PLine);
  aCol = 0;
  aSCol = 0;
  incomplete_ = false;
}

// The counts, such as EntN, keep their values here, so nothing may index the arrays by them until
// DataInit has run again.
void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  Release(EntLine);
  Release(EntCirc);
  Release(EntArc);
  Release(EntText);
  Release(EntPnt);
  Release(EntMark);
  Release(EntDim);
  Release(EntBlk);
  Release(EntSld2);
  Release(EntSld3);
  Release(EntSld4);
  Release(EntSldC);
  Release(EntSldE);
  Release(EntSldO);
  Release(EntSldG);
  t_Mem.clear();
  Release(t_PLine);
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) {
  a1 = a2;
}

void TJGdata::AddEntNo(int32_t kind, int32_t index) {
  TJwwEntNo& e = GrowAppend(EntNo, EntN);
  e.yn = kind;
  e.no = index;
}

// This sets t.att.Col from the text kind, and GetWorkAttr writes the same field from w_Col. Where
// both fill one entity, this one must run last or the text loses its colour.
void TJGdata::FillTextAttrs(TJwwEntText& t) {
  t.cc = w_Mbs;
  t.cn = w_Mjs;
  if (w_Mjs >= 1 && w_Mjs <= 10) {
    const TJwwMojisyu& m = Mojisyu[static_cast<size_t>(w_Mjs)];
    t.mw = m.mw;
    t.mh = m.mh;
    t.md = m.md;
    t.att.Col = m.mc;
  } else {
    t.mw = w_MjsW;
    t.mh = w_MjsH;
    t.md = w_MjsD;
    t.att.Col = w_MjsC;
  }
  t.fo = w_Font;
}

std::u16string MeasuredLengthText(double x1, double y1, double x2, double y2) {
  const long double d = MyFunc::PointDistance(x1, y1, x2, y2);
  // Rounds to ten decimals by adding a half and cutting off, which is enough because a distance is
  // not negative. A length of 2.00000000006 is about 20000000000.6 steps, becomes 20000000001 and
  // gives 2.0000000001.
  const long double v = std::trunc(d / 1e-10L + 0.5L) * 1e-10L;
  return MyFunc::FloatToText(static_cast<double>(v));
}

// The curve number is not copied: it lies in the entity beside att, so w_CrvNo is left to the
// caller.
void TJGdata::GetWorkAttr(TJwwEntAttr& att) {
  att.IPNo = w_IPNo;
  att.LGrp = w_LGrp;
  att.Lay = w_Lay;
  att.Col = w_Col;
  att.Ltp = w_Ltp;
  att.Wid = w_Wid;
  att.Attr = w_Attr;
}

}  // namespace JwwGaibu
