// Picture decoding and encoding behind the public readers of pdf.h: bitmaps (DIB and .bmp),
// PNG through libpng, JPEG through libjpeg. Every size is checked before memory is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pdf/pdf.h"

namespace pdf {

// The largest picture taken: a scanned A3 page at 600 dpi fits; a forged header does not get to
// allocate gigabytes.
inline constexpr int64_t kMaxImagePixels = 64 * 1024 * 1024;
inline constexpr int kMaxImageSide = 32768;

// The header of a device-independent bitmap (a core header of 12 bytes, or an
// info header of 40 to 124), read and checked once for every reader of one:
// a bitmap file, a metafile record. Uncompressed and bit-field pictures only.
struct DibHeader {
  int64_t width = 0;
  int64_t height = 0;  // always positive; topDown tells the row order
  bool topDown = false;
  uint32_t headerSize = 0;
  uint32_t bitCount = 0;
  uint32_t compression = 0;       // 0 (BI_RGB) or 3 (BI_BITFIELDS)
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue of 16- and 32-bit pixels
  size_t paletteAt = 0;           // inside the header bytes
  size_t paletteEntrySize = 4;    // 3 after a core header
  uint32_t paletteEntries = 0;    // 8 bits and fewer
  size_t stride = 0;              // bytes of one row, padded to 4
  size_t BitsSize() const { return stride * static_cast<size_t>(height); }
};
bool ReadDibHeader(const uint8_t* info, size_t infoSize, DibHeader& header, std::string& reason);

// JPEG file bytes of a bitmap at a quality of 1-100 (empty on failure).
std::string EncodeJpeg(const TPdfBitmap& bitmap, int quality);

}  // namespace pdf
