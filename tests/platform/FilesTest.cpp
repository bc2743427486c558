// Whole-file I/O, file tests, deletion and the program path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "platform/Platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Runs the platform layer's whole-file calls on real files in a temporary directory and checks the
// outcome by reading back or through std::filesystem. GoogleTest builds a new fixture for each
// TEST_F, so dir_ starts fresh in each one; that is why a directory entry count of 1 proves that
// no temporary file was left beside the target. Failure cases check the return value and also that
// nothing on disk changed.
class Files : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(Files, WriteCreatesAndReplacesAndReadGetsEveryByte) {
  const std::u16string path = dir_.Path(u"横サイズ.dat");  // a non-ASCII name
  std::string bytes;
  // 7 shares no factor with 256, so the low byte takes all 256 values in each run of 256 (0, 7,
  // ... 252, 3, ...). NUL, CR, LF and 0x1A are among them, which text-mode I/O or C-string
  // handling would alter or cut short.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
  ASSERT_TRUE(platform::WriteFile(path, bytes));
  // Old content here shows that ReadFile replaces the string instead of appending to it.
  std::string back = "stale";
  ASSERT_TRUE(platform::ReadFile(path, back));
  EXPECT_TRUE(back == bytes);
  EXPECT_EQ(fs::file_size(fs::path(path)), bytes.size());

  // Four bytes over 200000: a write that did not drop the old length would leave a tail.
  ASSERT_TRUE(platform::WriteFile(path, "hq\r\n"));
  ASSERT_TRUE(platform::ReadFile(path, back));
  EXPECT_EQ(back, "hq\r\n");

  // An empty file is a successful read of nothing, unlike the failures in the next test, which
  // also leave the string empty but return false.
  ASSERT_TRUE(platform::WriteFile(path, ""));
  ASSERT_TRUE(platform::ReadFile(path, back));
  EXPECT_EQ(back, "");
}

TEST_F(Files, WriteAndReadFailWithoutAFile) {
  const std::u16string inMissingDir =
      dir_.Path(u"missing") + platform::PathSeparator() + u"JWC_TEMP.TXT";
  // The explicit length 3 keeps the embedded NUL; without it the string would end at "a".
  const std::u16string withNul = dir_.Path(std::u16string(u"a\0b", 3));
  const std::u16string directory = dir_.Root().u16string();
  for (const auto& path : {std::u16string(), inMissingDir, withNul, directory}) {
    EXPECT_FALSE(platform::WriteFile(path, "hq\r\n"));
    std::string bytes = "stale";
    EXPECT_FALSE(platform::ReadFile(path, bytes));
    EXPECT_TRUE(bytes.empty());
  }
  EXPECT_FALSE(fs::exists(fs::path(inMissingDir)));
  // A path cut at its NUL would have created this file.
  EXPECT_FALSE(fs::exists(dir_.Root() / "a"));
  EXPECT_TRUE(fs::is_directory(fs::path(directory)));
}

// Nothing reaches the file's name until the whole content is written: a writer
// that never commits (a crash, a failed write) leaves the old file and no
// temporary file behind.
TEST_F(Files, WriterReplacesTheFileOnlyOnCommit) {
  using Sync = platform::FileWriter::Sync;
  for (const Sync sync : {Sync::kToDisk, Sync::kCache}) {
    SCOPED_TRACE(sync == Sync::kToDisk ? "to disk" : "cache");
    const std::u16string path = dir_.Put(u"JWC_TEMP.TXT", "host's file");
    {
      // The inner scope destroys the writer without a Commit, so its destructor has to remove the
      // temporary file before the count below.
      platform::FileWriter writer(path, sync);
      ASSERT_TRUE(writer.Write("half a comm"));
    }
    std::string bytes;
    ASSERT_TRUE(platform::ReadFile(path, bytes));
    EXPECT_EQ(bytes, "host's file");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Root()), fs::directory_iterator()), 1);

    platform::FileWriter writer(path, sync);
    ASSERT_TRUE(writer.Write("hq"));
    ASSERT_TRUE(writer.Write("\r\n"));
    ASSERT_TRUE(platform::ReadFile(path, bytes));
    EXPECT_EQ(bytes, "host's file");
    ASSERT_TRUE(writer.Commit());
    ASSERT_TRUE(platform::ReadFile(path, bytes));
    EXPECT_EQ(bytes, "hq\r\n");
    // The writer is still alive here, so it is Commit, not the destructor, that leaves the target
    // alone in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Root()), fs::directory_iterator()), 1);
  }
}

TEST_F(Files, ExistsOnlyForRegularFiles) {
  const std::u16string file = dir_.Put(u"f.txt", "x");
  fs::create_directory(dir_.Root() / "sub");
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_FALSE(platform::IsDirectory(file));
  EXPECT_FALSE(platform::FileExists(u""));
  EXPECT_FALSE(platform::IsDirectory(u""));
  EXPECT_FALSE(platform::FileExists(dir_.Path(u"sub")));
  EXPECT_TRUE(platform::IsDirectory(dir_.Path(u"sub")));
  EXPECT_FALSE(platform::FileExists(dir_.Path(u"missing.txt")));
  EXPECT_FALSE(platform::IsDirectory(dir_.Path(u"missing")));
  // f.txt exists, so a check that passed this name on as a C string would stop at the NUL and
  // wrongly answer true.
  EXPECT_FALSE(platform::FileExists(file + std::u16string(1, u'\0')));
}

