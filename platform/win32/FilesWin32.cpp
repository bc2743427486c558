// Files and the program path through the wide Win32 API.
#include <windows.h>

#include <new>
#include <string>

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
  // Directories do not open without FILE_FLAG_BACKUP_SEMANTICS. Shared for
  // reading only: while it is read nobody writes the file or renames another
  // over it, and a file that a writer holds open (a rewrite under way) does
  // not open, so a read never gives parts of two files.
  const HANDLE h = CreateFileW(native, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  handle_ = reinterpret_cast<intptr_t>(h);
  stamped_ = StampNow(opened_);
}

InputFile::~InputFile() {
  if (IsOpen()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

size_t InputFile::SizeHint() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size)) return 0;
  return static_cast<size_t>(size.QuadPart);
}

bool InputFile::StampNow(Stamp& stamp) const {
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) return false;
  stamp.size = uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
  stamp.time =
      uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32 | info.ftLastWriteTime.dwLowDateTime;
  return true;
}

int64_t InputFile::Read(char* dst, size_t n) {
  const int64_t allowed = AllowedRead(n);
  if (allowed < 0) return -1;
  const DWORD chunk = allowed > (1 << 30) ? (1u << 30) : static_cast<DWORD>(allowed);
  DWORD got = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), dst, chunk, &got, nullptr)) return -1;
  Count(got, allowed);
  ReadDone(got);
  return got;
}

}  // namespace detail

namespace {

constexpr int kNameAttempts = 100;

// The folder part of a path, with its final separator ("" for a bare name).
std::u16string FolderOf(const std::u16string& path) {
  const size_t cut = path.find_last_of(u"\\/:");
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

// Creates a new file of a unique temporary name in `folder`, exclusively, so
// that nothing standing there is opened. It is open without any sharing, so
// that nobody deletes it while it is open. INVALID_HANDLE_VALUE when it
// fails: with `name` empty after a run of names that were taken, else the
// folder refused.
HANDLE CreateUnique(const std::u16string& folder, std::u16string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = folder + detail::TempFileName(GetCurrentProcessId());
    const wchar_t* native = NativePath(name);
    if (native == nullptr) break;
    const HANDLE h =
        CreateFileW(native, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    const DWORD error = GetLastError();
    // A folder of that name refuses access rather than reporting it exists.
    const bool taken =
        error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
        (error == ERROR_ACCESS_DENIED && GetFileAttributesW(native) != INVALID_FILE_ATTRIBUTES);
    if (!taken) return INVALID_HANDLE_VALUE;
  }
  name.clear();
  return INVALID_HANDLE_VALUE;
}

// Writers of one file, in this process or another, replace it in turn: a
// ReplaceFileW fails while another one is under way (and wine's leaves a
// file of its own behind). The turn of a folder (kFolder) is taken by a
// writer from the close of its temporary file to its rename, and by the
// removal of left-overs. A turn not had within `wait` ms is not waited for.
class Turn {
 public:
  enum Kind { kFile, kFolder };
  explicit Turn(const wchar_t* path, Kind kind = kFile, DWORD wait = 10000) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
      full.resize(n);
      n = GetFullPathNameW(path, n, full.data(), nullptr);
    }
    full.resize(n < full.size() ? n : 0);
    if (full.empty()) return;
    CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const wchar_t c : full) hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
    std::wstring name = kind == kFolder ? L"Local\\k418-dir-" : L"Local\\k418-";
    for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 15];
    mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex_ == nullptr) return;
    const DWORD got = WaitForSingleObject(mutex_, wait);  // a hung holder is not waited for
    owned_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
  }
  bool Owned() const { return owned_; }
  ~Turn() {
    if (owned_) ReleaseMutex(mutex_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  HANDLE mutex_ = nullptr;
  bool owned_ = false;
};

// Removes from `folder` the temporary files that writers killed before their
// rename left: files of the naming of locked files with one name only that
// can be opened without sharing. A live writer holds its file open without
// sharing until it closes it, and from there to the rename it holds the
// folder's turn, which this takes too.
void RemoveLeftovers(const std::u16string& folder) {
  const Turn turn(folder.empty() ? L"." : NativePath(folder), Turn::kFolder, 2000);
  if (!turn.Owned()) return;
  // Room for the folder and a name, so that nothing allocates while the
  // search is open.
  std::u16string path = folder + u"~k418_*";
  const size_t cut = folder.size();
  path.reserve(cut + MAX_PATH);
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW(NativePath(path), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  do {
    const std::u16string_view name(reinterpret_cast<const char16_t*>(found.cFileName));
    if ((found.dwFileAttributes & kNotAFile) || !detail::IsTempFileName(name)) continue;
    path.resize(cut);
    path += name;
    const HANDLE h = CreateFileW(NativePath(path), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) continue;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & kNotAFile) &&
        info.nNumberOfLinks == 1) {
      FILE_DISPOSITION_INFO remove{TRUE};
      SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove);
    }
    CloseHandle(h);
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

// Whether the target may be moved now: nobody holds it open without letting
// it be deleted (ReplaceFileW fails then, and wine's leaves a file behind).
bool Movable(const wchar_t* target) {
  const HANDLE h =
      CreateFileW(target, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

// Puts the temporary file in the target's place: ReplaceFileW where the
// target exists, so that its attributes and security settings stay, else a
// rename. The attributes are given to the temporary file first as well, for
// where ReplaceFileW cannot be used. Another program's brief hold on the
// target is waited out.
bool Replace(const wchar_t* temp, const wchar_t* target, bool toDisk) {
  const Turn turn(target);
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD attributes = GetFileAttributesW(target);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept)) {
    SetFileAttributesW(temp, attributes & kKept);
  }
  const DWORD move = MOVEFILE_REPLACE_EXISTING | (toDisk ? MOVEFILE_WRITE_THROUGH : 0);
  constexpr DWORD kReplace = REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS;
  if (detail::RenamesFail()) return false;
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (Movable(target) && ReplaceFileW(target, temp, nullptr, kReplace, nullptr, nullptr)) {
      return true;
    }
    // Also where ReplaceFileW failed after removing the target.
    if (MoveFileExW(temp, target, move)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
        error != ERROR_LOCK_VIOLATION) {
      return false;
    }
    Sleep(1);
  }
  return false;
}

