// A durable write survives a power cut after it returns: the data is synced
// before the rename, and the folder after it, so that the rename itself is on
// the disk. fsync is interposed in this test program to watch the calls.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Platform.h"

namespace {

struct SyncCall {
  std::string path;
  bool folder;
  std::string target;  // the target's content at the time
};

std::mutex syncMutex;
std::vector<SyncCall>* syncLog = nullptr;  // recording when set
std::string syncTarget;

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  {
    const std::lock_guard<std::mutex> lock(syncMutex);
    if (syncLog != nullptr) {
      char buf[PATH_MAX];
      const std::string link = "/proc/self/fd/" + std::to_string(fd);
      const ssize_t n = readlink(link.c_str(), buf, sizeof buf);
      struct stat st;
      const bool folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
      std::string target;
      platform::ReadFile(platform::FromUtf8(syncTarget), target);
      syncLog->push_back({n > 0 ? std::string(buf, static_cast<size_t>(n)) : "", folder, target});
    }
  }
  return real(fd);
}

namespace {

std::vector<SyncCall> Record(const std::u16string& target, platform::FileWriter::Sync sync,
                             const std::string& bytes) {
  std::vector<SyncCall> log;
  {
    const std::lock_guard<std::mutex> lock(syncMutex);
    syncTarget = platform::ToUtf8(target);
    syncLog = &log;
  }
  platform::FileWriter writer(target, sync);
  const bool ok = writer.Write(bytes) && writer.Commit();
  {
    const std::lock_guard<std::mutex> lock(syncMutex);
    syncLog = nullptr;
  }
  EXPECT_TRUE(ok);
  return log;
}

TEST(FileWriter, DurableWriteSyncsTheFolderAfterTheRename) {
  TempDir dir;
  const std::u16string target = dir.Put(u"k418.dat", "old");
  std::string folder = platform::ToUtf8(dir.Root().u16string());
  char real[PATH_MAX];
  if (realpath(folder.c_str(), real) != nullptr) folder = real;

  const std::vector<SyncCall> log = Record(target, platform::FileWriter::Sync::kToDisk, "new");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_FALSE(log[0].folder);  // the temporary file's data, before the rename
  EXPECT_EQ(log[0].target, "old");
  EXPECT_TRUE(log[1].folder);  // then the folder, once the name points at it
  EXPECT_EQ(log[1].path, folder);
  EXPECT_EQ(log[1].target, "new");

  // The exchange file is read at once and never kept: nothing is forced.
  EXPECT_TRUE(Record(target, platform::FileWriter::Sync::kCache, "hq\r\n").empty());
}

}  // namespace
#endif
