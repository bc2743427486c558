// Text files as lists of lines: byte-order mark detection, line splitting and
// decoding one line at a time into a reused buffer.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "platform/FastPaths.h"
#include "platform/Platform.h"
#include "platform/common/Internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Files are read in chunks of at most this size, so that reading a large file
// takes little more memory than the lines the caller keeps; a small file is
// read in one chunk of about its size.
constexpr size_t kChunk = size_t{1} << 20;

// The chunk size of the test hook (0: none).
std::atomic<size_t> hookChunk{0};

// The chunk size asked for (0: the hook's, else by the file's size), even
// for UTF-16 and large enough for a byte-order mark and a UTF-8 sequence.
size_t ChunkSize(const detail::InputFile& file, size_t asked) {
  if (asked == 0) asked = hookChunk;
  if (asked > 0) return std::max<size_t>(8, asked & ~size_t{1});
  const size_t hint = file.SizeHint();
  const size_t want = hint < kChunk ? hint + 2 : kChunk;
  return std::max<size_t>(4096, want & ~size_t{1});
}

// A chunk's buffer, whole pages from the page allocator. new[] gives 16 bytes
// past a page, and on some processors the kernel copies a file into such a
// buffer several times slower than into an aligned one (46 MB: 32 ms against
// 6 on one seen here).
class ChunkBuffer {
 public:
  explicit ChunkBuffer(size_t bytes)
      : bytes_(bytes), data_(static_cast<char*>(AllocatePages(bytes))) {}
  ~ChunkBuffer() { FreePages(data_, bytes_); }
  ChunkBuffer(const ChunkBuffer&) = delete;
  ChunkBuffer& operator=(const ChunkBuffer&) = delete;

  char* get() const { return data_; }  // null when the memory was refused
  explicit operator bool() const { return data_ != nullptr; }

 private:
  size_t bytes_;
  char* data_;
};

// Position of the first CR or LF in [p, p + n), or n.
inline size_t BreakAt(const char* p, size_t n) {
  // memchr is much faster than a loop over the bytes; lines are short, so
  // look for the LF first and for a CR only before it.
  const void* lf = std::memchr(p, '\n', n);
  const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : n;
  const void* cr = std::memchr(p, '\r', end);
  return cr ? static_cast<size_t>(static_cast<const char*>(cr) - p) : end;
}

// The same sixteen bytes at a time (SSE2), one pass for both bytes: the C
// library's memchr is not vectorised everywhere (msvcrt's is a byte loop).
inline size_t BreakAtVector(const char* p, size_t n) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const auto hit = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    if (hit != 0) return k + static_cast<size_t>(std::countr_zero(hit));
  }
  for (; k < n; ++k) {
    if (p[k] == '\n' || p[k] == '\r') return k;
  }
  return n;
#else
  return BreakAt(p, n);
#endif
}

inline size_t BreakAt(const char16_t* p, size_t n) {
  size_t j = 0;
  while (j < n && p[j] != u'\n' && p[j] != u'\r') ++j;
  return j;
}

// The line break state carried from chunk to chunk: a CR that ends a chunk
// may have its LF at the start of the next one.
template <class Unit>
class Breaks {
 public:
  // Where a chunk's text begins: after the LF that completes a CR LF.
  size_t Begin(const Unit* p, size_t n) {
    if (!skipLf_ || n == 0) return 0;
    skipLf_ = false;
    return p[0] == Unit('\n') ? 1 : 0;
  }
  // Position after the break at p[k].
  size_t After(const Unit* p, size_t n, size_t k) {
    const Unit c = p[k++];
    if (c == Unit('\r')) {
      if (k < n) {
        if (p[k] == Unit('\n')) ++k;
      } else {
        skipLf_ = true;
      }
    }
    return k;
  }

 private:
  bool skipLf_ = false;
};

// Cuts a stream of code units into lines at CR LF, CR and LF, whatever the
// chunks it arrives in; a final break adds no empty line.
template <class Unit>
class LineSplitter {
 public:
  template <class Emit>
  void Feed(const Unit* p, size_t n, Emit&& emit) {
    size_t i = breaks_.Begin(p, n);
    while (i < n) {
      size_t j;
      if constexpr (sizeof(Unit) == 1) {
        j = i + (vector_ ? BreakAtVector(p + i, n - i) : BreakAt(p + i, n - i));
      } else {
        j = i + BreakAt(p + i, n - i);
      }
      if (j == n) {
        pending_.append(p + i, n - i);
        return;
      }
      if (pending_.empty()) {
        emit(p + i, j - i);
      } else {
        pending_.append(p + i, j - i);
        emit(pending_.data(), pending_.size());
        pending_.clear();
      }
      i = breaks_.After(p, n, j);
    }
  }

  template <class Emit>
  void Finish(Emit&& emit) {
    if (!pending_.empty()) emit(pending_.data(), pending_.size());
    pending_.clear();
  }

