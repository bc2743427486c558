// A floor for the read: one thread and the least work a read must do. The file
// is read in 1 MB chunks and cut into lines; every number of every line is
// read from the bytes, and each entity line leaves a record of 80 or 96 bytes
// in fresh pages readied 32 KB at a time, about the size of the library's
// records, with the platform calls the library's reader and arenas use.
// Nothing is dispatched, decoded or checked. The numbers are read with the
// library's own loop, on bytes.
//
//   leanread FILE [--no-records]
//
// Prints the lines, numbers, record megabytes and the time taken.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Platform.h"
#include "platform/common/Internal.h"
#include "util/PlainDecimal.h"

namespace {

bool IsDigit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

constexpr size_t kArena = size_t{256} << 20;
constexpr size_t kStep = size_t{32} << 10;

struct Pass {
  bool records = true;
  char* arena = nullptr;
  size_t used = 0, ready = 0;
  long lines = 0, numbers = 0;
  char scratch[128];

  void Store(const double* v, size_t bytes) {
    if (!records || used + bytes > kArena) {
      std::memcpy(scratch, v, bytes);
      return;
    }
    if (used + bytes > ready) {
      const size_t to = (used + bytes + kStep - 1) & ~(kStep - 1);
      platform::PreparePages(arena + ready, to - ready);
      ready = to;
    }
    std::memcpy(arena + used, v, bytes);
    used += bytes;
  }

  void Line(const char* p, const char* end) {
    ++lines;
    if (p == end) return;
    double v[16] = {};
    int k = 0;
    if (IsDigit(*p) || *p == '-') {  // a line of four numbers
      while (k < 4 && MyFunc::plain::ScanDecimal(p, end, v[k])) {
        ++k;
        while (p != end && *p == ' ') ++p;
      }
      numbers += k;
      Store(v, 80);
      return;
    }
    const char* key = p;
    while (p != end && *p != ' ') ++p;
    const size_t keyLength = static_cast<size_t>(p - key);
    while (p != end) {
      while (p != end && *p == ' ') ++p;
      if (p == end || *p == '"') break;
      if (k < 16 && MyFunc::plain::ScanDecimal(p, end, v[k])) {
        ++k;
        continue;
      }
      while (p != end && *p != ' ') ++p;
    }
    numbers += k;
    if (k >= 2 && keyLength == 2) Store(v, 96);  // an entity: ci, ch, pt, sl ...
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: leanread FILE [--no-records]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  Pass pass;
  pass.records = !(argc > 2 && std::strcmp(argv[2], "--no-records") == 0);
  void* arena = platform::AllocatePages(kArena);  // small pages, as the library's arenas
  platform::detail::InputFile file(platform::FromUtf8(argv[1]));
  if (arena == nullptr || !file.IsOpen()) {
    std::fprintf(stderr, "leanread: cannot read %s\n", argv[1]);
    return 1;
  }
  pass.arena = static_cast<char*>(arena);

  constexpr size_t kChunk = size_t{1} << 20;
  const auto buffer = std::make_unique<char[]>(kChunk);
  size_t keep = 0;
  for (;;) {
    const int64_t got = file.Read(buffer.get() + keep, kChunk - keep);
    if (got < 0) {
      std::fprintf(stderr, "leanread: cannot read %s\n", argv[1]);
      return 1;
    }
    if (got == 0) {
      if (keep > 0) pass.Line(buffer.get(), buffer.get() + keep);
      break;
    }
    const char* p = buffer.get();
    const char* const end = p + keep + static_cast<size_t>(got);
    while (const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
      const char* e = static_cast<const char*>(lf);
      pass.Line(p, e > p && e[-1] == '\r' ? e - 1 : e);
      p = e + 1;
    }
    keep = static_cast<size_t>(end - p);
    if (keep == kChunk) {
      std::fprintf(stderr, "leanread: a line longer than 1 MB\n");
      return 1;
    }
    std::memmove(buffer.get(), p, keep);
  }
  const auto stop = std::chrono::steady_clock::now();
  std::printf("lines %ld numbers %ld records %.1f MB time %.1f ms\n", pass.lines, pass.numbers,
              static_cast<double>(pass.used) / 1e6,
              std::chrono::duration<double, std::milli>(stop - start).count());
  return 0;
}
