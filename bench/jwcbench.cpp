// Times the library on a whole drawing.
//
//   jwcbench read FILE               OpenTempFile
//   jwcbench roundtrip FILE OUT      OpenTempFile, S_Init, S_EntAll, SaveTempFile
//   jwcbench roundtrip-p FILE OUT    the same with S_EntAllp
//   jwcbench records FILE            OpenTempFile, then the bytes that the
//                                    records take beside the file's size
//
// --off NAMES (before the mode) runs the named fast paths, a comma-separated
// list or "all", on their plain one-thread code, to time each on and off.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/FastPaths.h"
#include "platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;

const struct {
  const char* name;
  uint32_t path;
} kPaths[] = {
    {"read-worker", platform::kReadWorker},     {"four-numbers", platform::kFourNumbers},
    {"plain-decimal", platform::kPlainDecimal},
    {"short-numbers", platform::kShortNumbers}, {"stored-lines", platform::kStoredLines},
    {"compact-lines", platform::kCompactLines}, {"byte-lines", platform::kByteLines},
    {"line-scan", platform::kLineScan},
};

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

int Usage() {
  std::fprintf(stderr,
               "usage: jwcbench [--off NAMES] read FILE\n"
               "       jwcbench [--off NAMES] roundtrip FILE OUT\n"
               "       jwcbench [--off NAMES] roundtrip-p FILE OUT\n"
               "       jwcbench [--off NAMES] records FILE\n"
               "NAMES: all, or a comma-separated list of:");
  for (const auto& p : kPaths) std::fprintf(stderr, " %s", p.name);
  std::fprintf(stderr, "\n");
  return 2;
}

// The fast paths named in `list`, or 0 when a name is unknown.
uint32_t PathsNamed(std::string_view list) {
  if (list == "all") return platform::kAllFastPaths;
  uint32_t paths = 0;
  while (!list.empty()) {
    const size_t cut = std::min(list.find(','), list.size());
    const std::string_view name = list.substr(0, cut);
    list.remove_prefix(std::min(cut + 1, list.size()));
    uint32_t path = 0;
    for (const auto& p : kPaths) {
      if (name == p.name) path = p.path;
    }
    if (path == 0) return 0;
    paths |= path;
  }
  return paths;
}

// Characters of a string held outside the string itself.
size_t HeapBytes(const std::u16string& s) {
  static const size_t inline_ = std::u16string().capacity();
  return s.capacity() > inline_ ? (s.capacity() + 1) * sizeof(char16_t) : 0;
}

// What the read's records take: each array's elements in use, and the texts
// that do not fit in their strings. The least memory that any read of the
// file needs, before the program, its buffers and the arrays' unused room.
void PrintRecords(const JwwGaibu::TJGdata& g, uintmax_t fileBytes) {
  double total = 0;
  const auto row = [&total](const char* name, int32_t count, size_t size) {
    const double bytes = double(count) * double(size);
    total += bytes;
    std::printf("%-9s %9d x %3zu = %11.0f\n", name, count, size, bytes);
  };
  row("EntNo", g.EntN, sizeof(g.EntNo[0]));
  // An entity array, its count and its name, all from the array's name.
#define K418_ROW(array) row(#array, g.array##N, sizeof(g.array[0]))
  K418_ROW(EntLine);
  K418_ROW(EntCirc);
  K418_ROW(EntArc);
  K418_ROW(EntText);
  K418_ROW(EntPnt);
  K418_ROW(EntMark);
  K418_ROW(EntDim);
  K418_ROW(EntBlk);
  K418_ROW(EntSld2);
  K418_ROW(EntSld3);
  K418_ROW(EntSld4);
  K418_ROW(EntSldC);
  K418_ROW(EntSldE);
  K418_ROW(EntSldO);
  K418_ROW(EntSldG);
#undef K418_ROW
  double texts = 0;
  for (int32_t i = 0; i < g.EntTextN; ++i) texts += double(HeapBytes(g.EntText[i].st));
  for (int32_t i = 0; i < g.EntDimN; ++i) texts += double(HeapBytes(g.EntDim[i].txt.st));
  for (int32_t i = 0; i < g.EntBlkN; ++i) texts += double(HeapBytes(g.EntBlk[i].nam));
  total += texts;
  std::printf("texts     %27.0f\n", texts);
  std::printf("records   %27.0f\n", total);
  std::printf("file      %27ju\n", fileBytes);
  std::printf("records / file %.3f\n", total / double(fileBytes));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--off") == 0) {
    const uint32_t off = PathsNamed(argv[2]);
    if (off == 0) return Usage();
    platform::hooks::SetFastPaths(platform::kAllFastPaths & ~off);
    argc -= 2;
    argv += 2;
  }
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const bool read = mode == "read" || mode == "records";
  const bool echo = mode == "roundtrip" || mode == "roundtrip-p";
  if (!read && !(echo && argc >= 4)) return Usage();

  auto g = std::make_unique<JwwGaibu::TJGdata>();
  const auto t0 = Clock::now();
  const bool ok = g->OpenTempFile(platform::FromUtf8(argv[2]));
  const auto t1 = Clock::now();
  if (!ok) {
    std::fprintf(stderr, "jwcbench: cannot read %s\n", argv[2]);
    return 1;
  }
  std::printf("entities  %d\n", g->EntN);
  std::printf("read      %.3f s\n", Seconds(t0, t1));
  if (mode == "records") {
    std::error_code error;
    PrintRecords(*g, std::filesystem::file_size(argv[2], error));
  }
  if (echo) {
    g->S_Init();
    const auto t2 = Clock::now();
    if (mode == "roundtrip") {
      g->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    } else {
      g->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    }
    const auto t3 = Clock::now();
    const bool saved = g->SaveTempFile(platform::FromUtf8(argv[3]));
    const auto t4 = Clock::now();
    std::printf("lines     %d\n", g->t_MemN);
    std::printf("echo      %.3f s\n", Seconds(t2, t3));
    std::printf("write     %.3f s\n", Seconds(t3, t4));
    std::printf("total     %.3f s\n", Seconds(t0, t4));
    if (!saved) {
      std::fprintf(stderr, "jwcbench: cannot write %s\n", argv[3]);
      return 1;
    }
  }
  // Freeing the model is part of the program's run, but not of the stages.
  g.reset();
  return 0;
}
