// The file writer's temporary file and the file it replaces: whatever stands
// at a temporary name is never written through, the name fits wherever the
// target's does, the old file's permissions or attributes stay, concurrent
// writers each leave a whole file, and a writer that fails deletes only the
// old file, never another writer's.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/Platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using Sync = platform::FileWriter::Sync;

std::string Get(const std::u16string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFile(path, bytes));
  return bytes;
}

size_t Entries(const TempDir& dir) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(dir.Root()), fs::directory_iterator()));
}

// A link, or a folder, planted at the name the next temporary file takes (by
// the test hook) and at the fixed name earlier writers used.
TEST(FileWriter, WhatStandsAtTheTemporaryNameIsNeitherWrittenNorInTheWay) {
  struct Case {
    const char* name;
    void (*plant)(const fs::path& victim, const fs::path& at);
  };
  const Case cases[] = {
      {"hard link", [](const fs::path& v, const fs::path& at) { fs::create_hard_link(v, at); }},
#ifndef _WIN32
      {"symbolic link", [](const fs::path& v, const fs::path& at) { fs::create_symlink(v, at); }},
#endif
      {"folder", [](const fs::path&, const fs::path& at) { fs::create_directory(at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::u16string victim = dir.Put(u"victim.txt", "another file");
    const std::u16string target = dir.Put(u"k418.dat", "old settings");
    for (const char16_t* name : {u"~k418planted", u"k418.dat.k418tmp"}) {
      c.plant(fs::path(victim), fs::path(dir.Path(name)));
    }
    platform::hooks::SetNextTempName(u"~k418planted");
    EXPECT_TRUE(platform::WriteFile(target, "new settings"));
    platform::hooks::SetNextTempName(u"");
    EXPECT_EQ(Get(target), "new settings");
    EXPECT_EQ(Get(victim), "another file");
    EXPECT_TRUE(fs::exists(fs::symlink_status(fs::path(dir.Path(u"~k418planted")))));
    EXPECT_EQ(Entries(dir), 4u);  // nothing left behind, nothing removed
  }
}

// While the writer is open, its temporary file stands beside the target under
// a name no longer than "JWC_TEMP.TXT", so that it fits wherever the target's
// full path does (Windows limits whole paths).
TEST(FileWriter, TemporaryFileIsShortAndBesideTheTarget) {
  TempDir dir;
  for (const char16_t* name : {u"JWC_TEMP.TXT", u"k418.dat", u"a"}) {
    SCOPED_TRACE(platform::ToUtf8(name));
    platform::FileWriter writer(dir.Path(name));
    ASSERT_TRUE(writer.Write("x"));
    ASSERT_EQ(Entries(dir), 1u);
    const fs::path temp = fs::directory_iterator(dir.Root())->path();
    EXPECT_LE(temp.filename().u16string().size(), 12u);
    EXPECT_NE(temp.filename().u16string(), name);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Get(dir.Path(name)), "x");
    fs::remove(fs::path(dir.Path(name)));
  }
}

// The temporary name is short whatever the target's: a name near the file
// system's limit of 255 characters is written, not refused.
TEST(FileWriter, LongTargetNameIsWritten) {
  TempDir dir;
  const std::u16string target = dir.Path(std::u16string(247, u'k') + u".dat");
  ASSERT_TRUE(platform::WriteFile(target, "first"));
  ASSERT_TRUE(platform::WriteFile(target, "second"));
  EXPECT_EQ(Get(target), "second");
  EXPECT_EQ(Entries(dir), 1u);
}

#ifndef _WIN32
TEST(FileWriter, ReplacedFileKeepsItsPermissions) {
  for (const mode_t mode : {0600, 0640, 0604, 0700, 0660}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const std::u16string target = dir.Put(u"k418.dat", "old");
    const std::string native = platform::ToUtf8(target);
    ASSERT_EQ(chmod(native.c_str(), mode), 0);
    for (const Sync sync : {Sync::kToDisk, Sync::kCache}) {
      platform::FileWriter writer(target, sync);
      ASSERT_TRUE(writer.Write("new"));
      ASSERT_TRUE(writer.Commit());
      struct stat st;
      ASSERT_EQ(stat(native.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode);
      EXPECT_EQ(Get(target), "new");
    }
  }
}
#else
// ReplaceFileW keeps the replaced file's attributes (and security settings).
TEST(FileWriter, ReplacedFileKeepsItsAttributes) {
  TempDir dir;
  const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "old");
  const auto* native = reinterpret_cast<const wchar_t*>(target.c_str());
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(native, kept));
  ASSERT_TRUE(platform::WriteFile(target, "new"));
  EXPECT_EQ(GetFileAttributesW(native) & kept, kept);
  EXPECT_EQ(Get(target), "new");
  SetFileAttributesW(native, FILE_ATTRIBUTE_NORMAL);
}
#endif

// Writers that run at the same time each write a temporary file of their own;
// the last to commit wins, and the file is always one writer's, whole.
TEST(FileWriter, WritersAtOnceLeaveOneWholeFile) {
  TempDir dir;
  const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
  std::string contents[2];
  for (int w = 0; w < 2; ++w) {
    for (int i = 0; i < 20000; ++i)
      contents[w] += std::to_string(w) + " " + std::to_string(i) + "\r\n";
  }
  for (const Sync sync : {Sync::kCache, Sync::kToDisk}) {
    const int rounds = sync == Sync::kCache ? 100 : 20;
    for (int round = 0; round < rounds; ++round) {
      std::atomic<int> ready{0};
      bool ok[2] = {false, false};
      auto write = [&](int w) {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        platform::FileWriter writer(target, sync);
        const std::string& bytes = contents[w];
        bool good = true;
        for (size_t at = 0; at < bytes.size(); at += 4096) {
          good = good && writer.Write(std::string_view(bytes).substr(at, 4096));
        }
        ok[w] = good && writer.Commit();
      };
      std::thread a(write, 0), b(write, 1);
      a.join();
      b.join();
      ASSERT_TRUE(ok[0] && ok[1]) << round;
      const std::string got = Get(target);
      ASSERT_TRUE(got == contents[0] || got == contents[1]) << round << ": " << got.size();
      ASSERT_EQ(Entries(dir), 1u) << round;
    }
  }
}

// A writer that fails deletes the file that stood there when it began (the
// host must not carry out a stale file), but not a file that another writer
// has put there since, nor one where nothing stood; in each case no old file
// stays, and it says so.
TEST(FileWriter, FailedWriterDeletesOnlyTheOldFile) {
  TempDir dir;
  const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
  {
    platform::FileWriter failing(target);
    ASSERT_TRUE(failing.Write("half"));
    ASSERT_TRUE(platform::WriteFile(target, "another writer's file"));
    EXPECT_TRUE(failing.DeleteOldFile());
  }
  EXPECT_EQ(Get(target), "another writer's file");
  EXPECT_EQ(Entries(dir), 1u);
  {
    platform::FileWriter failing(target);
    EXPECT_TRUE(failing.DeleteOldFile());
  }
  EXPECT_FALSE(platform::FileExists(target));
  EXPECT_EQ(Entries(dir), 0u);
  {
    platform::FileWriter failing(target);  // nothing stands there
    ASSERT_TRUE(platform::WriteFile(target, "another writer's file"));
    EXPECT_TRUE(failing.DeleteOldFile());
  }
  EXPECT_EQ(Get(target), "another writer's file");
  EXPECT_EQ(Entries(dir), 1u);
}

// Renames refused (a full folder, a file system that takes none) while
// deleting still works: the writer cannot put its file in place, and still
// deletes the old one.
TEST(FileWriter, FailedRenameStillDeletesTheOldFile) {
  struct Renames {
    Renames() { platform::hooks::FailRenames(true); }
    ~Renames() { platform::hooks::FailRenames(false); }
  };
  for (const Sync sync : {Sync::kCache, Sync::kToDisk}) {
    TempDir dir;
    const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
    const Renames refused;
    platform::FileWriter failing(target, sync);
    ASSERT_TRUE(failing.Write("new"));
    EXPECT_FALSE(failing.Commit());
    EXPECT_TRUE(failing.DeleteOldFile());
    EXPECT_FALSE(platform::FileExists(target));
    EXPECT_EQ(Entries(dir), 0u);
  }
}

#ifndef _WIN32
// A save of an earlier version, which takes no lock, renames its file in
// place just before a failing save sets the old file aside: the failing save
// moves that file, finds it is not the old one and puts it back.
TEST(FileWriter, FileRenamedInPlaceWhileTheOldOneIsSetAsideGoesBack) {
  TempDir dir;
  const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
  const std::u16string theirs = dir.Put(u"~k418q0v3a9k", "earlier save's file");
  platform::FileWriter failing(target);
  ASSERT_TRUE(failing.Write("half"));
  platform::hooks::OnWriterStep(platform::hooks::WriterStep::kAsideNamed,
                                [&] { fs::rename(fs::path(theirs), fs::path(target)); });
  const bool deleted = failing.DeleteOldFile();
  platform::hooks::OnWriterStep(platform::hooks::WriterStep::kAsideNamed, nullptr);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(Get(target), "earlier save's file");
  EXPECT_EQ(Entries(dir), 1u);
}
#else
// An old file that another program holds open without letting it be deleted
// stays: the writer says so, and leaves no file of its own.
TEST(FileWriter, OldFileThatCannotGoIsReported) {
  TempDir dir;
  const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
  const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(target.c_str()), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    platform::FileWriter failing(target);
    ASSERT_TRUE(failing.Write("half"));
    EXPECT_FALSE(failing.DeleteOldFile());
  }
  CloseHandle(held);
  EXPECT_EQ(Get(target), "host's file");
  EXPECT_EQ(Entries(dir), 1u);
}
#endif

}  // namespace
