/*
 * Builds reproducible exchange-file texts for the differential tests and turns a model read from
 * one into bytes that can be compared. A drawing's shape, size, encoding and seed go to Make,
 * which writes a common header and then lets one of six generators fill the body until a running
 * count reaches the size wanted. All chance comes from one generator state shared by the line
 * writer and the encoder, so an added, dropped or moved draw changes everything after it. On the
 * way back, EchoFiles sends a model out through a scratch file in eight variants, and
 * UnechoedFields puts into text the values that those files do not carry.
 */
#include "Drawings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>
#include <vector>

#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace differential {

namespace {

// A linear congruential generator whose state wraps modulo 2^64. Its low bits repeat with short
// periods, so Next drops 33 of them and returns the upper 31, a value from 0 to 2^31 - 1.
struct Rng {
  uint64_t s;
  uint32_t Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(s >> 33);
  }
  // n must be above zero, as it is the divisor. The result runs from 0 to n - 1, so callers with a
  // fixed n must keep it equal to the length of the table they index.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  // A coordinate as a host writes it: mostly up to 4 decimals, some computed
  // points with 10, now and then far out or tiny.
  double Coord() {
    // Next is below 2^31, so the quotient lies in [0, 1) and v in [-500, 1500). Of 16 picks one is
    // scaled far out, one made tiny, three keep 10 decimals and eleven keep 4.
    const double v = -500 + 2000 * (Next() / 2147483648.0);
    switch (Below(16)) {
      case 0:
        return v * 1e12;
      case 1:
        return v * 1e-9;
      case 2:
      case 3:
      case 4:
        return static_cast<double>(static_cast<int64_t>(v * 1e10)) / 1e10;
      default:
        // The cast cuts toward zero and does not round: 12.34567 becomes 123456.7, then 123456,
        // then 12.3456. Even the 10-decimal case stays near 1.5e13 at most, well inside int64_t.
        return static_cast<double>(static_cast<int64_t>(v * 1e4)) / 1e4;
    }
  }
};

// Texts with a blank in front, a full-width blank, a tab, a comma and quotes of their own, because
// these are the characters a reader that splits fields could trip over.
const char16_t* const kTexts[] = {u"居間・食堂", u"洋室（６帖）", u"W=1,200",  u"ｷｯﾁﾝ",
                                  u" 前に空白",  u"収納 SIC",     u"\"引用\"", u"図面名：一階",
                                  u"a",          u"　全角の空白", u"x\ty"};
const char16_t* const kFonts[] = {u"<ＭＳ ゴシック>", u"<ＭＳ 明朝>", u"<Arial>", u"<>"};
// Layer groups and layers are named by one hex digit, so an index into this must stay within 0 to
// 15.
const char16_t kHex[] = u"0123456789ABCDEF";

// Number texts at the edges of the plain scan, the short format and the
// general ones: signs, lengths, exponents, the largest double and beyond.
const char16_t* const kNumberTexts[] = {
    u"0",
    u"-0",
    u"1",
    u"-1.5",
    u".5",
    u"-.25",
    u"5.",
    u"+7",
    u"00012.5000",
    u"0.0001",
    u"0.00009999",
    u"123456789012345",
    u"999999999999999",
    u"1000000000000000",
    u"9007199254740992",
    u"9007199254740993",
    u"1234567890123456789",
    u"12345678901234567890",
    u"0.1234567890123456789012",
    u"0.12345678901234567890123",
    u"3.14159265358979",
    u"0.30000000000000004",
    u"1e5",
    u"1E-7",
    u"-2.5e+3",
    u"1.7976931348623157e308",
    u"1.8e308",
    u"4.9e-324",
    u"1e-400",
    u"12abc",
    u"--1",
    u"1..2",
    u"１２",
    u"0x1F",
};

// Collects the file in memory, already encoded. It holds the generator by reference to draw the
// line breaks, so the Rng must outlive it and a line costs one draw more than its content.
class File {
 public:
  File(Encoding encoding, Rng& rng) : encoding_(encoding), rng_(rng), bytes_(Mark(encoding)) {}

