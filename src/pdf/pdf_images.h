// Pictures as image XObjects: palette and RGB bitmaps under the stream's compression, JPEG files
// as they stand. The same picture drawn again is stored once.
#pragma once

#include <array>
#include <string>

#include "pdf/pdf_objects.h"

namespace pdf {

class TPdfImage : public TPdfXObject {
 public:
  // A bitmap; a transparent colour of a 24-bit bitmap becomes a colour-key mask.
  TPdfImage(TPdfDocument* document, const TPdfBitmap& bitmap, bool dontRegister = true);
  // A JPEG file, written as DCTDecode data.
  TPdfImage(TPdfDocument* document, const TPdfJpeg& jpeg, bool dontRegister = true);

  int width = 0;
  int height = 0;
  std::array<uint8_t, 16> digest{};
  // The pixels (and palette) the image was made from, to confirm a digest match.
  std::string content;
};

// Digest of a picture's pixels and palette, for finding an image already stored.
std::array<uint8_t, 16> BitmapDigest(const TPdfBitmap& bitmap);
// What two equal pictures have in common, byte for byte.
std::string BitmapContent(const TPdfBitmap& bitmap);
// The palette as the colour space's raw text: "<" + 256 x "RRGGBB " + ">", missing entries black.
std::string PaletteText(const std::vector<uint32_t>& palette);

}  // namespace pdf
