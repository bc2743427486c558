// JWC_TEMP.TXT changed by another process while OpenTempFile reads it
// (through the platform layer's test hook, once the first 1 MiB chunk is
// in): the read gives the whole model of the file as it was opened, or
// false with the model as it was, never a model of neither file. On Windows
// nobody may write it while it is read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../platform/TempDir.h"
#include "ModelCompare.h"
#include "platform/Platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace JwwGaibu {
namespace {

namespace fs = std::filesystem;

std::u16string Fixture(const char* name) {
  return platform::FromUtf8(std::string(K418_FIXTURES) + "/reader/" + name);
}

// `count` lines of 21 bytes: line entities ("a") or circles ("b"), so that a
// read of parts of both shows in the model.
std::string Lines(char kind, int count) {
  std::string text;
  char line[32];
  for (int i = 0; i < count; ++i) {
    if (kind == 'a') {
      std::snprintf(line, sizeof line, "%07d 0 %07d 1\r\n", i, i);
    } else {
      std::snprintf(line, sizeof line, "ci %07d 0 %06d\r\n", i, i % 1000 + 1);
    }
    text += line;
  }
  return text;
}

// The file as the host left it: written an hour ago, so that any later
// write shows in its time of the last write.
void PutOld(const fs::path& path, const std::string& bytes) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Runs `action` once the first bytes of OpenTempFile's read are in.
bool OpenChanging(TJGdata& g, const std::u16string& path, std::function<void()> action) {
  platform::hooks::OnReadAfter(1, std::move(action));
  const bool read = g.OpenTempFile(path);
  platform::hooks::OnReadAfter(0, nullptr);
  return read;
}

struct Encoding {
  const char* name;
  const char* mark;
};
constexpr Encoding kEncodings[] = {{"code page", ""}, {"UTF-8", "\xEF\xBB\xBF"}};

// Truncated, rewritten in place or whole, or extended, while it is read:
// false, and the model exactly as before (it held another file already).
// Where the change cannot open the file (Windows), the whole file as it
// stands.
TEST(ChangingFile, ChangedWhileReadGivesFalseAndKeepsTheModel) {
  constexpr int kLines = 150000;  // about 3 MiB: three chunks
  struct Change {
    const char* name;
    void (*apply)(const fs::path& path, const std::string& mark);
  };
  const Change changes[] = {
      {"truncated in place",
       [](const fs::path& p, const std::string&) {
         std::error_code ec;
         fs::resize_file(p, fs::file_size(p) / 2, ec);
       }},
      {"rewritten in place, same size",
       [](const fs::path& p, const std::string& mark) {
         std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
         const std::string other = mark + Lines('b', kLines);
         out.write(other.data(), static_cast<std::streamsize>(other.size()));
       }},
      {"rewritten whole",
       [](const fs::path& p, const std::string& mark) {
         std::ofstream out(p, std::ios::binary | std::ios::trunc);
         out << mark << Lines('b', kLines / 3);
       }},
      {"extended",
       [](const fs::path& p, const std::string&) {
         std::ofstream out(p, std::ios::binary | std::ios::app);
         out << Lines('b', 1000);
       }},
  };
  TempDir dir;
  const fs::path path(dir.Path(u"JWC_TEMP.TXT"));
  const std::u16string before = Fixture("encoding-utf8bom.txt");
  TJGdata want;
  ASSERT_TRUE(want.OpenTempFile(before));
  want.MojiCode = false;
  for (const Encoding& e : kEncodings) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(e.name) + ", " + c.name);
      PutOld(path, e.mark + Lines('a', kLines));
      TJGdata g;
      ASSERT_TRUE(g.OpenTempFile(before));
      const bool read = OpenChanging(g, path.u16string(), [&] { c.apply(path, e.mark); });
#ifdef _WIN32
      EXPECT_TRUE(read);
      EXPECT_EQ(g.MojiCode, *e.mark != '\0');
      EXPECT_EQ(g.EntLineN, want.EntLineN + kLines);
      EXPECT_EQ(g.EntCircN, want.EntCircN);
#else
      EXPECT_FALSE(read);
      EXPECT_FALSE(g.MojiCode);
      test::ExpectSameModel(want, g);
#endif
      test::ExpectConsistent(g);
    }
  }
}

#ifdef _WIN32
// A program that holds the file open for writing, as one does whose rewrite
// is under way when the read begins: false, and the model as it was.
TEST(ChangingFile, FileOpenForWritingIsNotRead) {
  TempDir dir;
  const fs::path path(dir.Path(u"JWC_TEMP.TXT"));
  PutOld(path, Lines('a', 1000));
  const std::u16string before = Fixture("encoding-utf8bom.txt");
  TJGdata want, g;
  ASSERT_TRUE(want.OpenTempFile(before));
  want.MojiCode = false;
  ASSERT_TRUE(g.OpenTempFile(before));
  const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(g.OpenTempFile(path.u16string()));
  CloseHandle(writer);
  EXPECT_FALSE(g.MojiCode);
  test::ExpectSameModel(want, g);
  test::ExpectConsistent(g);
}
#endif

// Another file renamed over it while it is read (POSIX allows it; Windows
// refuses while the file is open): what is read is the file as opened, in
// whole. One that is not valid UTF-8 has no lines whichever of the two is
// valid, and a valid one all of its lines: the check of the bytes is the
// check of the lines read.
TEST(ChangingFile, FileRenamedOverItWhileReadIsReadAsOpened) {
  constexpr int kLines = 150000;
  const std::string valid = Lines('a', kLines);
  const std::string invalid = valid + "\xC0\xAF\r\n";
  struct Case {
    const char* name;
    std::string opened, renamed;
    int32_t lines;  // line entities read
  };
  const Case cases[] = {
      {"code page", valid, Lines('b', kLines), kLines},
      {"UTF-8, another valid file", "\xEF\xBB\xBF" + valid, "\xEF\xBB\xBF" + Lines('b', 10),
       kLines},
      {"UTF-8, an invalid file over a valid one", "\xEF\xBB\xBF" + valid, "\xEF\xBB\xBF" + invalid,
       kLines},
      {"UTF-8, a valid file over an invalid one", "\xEF\xBB\xBF" + invalid, "\xEF\xBB\xBF" + valid,
       0},
  };
  TempDir dir;
  const fs::path path(dir.Path(u"JWC_TEMP.TXT")), other(dir.Path(u"other.txt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutOld(path, c.opened);
    PutOld(other, c.renamed);
    TJGdata g;
    EXPECT_TRUE(OpenChanging(g, path.u16string(), [&] {
      std::error_code ec;
      fs::rename(other, path, ec);
    }));
    EXPECT_EQ(g.MojiCode, c.opened.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(g.EntLineN, c.lines);
    EXPECT_EQ(g.EntCircN, 0);
    EXPECT_EQ(g.EntN, c.lines);
    test::ExpectConsistent(g);
  }
}

}  // namespace
}  // namespace JwwGaibu
