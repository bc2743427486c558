// Files and the program path through the wide Win32 API.
#include <windows.h>

#include <new>

#include "platform/Platform.h"
#include "platform/common/Internal.h"


namespace platform {

namespace {

// The path for the wide API; false for an empty path or one holding NUL.
const wchar_t* NativePath(const std::u16string& path) {
  if (path.empty() || detail::HasNul(path)) return nullptr;
  return reinterpret_cast<const wchar_t*>(path.c_str());
}

// Attributes of the path, a symbolic link or junction judged by its target.
bool Attributes(const std::u16string& path, DWORD& attributes) {
  const wchar_t* native = NativePath(path);
  if (native == nullptr) return false;
  attributes = GetFileAttributesW(native);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A file in use by the system (a page file) exists but refuses attributes.
    if (GetLastError() != ERROR_SHARING_VIOLATION) return false;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW(native, &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    attributes = found.dwFileAttributes;
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    const HANDLE h = CreateFileW(native, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok) return false;
    attributes = info.dwFileAttributes;
  }
  return true;
}

}  // namespace

namespace detail {

InputFile::InputFile(const std::u16string& path) {
  const wchar_t* native = NativePath(path);
  if (native == nullptr) return;
  // Directories do not open without FILE_FLAG_BACKUP_SEMANTICS.
  const HANDLE h = CreateFileW(native, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<intptr_t>(h);
}

InputFile::~InputFile() {
  if (IsOpen()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

size_t InputFile::SizeHint() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size)) return 0;
  return static_cast<size_t>(size.QuadPart);
}

int64_t InputFile::Read(char* dst, size_t n) {
  const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  DWORD got = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), dst, chunk, &got, nullptr)) return -1;
  return got;
}

char* AllocateFileBuffer(size_t n) {
  return new (std::nothrow) char[n];
}

void FreeFileBuffer(char* p, size_t) {
  delete[] p;
}

}  // namespace detail

FileWriter::FileWriter(const std::u16string& path, Sync sync)
    : path_(path), temp_(path + u".k418tmp"), sync_(sync) {
  const wchar_t* target = NativePath(path_);
  const wchar_t* native = NativePath(temp_);
  if (target == nullptr || native == nullptr) return;
  const DWORD attributes = GetFileAttributesW(target);
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    return;
  }
  const HANDLE h = CreateFileW(native, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  handle_ = reinterpret_cast<intptr_t>(h);
  ok_ = true;
}

FileWriter::~FileWriter() { Discard(); }

void FileWriter::Discard() {
  if (handle_ == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  if (const wchar_t* native = NativePath(temp_)) ::DeleteFileW(native);
}

bool FileWriter::Write(std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (ok_ && left > 0) {
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(handle_), p, chunk, &written, nullptr) ||
        written == 0) {
      ok_ = false;
      break;
    }
    p += written;
    left -= written;
  }
  return ok_;
}

bool FileWriter::Commit() {
  if (!ok_) {
    Discard();
    return false;
  }
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  // For a file that must survive a power failure, the data is on the disk
  // before the name points at it.
  const bool toDisk = sync_ == Sync::kToDisk;
  const bool flushed = !toDisk || FlushFileBuffers(h) != 0;
  const bool closed = CloseHandle(h) != 0;
  handle_ = -1;
  const wchar_t* native = NativePath(temp_);
  const DWORD move = MOVEFILE_REPLACE_EXISTING | (toDisk ? MOVEFILE_WRITE_THROUGH : 0);
  if (!flushed || !closed || !MoveFileExW(native, NativePath(path_), move)) {
    ::DeleteFileW(native);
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
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreePages(void* p, size_t) {
  if (p != nullptr) VirtualFree(p, 0, MEM_RELEASE);
}

bool FileExists(const std::u16string& path) {
  DWORD attributes;
  return Attributes(path, attributes) && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDirectory(const std::u16string& path) {
  DWORD attributes;
  return Attributes(path, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& path) {
  const wchar_t* native = NativePath(path);
  return native != nullptr && ::DeleteFileW(native) != 0;
}

std::u16string ProgramPath() {
  std::u16string buf(MAX_PATH, u'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buf.size());
    const DWORD n = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buf.data()), size);
    if (n == 0) return {};
    if (n < size) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);  // truncated
  }
}

char16_t PathSeparator() {
  return u'\\';
}

}  // namespace platform
