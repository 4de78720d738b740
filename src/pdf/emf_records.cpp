// The records' plain values, the record reader and the checked reading of a record's fields.
#include "pdf/emf_records.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "pdf/emf_records_p.h"
#include "pdf/little_endian.h"

namespace pdf {

// Rounds half away from zero by rounding the magnitude: 13 himetric give 2518 / 2540 = 0 pixels,
// 14 give 2614 / 2540 = 1, -14 give -1; results beyond int32 are clamped.
int32_t HimetricToPixels(int64_t himetric) {
  const int64_t scaled = himetric * EMF_PAGE_DPI;
  const int64_t half = EMF_HIMETRIC_PER_INCH / 2;
  const int64_t pixels =
      scaled >= 0 ? (scaled + half) / EMF_HIMETRIC_PER_INCH : -((-scaled + half) / EMF_HIMETRIC_PER_INCH);
  if (pixels > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (pixels < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(pixels);
}

int32_t PixelsToHimetric(int32_t pixels) {
  // Widened to 64 bits before the multiply; adding 48 rounds to nearest: 96 pixels give (243840 +
  // 48) / 96 = 2540.
  return static_cast<int32_t>((static_cast<int64_t>(pixels) * EMF_HIMETRIC_PER_INCH + EMF_PAGE_DPI / 2) / EMF_PAGE_DPI);
}

std::optional<EmfRegion> ReadRegion(const EmfRecord& record, size_t offset, uint32_t length) {
  // The length must cover the header and the whole region must lie inside the record before any
  // field is read.
  if (length < kRegionHeaderSize || !record.Holds(offset, length, 1)) return std::nullopt;
  uint32_t headerSize = 0, kind = 0, count = 0;
  EmfRegion region;
  if (!record.U32(offset, headerSize) || !record.U32(offset + 4, kind) || !record.U32(offset + 8, count) ||
      !record.Rect(offset + 16, region.bounds))
    return std::nullopt;
  // Only a header of exactly kRegionHeaderSize bytes and kind 1 (rectangles) is taken.
  if (headerSize != kRegionHeaderSize || kind != 1) return std::nullopt;
  // count * 16 in 64 bits cannot overflow, and the subtraction cannot go below zero since length
  // >= kRegionHeaderSize was checked; rectangles follow the header, 16 bytes each.
  if (static_cast<uint64_t>(count) * 16 > length - kRegionHeaderSize) return std::nullopt;
  region.rects.resize(count);
  // These reads lie inside the checked length, so their results are not looked at.
  for (uint32_t i = 0; i < count; ++i)
    record.Rect(offset + kRegionHeaderSize + static_cast<size_t>(i) * 16, region.rects[i]);
  return region;
}

EmfRect BoundsOf(const std::vector<EmfRect>& rects) {
  // Starting from the first rectangle rather than from zero keeps (0, 0) out of the union; no
  // rectangles give an all-zero box.
  EmfRect box = rects.empty() ? EmfRect{} : rects.front();
  for (const EmfRect& r : rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}
// ---------------------------------------------------------------- plain values

std::u16string EmfLogFont::FaceName() const {
  // Stops at the first zero unit, or after 32 units when none ends the array.
  size_t n = 0;
  while (n < faceName.size() && faceName[n]) ++n;
  return std::u16string(faceName.data(), n);
}

void EmfLogFont::SetFaceName(std::u16string_view name) {
  // Zeroing first and copying at most 31 units leaves the last unit zero: a 40-unit name keeps its
  // first 31.
  faceName.fill(0);
  const size_t n = std::min(name.size(), faceName.size() - 1);
  for (size_t i = 0; i < n; ++i) faceName[i] = name[i];
}

// ---------------------------------------------------------------- record reads

bool EmfRecord::Holds(size_t offset, uint64_t count, uint64_t elementSize) const {
  // An offset past the end fails; an offset equal to size leaves zero room, which still holds zero
  // elements.
  if (offset > size) return false;
  const uint64_t room = size - offset;
  // Dividing room by elementSize instead of multiplying count keeps huge counts from overflowing:
  // size 40, offset 32, 8-byte elements give 8 / 8 = 1, so one fits and two do not.
  if (elementSize == 0) return true;
  return count <= room / elementSize;
}

namespace {

// Every scalar field reads alike: it must lie inside the record, then its little-endian bits
// are taken as they stand (the signed and float fields are the same bits as the unsigned ones).
template <class T>
bool LoadField(const EmfRecord& record, size_t offset, T& value) {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4);
  // Only 2-byte and 4-byte fields; value is written only once the whole field is found inside.
  if (!record.Holds(offset, 1, sizeof(T))) return false;
  if constexpr (sizeof(T) == 2)
    value = std::bit_cast<T>(LoadLe16(record.bytes + offset));
  else
    value = std::bit_cast<T>(LoadLe32(record.bytes + offset));
  return true;
}

}  // namespace

bool EmfRecord::U32(size_t offset, uint32_t& value) const { return LoadField(*this, offset, value); }
bool EmfRecord::I32(size_t offset, int32_t& value) const { return LoadField(*this, offset, value); }
bool EmfRecord::U16(size_t offset, uint16_t& value) const { return LoadField(*this, offset, value); }
bool EmfRecord::F32(size_t offset, float& value) const { return LoadField(*this, offset, value); }

bool EmfRecord::Point(size_t offset, EmfPoint& value) const {
  // Holds on the whole compound first, so a field cut off halfway leaves value untouched instead
  // of half filled.
  return Holds(offset, 1, 8) && I32(offset, value.x) && I32(offset + 4, value.y);
}

bool EmfRecord::Size(size_t offset, EmfSize& value) const {
  return Holds(offset, 1, 8) && I32(offset, value.cx) && I32(offset + 4, value.cy);
}

bool EmfRecord::Rect(size_t offset, EmfRect& value) const {
  return Holds(offset, 1, 16) && I32(offset, value.left) && I32(offset + 4, value.top) &&
         I32(offset + 8, value.right) && I32(offset + 12, value.bottom);
}

bool EmfRecord::XForm(size_t offset, EmfXForm& value) const {
  return Holds(offset, 1, 24) && F32(offset, value.eM11) && F32(offset + 4, value.eM12) &&
         F32(offset + 8, value.eM21) && F32(offset + 12, value.eM22) && F32(offset + 16, value.eDx) &&
         F32(offset + 20, value.eDy);
}

bool EmfReader::Next(EmfRecord& record) {
  // done_ latches after EOF, a bad size or the end, so later calls keep returning false; null data
  // reads nothing.
  if (done_ || !data_) return false;
  // Fewer than 8 bytes left cannot hold a type and a size; this is a plain end, not a bad size.
  if (size_ - offset_ < 8) {
    done_ = true;
    return false;
  }
  const uint32_t type = LoadLe32(data_ + offset_);
  const uint32_t size = LoadLe32(data_ + offset_ + 4);
  // size is compared with size_ - offset_ rather than adding it to offset_, so no sum can
  // overflow.
  if (size < 8 || size % 4 != 0 || size > size_ - offset_) {
    done_ = true;
    badSize_ = true;
    return false;
  }
  record.type = type;
  record.size = size;
  record.bytes = data_ + offset_;
  // The offset moves past the record before returning; after EMR_EOF, done_ stops reading, so
  // trailing bytes are ignored.
  offset_ += size;
  if (type == EMR_EOF) done_ = true;
  return true;
}

}  // namespace pdf