  // The line as it stands, then a break: mostly CR LF, now and then LF or CR.
  void Put(std::u16string_view line) {
    switch (encoding_) {
      case Encoding::kCodePage:
        platform::AppendToCodePage(bytes_, line);
        break;
      case Encoding::kUtf8:
        platform::AppendToUtf8(bytes_, line);
        break;
      case Encoding::kUtf16LE:
      case Encoding::kUtf16BE:
        for (const char16_t c : line) Unit(c);
        break;
    }
    // One line in 64 ends in LF, one in 64 in CR and the other 62 in CR LF. The draw is made in
    // all encodings alike, so the encoding does not shift the sequence here.
    const int pick = rng_.Below(64);
    Break(pick == 0 ? u"\n" : pick == 1 ? u"\r" : u"\r\n");
  }

  // Moves the bytes out, so it has to be the last call on the object.
  std::string Take() { return std::move(bytes_); }

  Encoding encoding() const { return encoding_; }

  // The line in the file's encoding (code page or UTF-8) with `bytes` put in
  // before its unit `at`, and a break.
  void PutWith(std::u16string_view line, size_t at, std::string_view bytes) {
    // Appends straight to bytes_. What is not UTF-8 goes through the code page here, so a UTF-16
    // file must not come this way; Traps inserts into the text before encoding for those.
    auto encode = [this](std::u16string_view text) {
      if (encoding_ == Encoding::kUtf8) {
        platform::AppendToUtf8(bytes_, text);
      } else {
        platform::AppendToCodePage(bytes_, text);
      }
    };
    // substr throws when its start lies past the end, so a larger position is cut back to the end
    // of the line, where the second half is empty.
    at = std::min(at, line.size());
    encode(line.substr(0, at));
    // The bytes go in raw, between two halves encoded separately. They can therefore form
    // sequences that no conversion from UTF-16 would give.
    bytes_ += bytes;
    encode(line.substr(at));
    const int pick = rng_.Below(64);
    Break(pick == 0 ? u"\n" : pick == 1 ? u"\r" : u"\r\n");
  }

 private:
  // The byte order mark that opens the file. Code page text has none, so that case falls through
  // to the empty string.
  static std::string Mark(Encoding encoding) {
    switch (encoding) {
      case Encoding::kUtf8:
        return "\xEF\xBB\xBF";
      case Encoding::kUtf16LE:
        return "\xFF\xFE";
      case Encoding::kUtf16BE:
        return "\xFE\xFF";
      case Encoding::kCodePage:
        break;
    }
    return {};
  }
  // Splits the unit by value, so the result does not depend on the byte order of the machine.
  // U+3042 gives 42 30 in little endian and 30 42 in big endian.
  void Unit(char16_t c) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    if (encoding_ == Encoding::kUtf16LE) {
      bytes_ += lo;
      bytes_ += hi;
    } else {
      bytes_ += hi;
      bytes_ += lo;
    }
  }
  // In UTF-16 a break is made of whole units too, so CR LF takes four bytes there and two in the
  // other encodings.
  void Break(std::u16string_view brk) {
    for (const char16_t c : brk) {
      if (encoding_ == Encoding::kUtf16LE || encoding_ == Encoding::kUtf16BE) {
        Unit(c);
      } else {
        bytes_ += static_cast<char>(c);
      }
    }
  }

  Encoding encoding_;
  Rng& rng_;
  std::string bytes_;
};

// Entity and attribute lines, each counting as the host counts entities.
class Writer {
 public:
  // The product wraps in 32 bits before it is widened: seed 1 starts at 2654435762, seed 2 at
  // 1013904227. The multiplier is odd, so different seeds never share a starting state. rng is
  // declared ahead of file_ and so is initialised before the reference to it is handed over.
  Writer(Encoding encoding, uint32_t seed)
      : rng(Rng{seed * 2654435761u + 1}), file_(encoding, rng) {}

  Rng rng;
  // What the generators compare with the size wanted. Segment and Entity raise it for what they
  // count as an entity; Runs, Numbers and Traps also raise it themselves for lines that may be
  // none.
  int made = 0;

  void Put(std::u16string_view line) { file_.Put(line); }
  void PutWith(std::u16string_view line, size_t at, std::string_view bytes) {
    file_.PutWith(line, at, bytes);
  }
  Encoding encoding() const { return file_.encoding(); }
  std::string Take() { return file_.Take(); }

