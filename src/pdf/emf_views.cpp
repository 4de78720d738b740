// The checked views of the records that draw and set the state: header, points and shapes,
// values, objects and text.
#include "pdf/emf_records.h"
#include "pdf/emf_records_p.h"
#include "pdf/little_endian.h"
#include "support/codepage.h"

namespace pdf {

// ---------------------------------------------------------------- checked views

int32_t EmfHeader::WidthPixels() const { return HimetricToPixels(static_cast<int64_t>(frame.right) - frame.left); }
// The differences are taken in 64 bits so that frames at the extremes of int32 do not overflow
// before the conversion.
int32_t EmfHeader::HeightPixels() const { return HimetricToPixels(static_cast<int64_t>(frame.bottom) - frame.top); }

std::optional<EmfHeader> ReadHeader(const EmfRecord& record) {
  if (record.type != EMR_HEADER || record.size < kHeaderSize) return std::nullopt;
  EmfHeader h;
  record.Rect(8, h.bounds);
  record.Rect(24, h.frame);
  record.U32(40, h.signature);
  record.U32(44, h.version);
  record.U32(48, h.bytes);
  record.U32(52, h.records);
  record.U16(56, h.handles);
  record.Size(72, h.device);
  record.Size(80, h.millimeters);
  // The reads before this line do not check their results, because the size test already covers
  // the fixed header; only the signature decides.
  if (h.signature != EMF_SIGNATURE) return std::nullopt;
  return h;
}

EmfPoint EmfPointList::operator[](uint32_t index) const {
  // An index past the count returns a default point instead of reading beyond the array.
  if (index >= count_) return {};
  if (small_) {
    const uint8_t* p = first_ + static_cast<size_t>(index) * 4;
    // 16-bit coordinates are sign-extended through int16_t, so 0xFFFF reads as -1.
    return {static_cast<int16_t>(LoadLe16(p)), static_cast<int16_t>(LoadLe16(p + 2))};
  }
  const uint8_t* p = first_ + static_cast<size_t>(index) * 8;
  return {static_cast<int32_t>(LoadLe32(p)), static_cast<int32_t>(LoadLe32(p + 4))};
}

std::optional<EmfPoly> ReadPoly(const EmfRecord& record) {
  const bool small = IsSmallPointRecord(record.type);
  EmfPoly poly;
  uint32_t count = 0;
  if (!record.Rect(8, poly.bounds) || !record.U32(24, count)) return std::nullopt;
  // An empty point list is refused; Holds must confirm that count points of 4 bytes (16-bit) or 8
  // bytes fit from kPolySize.
  if (count == 0 || !record.Holds(kPolySize, count, small ? 4 : 8)) return std::nullopt;
  const uint32_t base = small ? record.type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : record.type;
  // PolyBezier needs 3n + 1 points, like 4 or 7, and PolyBezierTo needs 3n; the 16-bit types are
  // first mapped to their 32-bit type by the constant gap between the ranges.
  if (base == EMR_POLYBEZIER && (count - 1) % 3 != 0) return std::nullopt;
  if (base == EMR_POLYBEZIERTO && count % 3 != 0) return std::nullopt;
  poly.points = EmfPointList(record.bytes + kPolySize, count, small);
  return poly;
}

std::optional<EmfPolyPoly> ReadPolyPoly(const EmfRecord& record) {
  const bool small = IsSmallPointRecord(record.type);
  EmfPolyPoly poly;
  uint32_t figures = 0, total = 0;
  if (!record.Rect(8, poly.bounds) || !record.U32(24, figures) || !record.U32(28, total)) return std::nullopt;
  if (figures == 0 || !record.Holds(kPolyPolySize, figures, 4)) return std::nullopt;
  const size_t pointsAt = kPolyPolySize + static_cast<size_t>(figures) * 4;
  // The points follow the figure counts, so their offset depends on the number of figures and is
  // checked only after the counts are known to fit.
  if (!record.Holds(pointsAt, total, small ? 4 : 8)) return std::nullopt;
  poly.counts.resize(figures);
  uint64_t sum = 0;
  for (uint32_t i = 0; i < figures; ++i) {
    record.U32(kPolyPolySize + static_cast<size_t>(i) * 4, poly.counts[i]);
    if (poly.counts[i] == 0) return std::nullopt;
    sum += poly.counts[i];
  }
  // The figure counts must be non-zero and add up exactly to the total; figures 3 and 4 need a
  // total of 7. The sum is 64-bit so that large counts cannot wrap.
  if (sum != total) return std::nullopt;
  poly.points = EmfPointList(record.bytes + pointsAt, total, small);
  return poly;
}

std::optional<EmfPolyDraw> ReadPolyDraw(const EmfRecord& record) {
  const bool small = record.type == EMR_POLYDRAW16;
  EmfPolyDraw draw;
  uint32_t count = 0;
  if (!record.Rect(8, draw.bounds) || !record.U32(24, count)) return std::nullopt;
  const uint64_t pointBytes = static_cast<uint64_t>(count) * (small ? 4 : 8);
  // Each point carries one type byte after the whole point array, so the check covers 4 or 8 bytes
  // plus 1 per point; draw.types starts right after the points.
  if (count == 0 || !record.Holds(kPolySize, count, (small ? 4 : 8) + 1)) return std::nullopt;
  draw.points = EmfPointList(record.bytes + kPolySize, count, small);
  draw.types = record.bytes + kPolySize + pointBytes;
  return draw;
}

namespace {

// The one field of the small records, right after the type and size.
template <class T>
std::optional<T> FieldAt8(const EmfRecord& record, bool (EmfRecord::*read)(size_t, T&) const) {
  T value{};
  // Uses the member reader given, so one helper serves every record with a single field at offset
  // 8; a failed read gives nullopt.
  if (!(record.*read)(8, value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<uint32_t> ReadValue(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::U32); }
std::optional<EmfPoint> ReadPointRecord(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::Point); }
std::optional<EmfSize> ReadSizeRecord(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::Size); }
std::optional<EmfRect> ReadRectRecord(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::Rect); }
std::optional<float> ReadMiterLimit(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::F32); }

