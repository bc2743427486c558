// A program directory that stops taking new files while the dialog is open,
// and a disk that fills up: the run still ends with exit code 0, and the
// directory holds either the old files or complete new ones, never a partial
// file or the writer's temporary.
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/resource.h>

#include <csignal>
#endif

#include <memory>
#include <optional>
#include <string>

#include "RobustSupport.h"

namespace k418::test {
namespace {

using ui::memory::MemoryWindow;

const std::string kHostFile = CrLf({"hk 30", "lg2", "ly3", "lc4", "ci 0 0 5"});
const std::string kSettings = kBom + CrLf({"120", "80", "30", "20", "4"});

// Makes the program directory refuse writes: the directory itself on POSIX,
// the files in it (marked read-only) on Windows, whose writer refuses them.
class DirectoryLock {
 public:
  explicit DirectoryLock(const ProgramDir& dir) {
#ifdef _WIN32
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.Dir())) files.push_back(e.path());
    files_.emplace(std::move(files));
    ready_ = true;
#else
    dir_.emplace(dir.Dir());
    ready_ = dir_->Ready();
#endif
  }
  bool Ready() const {
    return ready_;
  }

 private:
  std::optional<ReadOnlyDir> dir_;
  std::optional<ReadOnlyFiles> files_;
  bool ready_ = false;
};

// What the user does in the dialog: new sizes, then OK or the close box.
void TypeAndLeave(MemoryWindow& w, bool ok) {
  w.Clear("Edit1");
  w.Type("Edit1", u"44");
  w.Type("Edit2", u"5");
  if (ok) {
    w.Click("Button1");
  } else {
    w.CloseBox();
  }
}

// The folder takes no new file: files that are there and may be written are
// written in place, as in a writable folder (POSIX); files marked read-only
// (Windows) stay as they were. Nothing is created or removed.
TEST(ReadOnlyProgramDir, RunWritesOnlyFilesThatAreThereAndExitsZero) {
  struct Case {
    const char* name;
    bool hostFile, settings;
    bool ok;  // OK with valid sizes, else the close box
  };
  const Case cases[] = {
      {"host file and settings, OK", true, true, true},
      {"host file and settings, close box", true, true, false},
#ifndef _WIN32
      // On Windows only existing files can be marked read-only.
      {"no host file, OK", false, true, true},
      {"no settings file, OK", true, false, true},
      {"empty directory, OK", false, false, true},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same run in a writable folder tells what each file becomes.
    ProgramDir writable;
    if (c.hostFile) ProgramDir::Put(writable.TempFile(), kHostFile);
    if (c.settings) ProgramDir::Put(writable.DatFile(), kSettings);
    writable.Run([&](MemoryWindow& w) { TypeAndLeave(w, c.ok); });

    ProgramDir dir;
    if (c.hostFile) ProgramDir::Put(dir.TempFile(), kHostFile);
    if (c.settings) ProgramDir::Put(dir.DatFile(), kSettings);
    const std::set<std::string> before = Listing(dir.Dir());

    std::unique_ptr<DirectoryLock> lock;
    bool locked = false;
    std::u16string shownWidth;
    auto app = dir.Run([&](MemoryWindow& w) {
      shownWidth = w.Text("Edit1");
      lock = std::make_unique<DirectoryLock>(dir);  // read-only from here on
      locked = lock->Ready();
      TypeAndLeave(w, c.ok);
    });  // expects exit code 0
    lock.reset();
    if (!locked) GTEST_SKIP() << "neither chmod nor chattr makes a directory read-only here";

    EXPECT_TRUE(app->Form().Closed());
    EXPECT_TRUE(app->Form().Messages().empty());
    EXPECT_EQ(shownWidth, c.settings ? u"30" : u"");  // read before the lock
    EXPECT_EQ(Listing(dir.Dir()), before);
#ifdef _WIN32
    if (c.hostFile) {
      EXPECT_EQ(ProgramDir::Get(dir.TempFile()), kHostFile);
    }
    if (c.settings) {
      EXPECT_EQ(ProgramDir::Get(dir.DatFile()), kSettings);
    }
#else
    if (c.hostFile) {
      EXPECT_EQ(ProgramDir::Get(dir.TempFile()), ProgramDir::Get(writable.TempFile()));
      EXPECT_EQ(ProgramDir::Get(dir.TempFile()) == kHostFile, !c.ok);
    }
    if (c.settings) {
      EXPECT_EQ(ProgramDir::Get(dir.DatFile()), ProgramDir::Get(writable.DatFile()));
      EXPECT_NE(ProgramDir::Get(dir.DatFile()), kSettings);
    }
#endif
  }
}

