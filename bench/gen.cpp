// Writes a realistic JWC_TEMP.TXT of N entities, the same bytes for the same
// arguments: header, 16 layer groups and 256 layers with Japanese names, then
// attribute changes and a mix of lines, polylines, circles, arcs, texts,
// points, marks, solids and dimensions.
//
//   gen N OUT [--utf8] [--texts] [--points P]
//     --utf8: UTF-8 with a byte-order mark (default: code page 932, none)
//     --texts: about three entities in ten texts (else about one in sixteen)
//     --points P: P indicated points (1 to 99) after the current attributes;
//                 the rest of the file stays as without them
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace {

struct Rng {
  uint64_t s;
  uint32_t Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(s >> 33);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  // A coordinate as a host writes it: mostly up to 4 decimals, a quarter of
  // them computed points with 10 decimals.
  double Coord(double lo, double hi) {
    const double v = lo + (hi - lo) * (Next() / 2147483648.0);
    const double scale = Below(4) == 0 ? 1e10 : 1e4;
    return static_cast<double>(static_cast<int64_t>(v * scale)) / scale;
  }
};

const char16_t* const kWords[] = {u"平面図", u"壁芯", u"通り芯", u"寸法線", u"家具", u"設備",
                                  u"外構", u"階段", u"開口部", u"仕上げ", u"ＡＢＣ", u"1F"};
const char16_t* const kTexts[] = {u"居間・食堂", u"洋室（６帖）", u"玄関ホール", u"浴室",
                                  u"W=1,200", u"ｷｯﾁﾝ", u"押入", u"バルコニー 2,730",
                                  u"収納 SIC", u"図面名：一階平面図"};

class Writer {
 public:
  explicit Writer(bool utf8) : utf8_(utf8) {}
  std::u16string line;
  void End() {
    if (utf8_) {
      platform::AppendToUtf8(out_, line);
    } else {
      platform::AppendToCodePage(out_, line);
    }
    out_ += "\r\n";
    line.clear();
  }
  void Num(double v) {
    line += u' ';
    MyFunc::AppendFloatText(line, v);
  }
  void Int(int32_t v) { MyFunc::AppendIntText(line, v); }
  std::string& Bytes() { return out_; }

 private:
  bool utf8_;
  std::string out_;
};

}  // namespace

