// A file that another process changes while it is read (through the test
// hook, once the first bytes are in): text and whole-file reads fail in
// every encoding rather than give what was neither the old file nor the new.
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

TEST(ChangingFile, ChangedWhileReadFailsInEveryEncoding) {
  struct Change {
    const char* name;
    void (*apply)(const fs::path& path, const std::string& mark);
  };
  const Change changes[] = {
      {"truncated in place",
       [](const fs::path& p, const std::string&) { fs::resize_file(p, fs::file_size(p) / 2); }},
      {"emptied", [](const fs::path& p, const std::string&) { fs::resize_file(p, 0); }},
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
      EXPECT_EQ(ReadChanging(path, lines, [&] { c.apply(path, mark); }), TextRead::kFailed);
      // The whole file in one read, changed before the read that finds its end.
      PutOld(path, bytes);
      std::string got;
      platform::hooks::OnReadAfter(1, [&] { c.apply(path, mark); });
      EXPECT_FALSE(platform::ReadFile(path.u16string(), got));
      platform::hooks::OnReadAfter(0, nullptr);
      EXPECT_TRUE(got.empty());
    }
  }
}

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
