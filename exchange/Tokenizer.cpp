// The line tokeniser: fields found in the line itself where possible, and
// the usual four-number line read without splitting.
#include "exchange/Tokenizer.h"

#include <cstring>

#include "jwwgaibu/MyFunc.h"
#include "util/PlainDecimal.h"

namespace JwwGaibu {

namespace {

// Character classes while splitting; everything from "@" up is ordinary.
enum : uint8_t { kOrdinary, kSeparator, kControl, kQuote, kEquals };
constexpr std::array<uint8_t, 64> kSplitClass = [] {
  std::array<uint8_t, 64> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = kControl;
  t[u' '] = kSeparator;
  t[u'\t'] = kSeparator;
  t[u'"'] = kQuote;
  t[u'='] = kEquals;
  return t;
}();

uint8_t SplitClass(char16_t c) {
  return c < 64 ? kSplitClass[c] : uint8_t{kOrdinary};
}

bool HasControl(const char16_t* p, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (p[i] < u' ') return true;
  }
  return false;
}

// The same classes for bytes, and kRun for the bytes from 0x80 up.
constexpr uint8_t kRun = kEquals + 1;
constexpr std::array<uint8_t, 256> kByteClass = [] {
  std::array<uint8_t, 256> t{};
  for (size_t c = 0; c < 64; ++c) t[c] = kSplitClass[c];
  for (size_t c = 0x80; c < 0x100; ++c) t[c] = kRun;
  return t;
}();

uint8_t ByteClass(char c) {
  return kByteClass[static_cast<unsigned char>(c)];
}

// Whether [from, to) holds a control byte outside the runs.
bool HasControl(const char* p, size_t from, size_t to, const platform::LeadTable& lead) {
  for (size_t i = from; i < to;) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c >= 0x80) {
      i = platform::RunEnd(p, i, to, lead);
    } else if (c < 0x20) {
      return true;
    } else {
      ++i;
    }
  }
  return false;
}

template <class Unit>
bool ScanFour(const Unit* p, const Unit* const end, double (&v)[4]) {
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (p == end || *p != Unit(' ')) return false;
      while (p != end && *p == Unit(' ')) ++p;
    }
    if (!MyFunc::plain::ScanDecimal(p, end, v[k])) return false;
  }
  return p == end;
}

}  // namespace

void LineFields::SplitByCopy(std::u16string_view line) {
  if (chars.size() < line.size()) chars.resize(line.size());
  char16_t* out = chars.data();
  base = out;
  size_t len = 0;
  int32_t field = 0;
  begin[0] = 0;
  bool splitting = true;
  for (const char16_t c : line) {
    if (splitting) {
      if (c == u'"') {
        splitting = false;
        continue;
      }
      if (c == u'=') {
        out[len++] = c;
        splitting = false;
        continue;
      }
      if (c == u' ' || c == u'\t') {
        if (len != begin[field]) {
          if (field == kMaxFields - 1) break;  // no room for another field
          end[field] = len;
          begin[++field] = len;
        }
        continue;
      }
    }
    if (c < u' ') continue;
    out[len++] = c;
  }
  end[field] = len;
  count = field + 1;
}

