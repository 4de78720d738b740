/*
 * Checks how the heap memory stream grows, shrinks and reads back, how the string stream clamps
 * seeks and cuts off data on write, the fake writer that only counts, and the text list's object
 * ownership, case folding, growth and change events. A subclass of the heap stream hooks its
 * reallocation, so a test can bound how often the block moves or changes size. A tracking object
 * raises a shared counter when built and lowers it when destroyed, so a test can see which list
 * entries were freed.
 */
#include "support/streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/text_list.h"

using namespace support;

namespace {

// Counts only reallocations that change something: a call that gives back the same block at the
// same capacity is not counted.
class CountingStream : public THeapMemoryStream {
 public:
  // Public so the tests can read it after writing; raised only in Realloc below.
  int reallocations = 0;

 protected:
  // newCapacity is read again after the base call, so any value the base writes back into it is
  // the one compared.
  void* Realloc(int64_t& newCapacity) override {
    // Taken before the base call so the result can be compared with the block and capacity it
    // replaced.
    void* before = memory_;
    const int64_t oldCapacity = capacity_;
    void* block = THeapMemoryStream::Realloc(newCapacity);
    if (block != before || newCapacity != oldCapacity) ++reallocations;
    return block;
  }
};

}  // namespace

TEST(THeapMemoryStream, GrowsIn32KbStepsAndFreesAtZero) {
  THeapMemoryStream stream;
  stream.WriteBuffer("x", 1);
  // A single byte already reserves a whole 32768-byte step.
  EXPECT_EQ(stream.Capacity(), 32768);
  EXPECT_EQ(stream.GetSize(), 1);

  THeapMemoryStream big;
  const std::vector<char> data(32769, 'a');
  big.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  // 32769 bytes is one past a step, so capacity rounds up to the next step: 2 × 32768 = 65536.
  EXPECT_EQ(big.Capacity(), 65536);
  // Size zero releases the block itself instead of keeping its capacity.
  big.SetSize(0);
  EXPECT_EQ(big.Memory(), nullptr);
  EXPECT_EQ(big.Capacity(), 0);
}

TEST(THeapMemoryStream, ManySmallWritesFewReallocations) {
  CountingStream stream;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    const std::string piece = std::to_string(i) + " ";
    stream.WriteBuffer(piece.data(), static_cast<int64_t>(piece.size()));
    expected += piece;
  }
  // The pieces total 20 + 270 + 3600 + 45000 + 60000 = 108,890 bytes, so the bound is 108890 /
  // 32768 + 1 = 4 reallocations over 20,000 writes, which only stepwise growth can meet.
  EXPECT_LE(stream.reallocations, static_cast<int>(expected.size() / 32768 + 1));
  ASSERT_EQ(stream.GetSize(), static_cast<int64_t>(expected.size()));
  EXPECT_EQ(std::memcmp(stream.Memory(), expected.data(), expected.size()), 0);
  // Shrinking the size keeps the block; reading back works from any position.
  stream.SetSize(10);
  EXPECT_EQ(stream.Capacity() % 32768, 0);
  stream.SetPosition(2);
  char buffer[16] = {};
  // With size 10, position 2 leaves 8 bytes, so a 16-byte request returns 8.
  EXPECT_EQ(stream.Read(buffer, 16), 8);
  EXPECT_EQ(std::string(buffer, 8), expected.substr(2, 8));
}

