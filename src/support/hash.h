// Fast 32-bit hashes and checksums. None of them is for security.
// Each takes the running value, the data and its length, and returns the new running value;
// null data or a length of 0 gives the running value back (Adler32 of null data gives 1).
#pragma once

#include <cstddef>
#include <cstdint>

namespace support {

uint32_t Crc32cSoftware(uint32_t crc, const void* data, size_t length);
// Needs SSE4.2; call only when Crc32cHardwareAvailable() says so.
uint32_t Crc32cHardware(uint32_t crc, const void* data, size_t length);
bool Crc32cHardwareAvailable();

using Crc32cFunction = uint32_t (*)(uint32_t, const void*, size_t);
// The CRC-32C routine in use: the hardware one when the processor has it (chosen at start-up).
extern Crc32cFunction Crc32cRoutine;
void ChooseCrc32cRoutine();

uint32_t Times31Hash(uint32_t hash, const void* data, size_t length);
uint32_t XorMultiplyHash(uint32_t hash, const void* data, size_t length);  // FNV-1a step
uint32_t SumHash32(const void* data, size_t length);
uint32_t Adler32(uint32_t adler, const void* data, size_t length);
uint32_t Crc32(uint32_t crc, const void* data, size_t length);

}  // namespace support