#ifndef _WIN32
TEST_F(Files, SymbolicLinksAreJudgedByTheirTarget) {
  const std::u16string file = dir_.Put(u"target.txt", "x");
  fs::create_directory(dir_.Root() / "sub");
  fs::create_symlink(fs::path(file), dir_.Root() / "to-file");
  fs::create_directory_symlink(dir_.Root() / "sub", dir_.Root() / "to-dir");
  // The link itself exists but its target was never made, so a test of the link alone would find
  // something.
  fs::create_symlink(dir_.Root() / "gone", dir_.Root() / "dangling");
  EXPECT_TRUE(platform::FileExists(dir_.Path(u"to-file")));
  EXPECT_FALSE(platform::FileExists(dir_.Path(u"to-dir")));
  EXPECT_FALSE(platform::FileExists(dir_.Path(u"dangling")));
}
#endif

TEST_F(Files, DeleteRemovesAFileAndRefusesTheRest) {
  const std::u16string file = dir_.Put(u"f.txt", "x");
  EXPECT_TRUE(platform::RemoveFile(file));
  EXPECT_FALSE(fs::exists(fs::path(file)));
  EXPECT_FALSE(platform::RemoveFile(file));  // now missing

  fs::create_directory(dir_.Root() / "sub");
  EXPECT_FALSE(platform::RemoveFile(u""));
  EXPECT_FALSE(platform::RemoveFile(dir_.Path(u"sub")));
  EXPECT_TRUE(fs::is_directory(dir_.Root() / "sub"));
  EXPECT_FALSE(platform::RemoveFile(dir_.Path(u"missing") + platform::PathSeparator() + u"f"));
}

#ifdef _WIN32
TEST_F(Files, DeleteFailsForAFileHeldOpenWithoutSharing) {
  const std::u16string file = dir_.Put(u"held.txt", "x");
  // Share mode 0 refuses other opens for reading, writing or deleting until the handle closes, so
  // ReadFile below has to come after CloseHandle.
  const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(file.c_str()), GENERIC_READ, 0,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(platform::RemoveFile(file));
  EXPECT_FALSE(platform::WriteFile(file, "y"));
  CloseHandle(h);
  EXPECT_TRUE(platform::FileExists(file));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFile(file, bytes));
  EXPECT_EQ(bytes, "x");
}

#endif

// A read-only file is neither replaced nor deleted, whoever runs the program.
TEST_F(Files, ReadOnlyFileIsNeitherReplacedNorDeleted) {
  const std::u16string file = dir_.Put(u"ro.dat", "old");
#ifdef _WIN32
  const auto* native = reinterpret_cast<const wchar_t*>(file.c_str());
  ASSERT_TRUE(SetFileAttributesW(native, FILE_ATTRIBUTE_READONLY));
#else
  // A POSIX rename needs write permission on the directory, not on the file it replaces, so the
  // refusal has to come from WriteFile looking at the file itself.
  fs::permissions(fs::path(file), fs::perms::owner_read | fs::perms::group_read);
#endif
  EXPECT_FALSE(platform::WriteFile(file, "new"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFile(file, bytes));
  EXPECT_EQ(bytes, "old");
#ifdef _WIN32
  // Checked on Windows only: POSIX unlink goes by the directory's permissions, not the file's.
  EXPECT_FALSE(platform::RemoveFile(file));
  EXPECT_TRUE(platform::FileExists(file));
  // Windows does not delete a read-only file, so the attribute is cleared before the directory is
  // done with.
  SetFileAttributesW(native, FILE_ATTRIBUTE_NORMAL);
#endif
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Root()), fs::directory_iterator()), 1);
}

#ifndef _WIN32
TEST_F(Files, ReadOnlyDirectoryRefusesWriteAndDelete) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  const std::u16string file = dir_.Put(u"f.dat", "old");
  // Read and execute still allow listing and lookup, so FileExists works below; adding or removing
  // an entry needs the missing write bit.
  fs::permissions(dir_.Root(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(platform::RemoveFile(file));
  EXPECT_FALSE(platform::WriteFile(dir_.Path(u"new.dat"), "x"));
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_FALSE(platform::FileExists(dir_.Path(u"new.dat")));
  // The checks above are EXPECT, not ASSERT, so a failed one still reaches this line and the
  // directory becomes writable again.
  fs::permissions(dir_.Root(), fs::perms::owner_all);
}
#endif

TEST(ProgramPath, NamesThisTestProgramInItsDirectory) {
  const std::u16string path = platform::ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(platform::FileExists(path));
  EXPECT_TRUE(fs::path(path).is_absolute());
  // stem() drops the extension, so one name matches with or without ".exe".
  EXPECT_EQ(fs::path(path).stem().string(), "platform_tests");
  const size_t cut = path.rfind(platform::PathSeparator());
  ASSERT_NE(cut, std::u16string::npos);
  // Cutting at the last separator leaves the folder: "/b/platform_tests" has it at 2, giving "/b".
  EXPECT_TRUE(platform::IsDirectory(path.substr(0, cut)));
}

}  // namespace
