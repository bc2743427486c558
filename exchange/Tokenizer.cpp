// The line tokeniser: fields found in the line itself where possible, and
// the usual four-number line read without splitting.
#include "exchange/Tokenizer.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Lines of 8 to 64 units whose only separators are blanks, the usual entity
// and attribute lines, split from bit masks of the blanks, eight units at a
// time: fields are the runs of non-blanks. False for any other line.
bool SplitBlanksOnly(const char16_t* p, size_t n, LineFields& f) {
  if (n < 8 || n > 64) return false;
  const __m128i blank = _mm_set1_epi16(u' '), below = _mm_set1_epi16(0x1F);
  const __m128i quote = _mm_set1_epi16(u'"'), equals = _mm_set1_epi16(u'=');
  const __m128i zero = _mm_setzero_si128();
  uint64_t blanks = 0, other = 0;  // bit i: unit i is a blank / ends splitting or is dropped
  for (size_t k = 0; k < n; k += 8) {
    // The last block is the line's last eight units, shifted into place.
    const size_t at = k + 8 <= n ? k : n - 8;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(v, below), zero);  // v < 0x20
    const __m128i stop =
        _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, equals)));
    const auto m =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(v, blank), stop)));
    const unsigned skip = static_cast<unsigned>(k - at);
    blanks |= static_cast<uint64_t>((m & 0xFF) >> skip) << k;
    other |= static_cast<uint64_t>((m >> 8) >> skip) << k;
  }
  if (other != 0) return false;
  const uint64_t all = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  const uint64_t kept = ~blanks & all;
  uint64_t starts = kept & ~(kept << 1);
  uint64_t ends = kept & ~(kept >> 1);
  f.base = p;
  size_t field = 0;
  while (starts != 0) {
    f.begin[field] = static_cast<size_t>(std::countr_zero(starts));
    f.end[field] = static_cast<size_t>(std::countr_zero(ends)) + 1;
    ++field;
    starts &= starts - 1;
    ends &= ends - 1;
  }
  // A line of blanks is one empty field; a blank at the end adds one.
  if (field == 0 || (blanks >> (n - 1) & 1) != 0) {
    f.begin[field] = f.end[field] = n;
    ++field;
  }
  f.count = static_cast<int32_t>(field);
  return true;
}
#endif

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
#if defined(__SSE2__)
  if (SplitBlanksOnly(p, n, *this)) return;
#endif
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
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (p == end || *p != u' ') return false;
      while (p != end && *p == u' ') ++p;
    }
    if (!MyFunc::plain::ScanDecimal(p, end, v[k])) return false;
  }
  return p == end;
}

}  // namespace JwwGaibu
