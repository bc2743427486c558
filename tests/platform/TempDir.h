// A fresh directory for one test, removed with its content afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Platform.h"

// Creates a uniquely named directory under the system's temporary directory, hands out UTF-16
// paths inside it, and deletes the whole tree when the object goes out of scope. Copying is
// deleted, since two owners would remove the same tree.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter keeps two objects apart when both read the same clock tick.
    path_ = std::filesystem::temp_directory_path() /
            ("k418-platform-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // Removal fails if a test took away the owner's rights on the root. The error_code overloads
    // keep this destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Root() const { return path_; }
  std::u16string Path(std::u16string_view name) const {
    return path_.u16string() + platform::PathSeparator() + std::u16string(name);
  }
  // Writes `bytes` under `name` with the standard library; returns the path.
  std::u16string Put(std::u16string_view name, std::string_view bytes) const {
    const std::u16string path = Path(name);
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    EXPECT_FALSE(out.fail()) << "cannot write test file";
    return path;
  }

 private:
  std::filesystem::path path_;
};
