// The settings file beside the program: what a run reads from it into the
// dialog and what it writes back when the dialog closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramDir.h"
#include "app/Unit1.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace k418::test {
namespace {

using ui::memory::MemoryWindow;
using namespace std::string_literals;

// Checks the settings file in both directions: what a run shows from given bytes, and what it
// writes back on closing. RunWithSettings puts the file in place, takes a snapshot of the open
// dialog into a Shown and leaves by Cancel, which saves the settings again, so the input file is
// overwritten by each successful run. ExpectShown compares the snapshot with the wanted values.
// The five lines of the file are left, top, width text, height text and radio index. Later tests
// make the save fail or use a second run to read the first one's file.
struct Shown {
  int32_t left, top;
  std::u16string edit1, edit2;
  int32_t index;
};

// Runs with `settings` (nullptr: no file), records what the dialog shows and
// leaves by Cancel.
Shown RunWithSettings(ProgramDir& dir, const std::string* settings) {
  // With nullptr nothing is written, but a file already in the directory stays and is read; the
  // tests with a second run or a protected file depend on that.
  if (settings != nullptr) ProgramDir::Put(dir.DatFile(), *settings);
  Shown shown{};
  dir.Run([&](MemoryWindow& w) {
    // Taken before the click, while the dialog still shows what was loaded.
    shown = {w.Left(), w.Top(), w.Text("Edit1"), w.Text("Edit2"), w.ItemIndex("RadioGroup1")};
    w.Click("Button2");
  });
  return shown;
}

void ExpectShown(const Shown& got, const Shown& want) {
  // Fields are compared one by one without stopping, so a failure reports each one that differs.
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.edit1, want.edit1);
  EXPECT_EQ(got.edit2, want.edit2);
  EXPECT_EQ(got.index, want.index);
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
  // The byte order mark comes first and tells the reader the order of all later pairs. 全 is
  // U+5168, so it is written as 51 68 in big endian and 68 51 in little endian.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// The encoding follows the mark: UTF-8, either UTF-16 order, or code page 932 when there is none.
// Bytes that are invalid after a UTF-8 mark discard the whole file, so even a readable 120 in its
// first line gives way to the default 50.
TEST(Settings, ReadIntoTheDialog) {
  struct Case {
    const char* name;
    std::string file;
    Shown want;
  };
  // A missing line keeps its default, so three lines leave index 2, while a fifth line that is
  // present but unreadable gives 0. Numbers allow leading blanks but not trailing ones: "80 "
  // reads as 0. Size texts are kept as they stand, blanks included. CR, LF and CR LF all end a
  // line, lines after the fifth are ignored, and a NUL ends the text, so what follows it counts as
  // missing.
  const Case cases[] = {
      {"own format", kBom + CrLf({"120", "80", "100", "50", "4"}), {120, 80, u"100", u"50", 4}},
      {"three lines", kBom + CrLf({"120", "80", "100"}), {120, 80, u"100", u"", 2}},
      {"fifth line abc", kBom + CrLf({"1", "2", "", "", "abc"}), {1, 2, u"", u"", 0}},
      {"index 12", kBom + CrLf({"1", "2", "", "", "12"}), {1, 2, u"", u"", 8}},
      {"index -5", kBom + CrLf({"1", "2", "", "", "-5"}), {1, 2, u"", u"", -1}},
      {"index -1", kBom + CrLf({"1", "2", "", "", "-1"}), {1, 2, u"", u"", -1}},
      {"blanks before and after numbers",
       kBom + CrLf({"  120", "80 ", " 7 ", "", "3"}),
       {120, 0, u" 7 ", u"", 3}},
      {"unreadable position", kBom + CrLf({"x", "1.5"}), {0, 0, u"", u"", 2}},
      {"twelve characters",
       kBom + CrLf({"5", "6", "123456789012", "abcdefghijkl", "1"}),
       {5, 6, u"123456789012", u"abcdefghijkl", 1}},
      {"lines after the fifth",
       kBom + CrLf({"5", "6", "a", "b", "7", "99", "x"}),
       {5, 6, u"a", u"b", 7}},
      {"plain ASCII, LF and CR breaks", "9\n8\r7\r\n6\n5", {9, 8, u"7", u"6", 5}},
      {"UTF-16 LE",
       Utf16(u"120\r\n80\r\n全角\r\n50\r\n4\r\n", false),
       {120, 80, u"全角", u"50", 4}},
      {"UTF-16 BE",
       Utf16(u"120\r\n80\r\n100\r\n全角\r\n4\r\n", true),
       {120, 80, u"100", u"全角", 4}},
      {"code page 932 without mark",
       CrLf({"3", "4", "\x91\x53\x8A\x70", "", "6"}),
       {3, 4, u"全角", u"", 6}},
      {"NUL ends the text", "1\r\n2\r\n3\0\r\n4\r\n5\r\n"s, {1, 2, u"3", u"", 2}},
      {"invalid UTF-8 after the mark",
       kBom + CrLf({"120", "80", "\xC3\x28", "", "4"}),
       {50, 50, u"", u"", 2}},
      {"empty file", "", {50, 50, u"", u"", 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir dir;
    ExpectShown(RunWithSettings(dir, &c.file), c.want);
  }
}

TEST(Settings, MissingFileGivesTheDefaults) {
  ProgramDir dir;
  ExpectShown(RunWithSettings(dir, nullptr), {50, 50, u"", u"", 2});
}

TEST(Settings, WrittenBackAsReadAfterClamping) {
  struct Case {
    const char* name;
    std::string file, saved;
  };
  // The index is clamped on reading, so the saved value is the clamped one. Negative positions
  // survive because no monitors are given here. The output is UTF-8 with a mark, whatever the
  // input was.
  const Case cases[] = {
      {"index -5 saves -1", kBom + CrLf({"1", "2", "a", "b", "-5"}),
       kBom + CrLf({"1", "2", "a", "b", "-1"})},
      {"index 12 saves 8", kBom + CrLf({"1", "2", "a", "b", "12"}),
       kBom + CrLf({"1", "2", "a", "b", "8"})},
      {"long texts kept in full", kBom + CrLf({"-30", "-40", "123456789012", "x y", "0"}),
       kBom + CrLf({"-30", "-40", "123456789012", "x y", "0"})},
      {"UTF-16 rewritten as UTF-8", Utf16(u"7\r\n8\r\n全角\r\n\r\n3\r\n", false),
       kBom + CrLf({"7", "8", "\xE5\x85\xA8\xE8\xA7\x92", "", "3"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir dir;
    RunWithSettings(dir, &c.file);
    EXPECT_EQ(ProgramDir::Get(dir.DatFile()), c.saved);
  }
}

TEST(Settings, PositionOffEveryScreenOpensOnTheScreenAndIsSavedThere) {
  // One 1024 x 768 screen, a task bar of 30 pixels; the in-memory window has
  // no frame, so its outer size is the client area's, 249 x 182.
  const std::vector<ui::Monitor> screen = {{{0, 0, 1024, 768}, {0, 0, 1024, 738}, true}};
  struct Case {
    std::string left, top;
    int32_t shownLeft, shownTop;
  };
  // The nearest place in the work area is 1024 - 249 = 775 and 738 - 182 = 556 for positions
  // beyond the lower right, and 0, 0 beyond the upper left. The int32 limits must give the same
  // results, without wrapping round.
  const Case cases[] = {
      {"120", "80", 120, 80},
      {"-100", "700", -100, 700},  // partly visible: kept
      {"5000", "5000", 1024 - 249, 738 - 182},
      {"-3000", "-3000", 0, 0},
      {"2147483647", "2147483647", 1024 - 249, 738 - 182},
      {"-2147483648", "-2147483648", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left + " " + c.top);
    ProgramDir dir;
    ProgramDir::Put(dir.DatFile(), kBom + CrLf({c.left, c.top, "1", "2", "4"}));
    int32_t left = 0, top = 0;
    dir.Run(
        [&](MemoryWindow& w) {
          left = w.Left();
          top = w.Top();
          w.PressEscape();
        },
        screen);
    EXPECT_EQ(left, c.shownLeft);
    EXPECT_EQ(top, c.shownTop);
    // The file gets the position after the move, not the one read from it.
    EXPECT_EQ(
        ProgramDir::Get(dir.DatFile()),
        kBom + CrLf({std::to_string(c.shownLeft), std::to_string(c.shownTop), "1", "2", "4"}));
  }
}

TEST(Settings, SecondRunRestoresWhatTheFirstLeft) {
  ProgramDir dir;
  dir.Run([](MemoryWindow& w) {
    w.MoveTo(300, 200);
    w.Type("Edit1", u"12.5");
    w.Type("Edit2", u"7");
    w.SelectItem("RadioGroup1", 6);
    w.CloseBox();
  });
  // This run writes no file of its own, so the values can just come from the first run's save.
  ExpectShown(RunWithSettings(dir, nullptr), {300, 200, u"12.5", u"7", 6});
}

TEST(Settings, ReadOnlyFileThatCannotBeDeletedStays) {
#ifndef _WIN32
  // Root ignores the permission bits, so the save would succeed and the test would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
#endif
  ProgramDir dir;
  const std::string old = kBom + CrLf({"1", "2", "a", "b", "3"});
  ProgramDir::Put(dir.DatFile(), old);
  namespace fs = std::filesystem;
  fs::permissions(dir.DatFile(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
#ifndef _WIN32
  // On POSIX a read-only file in a writable directory can be deleted.
  fs::permissions(dir.Dir(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
#endif
  // The save fails here, and the run must still end with result 0, which Run itself checks.
  RunWithSettings(dir, nullptr);
  // Write permission comes back so that the directory and file can be removed at the end.
  fs::permissions(dir.Dir(), fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(dir.DatFile(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ProgramDir::Get(dir.DatFile()), old);
}

#ifdef __linux__
TEST(Settings, FailedWriteLeavesWhatStoodThere) {
  // The settings file is a link to /dev/full, which takes no bytes: the save
  // fails and the link stays as it was.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ProgramDir dir;
  std::filesystem::create_symlink("/dev/full", dir.DatFile());
  RunWithSettings(dir, nullptr);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.DatFile()));
  EXPECT_EQ(std::filesystem::read_symlink(dir.DatFile()), "/dev/full");
  // One entry means the link alone: the failed save left no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()),
                          std::filesystem::directory_iterator()),
            1);
}
#endif

// A program name of 247 characters: its settings file's name fits the file
// system's limit of 255, and so must the writer's temporary file.
TEST(Settings, LongProgramNameKeepsItsSettings) {
  ProgramDir dir;
  // The settings name is 247 + 4 = 251 characters, which leaves just four for anything the writer
  // adds to it in a temporary name.
  std::u16string program = (dir.Dir() / std::string(247, 'k')).u16string();
#ifdef _WIN32
  program += u".exe";
#endif
  const std::u16string datFile = ChangeFileExt(program, u".dat");
  // The application is driven directly because ProgramDir::Run uses a fixed, short program name.
  ui::memory::MemoryApplication first;
  first.SetScript([](MemoryWindow& w) {
    w.MoveTo(300, 200);
    w.Type("Edit1", u"12.5");
    w.Type("Edit2", u"7");
    w.SelectItem("RadioGroup1", 6);
    w.CloseBox();
  });
  EXPECT_EQ(RunProgram(first, program), 0);
  EXPECT_EQ(ProgramDir::Get(std::filesystem::path(datFile)),
            kBom + CrLf({"300", "200", "12.5", "7", "6"}));
  ui::memory::MemoryApplication second;
  second.SetScript([](MemoryWindow& w) { w.CloseBox(); });
  RunProgram(second, program);
  // The second window was only closed, so these values come from the long-named file.
  const MemoryWindow& w = second.Form();
  EXPECT_EQ(w.Left(), 300);
  EXPECT_EQ(w.Text("Edit2"), u"7");
  EXPECT_EQ(w.ItemIndex("RadioGroup1"), 6);
}

TEST(Settings, DirectoryInThePlaceOfTheFileIsLeftAlone) {
  ProgramDir dir;
  std::filesystem::create_directory(dir.DatFile());
  // A directory cannot be read as settings, so the defaults appear; the save on leaving must fail
  // without removing it.
  ExpectShown(RunWithSettings(dir, nullptr), {50, 50, u"", u"", 2});
  EXPECT_TRUE(std::filesystem::is_directory(dir.DatFile()));
}

}  // namespace
}  // namespace k418::test
