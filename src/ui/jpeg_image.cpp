/*
 * Decodes an in-memory JPEG into an RGB888 QImage through libjpeg, returning an empty image on any
 * failure instead of letting libjpeg end the process. DecodeInto runs libjpeg with an error
 * manager whose exit handler jumps back to its setjmp point, and reads the rows into a tightly
 * packed RGB buffer. DecodeJpeg then copies that buffer into the image one row at a time.
 */
#include "ui/jpeg_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace ui {

namespace {

// base must stay the first member: libjpeg keeps a pointer to it, and ErrorExit casts that pointer
// back to the whole ErrorManager.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg's default handler would end the process; give control back instead.
void ErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// Warnings and messages are dropped instead of being printed.
void QuietMessage(j_common_ptr) {}

// Every C++ object lives outside the function that calls setjmp, so a jump
// back never skips a destructor.
bool DecodeInto(const unsigned char* data, std::size_t size, std::vector<unsigned char>& rgb, int& width, int& height) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.output_message = QuietMessage;
  // setjmp returns non-zero only when ErrorExit jumps back; the decoder is then destroyed and the
  // decode fails.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  // For example, a 100-pixel-wide image gives a stride of 300 bytes per row.
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
  rgb.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

QImage DecodeJpeg(const unsigned char* data, std::size_t size) {
  // A null pointer or zero size gives a null QImage without calling libjpeg.
  if (!data || size == 0) return {};
  std::vector<unsigned char> rgb;
  int width = 0;
  int height = 0;
  if (!DecodeInto(data, size, rgb, width, height) || width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB888);
  // QImage rows are padded to 4 bytes, so the copy goes row by row. For example, at width 101 the
  // buffer rows are 303 bytes apart but the image's scan lines are 304 bytes apart.
  for (int y = 0; y < height; ++y) {
    const auto* source = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    std::copy(source, source + static_cast<std::size_t>(width) * 3, image.scanLine(y));
  }
  return image;
}

}  // namespace ui