  // Writes the settings and names that precede the entities. Some values are drawn, so a change
  // here also changes the body of the drawing.
  void Header() {
    Put(u"file=C:\\図面\\差分 試験.jww");
    Line(u"hk", {rng.OneIn(2) ? 0.0 : 30.0});
    std::u16string hs = u"hs";
    // Sixteen values, one for each group: groups 0, 4, 8 and 12 get 100, the others 50.
    for (int g = 0; g < 16; ++g) Num(hs, g % 4 == 0 ? 100 : 50);
    Put(hs);
    Line(u"hzs", {841, 594});
    for (const char16_t* key : {u"hcw", u"hch", u"hcd", u"hcc"}) {
      std::u16string l = key;
      // The third letter tells the keys apart: hcc gets whole numbers from 1 to 9 (2 to 9, then 1
      // and 2), the other three get 2.25 to 9 in steps of 0.75.
      for (int i = 1; i <= 10; ++i) Num(l, key[2] == u'c' ? i % 9 + 1 : 1.5 + i * 0.75);
      Put(l);
    }
    std::u16string rgb = u"hrgb";
    for (int i = 0; i < 20; ++i) Num(rgb, static_cast<double>(rng.Next() & 0xFFFFFF));
    Put(rgb);
    Put(u"hn 0 0 841 594");
    Put(u"hp1 10 20");
    Put(u"hp2ln 30 40");
    if (rng.OneIn(2)) Put(u"bz");
    for (int g = 0; g < 4; ++g) {
      Put(std::u16string(u"lg") + kHex[g]);
      Put(std::u16string(u"lgn 階  ") + kHex[g]);
      for (int y = 0; y < 3; ++y) {
        Put(std::u16string(u"ly") + kHex[y]);
        Put(std::u16string(u"lyn 壁芯 ") + kHex[g] + kHex[y]);
      }
    }
    // The naming loop ends on group 3, layer 2. These lines go back to group 0, layer 0 and set
    // the other attributes, so the body starts from the same state in all drawings.
    for (const char16_t* s :
         {u"lg0", u"ly0", u"lc1", u"lt1", u"lw1", u"cn\"$<ＭＳ ゴシック>", u"cn3"})
      Put(s);
  }

  // "key v1 v2 ...", or without a key the values alone.
  void Line(std::u16string_view key, std::initializer_list<double> values) {
    std::u16string l(key);
    for (const double v : values) {
      // Num puts a blank before its value, so the first value of a line without a key is appended
      // directly; otherwise the line would start with a blank.
      if (l.empty()) {
        MyFunc::AppendFloatText(l, v);
      } else {
        Num(l, v);
      }
    }
    Put(l);
  }

  void Segment(double x1, double y1, double x2, double y2) {
    Line(u"", {x1, y1, x2, y2});
    ++made;
  }

  // One entity of `kind` (0 to 17), with its own lines.
  void Entity(int kind) {
    // Drawn for all kinds, also for 16 and 17, which have no use for them. Moving the draws into
    // the cases would change the drawings that contain those kinds.
    const double x = rng.Coord(), y = rng.Coord();
    switch (kind) {
      case 0:
        Segment(x, y, rng.Coord(), rng.Coord());
        // Segment has already counted this one, so it returns before the increment at the end.
        return;
      case 1:
        Line(u"ci", {x, y, 1 + rng.Below(100) * 0.25});
        break;
      case 2:
        Line(u"ci", {x, y, 0});  // not written
        break;
      case 3:
        Line(u"ci", {x, y, 5, rng.Coord(), rng.Coord(), rng.OneIn(4) ? 0.5 : 1, 0});
        break;
      // The two direction values are drawn independently, which gives four pairs, among them 1
      // with 0.5, whose length is not 1. The quote that opens the text is not closed.
      case 4: {
        std::u16string l = kTextKeys[rng.Below(10)];
        Num(l, x);
        Num(l, y);
        Num(l, rng.OneIn(2) ? 1 : 0.8660254037844);
        Num(l, rng.OneIn(2) ? 0 : 0.5);
        l += u" \"";
        l += kTexts[rng.Below(static_cast<int>(std::size(kTexts)))];
        Put(l);
        break;
      }
      case 5:
        Line(u"pt", {x, y});
        break;
      case 6: {
        std::u16string l = u"pt";
        for (const double v : {x, y, 1.5, 30.0}) Num(l, v);
        l += u' ';
        // From -8 to 11, so negative numbers occur as well.
        MyFunc::AppendIntText(l, rng.Below(20) - 8);
        Put(l);
        break;
      }
      case 7:
        Line(u"sl", {x, y, x + 5, y});
        break;
      case 8:
        Line(u"sl", {x, y, x + 5, y, x, y + 5});
        break;
      case 9:
        // One time in three the four points are the corners of a square of side 5, in order around
        // it; otherwise the last lies one unit further left and the left side slants.
        Line(u"sl", {x, y, x + 5, y, x + 5, y + 5, rng.OneIn(3) ? x : x - 1, y + 5});
        break;
      case 10:
        Line(u"sc", {x, y, 20, 1, 0, 0, 360, static_cast<double>(rng.OneIn(2) ? 0 : 5)});
        break;
      case 11:
        Line(u"se", {x, y, 20, 1, 0, 0, 360, 100});
        break;
      case 12:
        Line(u"so", {x, y, 20, 1, 0, 0, 360, 10});
        break;
      case 13:
        Line(u"sg", {x, y, 20, -0.5, 15, 0, 180, 19});
        break;
      // Several lines that make one entity. The inner line goes through Line and not Segment, so
      // that made rises by one and not by two.
      case 14: {
        Put(u"msg");
        Line(u"", {x, y, x + 100, y});
        std::u16string l = u"cs";
        for (const double v : {x + 50, y + 1, 1.0, 0.0}) Num(l, v);
        l += rng.OneIn(3) ? u" \"" : u" \"R5";
        Put(l);
        break;
      }
      case 15: {
        std::u16string l = u"BL";
        Num(l, x);
        Num(l, y);
        l += u" ブロック1";
        Put(l);
        break;
      }
      case 16:
        Put(rng.OneIn(2) ? u"zz 1 2 3" : u"unknown");  // no rule takes them
        // Not counted, so a generator that draws this kind goes on until enough others have been
        // made.
        return;
      default:
        Attributes(1);
        return;
    }
    ++made;
  }

