// The rule a line goes to depends on its key and field count alone; the
// reader keeps the answers for short keys. Whatever keys and counts come,
// in whatever order, the kept answer is the one the table gives.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "exchange/LineReader.h"

namespace JwwGaibu {
namespace {

using namespace std::string_literals;

TEST(Dispatch, KeptRuleIsTheTablesForEveryKeyAndCount) {
  // Keys of the host, their prefixes and near misses, keys of one to four
  // units that differ only in their length or a last unit, and longer ones.
  const std::u16string keys[] = {
      u""s,    u"c"s,   u"ci"s,   u"cix"s,   u"ch"s,       u"cn"s,  u"cn$"s,  u"cn$x"s,
      u"cc"s,  u"lc"s,  u"lc1"s,  u"lc10"s,  u"lc100"s,    u"lg"s,  u"lgn"s,  u"lgn1"s,
      u"ly"s,  u"lyn"s, u"z1"s,   u"z6"s,    u"hp"s,       u"hp1"s, u"hhp"s,  u"hs"s,
      u"hk"s,  u"#"s,   u"BL"s,   u"bl"s,    u"pl"s,       u"pt"s,  u"pn"s,   u"sl"s,
      u"sc"s,  u"msg"s, u"file"s, u"file="s, u"afile=x"s,  u"\0"s,  u"\0\0"s, u"a\0"s,
      u"\0a"s, u"a"s,   u"\0#"s,  u"あ"s,    u"lw\uFFFF"s, u"1"s,   u"-"s};
  const int32_t counts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 399, 400};
  TJGdata g;
  LineReader reader(g);
  std::mt19937 rng(29);
  int kept = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::u16string& key = keys[rng() % std::size(keys)];
    const int32_t n = counts[rng() % std::size(counts)];
    const uint8_t want = LineReader::SearchRule(key, n);
    ASSERT_EQ(reader.RuleFor(key, n), want) << ::testing::PrintToString(key) << " N " << n;
    kept += want != LineReader::kNoRule;
  }
  EXPECT_GT(kept, 10000);  // the draws reach many rules, not only "none"
}

}  // namespace
}  // namespace JwwGaibu
