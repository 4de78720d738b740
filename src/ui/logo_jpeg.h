/*
 * Declares the logo picture's JPEG bytes and their byte count, which the main window decodes.
 */
#pragma once

#include <cstddef>

namespace ui {

extern const unsigned char kLogoJpeg[];
extern const std::size_t kLogoJpegSize;

}  // namespace ui
