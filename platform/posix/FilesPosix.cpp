// Files and the program path on POSIX; paths are passed to the system as UTF-8.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/auxv.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdint>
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
}

InputFile::~InputFile() {
  if (IsOpen()) close(static_cast<int>(handle_));
}

size_t InputFile::SizeHint() const {
  struct stat st;
  if (fstat(static_cast<int>(handle_), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<size_t>(st.st_size);
}

int64_t InputFile::Read(char* dst, size_t n) {
  for (;;) {
    const ssize_t got = read(static_cast<int>(handle_), dst, n);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

char* AllocateFileBuffer(size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kHuge = size_t{2} << 20;
  if (n >= 4 * kHuge) {
    void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    madvise(p, n, MADV_HUGEPAGE);
    return static_cast<char*>(p);
  }
#endif
  return new (std::nothrow) char[n];
}

void FreeFileBuffer(char* p, size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (n >= 4 * (size_t{2} << 20)) {
    munmap(p, n);
    return;
  }
#endif
  delete[] p;
}

}  // namespace detail

FileWriter::FileWriter(const std::u16string& path, Sync sync)
    : path_(path), temp_(path + u".k418tmp"), sync_(sync) {
  std::string native, target;
  if (!NativePath(temp_, native) || !NativePath(path_, target)) return;
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))) return;
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return;
  handle_ = fd;
  ok_ = true;
}

FileWriter::~FileWriter() { Discard(); }

void FileWriter::Discard() {
  if (handle_ < 0) return;
  close(static_cast<int>(handle_));
  handle_ = -1;
  std::string native;
  if (NativePath(temp_, native)) unlink(native.c_str());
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
  }
  return ok_;
}

bool FileWriter::Commit() {
  if (!ok_) {
    Discard();
    return false;
  }
  const int fd = static_cast<int>(handle_);
  // For a file that must survive a power failure, the data is on the disk
  // before the name points at it.
  const bool synced = sync_ == Sync::kCache || fsync(fd) == 0;
  handle_ = -1;
  std::string temp, target;
  NativePath(temp_, temp);
  NativePath(path_, target);
  if (!CloseFd(fd) || !synced || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    ok_ = false;
    return false;
  }
  return true;
}

bool WriteFile(const std::u16string& path, std::string_view bytes) {
  FileWriter writer(path);
  return writer.Write(bytes) && writer.Commit();
}

void* AllocatePages(size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Large requests start on a huge-page boundary, so that all of them can
  // be backed by huge pages: far fewer page faults.
  constexpr size_t kHuge = size_t{2} << 20;
  if (bytes >= kHuge && bytes % kHuge == 0) {
    void* raw = mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHuge - 1) & ~(kHuge - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + bytes + kHuge;
    if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
    void* p = reinterpret_cast<void*>(aligned);
    madvise(p, bytes, MADV_HUGEPAGE);
    return p;
  }
#endif
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void FreePages(void* p, size_t bytes) {
  if (p != nullptr) munmap(p, bytes);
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

}  // namespace platform
