// Settings files that are damaged or cannot be replaced: the dialog opens with
// what can be read and defaults for the rest, the run ends normally, and what
// it leaves is either the old file or a complete new one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RobustSupport.h"

namespace k418::test {
namespace {

using ui::memory::MemoryWindow;
using namespace std::string_literals;
using namespace std::string_view_literals;

struct Shown {
  int32_t left = 0, top = 0;
  std::u16string edit1, edit2;
  int32_t index = 0;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.left << "," << s.top << ",[" << platform::ToUtf8(s.edit1) << "],["
            << platform::ToUtf8(s.edit2) << "]," << s.index;
}

const Shown kDefaults{50, 50, u"", u"", 2};

Shown Read(const MemoryWindow& w) {
  return {w.Left(), w.Top(), w.Text("Edit1"), w.Text("Edit2"), w.ItemIndex("RadioGroup1")};
}

// One run that records what the dialog shows and leaves by the close box.
Shown RunAndClose(ProgramDir& dir) {
  Shown shown;
  auto app = dir.Run([&](MemoryWindow& w) {
    shown = Read(w);
    w.CloseBox();
  });
  EXPECT_TRUE(app->Form().Closed());
  return shown;
}

// Bytes of a pseudo-random generator, the same on every run.
std::string Noise(size_t n, uint32_t seed, bool withNul) {
  std::string out(n, '\0');
  for (char& c : out) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
    if (!withNul && c == '\0') c = '\x01';
  }
  return out;
}

// The text as UTF-8 keeps it: unpaired surrogates become U+FFFD.
std::u16string WithoutUnpairedSurrogates(std::u16string_view text) {
  std::u16string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const bool high = out[i] >= 0xD800 && out[i] <= 0xDBFF;
    const bool low = out[i] >= 0xDC00 && out[i] <= 0xDFFF;
    if (high && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      out[i] = u'\xFFFD';
    }
  }
  return out;
}

TEST(DamagedSettings, DialogShowsWhatCanBeReadAndSavesValidFile) {
  const std::u16string hi = u"\xD800", lo = u"\xDC00";
  struct Case {
    const char* name;
    std::string file;
    Shown want;
    std::string saved;  // bytes written by the close; empty: not checked
  };
  const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
  const std::string surrogateSave =
      kBom + CrLf({"120", "80", "1" + replacement, replacement + "5", "4"});
  const Case cases[] = {
      {"binary, NUL in the first line",
       "\x81\xFF\xA0\x80\xFD\x00"
       "120\r\n80\r\n"s,
       {0, 50, u"", u"", 2},
       kBom + CrLf({"0", "50", "", "", "2"})},
      {"binary, lead byte right before a line break",
       "120\x81\r\n80\r\n\r\n\x82\xA0\r\n7\x80",
       {0, 80, u"", u"あ", 0},
       kBom + CrLf({"0", "80", "", "\xE3\x81\x82", "0"})},
      {"UTF-16 LE, unpaired surrogates",
       Utf16(u"120\r\n80\r\n1" + hi + u"\r\n" + lo + u"5\r\n4\r\n", false),
       {120, 80, u"1" + hi, lo + u"5", 4},
       surrogateSave},
      {"UTF-16 BE, unpaired surrogates",
       Utf16(u"120\r\n80\r\n1" + hi + u"\r\n" + lo + u"5\r\n4\r\n", true),
       {120, 80, u"1" + hi, lo + u"5", 4},
       surrogateSave},
      {"UTF-16 LE, pair reversed",
       Utf16(u"1\r\n2\r\n" + lo + hi + u"\r\n\r\n3", false),
       {1, 2, lo + hi, u"", 3},
       kBom + CrLf({"1", "2", replacement + replacement, "", "3"})},
      {"UTF-16 BE, high surrogate and half a unit at the end",
       Utf16(u"1\r\n2\r\n" + hi, true) + "\xD8",
       {1, 2, hi, u"", 2},
       kBom + CrLf({"1", "2", replacement, "", "2"})},
      {"UTF-16 LE, NUL in the second line",
       Utf16(u"1\r\n8\0"
             u"0\r\nx\r\ny\r\n5"sv,
             false),
       {1, 8, u"", u"", 2},
       ""},
      {"UTF-8 mark, invalid sequence", kBom + "120\r\n80\r\n\xC3\x28\r\n", kDefaults, ""},
      {"mark only", kBom, kDefaults, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir dir;
    ProgramDir::Put(dir.DatFile(), c.file);
    const Shown shown = RunAndClose(dir);
    EXPECT_EQ(shown, c.want);
    if (!c.saved.empty()) {
      EXPECT_EQ(ProgramDir::Get(dir.DatFile()), c.saved);
    }
    EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"k418.dat"}));
  }
}

