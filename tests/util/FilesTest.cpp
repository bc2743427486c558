// FileExistsSafe and DeleteFileSafe against a scratch directory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <share.h>
#endif

#include "jwwgaibu/MyFunc.h"

using namespace MyFunc;
namespace fs = std::filesystem;

namespace {

// Gives each test its own directory, named from the steady clock's tick count and removed
// afterwards, and compares what the library reports or deletes with what std::filesystem sees
// there. MakeFile puts small files into it, P turns a path into the UTF-16 text the library takes,
// and EntryCount shows whether anything appeared or vanished.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() / ("k418-files-" + std::to_string(stamp));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so a leftover file does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path MakeFile(const std::u16string& name) {
    const fs::path p = dir_ / fs::path(name);
    // The unnamed stream closes at the end of this statement, so no handle of the test's own is
    // open when the file is deleted.
    std::ofstream(p) << "hq\r\n";
    return p;
  }
  static std::u16string P(const fs::path& p) { return p.u16string(); }
  size_t EntryCount() const {
    // Counts direct entries, not what lies inside subdirectories; the empty braces make the end
    // iterator.
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
};

TEST_F(FilesTest, ExistsOnlyForRegularFiles) {
  const fs::path file = MakeFile(u"JWC_TEMP.TXT");
  const fs::path named = MakeFile(u"矩形テスト.txt");
  fs::create_directory(dir_ / "sub");

  EXPECT_TRUE(FileExistsSafe(P(file)));
  EXPECT_TRUE(FileExistsSafe(P(named)));
  EXPECT_FALSE(FileExistsSafe(u""));
  EXPECT_FALSE(FileExistsSafe(P(dir_)));
  EXPECT_FALSE(FileExistsSafe(P(dir_ / "sub")));
  EXPECT_FALSE(FileExistsSafe(P(dir_ / "missing.txt")));
  EXPECT_FALSE(FileExistsSafe(P(dir_ / "missing" / "JWC_TEMP.TXT")));
}

TEST_F(FilesTest, ExistsFollowsLinks) {
  const fs::path file = MakeFile(u"target.txt");
  std::error_code ec;
  fs::create_symlink(file, dir_ / "to-file", ec);
  // Creating links can need a privilege, as on Windows, so a refusal skips the test.
  if (ec) GTEST_SKIP() << "symbolic links unavailable: " << ec.message();
  fs::create_directory(dir_ / "sub");
  fs::create_directory_symlink(dir_ / "sub", dir_ / "to-dir", ec);
  fs::create_symlink(dir_ / "gone.txt", dir_ / "dangling", ec);

  EXPECT_TRUE(FileExistsSafe(P(dir_ / "to-file")));
  EXPECT_FALSE(FileExistsSafe(P(dir_ / "to-dir")));
  EXPECT_FALSE(FileExistsSafe(P(dir_ / "dangling")));
}

TEST_F(FilesTest, DeleteRemovesExactlyThatFile) {
  const fs::path file = MakeFile(u"JWC_TEMP.TXT");
  const fs::path other = MakeFile(u"other.txt");
  const fs::path named = MakeFile(u"矩形テスト.txt");

  EXPECT_TRUE(DeleteFileSafe(P(file)));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(DeleteFileSafe(P(named)));
  EXPECT_FALSE(fs::exists(named));
  // A second deletion finds nothing.
  EXPECT_FALSE(DeleteFileSafe(P(file)));
}

TEST_F(FilesTest, DeleteFailsWithoutChangingAnything) {
  MakeFile(u"keep.txt");
  fs::create_directory(dir_ / "sub");
  const size_t before = EntryCount();

  EXPECT_FALSE(DeleteFileSafe(u""));
  EXPECT_FALSE(DeleteFileSafe(P(dir_ / "missing.txt")));
  EXPECT_FALSE(DeleteFileSafe(P(dir_ / "missing" / "keep.txt")));
  // The directory is empty, so a general remove call would succeed on it; the refusal must come
  // from its being a directory.
  EXPECT_FALSE(DeleteFileSafe(P(dir_ / "sub")));
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  EXPECT_TRUE(fs::exists(dir_ / "keep.txt"));
  EXPECT_EQ(EntryCount(), before);
}

#ifdef _WIN32
TEST_F(FilesTest, DeleteFailsWhileOpenWithoutSharing) {
  const fs::path file = MakeFile(u"locked.txt");
  FILE* held = _wfsopen(file.c_str(), L"rb", _SH_DENYRW);
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(DeleteFileSafe(P(file)));
  std::fclose(held);
  EXPECT_TRUE(fs::exists(file));
  // The same path is deleted once the handle is closed, which shows that the open file caused the
  // earlier refusal.
  EXPECT_TRUE(DeleteFileSafe(P(file)));
}
#endif

}  // namespace