TEST(TRawByteStringStream, ReadWriteSeek) {
  TRawByteStringStream stream("abc");
  // Seeks are clamped to the data: 10 from the start stops at the length 3, and 10 back from there
  // stops at 0.
  EXPECT_EQ(stream.Seek(10, SeekOrigin::Beginning), 3);
  EXPECT_EQ(stream.Seek(-10, SeekOrigin::Current), 0);
  stream.SetPosition(1);
  char buffer[5] = {};
  EXPECT_EQ(stream.Read(buffer, 5), 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");
  EXPECT_EQ(stream.Read(buffer, 0), 0);
  EXPECT_EQ(stream.Seek(0, SeekOrigin::End), 3);
  EXPECT_EQ(stream.Seek(-1, SeekOrigin::End), 2);
  // From position 2 the write replaces "c" and extends the string by two bytes.
  EXPECT_EQ(stream.Write("XYZ", 3), 3);
  EXPECT_EQ(stream.DataString(), "abXYZ");
  stream.SetPosition(1);
  stream.Write("Q", 1);  // writing cuts off what lies beyond
  EXPECT_EQ(stream.DataString(), "aQ");
  // The write left the position at 2; shrinking the size to 1 pulls the position back to the new
  // end.
  stream.SetSize(1);
  EXPECT_EQ(stream.GetPosition(), 1);
  EXPECT_EQ(stream.GetSize(), 1);
}

TEST(TFakeWriterStream, CountsWithoutMemory) {
  TFakeWriterStream stream;
  // Write and Read report the full count without touching any buffer, which is why null pointers
  // are passed.
  EXPECT_EQ(stream.Write(nullptr, 1000), 1000);
  EXPECT_EQ(stream.Read(nullptr, 7), 7);
  EXPECT_EQ(stream.Seek(42, SeekOrigin::Current), 42);
}

namespace {

// Lets a test see, through the shared counter, whether the list deleted the objects it held.
class Tracked : public TObject {
 public:
  explicit Tracked(int& alive) : alive_(alive) { ++alive_; }
  ~Tracked() override { --alive_; }

 private:
  // Held by reference, so the counter must outlive every Tracked made with it.
  int& alive_;
};

}  // namespace

TEST(TRawUTF8List, OwnedObjectsAreFreedOnDeleteAndClear) {
  int alive = 0;
  // true makes the list own its objects and delete them on Delete and Clear.
  TRawUTF8List list(true);
  list.AddWithObject("a", new Tracked(alive));
  list.AddWithObject("b", new Tracked(alive));
  list.AddWithObject("c", new Tracked(alive));
  ASSERT_EQ(alive, 3);
  list.Delete(1);
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetText(1), "c");
  list.Clear();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(list.GetCount(), 0);
  // After Clear, index 0 is out of range and answers nullptr instead of failing.
  EXPECT_EQ(list.GetObject(0), nullptr);

  int kept = 0;
  Tracked outside(kept);
  {
    // false makes the list only borrow: deleting the entry must leave the stack object alone,
    // which the counter still at 1 proves.
    TRawUTF8List borrowing(false);
    borrowing.AddWithObject("x", &outside);
    borrowing.Delete(0);
  }
  EXPECT_EQ(kept, 1);
}

TEST(TRawUTF8List, CaseSensitivityOfIndexOf) {
  TRawUTF8List list;
  list.AddWithObject("ARIAL");
  // Lookups start out case sensitive.
  EXPECT_EQ(list.IndexOf("Arial"), -1);
  list.SetCaseSensitive(false);
  EXPECT_EQ(list.IndexOf("Arial"), 0);
  bool added = true;
  // With folding on, "arial" matches the existing "ARIAL" at 0 and added turns false; "Courier" is
  // new, is added at 1, and added turns true.
  EXPECT_EQ(list.AddIfMissing("arial", nullptr, &added), 0);
  EXPECT_FALSE(added);
  EXPECT_EQ(list.AddIfMissing("Courier", nullptr, &added), 1);
  EXPECT_TRUE(added);
}

TEST(TRawUTF8List, GrowthAndChangeEvents) {
  TRawUTF8List list;
  int changes = 0;
  list.OnChange = [&changes](TRawUTF8List&) { ++changes; };
  for (int i = 0; i < 256; ++i) list.AddWithObject(std::to_string(i));
  // 256 entries fill the capacity exactly; the 257th makes it jump to 544, not to a doubled 512.
  EXPECT_EQ(list.Capacity(), 256);
  list.AddWithObject("256");
  EXPECT_EQ(list.Capacity(), 544);
  // OnChange fires once per addition, 257 in all, and Delete adds one more for 258.
  EXPECT_EQ(changes, 257);
  // An index equal to the count, or a negative one, answers empty text instead of failing.
  EXPECT_EQ(list.GetText(list.GetCount()), "");
  EXPECT_EQ(list.GetText(-1), "");
  EXPECT_EQ(list.GetObject(3), nullptr);
  list.Delete(0);
  EXPECT_EQ(changes, 258);
  EXPECT_EQ(list.NameValueSeparator(), '=');
}

// Indexes outside the list leave it untouched (a negative one used to move the whole array).
TEST(TRawUTF8List, DeleteIgnoresIndexesOutsideTheList) {
  int alive = 0;
  TRawUTF8List list(true);
  list.AddWithObject("a", new Tracked(alive));
  list.AddWithObject("b", new Tracked(alive));
  // Both negative, the count itself, and far past it: each must leave both entries and both
  // objects alive.
  const int cases[] = {-1, -100, 2, 1000};
  for (int index : cases) {
    SCOPED_TRACE(index);
    list.Delete(index);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetText(0), "a");
    EXPECT_EQ(list.GetText(1), "b");
    EXPECT_EQ(alive, 2);
  }
}
