// Reads an exchange file, sends its whole model back with S_EntAll and
// S_EntAllp, adds rectangles turned by a table of axis angles and writes the
// result. The Linux and the Windows build, run on the same drawing, must
// write the same bytes (see same-bytes.sh).
//   same_bytes IN OUT
#include <cstdio>
#include <memory>

#include "app/Rectangle.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: same_bytes IN OUT\n");
    return 2;
  }
  auto g = std::make_unique<JwwGaibu::TJGdata>();
  if (!g->OpenTempFile(platform::FromUtf8(argv[1]))) {
    std::fprintf(stderr, "same_bytes: cannot read %s\n", argv[1]);
    return 1;
  }
  g->S_Init();
  g->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  g->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);

  // Every placement at angles where the two C libraries used to differ:
  // multiples of 90 degrees, large angles, and an ordinary sweep.
  const double sizes[][2] = {{10, 50}, {123.456, 7.89}, {0.001, 1e6}};
  auto rectangles = [&](double angle) {
    g->Jikukaku = angle;
    for (const auto& s : sizes) {
      for (int32_t index = -1; index <= 8; ++index) k418::SendRectangle(*g, s[0], s[1], index);
    }
  };
  for (double angle : {90.0, -90.0, 180.0, 270.0, 360.0, 720.0, 3600.0, 1e8, 1e15, 1e25, 1e300,
                       33.3333, 1e-10, -1e-300}) {
    rectangles(angle);
  }
  for (int step = -96; step <= 96; ++step) rectangles(step * 7.5);

  if (!g->SaveTempFile(platform::FromUtf8(argv[2]))) {
    std::fprintf(stderr, "same_bytes: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%d lines\n", g->t_MemN);
  return 0;
}
