// JPEG pictures decoded with libjpeg into a Qt image.
#pragma once

#include <QImage>

#include <cstddef>

namespace ui {

// A null image when the bytes are not a JPEG that libjpeg can read.
QImage DecodeJpeg(const unsigned char* data, std::size_t size);

}  // namespace ui
