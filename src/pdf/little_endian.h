// Little-endian reads of the binary formats the writer takes in: bitmap headers and pixels,
// metafile records. The caller has checked that the bytes lie inside its buffer.
#pragma once

#include <cstdint>

namespace pdf {

inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace pdf
