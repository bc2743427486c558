/*
 * Gives the echo tests a plain, slow model of the two send-back routines to compare with, and
 * random drawings to run both on. BuildModel fills a TJGdata through its adders; ReferenceEntAll
 * and ReferenceEntAllp then walk the index EntNo, send each entity's attributes and after them the
 * entity through the S_ calls, and Output reads the resulting lines from t_Mem. The order of the
 * S_ calls is part of the expected result, since the lines are compared in sequence. The escape
 * script's counters and the probe object are shared by the whole process, so tests that use them
 * must not run at the same time in threads.
 */
#include "EchoSupport.h"
#include "exchange/Growth.h"

#include <random>

#include "TJGdataPeer.h"
#include "jwwgaibu/MyFunc.h"

namespace echo_test {

using namespace JwwGaibu;

std::string U8(std::u16string_view s) {
  return platform::ToUtf8(s);
}
std::u16string U16(std::string_view utf8) {
  return platform::FromUtf8(utf8);
}

// Reads up to t_MemN, not to the end of the container. The start index must not be negative; one
// at or past t_MemN gives an empty list.
Lines Output(const TJGdata& g, int32_t from) {
  Lines out;
  for (int32_t i = from; i < g.t_MemN; ++i) out.push_back(U8(g.t_Mem[static_cast<size_t>(i)]));
  return out;
}

// The order of the overrides: layer group, layer, colour, line type, width, text colour, the S_Mbs
// value and the solid colour.
void EntAll(TJGdata& g, const Overrides& o) {
  g.S_EntAll(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
}

void EntAllp(TJGdata& g, const Overrides& o) {
  g.S_EntAllp(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
}

// ---- Escape script --------------------------------------------------------

namespace {
// Kept outside the class because the probe is a plain function without an object to reach.
int g_polls = 0;
int g_press_at = 0;
bool ScriptedProbe() {
  ++g_polls;
  // The key stays down once pressed: with g_press_at at 2 the answers are false, true, true. Polls
  // count from 1, and 0 means never.
  return g_press_at > 0 && g_polls >= g_press_at;
}
}  // namespace

EscapeScript::EscapeScript(int press_at) {
  // The counters are set before the probe goes in, so its first call already follows the new
  // script.
  Reset(press_at);
  previous_ = platform::SetEscapeKeyProbe(&ScriptedProbe);
}

EscapeScript::~EscapeScript() {
  // Each script hands back the probe it found, so nested scripts must end in the reverse order of
  // their creation. The counters are shared and are not put back.
  platform::SetEscapeKeyProbe(previous_);
}

int EscapeScript::polls() {
  return g_polls;
}

void EscapeScript::Reset(int press_at) {
  g_polls = 0;
  g_press_at = press_at;
}

// ---- Reference echo ---------------------------------------------------------

namespace {

// Anything outside 0 to 15 keeps the entity's own value: 16 does so just as -1 does.
int32_t LayerOr(int32_t over, int32_t own) {
  return over >= 0 && over <= 15 ? over : own;
}
// Only -1 keeps the own value; 0 and other negative numbers pass through as overrides.
int32_t Or(int32_t over, int32_t own) {
  return over == -1 ? own : over;
}

void Layers(TJGdata& g, const TJwwEntAttr& att, const Overrides& o) {
  g.S_LGrp(LayerOr(o[0], att.LGrp));
  g.S_Lay(LayerOr(o[1], att.Lay));
}

void Pen(TJGdata& g, const TJwwEntAttr& att, const Overrides& o) {
  g.S_Col(Or(o[2], att.Col), 0);
  g.S_Ltp(Or(o[3], att.Ltp), 0);
  g.S_Wid(Or(o[4], att.Wid));
}

void TextAttrs(TJGdata& g, const TJwwEntText& t, const Overrides& o) {
  // A colour override sends the text as kind 0 with its stored sizes, so it keeps its size though
  // it loses its host kind. The font has no override.
  if (o[5] == -1) {
    g.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    g.S_Mjs(0, t.mw, t.mh, t.md, o[5], 0);
  }
  g.S_Mbs(Or(o[6], t.cc));
  g.S_Font(t.fo);
}

// Colour 10 marks a solid with a colour value of its own, which goes out through S_SCol; other
// colours go through S_Col. An override of 10 takes the value from o[7], so {10, 255} for o[2] and
// o[7] sends 255 whatever the solid holds. The line type and its override are not used for solids,
// and the width only where the caller asks for it.
template <class Solid>
void SolidHead(TJGdata& g, const Solid& s, const Overrides& o, bool width) {
  Layers(g, s.att, o);
  if (o[2] == -1) {
    if (s.att.Col == 10) {
      g.S_SCol(s.Color);
    } else {
      g.S_Col(s.att.Col, 0);
    }
  } else if (o[2] == 10) {
    g.S_SCol(o[7]);
  } else {
    g.S_Col(o[2], 0);
  }
  if (width) g.S_Wid(Or(o[4], s.att.Wid));
}

// An object of its own on which an entity command is tried.
TJGdata& Probe() {
  // Reused for all trials; AttrAndEntity clears it before each one.
  static TJGdata probe;
  return probe;
}

// The entity's "z" lines, then its command. The host gives "z" lines to the
// next entity it reads, so they go out only when the command writes the
// entity, which is tried first on the probe.
template <class Command>
void AttrAndEntity(TJGdata& g, int32_t attr, Command&& command) {
  TJGdata& probe = Probe();
  // Drops the lines of the previous trial. Without it t_MemN would stay above zero after the first
  // success, and "z" lines would go out for entities that are not written.
  probe.StopJwwGaibu();
  // The command runs twice, here and on g, so it must change nothing but the object it is given.
  command(probe);
  if (probe.t_MemN > 0) g.S_Attr(attr);
  command(g);
}

// n.no is a position in the array that n.yn selects. Each case sends layer, pen or text
// attributes, "z" lines and entity in that order.
void Resend(TJGdata& g, const TJwwEntNo& n, const Overrides& o) {
  const size_t i = static_cast<size_t>(n.no);
  switch (n.yn) {
    case kEntLine: {
      const auto& e = g.EntLine[i];
      Layers(g, e.att, o);
      Pen(g, e.att, o);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) { t.S_Line(e.x1, e.y1, e.x2, e.y2); });
      break;
    }
    case kEntCircle: {
      const auto& e = g.EntCirc[i];
      Layers(g, e.att, o);
      Pen(g, e.att, o);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) { t.S_Circle(e.cx, e.cy, e.cr); });
      break;
    }
    case kEntArc: {
      const auto& e = g.EntArc[i];
      Layers(g, e.att, o);
      Pen(g, e.att, o);
      AttrAndEntity(g, e.att.Attr,
                    [&](TJGdata& t) { t.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); });
      break;
    }
    // Texts have no pen: neither line type nor width is sent.
    case kEntText: {
      const auto& e = g.EntText[i];
      Layers(g, e.att, o);
      TextAttrs(g, e, o);
      AttrAndEntity(g, e.att.Attr,
                    [&](TJGdata& t) { t.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st); });
      break;
    }
    // The colour override is the one used for lines, but it goes out as a point colour, and no
    // line type is sent.
    case kEntPnt: {
      const auto& e = g.EntPnt[i];
      Layers(g, e.att, o);
      g.S_PCol(Or(o[2], e.att.Col), 0);
      g.S_Wid(Or(o[4], e.att.Wid));
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) { t.S_Ten(e.px, e.py); });
      break;
    }
    case kEntMark: {
      const auto& e = g.EntMark[i];
      Layers(g, e.att, o);
      g.S_PCol(Or(o[2], e.att.Col), 0);
      g.S_Wid(Or(o[4], e.att.Wid));
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) { t.S_Mark(e.px, e.py, e.bai, e.ang, e.cod); });
      break;
    }
    // Draws on three sets of attributes: layer and "z" bits from the dimension, pen from its line
    // part, kind and font from its text part.
    case kEntDim: {
      const auto& e = g.EntDim[i];
      Layers(g, e.att, o);
      Pen(g, e.lin.att, o);
      TextAttrs(g, e.txt, o);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) {
        t.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2,
                e.txt.st);
      });
      break;
    }
    case kEntSld2: {
      const auto& e = g.EntSld2[i];
      SolidHead(g, e, o, true);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) { t.S_Solid2(e.x1, e.y1, e.x2, e.y2); });
      break;
    }
    case kEntSld3: {
      const auto& e = g.EntSld3[i];
      SolidHead(g, e, o, false);
      AttrAndEntity(g, e.att.Attr,
                    [&](TJGdata& t) { t.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
      break;
    }
    case kEntSld4: {
      const auto& e = g.EntSld4[i];
      SolidHead(g, e, o, false);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) {
        t.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
      });
      break;
    }
    case kEntSldC: {
      const auto& e = g.EntSldC[i];
      SolidHead(g, e, o, false);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) {
        t.S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
      });
      break;
    }
    // Besides the two-point solid this is the only solid that sends a width.
    case kEntSldE: {
      const auto& e = g.EntSldE[i];
      SolidHead(g, e, o, true);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) {
        t.S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
      });
      break;
    }
    case kEntSldO: {
      const auto& e = g.EntSldO[i];
      SolidHead(g, e, o, false);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) {
        t.S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
      });
      break;
    }
    case kEntSldG: {
      const auto& e = g.EntSldG[i];
      SolidHead(g, e, o, false);
      AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) {
        t.S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
      });
      break;
    }
    // Blocks and unknown kinds send nothing, not even their layer.
    default:
      break;
  }
}

