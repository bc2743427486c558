// Text files as lists of lines: byte-order mark detection, line splitting and
// decoding one line at a time into a reused buffer.
#include <cstring>

#include "platform/Platform.h"
#include "platform/common/Internal.h"

namespace platform {

namespace {

// Calls `onLine(begin, end)` for each line of [p, p + n) split at CR LF, CR and
// LF; a final break adds no empty line.
template <class OnLine>
void SplitBytes(const char* p, size_t n, OnLine&& onLine) {
  size_t i = 0;
  while (i < n) {
    const char* rest = p + i;
    const size_t left = n - i;
    const void* lf = std::memchr(rest, '\n', left);
    const size_t lfAt = lf ? static_cast<const char*>(lf) - rest : left;
    const void* cr = std::memchr(rest, '\r', lfAt);
    const size_t len = cr ? static_cast<const char*>(cr) - rest : lfAt;
    onLine(rest, len);
    i += len;
    if (i < n) {
      if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
      ++i;
    }
  }
}

char16_t Unit(const unsigned char* q, bool bigEndian) {
  return bigEndian ? static_cast<char16_t>(q[0] << 8 | q[1])
                   : static_cast<char16_t>(q[1] << 8 | q[0]);
}

void ReadUtf16Lines(std::string_view bytes, bool bigEndian,
                    const std::function<void(std::u16string_view)>& onLine) {
  const auto* q = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t units = bytes.size() / 2;  // an odd trailing byte is dropped
  for (size_t k = 0; k < units; ++k) {
    if (Unit(q + 2 * k, bigEndian) == 0) {
      units = k;
      break;
    }
  }
  std::u16string line;
  size_t i = 0;
  while (i < units) {
    line.clear();
    char16_t c = 0;
    for (; i < units; ++i) {
      c = Unit(q + 2 * i, bigEndian);
      if (c == u'\r' || c == u'\n') break;
      line.push_back(c);
    }
    onLine(line);
    if (i < units) {
      ++i;
      if (c == u'\r' && i < units && Unit(q + 2 * i, bigEndian) == u'\n') ++i;
    }
  }
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && bytes.substr(0, mark.size()) == mark;
}

}  // namespace

bool ReadTextFileLines(const std::u16string& path, TextEncoding& encoding,
                       const std::function<void(std::u16string_view)>& onLine) {
  encoding = TextEncoding::CodePage;
  detail::FileBytes bytes;
  if (!detail::ReadWholeFile(path, bytes)) return false;
  std::string_view text = bytes.View();

  if (StartsWith(text, "\xEF\xBB\xBF")) {
    encoding = TextEncoding::Utf8;
    text.remove_prefix(3);
  } else if (StartsWith(text, "\xFF\xFE")) {
    encoding = TextEncoding::Utf16LE;
    text.remove_prefix(2);
  } else if (StartsWith(text, "\xFE\xFF")) {
    encoding = TextEncoding::Utf16BE;
    text.remove_prefix(2);
  }

  if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
    ReadUtf16Lines(text, encoding == TextEncoding::Utf16BE, onLine);
    return true;
  }

  std::u16string line;
  if (encoding == TextEncoding::Utf8) {
    // Content that is not valid UTF-8 anywhere gives no text at all.
    if (!detail::IsValidUtf8(text)) return true;
  }
  text = text.substr(0, text.find('\0'));
  SplitBytes(text.data(), text.size(), [&](const char* p, size_t n) {
    line.clear();
    if (encoding == TextEncoding::Utf8) {
      AppendFromUtf8(line, std::string_view(p, n));
    } else {
      AppendFromCodePage(line, std::string_view(p, n));
    }
    onLine(line);
  });
  return true;
}

bool ReadTextFile(const std::u16string& path, TextEncoding& encoding,
                  std::vector<std::u16string>& lines) {
  lines.clear();
  return ReadTextFileLines(path, encoding,
                           [&](std::u16string_view line) { lines.emplace_back(line); });
}

}  // namespace platform
