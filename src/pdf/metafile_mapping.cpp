// The walk's window, viewport and world mapping: logical units to page points.
#include <algorithm>
#include <cmath>

#include "pdf/metafile_walk_p.h"

namespace pdf {
namespace {

// Composes two transforms in row-vector form: a point goes through a first, then b, as the
// translation terms show.
EmfXForm Multiply(const EmfXForm& a, const EmfXForm& b) {
  EmfXForm m;
  m.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
  m.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
  m.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
  m.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
  m.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
  m.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
  return m;
}

// Rounds a*b/c to nearest and clamps to the int32 range; a zero divisor yields -1 rather than a
// division by zero.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return -1;
  const double v = std::round(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c));
  return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

// ---------------------------------------------------------------- coordinates

double TMetafileWalk::MapX(double x) const {
  // Window to viewport, then the world scale and offset, then page scale and placement, e.g.
  // windowOrg 0, windowExt 1000, viewportExt 300, scale 0.24, offsetX 36: x 500 gives 150, then
  // 36, then 72. Only eM11 and eDx of the world transform take part.
  const double device = (x - mapping.windowOrgX) * mapping.viewportExtX / mapping.windowExtX + mapping.viewportOrgX;
  return (mapping.worldFactorX * device + mapping.worldOffsetX) * scale + placement.offsetX;
}

double TMetafileWalk::MapY(double y) const {
  const double device = (y - mapping.windowOrgY) * mapping.viewportExtY / mapping.windowExtY + mapping.viewportOrgY;
  // The page's y axis points up, so the mapped value is subtracted from the page height.
  return surface.PageHeight() - placement.offsetY - (mapping.worldFactorY * device + mapping.worldOffsetY) * scale;
}

bool TMetafileWalk::MappingTooLarge() const {
  // One logical unit larger than the whole page draws nothing a page can show, only sizes
  // beyond what readers take: a pen thousands of points wide, whose dashes poppler refuses
  // to allocate. Such a mapping is left out as a zero extent is.
  const State& s = states[static_cast<size_t>(depth)];
  const double limit = std::max({width, height, 1});
  const double x = std::fabs(static_cast<double>(s.world.eM11)) * mapping.deviceFactorX;
  const double y = std::fabs(static_cast<double>(s.world.eM22)) * mapping.deviceFactorY;
  // Written as a negated <= so that a NaN factor also counts as too large.
  return !(x <= limit && y <= limit);
}

TMetafileWalk::Box TMetafileWalk::MapBox(const EmfRect& r) const {
  const double x1 = MapX(r.left), y1 = MapY(r.top);
  // Right and bottom are exclusive, so the last pixel inside is one less; the box is normalised to
  // its lower corner and positive sizes.
  const double x2 = MapX(static_cast<double>(r.right) - 1), y2 = MapY(static_cast<double>(r.bottom) - 1);
  return {std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
}

void TMetafileWalk::ApplyTransform(const EmfXForm* xform, uint32_t mode) {
  State& s = Dc();
  mapping.windowExtX = s.windowExt.cx;
  mapping.windowExtY = s.windowExt.cy;
  mapping.viewportExtX = s.viewportExt.cx;
  mapping.viewportExtY = s.viewportExt.cy;
  mapping.windowOrgX = s.windowOrg.x;
  mapping.windowOrgY = s.windowOrg.y;
  mapping.viewportOrgX = s.viewportOrg.x;
  mapping.viewportOrgY = s.viewportOrg.y;
  // Without a printer resolution 300 dots per inch is assumed for the metric and English modes.
  const int ppiX = placement.printerPpiX > 0 ? placement.printerPpiX : 300;
  const int ppiY = placement.printerPpiY > 0 ? placement.printerPpiY : 300;
  switch (s.mapMode) {
    // One logical unit is one device unit.
    case MM_TEXT: mapping.windowExtX = mapping.windowExtY = mapping.viewportExtX = mapping.viewportExtY = 1; break;
    case MM_LOMETRIC:
    case MM_HIMETRIC:
    case MM_ISOTROPIC: {
      // Isotropic starts from the same scaling as LOMETRIC and then equalises the axes below.
      const int k = s.mapMode == MM_HIMETRIC ? 100 : 10;
      mapping.viewportExtX = ppiX;
      mapping.viewportExtY = -ppiY;
      mapping.windowExtX = MulDiv(s.windowExt.cx, k, 1);
      mapping.windowExtY = MulDiv(s.windowExt.cy, k, 1);
      if (s.mapMode == MM_ISOTROPIC && mapping.windowExtX && mapping.windowExtY) {
        // The axis with the larger ratio shrinks to the smaller one.
        const double rx = std::fabs(static_cast<double>(mapping.viewportExtX) / mapping.windowExtX);
        const double ry = std::fabs(static_cast<double>(mapping.viewportExtY) / mapping.windowExtY);
        // For example viewport 300 by -300 and window 2000 by 1000 give rx 0.15 and ry 0.3, so the
        // viewport y extent becomes -lround(0.15*1000) = -150, keeping its sign.
        if (rx > ry) {
          int v = static_cast<int>(std::lround(ry * std::abs(mapping.windowExtX)));
          if (v == 0) v = 1;
          mapping.viewportExtX = mapping.viewportExtX < 0 ? -v : v;
        } else if (ry > rx) {
          int v = static_cast<int>(std::lround(rx * std::abs(mapping.windowExtY)));
          if (v == 0) v = 1;
          mapping.viewportExtY = mapping.viewportExtY < 0 ? -v : v;
        }
      }
      break;
    }
    case MM_LOENGLISH:
    case MM_HIENGLISH:
    case MM_TWIPS: {
      // The window extent is converted with MulDiv, e.g. LOENGLISH with cx 100 gives 100000/254,
      // rounded to 394.
      const int k = s.mapMode == MM_LOENGLISH ? 1000 : s.mapMode == MM_HIENGLISH ? 10000 : 14400;
      mapping.viewportExtX = ppiX;
      mapping.viewportExtY = -ppiY;
      mapping.windowExtX = MulDiv(k, s.windowExt.cx, 254);
      mapping.windowExtY = MulDiv(k, s.windowExt.cy, 254);
      break;
    }
    // Other modes keep the extents and origins the DC holds.
    default: break;
  }
  // A zero window extent becomes 1, so MapX, MapY and the device factors never divide by zero.
  if (mapping.windowExtX == 0) mapping.windowExtX = 1;
  if (mapping.windowExtY == 0) mapping.windowExtY = 1;
  mapping.deviceFactorX = std::fabs(static_cast<double>(mapping.viewportExtX) / mapping.windowExtX);
  mapping.deviceFactorY = std::fabs(static_cast<double>(mapping.viewportExtY) / mapping.windowExtY);
  if (xform) {
    switch (mode) {
      case MWT_IDENTITY: s.world = EmfXForm{}; break;
      // Left multiply applies the new transform before the current one; right multiply applies it
      // after.
      case MWT_LEFTMULTIPLY: s.world = Multiply(*xform, s.world); break;
      case MWT_RIGHTMULTIPLY: s.world = Multiply(s.world, *xform); break;
      case MWT_SET: s.world = *xform; break;
      default: break;
    }
  }
  mapping.worldFactorX = s.world.eM11;
  mapping.worldFactorY = s.world.eM22;
  mapping.worldOffsetX = s.world.eDx;
  mapping.worldOffsetY = s.world.eDy;
}

}  // namespace pdf
