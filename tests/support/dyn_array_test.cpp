/*
 * Exercises TDynArray over a std::vector: saving to a binary block and loading back, the block
 * layout, refusal of damaged blocks, and sorting, searching and deleting with an external count.
 * It also checks the hashed look-ups of TDynArrayHashed and TRawUTF8ListHashed against plain
 * linear scans. RoundTrip is the shared path: one wrapper saves, and a second wrapper over an
 * empty vector loads. The random tests use fixed seeds, so each run sees the same texts.
 */
#include "support/dyn_array.h"

#include <gtest/gtest.h>

#include <random>

#include "support/text_list.h"

using namespace support;

namespace {

// DynArrayFields returns the members as a tuple of member pointers in a fixed order, while Point
// lists none; the defaulted equality lets EXPECT_EQ compare whole vectors.
struct Person {
  std::string name;
  int32_t age = 0;
  std::u16string nick;
  bool operator==(const Person&) const = default;
  static constexpr auto DynArrayFields() { return std::tuple(&Person::name, &Person::age, &Person::nick); }
};

struct Point {
  int32_t x;
  int32_t y;
  bool operator==(const Point&) const = default;
};

// The loader wraps a separate empty vector, so the returned values can only come from the block.
template <class T>
std::vector<T> RoundTrip(std::vector<T> values) {
  TDynArray<T> array(values);
  const std::string block = array.SaveTo();
  std::vector<T> back;
  TDynArray<T> loader(back);
  EXPECT_TRUE(loader.LoadFrom(block.data(), block.size()));
  return back;
}

}  // namespace

TEST(DynArray, EveryElementKindSavesAndLoadsBack) {
  EXPECT_EQ(RoundTrip<int32_t>({1, -2, 3}), (std::vector<int32_t>{1, -2, 3}));
  EXPECT_EQ(RoundTrip<Point>({{1, 2}, {3, 4}}), (std::vector<Point>{{1, 2}, {3, 4}}));
  // 300 bytes is longer than any one-byte length can express, so long lengths must also
  // round-trip.
  EXPECT_EQ(RoundTrip<std::string>({"", "ş", std::string(300, 'x')}),
            (std::vector<std::string>{"", "ş", std::string(300, 'x')}));
  EXPECT_EQ(RoundTrip<std::u16string>({u"ğ", u""}), (std::vector<std::u16string>{u"ğ", u""}));
  EXPECT_EQ(RoundTrip<Person>({{"Ayşe", 41, u"a"}, {"", 0, u""}}),
            (std::vector<Person>{{"Ayşe", 41, u"a"}, {"", 0, u""}}));
  EXPECT_EQ(RoundTrip<std::vector<int16_t>>({{1, 2}, {}, {3}}), (std::vector<std::vector<int16_t>>{{1, 2}, {}, {3}}));
  EXPECT_EQ(RoundTrip<TVariant>({TVariant::FromText("x"), TVariant::FromInt32(5)}),
            (std::vector<TVariant>{TVariant::FromText("x"), TVariant::FromInt32(5)}));
  // An empty vector must load back as empty rather than fail.
  EXPECT_TRUE(RoundTrip<int64_t>({}).empty());
}

TEST(DynArray, BlockLayoutStartsWithSizeKindCountAndHash) {
  std::vector<std::string> values{"ab"};
  const std::string block = TDynArray<std::string>(values).SaveTo();
  // element size, kind 10 (text), count 1, 4 hash bytes, length 2, "ab"
  ASSERT_EQ(block.size(), 1u + 1 + 1 + 4 + 1 + 2);
  EXPECT_EQ(static_cast<uint8_t>(block[0]), sizeof(std::string));
  EXPECT_EQ(block[1], 10);
  EXPECT_EQ(block[2], 1);
  EXPECT_EQ(block.substr(7),
            "\x02"
            "ab");
  // The hash covers the 3 payload bytes after the 7-byte header (1+1+1+4), and its lowest byte
  // sits first at block[3].
  const uint32_t hash = SumHash32(block.data() + 7, 3);
  EXPECT_EQ(static_cast<uint8_t>(block[3]), hash & 0xFF);
}

