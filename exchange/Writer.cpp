// Output buffer of command lines and its writing to the exchange file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"
#include "platform/TextBytes.h"

namespace JwwGaibu {

namespace {

// The file is written whenever this much of it is ready.
constexpr size_t kWriteBytes = size_t{1} << 16;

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
    char* q = out.data() + old;
    size_t k = 0;
    for (; k + 8 <= ascii; k += 8) {  // a word at a time; breaks are rare
      uint64_t w;
      std::memcpy(&w, q + k, 8);
      if (HasBreak(w)) BlankBreaks(q + k, 8);
    }
    BlankBreaks(q + k, ascii - k);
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

}  // namespace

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
void TJGdata::SendValues(std::u16string_view key, std::initializer_list<double> values) try {
  const size_t length = t_Mem.size();
  const size_t i = NextMemLine();
  char* line = nullptr;
  try {
    line = t_Mem.Reserve(key.size() + values.size() * (MyFunc::kFloatTextMax + 1));
  } catch (...) {
    t_Mem.resize(length);  // the length follows the count
    throw;
  }
  char* p = line;
  for (const char16_t c : key) *p++ = static_cast<char>(c);
  for (const double v : values) {
    if (p != line + key.size()) *p++ = ' ';
    p += MyFunc::WriteFloatText(p, v);
  }
  t_Mem.Commit(i, static_cast<size_t>(p - line));
  ++t_MemN;
} catch (...) {
  incomplete_ = true;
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
      std::string bytes;
      if (utf8) bytes.append("\xEF\xBB\xBF");
      // The count is a public field: never read past the array.
      const size_t n = t_MemN <= 0 ? 0 : std::min(static_cast<size_t>(t_MemN), t_Mem.size());
      if (n == 0) {
        bytes.append("hq\r\n");
      } else {
        std::u16string run;
        bool failed = false;
        for (size_t i = 0; i < n && !failed; ++i) {
          AppendFileLine(bytes, t_Mem.Bytes(i), utf8, run);
          if (bytes.size() >= kWriteBytes) {
            failed = !file.Write(bytes);
            bytes.clear();
          }
        }
      }
      written = file.Write(bytes) && file.Commit();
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
