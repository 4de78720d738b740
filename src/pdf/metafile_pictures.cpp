// The walk's pictures and gradients.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "pdf/metafile_walk_p.h"

namespace pdf {

// ---------------------------------------------------------------- bitmaps

void TMetafileWalk::Bitmap(const EmfRecord& r) {
  const auto blt = ReadBlt(r);
  if (!blt) return Ignore("resim kaydı okunamadı");
  State& s = Dc();
  // Pictures inside a path bracket are not drawn.
  if (bracket_) return Ignore("yol içinde resim");
  if (pathOpen_) Paint(false, false, false);
  // A size that runs past the coordinates ends the box at their end.
  const auto edge = [](int32_t at, int32_t size) {
    // The sum is taken in 64 bits and clamped. For example, at 2147483000 plus size 1000 gives
    // INT32_MAX instead of wrapping negative.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{at} + size, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  };
  EmfRect dest{blt->dest.x, blt->dest.y, edge(blt->dest.x, blt->destSize.cx), edge(blt->dest.y, blt->destSize.cy)};
  if (dest.left > dest.right) std::swap(dest.left, dest.right);
  if (dest.top > dest.bottom) std::swap(dest.top, dest.bottom);
  const double x1 = MapX(dest.left), y1 = MapY(dest.top), x2 = MapX(dest.right), y2 = MapY(dest.bottom);
  // Mapping may flip an axis, so the box takes the smaller corner and absolute sizes.
  const TPdfBox box{std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
  if (!blt->dib) {
    // A record without a picture draws only as a PATCOPY with a non-null brush, which fills the
    // box; every other raster operation draws nothing.
    if (blt->rop != PATCOPY || s.brushIsNull) return;
    FillBox({box.left, box.top, box.width, box.height}, s.brushColor);
    return;
  }
  // The state clip is used, or metaClip when none is set. A box with no area passes no clip to the
  // surface.
  const Box clip = s.clipIsNull ? s.metaClip : s.clip;
  const TPdfBox clipBox{clip.x, clip.y, clip.width, clip.height};
  const bool clipped = clip.width > 0 && clip.height > 0;
  const EmfDib& dib = *blt->dib;
  std::string reason;
  // JPEG data goes to the surface as a TPdfJpeg. The source cropping below is applied only to PNG
  // and DIB pixels.
  if (dib.compression == BI_JPEG) {
    TPdfJpeg jpeg;
    if (!ReadJpeg(std::string_view(reinterpret_cast<const char*>(dib.bits.data()), dib.bits.size()), jpeg, reason))
      return Ignore("JPEG resmi okunamadı");
    surface.DrawJpeg(jpeg, box, clipped ? &clipBox : nullptr);
    return;
  }
  TPdfBitmap bitmap;
  if (dib.compression == BI_PNG) {
    if (!ReadPng(std::string_view(reinterpret_cast<const char*>(dib.bits.data()), dib.bits.size()), bitmap, reason))
      return Ignore("PNG resmi okunamadı");
  } else if (!ReadDib(dib.info.data(), dib.info.size(), dib.allBits.data(), dib.allBits.size(), bitmap, reason)) {
    return Ignore("resim okunamadı");
  }
  // The part of the picture the record names.
  const int64_t sx = std::clamp<int64_t>(blt->source.x, 0, bitmap.width);
  const int64_t sy = std::clamp<int64_t>(blt->source.y, 0, bitmap.height);
  const int64_t sw = std::clamp<int64_t>(blt->sourceSize.cx, 0, bitmap.width - sx);
  const int64_t sh = std::clamp<int64_t>(blt->sourceSize.cy, 0, bitmap.height - sy);
  if (sw == 0 || sh == 0) return Ignore("resmin kaynak alanı boş");
  // Cropping copies row by row at 1 byte per pixel for 8-bit pictures and 3 otherwise. Row y
  // starts at ((sy+y)*width+sx)*bpp; for example, sx 10, sy 5, width 100 and bpp 3 put row 0 at
  // 1530.
  if (sw != bitmap.width || sh != bitmap.height) {
    const int bpp = bitmap.bitsPerPixel == 8 ? 1 : 3;
    TPdfBitmap part = bitmap;
    part.width = static_cast<int>(sw);
    part.height = static_cast<int>(sh);
    part.pixels.assign(static_cast<size_t>(sw * sh * bpp), 0);
    for (int64_t y = 0; y < sh; ++y)
      std::copy_n(bitmap.pixels.begin() + static_cast<long>(((sy + y) * bitmap.width + sx) * bpp), sw * bpp,
                  part.pixels.begin() + static_cast<long>(y * sw * bpp));
    bitmap = std::move(part);
  }
  // A negative transparentColor means the record has none.
  if (blt->transparentColor >= 0) bitmap.transparentColor = static_cast<TColor>(blt->transparentColor & kColorMask);
  // A destination with no area is dropped only after decoding, so an unreadable picture is still
  // counted as ignored.
  if (box.width <= 0 || box.height <= 0) return;
  surface.DrawBitmap(bitmap, box, clipped ? &clipBox : nullptr);
}

// ---------------------------------------------------------------- gradients

void TMetafileWalk::Gradient(const EmfRecord& r) {
  const auto g = ReadGradient(r);
  if (!g) return Ignore("geçiş kaydı okunamadı");
  // Gradients inside a path bracket are skipped without being counted.
  if (bracket_) return;
  if (pathOpen_) Paint(false, false, false);
  // 16-bit vertex channels keep their high byte; for example, 0xFF00 becomes 0xFF.
  auto colour = [](const EmfGradientVertex& v) {
    return EmfRgb(static_cast<uint8_t>(v.red >> 8), static_cast<uint8_t>(v.green >> 8),
                  static_cast<uint8_t>(v.blue >> 8));
  };
  for (const auto& shape : g->shapes) {
    const EmfGradientVertex& a = g->vertices[shape[0]];
    const EmfGradientVertex& b = g->vertices[shape[1]];
    // Each shape is filled flat in its first vertex's colour; colours are not interpolated.
    SetFill(colour(a));
    if (g->mode == GRADIENT_FILL_TRIANGLE) {
      const EmfGradientVertex& c = g->vertices[shape[2]];
      PathMove(MapX(a.x), MapY(a.y));
      PathLine(MapX(b.x), MapY(b.y));
      PathLine(MapX(c.x), MapY(c.y));
      PathClose();
    } else {
      PathMove(MapX(a.x), MapY(a.y));
      PathLine(MapX(b.x), MapY(a.y));
      PathLine(MapX(b.x), MapY(b.y));
      PathLine(MapX(a.x), MapY(b.y));
      PathClose();
    }
    Paint(false, true, false);
  }
}

}  // namespace pdf
