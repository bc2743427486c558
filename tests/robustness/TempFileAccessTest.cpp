// JWC_TEMP.TXT that is missing, empty, a directory, unreadable or locked:
// nothing is read, and a whole run still ends normally with the rectangle
// wherever the file can be written.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <functional>
#include <string>

#include "RobustSupport.h"

namespace k418::test {
namespace {

using ui::memory::MemoryWindow;

// The rectangle of 30 × 20 at the lower-left corner with the default host attributes.
const std::string kDefaultRectangle =
    CrLf({"lg0", "ly0", "lc1", "lt1", "0 0 30 0", "30 0 30 20", "30 20 0 20", "0 20 0 0"});
const std::string kHostFile = CrLf({"hk 90", "lg3", "lc5", "ci 1 2 3"});

void OkWithValidSizes(MemoryWindow& w) {
  w.Type("Edit1", u"30");
  w.Type("Edit2", u"20");
  w.Click("Button1");
}

// How JWC_TEMP.TXT stands when the program starts.
struct Access {
  const char* name;
  std::function<void(const ProgramDir&)> prepare;
  bool rectangleWritten;  // whether OK can replace what stands there
};

const Access kAccesses[] = {
    {"missing", [](const ProgramDir&) {}, true},
    {"empty", [](const ProgramDir& d) { ProgramDir::Put(d.TempFile(), ""); }, true},
    {"directory", [](const ProgramDir& d) { fs::create_directory(d.TempFile()); }, false},
#ifndef _WIN32
    // A link is replaced by the file, as by any other program that saves.
    {"dangling link", [](const ProgramDir& d) { fs::create_symlink("nowhere", d.TempFile()); },
     true},
    {"link to itself",
     [](const ProgramDir& d) { fs::create_symlink("JWC_TEMP.TXT", d.TempFile()); }, true},
#endif
};

TEST(TempFileAccess, NothingIsReadAndTheModelStaysInitial) {
  for (const Access& a : kAccesses) {
    SCOPED_TRACE(a.name);
    ProgramDir dir;
    a.prepare(dir);
    TJGdata g;
    g.OpenTempFile(dir.TempFile().u16string());
    ExpectInitialModel(g);
  }
}

TEST(TempFileAccess, WholeRunWritesTheRectangleWhereItCanAndExitsZero) {
  for (const Access& a : kAccesses) {
    SCOPED_TRACE(a.name);
    ProgramDir dir;
    a.prepare(dir);
    auto app = dir.Run(OkWithValidSizes);  // expects exit code 0
    EXPECT_TRUE(app->Form().Closed());
    EXPECT_TRUE(app->Form().Messages().empty());
    if (a.rectangleWritten) {
      EXPECT_EQ(ProgramDir::Get(dir.TempFile()), kDefaultRectangle);
    } else {
      EXPECT_TRUE(fs::is_directory(dir.TempFile()));
    }
    EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"JWC_TEMP.TXT", "k418.dat"}));
  }
}

TEST(TempFileAccess, CancelLeavesNoFileWhereNoneWas) {
  ProgramDir dir;
  dir.Run([](MemoryWindow& w) {
    w.Type("Edit1", u"30");
    w.Type("Edit2", u"20");
    w.CloseBox();
  });
  EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"k418.dat"}));
}

#ifndef _WIN32
// Runs the rest of a scope as the user "nobody" when started as root, whom
// permissions do not stop; the directory and its files change owner first.
class Unprivileged {
 public:
  explicit Unprivileged(const fs::path& dir) {
    if (!RunningAsRoot()) {
      ok_ = true;
      return;
    }
    constexpr uid_t kNobody = 65534;
    bool owned = chown(dir.c_str(), kNobody, kNobody) == 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      owned = owned && lchown(e.path().c_str(), kNobody, kNobody) == 0;
    }
    switched_ = owned && setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    // The user must reach the directory through its parents.
    ok_ = switched_ && faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  }
  ~Unprivileged() {
    if (switched_) {
      EXPECT_EQ(seteuid(0), 0);
      EXPECT_EQ(setegid(0), 0);
    }
  }
  bool Ok() const { return ok_; }

 private:
  bool switched_ = false;
  bool ok_ = false;
};

// Files the program may not read. Write-only: OK replaces it with the
// rectangle. No permission at all: the file counts as read-only, so it is not
// replaced; the writer then deletes it, so the host finds no stale commands.
TEST(TempFileAccess, UnreadableFileIsNotReadAndRunEndsNormally) {
  struct Case {
    const char* name;
    fs::perms perms;
    bool rectangleWritten;
  };
  const Case cases[] = {
      {"write-only", fs::perms::owner_write, true},
      {"no permission", fs::perms::none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir dir;
    ProgramDir::Put(dir.TempFile(), kHostFile);
    fs::permissions(dir.TempFile(), c.perms);
    {
      Unprivileged user(dir.Dir());
      if (!user.Ok()) GTEST_SKIP() << "running as root and cannot become another user";
      {
        TJGdata g;
        EXPECT_FALSE(g.OpenTempFile(dir.TempFile().u16string()));
        ExpectInitialModel(g);
      }
      dir.Run(OkWithValidSizes);
    }
    if (c.rectangleWritten) {
      EXPECT_EQ(ProgramDir::Get(dir.TempFile()), kDefaultRectangle);
      EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"JWC_TEMP.TXT", "k418.dat"}));
    } else {
      EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"k418.dat"}));
    }
  }
}
#else
// A file another program holds open without sharing: nothing is read; OK
// cannot replace or delete it, so it stays as it was and no temporary is left.
TEST(TempFileAccess, LockedFileIsNotReadAndStaysUnchanged) {
  ProgramDir dir;
  ProgramDir::Put(dir.TempFile(), kHostFile);
  const HANDLE lock = CreateFileW(dir.TempFile().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  {
    TJGdata g;
    EXPECT_FALSE(g.OpenTempFile(dir.TempFile().u16string()));
    ExpectInitialModel(g);
  }
  dir.Run(OkWithValidSizes);
  CloseHandle(lock);
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()), kHostFile);
  EXPECT_EQ(Listing(dir.Dir()), (std::set<std::string>{"JWC_TEMP.TXT", "k418.dat"}));
}
#endif

}  // namespace
}  // namespace k418::test