std::optional<EmfRoundRect> ReadRoundRect(const EmfRecord& record) {
  EmfRoundRect r;
  if (!record.Rect(8, r.box) || !record.Size(24, r.corner)) return std::nullopt;
  return r;
}

std::optional<EmfPixel> ReadSetPixel(const EmfRecord& record) {
  EmfPixel p;
  if (!record.Point(8, p.point) || !record.U32(16, p.color)) return std::nullopt;
  return p;
}

std::optional<EmfTransform> ReadTransform(const EmfRecord& record) {
  EmfTransform t;
  if (!record.XForm(8, t.xform)) return std::nullopt;
  // Only ModifyWorldTransform has a mode, right after the six floats of the transform;
  // SetWorldTransform leaves mode at its default.
  if (record.type == EMR_MODIFYWORLDTRANSFORM && !record.U32(32, t.mode)) return std::nullopt;
  return t;
}

std::optional<EmfPen> ReadPen(const EmfRecord& record) {
  EmfPen pen;
  if (record.type == EMR_EXTCREATEPEN) {
    uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0, width = 0, entries = 0;
    if (!record.U32(8, pen.handle) || !record.U32(12, offBmi) || !record.U32(16, cbBmi) || !record.U32(20, offBits) ||
        !record.U32(24, cbBits) || !record.U32(28, pen.style) || !record.U32(32, width) || !record.U32(40, pen.color) ||
        !record.U32(48, entries))
      return std::nullopt;
    if (!record.Holds(52, entries, 4)) return std::nullopt;
    // The bitmap and the bits are checked against the record only when their sizes are non-zero;
    // the offsets of an empty bitmap may be anything.
    if (cbBmi && !record.Holds(offBmi, cbBmi, 1)) return std::nullopt;
    if (cbBits && !record.Holds(offBits, cbBits, 1)) return std::nullopt;
    // The extended pen's style is masked to the bits in 0xF0F, and its unsigned width is stored as
    // a signed value.
    pen.style &= 0xF0F;
    pen.width = static_cast<int32_t>(width);
    return pen;
  }
  if (!record.U32(8, pen.handle) || !record.U32(12, pen.style) || !record.I32(16, pen.width) ||
      !record.U32(24, pen.color))
    return std::nullopt;
  return pen;
}

std::optional<EmfBrush> ReadBrush(const EmfRecord& record) {
  EmfBrush brush;
  if (!record.U32(8, brush.handle) || !record.U32(12, brush.style) || !record.U32(16, brush.color) ||
      !record.U32(20, brush.hatch))
    return std::nullopt;
  return brush;
}

