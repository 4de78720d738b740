// The checked views of the records that carry pictures, regions, gradients and comments.
#include <limits>

#include "pdf/emf_records.h"
#include "pdf/emf_records_p.h"
#include "pdf/image_codecs.h"

namespace pdf {

// ---------------------------------------------------------------- pictures, regions, gradients, comments

std::optional<EmfDib> ReadRecordDib(const EmfRecord& record, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                                    uint32_t cbBits, uint32_t usage) {
  // The info block must be at least a BITMAPINFOHEADER and lie inside the record; Holds with
  // element size 1 checks offset plus length without overflow.
  if (cbBmi < kBitmapInfoHeaderSize || !record.Holds(offBmi, cbBmi, 1)) return std::nullopt;
  if (!record.Holds(offBits, cbBits, 1)) return std::nullopt;
  if (usage != DIB_RGB_COLORS) return std::nullopt;  // no logical palette to index into
  EmfDib dib;
  dib.usage = usage;
  dib.info = std::span<const uint8_t>(record.bytes + offBmi, cbBmi);
  dib.allBits = std::span<const uint8_t>(record.bytes + offBits, cbBits);
  uint32_t headerSize = 0;
  // Byte 0 of the header is its own size and byte 16 its compression, as in BITMAPINFOHEADER.
  record.U32(offBmi, headerSize);
  record.U32(offBmi + 16, dib.compression);
  // Our metafiles carry info headers only, never the old core header.
  if (headerSize < kBitmapInfoHeaderSize || headerSize > cbBmi) return std::nullopt;
  if (dib.compression == BI_JPEG || dib.compression == BI_PNG) {
    // The picture's own decoder checks its bytes; the header still names a picture.
    record.I32(offBmi + 4, dib.width);
    record.I32(offBmi + 8, dib.height);
    // Width sits at 4 and height at 8; INT32_MIN is refused as the one height whose negation does
    // not fit in int32.
    if (cbBits == 0 || dib.width <= 0 || dib.height == 0 || dib.height == std::numeric_limits<int32_t>::min())
      return std::nullopt;
    // bits and allBits are the same span here: the compressed stream's length is all the record
    // gives.
    dib.bits = dib.allBits;
    return dib;
  }
  // Everything else is read by the one bitmap reader the PDF writer draws with.
  DibHeader header;
  std::string reason;
  // Other compressions go through ReadDibHeader; a header it refuses, or fewer bits than it
  // computes, make the whole record unreadable.
  if (!ReadDibHeader(dib.info.data(), dib.info.size(), header, reason)) return std::nullopt;
  if (header.BitsSize() > cbBits) return std::nullopt;
  dib.width = static_cast<int32_t>(header.width);
  // header.height is positive with the direction in topDown, so the signed form is rebuilt: a
  // top-down bitmap of 100 rows gives -100.
  dib.height = static_cast<int32_t>(header.topDown ? -header.height : header.height);
  dib.bitCount = static_cast<uint16_t>(header.bitCount);
  for (int i = 0; i < 3; ++i) dib.masks[i] = header.masks[i];
  // Entries times entry size in size_t: 256 entries of 4 bytes are 1024 bytes from paletteAt.
  const size_t paletteBytes = static_cast<size_t>(header.paletteEntries) * header.paletteEntrySize;
  dib.palette = dib.info.subspan(header.paletteAt, paletteBytes);
  // bits are trimmed to what the header needs; allBits keeps any extra the record carried.
  dib.bits = dib.allBits.first(header.BitsSize());
  return dib;
}

std::optional<EmfBlt> ReadBlt(const EmfRecord& record) {
  EmfBlt b;
  b.type = record.type;
  uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0, usage = 0;
  if (record.type == EMR_STRETCHDIBITS) {
    // Checking record.size against the fixed part first is what lets the field reads below go
    // unchecked.
    if (record.size < kStretchDIBitsSize) return std::nullopt;
    record.Rect(8, b.bounds);
    record.Point(24, b.dest);
    record.Point(32, b.source);
    record.Size(40, b.sourceSize);
    record.U32(48, offBmi);
    record.U32(52, cbBmi);
    record.U32(56, offBits);
    record.U32(60, cbBits);
    record.U32(64, usage);
    record.U32(68, b.rop);
    record.Size(72, b.destSize);
    b.sourceXForm = {};
  } else {
    // BITBLT, STRETCHBLT and TRANSPARENTBLT share one layout; only the stretching ones carry a
    // source size at 100, and BITBLT copies at the destination size.
    const bool stretch = record.type == EMR_STRETCHBLT || record.type == EMR_TRANSPARENTBLT;
    if (record.size < (stretch ? kStretchBltSize : kBitBltSize)) return std::nullopt;
    record.Rect(8, b.bounds);
    record.Point(24, b.dest);
    record.Size(32, b.destSize);
    uint32_t rop = 0;
    record.U32(40, rop);
    record.Point(44, b.source);
    record.XForm(52, b.sourceXForm);
    record.U32(76, b.sourceBackground);
    record.U32(80, usage);
    record.U32(84, offBmi);
    record.U32(88, cbBmi);
    record.U32(92, offBits);
    record.U32(96, cbBits);
    if (stretch)
      record.Size(100, b.sourceSize);
    else
      b.sourceSize = b.destSize;
    if (record.type == EMR_TRANSPARENTBLT) {
      // In TRANSPARENTBLT the rop field carries the colour to leave out; the copy itself is a
      // plain SRCCOPY.
      b.transparentColor = rop;
      b.rop = SRCCOPY;
    } else {
      b.rop = rop;
    }
  }
  // No bitmap info means no source bitmap, as PatBlt writes; the offsets are then not looked at.
  if (cbBmi == 0) return b;
  b.dib = ReadRecordDib(record, offBmi, cbBmi, offBits, cbBits, usage);
  // A bitmap that is present but unreadable drops the whole record rather than drawing without it.
  if (!b.dib) return std::nullopt;
  return b;
}

std::optional<EmfFillRegion> ReadFillRegion(const EmfRecord& record) {
  EmfFillRegion f;
  uint32_t length = 0;
  // Bounds at 8, region length at 24, brush slot at 28, region data from 32.
  if (!record.Rect(8, f.bounds) || !record.U32(24, length) || !record.U32(28, f.brush)) return std::nullopt;
  auto region = ReadRegion(record, 32, length);
  if (!region) return std::nullopt;
  f.region = std::move(*region);
  return f;
}

std::optional<EmfClipRegion> ReadClipRegion(const EmfRecord& record) {
  EmfClipRegion c;
  uint32_t length = 0;
  if (!record.U32(8, length) || !record.U32(12, c.mode)) return std::nullopt;
  // A length of zero means no region data, which with RGN_COPY resets the clip to the page.
  if (length == 0) return c;
  c.region = ReadRegion(record, 16, length);
  if (!c.region) return std::nullopt;
  return c;
}

std::optional<EmfGradient> ReadGradient(const EmfRecord& record) {
  EmfGradient g;
  uint32_t vertices = 0, shapes = 0;
  if (!record.Rect(8, g.bounds) || !record.U32(24, vertices) || !record.U32(28, shapes) || !record.U32(32, g.mode))
    return std::nullopt;
  // Modes 0 to 2 only; triangles take three vertex indexes per shape, rectangles two, though each
  // shape keeps room for three.
  if (g.mode > GRADIENT_FILL_TRIANGLE) return std::nullopt;
  const size_t indexes = g.mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
  // Each vertex is 16 bytes (two int32 coordinates, four uint16 channels) and the shapes follow
  // them: with 2 vertices and 1 rectangle, shapesAt is kGradientSize + 32 and the shape needs 8
  // bytes.
  if (!record.Holds(kGradientSize, vertices, 16)) return std::nullopt;
  const size_t shapesAt = kGradientSize + static_cast<size_t>(vertices) * 16;
  if (!record.Holds(shapesAt, shapes, indexes * 4)) return std::nullopt;
  g.vertices.resize(vertices);
  for (uint32_t i = 0; i < vertices; ++i) {
    const size_t at = kGradientSize + static_cast<size_t>(i) * 16;
    EmfGradientVertex& v = g.vertices[i];
    record.I32(at, v.x);
    record.I32(at + 4, v.y);
    record.U16(at + 8, v.red);
    record.U16(at + 10, v.green);
    record.U16(at + 12, v.blue);
    record.U16(at + 14, v.alpha);
  }
  g.shapes.resize(shapes);
  for (uint32_t i = 0; i < shapes; ++i) {
    for (size_t k = 0; k < indexes; ++k) {
      record.U32(shapesAt + (static_cast<size_t>(i) * indexes + k) * 4, g.shapes[i][k]);
      // An index at or past the vertex count drops the record, so users of the shapes can index
      // vertices without checking.
      if (g.shapes[i][k] >= vertices) return std::nullopt;
    }
  }
  return g;
}

std::optional<std::span<const uint8_t>> ReadComment(const EmfRecord& record) {
  uint32_t length = 0;
  // Length at 8, data from 12; the span points into the record's bytes and so lives only as long
  // as the buffer.
  if (!record.U32(8, length) || !record.Holds(12, length, 1)) return std::nullopt;
  return std::span<const uint8_t>(record.bytes + 12, length);
}

}  // namespace pdf
