/*
 * Computes 32-bit checksums and hashes. CRC-32C runs either in software, using eight lookup tables
 * built at compile time so that eight bytes are folded per step, or through SSE4.2 instructions.
 * Callers go through the Crc32cRoutine pointer, which starts at a routine that picks the
 * implementation on its first call and then forwards to it. The multiply hashes and SumHash32 are
 * plain loops. Adler-32 and CRC-32 are handed to zlib in pieces small enough for its length type.
 */
#include "support/hash.h"

#include <zlib.h>

#include <array>
#include <climits>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <nmmintrin.h>
// This is defined only on x86 builds; elsewhere Crc32cHardware falls back to the software routine.
#define SUPPORT_HAVE_SSE42_PATH 1
#endif

namespace support {
namespace {

using SliceTables = std::array<std::array<uint32_t, 256>, 8>;

// Eight tables so that eight bytes are folded per step.
constexpr SliceTables BuildSliceTables(uint32_t polynomial) {
  SliceTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ polynomial : c >> 1;
    t[0][i] = c;
  }
  // Each later table is the one before it advanced by one more zero byte, so t[k][i] gives the
  // effect of byte i followed by k further bytes.
  for (size_t k = 1; k < 8; ++k)
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
  return t;
}

constexpr SliceTables kCrc32cTables = BuildSliceTables(0x82F63B78u);

// The memcpy reads four possibly unaligned bytes in the processor's byte order.
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Until the start-up chooses, the first call picks the routine for this processor.
uint32_t StartupCrc32c(uint32_t crc, const void* data, size_t length) {
  // The pointer is replaced, so every later call goes straight to the chosen routine.
  ChooseCrc32cRoutine();
  return Crc32cRoutine(crc, data, length);
}

// zlib counts a buffer's length in uInt; a longer one is fed in pieces.
uint32_t InZlibPieces(uLong (*update)(uLong, const Bytef*, uInt), uint32_t value, const void* data, size_t length) {
  const auto* p = static_cast<const Bytef*>(data);
  while (length > 0) {
    // Each piece fits in uInt, so a length beyond its range is fed over several calls that carry
    // the running value forward.
    const uInt piece = length > UINT_MAX / 2 ? UINT_MAX / 2 : static_cast<uInt>(length);
    value = static_cast<uint32_t>(update(value, p, piece));
    p += piece;
    length -= piece;
  }
  return value;
}

}  // namespace

Crc32cFunction Crc32cRoutine = StartupCrc32c;

uint32_t Crc32cSoftware(uint32_t crc, const void* data, size_t length) {
  if (!data || length == 0) return crc;
  const auto* p = static_cast<const uint8_t*>(data);
  const auto& t = kCrc32cTables;
  // Inverting on entry and exit lets one call's result be passed back as crc to continue over more
  // data.
  crc = ~crc;
  while (length && (reinterpret_cast<uintptr_t>(p) & 3)) {
    crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    --length;
  }
  while (length >= 8) {
    // Only the first four bytes take the running crc; t[7] handles the earliest byte because seven
    // more bytes follow it in this step.
    const uint32_t one = Load32(p) ^ crc;
    const uint32_t two = Load32(p + 4);
    crc = t[7][one & 0xFF] ^ t[6][(one >> 8) & 0xFF] ^ t[5][(one >> 16) & 0xFF] ^ t[4][one >> 24] ^ t[3][two & 0xFF] ^
          t[2][(two >> 8) & 0xFF] ^ t[1][(two >> 16) & 0xFF] ^ t[0][two >> 24];
    p += 8;
    length -= 8;
  }
  while (length--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
  return ~crc;
}

#ifdef SUPPORT_HAVE_SSE42_PATH
__attribute__((target("sse4.2"))) uint32_t Crc32cHardware(uint32_t crc, const void* data, size_t length) {
  if (!data || length == 0) return crc;
  const auto* p = static_cast<const uint8_t*>(data);
  crc = ~crc;
  // The alignment loop aims at 8 bytes here, then one 4-byte step and single bytes finish the
  // tail.
  while (length && (reinterpret_cast<uintptr_t>(p) & 7)) {
    crc = _mm_crc32_u8(crc, *p++);
    --length;
  }
  while (length >= 8) {
    crc = _mm_crc32_u32(crc, Load32(p));
    crc = _mm_crc32_u32(crc, Load32(p + 4));
    p += 8;
    length -= 8;
  }
  if (length >= 4) {
    crc = _mm_crc32_u32(crc, Load32(p));
    p += 4;
    length -= 4;
  }
  while (length--) crc = _mm_crc32_u8(crc, *p++);
  return ~crc;
}

bool Crc32cHardwareAvailable() {
  // The processor data is initialised first so that the check also works when it is called before
  // main.
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.2");
}
#else
uint32_t Crc32cHardware(uint32_t crc, const void* data, size_t length) { return Crc32cSoftware(crc, data, length); }
bool Crc32cHardwareAvailable() { return false; }
#endif

void ChooseCrc32cRoutine() { Crc32cRoutine = Crc32cHardwareAvailable() ? Crc32cHardware : Crc32cSoftware; }

uint32_t Times31Hash(uint32_t hash, const void* data, size_t length) {
  if (!data) return hash;
  const auto* p = static_cast<const uint8_t*>(data);
  // For example, hash 0 over the bytes {1, 2} gives 1, then 1 * 31 + 2 = 33.
  for (size_t i = 0; i < length; ++i) hash = hash * 31u + p[i];
  return hash;
}

uint32_t XorMultiplyHash(uint32_t hash, const void* data, size_t length) {
  if (!data) return hash;
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < length; ++i) hash = (hash ^ p[i]) * 16777619u;
  return hash;
}

uint32_t SumHash32(const void* data, size_t length) {
  if (!data) return 0;
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t s1 = 0, s2 = 0;
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    // Words are read little-endian whatever the host, so the result is the same on every
    // processor.
    const uint32_t w = uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 24;
    s1 += w;
    s2 += s1;
  }
  uint32_t tail = 0;
  // The 1 to 3 leftover bytes are packed with the first of them lowest, so 0xAA 0xBB become
  // 0xBBAA; they reach s1 but not s2.
  for (size_t k = length; k-- > i;) tail = (tail << 8) | p[k];
  s1 += tail;
  return s1 ^ ((s2 + s1) << 16);
}

uint32_t Adler32(uint32_t adler, const void* data, size_t length) {
  if (!data) return 1;
  // A length of 0 runs no piece, so the running value comes back unchanged.
  return InZlibPieces(adler32, adler, data, length);
}

uint32_t Crc32(uint32_t crc, const void* data, size_t length) {
  if (!data || length == 0) return crc;
  return InZlibPieces(crc32, crc, data, length);
}

}  // namespace support