  // `count` attribute lines of every kind.
  void Attributes(int count) {
    for (int k = 0; k < count; ++k) {
      std::u16string l;
      switch (rng.Below(13)) {
        case 0:
          l = std::u16string(u"lg") + kHex[rng.Below(16)];
          break;
        case 1:
          l = std::u16string(u"ly") + kHex[rng.Below(16)];
          break;
        case 2:
          l = u"lc";
          MyFunc::AppendIntText(l, 1 + rng.Below(9));
          break;
        case 3:
          l = u"lc10 ";
          MyFunc::AppendIntText(l, static_cast<int32_t>(rng.Next() & 0xFFFFFF));
          break;
        case 4:
          l = u"lt";
          MyFunc::AppendIntText(l, 1 + rng.Below(9));
          break;
        case 5:
          l = u"lw";
          MyFunc::AppendIntText(l, rng.Below(5));
          break;
        case 6:
          l = u"cn";
          MyFunc::AppendIntText(l, 1 + rng.Below(10));
          break;
        case 7:
          l = u"cn0";
          for (const double v : {2.5, 3.0, 0.5, 4.0}) Num(l, v);
          break;
        case 8:
          l = u"cc";
          MyFunc::AppendIntText(l, rng.Below(10));
          break;
        case 9:
          l = std::u16string(u"cn\"$") + kFonts[rng.Below(4)];
          break;
        case 10:
          l = u"pn";
          MyFunc::AppendIntText(l, 1 + rng.Below(9));
          break;
        case 11:
          l = std::u16string(u"z") + static_cast<char16_t>(u'1' + rng.Below(5));
          break;
        default:
          l = u"hhp";
          MyFunc::AppendIntText(l, 1 + rng.Below(2));
          break;
      }
      Put(l);
    }
  }

  // A chain in which the end of one segment is passed on unchanged as the start of the next, so
  // both are printed from the same doubles. It adds exactly `segments` to made.
  void Polyline(int segments) {
    Put(u"pl");
    double x = rng.Coord(), y = rng.Coord();
    for (int s = 0; s < segments; ++s) {
      const double qx = rng.Coord(), qy = rng.Coord();
      Segment(x, y, qx, qy);
      x = qx;
      y = qy;
    }
    if (!rng.OneIn(8)) Put(u"#");  // now and then the next "pl" ends it
  }

 private:
  static void Num(std::u16string& l, double v) {
    l += u' ';
    MyFunc::AppendFloatText(l, v);
  }
  // Entity picks with Below(10), so the table must keep ten keys or that number must change with
  // it.
  static constexpr const char16_t* kTextKeys[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                  u"cp", u"ct", u"ck", u"cz", u"c2"};

