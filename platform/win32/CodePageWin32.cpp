// The ANSI code page through MultiByteToWideChar / WideCharToMultiByte, which
// replace what they cannot convert; code page 65001 is UTF-8.
#include <windows.h>

#include "platform/Platform.h"
#include "platform/common/Internal.h"

namespace platform {

namespace {

struct CodePage {
  UINT number = 0;
  bool utf8 = false;
  LeadTable lead{};
};

const CodePage& Active() {
  static const CodePage cp = [] {
    CodePage c;
    c.number = GetACP();
    c.utf8 = c.number == CP_UTF8;
    CPINFO info;
    if (!c.utf8 && GetCPInfo(c.number, &info)) {
      for (int k = 0; k + 1 < MAX_LEADBYTES && info.LeadByte[k] != 0; k += 2) {
        for (int b = info.LeadByte[k]; b <= info.LeadByte[k + 1]; ++b) c.lead[b] = true;
      }
    }
    return c;
  }();
  return cp;
}

}  // namespace

int ActiveCodePage() {
  return static_cast<int>(Active().number);
}

const LeadTable& CodePageLeadBytes() {
  return Active().lead;
}

// Every byte from 0x80 up that opens no pair, and every lead byte with each
// byte it may take, each run followed by "A", decoded as AppendFromCodePage
// decodes them: each run must give units from U+0080 up only, one at least;
// and so must each lead byte alone, as it ends a line.
bool CodePageRunsAboveAscii() {
  static const bool above = [] {
    const CodePage& cp = Active();
    if (cp.utf8) return true;  // U+FFFD or the character itself
    auto aboveAscii = [](std::u16string_view units) {
      for (const char16_t c : units) {
        if (c < 0x80) return false;
      }
      return !units.empty();
    };
    std::string runs;
    for (int b = 0x80; b < 0x100; ++b) {
      if (!cp.lead[b]) {
        runs += static_cast<char>(b);
        runs += 'A';
        continue;
      }
      for (int t = 1; t < 0x100; ++t) {
        if (t == '\r' || t == '\n') continue;
        runs += static_cast<char>(b);
        runs += static_cast<char>(t);
        runs += 'A';
      }
      std::u16string alone;
      AppendFromCodePage(alone, std::string(1, static_cast<char>(b)));
      if (!aboveAscii(alone)) return false;
    }
    std::u16string units;
    AppendFromCodePage(units, runs);
    size_t from = 0;
    for (size_t a; (a = units.find(u'A', from)) != std::u16string::npos; from = a + 1) {
      if (!aboveAscii(std::u16string_view(units).substr(from, a - from))) return false;
    }
    return from == units.size();
  }();
  return above;
}

void AppendFromCodePage(std::u16string& out, std::string_view bytes) {
  const CodePage& cp = Active();
  if (cp.utf8) {
    detail::AppendFromUtf8Lenient(out, bytes);
    return;
  }
  const size_t old = out.size();
  out.resize(old + bytes.size());
  const size_t n = detail::DecodeByRuns(
      bytes, out.data() + old, cp.lead, [&cp](const char* run, size_t size, char16_t* dst) {
        // One byte gives at most one code unit in the ANSI code pages.
        const int len = static_cast<int>(size);
        const int n =
            MultiByteToWideChar(cp.number, 0, run, len, reinterpret_cast<wchar_t*>(dst), len);
        return static_cast<size_t>(n > 0 ? n : 0);
      });
  out.resize(old + n);
}

void AppendToCodePage(std::string& out, std::u16string_view text) {
  const CodePage& cp = Active();
  if (cp.utf8) {
    AppendToUtf8(out, text);
    return;
  }
  const size_t old = out.size();
  out.resize(old + text.size() * 2);
  const size_t n = detail::EncodeByRuns(
      text, out.data() + old, [&cp](const char16_t* run, size_t size, char* dst) {
        // At most two bytes per code unit in the ANSI code pages.
        const int len = static_cast<int>(size);
        const int n = WideCharToMultiByte(cp.number, WC_NO_BEST_FIT_CHARS,
                                          reinterpret_cast<const wchar_t*>(run), len, dst, len * 2,
                                          nullptr, nullptr);
        return static_cast<size_t>(n > 0 ? n : 0);
      });
  out.resize(old + n);
}

}  // namespace platform