 private:
  std::basic_string<Unit> pending_;
  Breaks<Unit> breaks_;
  const bool vector_ = FastPathOn(kLineScan);
};

// Widens the bytes before the first CR, LF or byte from 0x80 up into dst
// and returns their count.
size_t WidenPlain(const char* p, size_t n, char16_t* dst) {
  size_t k = 0;
  for (; k < n; ++k) {
    const auto c = static_cast<unsigned char>(p[k]);
    if (c >= 0x80 || c == '\n' || c == '\r') break;
    dst[k] = c;
  }
  return k;
}

// Splits code page or UTF-8 bytes into lines and decodes them in one pass.
// ASCII is widened (WidenPlain) up to a line break or a byte from 0x80 up;
// runs of those are decoded as the decoding of the whole line would form
// them (a lead byte takes the next byte unless the line ends there). A line
// that runs past the chunk is collected and decoded whole.
// UTF-8 is checked as it is decoded: a sequence of more than one byte holds
// only bytes from 0x80 up, so the bytes are valid when every run of those
// is. The first invalid one stops the reader (Invalid), before its line.
class ByteLineReader {
 public:
  ByteLineReader(bool utf8, size_t chunk)
      : utf8_(utf8), lead_(utf8 ? kNoLead : CodePageLeadBytes()), line_(new char16_t[chunk]) {}

  // Whether the UTF-8 bytes held an invalid sequence; nothing is fed after.
  bool Invalid() const { return invalid_; }

  template <class OnLine>
  void Feed(const char* p, size_t n, OnLine&& onLine) {
    size_t i = breaks_.Begin(p, n);
    if (!pending_.empty()) {
      const size_t brk = i + BreakAt(p + i, n - i);
      pending_.append(p + i, brk - i);
      if (brk == n) return;
      EmitPending(onLine);
      if (invalid_) return;
      i = breaks_.After(p, n, brk);
    }
    while (i < n) {
      const size_t start = i;
      size_t u = 0;  // units of the line decoded so far
      for (;;) {
        const size_t plain = WidenPlain(p + i, n - i, line_.get() + u);
        i += plain;
        u += plain;
        if (i == n) {
          pending_.assign(p + start, n - start);
          return;
        }
        if (p[i] == '\n' || p[i] == '\r') {
          onLine(std::u16string_view(line_.get(), u));
          i = breaks_.After(p, n, i);
          break;
        }
        size_t j = i;
        while (j < n && static_cast<unsigned char>(p[j]) >= 0x80) {
          const bool pair = lead_[static_cast<unsigned char>(p[j])] && j + 1 < n &&
                            p[j + 1] != '\r' && p[j + 1] != '\n';
          j += pair ? 2 : 1;
        }
        if (j >= n) {  // the run or its line may go on in the next chunk
          pending_.assign(p + start, n - start);
          return;
        }
        run_.clear();
        if (!Decode(run_, std::string_view(p + i, j - i))) {
          invalid_ = true;
          return;
        }
        std::memcpy(line_.get() + u, run_.data(), run_.size() * sizeof(char16_t));
        u += run_.size();
        i = j;
      }
    }
  }

  template <class OnLine>
  void Finish(OnLine&& onLine) {
    if (!pending_.empty()) EmitPending(onLine);
  }

 private:
  static constexpr LeadTable kNoLead{};

  // False for bytes that are not valid UTF-8 (in a UTF-8 file).
  bool Decode(std::u16string& out, std::string_view bytes) {
    if (utf8_) return AppendFromUtf8(out, bytes);
    AppendFromCodePage(out, bytes);
    return true;
  }

  template <class OnLine>
  void EmitPending(OnLine&& onLine) {
    whole_.clear();
    const bool valid = Decode(whole_, pending_);
    pending_.clear();
    if (!valid) {
      invalid_ = true;
      return;
    }
    onLine(std::u16string_view(whole_));
  }

  bool utf8_;
  bool invalid_ = false;
  const LeadTable& lead_;
  std::unique_ptr<char16_t[]> line_;  // room for a chunk's worth of units
  std::string pending_;               // bytes of a line begun in an earlier chunk
  std::u16string run_, whole_;
  Breaks<char> breaks_;
};

// Reads the next chunk after `keep` bytes already at the buffer's start;
// returns the bytes now held, or -1 on a read error.
int64_t Fill(detail::InputFile& file, char* buffer, size_t chunk, size_t keep) {
  size_t len = keep;
  while (len < chunk) {
    const int64_t n = file.Read(buffer + len, chunk - len);
    if (n < 0) return -1;
    if (n == 0) break;
    len += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(len);
}

size_t MarkLength(std::string_view head, TextEncoding& encoding) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") {
    encoding = TextEncoding::Utf8;
    return 3;
  }
  if (head.substr(0, 2) == "\xFF\xFE") {
    encoding = TextEncoding::Utf16LE;
    return 2;
  }
  if (head.substr(0, 2) == "\xFE\xFF") {
    encoding = TextEncoding::Utf16BE;
    return 2;
  }
  encoding = TextEncoding::CodePage;
  return 0;
}

// Length of the UTF-8 sequence a lead byte opens (1 for anything else).
size_t SequenceLength(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Bytes at the end of [p, p + n) that may be the start of a sequence the next
// chunk completes.
size_t OpenTail(const char* p, size_t n) {
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto c = static_cast<unsigned char>(p[n - back]);
    if (c < 0x80) return 0;
    if (c >= 0xC0) return SequenceLength(c) > back ? back : 0;
  }
  return 0;
}

char16_t Unit(const unsigned char* q, bool bigEndian) {
  return bigEndian ? static_cast<char16_t>(q[0] << 8 | q[1])
                   : static_cast<char16_t>(q[1] << 8 | q[0]);
}

using OnLine = std::function<void(std::u16string_view)>;

// A file being read in chunks: the buffer holds `got` bytes, the text
// starting at `from` (after the byte-order mark in the first chunk).
struct Chunks {
  detail::InputFile& file;
  char* buffer;
  size_t chunk;
  int64_t got;
  size_t from;
  // Reads the next chunk after `keep` bytes already at the buffer's start;
  // false on a read error.
  bool Next(size_t keep) {
    got = Fill(file, buffer, chunk, keep);
    from = 0;
    return got >= 0;
  }
  bool Last() const { return static_cast<size_t>(got) < chunk; }
};

// UTF-16 units are collected per chunk, up to a NUL, and split into lines.
bool ReadUtf16Lines(Chunks& in, bool bigEndian, const OnLine& onLine) {
  LineSplitter<char16_t> lines;
  auto emit = [&](const char16_t* p, size_t n) { onLine(std::u16string_view(p, n)); };
  std::u16string units;
  for (;;) {
    const size_t len = static_cast<size_t>(in.got);
    units.clear();
    const auto* q = reinterpret_cast<const unsigned char*>(in.buffer);
    bool ended = false;  // a NUL ends the text
    size_t i = in.from;
    for (; i + 1 < len; i += 2) {
      const char16_t c = Unit(q + i, bigEndian);
      if (c == 0) {
        ended = true;
        break;
      }
      units.push_back(c);
    }
    lines.Feed(units.data(), units.size(), emit);
    if (ended || in.Last()) break;  // an odd last byte is dropped
    const size_t keep = len - i;    // an odd byte carried to the next chunk
    if (keep > 0) in.buffer[0] = in.buffer[len - 1];
    if (!in.Next(keep)) return false;
  }
  lines.Finish(emit);
  return true;
}

// What follows the NUL that ends a UTF-8 file's text, from `from` in the
// chunk held to the end of the file: no line, but one invalid sequence here
// too means the file has none.
TextRead CheckAfterNul(Chunks& in, size_t from) {
  for (;;) {
    const size_t len = static_cast<size_t>(in.got);
    const bool last = in.Last();
    const size_t tail = last ? 0 : OpenTail(in.buffer + from, len - from);
    if (!detail::IsValidUtf8(std::string_view(in.buffer + from, len - from - tail))) {
      return TextRead::kUndecodable;
    }
    if (last) return TextRead::kRead;
    std::memmove(in.buffer, in.buffer + len - tail, tail);
    if (!in.Next(tail)) return TextRead::kFailed;
    from = 0;
  }
}

// Code page or UTF-8 bytes, up to a NUL.
TextRead ReadByteLines(Chunks& in, bool utf8, const OnLine& onLine) {
  ByteLineReader lines(utf8, in.chunk);
  for (;;) {
    size_t len = static_cast<size_t>(in.got);
    const void* nul = std::memchr(in.buffer + in.from, 0, len - in.from);  // ends the text
    if (nul != nullptr) len = static_cast<size_t>(static_cast<const char*>(nul) - in.buffer);
    lines.Feed(in.buffer + in.from, len - in.from, onLine);
    if (lines.Invalid()) return TextRead::kUndecodable;
    if (nul != nullptr) {
      lines.Finish(onLine);
      if (lines.Invalid()) return TextRead::kUndecodable;
      return utf8 ? CheckAfterNul(in, len + 1) : TextRead::kRead;
    }
    if (in.Last()) break;
    if (!in.Next(0)) return TextRead::kFailed;
  }
  lines.Finish(onLine);
  return lines.Invalid() ? TextRead::kUndecodable : TextRead::kRead;
}

using OnBytes = std::function<void(std::string_view)>;