// The line resend with its curve block handling.
void LineCrv(TJGdata& g, int32_t no, int32_t look, int32_t& crv, const Overrides& o) {
  const TJwwEntLine& e = g.EntLine[static_cast<size_t>(no)];
  Layers(g, e.att, o);
  Pen(g, e.att, o);
  // The start line goes out after the layer and pen of the curve's first line and before its "z"
  // lines.
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    g.S_PLineStart();
    crv = e.CrvNo;
  }
  AttrAndEntity(g, e.att.Attr, [&](TJGdata& t) { t.S_Line(e.x1, e.y1, e.x2, e.y2); });
  // Bounds first, as the later conditions index with look + 1. If that entry is a line of the same
  // curve, the block stays open for the next call.
  if (static_cast<int64_t>(look) + 1 <= g.EntN - 1 &&
      g.EntNo[static_cast<size_t>(look + 1)].yn == kEntLine && crv > 0 &&
      g.EntLine[static_cast<size_t>(g.EntNo[static_cast<size_t>(look + 1)].no)].CrvNo == crv) {
    return;
  }
  if (crv > 0) g.S_PLineEnd();
  crv = 0;
}

bool IsCurveLine(const TJGdata& g, int32_t i, int32_t j) {
  const TJwwEntNo& n = g.EntNo[static_cast<size_t>(i)];
  return n.yn == kEntLine && g.EntLine[static_cast<size_t>(n.no)].CrvNo == j;
}

}  // namespace

