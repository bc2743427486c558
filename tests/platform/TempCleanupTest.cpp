// The temporary files of saves that were killed before they could rename
// them, and what a failing save that was killed had set aside: the next save
// in that folder removes them, and never a file that a save still holds, in
// this process or another, nor a file of another naming (an earlier version's
// writers took no lock).
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/Platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kChildVariable[] = "K418_CHILD_SAVE";
constexpr char kStepVariable[] = "K418_CHILD_STEP";

bool Exists(const std::u16string& path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

// Waits up to half a minute (a program starting under wine takes a while).
bool WaitFor(const std::u16string& path) {
  for (int i = 0; i < 3000; ++i) {
    if (Exists(path)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// A save in another process: this test program started again with
// K418_CHILD_SAVE set to a target. It opens a writer on the target and
// writes, tells so with the file <target>.ready, and commits once the file
// <target>.go stands there; its exit code says whether the commit worked.
// With K418_CHILD_STEP set ("named" or "aside") it fails instead and deletes
// the old file; when it reaches that step of setting the old file aside, it
// makes the file <target>.step and waits to be killed.
class ChildSave : public testing::Environment {
 public:
  void SetUp() override {
#ifdef _WIN32
    const wchar_t* target = _wgetenv(L"K418_CHILD_SAVE");
    if (target == nullptr) return;
    const std::u16string path(reinterpret_cast<const char16_t*>(target));
#else
    const char* target = std::getenv(kChildVariable);
    if (target == nullptr) return;
    const std::u16string path = platform::FromUtf8(target);
#endif
    platform::FileWriter writer(path);
    if (!writer.Write("child's file")) std::_Exit(2);
    std::ofstream(fs::path(path + u".ready")) << "ready";
    if (!WaitFor(path + u".go")) std::_Exit(3);
    if (const char* step = std::getenv(kStepVariable)) {
      using platform::hooks::WriterStep;
      platform::hooks::OnWriterStep(
          std::string_view(step) == "named" ? WriterStep::kAsideNamed : WriterStep::kSetAside,
          [path] {
            std::ofstream(fs::path(path + u".step")) << "step";
            std::this_thread::sleep_for(60s);
            std::_Exit(4);
          });
      std::_Exit(writer.DeleteOldFile() ? 0 : 1);
    }
    std::_Exit(writer.Commit() ? 0 : 1);
  }
};
testing::Environment* const childSave = testing::AddGlobalTestEnvironment(new ChildSave);

// The child save, started and waited for, or killed. With a step, it is a
// failing save that stops there.
class Child {
 public:
  explicit Child(const std::u16string& target, const char* step = nullptr) : target_(target) {
    const std::u16string self = platform::ProgramPath();
#ifdef _WIN32
    const auto* wide = reinterpret_cast<const wchar_t*>(target.c_str());
    SetEnvironmentVariableW(L"K418_CHILD_SAVE", wide);
    if (step != nullptr) SetEnvironmentVariableA(kStepVariable, step);
    std::wstring command = L"\"" + std::wstring(self.begin(), self.end()) + L"\"";
    // Its test program's own output goes nowhere.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION info{};
    started_ = CreateProcessW(reinterpret_cast<const wchar_t*>(self.c_str()), command.data(),
                              nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    SetEnvironmentVariableW(L"K418_CHILD_SAVE", nullptr);
    SetEnvironmentVariableA(kStepVariable, nullptr);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (started_) {
      CloseHandle(info.hThread);
      process_ = info.hProcess;
    }
#else
    const std::string program = platform::ToUtf8(self);
    setenv(kChildVariable, platform::ToUtf8(target).c_str(), 1);
    if (step != nullptr) setenv(kStepVariable, step, 1);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;  // its test program's own output goes nowhere
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    started_ = posix_spawn(&pid_, program.c_str(), &quiet, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    unsetenv(kChildVariable);
    unsetenv(kStepVariable);
#endif
  }
  ~Child() {
    if (started_) Kill();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Whether it started and has its writer open.
  bool Ready() const {
    return started_ && WaitFor(target_ + u".ready");
  }

  void Kill() {
#ifdef _WIN32
    TerminateProcess(process_, 9);
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
#else
    kill(pid_, SIGKILL);
    int status;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
#endif
    started_ = false;
  }

  // Lets a failing save go on: true once it has reached its step (it then
  // waits there to be killed), false when it has ended without (ExitCode).
  bool GoUntilStep() {
    std::ofstream(fs::path(target_ + u".go")) << "go";
    for (int i = 0; i < 3000; ++i) {
      if (Exists(target_ + u".step")) return true;
      if (Ended()) return false;
      std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "the child save neither reached its step nor ended";
    return false;
  }
  int ExitCode() const { return code_; }

  // Lets it commit; its exit code (0: committed).
  int Finish() {
    std::ofstream(fs::path(target_ + u".go")) << "go";
    int code = -1;
#ifdef _WIN32
    WaitForSingleObject(process_, INFINITE);
    DWORD exit = 0;
    if (GetExitCodeProcess(process_, &exit)) code = static_cast<int>(exit);
    CloseHandle(process_);
#else
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) code = WEXITSTATUS(status);
#endif
    started_ = false;
    return code;
  }

 private:
  // Whether it has ended; its exit code is then in code_.
  bool Ended() {
    if (!started_) return true;
#ifdef _WIN32
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) return false;
    DWORD exit = 0;
    if (GetExitCodeProcess(process_, &exit)) code_ = static_cast<int>(exit);
    CloseHandle(process_);
#else
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    if (WIFEXITED(status)) code_ = WEXITSTATUS(status);
#endif
    started_ = false;
    return true;
  }

  std::u16string target_;
  bool started_ = false;
  int code_ = -1;
#ifdef _WIN32
  HANDLE process_ = nullptr;
#else
  pid_t pid_ = 0;
#endif
};

// The names in the folder that begin as temporary files do.
std::set<std::string> TempNames(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.Root())) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("~k418")) names.insert(name);
  }
  return names;
}

std::string Get(const std::u16string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFile(path, bytes));
  return bytes;
}

// A save killed before its rename leaves its temporary file; the next save
// in that folder, of any file, removes it.
TEST(TempCleanup, NextSaveRemovesWhatAKilledSaveLeft) {
  TempDir dir;
  const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
  {
    Child child(target);
    ASSERT_TRUE(child.Ready());
    child.Kill();
  }
  ASSERT_EQ(TempNames(dir).size(), 1u);
  ASSERT_TRUE(platform::WriteFile(dir.Path(u"k418.dat"), "settings"));
  EXPECT_EQ(TempNames(dir), std::set<std::string>{});
  EXPECT_EQ(Get(target), "host's file");
  EXPECT_EQ(Get(dir.Path(u"k418.dat")), "settings");
}

// Only files of the naming that today's writers give the files they lock
// go, and only files: a name one character longer or with a character that
// naming never uses, a folder, a second name of another file, and the naming
// of earlier versions (whose writers took no lock) stay.
TEST(TempCleanup, OnlyTheTemporaryFilesOwnNamingIsRemoved) {
  TempDir dir;
  const std::u16string other = dir.Put(u"other.txt", "another file");
  for (const char16_t* name : {u"~k418_abc012", u"~k418_000000", u"~k418_vvvvvv"}) {
    dir.Put(name, "left by a killed save");
  }
  const std::set<std::string> kept = {"~k418_abc0123", "~k418_abc01w", "~k418_folder",
                                      "~k418_linked",  "~k418abc0123", "~k4180000000"};
  for (const char16_t* name :
       {u"~k418_abc0123", u"~k418_abc01w", u"~k418abc0123", u"~k4180000000"}) {
    dir.Put(name, "x");
  }
  fs::create_directory(dir.Root() / "~k418_folder");
  fs::create_hard_link(fs::path(other), dir.Root() / "~k418_linked");
  ASSERT_TRUE(platform::WriteFile(dir.Path(u"JWC_TEMP.TXT"), "new"));
  EXPECT_EQ(TempNames(dir), kept);
  EXPECT_EQ(Get(other), "another file");
}

// A save of an earlier version of the library, which takes no lock, names
// its temporary file "~k418" and seven characters. A save of today in the
// same folder leaves it alone, so that the earlier save's rename still puts
// it in place. It stands written and closed, as in the moment before that
// rename, when the earlier writer held it in no way at all.
TEST(TempCleanup, EarlierVersionsTemporaryFileIsLeftAlone) {
  TempDir dir;
  const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
  const std::u16string theirs = dir.Put(u"~k418q0v3a9k", "earlier save's file");
  ASSERT_TRUE(platform::WriteFile(dir.Path(u"k418.dat"), "settings"));
  std::error_code renamed;
  fs::rename(fs::path(theirs), fs::path(target), renamed);
  EXPECT_FALSE(renamed) << renamed.message();
  EXPECT_EQ(Get(target), "earlier save's file");
  EXPECT_EQ(TempNames(dir), std::set<std::string>{});
}

// A failing save is killed while it sets the old file aside (Windows sets
// nothing aside: it deletes the old file through a handle that it has
// checked to be that file). The next save in the folder removes what it
// left; the host's file is still there, whole, or gone.
TEST(TempCleanup, NextSaveRemovesWhatAKilledSaveSetAside) {
  struct Case {
    const char* name;
    const char* step;
    bool hostFileStays;  // when killed there
  };
  const Case cases[] = {
      {"killed with the name made", "named", true},
      {"killed with the old file set aside", "aside", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
    Child child(target, c.step);
    ASSERT_TRUE(child.Ready());
    const bool reached = child.GoUntilStep();
#ifdef _WIN32
    EXPECT_FALSE(reached);
#else
    EXPECT_TRUE(reached);
#endif
    if (reached) {
      child.Kill();
      EXPECT_EQ(Exists(target), c.hostFileStays);
      if (c.hostFileStays) {
        EXPECT_EQ(Get(target), "host's file");
      }
    } else {
      EXPECT_EQ(child.ExitCode(), 0);
      EXPECT_FALSE(Exists(target));
    }
    ASSERT_TRUE(platform::WriteFile(dir.Path(u"k418.dat"), "settings"));
    EXPECT_EQ(TempNames(dir), std::set<std::string>{});
  }
}

// Save A fails after save B has put its file in the host's file's place and
// reported success: A leaves B's file alone, and never moves it aside, so
// that a kill at that moment cannot take it either.
TEST(TempCleanup, FailedSaveLeavesAnotherSavesFileEvenWhenKilled) {
  for (const char* step : {"named", "aside"}) {
    SCOPED_TRACE(step);
    TempDir dir;
    const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
    Child child(target, step);
    ASSERT_TRUE(child.Ready());
    ASSERT_TRUE(platform::WriteFile(target, "another save's file"));
    if (child.GoUntilStep()) {
      ADD_FAILURE() << "the failing save went on to set a file aside";
      child.Kill();
    } else {
      EXPECT_EQ(child.ExitCode(), 0);
    }
    EXPECT_EQ(Get(target), "another save's file");
    ASSERT_TRUE(platform::WriteFile(dir.Path(u"k418.dat"), "settings"));
    EXPECT_EQ(TempNames(dir), std::set<std::string>{});
  }
}

#ifndef _WIN32
// What a failing save has set aside is a file that a live save holds: the
// removal of left-overs by the saves that begin meanwhile, in another process
// and in this one, leaves it, and the failing save then deletes it.
TEST(TempCleanup, LiveSaveKeepsWhatItSetAside) {
  TempDir dir;
  const std::u16string target = dir.Put(u"JWC_TEMP.TXT", "host's file");
  platform::FileWriter failing(target);
  ASSERT_TRUE(failing.Write("half"));
  std::set<std::string> during;
  std::optional<Child> child;
  bool kept = false;
  platform::hooks::OnWriterStep(platform::hooks::WriterStep::kSetAside, [&] {
    during = TempNames(dir);
    ASSERT_EQ(during.size(), 1u);
    child.emplace(dir.Path(u"k418.dat"));
    ASSERT_TRUE(child->Ready());
    { const platform::FileWriter other(dir.Path(u"other.txt")); }
    kept = TempNames(dir).count(*during.begin()) == 1;
  });
  const bool deleted = failing.DeleteOldFile();
  platform::hooks::OnWriterStep(platform::hooks::WriterStep::kSetAside, nullptr);
  ASSERT_TRUE(child.has_value());
  EXPECT_TRUE(kept);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(Exists(target));
  EXPECT_EQ(child->Finish(), 0);
  EXPECT_EQ(Get(dir.Path(u"k418.dat")), "child's file");
  EXPECT_EQ(TempNames(dir), std::set<std::string>{});
}
#endif

// A writer that is still open, in this process or in another, keeps its
// temporary file through other saves in the folder, and commits.
TEST(TempCleanup, LiveWritersKeepTheirTemporaryFiles) {
  TempDir dir;
  const std::u16string mine = dir.Path(u"k418.dat"), theirs = dir.Put(u"JWC_TEMP.TXT", "host's");
  Child child(theirs);
  ASSERT_TRUE(child.Ready());
  platform::FileWriter writer(mine);
  ASSERT_TRUE(writer.Write("this process's file"));
  const std::set<std::string> live = TempNames(dir);
  ASSERT_EQ(live.size(), 2u);
  for (int save = 0; save < 3; ++save) {
    ASSERT_TRUE(platform::WriteFile(dir.Path(u"another.txt"), "x"));
    EXPECT_EQ(TempNames(dir), live);
  }
  EXPECT_TRUE(writer.Commit());
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(Get(mine), "this process's file");
  EXPECT_EQ(Get(theirs), "child's file");
  EXPECT_EQ(TempNames(dir), std::set<std::string>{});
}

// Saves of several files in one folder at once, each removing left-overs as
// it begins: none takes another's temporary file, at its creation or at its
// rename, so every save succeeds and none leaves a file behind.
TEST(TempCleanup, SavesAtOnceInOneFolderAllSucceed) {
  TempDir dir;
  constexpr int kWriters = 4, kSaves = 400;
  std::atomic<int> ready{0}, failed{0};
  auto save = [&](int w) {
    const std::u16string target = dir.Path(u"file" + std::u16string(1, u'0' + w) + u".txt");
    ++ready;
    while (ready < kWriters) std::this_thread::yield();
    for (int i = 0; i < kSaves; ++i) {
      platform::FileWriter writer(target, platform::FileWriter::Sync::kCache);
      if (!writer.Write(std::to_string(i)) || !writer.Commit()) ++failed;
    }
  };
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) threads.emplace_back(save, w);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(TempNames(dir), std::set<std::string>{});
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_EQ(Get(dir.Path(u"file" + std::u16string(1, u'0' + w) + u".txt")),
              std::to_string(kSaves - 1));
  }
}

}  // namespace
