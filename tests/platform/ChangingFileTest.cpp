// A file that another process changes while it is read (through the test
// hook, once the first bytes are in): text and whole-file reads fail in
// every encoding rather than give what was neither the old file nor the new.
// On Windows nobody may write the file while it is read: a writer that holds
// it open makes the read fail, one that comes later cannot open it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Platform.h"
#include "platform/common/Internal.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;
using platform::TextRead;

// The file as another program left it an hour ago, so that any later write
// shows in its time of the last write.
void PutOld(const fs::path& path, const std::string& bytes) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Reads the file in chunks of 4 KiB, running `action` after the first.
TextRead ReadChanging(const fs::path& path, Lines& lines, std::function<void()> action) {
  platform::TextEncoding encoding;
  platform::hooks::OnReadAfter(1, std::move(action));
  const TextRead read = platform::detail::ReadTextFileLines(
      path.u16string(), encoding, [&](std::u16string_view line) { lines.emplace_back(line); },
      {4096});
  platform::hooks::OnReadAfter(0, nullptr);
  return read;
}

std::string Encoded(const std::string& mark, const std::string& ascii) {
  if (mark.size() != 2) return mark + ascii;
  std::string bytes = mark;  // UTF-16
  for (const char c : ascii)
    bytes += mark == "\xFF\xFE" ? std::string{c, '\0'} : std::string{'\0', c};
  return bytes;
}

std::string Text(char letter, size_t lines) {
  std::string text;
  for (size_t i = 0; i < lines; ++i) text += std::string(30, letter) + "\r\n";
  return text;
}

// Where the change cannot open the file (Windows), the read gives the file
// as it stands, unchanged.
TEST(ChangingFile, ChangedWhileReadFailsInEveryEncoding) {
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
      {"emptied",
       [](const fs::path& p, const std::string&) {
         std::error_code ec;
         fs::resize_file(p, 0, ec);
       }},
      {"rewritten in place, same size",
       [](const fs::path& p, const std::string& mark) {
         std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
         out << Encoded(mark, Text('b', 1000));
       }},
      {"rewritten whole, shorter",
       [](const fs::path& p, const std::string& mark) {
         std::ofstream(p, std::ios::binary | std::ios::trunc) << Encoded(mark, Text('b', 10));
       }},
      {"extended",
       [](const fs::path& p, const std::string& mark) {
         std::ofstream(p, std::ios::binary | std::ios::app)
             << Encoded(mark, Text('b', 10)).substr(mark.size());
       }},
  };
  const char* const marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  TempDir dir;
  const fs::path path(dir.Path(u"text.txt"));
  for (const char* mark : marks) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.name) + ", mark of " + std::to_string(std::string(mark).size()));
      const std::string bytes = Encoded(mark, Text('a', 1000));
      PutOld(path, bytes);
      Lines lines;
      const TextRead read = ReadChanging(path, lines, [&] { c.apply(path, mark); });
      // The whole file in one read, changed before the read that finds its end.
      PutOld(path, bytes);
      std::string got;
      platform::hooks::OnReadAfter(1, [&] { c.apply(path, mark); });
      const bool readWhole = platform::ReadFile(path.u16string(), got);
      platform::hooks::OnReadAfter(0, nullptr);
#ifdef _WIN32
      EXPECT_EQ(read, TextRead::kRead);
      EXPECT_EQ(lines, Lines(1000, std::u16string(30, u'a')));
      EXPECT_TRUE(readWhole);
      EXPECT_EQ(got, bytes);
      std::string now;
      ASSERT_TRUE(platform::ReadFile(path.u16string(), now));
      EXPECT_EQ(now, bytes);
#else
      EXPECT_EQ(read, TextRead::kFailed);
      EXPECT_FALSE(readWhole);
      EXPECT_TRUE(got.empty());
#endif
    }
  }
}

#ifdef _WIN32
// A rewrite under way when the read begins: the writer holds the file open,
// so the read fails. A writer that comes while it is read cannot open it.
TEST(ChangingFile, NoWriterWhileTheFileIsRead) {
  TempDir dir;
  const fs::path path(dir.Path(u"text.txt"));
  const std::string bytes = Text('a', 1000);
  PutOld(path, bytes);
  auto openToWrite = [&] {
    return CreateFileW(path.c_str(), GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  {
    const HANDLE writer = openToWrite();
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    Lines lines;
    EXPECT_EQ(ReadChanging(path, lines, nullptr), TextRead::kFailed);
    EXPECT_TRUE(lines.empty());
    std::string got;
    EXPECT_FALSE(platform::ReadFile(path.u16string(), got));
    CloseHandle(writer);
  }
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole file" : "lines");
    HANDLE late = nullptr;
    DWORD error = 0;
    auto tryToWrite = [&] {
      late = openToWrite();
      error = GetLastError();
    };
    Lines lines;
    std::string got;
    if (whole) {
      platform::hooks::OnReadAfter(1, tryToWrite);
      EXPECT_TRUE(platform::ReadFile(path.u16string(), got));
      platform::hooks::OnReadAfter(0, nullptr);
      EXPECT_EQ(got, bytes);
    } else {
      EXPECT_EQ(ReadChanging(path, lines, tryToWrite), TextRead::kRead);
      EXPECT_EQ(lines, Lines(1000, std::u16string(30, u'a')));
    }
    EXPECT_EQ(late, INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (late != nullptr && late != INVALID_HANDLE_VALUE) CloseHandle(late);
  }
}
#endif

// Unchanged, the same file reads whole: another file renamed over it (where
// the system allows that while it is open) is not what was opened.
TEST(ChangingFile, FileRenamedOverItIsReadAsOpened) {
  TempDir dir;
  const fs::path path(dir.Path(u"text.txt")), other(dir.Path(u"other.txt"));
  const Lines expected(1000, std::u16string(30, u'a'));
  for (const char* mark : {"", "\xEF\xBB\xBF", "\xFF\xFE"}) {
    SCOPED_TRACE(std::string(mark).size());
    PutOld(path, Encoded(mark, Text('a', 1000)));
    PutOld(other, Encoded(mark, Text('b', 2000)));
    Lines lines;
    EXPECT_EQ(ReadChanging(path, lines,
                           [&] {
                             std::error_code ec;
                             fs::rename(other, path, ec);
                           }),
              TextRead::kRead);
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace
