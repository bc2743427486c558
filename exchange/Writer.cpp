// Output buffer of command lines and its writing to the exchange file.
#include "exchange/Writer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/LineStore.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/FastPaths.h"
#include "platform/Platform.h"
#include "platform/TextBytes.h"

namespace JwwGaibu {

namespace {

// A piece's buffer grows by at least this much.
constexpr size_t kGrowBytes = size_t{1} << 16;

// Appends a stored line and CR LF in the file's encoding. ASCII is the same
// in the code page and in UTF-8; other runs are encoded from UTF-16. CR, LF
// and NUL would split the line in the file (or end the text for the host),
// so each becomes a blank.
void BlankBreaks(char* p, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    if (p[k] == '\r' || p[k] == '\n' || p[k] == '\0') p[k] = ' ';
  }
}

// Whether a word of ASCII bytes holds a CR, LF or NUL.
bool HasBreak(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  auto hasZero = [](uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
  return hasZero(w) || hasZero(w ^ (kOnes * '\r')) || hasZero(w ^ (kOnes * '\n'));
}

void AppendFileLine(std::string& out, std::string_view stored, bool utf8, std::u16string& run) {
  const char* p = stored.data();
  const size_t n = stored.size();
  for (size_t i = 0; i < n;) {
    const size_t ascii = platform::AsciiPrefix(p + i, n - i);
    const size_t old = out.size();
    out.append(p + i, ascii);
    BlankBreaks(out.data() + old, ascii);
    i += ascii;
    size_t j = i;
    while (j < n && static_cast<unsigned char>(p[j]) >= 0x80) ++j;
    if (j == i) continue;
    run.clear();
    platform::AppendWtf8AsUtf16(run, std::string_view(p + i, j - i));
    if (utf8) {
      platform::AppendToUtf8(out, run);
    } else {
      platform::AppendToCodePage(out, run);
    }
    i = j;
  }
  out.append("\r\n");
}

// Copies a line of ASCII without CR, LF or NUL, most command lines, to q
// a word at a time; false for any other line (q's bytes then unspecified).
bool CopyPlainLine(const char* p, size_t n, char* q) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  auto plain = [](uint64_t w) { return (w & kHigh) == 0 && !HasBreak(w); };
  if (n < 8) {
    for (size_t k = 0; k < n; ++k) {
      const auto c = static_cast<unsigned char>(p[k]);
      if (c >= 0x80 || c == '\r' || c == '\n' || c == '\0') return false;
      q[k] = p[k];
    }
    return true;
  }
  uint64_t w;
  for (size_t k = 0; k + 8 < n; k += 8) {
    std::memcpy(&w, p + k, 8);
    if (!plain(w)) return false;
    std::memcpy(q + k, &w, 8);
  }
  std::memcpy(&w, p + n - 8, 8);  // the last word, overlapping the one before
  if (!plain(w)) return false;
  std::memcpy(q + n - 8, &w, 8);
  return true;
}

// Encodes pieces of the buffer in the file's encoding into a buffer of its
// own, which only ever grows: a plain line is copied as it is, any other
// through AppendFileLine.
class PieceEncoder {
 public:
  // `mem` is null for a buffer that never stored a line.
  PieceEncoder(const detail::LineStore* mem, bool utf8) : mem_(mem), utf8_(utf8) {}

  // Lines [from, to), valid until the next call.
  std::string_view Encode(size_t from, size_t to) {
    size_t used = 0;
    auto room = [&](size_t n) {
      if (out_.size() - used < n) out_.resize(std::max(2 * out_.size(), used + n + kGrowBytes));
      return out_.data() + used;
    };
    auto encode = [&](std::string_view line) {
      const size_t n = line.size();
      char* q = room(n + 2);
      if (words_ && CopyPlainLine(line.data(), n, q)) {
        q[n] = '\r';
        q[n + 1] = '\n';
        used += n + 2;
        return;
      }
      other_.clear();
      AppendFileLine(other_, line, utf8_, run_);
      std::memcpy(room(other_.size()), other_.data(), other_.size());
      used += other_.size();
    };
    if (mem_ != nullptr) {
      mem_->ForEach(from, to, encode);
    } else {
      for (size_t i = from; i < to; ++i) encode(std::string_view());
    }
    return std::string_view(out_.data(), used);
  }

 private:
  const detail::LineStore* mem_;
  const bool utf8_;
  const bool words_ = platform::FastPathOn(platform::kWordCopy);  // CopyPlainLine
  std::string out_, other_;
  std::u16string run_;
};

std::atomic<size_t> pieceLines{4096};

}  // namespace

