// Internals shared by the platform sources: the run splitting of the text
// codecs (ASCII runs are copied directly, the others go to a converter), the
// input file and the test hooks as the sources apply them.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/TextBytes.h"

namespace platform::detail {

inline void WidenAscii(const char* p, size_t n, char16_t* dst) {
  for (size_t i = 0; i < n; ++i) dst[i] = static_cast<unsigned char>(p[i]);
}

// Decodes bytes of an ASCII-compatible code page into `dst`, which has room
// for one code unit per byte; returns the code units written. Bytes from 0x80
// up form runs handed to `decodeRun(run, runSize, dst)`, which returns the
// units it wrote (at most one per byte); a lead byte takes the byte after it
// into its run whatever that byte is, except NUL.
template <class DecodeRun>
size_t DecodeByRuns(std::string_view bytes, char16_t* dst, const LeadTable& lead,
                    DecodeRun&& decodeRun) {
  const char* p = bytes.data();
  const size_t n = bytes.size();
  size_t i = 0, written = 0;
  while (i < n) {
    const size_t ascii = AsciiPrefix(p + i, n - i);
    if (ascii > 0) {
      WidenAscii(p + i, ascii, dst + written);
      written += ascii;
      i += ascii;
      continue;
    }
    const size_t start = i;
    while (i < n && static_cast<unsigned char>(p[i]) >= 0x80) {
      i += lead[static_cast<unsigned char>(p[i])] && i + 1 < n && p[i + 1] != 0 ? 2 : 1;
    }
    written += decodeRun(p + start, i - start, dst + written);
  }
  return written;
}

// Encodes text into `dst`, which has room for two bytes per code unit;
// returns the bytes written. Code units below 0x80 are copied, runs of the
// others go to `encodeRun(run, runSize, dst)`, which returns the bytes it wrote
// (at most two per code unit).
template <class EncodeRun>
size_t EncodeByRuns(std::u16string_view text, char* dst, EncodeRun&& encodeRun) {
  const char16_t* p = text.data();
  const size_t n = text.size();
  size_t i = 0, written = 0;
  while (i < n) {
    size_t j = i;
    while (j < n && p[j] < 0x80) dst[written++] = static_cast<char>(p[j++]);
    if (j == i) {
      while (j < n && p[j] >= 0x80) ++j;
      written += encodeRun(p + i, j - i, dst + written);
    }
    i = j;
  }
  return written;
}

// The processors in this process's affinity, as the system tells it; 0 when
// it cannot tell.
int AffinityProcessors();

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
// Lenient UTF-8 decoding: each maximal invalid subpart becomes U+FFFD.
void AppendFromUtf8Lenient(std::u16string& out, std::string_view bytes);

// True when `path` holds a NUL, at which the native APIs would cut the path.
inline bool HasNul(std::u16string_view path) {
  return path.find(u'\0') != std::u16string_view::npos;
}

// A file opened for reading; directories do not open.
class InputFile {
 public:
  explicit InputFile(const std::u16string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return handle_ != kClosed; }
  // The file's size when the system knows it, else 0.
  size_t SizeHint() const;
  // Reads up to n bytes: the count read, 0 at the end, -1 on an error.
  int64_t Read(char* dst, size_t n);
  // Whether the file is still as it was opened: the same size and time of
  // the last write, no more bytes read than that size and, once a read has
  // found the end, exactly that many. False when another process has
  // truncated, rewritten or extended it since the open. What is not a file
  // on a disk (a pipe) cannot tell and counts as unchanged.
  bool Unchanged() const {
    if (!stamped_) return true;
    Stamp now;
    return StampNow(now) && now == opened_ && read_ <= opened_.size &&
           (!atEnd_ || read_ == opened_.size);
  }

 private:
  struct Stamp {
    uint64_t size = 0, time = 0;
    bool operator==(const Stamp&) const = default;
  };
  // The open file's size and time of its last write; false when the system
  // cannot tell (not a file on a disk).
  bool StampNow(Stamp& stamp) const;
  // After a read of up to `asked` bytes that returned `got`.
  void Count(int64_t got, int64_t asked) {
    if (got > 0) read_ += static_cast<uint64_t>(got);
    if (got == 0 && asked > 0) atEnd_ = true;
  }

  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;
  bool stamped_ = false;  // opened_ holds the file as opened
  Stamp opened_;
  uint64_t read_ = 0;
  bool atEnd_ = false;
};

// How ReadTextFileLines reads a file, for tests: in chunks of `chunk` bytes
// (0: the reader's own choice; else even, at least 8).
struct TextReadOptions {
  size_t chunk = 0;
};
TextRead ReadTextFileLines(const std::u16string& path, TextEncoding& encoding,
                           const std::function<void(std::u16string_view)>& onLine,
                           const TextReadOptions& options);
TextRead ReadTextFileByteLines(const std::u16string& path, TextEncoding& encoding,
                               const std::function<void(std::string_view)>& onBytes,
                               const std::function<void(std::u16string_view)>& onUnits,
                               const TextReadOptions& options);

// The test hooks, as the platform sources apply them. A read of up to n
// bytes may read AllowedRead(n) bytes (-1: it must fail) and reports what it
// got to ReadDone, which runs the read action when it is due; the page
// allocator asks PagesAllowed and reports with PagesTaken and PagesReturned.
int64_t AllowedRead(size_t n);
void ReadDone(int64_t got);
bool PagesAllowed(size_t bytes);
void PagesTaken(size_t bytes);
void PagesReturned(size_t bytes);
// A FileWriter reports the steps of the hooks, and asks before each rename.
void StepReached(hooks::WriterStep step);
bool RenamesFail();

// A short name for a temporary file (twelve characters at most, so that it is
// no longer than "JWC_TEMP.TXT"), different on every call; the test hook's
// name comes first when one is set. `salt` tells processes apart.
std::u16string TempFileName(uint64_t salt);

// Whether a name is of the naming of the files that writers hold locked while
// they live ("~k418_" and six characters from 0 to 9 and a to v): their
// temporary files and what they set aside, which FileWriter removes when
// their writers were killed. Earlier versions named their temporary files
// "~k418" and seven such characters and took no lock: files of that naming,
// and of any other, are never removed.
template <class Char>
bool IsTempFileName(std::basic_string_view<Char> name) {
  constexpr std::string_view kPrefix = "~k418_";
  if (name.size() != kPrefix.size() + 6) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<uint32_t>(name[i]);
    const bool ok = i < kPrefix.size() ? c == static_cast<unsigned char>(kPrefix[i])
                                       : (c >= '0' && c <= '9') || (c >= 'a' && c <= 'v');
    if (!ok) return false;
  }
  return true;
}

}  // namespace platform::detail
