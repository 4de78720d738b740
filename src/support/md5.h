// MD5 (RFC 1321); the PDF writer takes its file identifier from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace support {

using TMD5Digest = std::array<uint8_t, 16>;

struct TMD5Context {
  uint32_t state[4];
  uint32_t count[2];  // bytes fed, low word then high word
  uint8_t block[64];
};

void MD5Init(TMD5Context& context);
void MD5Update(TMD5Context& context, const void* data, size_t length);
TMD5Digest MD5Final(TMD5Context& context);
void MD5Full(TMD5Context& context, const void* data, size_t length, TMD5Digest& digest);
void MD5Transform(uint32_t state[4], const uint8_t block[64]);
void MD5Buf(const void* data, size_t length, TMD5Digest& digest);
TMD5Digest MD5Buf(const void* data, size_t length);
// 32 lower-case hexadecimal characters, byte 0 first.
std::string MD5DigestToString(const TMD5Digest& digest);

}  // namespace support
