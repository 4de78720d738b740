/*
 * Checks the checksum and hash routines against known values, against byte-by-byte reference loops
 * and against each other, and checks MD5 the same way. Each routine takes a running value, a
 * pointer and a length. The tests check that zero length or a null pointer leaves that value
 * alone, and that hashing pieces in sequence gives the value of the whole.
 */
#include "support/hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/md5.h"

using namespace support;

TEST(Checksums, PublishedCheckValues) {
  const std::string digits = "123456789";
  EXPECT_EQ(Crc32cSoftware(0, digits.data(), 9), 0xE3069283u);
  EXPECT_EQ(Crc32cRoutine(0, digits.data(), 9), 0xE3069283u);
  EXPECT_EQ(Crc32(0, digits.data(), 9), 0xCBF43926u);
  EXPECT_EQ(Adler32(1, "abc", 3), 0x024D0127u);
  EXPECT_EQ(XorMultiplyHash(0x811C9DC5u, "a", 1), 0xE40C292Cu);
  // From 0: (0*31 + 97) * 31 + 98 = 3105.
  EXPECT_EQ(Times31Hash(0, "ab", 2), 3105u);
}

TEST(Checksums, SumHash32) {
  const unsigned char one[] = {1, 0, 0, 0};
  // One full word: s1 = 1 and s2 = 1, so 1 ^ ((1+1) << 16) = 0x00020001.
  EXPECT_EQ(SumHash32(one, 4), 0x00020001u);
  // A single byte is only a tail: s1 = 1 and s2 stays 0, giving 1 ^ (1 << 16).
  EXPECT_EQ(SumHash32(one, 1), 0x00010001u);
  EXPECT_EQ(SumHash32(one, 0), 0u);
  EXPECT_EQ(SumHash32(nullptr, 4), 0u);
  // Sixteen bytes plus a tail: s1 = 1+2+3+4 + 0x0605, s2 = 1+3+6+10.
  const unsigned char data[] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 6};
  const uint32_t s1 = 10 + 0x0605, s2 = 20;
  // Here s1 = 0x060F, so the result is 0x060F ^ ((20 + 0x060F) << 16).
  EXPECT_EQ(SumHash32(data, sizeof data), s1 ^ ((s2 + s1) << 16));
}

TEST(Checksums, NothingToHashKeepsTheRunningValue) {
  EXPECT_EQ(Crc32cSoftware(0x1234, "x", 0), 0x1234u);
  EXPECT_EQ(Crc32cHardware(0x1234, nullptr, 5), 0x1234u);
  EXPECT_EQ(Crc32cHardware(0x1234, "x", 0), 0x1234u);
  EXPECT_EQ(Crc32(0x1234, "x", 0), 0x1234u);
  EXPECT_EQ(Crc32(0x1234, nullptr, 3), 0x1234u);
  EXPECT_EQ(Adler32(0x1234, "x", 0), 0x1234u);
  // With a null pointer Adler32 returns 1, not the running value, unlike the other routines
  // checked here.
  EXPECT_EQ(Adler32(0x1234, nullptr, 3), 1u);
  EXPECT_EQ(Times31Hash(77, "x", 0), 77u);
  EXPECT_EQ(XorMultiplyHash(77, "x", 0), 77u);
}

TEST(Checksums, Adler32ReducesLikeTheByteByByteSum) {
  // The sums wrap past 65521 many times, so any deferred reduction must still match the per-byte
  // modulo below.
  const std::vector<unsigned char> ff(5553, 0xFF);
  uint32_t a = 1, b = 0;
  for (unsigned char byte : ff) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(Adler32(1, ff.data(), ff.size()), (b << 16) | a);
}

// The table routine and the processor's instruction must agree for every length and alignment,
// and chaining pieces must give the value of the whole.
TEST(Checksums, Crc32cHardwareAndSoftwareAgree) {
  std::vector<unsigned char> data(300);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 131 + 7);
  if (!Crc32cHardwareAvailable()) GTEST_SKIP() << "no SSE4.2 on this processor";
  // Offsets 0 to 8 move the start across every alignment of an 8-byte word, with lengths from 0 to
  // 100 at each offset.
  for (size_t offset = 0; offset < 9; ++offset) {
    for (size_t length = 0; length + offset <= 100; ++length) {
      SCOPED_TRACE(std::to_string(offset) + "+" + std::to_string(length));
      ASSERT_EQ(Crc32cHardware(0, data.data() + offset, length), Crc32cSoftware(0, data.data() + offset, length));
    }
  }
  const uint32_t whole = Crc32cSoftware(0, data.data(), data.size());
  // The CRC of the first 123 bytes, used as the running value for the other 177, must equal the
  // CRC of all 300.
  EXPECT_EQ(Crc32cHardware(Crc32cHardware(0, data.data(), 123), data.data() + 123, data.size() - 123), whole);
  EXPECT_EQ(Crc32cSoftware(Crc32cSoftware(0, data.data(), 37), data.data() + 37, data.size() - 37), whole);
  EXPECT_EQ(Crc32cHardware(0, "123456789", 9), 0xE3069283u);
}

TEST(MD5, RfcTestSuite) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // 55 bytes fit the final block with the length; 56 push the length into a second block.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(MD5DigestToString(MD5Buf(c.input.data(), c.input.size())), c.digest);
  }
}

TEST(MD5, PiecesGiveTheDigestOfTheWhole) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += static_cast<char>('a' + i % 26);
  const TMD5Digest whole = MD5Buf(text.data(), text.size());
  // Piece sizes fall below, on and just past the 64-byte block and span several blocks, so partial
  // blocks must carry over between updates.
  const size_t pieces[] = {1, 3, 63, 64, 65, 127, 500};
  for (size_t piece : pieces) {
    SCOPED_TRACE(piece);
    TMD5Context context;
    MD5Init(context);
    for (size_t at = 0; at < text.size(); at += piece)
      MD5Update(context, text.data() + at, std::min(piece, text.size() - at));
    EXPECT_EQ(MD5Final(context), whole);
  }
}
