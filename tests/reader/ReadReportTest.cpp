// The read report: after OpenTempFile, whether the file was read, how many
// lines it had and how many no rule took, and whether a UTF-8 file could not
// be decoded, so that an undecodable file, a missing one and an empty
// selection are told apart.
#include <gtest/gtest.h>

#include <string>

#include "../platform/TempDir.h"
#include "ModelCompare.h"
#include "ReadErrorSupport.h"
#include "exchange/ReadAhead.h"
#include "platform/Platform.h"

namespace JwwGaibu {
namespace {

using Report = TJGdata::TReadReport;

std::u16string Fixture(const char* name) {
  return platform::FromUtf8(std::string(K418_FIXTURES) + "/reader/" + name);
}

void ExpectReport(const TJGdata& g, const Report& want) {
  const Report got = g.ReadReport();
  EXPECT_EQ(got.Read, want.Read);
  EXPECT_EQ(got.Undecodable, want.Undecodable);
  EXPECT_EQ(got.Lines, want.Lines);
  EXPECT_EQ(got.Unknown, want.Unknown);
}

// Lines of every sort: taken by a rule, ignored as unknown, empty.
constexpr char kMixed[] =
    "hk 30\r\n"
    "\r\n"           // empty: neither a rule's nor unknown
    "   \r\n"        // blanks only: empty too
    "ci 0 0 5\r\n"   // a circle
    "xyz 1\r\n"      // no rule takes it
    "0 0 10 10\r\n"  // four numbers: a line
    "ci 0 0 5 \r\n"  // a blank after the 5 makes five fields: no rule
    "hs 1 2 3\r\n";  // four fields: a line by the last rule

TEST(ReadReport, CountsTheLinesAndThoseNoRuleTook) {
  TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"code page", kMixed}, {"UTF-8", std::string("\xEF\xBB\xBF") + kMixed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    ASSERT_TRUE(g.OpenTempFile(dir.Put(u"JWC_TEMP.TXT", c.bytes)));
    ExpectReport(g, {true, false, 8, 2});
    EXPECT_EQ(g.EntN, 3);
  }
}

// A large file is applied by a worker thread, most lines without splitting:
// each line counts once, whichever way it went.
TEST(ReadReport, CountsEveryLineOfALargeFileReadOnTwoThreads) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 60000; ++i) {
    bytes += i % 100 == 0 ? "unknown line\r\n" : i % 3 == 0 ? "ci 0 0 5\r\n" : "1 2 3 4\r\n";
  }
  const std::u16string path = dir.Put(u"JWC_TEMP.TXT", bytes);
  for (const size_t batch : {size_t{0}, size_t{64}}) {
    SCOPED_TRACE(batch);
    const size_t old = batch == 0 ? 0 : detail::SetReadAheadBatchLines(batch);
    TJGdata g;
    EXPECT_TRUE(g.OpenTempFile(path));
    if (batch != 0) detail::SetReadAheadBatchLines(old);
    ExpectReport(g, {true, false, 60000, 600});
    EXPECT_EQ(g.EntN, 60000 - 600);
  }
}

// An undecodable UTF-8 file, a missing one, one that fails part-way and an
// empty selection all leave no entity; the report tells them apart. Each is
// read into a model that holds another file's report and entities already.
TEST(ReadReport, TellsAnUndecodableFileFromAnEmptySelection) {
  TempDir dir;
  std::string late = "\xEF\xBB\xBF";  // the invalid sequence after many lines
  while (late.size() < (size_t{3} << 20)) late += "ci 0 0 5\r\n";
  late += "lgn \xE4\xB8\r\n";
  const std::u16string missing = dir.Path(u"missing.txt");
  const struct {
    const char* name;
    std::u16string path;
    int64_t failAfter;  // -1: no read error
    bool read, moji;
    Report report;
  } cases[] = {
      {"undecodable", Fixture("utf8bom-invalid.txt"), -1, true, true, {true, true, 0, 0}},
      {"undecodable late", dir.Put(u"late.txt", late), -1, true, true, {true, true, 0, 0}},
      {"missing", missing, -1, false, false, {}},
      {"read error", Fixture("whole-sjis.txt"), 100, false, false, {}},
      {"empty selection",
       dir.Put(u"empty.txt", "hk 30\r\nlg0\r\nly0\r\n"),
       -1,
       true,
       false,
       {true, false, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata want, g;
    ASSERT_TRUE(want.OpenTempFile(dir.Put(u"before.txt", kMixed)));
    ASSERT_TRUE(g.OpenTempFile(dir.Path(u"before.txt")));
    bool read = !c.read;
    {
      readertest::FailingReads failing(c.failAfter);
      read = g.OpenTempFile(c.path);
    }
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(g.MojiCode, c.moji);
    ExpectReport(g, c.report);
    if (c.report.Lines == 0) {  // nothing of the file stays in the model
      want.MojiCode = c.moji;
      test::ExpectSameModel(want, g);
    }
    EXPECT_EQ(g.EntN, 3);
  }
}

TEST(ReadReport, ADataObjectThatReadNothingReportsNothing) {
  TJGdata g;
  ExpectReport(g, {});
  ASSERT_TRUE(g.OpenTempFile(Fixture("encoding-sjis.txt")));
  EXPECT_TRUE(g.ReadReport().Read);
  EXPECT_FALSE(g.OpenTempFile(u""));
  ExpectReport(g, {});
}

}  // namespace
}  // namespace JwwGaibu
