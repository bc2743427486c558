// Times the library on a whole drawing.
//
//   jwcbench read FILE               OpenTempFile
//   jwcbench roundtrip FILE OUT      OpenTempFile, S_Init, S_EntAll, SaveTempFile
//   jwcbench roundtrip-p FILE OUT    the same with S_EntAllp
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

int Usage() {
  std::fprintf(stderr,
               "usage: jwcbench read FILE\n"
               "       jwcbench roundtrip FILE OUT\n"
               "       jwcbench roundtrip-p FILE OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const bool read = mode == "read";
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