// Noise of every kind: whatever the dialog shows is saved as a file of the
// program's own format, and the next run shows the same again.
TEST(DamagedSettings, NoiseIsShownThenSavedAndRestoredConsistently) {
  const std::string files[] = {
      Noise(65536, 1, false),
      Noise(4096, 2, true),
      "\xFF\xFE" + Noise(8191, 3, false),
      "\xFE\xFF" + Noise(8192, 4, false),
      kBom + Noise(100, 5, false),
  };
  for (size_t i = 0; i < std::size(files); ++i) {
    SCOPED_TRACE(i);
    ProgramDir dir;
    ProgramDir::Put(dir.DatFile(), files[i]);
    const Shown first = RunAndClose(dir);
    const std::string saved = ProgramDir::Get(dir.DatFile());
    ASSERT_TRUE(saved.starts_with(kBom));
    std::u16string decoded;
    ASSERT_TRUE(platform::AppendFromUtf8(decoded, std::string_view(saved).substr(3)));
    size_t breaks = 0;
    for (size_t p = decoded.find(u"\r\n"); p != std::u16string::npos;
         p = decoded.find(u"\r\n", p + 2)) {
      ++breaks;
    }
    EXPECT_EQ(breaks, 5u);
    EXPECT_TRUE(decoded.ends_with(u"\r\n"));
    const Shown second = RunAndClose(dir);
    EXPECT_EQ(second, (Shown{first.left, first.top, WithoutUnpairedSurrogates(first.edit1),
                             WithoutUnpairedSurrogates(first.edit2), first.index}));
    EXPECT_EQ(ProgramDir::Get(dir.DatFile()), saved);
  }
}

// A read error part-way through the settings file (injected through the
// platform layer's test hook, after the first 1 MiB chunk as well as in it):
// the file counts as unreadable and the dialog shows the defaults, not the
// lines read before the error.
TEST(DamagedSettings, ReadErrorPartWayGivesTheDefaults) {
  const std::string tail(3 << 20, 'x');  // lines past the fifth are ignored
  const std::u16string wideTail(tail.begin(), tail.end());
  const std::string files[] = {
      CrLf({"120", "80", "30", "20", "4"}) + tail,
      kBom + CrLf({"120", "80", "30", "20", "4"}) + tail,
      Utf16(u"120\r\n80\r\n30\r\n20\r\n4\r\n" + wideTail, false),
      Utf16(u"120\r\n80\r\n30\r\n20\r\n4\r\n" + wideTail, true),
  };
  for (size_t i = 0; i < std::size(files); ++i) {
    for (const int64_t offset : {int64_t{10}, (int64_t{1} << 20) + 1, (int64_t{2} << 20) + 3}) {
      SCOPED_TRACE(std::to_string(i) + " at " + std::to_string(offset));
      ProgramDir dir;
      ProgramDir::Put(dir.DatFile(), files[i]);
      platform::hooks::FailReadsAfter(offset);
      const Shown shown = RunAndClose(dir);
      platform::hooks::FailReadsAfter(-1);
      EXPECT_EQ(shown, kDefaults);
    }
  }
}

// A settings file marked read-only is not replaced, and a save that fails
// leaves the old file as it was, on every platform. The rectangle is written,
// no temporary is left, and the next run shows the old settings again.
TEST(ReadOnlySettings, RunEndsNormallyAndLeavesTheOldFile) {
  ProgramDir dir;
  const std::string old = kBom + CrLf({"120", "80", "30", "20", "4"});
  ProgramDir::Put(dir.DatFile(), old);
  Shown shown;
  {
    ReadOnlyFiles readOnly({dir.DatFile()});
    dir.Run([&](MemoryWindow& w) {
      shown = Read(w);
      w.MoveTo(300, 200);
      w.Click("Button1");
    });
  }
  EXPECT_EQ(shown, (Shown{120, 80, u"30", u"20", 4}));
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()),
            CrLf({"lg0", "ly0", "lc1", "lt1", "-15 -10 15 -10", "15 -10 15 10", "15 10 -15 10",
                  "-15 10 -15 -10"}));
  EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"JWC_TEMP.TXT", "k418.dat"}));
  EXPECT_EQ(ProgramDir::Get(dir.DatFile()), old);
  ProgramDir::Put(dir.TempFile(), "");
  EXPECT_EQ(RunAndClose(dir), (Shown{120, 80, u"30", u"20", 4}));
}

}  // namespace
}  // namespace k418::test