namespace detail {
size_t SetWritePieceLines(size_t lines) {
  return pieceLines.exchange(lines < 1 ? 1 : lines);
}
}  // namespace detail

size_t WriteValueLine(char* out, std::u16string_view key, std::initializer_list<double> values) {
  char* p = out;
  for (const char16_t c : key) *p++ = static_cast<char>(c);
  for (const double v : values) {
    if (p != out + key.size()) *p++ = ' ';
    p += MyFunc::WriteFloatText(p, v);
  }
  return static_cast<size_t>(p - out);
}

// Room for the next line by the block rule; the line counts once stored.
size_t TJGdata::NextMemLine() {
  if ((t_MemN + 1) % 1000 == 1) t_Mem.resize(static_cast<size_t>(t_MemN) + 1000);
  return static_cast<size_t>(t_MemN);
}

// Stored text never moves, so `s` may even be a line of the buffer.
void TJGdata::SendMem(std::u16string_view s) try {
  const size_t length = t_Mem.size();
  const size_t i = NextMemLine();
  try {
    t_Mem.Set(i, s);
  } catch (...) {
    t_Mem.resize(length);  // the length follows the count
    throw;
  }
  ++t_MemN;
} catch (...) {
  incomplete_ = true;
}

// The key (ASCII, possibly empty) and the values separated by single
// blanks, written straight into the buffer.
void TJGdata::SendValues(std::u16string_view key, std::initializer_list<double> values,
                         std::string_view tail) try {
  const size_t length = t_Mem.size();
  const size_t i = NextMemLine();
  char* line = nullptr;
  try {
    line = t_Mem.Reserve(i, key.size() + values.size() * (MyFunc::kFloatTextMax + 1) + tail.size());
  } catch (...) {
    t_Mem.resize(length);  // the length follows the count
    throw;
  }
  const size_t n = WriteValueLine(line, key, values);
  if (!tail.empty()) std::memcpy(line + n, tail.data(), tail.size());
  t_Mem.Commit(i, n + tail.size());
  ++t_MemN;
} catch (...) {
  incomplete_ = true;
}

// A line of no values: its bytes are the tail alone.
void TJGdata::SendBytes(std::string_view bytes) {
  SendValues(u"", {}, bytes);
}

void TJGdata::SendMem(std::u16string&& s) {
  SendMem(std::u16string_view(s));
}

void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  t_Mem.clear();
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  // The file replaces the old one only once it is complete, so the host
  // never finds a half-written command file. The host reads it as soon as
  // the program ends and never keeps it, so it is not forced to the disk.
  platform::FileWriter file(fn, platform::FileWriter::Sync::kCache);
  bool written = false;
  // A buffer that lacks lines an allocation failure lost is not written.
  if (!incomplete_) {
    try {
      const bool utf8 = MojiCode || platform::ActiveCodePage() == 65001;
      // The count is a public field: never read past the array.
      const size_t n = t_MemN <= 0 ? 0 : std::min(static_cast<size_t>(t_MemN), t_Mem.size());
      bool ok = !utf8 || file.Write("\xEF\xBB\xBF");
      if (n == 0) {
        ok = ok && file.Write("hq\r\n");
      } else {
        // The file is encoded and written a piece of lines at a time.
        PieceEncoder encoder(t_Mem.store_.get(), utf8);
        const size_t lines = pieceLines;
        for (size_t from = 0; ok && from < n; from += lines) {
          ok = file.Write(encoder.Encode(from, std::min(n, from + lines)));
        }
      }
      written = ok && file.Commit();
    } catch (...) {
      written = false;
    }
  }
  // The host must not carry out a stale file either; a file that another
  // writer has put there meanwhile stays.
  if (!written && !file.DeleteOldFile()) {
    try {
      if (MyFunc::FileExistsSafe(fn)) MyFunc::DeleteFileSafe(fn);
    } catch (...) {
    }
  }
  return written;
}

void TJGdata::S_Comment(std::u16string_view s) try {
  std::u16string line;
  line.reserve(2 + s.size());
  line.append(u"h#");
  line.append(s);
  SendMem(std::move(line));
} catch (...) {
  incomplete_ = true;
}

void TJGdata::S_Area() try {
  std::u16string line;
  line.reserve(64);
  line.append(u"hn");
  for (const double v : {AreaX1, AreaY1, AreaX2, AreaY2}) {
    line.push_back(u' ');
    MyFunc::AppendFloatText(line, v);
  }
  SendMem(std::move(line));
} catch (...) {
  incomplete_ = true;
}

}  // namespace JwwGaibu
