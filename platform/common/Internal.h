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

using LeadTable = std::array<bool, 256>;

// Lead bytes of the active code page's two-byte characters (none for UTF-8).
const LeadTable& CodePageLeadBytes();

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

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;
};

// How ReadTextFileLines reads a file, for tests: in chunks of `chunk` bytes
// (0: the reader's own choice; else even, at least 8).
struct TextReadOptions {
  size_t chunk = 0;
};
bool ReadTextFileLines(const std::u16string& path, TextEncoding& encoding,
                       const std::function<void(std::u16string_view)>& onLine,
                       const TextReadOptions& options);

// The test hooks, as the platform sources apply them. A read of up to n
// bytes may read AllowedRead(n) bytes (-1: it must fail) and reports what it
// got to ReadDone; the page allocator asks PagesAllowed and reports with
// PagesTaken and PagesReturned.
int64_t AllowedRead(size_t n);
void ReadDone(int64_t got);
bool PagesAllowed(size_t bytes);
void PagesTaken(size_t bytes);
void PagesReturned(size_t bytes);

// A short name for a temporary file (twelve characters at most, so that it is
// no longer than "JWC_TEMP.TXT"), different on every call; the test hook's
// name comes first when one is set. `salt` tells processes apart.
std::u16string TempFileName(uint64_t salt);

}  // namespace platform::detail
