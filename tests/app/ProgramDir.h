// A temporary program directory holding the program file's name, the host's
// JWC_TEMP.TXT and the settings file, and a run of the program in it on the
// in-memory dialog.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "platform/Platform.h"
#include "ui/memory/MemoryToolkit.h"

namespace k418::test {

class ProgramDir {
 public:
  ProgramDir() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = std::filesystem::temp_directory_path() /
           ("k418-app-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
  }
  ~ProgramDir() {
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path TempFile() const { return dir_ / "JWC_TEMP.TXT"; }
  std::filesystem::path DatFile() const { return dir_ / "k418.dat"; }
  std::u16string ProgramPath() const {
#ifdef _WIN32
    return (dir_ / "k418.exe").u16string();
#else
    return (dir_ / "k418").u16string();
#endif
  }

  static void Put(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
  }
  static std::string Get(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Runs the program as its main does, with `script` playing the user while
  // the dialog is open on `monitors` (none: wherever the program puts it).
  // Returns the application for inspection.
  std::unique_ptr<ui::memory::MemoryApplication> Run(ui::memory::MemoryApplication::Script script,
                                                     std::vector<ui::Monitor> monitors = {}) {
    auto app = std::make_unique<ui::memory::MemoryApplication>();
    app->SetScript(std::move(script));
    app->SetMonitors(std::move(monitors));
    EXPECT_EQ(RunProgram(*app, ProgramPath()), 0);
    return app;
  }

 private:
  std::filesystem::path dir_;
};

// "lines" joined with CR LF after each.
inline std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

inline const std::string kBom = "\xEF\xBB\xBF";

}  // namespace k418::test