TEST(DynArray, LoadRefusesEveryMismatchAndKeepsTheArray) {
  std::vector<std::string> source{"one", "two"};
  const std::string good = TDynArray<std::string>(source).SaveTo();
  std::vector<std::pair<const char*, std::string>> cases;
  std::string s = good;
  s[0] = 9;  // element size
  cases.emplace_back("element size", s);
  s = good;
  s[1] = 0;  // kind
  cases.emplace_back("kind", s);
  s = good;
  s[2] = 3;  // count larger than the elements
  cases.emplace_back("count", s);
  s = good;
  s[3] ^= 1;  // hash
  cases.emplace_back("hash", s);
  s = good;
  s[7] = 100;  // text length past the block
  cases.emplace_back("length", s);
  // A count spread over more bytes than a 32-bit count needs must be refused rather than read as a
  // huge number.
  cases.emplace_back("six-byte count",
                     std::string(1, static_cast<char>(sizeof(std::string))) + "\x0A\x80\x80\x80\x80\x80\x01");
  // Every proper prefix, from empty to one byte short, must fail, so no field may be read past the
  // given size.
  for (size_t cut = 0; cut < good.size(); ++cut) cases.emplace_back("cut", good.substr(0, cut));
  for (const auto& [name, block] : cases) {
    SCOPED_TRACE(name);
    // Starting from {"kept"} proves that a failed LoadFrom neither clears nor half-fills the
    // wrapped vector.
    std::vector<std::string> target{"kept"};
    TDynArray<std::string> array(target);
    EXPECT_FALSE(array.LoadFrom(block.data(), block.size()));
    EXPECT_EQ(target, std::vector<std::string>{"kept"});
  }
  std::vector<Point> points;
  const std::string raw = TDynArray<std::string>(source).SaveTo();
  EXPECT_FALSE(TDynArray<Point>(points).LoadFrom(raw.data(), raw.size()));  // another element type
}

TEST(DynArray, RawCountTimesSizeIsCheckedAgainstTheBlock) {
  // A count whose product with the element size wraps 32 bits must not pass.
  std::string block(1, static_cast<char>(sizeof(Point)));
  block += '\0';
  AppendVarUInt32(block, 0x20000000u);  // * 8 = 2^32
  // 4 hash bytes and 16 payload bytes: 0x20000000 * 8 wraps to 0 in 32 bits, which would wrongly
  // match an empty payload.
  block += std::string(4 + 16, '\0');
  std::vector<Point> points;
  EXPECT_FALSE(TDynArray<Point>(points).LoadFrom(block.data(), block.size()));
}

TEST(DynArray, ExternalCountSortAndFind) {
  std::vector<int32_t> values;
  int count = 0;
  // With an external count, the vector is only storage: count holds the used elements and the
  // vector may be longer, hence EXPECT_GE and slicing by count.
  TDynArray<int32_t> array(values, &count);
  for (int32_t v : {5, 3, 9, 1}) array.Add(v);
  EXPECT_EQ(count, 4);
  EXPECT_GE(values.size(), 4u);
  array.Sort();
  EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + count), (std::vector<int32_t>{1, 3, 5, 9}));
  EXPECT_EQ(array.Find(5), 2);
  EXPECT_EQ(array.Find(7), -1);
  // Deleting index 0 of {1,3,5,9} shifts the rest down, giving count 3 and element 0 equal to 3.
  array.Delete(0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(array[0], 3);
  const std::string block = array.SaveTo();
  std::vector<int32_t> back;
  // Only the counted elements are saved, since the copy loads as exactly {3,5,9}.
  ASSERT_TRUE(TDynArray<int32_t>(back).LoadFrom(block.data(), block.size()));
  EXPECT_EQ(back, (std::vector<int32_t>{3, 5, 9}));
}