  File file_;
};

// About 45 picks in 100 are plain segments, 10 are polylines of 2 to 8 segments and 45 are other
// kinds. The count can pass n: with n - 1 made, a polyline of 8 ends at n + 7.
void Mixed(Writer& w, int n) {
  while (w.made < n) {
    if (w.rng.OneIn(20)) w.Attributes(1 + w.rng.Below(5));
    const int pick = w.rng.Below(100);
    if (pick < 45) {
      w.Entity(0);
    } else if (pick < 55) {
      w.Polyline(2 + w.rng.Below(7));
    } else {
      w.Entity(1 + w.rng.Below(16));
    }
  }
}

// Two lines, the second starting where the first ended, with a run of one
// kind between them: the runs take every kind in turn, of lengths about the
// arrays' blocks and the read's batches.
void Runs(Writer& w, int n) {
  // Eight lengths against seventeen kinds: the two cycles have no common factor, so a pairing
  // comes back only after 136 runs.
  static constexpr int kLengths[] = {4100, 1, 6200, 2047, 0, 2049, 300, 1000};
  double x = w.rng.Coord(), y = w.rng.Coord();
  for (int k = 0; w.made < n; ++k) {
    const double qx = w.rng.Coord(), qy = w.rng.Coord();
    w.Segment(x, y, qx, qy);
    x = qx;
    y = qy;
    const int kind = 1 + k % 17;
    // The last run is cut to what is left. With n = 7 the first segment makes 1, then 4100 is cut
    // to 6 circles and the drawing is complete. A run of kind 16 adds nothing, but the segment
    // before it still moves the loop on.
    const int length = std::min(kLengths[k % std::size(kLengths)], n - w.made);
    for (int i = 0; i < length; ++i) w.Entity(kind);
    if (kind == 17) w.made += length;  // attribute lines: not entities, but the run counts
  }
}

void Polylines(Writer& w, int n) {
  // 5000 is more than a batch of 4096 lines, so in the larger drawings one curve has to continue
  // from one batch of the read into the next.
  static constexpr int kSegments[] = {2, 5000, 3, 17, 2049, 1, 100, 2048};
  for (int k = 0; w.made < n; ++k) {
    w.Polyline(std::min(kSegments[k % std::size(kSegments)], std::max(1, n - w.made)));
    if (w.rng.OneIn(3)) w.Entity(1 + w.rng.Below(16));
    if (w.rng.OneIn(5)) w.Attributes(1);  // between blocks; inside one it ends the curve
  }
}

void Attributes(Writer& w, int n) {
  // Kinds 16 and 17 must stay out: each kind listed counts once, so the loop makes exactly n
  // entities, each after one to three attribute lines.
  static constexpr int kKinds[] = {0, 1, 3, 4, 5, 7, 9, 10, 14};
  while (w.made < n) {
    w.Attributes(1 + w.rng.Below(3));
    w.Entity(kKinds[w.rng.Below(static_cast<int>(std::size(kKinds)))]);
  }
}

// Lines of four number texts, mostly one blank apart, and circles of them;
// a blank too many or a tab sends a line to the splitting reader.
void Numbers(Writer& w, int n) {
  const int texts = static_cast<int>(std::size(kNumberTexts));
  auto text = [&] { return std::u16string(kNumberTexts[w.rng.Below(texts)]); };
  while (w.made < n) {
    std::u16string l = w.rng.OneIn(9) ? u"ci " : u"";
    const int values = l.empty() ? 4 : 3;
    for (int k = 0; k < values; ++k) {
      if (k > 0) {
        // Of 20 gaps one is a double blank, one a tab and 18 a single blank. The circle's key
        // carries its own blank, so this applies between values only.
        const int gap = w.rng.Below(20);
        l += gap == 0 ? u"  " : gap == 1 ? u"\t" : u" ";
      }
      l += text();
    }
    if (w.rng.OneIn(40)) l += u' ';
    if (w.rng.OneIn(40)) l = u" " + l;
    w.Put(l);
    // Counts lines, not entities: a text such as 12abc may keep its line from being read as one,
    // yet the body still has exactly n lines.
    ++w.made;
  }
}