// Code page or UTF-8 bytes cut into lines, up to a NUL, as they are. A UTF-8
// line is checked before it goes out: the first invalid one stops the reader.
TextRead ReadRawLines(Chunks& in, bool utf8, const OnBytes& onBytes) {
  LineSplitter<char> lines;
  bool invalid = false;
  auto emit = [&](const char* p, size_t n) {
    if (invalid) return;
    const std::string_view line(p, n);
    if (utf8 && HasHighByte(line) && !detail::IsValidUtf8(line)) {
      invalid = true;
      return;
    }
    onBytes(line);
  };
  for (;;) {
    size_t len = static_cast<size_t>(in.got);
    const void* nul = std::memchr(in.buffer + in.from, 0, len - in.from);  // ends the text
    if (nul != nullptr) len = static_cast<size_t>(static_cast<const char*>(nul) - in.buffer);
    lines.Feed(in.buffer + in.from, len - in.from, emit);
    if (invalid) return TextRead::kUndecodable;
    if (nul != nullptr) {
      lines.Finish(emit);
      if (invalid) return TextRead::kUndecodable;
      return utf8 ? CheckAfterNul(in, len + 1) : TextRead::kRead;
    }
    if (in.Last()) break;
    if (!in.Next(0)) return TextRead::kFailed;
  }
  lines.Finish(emit);
  return invalid ? TextRead::kUndecodable : TextRead::kRead;
}

// Every encoding is read in one pass through the one handle; UTF-8 is
// checked as it is read. `body(in, encoding)` reads the text after the
// byte-order mark. What was read is the file as it was opened only if the
// file has not changed by the end.
template <class Body>
TextRead ReadLines(const std::u16string& path, TextEncoding& encoding,
                   const detail::TextReadOptions& options, Body&& body) {
  encoding = TextEncoding::CodePage;
  detail::InputFile file(path);
  if (!file.IsOpen()) return TextRead::kFailed;
  const size_t chunk = ChunkSize(file, options.chunk);
  const ChunkBuffer buffer(chunk);
  if (!buffer) return TextRead::kFailed;
  Chunks in{file, buffer.get(), chunk, 0, 0};
  if (!in.Next(0)) return TextRead::kFailed;
  in.from = MarkLength(std::string_view(in.buffer, static_cast<size_t>(in.got)), encoding);

  const TextRead result = body(in, encoding);
  if (result != TextRead::kFailed && !file.Unchanged()) return TextRead::kFailed;
  return result;
}

bool Utf16(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

TextRead ReadUtf16(Chunks& in, TextEncoding encoding, const OnLine& onLine) {
  return ReadUtf16Lines(in, encoding == TextEncoding::Utf16BE, onLine) ? TextRead::kRead
                                                                       : TextRead::kFailed;
}

}  // namespace

namespace detail {

TextRead ReadTextFileLines(const std::u16string& path, TextEncoding& encoding, const OnLine& onLine,
                           const TextReadOptions& options) {
  try {
    return ReadLines(path, encoding, options, [&](Chunks& in, TextEncoding e) {
      if (Utf16(e)) return ReadUtf16(in, e, onLine);
      return ReadByteLines(in, e == TextEncoding::Utf8, onLine);
    });
  } catch (const std::bad_alloc&) {
    return TextRead::kFailed;  // a line or a buffer did not fit in memory
  }
}

TextRead ReadTextFileByteLines(const std::u16string& path, TextEncoding& encoding,
                               const OnBytes& onBytes, const OnLine& onUnits,
                               const TextReadOptions& options) {
  try {
    return ReadLines(path, encoding, options, [&](Chunks& in, TextEncoding e) {
      if (Utf16(e)) return ReadUtf16(in, e, onUnits);
      return ReadRawLines(in, e == TextEncoding::Utf8, onBytes);
    });
  } catch (const std::bad_alloc&) {
    return TextRead::kFailed;
  }
}

}  // namespace detail

TextRead ReadTextFileByteLines(const std::u16string& path, TextEncoding& encoding,
                               const OnBytes& onBytes, const OnLine& onUnits) {
  return detail::ReadTextFileByteLines(path, encoding, onBytes, onUnits, {});
}

size_t hooks::SetTextChunk(size_t bytes) {
  return hookChunk.exchange(bytes);
}

TextRead ReadTextFileLines(const std::u16string& path, TextEncoding& encoding,
                           const OnLine& onLine) {
  return detail::ReadTextFileLines(path, encoding, onLine, {});
}

bool ReadTextFile(const std::u16string& path, TextEncoding& encoding,
                  std::vector<std::u16string>& lines) {
  lines.clear();
  const TextRead read = ReadTextFileLines(
      path, encoding, [&](std::u16string_view line) { lines.emplace_back(line); });
  if (read == TextRead::kRead) return true;
  std::vector<std::u16string>().swap(lines);
  return read == TextRead::kUndecodable;  // a file without lines
}

}  // namespace platform
