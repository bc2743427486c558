// Two runs at once in one folder: each writes a whole file of its own and the
// last to finish wins. JWC_TEMP.TXT is always there afterwards and always one
// writer's output, whole; no temporary file is left.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "WriterSupport.h"

namespace writer_test {
namespace {

TEST(SaveTempFile, TwoWritersAtOnceLeaveOneWholeFile) {
  TempDir dir;
  const std::u16string path = dir.File("JWC_TEMP.TXT");
  TJGdata writers[2];
  std::string alone[2];
  for (int w = 0; w < 2; ++w) {
    TJGdata& g = writers[w];
    g.S_Init();
    for (int i = 0; i < 3000 + 1000 * w; ++i) {
      if (w == 0) {
        g.S_Line(i, 0, i, 1);
      } else {
        g.S_Circle(i, 0, 5);
      }
    }
    const std::u16string own = dir.File(w == 0 ? "a.txt" : "b.txt");
    ASSERT_TRUE(g.SaveTempFile(own));
    alone[w] = ReadBytes(own);
    std::filesystem::remove(std::filesystem::path(own));
  }
  for (int round = 0; round < 100; ++round) {
    {
      std::ofstream host(std::filesystem::path(path), std::ios::binary);
      host << "hk 30\r\nci 0 0 5\r\n";
    }
    std::atomic<int> ready{0};
    bool saved[2] = {false, false};
    auto save = [&](int w) {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      saved[w] = writers[w].SaveTempFile(path);
    };
    std::thread a(save, 0), b(save, 1);
    a.join();
    b.join();
    ASSERT_TRUE(saved[0] && saved[1]) << round;
    const std::string got = ReadBytes(path);
    ASSERT_TRUE(got == alone[0] || got == alone[1]) << round << ": " << got.size() << " bytes";
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << round;
  }
}

}  // namespace
}  // namespace writer_test