// Fields are found in the line itself. Only a character dropped from inside
// a field (a control character, or a quote after the field's first
// character) needs the copying split.
void LineFields::Split(std::u16string_view line) {
  const char16_t* p = line.data();
  const size_t n = line.size();
  base = p;
  size_t field = 0;
  size_t i = 0;
  for (;;) {
    // Between fields: blanks and control characters are skipped.
    uint8_t kind = kSeparator;
    while (i < n && ((kind = SplitClass(p[i])) == kSeparator || kind == kControl)) ++i;
    if (i == n) {  // the current field stays empty
      begin[field] = end[field] = n;
      break;
    }
    if (kind == kQuote || kind == kEquals) {
      // The rest of the line is the field; a quote is dropped.
      const size_t from = kind == kQuote ? i + 1 : i;
      if (HasControl(p, from, n)) return SplitByCopy(line);
      begin[field] = from;
      end[field] = n;
      break;
    }
    const size_t start = i;
    while (i < n && (kind = SplitClass(p[i])) == kOrdinary) ++i;
    if (i < n && kind == kEquals) {
      if (HasControl(p, i, n)) return SplitByCopy(line);
      begin[field] = start;
      end[field] = n;
      break;
    }
    if (i < n && kind != kSeparator) return SplitByCopy(line);
    begin[field] = start;
    end[field] = i;
    if (i == n || field == kMaxFields - 1) break;  // no room for another field
    ++field;
    ++i;
  }
  count = static_cast<int32_t>(field) + 1;
}

bool ScanFourDecimals(std::u16string_view line, double (&v)[4]) {
  return ScanFour(line.data(), line.data() + line.size(), v);
}

bool ScanFourDecimals(std::string_view line, double (&v)[4]) {
  return ScanFour(line.data(), line.data() + line.size(), v);
}

bool ByteFields::SplitByCopy(std::string_view line, const platform::LeadTable& lead, bool runs) {
  if (chars.size() < line.size()) chars.resize(line.size());
  const char* p = line.data();
  const size_t n = line.size();
  char* out = chars.data();
  base = out;
  size_t len = 0;
  int32_t field = 0;
  begin[0] = 0;
  bool splitting = true;
  for (size_t i = 0; i < n;) {
    const char c = p[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (splitting && !runs) return false;
      const size_t j = platform::RunEnd(p, i, n, lead);
      std::memcpy(out + len, p + i, j - i);
      len += j - i;
      i = j;
      continue;
    }
    ++i;
    if (splitting) {
      if (c == '"') {
        splitting = false;
        continue;
      }
      if (c == '=') {
        out[len++] = c;
        splitting = false;
        continue;
      }
      if (c == ' ' || c == '\t') {
        if (len != begin[field]) {
          if (field == kMaxFields - 1) break;  // no room for another field
          end[field] = len;
          begin[++field] = len;
        }
        continue;
      }
    }
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out[len++] = c;
  }
  end[field] = len;
  count = field + 1;
  return true;
}

// As LineFields::Split: fields found in the line itself unless a byte must
// be dropped from inside one.
bool ByteFields::Split(std::string_view line, const platform::LeadTable& lead, bool runs) {
  const char* p = line.data();
  const size_t n = line.size();
  base = p;
  size_t field = 0;
  size_t i = 0;
  for (;;) {
    uint8_t kind = kSeparator;
    while (i < n && ((kind = ByteClass(p[i])) == kSeparator || kind == kControl)) ++i;
    if (i == n) {
      begin[field] = end[field] = n;
      break;
    }
    if (kind == kQuote || kind == kEquals) {
      const size_t from = kind == kQuote ? i + 1 : i;
      if (HasControl(p, from, n, lead)) return SplitByCopy(line, lead, runs);
      begin[field] = from;
      end[field] = n;
      break;
    }
    const size_t start = i;
    for (;;) {
      while (i < n && (kind = ByteClass(p[i])) == kOrdinary) ++i;
      if (i == n || kind != kRun) break;
      if (!runs) return false;
      i = platform::RunEnd(p, i, n, lead);
    }
    if (i < n && kind == kEquals) {
      if (HasControl(p, i, n, lead)) return SplitByCopy(line, lead, runs);
      begin[field] = start;
      end[field] = n;
      break;
    }
    if (i < n && kind != kSeparator) return SplitByCopy(line, lead, runs);
    begin[field] = start;
    end[field] = i;
    if (i == n || field == kMaxFields - 1) break;  // no room for another field
    ++field;
    ++i;
  }
  count = static_cast<int32_t>(field) + 1;
  return true;
}

}  // namespace JwwGaibu
