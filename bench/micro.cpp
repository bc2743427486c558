// Microbenchmarks of the hot paths, each beside the C library routine that
// it replaces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TJGdataPeer.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace {

// The fixed seed gives the same 4096 values on each call, so the benchmarks built on them,
// directly or through SampleNumberTexts, work on equal input and can be compared. The size is a
// power of two because the loops pick a value with `& 4095`; a new size needs a new mask.
std::vector<double> SampleDoubles() {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
  std::vector<double> v(4096);
  for (size_t i = 0; i < v.size(); ++i) {
    // Drawing coordinates: some with few decimals, some full precision.
    const double c = coord(rng);
    // Even entries are cut to four decimals toward zero (12.345678 becomes 123456, then 12.3456);
    // odd ones keep every digit.
    v[i] = (i % 2) ? c : static_cast<long long>(c * 10000) / 10000.0;
  }
  return v;
}

// Keeps the order of SampleDoubles, so text i belongs to value i, rounded to 15 significant
// digits.
std::vector<std::string> SampleNumberTexts() {
  std::vector<std::string> out;
  for (double d : SampleDoubles()) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", d);
    out.emplace_back(buf);
  }
  return out;
}

// Formats the 4096 values in turn.
void FormatEach(benchmark::State& state, const std::vector<double>& v) {
  // Kept outside the loop so that clearing it can leave its buffer in place, and the timing is of
  // formatting rather than of allocation.
  std::u16string out;
  size_t i = 0;
  for (auto _ : state) {
    out.clear();
    MyFunc::AppendFloatText(out, v[i++ & 4095]);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_FloatToText(benchmark::State& state) {
  FormatEach(state, SampleDoubles());
}
BENCHMARK(BM_FloatToText);

// Coordinates as a drawing file holds them: at most ten decimals, the
// numbers that the exact short path formats.
void BM_FloatToText_Short(benchmark::State& state) {
  std::mt19937_64 rng(7);
  std::vector<double> v(4096);
  for (double& x : v) {
    const int decimals = static_cast<int>(rng() % 11);
    // The cast to signed comes before the subtraction, which would otherwise wrap for draws below
    // 50000000000. A draw of 50001234567 with four decimals gives 1234567 / 10^4 = 123.4567.
    x = static_cast<double>(static_cast<int64_t>(rng() % 100000000000ull) - 50000000000) /
        std::pow(10.0, decimals);
  }
  FormatEach(state, v);
}
BENCHMARK(BM_FloatToText_Short);

// The same coordinates as the echo writes them: four to a line of bytes.
void BM_WriteFloatText_Line(benchmark::State& state) {
  std::mt19937_64 rng(7);
  std::vector<double> v(4096);
  for (double& x : v) {
    // About one value in four gets ten decimals and stays below 800; the rest get four and stay
    // below 800000000.
    const int decimals = rng() % 4 == 0 ? 10 : 4;
    x = static_cast<double>(rng() % 8000000000000ull) / std::pow(10.0, decimals);
  }
  // Room for four texts of the greatest length, each with its space; no terminator is written.
  char line[4 * (MyFunc::kFloatTextMax + 1)];
  size_t i = 0;
  for (auto _ : state) {
    char* p = line;
    for (int k = 0; k < 4; ++k) {
      // The return value is the length written, which moves `p` to where the space goes.
      p += MyFunc::WriteFloatText(p, v[i++ & 4095]);
      *p++ = ' ';
    }
    benchmark::DoNotOptimize(line);
    // Together with the line above, this makes the compiler treat the buffer as read, so the
    // writes are not dropped.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WriteFloatText_Line);

void BM_snprintf_15G(benchmark::State& state) {
  // The same values as BM_FloatToText, drawn before the timed loop.
  const auto v = SampleDoubles();
  char buf[64];
  size_t i = 0;
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%.15G", v[i++ & 4095]);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_snprintf_15G);

void BM_TextToFloat(benchmark::State& state) {
  std::vector<std::u16string> texts;
  // Widening char by char is enough because "%.15G" yields only ASCII here.
  for (const auto& s : SampleNumberTexts()) texts.emplace_back(s.begin(), s.end());
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MyFunc::TextToFloat(texts[i++ & 4095]));
}
BENCHMARK(BM_TextToFloat);

void BM_strtod(benchmark::State& state) {
  // The same texts as BM_TextToFloat, left as bytes, since strtod reads a terminated char string.
  const auto texts = SampleNumberTexts();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(std::strtod(texts[i++ & 4095].c_str(), nullptr));
}
BENCHMARK(BM_strtod);

void BM_Tokenise(benchmark::State& state) {
  // The count must stay a power of two: the loop walks the lines with `& 3`.
  const std::u16string lines[] = {
      u"123.4567 89.0123 456.789 12.5",
      u"ch 10 20 1 0 \"居間・食堂 6帖",
      u"ci 100.25 200.5 35.125 0 90 1 0",
      u"lyn 壁芯・平面図",
  };
  JwwGaibu::TJGdata g;
  size_t i = 0;
  for (auto _ : state) JwwGaibu::TJGdataPeer::ReadTempLine(g, lines[i++ & 3]);
  // One line per iteration, so the report shows lines per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_Tokenise);

// Decodes the same code page line again and again.
void DecodeEach(benchmark::State& state, const std::string& line) {
  std::u16string out;
  for (auto _ : state) {
    out.clear();
    platform::AppendFromCodePage(out, line);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the code page bytes read, not the UTF-16 units produced.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}

void BM_DecodeCodePage(benchmark::State& state) {
  std::string line;
  // Encoded once from a UTF-16 literal before timing starts, so only the decoding is measured.
  platform::AppendToCodePage(line, u"ch 123.4567 89.0123 1 0 \"居間・食堂（６帖） W=1,200");
  DecodeEach(state, line);
}
BENCHMARK(BM_DecodeCodePage);

void BM_DecodeAscii(benchmark::State& state) {
  // The counterpart of BM_DecodeCodePage without any double-byte character.
  DecodeEach(state, "123.4567 89.0123 456.789 12.5");
}
BENCHMARK(BM_DecodeAscii);

// Splitting a code page file into decoded lines, as the reader gets them:
// 4 MB of entity lines with a Japanese text line now and then.
void BM_ReadLines(benchmark::State& state) {
  std::string bytes;
  for (int i = 0; bytes.size() < (size_t{4} << 20); ++i) {
    bytes += "123.4567 89.0123 456.789 12.5\r\n";
    if (i % 20 == 0) {
      platform::AppendToCodePage(bytes, u"ch 10 20 1 0 \"居間・食堂 6帖\r\n");
    }
  }
  const auto path = std::filesystem::temp_directory_path() / "k418_micro_lines.txt";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the first read. Binary mode keeps each "\r\n" as it stands.
  std::ofstream(path, std::ios::binary) << bytes;
  const std::u16string file = platform::FromUtf8(path.string());
  for (auto _ : state) {
    size_t lines = 0;
    platform::TextEncoding encoding;
    // The callback only counts, so the time is that of reading, splitting and decoding.
    platform::ReadTextFileLines(file, encoding, [&lines](std::u16string_view) { ++lines; });
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLines);

}  // namespace

BENCHMARK_MAIN();