int main(int argc, char** argv) {
  const char* const usage =
      "usage: gen N OUT [--utf8] [--texts] [--points P]  (P from 1 to 99)\n";
  if (argc < 3) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  const long n = std::atol(argv[1]);
  bool utf8 = false, moreTexts = false;
  long points = 0;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--utf8") == 0) {
      utf8 = true;
    } else if (std::strcmp(argv[i], "--texts") == 0) {
      moreTexts = true;
    } else if (std::strcmp(argv[i], "--points") == 0 && i + 1 < argc) {
      char* end = nullptr;
      points = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || points < 1 || points > 99) {
        std::fprintf(stderr, "%s", usage);
        return 2;
      }
    } else {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
  }
  Rng rng{12345};
  Writer w(utf8);
  std::string& bytes = w.Bytes();
  if (utf8) bytes = "\xEF\xBB\xBF";
  bytes.reserve(static_cast<size_t>(n) * 56 + 100000);

  auto& l = w.line;
  l = u"file=C:\\図面\\サンプル 計画案.jww";
  w.End();
  l = u"hk 0";
  w.End();
  l = u"hs";
  for (int g = 0; g < 16; ++g) w.Num(g % 4 == 0 ? 100 : 50);
  w.End();
  l = u"hzs";
  w.Num(841);
  w.Num(594);
  w.End();
  const char16_t* heads[] = {u"hcw", u"hch", u"hcd", u"hcc"};
  for (int k = 0; k < 4; ++k) {
    l = heads[k];
    for (int i = 1; i <= 10; ++i) {
      if (k == 3) {
        l += u' ';
        w.Int(i % 9 + 1);
      } else {
        w.Num(k == 2 ? 0.5 * (i % 3) : 1.5 + i * 0.75);
      }
    }
    w.End();
  }
  l = u"hrgb";
  for (int i = 0; i < 16; ++i) {
    l += u' ';
    w.Int(static_cast<int32_t>(rng.Next() & 0xFFFFFF));
  }
  w.End();
  l = u"hn 0 0 841 594";
  w.End();
  // Layer names, 16 groups of 16 layers.
  for (int g = 0; g < 16; ++g) {
    l = u"lg";
    l += u"0123456789ABCDEF"[g];
    w.End();
    l = u"lgn ";
    l += kWords[g % 12];
    l += u' ';
    w.Int(g);
    w.End();
    for (int y = 0; y < 16; ++y) {
      l = u"ly";
      l += u"0123456789ABCDEF"[y];
      w.End();
      l = u"lyn ";
      l += kWords[(g + y) % 12];
      l += u"・";
      l += kWords[y % 12];
      w.End();
    }
  }
  // The host's current attributes. The font as the host writes it: a quote
  // after "cn" keeps the blank in the name.
  for (const char16_t* s :
       {u"lg0", u"ly0", u"lc1", u"lt1", u"lw1", u"cn\"$<ＭＳ ゴシック>", u"cn3"}) {
    l = s;
    w.End();
  }
  // Indicated points as the host writes them, with each suffix in turn; a
  // generator of their own keeps the entities as they are without them.
  Rng pointRng{54321};
  const char16_t* const suffixes[] = {u"", u"-", u"ln", u"ci", u"ch"};
  for (int32_t p = 1; p <= points; ++p) {
    l = u"hp";
    w.Int(p);
    l += suffixes[(p - 1) % 5];
    w.Num(pointRng.Coord(0, 841));
    w.Num(pointRng.Coord(0, 594));
    w.End();
  }

  long made = 0;
  while (made < n) {
    // An attribute group every now and then.
    if (rng.Below(20) == 0) {
      l = u"lg";
      l += u"0123456789ABCDEF"[rng.Below(16)];
      w.End();
      l = u"ly";
      l += u"0123456789ABCDEF"[rng.Below(16)];
      w.End();
      l = u"lc";
      w.Int(1 + rng.Below(9));
      w.End();
      l = u"lt";
      w.Int(1 + rng.Below(9));
      w.End();
      l = u"lw";
      w.Int(rng.Below(5));
      w.End();
    }
    int pick = rng.Below(100);
    if (moreTexts && rng.Below(3) == 0) pick = 80;  // a text
    const double x = rng.Coord(0, 841), y = rng.Coord(0, 594);
    if (pick < 55) {  // line
      l.clear();
      MyFunc::AppendFloatText(l, x);
      w.Num(y);
      w.Num(rng.Coord(0, 841));
      w.Num(rng.Coord(0, 594));
      w.End();
      ++made;
    } else if (pick < 65) {  // polyline of 3 to 8 segments
      l = u"pl";
      w.End();
      double px = x, py = y;
      const int segs = 3 + rng.Below(6);
      for (int s = 0; s < segs && made < n; ++s) {
        const double qx = rng.Coord(0, 841), qy = rng.Coord(0, 594);
        l.clear();
        MyFunc::AppendFloatText(l, px);
        w.Num(py);
        w.Num(qx);
        w.Num(qy);
        w.End();
        px = qx;
        py = qy;
        ++made;
      }
      l = u"#";
      w.End();
    } else if (pick < 71) {  // circle
      l = u"ci";
      w.Num(x);
      w.Num(y);
      w.Num(rng.Coord(1, 100));
      w.End();
      ++made;
    } else if (pick < 77) {  // arc
      l = u"ci";
      w.Num(x);
      w.Num(y);
      w.Num(rng.Coord(1, 100));
      w.Num(rng.Coord(0, 360));
      w.Num(rng.Coord(0, 360));
      w.Num(rng.Below(4) == 0 ? 0.5 : 1);
      w.Num(0);
      w.End();
      ++made;
    } else if (pick < 86) {  // text
      if (rng.Below(4) == 0) {
        l = u"cn";
        w.Int(1 + rng.Below(10));
        w.End();
      }
      l = u"ch";
      w.Num(x);
      w.Num(y);
      w.Num(rng.Below(2) ? 1 : 0.8660254037844);
      w.Num(rng.Below(2) ? 0 : 0.5);
      l += u" \"";
      l += kTexts[rng.Below(10)];
      w.End();
      ++made;
    } else if (pick < 89) {  // point
      l = u"pt";
      w.Num(x);
      w.Num(y);
      w.End();
      ++made;
    } else if (pick < 90) {  // mark
      l = u"pt";
      w.Num(x);
      w.Num(y);
      w.Num(1);
      w.Num(0);
      l += u' ';
      w.Int(1 + rng.Below(10));
      w.End();
      ++made;
    } else if (pick < 95) {  // solid
      l = u"lc10 ";
      w.Int(static_cast<int32_t>(rng.Next() & 0xFFFFFF));
      w.End();
      l = u"sl";
      w.Num(x);
      w.Num(y);
      w.Num(x + rng.Coord(1, 50));
      w.Num(y);
      w.Num(x + rng.Coord(1, 50));
      w.Num(y + rng.Coord(1, 50));
      if (rng.Below(2)) {
        w.Num(x);
        w.Num(y + rng.Coord(1, 50));
      }
      w.End();
      ++made;
    } else if (pick < 98) {  // dimension
      const double len = rng.Coord(100, 5000);
      l = u"msg";
      w.End();
      l.clear();
      MyFunc::AppendFloatText(l, x);
      w.Num(y);
      w.Num(x + len / 10);
      w.Num(y);
      w.End();
      l = u"cs";
      w.Num(x + len / 20);
      w.Num(y + 1);
      w.Num(1);
      w.Num(0);
      l += u" \"";
      MyFunc::AppendFloatText(l, len);
      w.End();
      ++made;
    } else {  // circular solid
      l = rng.Below(2) ? u"sc" : u"so";
      w.Num(x);
      w.Num(y);
      w.Num(20);
      w.Num(1);
      w.Num(0);
      w.Num(0);
      w.Num(360);
      w.Num(l[1] == u'c' ? 0 : 10);
      w.End();
      ++made;
    }
  }
  if (!platform::WriteFile(platform::FromUtf8(argv[2]), bytes)) {
    std::fprintf(stderr, "gen: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%ld entities, %zu bytes\n", made, bytes.size());
  return 0;
}