std::optional<EmfFont> ReadFont(const EmfRecord& record) {
  EmfFont f;
  // Checking that one whole log font fits from offset 12 makes the unchecked reads and raw byte
  // reads below stay inside the record.
  if (!record.U32(8, f.handle) || !record.Holds(12, 1, kLogFontSize)) return std::nullopt;
  EmfLogFont& lf = f.font;
  record.I32(12, lf.height);
  record.I32(16, lf.width);
  record.I32(20, lf.escapement);
  record.I32(24, lf.orientation);
  record.I32(28, lf.weight);
  const uint8_t* b = record.bytes + 32;
  lf.italic = b[0];
  lf.underline = b[1];
  lf.strikeOut = b[2];
  lf.charSet = b[3];
  lf.outPrecision = b[4];
  lf.clipPrecision = b[5];
  lf.quality = b[6];
  lf.pitchAndFamily = b[7];
  bool ended = false;
  for (size_t i = 0; i < LF_FACESIZE; ++i) {
    lf.faceName[i] = LoadLe16(record.bytes + 40 + i * 2);
    if (lf.faceName[i] == 0) ended = true;
  }
  // The face name must have a terminating zero within LF_FACESIZE units, or the font is refused;
  // units after the zero are still copied.
  if (!ended) return std::nullopt;
  return f;
}

int64_t EmfText::AdvanceSum() const {
  int64_t sum = 0;
  const bool pairs = options & ETO_PDY;
  // Sums only the x advances: with ETO_PDY, dx {10, 0, 12, 0} gives 22.
  for (size_t i = 0; i < dx.size(); i += pairs ? 2 : 1) sum += dx[i];
  return sum;
}

int32_t EmfText::Advance(size_t index) const {
  // With ETO_PDY the x advance of character index sits at 2 * index; an index beyond dx gives 0.
  const size_t at = options & ETO_PDY ? index * 2 : index;
  return at < dx.size() ? dx[at] : 0;
}

std::optional<EmfText> ReadText(const EmfRecord& record) {
  // A record of at least kTextSize covers every fixed field below, which is why their results are
  // not checked; only the string and dx offsets are tested against the record.
  if (record.size < kTextSize) return std::nullopt;
  EmfText t;
  uint32_t chars = 0, offString = 0, offDx = 0;
  record.Rect(8, t.bounds);
  record.U32(24, t.graphicsMode);
  record.F32(28, t.exScale);
  record.F32(32, t.eyScale);
  record.Point(36, t.reference);
  record.U32(44, chars);
  record.U32(48, offString);
  record.U32(52, t.options);
  record.Rect(56, t.rectangle);
  record.U32(72, offDx);
  // With ETO_NO_RECT the rectangle in the record is ignored and left empty.
  if (t.options & ETO_NO_RECT) t.rectangle = {};
  const bool wide = record.type == EMR_EXTTEXTOUTW;
  if (chars > 0) {
    if (!record.Holds(offString, chars, wide ? 2 : 1)) return std::nullopt;
    const uint8_t* s = record.bytes + offString;
    if (wide) {
      t.text.resize(chars);
      for (uint32_t i = 0; i < chars; ++i) t.text[i] = LoadLe16(s + static_cast<size_t>(i) * 2);
    } else {
      // Narrow text is decoded as code page 1254 into UTF-8 and then into wide text, so t.text
      // need not have exactly chars entries.
      const std::string utf8 = support::Cp1254ToUtf8(std::string_view(reinterpret_cast<const char*>(s), chars));
      t.text = support::Utf8ToWideText(utf8);
    }
  }
  if (offDx != 0 && chars > 0) {
    const uint64_t values = static_cast<uint64_t>(chars) * (t.options & ETO_PDY ? 2 : 1);
    if (!record.Holds(offDx, values, 4)) return std::nullopt;
    t.dx.resize(values);
    // With ETO_PDY there are two values per character, so three characters take 6 values, 24
    // bytes; advances are read only when there is both a dx offset and at least one character.
    for (uint64_t i = 0; i < values; ++i) t.dx[i] = static_cast<int32_t>(LoadLe32(record.bytes + offDx + i * 4));
  }
  return t;
}

}  // namespace pdf