TEST(DynArrayHashed, FindsAsTheLinearSearchDoes) {
  std::mt19937 random(7);
  std::vector<std::string> values;
  TDynArrayHashed<std::string> hashed(values, true);
  std::vector<std::string> plain;
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    // One to four letters from a, A, b and B give many texts that differ only by case.
    for (int k = random() % 4 + 1; k > 0; --k) text += "aAbB"[random() % 4];
    bool added = false;
    // A case-blind match returns the existing index with added false; otherwise the text is
    // appended at the next index, as the shadow vector plain does.
    const int index = hashed.FindHashedForAdding(text, added);
    int linear = -1;
    for (size_t j = 0; j < plain.size(); ++j)
      if (SameTextNoCase(plain[j], text)) {
        linear = static_cast<int>(j);
        break;
      }
    ASSERT_EQ(added, linear < 0) << text;
    if (linear < 0) {
      plain.push_back(text);
      linear = static_cast<int>(plain.size()) - 1;
    }
    ASSERT_EQ(index, linear) << text;
  }
  EXPECT_EQ(values, plain);
  EXPECT_EQ(hashed.FindHashed("ABAB"), hashed.FindHashed("abab"));

  // -0.0 and 0.0 have different bit patterns yet must be found as one entry.
  std::vector<double> numbers{0.0, 1.5};
  TDynArrayHashed<double> doubles(numbers);
  EXPECT_EQ(doubles.FindHashed(-0.0), 0);  // -0 equals 0 as the compare says
  EXPECT_EQ(doubles.FindHashed(2.5), -1);
}

TEST(TRawUTF8ListHashed, AnswersAsTheLinearScanOnRandomTexts) {
  std::mt19937 random(2014);
  // The pieces mix ASCII and non-ASCII letters in both cases with a byte that is not valid UTF-8,
  // so both lists must fold such text the same way.
  const char* pieces[] = {"a", "A", "é", "É", "e", "E", "ş", "Ş", "i", "I", "ı", "İ", "x", "\xFF"};
  for (bool caseSensitive : {true, false}) {
    SCOPED_TRACE(caseSensitive ? "case sensitive" : "case blind");
    TRawUTF8List linear;
    TRawUTF8ListHashed hashed;
    linear.SetCaseSensitive(caseSensitive);
    hashed.SetCaseSensitive(caseSensitive);
    for (int i = 0; i < 10000; ++i) {
      std::string text;
      for (int k = static_cast<int>(random() % 3) + 1; k > 0; --k) text += pieces[random() % 14];
      bool addedLinear = false, addedHashed = false;
      const int a = linear.AddIfMissing(text, nullptr, &addedLinear);
      const int b = hashed.AddIfMissing(text, nullptr, &addedHashed);
      ASSERT_EQ(a, b) << text;
      ASSERT_EQ(addedLinear, addedHashed) << text;
    }
    for (int i = 0; i < 2000; ++i) {
      std::string text;
      for (int k = static_cast<int>(random() % 4) + 1; k > 0; --k) text += pieces[random() % 14];
      ASSERT_EQ(linear.IndexOf(text), hashed.IndexOf(text)) << text;
    }
    // Changes behind the index: a deletion and a plain add are seen at the next look-up.
    linear.Delete(0);
    hashed.Delete(0);
    // Re-adding the text now at index 0 creates a duplicate, and both lists must then agree on
    // which copy IndexOf reports.
    linear.AddWithObject(linear.GetText(0));
    hashed.AddWithObject(hashed.GetText(0));
    for (int i = 0; i < linear.GetCount(); i += 97)
      ASSERT_EQ(linear.IndexOf(linear.GetText(i)), hashed.IndexOf(hashed.GetText(i)));
  }
}
