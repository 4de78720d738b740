/*
 * Builds image XObjects from bitmaps and JPEG data, and gives callers a digest and a byte-for-byte
 * content string to find a picture already stored. A bitmap of 8 bits per pixel becomes an Indexed
 * colour space over a 256-entry palette; other bitmaps are DeviceRGB with an optional colour-key
 * mask. JPEG data is written unchanged under DCTDecode.
 */
#include "pdf/pdf_images.h"

#include <cstring>

#include "pdf/pdf_canvas.h"
#include "support/hash.h"

namespace pdf {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string PaletteText(const std::vector<uint32_t>& palette) {
  std::string text = "<";
  // 1794 bytes is "<", 256 entries of six digits and a space, then ">": 1 + 256 × 7 + 1.
  text.reserve(1794);
  for (size_t i = 0; i < 256; ++i) {
    const uint32_t rgb = i < palette.size() ? palette[i] : 0;
    // The low 24 bits of each entry are written most significant nibble first: 0x123456 gives
    // "123456 ".
    for (int shift = 20; shift >= 0; shift -= 4) text.push_back(kHexDigits[rgb >> shift & 15]);
    text.push_back(' ');
  }
  text.push_back('>');
  return text;
}

std::string BitmapContent(const TPdfBitmap& bitmap) {
  std::string content;
  // The extra 16 bytes hold the four 32-bit header values.
  content.reserve(bitmap.pixels.size() + bitmap.palette.size() * 4 + 16);
  const int32_t head[4] = {bitmap.width, bitmap.height, bitmap.bitsPerPixel, bitmap.transparentColor};
  content.append(reinterpret_cast<const char*>(head), sizeof head);
  content.append(reinterpret_cast<const char*>(bitmap.palette.data()), bitmap.palette.size() * sizeof(uint32_t));
  content.append(reinterpret_cast<const char*>(bitmap.pixels.data()), bitmap.pixels.size());
  return content;
}

std::array<uint8_t, 16> BitmapDigest(const TPdfBitmap& bitmap) {
  uint32_t h[4];
  // Four hashes are seeded with the bit depth, so equal bytes at different depths differ.
  for (uint32_t& v : h) v = static_cast<uint32_t>(bitmap.bitsPerPixel);
  auto absorb = [&h](const void* data, size_t length) {
    h[0] = support::Crc32cRoutine(h[0], data, length);
    h[1] = support::Times31Hash(h[1], data, length);
    h[2] = support::XorMultiplyHash(h[2], data, length);
    h[3] ^= support::Crc32(h[3], data, length);
  };
  if (!bitmap.palette.empty()) absorb(bitmap.palette.data(), bitmap.palette.size() * sizeof(uint32_t));
  // Width and height are hashed, so equal pixel bytes laid out in different shapes differ.
  const int32_t size[2] = {bitmap.width, bitmap.height};
  absorb(size, sizeof size);
  absorb(bitmap.pixels.data(), bitmap.pixels.size());
  std::array<uint8_t, 16> digest{};
  // The four 32-bit words are copied in host byte order.
  std::memcpy(digest.data(), h, sizeof h);
  return digest;
}

TPdfImage::TPdfImage(TPdfDocument* document, const TPdfBitmap& bitmap, bool dontRegister)
    : TPdfXObject(document, dontRegister), width(bitmap.width), height(bitmap.height) {
  TPdfDictionary& a = Attributes();
  a.AddItemName("Type", "XObject");
  a.AddItemName("Subtype", "Image");
  if (bitmap.bitsPerPixel == 8) {
    auto space = TPdfArray::OfNames({"Indexed", "DeviceRGB"});
    // 255 is the highest palette index; the palette text always holds 256 entries.
    space->AddItem(std::make_unique<TPdfNumber>(255));
    space->AddItem(std::make_unique<TPdfRawText>(PaletteText(bitmap.palette)));
    a.AddItem("ColorSpace", std::move(space));
  } else {
    a.AddItemName("ColorSpace", "DeviceRGB");
    if (bitmap.transparentColor >= 0) {
      const uint32_t c = static_cast<uint32_t>(SystemColorToRgb(bitmap.transparentColor));
      const int r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
      // A colour-key range with equal bounds masks exactly one colour: red in the low byte, then
      // green, then blue.
      a.AddItem("Mask", TPdfArray::OfIntegers({r, r, g, g, b, b}));
    }
  }
  a.AddItemInteger("Width", width);
  a.AddItemInteger("Height", height);
  a.AddItemInteger("BitsPerComponent", 8);
  Writer().Add(bitmap.pixels.data(), bitmap.pixels.size());
}

TPdfImage::TPdfImage(TPdfDocument* document, const TPdfJpeg& jpeg, bool dontRegister)
    : TPdfXObject(document, dontRegister), width(jpeg.width), height(jpeg.height) {
  TPdfDictionary& a = Attributes();
  a.AddItemName("Type", "XObject");
  a.AddItemName("Subtype", "Image");
  a.AddItemName("ColorSpace", jpeg.components == 1 ? "DeviceGray" : jpeg.components == 4 ? "DeviceCMYK" : "DeviceRGB");
  // Inverted CMYK data is flipped back by mapping each component from 1 down to 0.
  if (jpeg.components == 4 && jpeg.adobeInverted) a.AddItem("Decode", TPdfArray::OfIntegers({1, 0, 1, 0, 1, 0, 1, 0}));
  a.AddItemInteger("Width", width);
  a.AddItemInteger("Height", height);
  a.AddItemInteger("BitsPerComponent", 8);
  // This replaces FlateDecode, which the stream sets when the document compresses.
  filter = "DCTDecode";
  Writer().Add(jpeg.data);
}

}  // namespace pdf
