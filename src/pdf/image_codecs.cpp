/*
 * Turns device-independent bitmaps, .bmp files and PNG files into TPdfBitmap pixels (8-bit palette
 * indices or 24-bit RGB, top row first), checks JPEG files by decoding them once while keeping
 * their original bytes, and encodes bitmaps as JPEG. ReadDibHeader validates sizes, palette and
 * masks before any pixel memory is taken; ReadDib reads through it, and ReadBmpFile strips the
 * 14-byte file header and hands the rest to ReadDib. libjpeg reports errors through JpegFail,
 * which longjmps back to the setjmp in ReadJpeg or CompressRgb. Each failure leaves a reason and
 * returns false, or an empty string from EncodeJpeg.
 */
#include "pdf/image_codecs.h"

#include <png.h>
#include <setjmp.h>

#include <cstdio>
#include <cstring>

// libjpeg's header expects FILE and size_t to be known.
#include <jpeglib.h>

#include "pdf/little_endian.h"

namespace pdf {
namespace {

// Stores the reason and returns false, so each refusal is a single return statement.
bool Refuse(std::string& reason, const char* why) {
  reason = why;
  return false;
}

// Lowest set bit and width of a colour mask, to read 16- and 32-bit pixels with bit fields.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Scales the field to 0-255: wide fields drop low bits, narrow ones scale with rounding, e.g. a
  // 5-bit value 16 gives (16*255+15)/31 = 132, and 31 gives 255.
  uint8_t Of(uint32_t pixel) const {
    if (!mask) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    const uint32_t max = (1u << bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

// Finds the lowest set bit, then counts the run of ones above it, e.g. 0x03E0 gives shift 5 and
// bits 5; bits above a gap in the mask are not counted.
Field MakeField(uint32_t mask) {
  Field f;
  f.mask = mask;
  if (!mask) return f;
  while (!(mask >> f.shift & 1)) ++f.shift;
  while (f.shift + f.bits < 32 && (mask >> (f.shift + f.bits) & 1)) ++f.bits;
  return f;
}

}  // namespace

// Resets header first, so a refused header leaves all fields at their defaults.
bool ReadDibHeader(const uint8_t* info, size_t infoSize, DibHeader& header, std::string& reason) {
  header = DibHeader{};
  if (!info || infoSize < 12) return Refuse(reason, "bitmap header missing or short");
  const uint32_t headerSize = LoadLe32(info);
  int64_t width, height;
  uint32_t bitCount, compression = 0, colorsUsed = 0;
  size_t paletteAt, paletteEntrySize;
  // A core header holds 16-bit sides (height signed) and 3-byte palette entries directly after it.
  if (headerSize == 12) {
    width = LoadLe16(info + 4);
    height = static_cast<int16_t>(LoadLe16(info + 6));
    if (LoadLe16(info + 8) != 1) return Refuse(reason, "bitmap planes not 1");
    bitCount = LoadLe16(info + 10);
    paletteAt = 12;
    paletteEntrySize = 3;
  } else {
    // A size of at least 40 that lies inside the buffer makes every field read below (offsets 4 to
    // 39) readable.
    if (headerSize < 40 || headerSize > infoSize) return Refuse(reason, "bitmap header size not 12 or 40-124");
    width = static_cast<int32_t>(LoadLe32(info + 4));
    height = static_cast<int32_t>(LoadLe32(info + 8));
    if (LoadLe16(info + 12) != 1) return Refuse(reason, "bitmap planes not 1");
    bitCount = LoadLe16(info + 14);
    compression = LoadLe32(info + 16);
    colorsUsed = LoadLe32(info + 32);
    paletteAt = headerSize;
    paletteEntrySize = 4;
  }
  // A negative height marks rows stored top to bottom; after this the height is positive in both
  // cases.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  // Each side is at most kMaxImageSide, so the 64-bit product cannot overflow.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    return Refuse(reason, "bitmap width or height out of range");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return Refuse(reason, "bitmap bit count not 1, 4, 8, 16, 24 or 32");
  uint32_t* masks = header.masks;
  // Bit-field masks are required to be nonzero, since a zero mask would give a colour that is
  // always 0.
  if (compression == 3 && (bitCount == 16 || bitCount == 32)) {
    // The masks follow a 40-byte header; larger headers hold them inside.
    if (infoSize < 52) return Refuse(reason, "bitmap colour masks missing");
    for (int i = 0; i < 3; ++i) masks[i] = LoadLe32(info + 40 + 4 * i);
    if (!masks[0] || !masks[1] || !masks[2]) return Refuse(reason, "bitmap colour mask empty");
    // After a 40-byte header the palette, if any, follows the three masks; larger headers already
    // contain them.
    if (headerSize == 40) paletteAt = 52;
  } else if (compression != 0) {
    return Refuse(reason, "compressed bitmaps are not taken");
  } else if (bitCount == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
  if (bitCount <= 8) {
    const uint32_t maximum = 1u << bitCount;
    const uint32_t entries = colorsUsed == 0 ? maximum : colorsUsed;
    if (entries > maximum) return Refuse(reason, "bitmap palette larger than its bit count allows");
    // Dividing the remaining bytes instead of multiplying the entries keeps the check free of
    // overflow.
    if (paletteAt > infoSize || (infoSize - paletteAt) / paletteEntrySize < entries)
      return Refuse(reason, "bitmap palette outside the header");
    header.paletteEntries = entries;
  }
  header.width = width;
  header.height = height;
  header.topDown = topDown;
  header.headerSize = headerSize;
  header.bitCount = bitCount;
  header.compression = compression;
  header.paletteAt = paletteAt;
  header.paletteEntrySize = paletteEntrySize;
  // Rows are padded to whole 32-bit words, e.g. width 3 at 24 bits gives (72+31)/32 = 3 words, 12
  // bytes; width 10 at 1 bit gives 4 bytes.
  header.stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
  return true;
}

// Resets bitmap, then validates the header before reading any bit, so no pixel read lies beyond
// bitsSize.
bool ReadDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize, TPdfBitmap& bitmap,
             std::string& reason) {
  bitmap = TPdfBitmap{};
  DibHeader header;
  if (!ReadDibHeader(info, infoSize, header, reason)) return false;
  for (uint32_t i = 0; i < header.paletteEntries; ++i) {
    const uint8_t* e = info + header.paletteAt + i * header.paletteEntrySize;
    // Palette entries are stored blue, green, red; this packs them as 0xRRGGBB.
    bitmap.palette.push_back(static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[0]);
  }
  const size_t stride = header.stride;
  if (!bits || header.BitsSize() > bitsSize) return Refuse(reason, "bitmap bits shorter than width x height");

  const uint32_t bitCount = header.bitCount;
  const bool topDown = header.topDown;
  const Field red = MakeField(header.masks[0]), green = MakeField(header.masks[1]), blue = MakeField(header.masks[2]);
  const size_t w = static_cast<size_t>(header.width), h = static_cast<size_t>(header.height);
  bitmap.width = static_cast<int>(header.width);
  bitmap.height = static_cast<int>(header.height);
  bitmap.bitsPerPixel = bitCount <= 8 ? 8 : 24;
  bitmap.pixels.resize(w * h * (bitCount <= 8 ? 1 : 3));
  for (size_t y = 0; y < h; ++y) {
    // Bottom-up files store the last screen row first, so output row y reads source row h-1-y; the
    // output is always top row first.
    const uint8_t* row = bits + stride * (topDown ? y : h - 1 - y);
    uint8_t* out = bitmap.pixels.data() + y * w * (bitCount <= 8 ? 1 : 3);
    for (size_t x = 0; x < w; ++x) {
      switch (bitCount) {
        // The leftmost pixel sits in the most significant bit of each byte.
        case 1: out[x] = row[x / 8] >> (7 - x % 8) & 1; break;
        // Even x takes the high nibble, odd x the low one.
        case 4: out[x] = x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4; break;
        case 8: out[x] = row[x]; break;
        // Source pixels are blue, green, red; the output is red, green, blue.
        case 24:
          out[3 * x] = row[3 * x + 2];
          out[3 * x + 1] = row[3 * x + 1];
          out[3 * x + 2] = row[3 * x];
          break;
        default: {
          const uint32_t pixel = bitCount == 16 ? LoadLe16(row + 2 * x) : LoadLe32(row + 4 * x);
          out[3 * x] = red.Of(pixel);
          out[3 * x + 1] = green.Of(pixel);
          out[3 * x + 2] = blue.Of(pixel);
        }
      }
    }
  }
  return true;
}

// The 14-byte file header gives the offset of the bits at byte 10; everything between it and the
// bits is passed as the DIB header and palette.
bool ReadBmpFile(std::string_view fileBytes, TPdfBitmap& bitmap, std::string& reason) {
  const auto* p = reinterpret_cast<const uint8_t*>(fileBytes.data());
  if (fileBytes.size() < 26 || p[0] != 'B' || p[1] != 'M') return Refuse(reason, "not a bitmap file");
  const size_t offBits = LoadLe32(p + 10);
  // An offset below 26 could not leave room for even a 12-byte core header after the file header.
  if (offBits < 26 || offBits > fileBytes.size()) return Refuse(reason, "bitmap file bits offset outside the file");
  return ReadDib(p + 14, offBits - 14, p + offBits, fileBytes.size() - offBits, bitmap, reason);
}

bool ReadPng(std::string_view fileBytes, TPdfBitmap& bitmap, std::string& reason) {
  bitmap = TPdfBitmap{};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Uses libpng's simplified API; on failure its message becomes the reason.
  if (!png_image_begin_read_from_memory(&image, fileBytes.data(), fileBytes.size())) {
    reason = std::string("PNG: ") + image.message;
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
      static_cast<int64_t>(image.width) * image.height > kMaxImagePixels) {
    png_image_free(&image);
    return Refuse(reason, "PNG width or height out of range");
  }
  // Transparency is laid on white paper.
  image.format = PNG_FORMAT_RGB;
  // Output is RGB without alpha; libpng composites any transparency onto this background colour.
  png_color white{255, 255, 255};
  bitmap.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
  // A row stride of 0 lets libpng use the packed width times 3, matching the buffer size above.
  if (!png_image_finish_read(&image, &white, bitmap.pixels.data(), 0, nullptr)) {
    reason = std::string("PNG: ") + image.message;
    png_image_free(&image);
    bitmap = TPdfBitmap{};
    return false;
  }
  bitmap.width = static_cast<int>(image.width);
  bitmap.height = static_cast<int>(image.height);
  bitmap.bitsPerPixel = 24;
  return true;
}

namespace {

// The manager comes first so that libjpeg's err pointer can be cast back to the whole struct in
// JpegFail.
struct JpegError {
  jpeg_error_mgr manager;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Formats libjpeg's message into the buffer, then jumps back to the setjmp of the current call; it
// never returns to libjpeg.
void JpegFail(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  longjmp(error->jump, 1);
}

// A damaged file only warns (a cut file ends early); we take no such file.
void JpegWarn(j_common_ptr info, int level) {
  // libjpeg passes level -1 for warnings; turning them into failures rejects damaged and cut-off
  // files.
  if (level < 0) JpegFail(info);
}

}  // namespace

// Resets jpeg and refuses files shorter than 4 bytes before libjpeg sees them.
bool ReadJpeg(std::string_view fileBytes, TPdfJpeg& jpeg, std::string& reason) {
  jpeg = TPdfJpeg{};
  if (fileBytes.size() < 4) return Refuse(reason, "JPEG file too short");
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.emit_message = JpegWarn;
  error.message[0] = 0;
  // Nothing allocated below survives a jump: the row buffer comes from libjpeg's own pools.
  if (setjmp(error.jump)) {
    // Every libjpeg error lands here, after jpeg_create_decompress, and the reason is libjpeg's
    // own formatted message.
    jpeg_destroy_decompress(&info);
    reason = std::string("JPEG: ") + error.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(fileBytes.data()), fileBytes.size());
  // TRUE makes a file without an image an error, which JpegFail turns into a refusal.
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
      info.image_height > kMaxImageSide ||
      static_cast<int64_t>(info.image_width) * info.image_height > kMaxImagePixels ||
      (info.num_components != 1 && info.num_components != 3 && info.num_components != 4)) {
    jpeg_destroy_decompress(&info);
    return Refuse(reason, "JPEG width, height or components out of range");
  }
  const int components = info.num_components;
  const bool adobe = info.saw_Adobe_marker != 0;
  // The whole file is decoded once, so a damaged one is caught here and not in a reader.
  jpeg_start_decompress(&info);
  // One output row from libjpeg's image pool; jpeg_destroy_decompress releases it, so no early
  // return leaves it behind.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * info.output_components, 1);
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, row, 1);
  jpeg_finish_decompress(&info);
  jpeg.width = static_cast<int>(info.image_width);
  jpeg.height = static_cast<int>(info.image_height);
  jpeg.components = components;
  // Only four-component files with an Adobe marker are flagged as inverted.
  jpeg.adobeInverted = components == 4 && adobe;
  jpeg_destroy_decompress(&info);
  // The file itself is kept unchanged; the decode above only proves that it reads.
  jpeg.data.assign(fileBytes.data(), fileBytes.size());
  return true;
}

namespace {

struct JpegInput {
  const uint8_t* pixels;
  int width;
  int height;
  int quality;
};

// libjpeg's errors arrive by longjmp: this function keeps nothing that a jump could leave
// half-made but the output block, which it frees on either road.
bool CompressRgb(const JpegInput& input, std::string& data) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  // jpeg_mem_dest allocates the output with malloc, hence std::free on both the failure and the
  // success path.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(out);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(input.width);
  info.image_height = static_cast<JDIMENSION>(input.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // TRUE keeps the quantization tables within baseline JPEG limits.
  jpeg_set_quality(&info, input.quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Rows are packed RGB with no padding, width*3 bytes apart; libjpeg only reads them despite
    // the const_cast.
    JSAMPROW row = const_cast<JSAMPROW>(input.pixels + static_cast<size_t>(info.next_scanline) * input.width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  data.assign(reinterpret_cast<const char*>(out), outSize);
  jpeg_destroy_compress(&info);
  std::free(out);
  return true;
}

}  // namespace

// Palette pictures are expanded to RGB first; 24-bit ones are passed as they are.
std::string EncodeJpeg(const TPdfBitmap& bitmap, int quality) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return {};
  std::vector<uint8_t> rgb;
  if (bitmap.bitsPerPixel == 8) {
    rgb.resize(static_cast<size_t>(bitmap.width) * bitmap.height * 3);
    for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
      const uint8_t index = bitmap.pixels[i];
      // An index beyond the palette gives black.
      const uint32_t c = index < bitmap.palette.size() ? bitmap.palette[index] : 0;
      rgb[3 * i] = static_cast<uint8_t>(c >> 16);
      rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
      rgb[3 * i + 2] = static_cast<uint8_t>(c);
    }
  }
  // Quality is clamped to 1-100, e.g. 0 becomes 1 and 150 becomes 100.
  const JpegInput input{bitmap.bitsPerPixel == 8 ? rgb.data() : bitmap.pixels.data(), bitmap.width, bitmap.height,
                        quality < 1     ? 1
                        : quality > 100 ? 100
                                        : quality};
  std::string data;
  if (!CompressRgb(input, data)) return {};
  return data;
}

}  // namespace pdf
