// Draws a recorded report page onto any QPainter: the preview's widget, a printer, an image.
// The records are read by the walk that writes the PDF (pdf/metafile_walk.h), which decides
// where every line, fill, picture and run of text goes; this is only its QPainter surface, so
// the screen, the paper and the PDF file agree.
#pragma once

#include <QImage>

#include <cstdint>
#include <span>

class QPainter;

namespace platform {

// Draws the page with one painter unit per page pixel (1/96 inch); the caller scales the
// painter for its device. A damaged record is left out, as the PDF leaves it out;
// false when the bytes do not start with a metafile header.
bool PlayMetafile(QPainter& painter, std::span<const uint8_t> page);

// The page's size in its 96-dpi pixels; empty when the bytes hold no header.
QSize MetafilePageSize(std::span<const uint8_t> page);

// The page drawn on white at a resolution (96: one pixel per page pixel).
QImage RenderMetafile(std::span<const uint8_t> page, double dotsPerInch = 96);

}  // namespace platform
