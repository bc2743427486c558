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

namespace JwwGaibu {

namespace {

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
    t_Mem.Set(i, s, MojiCode || platform::ActiveCodePage() == 65001);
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
      } else if (t_Mem.store_ == nullptr) {
        for (size_t i = 0; ok && i < n; ++i) ok = file.Write("\r\n");  // never stored a line
      } else {
        // The lines as they are stored are the file's bytes, or encoded a
        // piece of lines at a time.
        ok = ok &&
             t_Mem.store_->Write(n, utf8, platform::FastPathOn(platform::kStoredLines), pieceLines,
                                 [&file](std::string_view bytes) { return file.Write(bytes); });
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