// Empties an open file.
bool Truncate(HANDLE h) {
  LARGE_INTEGER zero{};
  return SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

// Opens what stands under a name itself (a link, not its target), for
// `access`, sharing everything. `missing` tells whether nothing stands there.
HANDLE OpenEntry(const wchar_t* native, DWORD access, bool& missing) {
  const HANDLE h = CreateFileW(
      native, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  const DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return h;
}

}  // namespace

FileWriter::Identity FileWriter::IdentityOf(const std::u16string& path) {
  Identity id;
  const wchar_t* native = NativePath(path);
  if (native == nullptr) return id;
  bool missing = false;
  const HANDLE h = OpenEntry(native, FILE_READ_ATTRIBUTES, missing);
  if (h == INVALID_HANDLE_VALUE) {
    if (missing) id.state = Identity::State::kMissing;
    return id;
  }
  id = IdentityOf(reinterpret_cast<intptr_t>(h));
  CloseHandle(h);
  return id;
}

FileWriter::Identity FileWriter::IdentityOf(intptr_t handle) {
  Identity id;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &info)) {
    id.state = Identity::State::kPresent;
    id.volume = info.dwVolumeSerialNumber;
    id.index = uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
    id.size = uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
    id.time =
        uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32 | info.ftLastWriteTime.dwLowDateTime;
  }
  return id;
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
  const wchar_t* target = NativePath(path_);
  if (target == nullptr) return;
  old_ = IdentityOf(path_);
  const DWORD attributes = GetFileAttributesW(target);
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return;
  RemoveLeftovers(FolderOf(path_));
  HANDLE h = CreateUnique(FolderOf(path_), temp_);
  if (h == INVALID_HANDLE_VALUE) {
    // The folder takes no new file (a run of taken names leaves temp_
    // empty): write the file itself, if there is one.
    const bool taken = temp_.empty();
    temp_.clear();
    if (!exists || taken) return;
    h = CreateFileW(target, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    inPlace_ = true;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  ok_ = true;
}

FileWriter::~FileWriter() { Discard(); }

void FileWriter::Discard() {
  if (handle_ != -1) {
    const HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (inPlace_ && written_ > 0) Truncate(h);  // old and new content mixed must not stay
    CloseHandle(h);
    handle_ = -1;
  }
  if (!temp_.empty()) {
    if (const wchar_t* native = NativePath(temp_)) ::DeleteFileW(native);
    temp_.clear();
  }
  ok_ = false;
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
    written_ += written;
  }
  return ok_;
}