// Lines of every rule, some of their fields blanks or tabs apart; `v` is a
// number, `t` a text.
const char16_t* const kTrapLines[] = {
    u"file=C:\\図面\\a b.jww",
    u"hk v",
    u"hs v v v v v v v v v v v v v v v v",
    u"hzs v v",
    u"hcw v v v v v v v v v v",
    u"hcc 1 2 3 4 5 6 7 8 9 1",
    u"bz",
    u"hn v v v v",
    u"hrgb 1 2 3 4 5 6 7 8 255",
    u"lgn t t",
    u"lyn t",
    u"lg3 1",
    u"lyA 2",
    u"lc3",
    u"lc10 255",
    u"lt2",
    u"lw1",
    u"cn\"$<ＭＳ ゴシック>",
    u"cn$Arial",
    u"cn0 v v v 4",
    u"cn3",
    u"cc5",
    u"z1",
    u"z4",
    u"pn3",
    u"pl",
    u"msg",
    u"#",
    u"hp1ln v v",
    u"hp2- v v",
    u"hhp1ci",
    u"ci v v v",
    u"ci v v v v v v v",
    u"ch v v 1 0 \"t",
    u"cs v v 1 0 \"t",
    u"c2 v v 0.5 0.5 t",
    u"pt v v",
    u"pt v v 1.5 30 3",
    u"BL v v t",
    u"sl v v v v",
    u"sl v v v v v v",
    u"sl v v v v v v v v",
    u"sc v v 20 1 0 0 360 5",
    u"so v v 20 1 0 0 360 10",
    u"v v v v",
};

// Bytes put into a trap line: code page 932 (lead bytes with every kind of
// byte after them, single bytes from 0x80 up) or UTF-8 (characters of every
// length).
const char* const kCodePageTraps[] = {
    "\x81 ",    "\x81\t",   "\x9F\"",   "\xE0=",    "\xFC@",    "\x83\\",    "\x88~",
    "\x82\x41", "\x8A\x31", "\x95.",    "\xEA-",    "\x81\x01", "\x81\x7F",  "\x81\x80",
    "\x81\xFD", "\x81\x81", "\x82\xA0", "\x95\\",   "\x83\\x",  "\x80",      "\xA0",
    "\xB1",     "\xDF",     "\xFD",     "\xFE\xFF", "\x81",     "\xE0\x9F ", "\x82\xA0\x82\xA2",
};
const char* const kUtf8Traps[] = {
    "\xE3\x81\x82", "\xC2\x80", "\xEF\xBD\xB1", "\xF0\x9F\x98\x80", "\xE5\x9B\xB3 ",
};
// For UTF-16 files the trap is text, put in before encoding, as a stray single byte would shift
// all units after it by half. Traps picks with Below(6), the number of entries.
const char16_t* const kUnitTraps[] = {u"あ", u"\u0080", u"ｱ", u"\U0001F600", u"図 ", u"\uFFFD"};

// Each line of kTrapLines with its values, a text or number where it has
// them, and now and then a run of blanks or a tab between fields; then, in
// most lines, a trap put in at a byte where a field starts or ends, inside
// one, at the start or end of the line.
void Traps(Writer& w, int n) {
  const int texts = static_cast<int>(std::size(kTexts));
  // The lines below may all be spoilt by their traps, while the differential test demands a model
  // with at least one entity. This circle counts, so with n = 1 nothing follows it.
  w.Entity(1);  // one entity at least
  while (w.made < n) {
    const std::u16string_view shape =
        kTrapLines[w.rng.Below(static_cast<int>(std::size(kTrapLines)))];
    std::u16string line;
    std::vector<size_t> edges = {0};  // where fields start and end
    for (size_t i = 0; i < shape.size(); ++i) {
      const char16_t c = shape[i];
      const bool start = i == 0 || shape[i - 1] == u' ';
      if (c == u' ') {
        // A gap gives two edges, one before and one after it. For "lc10 255" they are 0, 4, 5 and
        // 8, or 0, 4, 6 and 9 when the gap is two blanks.
        edges.push_back(line.size());
        const int gap = w.rng.Below(12);
        line += gap == 0 ? u"  " : gap == 1 ? u"\t" : u" ";
        edges.push_back(line.size());
        continue;
      }
      // A v or t is replaced only when it is the whole field. The t in "pt", and the one after a
      // quote in the "ch" line, stay as they are.
      const bool alone = start && (i + 1 == shape.size() || shape[i + 1] == u' ');
      if (alone && c == u'v') {
        MyFunc::AppendFloatText(line, w.rng.Coord());
      } else if (alone && c == u't') {
        line += kTexts[w.rng.Below(texts)];
      } else {
        line += c;
      }
    }
    edges.push_back(line.size());
    // The text after a quote may hold blanks of its own, so the places just before and just after
    // the first quote count as edges too.
    if (const size_t quote = line.find(u'"'); quote != std::u16string::npos) {
      edges.push_back(quote);
      edges.push_back(quote + 1);
    }
    size_t at = edges[static_cast<size_t>(w.rng.Below(static_cast<int>(edges.size())))];
    // One time in six any place in the line will do, from before its first unit to after its last;
    // the + 1 admits the end and keeps Below from getting zero.
    if (w.rng.OneIn(6)) at = static_cast<size_t>(w.rng.Below(static_cast<int>(line.size()) + 1));
    if (w.rng.OneIn(5)) {
      w.Put(line);
    } else if (w.encoding() == Encoding::kUtf16LE || w.encoding() == Encoding::kUtf16BE) {
      line.insert(std::min(at, line.size()), kUnitTraps[w.rng.Below(6)]);
      w.Put(line);
    } else {
      const char* trap =
          w.encoding() == Encoding::kUtf8
              ? kUtf8Traps[w.rng.Below(static_cast<int>(std::size(kUtf8Traps)))]
              : kCodePageTraps[w.rng.Below(static_cast<int>(std::size(kCodePageTraps)))];
      w.PutWith(line, at, trap);
    }
    ++w.made;
  }
}

