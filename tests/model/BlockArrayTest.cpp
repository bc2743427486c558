// BlockArray against std::vector: the same elements after every operation,
// for plain records and records that hold strings, at sizes around a block
// and past the page arena's change to large slabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace JwwGaibu {
namespace {

// Distinct values for element i.
TJwwEntLine Value(TJwwEntLine, size_t i) {
  TJwwEntLine e;
  e.att.Col = static_cast<int32_t>(i % 257);
  e.CrvNo = static_cast<int32_t>(i);
  e.x1 = 0.5 * static_cast<double>(i);
  e.y2 = -static_cast<double>(i);
  return e;
}

TJwwEntText Value(TJwwEntText, size_t i) {
  TJwwEntText e;
  e.no = static_cast<int32_t>(i % 10);
  e.x1 = static_cast<double>(i);
  e.fo = SharedText(u"font " + MyFunc::IntToText(static_cast<int32_t>(i % 7)));
  // Some texts too long for the string's own buffer.
  e.st = MyFunc::IntToText(static_cast<int32_t>(i)) + std::u16string(i % 3 == 0 ? 40 : 1, u'文');
  return e;
}

template <class T>
void Fill(BlockArray<T>& a, std::vector<T>& v, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) a[i] = v[i] = Value(T{}, i + 7 * from);
}

template <class T>
void ExpectSame(const BlockArray<T>& a, const std::vector<T>& v) {
  ASSERT_EQ(a.size(), v.size());
  ASSERT_EQ(a.empty(), v.empty());
  for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(a[i], v[i]) << "element " << i;
  ASSERT_EQ(static_cast<size_t>(a.end() - a.begin()), v.size());
  ASSERT_TRUE(std::equal(a.begin(), a.end(), v.begin(), v.end()));
}

template <class T>
void RunTable() {
  // 1000 elements make a block; a block of these records is 20 to 70 KB,
  // so the largest sizes run past 256 KB, from where slabs are 4 MB.
  const size_t sizes[] = {0, 999, 1000, 1001, 4500, 70001};
  const size_t pagesBefore = platform::hooks::PageBytesInUse();
  for (const size_t n : sizes) {
    SCOPED_TRACE("size " + std::to_string(n));
    BlockArray<T> a;
    std::vector<T> v;
    a.resize(n);
    v.resize(n);
    ExpectSame(a, v);  // new elements are value-initialised
    Fill(a, v, 0, n);
    ExpectSame(a, v);

    // Growing never moves what is stored.
    const T* first = n > 0 ? &a[0] : nullptr;
    const T* last = n > 0 ? &a[n - 1] : nullptr;
    a.resize(n + 2500);
    v.resize(n + 2500);
    ExpectSame(a, v);
    if (n > 0) {
      EXPECT_EQ(&a[0], first);
      EXPECT_EQ(&a[n - 1], last);
    }
    Fill(a, v, n, n + 2500);

    // Shrinking, then growing again: the elements in between are new.
    a.resize(n / 2);
    v.resize(n / 2);
    ExpectSame(a, v);
    a.resize(n + 1);
    v.resize(n + 1);
    ExpectSame(a, v);
    Fill(a, v, n / 2, n + 1);

    // Copies are deep, in either direction; a move leaves the source empty.
    BlockArray<T> copy(a);
    ExpectSame(copy, v);
    if (n > 0) {
      copy[0] = Value(T{}, n + 99);
      EXPECT_EQ(a[0], v[0]);
    }
    BlockArray<T> larger;
    larger.resize(n + 3000);
    larger = a;
    ExpectSame(larger, v);
    BlockArray<T> moved(std::move(larger));
    ExpectSame(moved, v);
    EXPECT_EQ(larger.size(), 0u);
    BlockArray<T> assigned;
    assigned = std::move(moved);
    ExpectSame(assigned, v);

    // Cleared, an array is empty and usable again.
    a.clear();
    v.clear();
    ExpectSame(a, v);
    a.resize(3);
    v.resize(3);
    Fill(a, v, 0, 3);
    ExpectSame(a, v);
  }
  // Every slab went back to the system.
  EXPECT_EQ(platform::hooks::PageBytesInUse(), pagesBefore);
}

// Grown over many 4 MB slabs, cut back and grown again: what is stored stays
// as written, the storage grown again over is value-initialised, and every
// slab goes back to the system.
TEST(BlockArray, GrowingOverManySlabsKeepsEveryElement) {
  const size_t pagesBefore = platform::hooks::PageBytesInUse();
  {
    BlockArray<TJwwEntLine> a;
    std::vector<TJwwEntLine> v;
    for (const size_t n : {size_t{150001}, size_t{420000}}) {
      const size_t from = a.size();
      a.resize(n);
      v.resize(n);
      Fill(a, v, from, n);
    }
    ExpectSame(a, v);
    a.resize(1000);
    v.resize(1000);
    a.resize(300000);
    v.resize(300000);
    ExpectSame(a, v);  // grown again over used storage: value-initialised
  }
  EXPECT_EQ(platform::hooks::PageBytesInUse(), pagesBefore);
}

TEST(BlockArray, BehavesAsAVectorOfPlainRecords) {
  RunTable<TJwwEntLine>();
}

TEST(BlockArray, BehavesAsAVectorOfRecordsHoldingStrings) {
  RunTable<TJwwEntText>();
}

}  // namespace
}  // namespace JwwGaibu
