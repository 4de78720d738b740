/*
 * Computes MD5 digests in pieces. MD5Init sets the starting state, and MD5Update feeds bytes,
 * buffering any partial 64-byte block in the context. MD5Final pads the message, runs the last
 * block or blocks, returns the 16-byte digest and wipes the context. MD5Full and both MD5Buf
 * overloads do all three steps in one call, and MD5DigestToString renders a digest as hexadecimal.
 * MD5Transform is the shared step that mixes one 64-byte block into the four state words.
 */
#include "support/md5.h"

#include <algorithm>
#include <cstring>

namespace support {
namespace {

// Per-step additive constants, indexed by the step number 0-63 in MD5Transform.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts: the row is the round (16 steps each) and the column is the step number modulo
// 4.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The shift counts come only from kShift (4 to 23), so both shifts stay below 32 and are defined.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

void MD5Transform(uint32_t state[4], const uint8_t block[64]) {
  // Message words are assembled little-endian byte by byte, so the digest does not depend on the
  // host's byte order.
  uint32_t x[16];
  for (int i = 0; i < 16; ++i)
    x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
           uint32_t(block[4 * i + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    uint32_t f;
    int g;
    // Each round of 16 steps has its own mixing function f and its own order g in which it visits
    // the 16 message words.
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        g = i;
        break;
      case 1:
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
        break;
    }
    // The new b is b plus the rotated sum, and the other registers move one place (a takes d, d
    // takes c, c takes b).
    const uint32_t next = b + RotateLeft(a + f + kSine[i] + x[g], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // The block's result is added to the state carried in, not stored over it, so each block builds
  // on all earlier ones.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void MD5Init(TMD5Context& context) {
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
  context.count[0] = context.count[1] = 0;
  std::memset(context.block, 0, sizeof context.block);
}

// count holds the bytes fed so far as a 64-bit total split in two words; its low 6 bits give how
// many bytes already sit in block.
void MD5Update(TMD5Context& context, const void* data, size_t length) {
  if (!data || length == 0) return;
  const auto* p = static_cast<const uint8_t*>(data);
  size_t used = context.count[0] & 63;
  const uint64_t total = (uint64_t(context.count[1]) << 32 | context.count[0]) + length;
  context.count[0] = static_cast<uint32_t>(total);
  context.count[1] = static_cast<uint32_t>(total >> 32);
  // A partly filled block is topped up first; if the new bytes still do not fill it, they stay
  // buffered and nothing is transformed.
  if (used) {
    const size_t take = std::min<size_t>(64 - used, length);
    std::memcpy(context.block + used, p, take);
    p += take;
    length -= take;
    used += take;
    if (used < 64) return;
    MD5Transform(context.state, context.block);
  }
  // Whole blocks are transformed straight from the caller's data, and only the tail under 64 bytes
  // is copied into block.
  for (; length >= 64; p += 64, length -= 64) MD5Transform(context.state, p);
  std::memcpy(context.block, p, length);
}

TMD5Digest MD5Final(TMD5Context& context) {
  // The message length in bits is taken before padding, because the padding bytes are not counted.
  const uint64_t bits = (uint64_t(context.count[1]) << 32 | context.count[0]) * 8;
  size_t used = context.count[0] & 63;
  // A 0x80 byte marks the end. When more than 56 bytes are then used, the 8-byte length cannot
  // fit: with 60 bytes buffered, used becomes 61, this block is zero-filled and transformed, and
  // the length goes into a fresh block of zeros.
  context.block[used++] = 0x80;
  if (used > 56) {
    std::memset(context.block + used, 0, 64 - used);
    MD5Transform(context.state, context.block);
    used = 0;
  }
  std::memset(context.block + used, 0, 56 - used);
  // The bit length is stored little-endian in the last 8 bytes of the final block.
  for (int i = 0; i < 8; ++i) context.block[56 + i] = static_cast<uint8_t>(bits >> (8 * i));
  MD5Transform(context.state, context.block);
  TMD5Digest digest;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k)
      digest[static_cast<size_t>(4 * i + k)] = static_cast<uint8_t>(context.state[i] >> (8 * k));
  // The context is zeroed, so it must go through MD5Init again before any further use.
  std::memset(&context, 0, sizeof context);
  return digest;
}

void MD5Full(TMD5Context& context, const void* data, size_t length, TMD5Digest& digest) {
  MD5Init(context);
  MD5Update(context, data, length);
  digest = MD5Final(context);
}

void MD5Buf(const void* data, size_t length, TMD5Digest& digest) {
  TMD5Context context;
  MD5Full(context, data, length, digest);
}

TMD5Digest MD5Buf(const void* data, size_t length) {
  TMD5Digest digest;
  MD5Buf(data, length, digest);
  return digest;
}

// Each byte gives two lower-case digits, high nibble first; 0xA5 becomes "a5".
std::string MD5DigestToString(const TMD5Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(32, '0');
  for (size_t i = 0; i < 16; ++i) {
    text[2 * i] = kHex[digest[i] >> 4];
    text[2 * i + 1] = kHex[digest[i] & 15];
  }
  return text;
}

}  // namespace support
