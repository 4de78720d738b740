// Picture decoding and encoding behind the public readers of pdf.h: bitmaps (DIB and .bmp),
// PNG through libpng, JPEG through libjpeg. Every size is checked before memory is taken.
#pragma once

#include <string>

#include "pdf/pdf.h"

namespace pdf {

// The largest picture taken: a scanned A3 page at 600 dpi fits; a forged header does not get to
// allocate gigabytes.
inline constexpr int64_t kMaxImagePixels = 64 * 1024 * 1024;
inline constexpr int kMaxImageSide = 32768;

// JPEG file bytes of a bitmap at a quality of 1-100 (empty on failure).
std::string EncodeJpeg(const TPdfBitmap& bitmap, int quality);

}  // namespace pdf
