// Files read on two threads, the worker applying batches of lines: every
// batch size gives the model that reading the lines one by one gives, with
// curves, dimensions and attributes cut by a batch's end; a read error
// part-way stops the worker and leaves the model as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "ModelCompare.h"
#include "OneProcessor.h"
#include "ReadErrorSupport.h"
#include "Scoped.h"
#include "exchange/ReadAhead.h"
#include "platform/Platform.h"

namespace JwwGaibu {
namespace {

std::u16string Fixture(const char* name) {
  return platform::FromUtf8(std::string(K418_FIXTURES) + "/reader/" + name);
}

class BatchLines {
 public:
  explicit BatchLines(size_t lines) : old_(detail::SetReadAheadBatchLines(lines)) {}
  ~BatchLines() { detail::SetReadAheadBatchLines(old_); }
  BatchLines(const BatchLines&) = delete;
  BatchLines& operator=(const BatchLines&) = delete;

 private:
  size_t old_;
};

// The host's complete file (every kind of line) `times` times over.
std::vector<std::u16string> HostLines(int times) {
  std::vector<std::u16string> host, lines;
  platform::TextEncoding encoding;
  EXPECT_TRUE(platform::ReadTextFile(Fixture("whole-sjis.txt"), encoding, host));
  for (int i = 0; i < times; ++i) lines.insert(lines.end(), host.begin(), host.end());
  return lines;
}

std::string CodePageFile(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\r\n";
  std::string bytes;
  platform::AppendToCodePage(bytes, text);
  return bytes;
}

TEST(ReadAhead, EveryBatchSizeGivesTheModelOfReadingLineByLine) {
  const std::vector<std::u16string> lines = HostLines(5);
  TJGdata want;
  for (const std::u16string& line : lines) TJGdataPeer::ReadTempLine(want, line);
  ASSERT_EQ(want.EntN, 100);
  ASSERT_GT(want.EntDimN, 0);
  ASSERT_GT(TJGdataPeer::w_CrvNo(want), 0);  // curves were read

  TempDir dir;
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\n";
  const std::u16string codePage = dir.Put(u"sjis.txt", CodePageFile(lines));
  const std::u16string utf8 = dir.Put(u"utf8.txt", "\xEF\xBB\xBF" + platform::ToUtf8(text));
  for (const size_t batch : {1, 2, 3, 5, 64, 4096}) {
    SCOPED_TRACE("batch " + std::to_string(batch));
    BatchLines scope(batch);
    for (const std::u16string& path : {codePage, utf8}) {
      TJGdata g;
      ASSERT_TRUE(g.OpenTempFile(path));
      want.MojiCode = path == utf8;
      test::ExpectSameModel(want, g);
    }
  }
}

// A process that may run on one processor only reads on its own thread: a
// worker would only take turns with it. The same model either way.
TEST(ReadAhead, OneProcessorReadsWithoutAWorker) {
  const std::vector<std::u16string> lines = HostLines(5);
  TempDir dir;
  const std::u16string path = dir.Put(u"sjis.txt", CodePageFile(lines));
  BatchLines scope(3);
  TJGdata want;
  ASSERT_TRUE(want.OpenTempFile(path));
  {
    const OneProcessor one;
    ASSERT_TRUE(one.Limited());
    const size_t before = detail::ReadAheadBatchesApplied();
    TJGdata g;
    ASSERT_TRUE(g.OpenTempFile(path));
    EXPECT_EQ(detail::ReadAheadBatchesApplied(), before);
    test::ExpectSameModel(want, g);
    // Told of two processors, the read hands its batches to the worker.
    const Scoped<int> two(platform::hooks::SetUsableProcessors, 2);
    TJGdata h;
    ASSERT_TRUE(h.OpenTempFile(path));
    EXPECT_GT(detail::ReadAheadBatchesApplied(), before);
    test::ExpectSameModel(want, h);
  }
}

TEST(ReadAhead, ReadErrorPartWayStopsTheWorkerAndKeepsTheModel) {
  // Over 1 MiB, the reader's chunk: the error falls after lines were applied.
  const std::string bytes = CodePageFile(HostLines(1800));
  ASSERT_GT(bytes.size(), size_t{3} << 19);
  TempDir dir;
  const std::u16string path = dir.Put(u"JWC_TEMP.TXT", bytes);
  const std::u16string before = Fixture("encoding-utf8bom.txt");
  TJGdata want, whole;
  ASSERT_TRUE(want.OpenTempFile(before));
  want.MojiCode = false;
  ASSERT_TRUE(whole.OpenTempFile(before));
  ASSERT_TRUE(whole.OpenTempFile(path));

  BatchLines scope(64);
  for (const int64_t offset : {int64_t{1} << 20, static_cast<int64_t>(bytes.size()) - 1}) {
    readertest::ExpectReadErrorKeepsTheModel(before, path, offset, want, whole);
  }
}

}  // namespace
}  // namespace JwwGaibu