// Curve numbers are ignored here, so lines of a curve go out one by one without block lines.
void ReferenceEntAll(TJGdata& g, const Overrides& o) {
  if (g.Zusun) g.SendMem(std::u16string_view(u"bz"));
  for (int32_t i = 0; i < g.EntN; ++i) {
    // Polled at entries 0, 100, 200 and so on: 250 entries give three polls, an empty model none.
    if (i % 100 == 0 && MyFunc::IsEscapePressed()) {
      g.StopJwwGaibu();
      break;
    }
    Resend(g, g.EntNo[static_cast<size_t>(i)], o);
  }
  // Runs after an escape as well, so the current group and layer are in force at the end either
  // way.
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
}

// Two passes: first everything that is not part of a curve, in index order, then the curves by
// rising number. A curve's lines therefore come after all other entities, wherever they stand in
// the index.
void ReferenceEntAllp(TJGdata& g, const Overrides& o) {
  if (g.Zusun) g.SendMem(std::u16string_view(u"bz"));
  bool stop = false;
  int32_t largest = 0;
  int32_t crv = 0;
  for (int32_t i = 0; i < g.EntN; ++i) {
    if (i % 100 == 0 && MyFunc::IsEscapePressed()) {
      stop = true;
      break;
    }
    const TJwwEntNo& n = g.EntNo[static_cast<size_t>(i)];
    if (n.yn == kEntLine && g.EntLine[static_cast<size_t>(n.no)].CrvNo > 0) {
      // Curve lines are only noted in this pass; the largest number bounds the second one.
      largest = std::max(largest, g.EntLine[static_cast<size_t>(n.no)].CrvNo);
    } else if (n.yn == kEntLine) {
      // The number is zero or negative here, so crv stays 0 and no block is opened or closed.
      LineCrv(g, n.no, i, crv, o);
    } else {
      Resend(g, n, o);
    }
  }
  if (!stop && largest > 0) {
    // Counted in 64 bits because a 32-bit counter would overflow on the step past a largest number
    // of INT32_MAX.
    for (int64_t j64 = 1; j64 <= largest; ++j64) {
      const int32_t j = static_cast<int32_t>(j64);
      // Polled once for each number, including those that no line uses, so gaps count towards the
      // script's polls.
      if (MyFunc::IsEscapePressed()) {
        stop = true;
        break;
      }
      crv = 0;
      for (int32_t i = 0; i < g.EntN; ++i) {
        if (!IsCurveLine(g, i, j)) continue;
        // Past the end: look + 1 is then beyond the last entry and LineCrv closes the block. For a
        // curve at entries 2, 5 and 9, look is 4, then 8, then this value.
        int32_t look = g.EntN + 1;
        for (int32_t k = i + 1; k < g.EntN; ++k) {
          if (IsCurveLine(g, k, j)) {
            look = k - 1;
            break;
          }
        }
        LineCrv(g, g.EntNo[static_cast<size_t>(i)].no, look, crv, o);
      }
    }
  }
  // Done after both passes, so an escape in either one ends in the same way, with group and layer
  // sent afterwards.
  if (stop) g.StopJwwGaibu();
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
}

