// Shared by the writer tests: buffer lines as UTF-8, tables of command calls,
// temporary directories and raw file bytes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace writer_test {

using JwwGaibu::TJGdata;

// Plain UTF-16 to UTF-8, so that expected lines can be written as ordinary literals.
inline std::string U8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Buffer lines from position `from` on.
inline std::vector<std::string> Lines(const TJGdata& g, int32_t from = 0) {
  std::vector<std::string> out;
  for (int32_t i = from; i < g.t_MemN; ++i) out.push_back(U8(g.t_Mem[static_cast<size_t>(i)]));
  return out;
}

// One row of a command table: calls made on a fresh object right after
// S_Init, and every line they append, in order.
struct CallCase {
  const char* name;
  std::function<void(TJGdata&)> calls;
  std::vector<std::string> lines;
};

inline void RunCases(const std::vector<CallCase>& cases) {
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.S_Init();
    c.calls(g);
    EXPECT_EQ(Lines(g), c.lines);
  }
}

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("k418_writer_" + std::to_string(stamp) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::u16string File(const char* name) const { return (path_ / name).u16string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadBytes(const std::u16string& p) {
  return ReadBytes(std::filesystem::path(p));
}

inline bool Exists(const std::u16string& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(p), ec);
}

}  // namespace writer_test
