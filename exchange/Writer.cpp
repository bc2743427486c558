// Output buffer of command lines and its writing to the exchange file.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace JwwGaibu {

namespace {

// Lines are collected into chunks of this many code units before they are
// encoded, so that the converter runs a few times per megabyte, not per line.
constexpr size_t kChunkUnits = size_t{1} << 16;

// Copies buffer text into the chunk. CR, LF and NUL would split the line in
// the file (or end the text for the host), so each becomes a blank.
void CopyFileText(char16_t* dst, const char16_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = src[i];
    dst[i] = (c == u'\r' || c == u'\n' || c == u'\0') ? u' ' : c;
  }
}

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

void Encode(std::string& out, std::u16string_view text, bool utf8) {
  if (utf8) {
    platform::AppendToUtf8(out, text);
  } else {
    platform::AppendToCodePage(out, text);
  }
}

}  // namespace

size_t TJGdata::NextMemLine() {
  ++t_MemN;
  if (t_MemN % 1000 == 1) t_Mem.resize(static_cast<size_t>(t_MemN) + 999);
  return static_cast<size_t>(t_MemN) - 1;
}

// Stored text never moves, so `s` may even be a line of the buffer.
void TJGdata::SendMem(std::u16string_view s) {
  t_Mem.Set(NextMemLine(), s);
}

// The key (possibly empty) and the values separated by single blanks,
// written straight into the buffer.
void TJGdata::SendValues(std::u16string_view key, std::initializer_list<double> values) {
  const size_t i = NextMemLine();
  char16_t* const line = t_Mem.Reserve(key.size() + values.size() * (MyFunc::kFloatTextMax + 1));
  char16_t* p = std::copy(key.begin(), key.end(), line);
  for (const double v : values) {
    if (p != line + key.size()) *p++ = u' ';
    p += MyFunc::WriteFloatText(p, v);
  }
  t_Mem.Commit(i, static_cast<size_t>(p - line));
}

void TJGdata::SendMem(std::u16string&& s) {
  SendMem(std::u16string_view(s));
}

void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  t_Mem.clear();
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  bool written = false;
  try {
    const bool utf8 = MojiCode || platform::ActiveCodePage() == 65001;
    // The file replaces the old one only once it is complete, so the host
    // never finds a half-written command file. The host reads it as soon as
    // the program ends and never keeps it, so it is not forced to the disk.
    platform::FileWriter file(fn, platform::FileWriter::Sync::kCache);
    std::string bytes;
    if (utf8) bytes.append("\xEF\xBB\xBF");
    // The count is a public field: never read past the array.
    const size_t n = t_MemN <= 0 ? 0 : std::min(static_cast<size_t>(t_MemN), t_Mem.size());
    if (n == 0) {
      bytes.append("hq\r\n");
    } else {
      const auto chunk = std::make_unique<char16_t[]>(kChunkUnits);
      size_t used = 0;
      bool failed = false;
      auto flush = [&] {
        Encode(bytes, std::u16string_view(chunk.get(), used), utf8);
        used = 0;
        failed = !file.Write(bytes);
        bytes.clear();
      };
      for (size_t i = 0; i < n && !failed; ++i) {
        if (used >= kChunkUnits - 2) flush();
        const std::u16string_view line = t_Mem[i];
        // A line longer than the room left goes in pieces, never between
        // the two halves of a surrogate pair.
        for (size_t at = 0; at < line.size() && !failed;) {
          const size_t room = kChunkUnits - 2 - used;  // CR LF always fit
          size_t take = std::min(room, line.size() - at);
          if (take < line.size() - at && take > 0 && IsHighSurrogate(line[at + take - 1])) --take;
          if (take == 0) {
            flush();
            continue;
          }
          CopyFileText(chunk.get() + used, line.data() + at, take);
          used += take;
          at += take;
        }
        chunk[used++] = u'\r';
        chunk[used++] = u'\n';
      }
      if (!failed) Encode(bytes, std::u16string_view(chunk.get(), used), utf8);
    }
    written = file.Write(bytes) && file.Commit();
  } catch (...) {
    written = false;
  }
  if (!written) {
    // The host must not carry out a stale file either.
    try {
      if (MyFunc::FileExistsSafe(fn)) MyFunc::DeleteFileSafe(fn);
    } catch (...) {
    }
  }
  return written;
}

void TJGdata::S_Comment(std::u16string_view s) {
  std::u16string line;
  line.reserve(2 + s.size());
  line.append(u"h#");
  line.append(s);
  SendMem(std::move(line));
}

void TJGdata::S_Area() {
  std::u16string line;
  line.reserve(64);
  line.append(u"hn");
  for (const double v : {AreaX1, AreaY1, AreaX2, AreaY2}) {
    line.push_back(u' ');
    MyFunc::AppendFloatText(line, v);
  }
  SendMem(std::move(line));
}

}  // namespace JwwGaibu