// The same directory, writable again: the next run works as usual.
TEST(ReadOnlyProgramDir, NextRunAfterTheDirectoryIsWritableAgainWritesAsUsual) {
  ProgramDir dir;
  ProgramDir::Put(dir.TempFile(), kHostFile);
  ProgramDir::Put(dir.DatFile(), kSettings);
  {
    DirectoryLock lock(dir);
    if (!lock.Ready()) GTEST_SKIP() << "neither chmod nor chattr makes a directory read-only here";
    dir.Run([](MemoryWindow& w) { w.Click("Button1"); });
  }
  dir.Run([](MemoryWindow& w) { w.Click("Button1"); });
  // 30 x 20 at the centre, turned by 30 degrees, with the host's attributes.
  const std::vector<std::u16string> lines = FileLines(dir.TempFile());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::u16string>{u"lg2", u"ly3", u"lc4", u"lt1"}));
  EXPECT_TRUE(MalformedLines(lines).empty());
  EXPECT_EQ(ProgramDir::Get(dir.DatFile()), kSettings);
}

#ifndef _WIN32
// The exchange file in a folder that takes no new file is written in place.
// A save that must fail cannot delete it there: it is emptied, so that the
// host finds no stale commands.
TEST(ReadOnlyProgramDir, ExchangeFileIsWrittenInPlaceOrEmptied) {
  ProgramDir dir;
  ProgramDir::Put(dir.TempFile(), kHostFile);
  ReadOnlyDir lock(dir.Dir());
  if (!lock.Ready()) GTEST_SKIP() << "neither chmod nor chattr makes a directory read-only here";
  TJGdata g;
  g.S_Init();
  g.S_Line(0, 0, 1, 1);
  EXPECT_TRUE(g.SaveTempFile(dir.TempFile().u16string()));
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()), "0 0 1 1\r\n");
  JwwGaibu::TJGdataPeer::incomplete_(g) = true;  // as after a failed allocation
  EXPECT_FALSE(g.SaveTempFile(dir.TempFile().u16string()));
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()), "");
  EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"JWC_TEMP.TXT"}));
}
#endif

#ifdef __linux__
// Limits the size of files this process writes, as a full disk would; writes
// beyond it fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  bool Ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
  bool ok_ = false;
};

// A disk that fills while the file is written: the writer's temporary goes,
// and the old file is deleted so that the host finds no stale commands.
TEST(FullDisk, LargeBufferFailsMidwayAndLeavesNeitherPartNorTemporary) {
  ProgramDir dir;
  ProgramDir::Put(dir.TempFile(), kHostFile);
  TJGdata g;
  for (int i = 0; i < 40000; ++i) g.S_Line(i, 0, i, 1);  // about 500 KB
  bool written = true;
  bool limited = false;
  {
    FileSizeLimit limit(128 * 1024);
    limited = limit.Ok();
    written = g.SaveTempFile(dir.TempFile().u16string());
  }
  ASSERT_TRUE(limited);
  EXPECT_FALSE(written);
  EXPECT_TRUE(Listing(dir.Dir()).empty());
  // With room again the same buffer is written whole.
  ASSERT_TRUE(g.SaveTempFile(dir.TempFile().u16string()));
  EXPECT_EQ(FileLines(dir.TempFile()).size(), 40000u);
}

TEST(FullDisk, WholeRunEndsNormallyWithoutPartialFiles) {
  ProgramDir dir;
  ProgramDir::Put(dir.TempFile(), kHostFile);
  ProgramDir::Put(dir.DatFile(), kSettings);
  auto app = std::make_unique<ui::memory::MemoryApplication>();
  app->SetScript([](MemoryWindow& w) { w.Click("Button1"); });
  int exitCode = -1;
  {
    FileSizeLimit limit(16);  // smaller than either file
    ASSERT_TRUE(limit.Ok());
    exitCode = RunProgram(*app, dir.ProgramPath());
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(app->Form().Closed());
  // Neither file could be written: the host's file is gone, the settings
  // stay as they were, nothing half-written remains.
  EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"k418.dat"}));
  EXPECT_EQ(ProgramDir::Get(dir.DatFile()), kSettings);
}
#endif

}  // namespace
}  // namespace k418::test