using Overrides = std::array<int32_t, 8>;
// Each row holds the eight arguments of S_EntAll and S_EntAllp in their order. DifferentialTest
// has the number of rows written into its messages (k < 4 and k % 4), so a row more or less needs
// a change there.
constexpr Overrides kEchoes[] = {
    {-1, -1, -1, -1, -1, -1, -1, 0},
    {16, 16, -1, -1, -1, -1, -1, 0},
    {3, 5, 10, 2, 4, 6, 3, 0x123456},  // the solids in one RGB colour
    {0, 15, 3, -1, 30001, -1, 9, 0},
};

// Part of the drawing's name, which serves as file name and as test name; two shapes with the same
// word could not be told apart there.
const char* ShapeName(Shape s) {
  switch (s) {
    case Shape::kMixed:
      return "mixed";
    case Shape::kRuns:
      return "runs";
    case Shape::kPolylines:
      return "polylines";
    case Shape::kAttributes:
      return "attributes";
    case Shape::kNumbers:
      return "numbers";
    case Shape::kTraps:
      return "traps";
  }
  return "?";
}

const char* EncodingName(Encoding e) {
  switch (e) {
    case Encoding::kCodePage:
      return "cp932";
    case Encoding::kUtf8:
      return "utf8";
    case Encoding::kUtf16LE:
      return "utf16le";
    case Encoding::kUtf16BE:
      return "utf16be";
  }
  return "?";
}

}  // namespace

// The header must come first, since it fixes the attributes the body starts from. d.entities is
// the count the generator works towards; some shapes pass it by a few, and others count lines.
std::string Make(const Drawing& d) {
  Writer w(d.encoding, d.seed);
  w.Header();
  switch (d.shape) {
    case Shape::kMixed:
      Mixed(w, d.entities);
      break;
    case Shape::kRuns:
      Runs(w, d.entities);
      break;
    case Shape::kPolylines:
      Polylines(w, d.entities);
      break;
    case Shape::kAttributes:
      Attributes(w, d.entities);
      break;
    case Shape::kNumbers:
      Numbers(w, d.entities);
      break;
    case Shape::kTraps:
      Traps(w, d.entities);
      break;
  }
  return w.Take();
}

// For example mixed-7-utf8-6. The digest program's write and read runs find their files by this
// name, so both must build it alike. The differential test turns each '-' into '_' for its own
// names.
std::string Name(const Drawing& d) {
  return std::string(ShapeName(d.shape)) + "-" + std::to_string(d.entities) + "-" +
         EncodingName(d.encoding) + "-" + std::to_string(d.seed);
}

