// EmfWriter: a page's records as the report layer records them.
#include <algorithm>
#include <bit>

#include "pdf/emf_records.h"
#include "pdf/emf_records_p.h"

namespace pdf {

// ---------------------------------------------------------------- writer

EmfWriter::EmfWriter(int32_t widthPixels, int32_t heightPixels) : width_(widthPixels), height_(heightPixels) {
  // Slot 0 is marked as used, so object handles start at 1.
  slots_.assign(1, true);
  const size_t start = Begin(EMR_HEADER);
  // The bounds are inclusive pixel coordinates, so they end one pixel short of the width and
  // height; the frame that follows is in HIMETRIC.
  PutRect({0, 0, width_ - 1, height_ - 1});
  PutRect({0, 0, PixelsToHimetric(width_), PixelsToHimetric(height_)});
  Put32(EMF_SIGNATURE);
  Put32(EMF_VERSION);
  // The byte, record and handle counts are patched by Finish at offsets 48, 52 and 56, the same
  // offsets ReadHeader uses.
  Put32(0);  // bytes, completed by Finish
  Put32(0);  // records
  Put16(0);  // handles
  Put16(0);
  Put32(0);  // no description
  Put32(0);
  Put32(0);  // no palette
  PutI32(width_);
  PutI32(height_);
  // Millimetres at 96 pixels per inch, rounded to nearest: 960 pixels gives (243840 + 480) / 960 =
  // 254.
  PutI32(static_cast<int32_t>((static_cast<int64_t>(width_) * 254 + 480) / 960));
  PutI32(static_cast<int32_t>((static_cast<int64_t>(height_) * 254 + 480) / 960));
  Put32(0);  // no pixel format
  Put32(0);
  Put32(0);  // not OpenGL
  // These two fields are rounded versions of width*254000/96 and height*254000/96; 960 pixels
  // gives 2540000.
  PutI32(static_cast<int32_t>((static_cast<int64_t>(width_) * 254000 + 48) / 96));
  PutI32(static_cast<int32_t>((static_cast<int64_t>(height_) * 254000 + 48) / 96));
  End(start);
}

size_t EmfWriter::Begin(uint32_t type) {
  // Writes the type and a zero size, to be patched by End; every Begin needs a matching End given
  // the offset it returns.
  const size_t start = out_.size();
  Put32(type);
  Put32(0);
  return start;
}

void EmfWriter::End(size_t start) {
  while (out_.size() % 4) out_.push_back(0);
  // The size includes the padding, so each record starts on a four-byte boundary and the next
  // record follows at start plus size.
  Patch32(start + 4, static_cast<uint32_t>(out_.size() - start));
  ++records_;
}

void EmfWriter::Put32(uint32_t value) {
  // Little-endian, lowest byte first, which is how the readers' LoadLe32 reads it back.
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void EmfWriter::Put16(uint16_t value) {
  out_.push_back(static_cast<uint8_t>(value));
  out_.push_back(static_cast<uint8_t>(value >> 8));
}

// The float's bit pattern is written unchanged, as four little-endian bytes.
void EmfWriter::PutF32(float value) { Put32(std::bit_cast<uint32_t>(value)); }

void EmfWriter::PutRect(const EmfRect& rect) {
  PutI32(rect.left);
  PutI32(rect.top);
  PutI32(rect.right);
  PutI32(rect.bottom);
}

void EmfWriter::PutPoint(EmfPoint point, bool small) {
  if (small) {
    // Only the low 16 bits of each coordinate are kept, as the conversion to uint16_t requires.
    Put16(static_cast<uint16_t>(point.x));
    Put16(static_cast<uint16_t>(point.y));
  } else {
    PutI32(point.x);
    PutI32(point.y);
  }
}

void EmfWriter::PutXForm(const EmfXForm& xform) {
  for (float f : {xform.eM11, xform.eM12, xform.eM21, xform.eM22, xform.eDx, xform.eDy}) PutF32(f);
}

// A region of rectangles: its header, the box around them, then the rectangles.
void EmfWriter::PutRegion(const std::vector<EmfRect>& rects) {
  Put32(kRegionHeaderSize);
  Put32(1);
  Put32(static_cast<uint32_t>(rects.size()));
  // The region header holds its own size, type 1, the rectangle count and the rectangles' byte
  // size (16 each), then the bounds of all the rectangles.
  Put32(static_cast<uint32_t>(rects.size() * 16));
  PutRect(BoundsOf(rects));
  for (const EmfRect& r : rects) PutRect(r);
}

void EmfWriter::PutBytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

void EmfWriter::Patch32(size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

void EmfWriter::Value(uint32_t type, uint32_t value) {
  const size_t start = Begin(type);
  Put32(value);
  End(start);
}

void EmfWriter::PointRecord(uint32_t type, EmfPoint point) {
  const size_t start = Begin(type);
  PutI32(point.x);
  PutI32(point.y);
  End(start);
}

void EmfWriter::SizeRecord(uint32_t type, EmfSize size) {
  const size_t start = Begin(type);
  PutI32(size.cx);
  PutI32(size.cy);
  End(start);
}

void EmfWriter::RectRecord(uint32_t type, const EmfRect& rect) {
  const size_t start = Begin(type);
  PutRect(rect);
  End(start);
}

// Writes a record with no body, only its type and its 8-byte size.
void EmfWriter::Empty(uint32_t type) { End(Begin(type)); }

uint32_t EmfWriter::TakeSlot() {
  // Hands out the lowest free slot from 1, because slot 0 is always taken: with slots {used, used,
  // free, used} it returns 2, and when all are used it appends one.
  uint32_t slot = 1;
  while (slot < slots_.size() && slots_[slot]) ++slot;
  if (slot == slots_.size())
    slots_.push_back(true);
  else
    slots_[slot] = true;
  // highestSlot_ only grows, so the header's handle count covers every slot used, even ones
  // deleted since.
  highestSlot_ = std::max(highestSlot_, slot);
  return slot;
}

uint32_t EmfWriter::CreatePen(uint32_t style, int32_t width, EmfColor color) {
  const uint32_t slot = TakeSlot();
  const size_t start = Begin(EMR_CREATEPEN);
  Put32(slot);
  Put32(style);
  PutI32(width);
  // The width is written as a point whose y is 0; ReadPen reads only the x.
  PutI32(0);
  Put32(color);
  End(start);
  return slot;
}

uint32_t EmfWriter::ExtCreatePen(uint32_t style, int32_t width, EmfColor color) {
  const uint32_t slot = TakeSlot();
  const size_t start = Begin(EMR_EXTCREATEPEN);
  Put32(slot);
  Put32(0);  // no pattern bitmap
  Put32(0);
  Put32(0);
  Put32(0);
  Put32(style);
  PutI32(width);
  // Writes a solid brush style and zero hatch and style entries, and all bitmap offsets and sizes
  // are 0, so ReadPen's checks on the bitmap pass.
  Put32(BS_SOLID);
  Put32(color);
  Put32(0);  // hatch
  Put32(0);  // no style entries
  End(start);
  return slot;
}

uint32_t EmfWriter::CreateBrush(uint32_t style, EmfColor color, uint32_t hatch) {
  const uint32_t slot = TakeSlot();
  const size_t start = Begin(EMR_CREATEBRUSHINDIRECT);
  Put32(slot);
  Put32(style);
  Put32(color);
  Put32(hatch);
  End(start);
  return slot;
}

uint32_t EmfWriter::CreateFont(const EmfLogFont& font) {
  const uint32_t slot = TakeSlot();
  const size_t start = Begin(EMR_EXTCREATEFONTINDIRECTW);
  Put32(slot);
  PutI32(font.height);
  PutI32(font.width);
  PutI32(font.escapement);
  PutI32(font.orientation);
  PutI32(font.weight);
  for (uint8_t b : {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision, font.clipPrecision,
                    font.quality, font.pitchAndFamily})
    out_.push_back(b);
  // Each face-name unit is written as 16 bits, so the record has the fixed log-font layout that
  // ReadFont reads.
  for (char16_t c : font.faceName) Put16(c);
  End(start);
  return slot;
}

void EmfWriter::SelectObject(uint32_t handle) { Value(EMR_SELECTOBJECT, handle); }

void EmfWriter::DeleteObject(uint32_t handle) {
  Value(EMR_DELETEOBJECT, handle);
  // Frees the slot so that TakeSlot can hand it out again; slot 0 and handles beyond the table are
  // ignored, while the delete record is still written.
  if (handle < slots_.size() && handle != 0) slots_[handle] = false;
}

void EmfWriter::SetWorldTransform(const EmfXForm& xform) {
  const size_t start = Begin(EMR_SETWORLDTRANSFORM);
  PutXForm(xform);
  End(start);
}

void EmfWriter::ModifyWorldTransform(const EmfXForm& xform, uint32_t mode) {
  const size_t start = Begin(EMR_MODIFYWORLDTRANSFORM);
  PutXForm(xform);
  Put32(mode);
  End(start);
}

void EmfWriter::SetMiterLimit(float limit) {
  const size_t start = Begin(EMR_SETMITERLIMIT);
  PutF32(limit);
  End(start);
}

void EmfWriter::ResetClip() {
  const size_t start = Begin(EMR_EXTSELECTCLIPRGN);
  Put32(0);
  Put32(RGN_COPY);
  End(start);
}

void EmfWriter::SelectClipRects(uint32_t mode, const std::vector<EmfRect>& rects) {
  const size_t start = Begin(EMR_EXTSELECTCLIPRGN);
  Put32(static_cast<uint32_t>(kRegionHeaderSize + rects.size() * 16));
  Put32(mode);
  PutRegion(rects);
  End(start);
}

void EmfWriter::FillRegion(uint32_t brush, const std::vector<EmfRect>& rects) {
  const size_t start = Begin(EMR_FILLRGN);
  PutRect(BoundsOf(rects));
  Put32(static_cast<uint32_t>(kRegionHeaderSize + rects.size() * 16));
  Put32(brush);
  PutRegion(rects);
  End(start);
}

void EmfWriter::RoundRect(const EmfRect& rect, EmfSize corner) {
  const size_t start = Begin(EMR_ROUNDRECT);
  PutRect(rect);
  PutI32(corner.cx);
  PutI32(corner.cy);
  End(start);
}

void EmfWriter::SetPixel(EmfPoint point, EmfColor color) {
  const size_t start = Begin(EMR_SETPIXELV);
  PutI32(point.x);
  PutI32(point.y);
  Put32(color);
  End(start);
}

void EmfWriter::Poly(uint32_t type, std::span<const EmfPoint> points, bool small) {
  // When small is set, a 32-bit type is moved to its 16-bit twin by the constant gap between the
  // two ranges; a type already in the 16-bit range is kept as it is.
  const size_t start = Begin(small && type < EMR_POLYBEZIER16 ? type + (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type);
  PutRect({});
  Put32(static_cast<uint32_t>(points.size()));
  for (const EmfPoint& p : points) PutPoint(p, small);
  End(start);
}

void EmfWriter::PolyPoly(uint32_t type, std::span<const std::vector<EmfPoint>> figures, bool small) {
  const uint32_t recordType = small && type < EMR_POLYBEZIER16 ? type + (EMR_POLYPOLYLINE16 - EMR_POLYPOLYLINE) : type;
  const size_t start = Begin(recordType);
  PutRect({});
  Put32(static_cast<uint32_t>(figures.size()));
  size_t total = 0;
  for (const auto& f : figures) total += f.size();
  // Writes the figure count, the total, one count per figure and then all points, which is the
  // layout ReadPolyPoly checks, including that the counts add up to the total.
  Put32(static_cast<uint32_t>(total));
  for (const auto& f : figures) Put32(static_cast<uint32_t>(f.size()));
  for (const auto& f : figures)
    for (const EmfPoint& p : f) PutPoint(p, small);
  End(start);
}

void EmfWriter::PolyDraw(std::span<const EmfPoint> points, std::span<const uint8_t> types, bool small) {
  const size_t start = Begin(small ? EMR_POLYDRAW16 : EMR_POLYDRAW);
  PutRect({});
  Put32(static_cast<uint32_t>(points.size()));
  for (const EmfPoint& p : points) PutPoint(p, small);
  // Writes one type byte per point: missing types are written as 0, and types beyond the point
  // count are dropped.
  for (size_t i = 0; i < points.size(); ++i) out_.push_back(i < types.size() ? types[i] : 0);
  End(start);
}

void EmfWriter::GradientFill(uint32_t mode, std::span<const EmfGradientVertex> vertices,
                             std::span<const std::array<uint32_t, 3>> shapes) {
  const size_t start = Begin(EMR_GRADIENTFILL);
  PutRect({});
  Put32(static_cast<uint32_t>(vertices.size()));
  Put32(static_cast<uint32_t>(shapes.size()));
  Put32(mode);
  for (const EmfGradientVertex& v : vertices) {
    PutI32(v.x);
    PutI32(v.y);
    Put16(v.red);
    Put16(v.green);
    Put16(v.blue);
    Put16(v.alpha);
  }
  // Triangles have three vertex indexes per shape and the other modes have two, so only that many
  // entries of each array are written.
  const size_t indexes = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
  for (const auto& s : shapes)
    for (size_t k = 0; k < indexes; ++k) Put32(s[k]);
  End(start);
}

void EmfWriter::Text(uint32_t type, EmfPoint reference, uint32_t options, const EmfRect& rectangle,
                     std::span<const uint8_t> textBytes, uint32_t chars, std::span<const int32_t> dx) {
  const size_t start = Begin(type);
  // Bounds: the run's own width (its advances), so that a reader trusts the advances.
  int64_t advance = 0;
  // With ETO_PDY, dx holds x,y pairs, so only the even entries add to the width.
  for (size_t i = 0; i < dx.size(); i += (options & ETO_PDY) ? 2 : 1) advance += dx[i];
  PutRect({reference.x, rectangle.top, static_cast<int32_t>(reference.x + advance), rectangle.bottom});
  Put32(1);  // GM_COMPATIBLE
  PutF32(0);
  PutF32(0);
  PutI32(reference.x);
  PutI32(reference.y);
  Put32(chars);
  // 76 is the size of the fixed part: the record header, bounds, graphics mode, two scales,
  // reference, count, string offset, options, rectangle and dx offset.
  const size_t offString = 76;
  const size_t textEnd = offString + (textBytes.size() + 3) / 4 * 4;
  Put32(chars ? static_cast<uint32_t>(offString) : 0);
  Put32(options);
  PutRect(rectangle);
  // dx follows the text, padded to four bytes; five wide characters are 10 bytes, so textEnd is 76
  // + 12 = 88. A 0 offset marks a missing string or missing advances.
  Put32(dx.empty() ? 0 : static_cast<uint32_t>(textEnd));
  PutBytes(textBytes);
  while ((out_.size() - start) % 4) out_.push_back(0);
  for (int32_t d : dx) PutI32(d);
  End(start);
}

void EmfWriter::ExtTextOutW(EmfPoint reference, uint32_t options, const EmfRect& rectangle, std::u16string_view text,
                            std::span<const int32_t> dx) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  Text(EMR_EXTTEXTOUTW, reference, options, rectangle, bytes, static_cast<uint32_t>(text.size()), dx);
}

void EmfWriter::ExtTextOutA(EmfPoint reference, uint32_t options, const EmfRect& rectangle, std::string_view text,
                            std::span<const int32_t> dx) {
  Text(EMR_EXTTEXTOUTA, reference, options, rectangle,
       std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
       static_cast<uint32_t>(text.size()), dx);
}

void EmfWriter::Blt(uint32_t type, const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                    std::span<const uint8_t> bits, uint32_t ropOrTransparent) {
  const size_t start = Begin(type);
  const size_t fixed = type == EMR_STRETCHDIBITS ? kStretchDIBitsSize
                       : type == EMR_BITBLT      ? kBitBltSize
                                                 : kStretchBltSize;
  const uint32_t offBmi = bitmapInfo.empty() ? 0 : static_cast<uint32_t>(fixed);
  // The bitmap info follows the fixed part and the bits follow it, rounded up to four bytes: with
  // 41 bytes of info the bits start at fixed + 44; both offsets are 0 when there is no bitmap
  // info.
  const uint32_t offBits = bitmapInfo.empty() ? 0 : static_cast<uint32_t>(fixed + (bitmapInfo.size() + 3) / 4 * 4);
  PutRect(dest);
  if (type == EMR_STRETCHDIBITS) {
    PutI32(dest.left);
    PutI32(dest.top);
    PutI32(source.left);
    PutI32(source.top);
    PutI32(source.right - source.left);
    PutI32(source.bottom - source.top);
    Put32(offBmi);
    Put32(static_cast<uint32_t>(bitmapInfo.size()));
    Put32(offBits);
    Put32(static_cast<uint32_t>(bits.size()));
    Put32(DIB_RGB_COLORS);
    Put32(ropOrTransparent);
    PutI32(dest.right - dest.left);
    PutI32(dest.bottom - dest.top);
  } else {
    PutI32(dest.left);
    PutI32(dest.top);
    PutI32(dest.right - dest.left);
    PutI32(dest.bottom - dest.top);
    Put32(ropOrTransparent);
    PutI32(source.left);
    PutI32(source.top);
    PutXForm(EmfXForm{});
    Put32(0);  // background of the source
    Put32(DIB_RGB_COLORS);
    Put32(offBmi);
    Put32(static_cast<uint32_t>(bitmapInfo.size()));
    Put32(offBits);
    Put32(static_cast<uint32_t>(bits.size()));
    // Only StretchBlt and TransparentBlt carry the source extent; BitBlt ends after the sizes of
    // the bits.
    if (type != EMR_BITBLT) {
      PutI32(source.right - source.left);
      PutI32(source.bottom - source.top);
    }
  }
  PutBytes(bitmapInfo);
  while ((out_.size() - start) % 4) out_.push_back(0);
  PutBytes(bits);
  End(start);
}

void EmfWriter::StretchDIBits(const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                              std::span<const uint8_t> bits, uint32_t rop) {
  Blt(EMR_STRETCHDIBITS, dest, source, bitmapInfo, bits, rop);
}

void EmfWriter::StretchBlt(const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                           std::span<const uint8_t> bits, uint32_t rop) {
  Blt(EMR_STRETCHBLT, dest, source, bitmapInfo, bits, rop);
}

void EmfWriter::TransparentBlt(const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                               std::span<const uint8_t> bits, EmfColor transparent) {
  Blt(EMR_TRANSPARENTBLT, dest, source, bitmapInfo, bits, transparent);
}

// A pattern fill is a BitBlt with PATCOPY and no bitmap, so both bitmap offsets are written as 0.
void EmfWriter::PatBlt(const EmfRect& dest) { Blt(EMR_BITBLT, dest, {}, {}, {}, PATCOPY); }

void EmfWriter::GdiComment(std::span<const uint8_t> data) {
  const size_t start = Begin(EMR_GDICOMMENT);
  // The data length is written first; End pads the data to four bytes without changing the
  // recorded length.
  Put32(static_cast<uint32_t>(data.size()));
  PutBytes(data);
  End(start);
}

void EmfWriter::Raw(uint32_t type, std::span<const uint8_t> data) {
  const size_t start = Begin(type);
  // The caller supplies the whole body after the type and size; End pads it and sets the size.
  PutBytes(data);
  End(start);
}

std::vector<uint8_t> EmfWriter::Finish() {
  const size_t start = Begin(EMR_EOF);
  Put32(0);
  Put32(0);
  // The EOF record has no palette entries and no palette offset, and the last field repeats the
  // record's own size, 20 bytes.
  Put32(20);
  End(start);
  // Patches the header's byte total and record count at the offsets ReadHeader reads them from;
  // the EOF record is already included in both.
  Patch32(48, static_cast<uint32_t>(out_.size()));
  Patch32(52, records_);
  // The handle count is one above the highest slot ever used, so slot 0 is counted; it is written
  // as a little-endian 16-bit value at offset 56.
  out_[56] = static_cast<uint8_t>(highestSlot_ + 1);
  out_[57] = static_cast<uint8_t>((highestSlot_ + 1) >> 8);
  std::vector<uint8_t> result = std::move(out_);
  // Moving out leaves out_ in an unspecified state, so it is cleared explicitly; the slot table
  // and the counters are reset along with it.
  out_.clear();
  slots_.assign(1, true);
  highestSlot_ = 0;
  records_ = 0;
  return result;
}

}  // namespace pdf
