/*
 * Tests CompressToStream, which deflates a buffer into a TStream at a chosen level, with a zlib
 * header and trailer or as raw deflate, and returns the number of bytes it added. Output is
 * decompressed with zlib's own uncompress or inflate, so correctness does not rest on the code
 * under test. RecordingStream logs each Write size to show how output is split, and FailingStream
 * throws from Write to show that errors reach the caller. CheckZipCode is checked for how it turns
 * zlib result codes into a returned code or an exception.
 */
#include "support/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "support/exception.h"
#include "support/hash.h"

using namespace support;

namespace {

class RecordingStream : public THeapMemoryStream {
 public:
  // Sizes of every Write call, in call order.
  std::vector<int64_t> writes;
  int64_t Write(const void* buffer, int64_t count) override {
    writes.push_back(count);
    return THeapMemoryStream::Write(buffer, count);
  }
};

std::string Inflate(const void* data, size_t size, size_t expected) {
  // Sixteen spare bytes let slightly longer output still decompress and show as a mismatch. Any
  // zlib error returns a marker string that no input equals.
  std::string out(expected + 16, '\0');
  uLongf outSize = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize, static_cast<const Bytef*>(data),
                 static_cast<uLong>(size)) != Z_OK)
    return "<inflate failed>";
  out.resize(outSize);
  return out;
}

}  // namespace

TEST(CompressToStream, EmptyInputGivesTheEightByteZlibStream) {
  THeapMemoryStream stream;
  // Empty input still gives a 2-byte header, an empty final block and a 4-byte Adler-32, 8 bytes
  // in all; the checksum of no data is 1, stored big-endian.
  EXPECT_EQ(CompressToStream("", 0, stream, 7, true), 8u);
  ASSERT_EQ(stream.GetSize(), 8);
  const auto* bytes = static_cast<const unsigned char*>(stream.Memory());
  EXPECT_EQ(bytes[0], 0x78);
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(bytes[6], 0);
  EXPECT_EQ(bytes[7], 1);  // Adler-32 of nothing
}

TEST(CompressToStream, LargeIncompressibleInputInSeveralWrites) {
  std::string input(100000, '\0');
  // A fixed seed makes the random, incompressible input the same on every run, so output exceeds
  // 64 KiB and must arrive in at least two writes of at most 65536 bytes.
  std::mt19937 random(12345);
  for (char& c : input) c = static_cast<char>(random());
  RecordingStream stream;
  const uint64_t written = CompressToStream(input.data(), static_cast<uint32_t>(input.size()), stream, 7, true);
  EXPECT_EQ(written, static_cast<uint64_t>(stream.GetSize()));
  EXPECT_GE(stream.writes.size(), 2u);
  for (int64_t w : stream.writes) EXPECT_LE(w, 65536);
  EXPECT_EQ(Inflate(stream.Memory(), static_cast<size_t>(stream.GetSize()), input.size()), input);
}

TEST(CompressToStream, ZlibHeaderAndAdlerTrailer) {
  std::string input;
  for (int i = 0; i < 2000; ++i) input += "BT /F1 10 Tf 56.7 " + std::to_string(i) + " Td (Ek ders) Tj ET\n";
  THeapMemoryStream stream;
  // The prefix shows that the result excludes bytes already in the stream, and it is why bytes
  // starts 6 in.
  stream.WriteBuffer("prefix", 6);  // the result counts only what this call adds
  const uint64_t written = CompressToStream(input.data(), static_cast<uint32_t>(input.size()), stream, 7, true);
  ASSERT_EQ(static_cast<int64_t>(written) + 6, stream.GetSize());
  const auto* bytes = static_cast<const unsigned char*>(stream.Memory()) + 6;
  EXPECT_EQ(bytes[0], 0x78);
  const uint32_t adler = Adler32(1, input.data(), input.size());
  // The zlib trailer is the Adler-32 of the input, starting from 1 and stored most significant
  // byte first.
  const uint32_t trailer = uint32_t(bytes[written - 4]) << 24 | uint32_t(bytes[written - 3]) << 16 |
                           uint32_t(bytes[written - 2]) << 8 | bytes[written - 1];
  EXPECT_EQ(trailer, adler);
  EXPECT_EQ(Inflate(bytes, written, input.size()), input);
  // The repetitive text must shrink below a quarter of its size.
  EXPECT_LT(written, input.size() / 4);
}

TEST(CompressToStream, RawDeflateHasNoHeader) {
  const std::string input(1000, 'a');
  THeapMemoryStream stream;
  const uint64_t written = CompressToStream(input.data(), 1000, stream, 9, false);
  z_stream z{};
  // Negative window bits make inflate expect raw deflate, with no header or trailer.
  ASSERT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
  std::string out(2000, '\0');
  z.next_in = static_cast<Bytef*>(stream.Memory());
  z.avail_in = static_cast<uInt>(written);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  inflateEnd(&z);
  EXPECT_EQ(out, input);
}

// A level zlib refuses used to return 0 as if nothing needed compressing, leaving the caller
// with an empty stream; it is an error now, and nothing is written.
TEST(CompressToStream, RefusedParametersAreReported) {
  // Levels outside zlib's range make deflate setup fail with Z_STREAM_ERROR (-2); the stream must
  // stay empty.
  const int levels[] = {10, -5, 100};
  for (int level : levels) {
    SCOPED_TRACE(level);
    THeapMemoryStream stream;
    try {
      CompressToStream("abc", 3, stream, level, true);
      ADD_FAILURE() << "no exception";
    } catch (const EZipException& e) {
      EXPECT_STREQ(e.what(), "Error -2 during zip/deflate process");
    }
    EXPECT_EQ(stream.GetSize(), 0);
  }
}

TEST(CompressToStream, CheckZipCode) {
  // A code in the allowed list is returned unchanged; Z_MEM_ERROR becomes std::bad_alloc, and any
  // other unlisted code becomes EZipException carrying its number (-3 for Z_DATA_ERROR).
  EXPECT_EQ(CheckZipCode(Z_BUF_ERROR, {Z_OK, Z_STREAM_END, Z_BUF_ERROR}), Z_BUF_ERROR);
  EXPECT_THROW(CheckZipCode(Z_MEM_ERROR, {Z_OK}), std::bad_alloc);
  try {
    CheckZipCode(Z_DATA_ERROR, {Z_OK});
    ADD_FAILURE() << "no exception";
  } catch (const EZipException& e) {
    EXPECT_STREQ(e.what(), "Error -3 during zip/deflate process");
  }
}

namespace {
class FailingStream : public TStream {
 public:
  void SetSize(int64_t) override {}
  int64_t Read(void*, int64_t) override { return 0; }
  // Every write throws, so the first output CompressToStream produces fails.
  int64_t Write(const void*, int64_t) override { throw EStreamError("THeapMemoryStream"); }
  int64_t Seek(int64_t, SeekOrigin) override { return 0; }
};
}  // namespace

TEST(CompressToStream, DestinationErrorsPassThrough) {
  FailingStream stream;
  // The stream's own exception type must reach the caller unchanged.
  EXPECT_THROW(CompressToStream("abc", 3, stream, 7, true), EStreamError);
}