std::vector<Drawing> Drawings(int largest) {
  // About the arrays' blocks of 1000, the read's batches of 4096 lines, the
  // writer's pieces of 4096 lines and the read's chunks of 1 MB.
  static constexpr int kSizes[] = {1, 7, 999, 1001, 4097, 16383, 16385, 40000, 120000, 300000};
  static constexpr Shape kShapes[] = {Shape::kMixed,      Shape::kRuns,    Shape::kPolylines,
                                      Shape::kAttributes, Shape::kNumbers, Shape::kTraps};
  static constexpr Encoding kEncodings[] = {Encoding::kCodePage, Encoding::kUtf8,
                                            Encoding::kUtf16LE, Encoding::kUtf16BE};
  std::vector<Drawing> drawings;
  // Rises with each drawing listed, so it depends on `largest`: the first drawing of the second
  // shape has seed 30 with a limit of 40,000 but 32 with 300,000. Results from different limits
  // are not comparable by name or bytes.
  uint32_t seed = 1;
  for (const Shape shape : kShapes) {
    for (size_t k = 0; k < std::size(kSizes); ++k) {
      const int size = kSizes[k];
      if (size > largest) continue;
      // Small drawings in every encoding; each large one in one of them, in turn.
      const size_t one = (static_cast<size_t>(shape) + k) % std::size(kEncodings);
      for (size_t e = 0; e < std::size(kEncodings); ++e) {
        // Seven sizes lie below 20,000 and give 28 drawings a shape. The sizes 40,000, 120,000 and
        // 300,000 add one each, and as k goes up by one between them, their encodings are three
        // different ones.
        if (size <= 20000 || e == one) drawings.push_back({shape, size, kEncodings[e], seed++});
      }
    }
  }
  return drawings;
}

// Appends to `files` without clearing it, first the S_EntAll echoes and then the S_EntAllp ones,
// the order EchoName relies on. The scratch file is written anew and read back for each echo, so
// two runs at once need different paths. On failure the echoes made so far stay in `files`.
bool EchoFiles(JwwGaibu::TJGdata& g, const std::u16string& scratch,
               std::vector<std::string>& files) {
  for (const bool polylines : {false, true}) {
    for (const Overrides& o : kEchoes) {
      g.StopJwwGaibu();
      g.S_Init();
      if (polylines) {
        g.S_EntAllp(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
      } else {
        g.S_EntAll(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
      }
      std::string bytes;
      if (!g.SaveTempFile(scratch) || !platform::ReadFile(scratch, bytes)) return false;
      files.push_back(std::move(bytes));
    }
  }
  return true;
}

// k is the position in what EchoFiles appended to an empty list: 5 is past the first four, and 5 %
// 4 is 1, so it gives "S_EntAllp with overrides 1".
std::string EchoName(size_t k) {
  return std::string(k < std::size(kEchoes) ? "S_EntAll" : "S_EntAllp") + " with overrides " +
         std::to_string(k % std::size(kEchoes));
}

std::string UnechoedFields(const JwwGaibu::TJGdata& g) {
  std::string out;
  auto text = [&out](std::u16string_view t) {
    platform::AppendToUtf8(out, t);
    out += '\n';
  };
  auto number = [&out](double v) {
    // The bits are written, not a rounded decimal, so values that differ in their last bit or in
    // the sign of zero differ here too. 1.0 becomes 4607182418800017408.
    out += std::to_string(std::bit_cast<uint64_t>(v));
    out += ' ';
  };
  text(g.ZumenFile);
  text(g.CurFont);
  for (const std::u16string& name : g.LGrpName) text(name);
  for (const std::u16string& name : g.LayName) text(name);
  for (const int32_t stat : g.LGrpStat) out += std::to_string(stat) + ' ';
  for (const int32_t stat : g.LayStat) out += std::to_string(stat) + ' ';
  for (const JwwGaibu::TJwwIndPoint& p : g.IPoints) {
    out += p.flg ? "+" : "-";
    number(p.x);
    number(p.y);
    out += std::to_string(p.sta) + ' ';
  }
  // Goes by the count and not by the size of the array, so whatever lies past the first EntBlkN
  // entries does not enter the comparison.
  for (int32_t i = 0; i < g.EntBlkN; ++i) {
    const JwwGaibu::TJwwEntBlk& b = g.EntBlk[static_cast<size_t>(i)];
    number(b.px);
    number(b.py);
    text(b.nam);
  }
  for (const int32_t count : {g.EntN, g.EntLineN, g.EntTextN, g.EntDimN, g.IPointN}) {
    out += std::to_string(count) + ' ';
  }
  number(g.Jikukaku);
  out += g.MojiCode ? "utf8" : "codepage";
  return out;
}

}  // namespace differential