bool FileWriter::Commit() try {
  if (!ok_) {
    Discard();
    return false;
  }
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  // For a file that must survive a power failure, the data is on the disk
  // before the name points at it.
  const bool toDisk = sync_ == Sync::kToDisk;
  if (inPlace_) {
    // The old content may have been longer.
    if (!SetEndOfFile(h) || (toDisk && !FlushFileBuffers(h))) {
      Discard();
      return false;
    }
    handle_ = -1;
    ok_ = false;
    return CloseHandle(h) != 0;
  }
  const bool flushed = !toDisk || FlushFileBuffers(h) != 0;
  // Closed, the file may be deleted: the folder's turn keeps the removal of
  // left-overs off it until it has its name.
  const std::u16string folder = FolderOf(path_);
  const Turn turn(folder.empty() ? L"." : NativePath(folder), Turn::kFolder);
  const bool closed = CloseHandle(h) != 0;
  handle_ = -1;
  if (!flushed || !closed || !Replace(NativePath(temp_), NativePath(path_), toDisk)) {
    Discard();
    return false;
  }
  temp_.clear();
  ok_ = false;
  return true;
} catch (const std::bad_alloc&) {
  Discard();
  return false;
}

bool FileWriter::DeleteOldFile() try {
  Identity::State old = old_.state;
  const wchar_t* target = NativePath(path_);
  if (target == nullptr) old = Identity::State::kUnknown;
  if (inPlace_ && handle_ != -1) {
    // The folder takes no change; the file is emptied in case it cannot go.
    const bool emptied = Truncate(reinterpret_cast<HANDLE>(handle_));
    Discard();
    return (target != nullptr && ::DeleteFileW(target)) || emptied;
  }
  Discard();
  if (old == Identity::State::kUnknown) return false;
  if (old == Identity::State::kMissing || !FileExists(path_)) return true;
  // What stands there is opened, checked to be the old file and deleted
  // through the same handle, so that only that file can go: another
  // writer's file stays, and is never moved. Writers of this library do not
  // replace it meanwhile.
  const Turn turn(target);
  bool missing = false;
  const HANDLE h = OpenEntry(target, DELETE | FILE_READ_ATTRIBUTES, missing);
  if (h == INVALID_HANDLE_VALUE) return missing;  // held open without delete sharing
  bool gone = true;
  if (IdentityOf(reinterpret_cast<intptr_t>(h)) == old_) {
    FILE_DISPOSITION_INFO remove{TRUE};
    gone = SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove) != 0;
  }
  CloseHandle(h);
  return gone;
} catch (const std::bad_alloc&) {
  return false;
}

void* AllocatePages(size_t bytes) {
  if (!detail::PagesAllowed(bytes)) return nullptr;
  void* p = VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (p != nullptr) detail::PagesTaken(bytes);
  return p;
}

void FreePages(void* p, size_t bytes) {
  if (p == nullptr) return;
  VirtualFree(p, 0, MEM_RELEASE);
  detail::PagesReturned(bytes);
}

void PreparePages(void*, size_t) {}  // committed pages fault in on first use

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

bool IsPathDelimiter(char16_t c) {
  return c == u'\\' || c == u'/' || c == u':';
}

}  // namespace platform