// ---- Model generator ----------------------------------------------------------

void AddBlock(TJGdata& g, double x, double y, std::u16string_view name) {
  // EntBlkN is read before the record is appended, while it is still the new record's position.
  TJGdataPeer::AddEntNo(g, kEntBlk, g.EntBlkN);
  TJwwEntBlk& b = GrowAppend(g.EntBlk, g.EntBlkN);
  TJGdataPeer::GetWorkAttr(g, b.att);
  b.px = x;
  b.py = y;
  b.nam.assign(name);
}

// The seed drives a single stream of draws, so adding, removing or moving a pick shifts what the
// later ones return and changes the models of existing seeds.
void BuildModel(TJGdata& g, const ModelShape& shape) {
  std::mt19937 rng(shape.seed);
  // Gives 0 to n - 1; n must not be zero.
  auto pick = [&rng](uint32_t n) { return static_cast<int32_t>(rng() % n); };
  g.WidF = pick(4) != 0;
  g.CurWid = pick(3);
  g.Zusun = pick(2) == 0;
  g.CurLGrp = pick(16);
  g.CurLay = pick(16);
  // Sparse curve numbers: a few large ones, each used by several lines.
  std::vector<int32_t> sparse_pool;
  for (int k = 0; k < 12; ++k) sparse_pool.push_back(1 + pick(20000));

  for (int k = 0; k < shape.entities; ++k) {
    // Attributes drawn from small sets so that runs of equal values occur.
    if (pick(3) == 0) {
      g.A_LGrp(pick(3));
      g.A_Lay(pick(3));
      // Colour 10 comes up often enough to reach the solids' own colour values; otherwise 1 to 3.
      g.A_Col(pick(4) == 0 ? 10 : 1 + pick(3), 0);
      g.A_Ltp(1 + pick(2), 0);
      g.A_Wid(pick(5) == 0 ? -1 : pick(3));
      g.A_PCol(1 + pick(3), 0);
      g.A_SCol(pick(3) * 255);
      g.A_Mjs(pick(3) == 0 ? 0 : 1 + pick(3), 2 + pick(2), 2, pick(2) * 0.5, 1 + pick(3), 0);
      g.A_Mbs(pick(3));
      g.A_Font(pick(2) == 0 ? std::u16string_view(u"<A>") : std::u16string_view(u"<B>"));
    }
    g.A_Attr(pick(4) == 0 ? pick(32) : 0);
    const double x = pick(50), y = pick(50);
    // 0 to 8 are lines that may join a curve, 9 to 17 the other kinds, 18 and 19 plain vertical
    // lines.
    const int kind = pick(20);
    if (kind < 9) {
      g.A_Line(x, y, x + 1 + pick(5), y + pick(3));
      // The end is at least 1 to the right of the start, so A_Line cannot refuse it and the last
      // record is the one just added.
      TJwwEntLine& line = g.EntLine[static_cast<size_t>(g.EntLineN - 1)];
      if (pick(100) < shape.curve_percent) {
        int32_t c = 0;
        // Draws again while the number is a multiple of gap_every, which leaves those numbers
        // without lines. gap_every must not be 1, and the pool or range needs at least one other
        // number, or the loop does not end.
        do {
          c = shape.sparse ? sparse_pool[static_cast<size_t>(pick(12))]
                           : 1 + pick(static_cast<uint32_t>(shape.largest_curve));
        } while (shape.gap_every > 0 && c % shape.gap_every == 0);
        line.CrvNo = c;
        if (pick(100) < shape.zero_percent) {
          // Written into the record directly, since A_Line refuses a line of no length.
          line.x2 = line.x1;
          line.y2 = line.y1;
        }
      } else if (pick(10) == 0) {
        line.CrvNo = -pick(3);  // zero or negative: a single line
      }
      continue;
    }
    switch (kind) {
      case 9:
        g.A_Circle(x, y, 1 + pick(4));
        break;
      case 10:
        g.A_Arc(x, y, 2, 0, 90, pick(2) == 0 ? 1 : -0.5, 15);
        break;
      case 11:
        // Numbers from -1 to 10, one beyond each end of the range that is kept.
        g.A_Text(pick(12) - 1, x, y, 1, 0, pick(2) == 0 ? u"abc" : u" x y");
        break;
      case 12:
        g.A_Ten(x, y);
        break;
      case 13:
        // Codes from -8 to 11; -8 is just outside the kept range and is stored as -3.
        g.A_Mark(x, y, 2, 45, pick(20) - 8);
        break;
      case 14:
        // The line is 5 long, so an empty text becomes "5".
        g.A_Dim(x, y, x + 3, y + 4, x, y, 1, 0, pick(2) == 0 ? u"" : u"R5");
        break;
      case 15:
        AddBlock(g, x, y, u"B");
        break;
      case 16:
        switch (pick(7)) {
          case 0:
            g.A_Solid2(x, y, x + 1, y + 1);
            break;
          case 1:
            g.A_Solid3(x, y, x + 1, y, x, y + 1);
            break;
          case 2:
            g.A_Solid4(x, y, x + 1, y, x + 1, y + 1, x, y + 1);
            break;
          case 3:
            g.A_SolidC(x, y, 2, 1, 0, 0, 90, 0);
            break;
          case 4:
            // Code 100, because A_SolidD refuses values such as -1 and 5.
            g.A_SolidD(x, y, 2, 1, 0, 0, 90, 100);
            break;
          case 5:
            g.A_SolidO(x, y, 2, 1, 0, 0, 90, 1);
            break;
          default:
            g.A_SolidG(x, y, 2, 1, 0, 0, 90, 1);
            break;
        }
        break;
      case 17:
        TJGdataPeer::AddEntNo(g, pick(2) == 0 ? 0 : 16, 0);  // a kind without a routine
        break;
      default:
        g.A_Line(x, y, x, y + 2);
        break;
    }
  }
}

// ---- Temporary directory ----------------------------------------------------------

TempDir::TempDir() {
  // The serial number separates directories made within one process, the clock value those of
  // different runs.
  static int serial = 0;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() /
          ("k418_echo_" + std::to_string(stamp) + "_" + std::to_string(++serial));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a failed removal instead of throwing, which a destructor must
  // not do; what cannot be removed is left behind.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace echo_test
