// What the record reader, its checked views and the writer share: the fixed sizes of the
// records' leading parts and the conversions between the header's frame and page pixels.
// Nothing outside src/pdf includes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "pdf/emf_records.h"

namespace pdf {

// Fixed sizes of the records' leading parts (type and size fields included).
inline constexpr size_t kHeaderSize = 88;
inline constexpr size_t kPolySize = 28;
inline constexpr size_t kPolyPolySize = 32;
inline constexpr size_t kTextSize = 76;
inline constexpr size_t kBitBltSize = 100;
inline constexpr size_t kStretchBltSize = 108;
inline constexpr size_t kStretchDIBitsSize = 80;
inline constexpr size_t kLogFontSize = 92;
inline constexpr size_t kRegionHeaderSize = 32;
inline constexpr size_t kGradientSize = 36;
inline constexpr size_t kBitmapInfoHeaderSize = 40;

inline bool IsSmallPointRecord(uint32_t type) { return type >= EMR_POLYBEZIER16 && type <= EMR_POLYDRAW16; }

// The header's frame (0.01 mm) in page pixels, rounded, and back.
int32_t HimetricToPixels(int64_t himetric);
int32_t PixelsToHimetric(int32_t pixels);

// A region's data (RGNDATA) at offset in a record, checked to lie inside it.
std::optional<EmfRegion> ReadRegion(const EmfRecord& record, size_t offset, uint32_t length);
// The box around rectangles (empty for none).
EmfRect BoundsOf(const std::vector<EmfRect>& rects);

}  // namespace pdf
