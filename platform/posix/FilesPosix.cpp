// Files and the program path on POSIX; paths are passed to the system as UTF-8.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/auxv.h>
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/Platform.h"
#include "platform/common/Internal.h"

namespace platform {

namespace {

// The path as UTF-8; false for an empty path or one holding NUL.
bool NativePath(const std::u16string& path, std::string& native) {
  if (path.empty() || detail::HasNul(path)) return false;
  native = ToUtf8(path);
  return true;
}

bool StatPath(const std::u16string& path, struct stat& st) {
  std::string native;
  return NativePath(path, native) && stat(native.c_str(), &st) == 0;
}

bool CloseFd(int fd) {
  return close(fd) == 0 || errno == EINTR;
}

}  // namespace

namespace detail {

// POSIX has no share modes to keep writers off a file while it is read. A
// write made after the open changes the file's size or its time of the last
// write, which Unchanged compares with those at the open; a file renamed over
// it leaves the opened one as it was. Not caught: a rewrite in place, of the
// same size, by a write call that began before the open and still runs while
// the file is read (the system set the time when the call began), or that
// falls within the same step of the file system's clock as the write before
// it; such a read may give parts of both.
InputFile::InputFile(const std::u16string& path) {
  std::string native;
  if (!NativePath(path, native)) return;
  const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return;
  }
  handle_ = fd;
  stamped_ = StampNow(opened_);
}

InputFile::~InputFile() {
  if (IsOpen()) close(static_cast<int>(handle_));
}

size_t InputFile::SizeHint() const {
  struct stat st;
  if (fstat(static_cast<int>(handle_), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<size_t>(st.st_size);
}

bool InputFile::StampNow(Stamp& stamp) const {
  struct stat st;
  if (fstat(static_cast<int>(handle_), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.time = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u +
               static_cast<uint64_t>(st.st_mtim.tv_nsec);
  return true;
}

int64_t InputFile::Read(char* dst, size_t n) {
  const int64_t allowed = AllowedRead(n);
  if (allowed < 0) return -1;
  for (;;) {
    const ssize_t got = read(static_cast<int>(handle_), dst, static_cast<size_t>(allowed));
    if (got >= 0) {
      Count(got, allowed);
      ReadDone(got);
      return got;
    }
    if (errno != EINTR) return -1;
  }
}

}  // namespace detail

namespace {

constexpr int kNameAttempts = 100;

// The folder part of a path, with its final separator ("" for a bare name).
std::u16string FolderOf(const std::u16string& path) {
  const size_t cut = path.rfind(u'/');
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

// Takes the lock that tells a live writer's temporary file from one a killed
// writer left, and checks that the file still stands under its name: the
// removal of left-overs (RemoveLeftovers) may have taken it between its
// creation and the lock. False when the name must be given up. Where the
// file system has no locks, nobody can take them and nothing is removed.
bool LockAsNamed(int fd, const std::string& native) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno != EWOULDBLOCK;
  }
  struct stat opened, named;
  return fstat(fd, &opened) == 0 && lstat(native.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Creates a new file of a unique temporary name in `folder`, exclusively, so
// that nothing standing there (a file, a link, a folder) is opened, and
// locks it for as long as it is open; `native` is its path as the system
// takes it. Returns its descriptor, or -1 with `name` empty after a run of
// names that were taken, else the folder refused.
int CreateUnique(const std::u16string& folder, std::u16string& name, std::string& native,
                 mode_t mode) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = folder + detail::TempFileName(static_cast<uint64_t>(getpid()));
    if (!NativePath(name, native)) break;
    const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      if (LockAsNamed(fd, native)) return fd;
      close(fd);  // taken for a left-over: it goes, or has gone, with its lock
      continue;
    }
    if (errno != EEXIST && errno != EINTR) return -1;
  }
  name.clear();
  return -1;
}

// Removes from `folder` the files that writers killed before their rename, or
// while they set an old file aside, left: files of the naming of locked files
// with one name only that no writer holds locked. Each is locked and must
// still stand under its name when it goes, so that a live writer's file is
// never hit.
void RemoveLeftovers(const std::u16string& folder) {
  const std::string native = folder.empty() ? std::string(".") : ToUtf8(folder);
  DIR* dir = opendir(native.c_str());
  if (dir == nullptr) return;
  const int at = dirfd(dir);
  while (const dirent* e = readdir(dir)) {  // nothing here allocates
    if (!detail::IsTempFileName(std::string_view(e->d_name))) continue;
    const int fd = openat(at, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened, named;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(at, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      unlinkat(at, e->d_name, 0);
    }
    close(fd);
  }
  closedir(dir);
}

// The lock of a folder's writers, held while one puts its file in place and
// while one deletes the old file it began with, so that no file is renamed
// over that one between its check and its deletion. It goes with the
// process. Where the folder takes no lock, or a holder keeps it for ten
// seconds (a stopped process), nothing waits for it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) noexcept
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    constexpr long kWaitNs = 10'000'000'000;
    long waited = 0, pause = 20'000;
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK || waited >= kWaitNs) {
        close(fd_);
        fd_ = -1;
        return;
      }
      const timespec nap{0, pause};
      nanosleep(&nap, nullptr);
      waited += pause;
      if (pause < 5'000'000) pause *= 2;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// The folder of a path as the system takes it.
std::string NativeFolder(const std::u16string& path) {
  const std::u16string folder = FolderOf(path);
  return folder.empty() ? std::string(".") : ToUtf8(folder);
}

// Makes the folder's entries durable, after a rename into it; the rename is
// done whether or not this works.
void SyncFolder(const std::string& folder) noexcept {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

namespace {

// What stands under a path as the system takes it (a link, not its target),
// without allocating; a template so that it can make FileWriter's Identity.
template <class Identity>
Identity IdentityAt(const char* native) {
  Identity id;
  struct stat st;
  if (lstat(native, &st) != 0) {
    if (errno == ENOENT) id.state = Identity::State::kMissing;
    return id;
  }
  id.state = Identity::State::kPresent;
  id.volume = static_cast<uint64_t>(st.st_dev);
  id.index = static_cast<uint64_t>(st.st_ino);
  id.size = static_cast<uint64_t>(st.st_size);
  id.time = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u +
            static_cast<uint64_t>(st.st_mtim.tv_nsec);
  return id;
}

// A descriptor closed at the end of the scope (-1: none).
struct OwnedFd {
  int fd;
  ~OwnedFd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

FileWriter::Identity FileWriter::IdentityOf(const std::u16string& path) {
  std::string native;
  if (!NativePath(path, native)) return Identity();
  return IdentityAt<Identity>(native.c_str());
}

FileWriter::FileWriter(const std::u16string& path, Sync sync) : sync_(sync) {
  try {
    path_ = path;
    Open();
  } catch (const std::bad_alloc&) {
    Discard();
  }
}

void FileWriter::Open() {
  std::string target;
  if (!NativePath(path_, target)) return;
  old_ = IdentityOf(path_);
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))) return;
  RemoveLeftovers(FolderOf(path_));
  int fd = CreateUnique(FolderOf(path_), temp_, tempNative_, 0666);
  if (fd >= 0) {
    if (exists) fchmod(fd, st.st_mode & 07777);  // the old file's permissions stay
  } else {
    // The folder takes no new file (a collision leaves temp_ empty): write
    // the file itself, if there is one.
    const bool collided = temp_.empty();
    temp_.clear();
    tempNative_.clear();
    if (!exists || collided) return;
    fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      close(fd);
      return;
    }
    inPlace_ = true;
  }
  handle_ = fd;
  ok_ = true;
}

FileWriter::~FileWriter() { Discard(); }

void FileWriter::Discard() {
  // The temporary file goes while its lock still holds (no allocation here).
  if (!tempNative_.empty()) unlink(tempNative_.c_str());
  if (handle_ >= 0) {
    const int fd = static_cast<int>(handle_);
    // Old and new content mixed must not stay.
    if (inPlace_ && written_ > 0 && ftruncate(fd, 0) != 0) {
    }
    close(fd);
    handle_ = -1;
  }
  temp_.clear();
  tempNative_.clear();
  ok_ = false;
}

bool FileWriter::Write(std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (ok_ && left > 0) {
    const ssize_t n = write(static_cast<int>(handle_), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok_ = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
    written_ += static_cast<uint64_t>(n);
  }
  return ok_;
}

namespace {

// rename(), unless the test hook makes renames fail.
bool Rename(const char* from, const char* to) {
  if (detail::RenamesFail()) {
    errno = EACCES;
    return false;
  }
  return rename(from, to) == 0;
}

// Puts the file `temp` in place of `target`, in one step. A file not yet on
// the disk replaces the old one by exchanging the two names, then the old
// file (now `temp`) goes: renaming over an existing file makes some file
// systems (ext4) write the new file's data out at once, which costs a large
// file tens of milliseconds, for nothing the host needs.
bool ReplaceWith(const std::string& temp, const std::string& target, bool onDisk) {
#if defined(RENAME_EXCHANGE)
  if (!onDisk && !detail::RenamesFail() &&
      renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    unlink(temp.c_str());
    return true;
  }
#else
  (void)onDisk;
#endif
  return Rename(temp.c_str(), target.c_str());
}

}  // namespace

bool FileWriter::Commit() try {
  if (!ok_) {
    Discard();
    return false;
  }
  const int fd = static_cast<int>(handle_);
  // For a file that must survive a power failure, the data is on the disk
  // before the name points at it.
  const bool toDisk = sync_ == Sync::kToDisk;
  if (inPlace_) {
    // The old content may have been longer.
    if (ftruncate(fd, static_cast<off_t>(written_)) != 0 || (toDisk && fsync(fd) != 0)) {
      Discard();
      return false;
    }
    handle_ = -1;
    ok_ = false;
    return CloseFd(fd);
  }
  const bool synced = !toDisk || fsync(fd) == 0;
  std::string target;
  const bool named = NativePath(path_, target);
  const std::string folder = NativeFolder(path_);
  // A second descriptor keeps the lock until the file has its name, and the
  // first is closed before, as its close may report a failed write.
  const int lock = dup(fd);
  handle_ = -1;
  bool replaced = false;
  if (CloseFd(fd) && synced && named) {
    const FolderLock turn(folder);
    replaced = ReplaceWith(tempNative_, target, toDisk);
  }
  if (!replaced) Discard();
  if (lock >= 0) close(lock);
  if (!replaced) return false;
  temp_.clear();
  tempNative_.clear();
  ok_ = false;
  // The rename itself is on the disk only once the folder is.
  if (toDisk) SyncFolder(folder);
  return true;
} catch (const std::bad_alloc&) {
  Discard();
  return false;
}

bool FileWriter::DeleteOldFile() try {
  std::string target;
  if (!NativePath(path_, target)) {
    Discard();
    return false;
  }
  if (inPlace_ && handle_ >= 0) {
    // The folder takes no change; if the file cannot go, it is emptied.
    const bool gone = unlink(target.c_str()) == 0 || ftruncate(static_cast<int>(handle_), 0) == 0;
    Discard();
    return gone;
  }
  Discard();
  if (old_.state == Identity::State::kUnknown) return false;
  if (old_.state == Identity::State::kMissing) return true;
  const std::u16string folder = FolderOf(path_);
  // No writer of this library puts its file in place meanwhile. What stands
  // there is deleted only if it is still the old file: another writer's file
  // stays, and is never moved.
  const FolderLock turn(NativeFolder(path_));
  const Identity now = IdentityAt<Identity>(target.c_str());
  if (now.state == Identity::State::kUnknown) return false;
  struct stat st;
  if (now != old_ || stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  // The old file, locked: set aside, it is, like every file of that naming,
  // one that its live writer holds, which the removal of left-overs leaves
  // alone until the writer dies. (A link is not locked.)
  const OwnedFd held{open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  if (held.fd >= 0) flock(held.fd, LOCK_EX | LOCK_NB);
  // It is moved onto a name of this writer's own in one step, so that a file
  // renamed there meanwhile by a writer that takes no lock (an earlier
  // version's) is not hit: that one goes back, unless a newer one has taken
  // the name since. A writer killed on the way leaves a file of the naming
  // that the next writer removes.
  bool gone = false, moved = false;
  std::u16string aside;
  std::string native;
  const int name = CreateUnique(folder, aside, native, 0600);
  if (name >= 0) {
    detail::StepReached(hooks::WriterStep::kAsideNamed);
    moved = Rename(target.c_str(), native.c_str());
    close(name);
    if (moved) {
      detail::StepReached(hooks::WriterStep::kSetAside);
      if (IdentityAt<Identity>(native.c_str()) != old_ &&
          link(native.c_str(), target.c_str()) != 0 && errno != EEXIST) {
        rename(native.c_str(), target.c_str());  // no hard links here: put it back
      }
      gone = true;  // the old file is aside, or another has replaced it
    }
    unlink(native.c_str());
  }
  // No name of its own or no rename: deleted by its name, as it is still the
  // old file. A failure to delete it is reported.
  if (!moved) gone = unlink(target.c_str()) == 0;
  return gone;
} catch (const std::bad_alloc&) {
  return false;
}

namespace {

void* MapPages(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#if defined(__linux__) && defined(MADV_NOHUGEPAGE)
  // Small pages only: a fresh huge page cost up to 14 ms a megabyte on a
  // virtual machine whose host had taken the memory back, small ones under
  // 0.5, and a half-used huge page at the end of every array held memory
  // for nothing.
  constexpr size_t kHuge = size_t{2} << 20;
  if (bytes >= kHuge) madvise(p, bytes, MADV_NOHUGEPAGE);
#endif
  return p;
}

}  // namespace

void* AllocatePages(size_t bytes) {
  if (!detail::PagesAllowed(bytes)) return nullptr;
  void* p = MapPages(bytes);
  if (p != nullptr) detail::PagesTaken(bytes);
  return p;
}

void FreePages(void* p, size_t bytes) {
  if (p == nullptr) return;
  munmap(p, bytes);
  detail::PagesReturned(bytes);
}

void PreparePages(void* p, size_t bytes) {
#if defined(__linux__)
  // Kernels before 5.14 refuse the request; the pages then fault in one by one.
  constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE
  static std::atomic<bool> refused{false};
  if (!refused.load(std::memory_order_relaxed) && madvise(p, bytes, kPopulateWrite) != 0 &&
      errno == EINVAL) {
    refused.store(true, std::memory_order_relaxed);
  }
#else
  (void)p;
  (void)bytes;
#endif
}

bool FileExists(const std::u16string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::u16string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::u16string& path) {
  std::string native;
  return NativePath(path, native) && unlink(native.c_str()) == 0;
}

std::u16string ProgramPath() {
  std::string buf(PATH_MAX, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) break;
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      return FromUtf8(buf);
    }
    buf.resize(buf.size() * 2);
  }
#if defined(__linux__)
  // Without /proc: the path the program was started by, made absolute.
  if (const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN))) {
    if (char* full = realpath(name, nullptr)) {
      std::u16string result = FromUtf8(full);
      std::free(full);
      return result;
    }
  }
#endif
  return {};
}

char16_t PathSeparator() {
  return u'/';
}

bool IsPathDelimiter(char16_t c) {
  return c == u'/';
}

}  // namespace platform
