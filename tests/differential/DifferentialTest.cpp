// The fast paths give the plain code's bytes at every size: each generated
// drawing is read, echoed four ways and written with every fast path on
// (at their own thresholds, with thresholds and blocks lowered so that the
// read's worker hands over every few lines, and as on one processor) and
// with all of them off; the records and the files must be the same.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Drawings.h"
#include "ModelCompare.h"
#include "Scoped.h"
#include "exchange/ReadAhead.h"
#include "exchange/Writer.h"
#include "platform/Platform.h"

namespace {

using JwwGaibu::TJGdata;
namespace detail = JwwGaibu::detail;

// ThreadSanitizer: GCC tells by __SANITIZE_THREAD__, clang only through
// __has_feature. A ThreadSanitizer build says it is one (K418_TSAN_BUILD), so
// that a compiler recognised by neither stops here rather than running the
// largest sizes under the sanitizer.
#if defined(__SANITIZE_THREAD__)
#define K418_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define K418_THREAD_SANITIZER 1
#endif
#endif
#if defined(K418_TSAN_BUILD) && !defined(K418_THREAD_SANITIZER)
#error "ThreadSanitizer is on but not recognised"
#endif

// The largest drawing: a few hundred thousand entities where the build is
// optimised; the sanitizers' builds, and the Windows build under wine (whose
// one server process all the test programs share), stop at 120,000.
#if defined(NDEBUG) && !defined(_WIN32) && !defined(K418_THREAD_SANITIZER)
constexpr int kLargest = 300000;
#else
constexpr int kLargest = 120000;
#endif

// How the library runs: which fast paths, at which thresholds.
constexpr size_t kDefault = SIZE_MAX;
struct Paths {
  const char* name;
  uint32_t on;
  size_t batchLines, pieceLines;  // kDefault: the library's
  size_t chunk;    // bytes the file is read in (0: the reader's own choice)
  int processors;  // what the library is told it may run on
  bool Lowered() const { return batchLines != kDefault; }
  bool Workers() const { return processors > 1; }
};
constexpr Paths kPlain{"plain", 0, kDefault, kDefault, 0, 2};
// Small blocks, and chunks of the file shorter than many lines, so that
// every kind of byte falls at a chunk's edge somewhere. With two processors
// the reading thread decodes the lines that hold text beyond ASCII; with
// one, the reader splits them on their bytes.
constexpr Paths kFast[] = {
    {"fast", platform::kAllFastPaths, kDefault, kDefault, 0, 2},
    {"fast, small blocks", platform::kAllFastPaths, 3, 7, 46, 2},
    {"fast, one processor", platform::kAllFastPaths, kDefault, 7, 46, 1},
};

class Running {
 public:
  explicit Running(const Paths& p)
      : paths_(p.on),
        processors_(platform::hooks::SetUsableProcessors, p.processors),
        chunk_(platform::hooks::SetTextChunk, p.chunk) {
    Set(batch_, detail::SetReadAheadBatchLines, p.batchLines);
    Set(piece_, detail::SetWritePieceLines, p.pieceLines);
  }

 private:
  using Setting = std::optional<Scoped<size_t>>;
  // A threshold for the scope, unless it stays the library's.
  static void Set(Setting& s, size_t (*set)(size_t), size_t value) {
    if (value != kDefault) s.emplace(set, value);
  }

  FastPathsFor paths_;
  Scoped<int> processors_;  // the workers take part on any machine
  Scoped<size_t> chunk_;
  Setting batch_, piece_;
};

class Differential : public ::testing::TestWithParam<differential::Drawing> {
 protected:
  static void SetUpTestSuite() {
    previous_ = platform::SetEscapeKeyProbe([] { return false; });
  }
  static void TearDownTestSuite() { platform::SetEscapeKeyProbe(previous_); }

  // A folder of its own, also beside the other shards of this program.
  void SetUp() override {
    for (;;) {
      dir_ = std::filesystem::temp_directory_path() /
             ("k418-differential-" + std::to_string(std::random_device()()));
      if (std::filesystem::create_directory(dir_)) return;
    }
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::u16string File(const char* name) const { return (dir_ / name).u16string(); }

  // Reads the drawing into a new model the way `paths` says; the files of
  // the echoes, written the same way.
  std::unique_ptr<TJGdata> Read(const Paths& paths) {
    const Running running(paths);
    auto g = std::make_unique<TJGdata>();
    EXPECT_TRUE(g->OpenTempFile(File("JWC_TEMP.TXT")));
    return g;
  }
  std::vector<std::string> Echoes(TJGdata& g, const Paths& paths) {
    const Running running(paths);
    std::vector<std::string> files;
    EXPECT_TRUE(differential::EchoFiles(g, File("out.txt"), files));
    return files;
  }

 private:
  static platform::KeyProbe previous_;
  std::filesystem::path dir_;
};

platform::KeyProbe Differential::previous_ = nullptr;

TEST_P(Differential, FastPathsGiveThePlainBytes) {
  const differential::Drawing& d = GetParam();
  ASSERT_TRUE(platform::WriteFile(File("JWC_TEMP.TXT"), differential::Make(d)));

  const std::unique_ptr<TJGdata> plain = Read(kPlain);
  ASSERT_GT(plain->EntN, 0);
  std::vector<std::unique_ptr<TJGdata>> fast;
  for (const Paths& paths : kFast) {
    SCOPED_TRACE(paths.name);
    const size_t batches = detail::ReadAheadBatchesApplied();
    fast.push_back(Read(paths));
    JwwGaibu::test::ExpectSameModel(*plain, *fast.back());
    // The worker took part wherever the thresholds let it.
    if (paths.Workers() && (paths.Lowered() || d.entities > 20000)) {
      EXPECT_GT(detail::ReadAheadBatchesApplied(), batches) << "no batch read on the worker";
    }
    if (!paths.Workers()) {
      EXPECT_EQ(detail::ReadAheadBatchesApplied(), batches) << "a worker on one processor";
    }
  }
  const std::vector<std::string> want = Echoes(*plain, kPlain);
  for (size_t p = 0; p < std::size(kFast); ++p) {
    SCOPED_TRACE(kFast[p].name);
    const std::vector<std::string> got = Echoes(*fast[p], kFast[p]);
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      // Not EXPECT_EQ: files of megabytes would fill the log.
      EXPECT_TRUE(got[k] == want[k])
          << (k < 4 ? "S_EntAll" : "S_EntAllp") << " with overrides " << k % 4 << ": "
          << got[k].size() << " bytes, want " << want[k].size();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, Differential,
                         ::testing::ValuesIn(differential::Drawings(kLargest)),
                         [](const ::testing::TestParamInfo<differential::Drawing>& info) {
                           std::string name = differential::Name(info.param);
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
