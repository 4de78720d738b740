#include "pdf/emf_records.h"

#include <bit>
#include <cmath>
#include <limits>

#include "pdf/image_codecs.h"
#include "pdf/little_endian.h"
#include "support/codepage.h"

namespace pdf {
namespace {

// Fixed sizes of the records' leading parts (type and size fields included).
constexpr size_t kHeaderSize = 88;
constexpr size_t kPolySize = 28;
constexpr size_t kPolyPolySize = 32;
constexpr size_t kTextSize = 76;
constexpr size_t kBitBltSize = 100;
constexpr size_t kStretchBltSize = 108;
constexpr size_t kStretchDIBitsSize = 80;
constexpr size_t kLogFontSize = 92;
constexpr size_t kRegionHeaderSize = 32;
constexpr size_t kGradientSize = 36;
constexpr size_t kBitmapInfoHeaderSize = 40;

bool IsSmallPointRecord(uint32_t type)
{
    return type >= EMR_POLYBEZIER16 && type <= EMR_POLYDRAW16;
}

int32_t HimetricToPixels(int64_t himetric)
{
    const int64_t scaled = himetric * EMF_PAGE_DPI;
    const int64_t half = EMF_HIMETRIC_PER_INCH / 2;
    const int64_t pixels = scaled >= 0 ? (scaled + half) / EMF_HIMETRIC_PER_INCH : -((-scaled + half) / EMF_HIMETRIC_PER_INCH);
    if (pixels > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (pixels < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(pixels);
}

int32_t PixelsToHimetric(int32_t pixels)
{
    return static_cast<int32_t>((static_cast<int64_t>(pixels) * EMF_HIMETRIC_PER_INCH + EMF_PAGE_DPI / 2) / EMF_PAGE_DPI);
}

std::optional<EmfRegion> ReadRegion(const EmfRecord& record, size_t offset, uint32_t length)
{
    if (length < kRegionHeaderSize || !record.Holds(offset, length, 1)) return std::nullopt;
    uint32_t headerSize = 0, kind = 0, count = 0;
    EmfRegion region;
    if (!record.U32(offset, headerSize) || !record.U32(offset + 4, kind) || !record.U32(offset + 8, count) ||
        !record.Rect(offset + 16, region.bounds))
        return std::nullopt;
    if (headerSize != kRegionHeaderSize || kind != 1) return std::nullopt;
    if (static_cast<uint64_t>(count) * 16 > length - kRegionHeaderSize) return std::nullopt;
    region.rects.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        record.Rect(offset + kRegionHeaderSize + static_cast<size_t>(i) * 16, region.rects[i]);
    return region;
}

EmfRect BoundsOf(const std::vector<EmfRect>& rects)
{
    EmfRect box = rects.empty() ? EmfRect{} : rects.front();
    for (const EmfRect& r : rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

}  // namespace

// ---------------------------------------------------------------- plain values

std::u16string EmfLogFont::FaceName() const
{
    size_t n = 0;
    while (n < faceName.size() && faceName[n]) ++n;
    return std::u16string(faceName.data(), n);
}

void EmfLogFont::SetFaceName(std::u16string_view name)
{
    faceName.fill(0);
    const size_t n = std::min(name.size(), faceName.size() - 1);
    for (size_t i = 0; i < n; ++i) faceName[i] = name[i];
}

// ---------------------------------------------------------------- record reads

bool EmfRecord::Holds(size_t offset, uint64_t count, uint64_t elementSize) const
{
    if (offset > size) return false;
    const uint64_t room = size - offset;
    if (elementSize == 0) return true;
    return count <= room / elementSize;
}

namespace {

// Every scalar field reads alike: it must lie inside the record, then its little-endian bits
// are taken as they stand (the signed and float fields are the same bits as the unsigned ones).
template <class T>
bool LoadField(const EmfRecord& record, size_t offset, T& value)
{
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);
    if (!record.Holds(offset, 1, sizeof(T))) return false;
    if constexpr (sizeof(T) == 2) value = std::bit_cast<T>(LoadLe16(record.bytes + offset));
    else value = std::bit_cast<T>(LoadLe32(record.bytes + offset));
    return true;
}

}  // namespace

bool EmfRecord::U32(size_t offset, uint32_t& value) const { return LoadField(*this, offset, value); }
bool EmfRecord::I32(size_t offset, int32_t& value) const { return LoadField(*this, offset, value); }
bool EmfRecord::U16(size_t offset, uint16_t& value) const { return LoadField(*this, offset, value); }
bool EmfRecord::F32(size_t offset, float& value) const { return LoadField(*this, offset, value); }

bool EmfRecord::Point(size_t offset, EmfPoint& value) const
{
    return Holds(offset, 1, 8) && I32(offset, value.x) && I32(offset + 4, value.y);
}

bool EmfRecord::Size(size_t offset, EmfSize& value) const
{
    return Holds(offset, 1, 8) && I32(offset, value.cx) && I32(offset + 4, value.cy);
}

bool EmfRecord::Rect(size_t offset, EmfRect& value) const
{
    return Holds(offset, 1, 16) && I32(offset, value.left) && I32(offset + 4, value.top) &&
           I32(offset + 8, value.right) && I32(offset + 12, value.bottom);
}

bool EmfRecord::XForm(size_t offset, EmfXForm& value) const
{
    return Holds(offset, 1, 24) && F32(offset, value.eM11) && F32(offset + 4, value.eM12) &&
           F32(offset + 8, value.eM21) && F32(offset + 12, value.eM22) && F32(offset + 16, value.eDx) &&
           F32(offset + 20, value.eDy);
}

bool EmfReader::Next(EmfRecord& record)
{
    if (done_ || !data_) return false;
    if (size_ - offset_ < 8) {
        done_ = true;
        return false;
    }
    const uint32_t type = LoadLe32(data_ + offset_);
    const uint32_t size = LoadLe32(data_ + offset_ + 4);
    if (size < 8 || size % 4 != 0 || size > size_ - offset_) {
        done_ = true;
        badSize_ = true;
        return false;
    }
    record.type = type;
    record.size = size;
    record.bytes = data_ + offset_;
    offset_ += size;
    if (type == EMR_EOF) done_ = true;
    return true;
}

// ---------------------------------------------------------------- checked views

int32_t EmfHeader::WidthPixels() const { return HimetricToPixels(static_cast<int64_t>(frame.right) - frame.left); }
int32_t EmfHeader::HeightPixels() const { return HimetricToPixels(static_cast<int64_t>(frame.bottom) - frame.top); }

std::optional<EmfHeader> ReadHeader(const EmfRecord& record)
{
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
    if (h.signature != EMF_SIGNATURE) return std::nullopt;
    return h;
}

EmfPoint EmfPointList::operator[](uint32_t index) const
{
    if (index >= count_) return {};
    if (small_) {
        const uint8_t* p = first_ + static_cast<size_t>(index) * 4;
        return {static_cast<int16_t>(LoadLe16(p)), static_cast<int16_t>(LoadLe16(p + 2))};
    }
    const uint8_t* p = first_ + static_cast<size_t>(index) * 8;
    return {static_cast<int32_t>(LoadLe32(p)), static_cast<int32_t>(LoadLe32(p + 4))};
}

std::optional<EmfPoly> ReadPoly(const EmfRecord& record)
{
    const bool small = IsSmallPointRecord(record.type);
    EmfPoly poly;
    uint32_t count = 0;
    if (!record.Rect(8, poly.bounds) || !record.U32(24, count)) return std::nullopt;
    if (count == 0 || !record.Holds(kPolySize, count, small ? 4 : 8)) return std::nullopt;
    const uint32_t base = small ? record.type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : record.type;
    if (base == EMR_POLYBEZIER && (count - 1) % 3 != 0) return std::nullopt;
    if (base == EMR_POLYBEZIERTO && count % 3 != 0) return std::nullopt;
    poly.points = EmfPointList(record.bytes + kPolySize, count, small);
    return poly;
}

std::optional<EmfPolyPoly> ReadPolyPoly(const EmfRecord& record)
{
    const bool small = IsSmallPointRecord(record.type);
    EmfPolyPoly poly;
    uint32_t figures = 0, total = 0;
    if (!record.Rect(8, poly.bounds) || !record.U32(24, figures) || !record.U32(28, total)) return std::nullopt;
    if (figures == 0 || !record.Holds(kPolyPolySize, figures, 4)) return std::nullopt;
    const size_t pointsAt = kPolyPolySize + static_cast<size_t>(figures) * 4;
    if (!record.Holds(pointsAt, total, small ? 4 : 8)) return std::nullopt;
    poly.counts.resize(figures);
    uint64_t sum = 0;
    for (uint32_t i = 0; i < figures; ++i) {
        record.U32(kPolyPolySize + static_cast<size_t>(i) * 4, poly.counts[i]);
        if (poly.counts[i] == 0) return std::nullopt;
        sum += poly.counts[i];
    }
    if (sum != total) return std::nullopt;
    poly.points = EmfPointList(record.bytes + pointsAt, total, small);
    return poly;
}

std::optional<EmfPolyDraw> ReadPolyDraw(const EmfRecord& record)
{
    const bool small = record.type == EMR_POLYDRAW16;
    EmfPolyDraw draw;
    uint32_t count = 0;
    if (!record.Rect(8, draw.bounds) || !record.U32(24, count)) return std::nullopt;
    const uint64_t pointBytes = static_cast<uint64_t>(count) * (small ? 4 : 8);
    if (count == 0 || !record.Holds(kPolySize, count, (small ? 4 : 8) + 1)) return std::nullopt;
    draw.points = EmfPointList(record.bytes + kPolySize, count, small);
    draw.types = record.bytes + kPolySize + pointBytes;
    return draw;
}

namespace {

// The one field of the small records, right after the type and size.
template <class T>
std::optional<T> FieldAt8(const EmfRecord& record, bool (EmfRecord::*read)(size_t, T&) const)
{
    T value{};
    if (!(record.*read)(8, value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<uint32_t> ReadValue(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::U32); }
std::optional<EmfPoint> ReadPointRecord(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::Point); }
std::optional<EmfSize> ReadSizeRecord(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::Size); }
std::optional<EmfRect> ReadRectRecord(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::Rect); }
std::optional<float> ReadMiterLimit(const EmfRecord& record) { return FieldAt8(record, &EmfRecord::F32); }

std::optional<EmfRoundRect> ReadRoundRect(const EmfRecord& record)
{
    EmfRoundRect r;
    if (!record.Rect(8, r.box) || !record.Size(24, r.corner)) return std::nullopt;
    return r;
}

std::optional<EmfPixel> ReadSetPixel(const EmfRecord& record)
{
    EmfPixel p;
    if (!record.Point(8, p.point) || !record.U32(16, p.color)) return std::nullopt;
    return p;
}

std::optional<EmfTransform> ReadTransform(const EmfRecord& record)
{
    EmfTransform t;
    if (!record.XForm(8, t.xform)) return std::nullopt;
    if (record.type == EMR_MODIFYWORLDTRANSFORM && !record.U32(32, t.mode)) return std::nullopt;
    return t;
}

std::optional<EmfPen> ReadPen(const EmfRecord& record)
{
    EmfPen pen;
    if (record.type == EMR_EXTCREATEPEN) {
        uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0, width = 0, entries = 0;
        if (!record.U32(8, pen.handle) || !record.U32(12, offBmi) || !record.U32(16, cbBmi) ||
            !record.U32(20, offBits) || !record.U32(24, cbBits) || !record.U32(28, pen.style) ||
            !record.U32(32, width) || !record.U32(40, pen.color) || !record.U32(48, entries))
            return std::nullopt;
        if (!record.Holds(52, entries, 4)) return std::nullopt;
        if (cbBmi && !record.Holds(offBmi, cbBmi, 1)) return std::nullopt;
        if (cbBits && !record.Holds(offBits, cbBits, 1)) return std::nullopt;
        pen.style &= 0xF0F;
        pen.width = static_cast<int32_t>(width);
        return pen;
    }
    if (!record.U32(8, pen.handle) || !record.U32(12, pen.style) || !record.I32(16, pen.width) ||
        !record.U32(24, pen.color))
        return std::nullopt;
    return pen;
}

std::optional<EmfBrush> ReadBrush(const EmfRecord& record)
{
    EmfBrush brush;
    if (!record.U32(8, brush.handle) || !record.U32(12, brush.style) || !record.U32(16, brush.color) ||
        !record.U32(20, brush.hatch))
        return std::nullopt;
    return brush;
}

std::optional<EmfFont> ReadFont(const EmfRecord& record)
{
    EmfFont f;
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
    if (!ended) return std::nullopt;
    return f;
}

int64_t EmfText::AdvanceSum() const
{
    int64_t sum = 0;
    const bool pairs = options & ETO_PDY;
    for (size_t i = 0; i < dx.size(); i += pairs ? 2 : 1) sum += dx[i];
    return sum;
}

int32_t EmfText::Advance(size_t index) const
{
    const size_t at = options & ETO_PDY ? index * 2 : index;
    return at < dx.size() ? dx[at] : 0;
}

std::optional<EmfText> ReadText(const EmfRecord& record)
{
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
    if (t.options & ETO_NO_RECT) t.rectangle = {};
    const bool wide = record.type == EMR_EXTTEXTOUTW;
    if (chars > 0) {
        if (!record.Holds(offString, chars, wide ? 2 : 1)) return std::nullopt;
        const uint8_t* s = record.bytes + offString;
        if (wide) {
            t.text.resize(chars);
            for (uint32_t i = 0; i < chars; ++i) t.text[i] = LoadLe16(s + static_cast<size_t>(i) * 2);
        } else {
            const std::string utf8 = support::Cp1254ToUtf8(std::string_view(reinterpret_cast<const char*>(s), chars));
            t.text = support::Utf8ToWideText(utf8);
        }
    }
    if (offDx != 0 && chars > 0) {
        const uint64_t values = static_cast<uint64_t>(chars) * (t.options & ETO_PDY ? 2 : 1);
        if (!record.Holds(offDx, values, 4)) return std::nullopt;
        t.dx.resize(values);
        for (uint64_t i = 0; i < values; ++i)
            t.dx[i] = static_cast<int32_t>(LoadLe32(record.bytes + offDx + i * 4));
    }
    return t;
}

std::optional<EmfDib> ReadRecordDib(const EmfRecord& record, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                              uint32_t cbBits, uint32_t usage)
{
    if (cbBmi < kBitmapInfoHeaderSize || !record.Holds(offBmi, cbBmi, 1)) return std::nullopt;
    if (!record.Holds(offBits, cbBits, 1)) return std::nullopt;
    if (usage != DIB_RGB_COLORS) return std::nullopt;  // no logical palette to index into
    EmfDib dib;
    dib.usage = usage;
    dib.info = std::span<const uint8_t>(record.bytes + offBmi, cbBmi);
    dib.allBits = std::span<const uint8_t>(record.bytes + offBits, cbBits);
    uint32_t headerSize = 0;
    record.U32(offBmi, headerSize);
    record.U32(offBmi + 16, dib.compression);
    // Our metafiles carry info headers only, never the old core header.
    if (headerSize < kBitmapInfoHeaderSize || headerSize > cbBmi) return std::nullopt;
    if (dib.compression == BI_JPEG || dib.compression == BI_PNG) {
        // The picture's own decoder checks its bytes; the header still names a picture.
        record.I32(offBmi + 4, dib.width);
        record.I32(offBmi + 8, dib.height);
        if (cbBits == 0 || dib.width <= 0 || dib.height == 0 || dib.height == std::numeric_limits<int32_t>::min())
            return std::nullopt;
        dib.bits = dib.allBits;
        return dib;
    }
    // Everything else is read by the one bitmap reader the PDF writer draws with.
    DibHeader header;
    std::string reason;
    if (!ReadDibHeader(dib.info.data(), dib.info.size(), header, reason)) return std::nullopt;
    if (header.BitsSize() > cbBits) return std::nullopt;
    dib.width = static_cast<int32_t>(header.width);
    dib.height = static_cast<int32_t>(header.topDown ? -header.height : header.height);
    dib.bitCount = static_cast<uint16_t>(header.bitCount);
    for (int i = 0; i < 3; ++i) dib.masks[i] = header.masks[i];
    const size_t paletteBytes = static_cast<size_t>(header.paletteEntries) * header.paletteEntrySize;
    dib.palette = dib.info.subspan(header.paletteAt, paletteBytes);
    dib.bits = dib.allBits.first(header.BitsSize());
    return dib;
}

std::optional<EmfBlt> ReadBlt(const EmfRecord& record)
{
    EmfBlt b;
    b.type = record.type;
    uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0, usage = 0;
    if (record.type == EMR_STRETCHDIBITS) {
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
        if (stretch) record.Size(100, b.sourceSize);
        else b.sourceSize = b.destSize;
        if (record.type == EMR_TRANSPARENTBLT) {
            b.transparentColor = rop;
            b.rop = SRCCOPY;
        } else {
            b.rop = rop;
        }
    }
    if (cbBmi == 0) return b;
    b.dib = ReadRecordDib(record, offBmi, cbBmi, offBits, cbBits, usage);
    if (!b.dib) return std::nullopt;
    return b;
}

std::optional<EmfFillRegion> ReadFillRegion(const EmfRecord& record)
{
    EmfFillRegion f;
    uint32_t length = 0;
    if (!record.Rect(8, f.bounds) || !record.U32(24, length) || !record.U32(28, f.brush)) return std::nullopt;
    auto region = ReadRegion(record, 32, length);
    if (!region) return std::nullopt;
    f.region = std::move(*region);
    return f;
}

std::optional<EmfClipRegion> ReadClipRegion(const EmfRecord& record)
{
    EmfClipRegion c;
    uint32_t length = 0;
    if (!record.U32(8, length) || !record.U32(12, c.mode)) return std::nullopt;
    if (length == 0) return c;
    c.region = ReadRegion(record, 16, length);
    if (!c.region) return std::nullopt;
    return c;
}

std::optional<EmfGradient> ReadGradient(const EmfRecord& record)
{
    EmfGradient g;
    uint32_t vertices = 0, shapes = 0;
    if (!record.Rect(8, g.bounds) || !record.U32(24, vertices) || !record.U32(28, shapes) || !record.U32(32, g.mode))
        return std::nullopt;
    if (g.mode > GRADIENT_FILL_TRIANGLE) return std::nullopt;
    const size_t indexes = g.mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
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
            if (g.shapes[i][k] >= vertices) return std::nullopt;
        }
    }
    return g;
}

std::optional<std::span<const uint8_t>> ReadComment(const EmfRecord& record)
{
    uint32_t length = 0;
    if (!record.U32(8, length) || !record.Holds(12, length, 1)) return std::nullopt;
    return std::span<const uint8_t>(record.bytes + 12, length);
}

// ---------------------------------------------------------------- writer

EmfWriter::EmfWriter(int32_t widthPixels, int32_t heightPixels) : width_(widthPixels), height_(heightPixels)
{
    slots_.assign(1, true);
    const size_t start = Begin(EMR_HEADER);
    PutRect({0, 0, width_ - 1, height_ - 1});
    PutRect({0, 0, PixelsToHimetric(width_), PixelsToHimetric(height_)});
    Put32(EMF_SIGNATURE);
    Put32(EMF_VERSION);
    Put32(0);  // bytes, completed by Finish
    Put32(0);  // records
    Put16(0);  // handles
    Put16(0);
    Put32(0);  // no description
    Put32(0);
    Put32(0);  // no palette
    PutI32(width_);
    PutI32(height_);
    PutI32(static_cast<int32_t>((static_cast<int64_t>(width_) * 254 + 480) / 960));
    PutI32(static_cast<int32_t>((static_cast<int64_t>(height_) * 254 + 480) / 960));
    Put32(0);  // no pixel format
    Put32(0);
    Put32(0);  // not OpenGL
    PutI32(static_cast<int32_t>((static_cast<int64_t>(width_) * 254000 + 48) / 96));
    PutI32(static_cast<int32_t>((static_cast<int64_t>(height_) * 254000 + 48) / 96));
    End(start);
}

size_t EmfWriter::Begin(uint32_t type)
{
    const size_t start = out_.size();
    Put32(type);
    Put32(0);
    return start;
}

void EmfWriter::End(size_t start)
{
    while (out_.size() % 4) out_.push_back(0);
    Patch32(start + 4, static_cast<uint32_t>(out_.size() - start));
    ++records_;
}

void EmfWriter::Put32(uint32_t value)
{
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void EmfWriter::Put16(uint16_t value)
{
    out_.push_back(static_cast<uint8_t>(value));
    out_.push_back(static_cast<uint8_t>(value >> 8));
}

void EmfWriter::PutF32(float value) { Put32(std::bit_cast<uint32_t>(value)); }

void EmfWriter::PutRect(const EmfRect& rect)
{
    PutI32(rect.left);
    PutI32(rect.top);
    PutI32(rect.right);
    PutI32(rect.bottom);
}

void EmfWriter::PutPoint(EmfPoint point, bool small)
{
    if (small) {
        Put16(static_cast<uint16_t>(point.x));
        Put16(static_cast<uint16_t>(point.y));
    } else {
        PutI32(point.x);
        PutI32(point.y);
    }
}

void EmfWriter::PutXForm(const EmfXForm& xform)
{
    for (float f : {xform.eM11, xform.eM12, xform.eM21, xform.eM22, xform.eDx, xform.eDy}) PutF32(f);
}

// A region of rectangles: its header, the box around them, then the rectangles.
void EmfWriter::PutRegion(const std::vector<EmfRect>& rects)
{
    Put32(kRegionHeaderSize);
    Put32(1);
    Put32(static_cast<uint32_t>(rects.size()));
    Put32(static_cast<uint32_t>(rects.size() * 16));
    PutRect(BoundsOf(rects));
    for (const EmfRect& r : rects) PutRect(r);
}

void EmfWriter::PutBytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

void EmfWriter::Patch32(size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

void EmfWriter::Value(uint32_t type, uint32_t value)
{
    const size_t start = Begin(type);
    Put32(value);
    End(start);
}

void EmfWriter::PointRecord(uint32_t type, EmfPoint point)
{
    const size_t start = Begin(type);
    PutI32(point.x);
    PutI32(point.y);
    End(start);
}

void EmfWriter::SizeRecord(uint32_t type, EmfSize size)
{
    const size_t start = Begin(type);
    PutI32(size.cx);
    PutI32(size.cy);
    End(start);
}

void EmfWriter::RectRecord(uint32_t type, const EmfRect& rect)
{
    const size_t start = Begin(type);
    PutRect(rect);
    End(start);
}

void EmfWriter::Empty(uint32_t type) { End(Begin(type)); }

uint32_t EmfWriter::TakeSlot()
{
    uint32_t slot = 1;
    while (slot < slots_.size() && slots_[slot]) ++slot;
    if (slot == slots_.size()) slots_.push_back(true);
    else slots_[slot] = true;
    highestSlot_ = std::max(highestSlot_, slot);
    return slot;
}

uint32_t EmfWriter::CreatePen(uint32_t style, int32_t width, EmfColor color)
{
    const uint32_t slot = TakeSlot();
    const size_t start = Begin(EMR_CREATEPEN);
    Put32(slot);
    Put32(style);
    PutI32(width);
    PutI32(0);
    Put32(color);
    End(start);
    return slot;
}

uint32_t EmfWriter::ExtCreatePen(uint32_t style, int32_t width, EmfColor color)
{
    const uint32_t slot = TakeSlot();
    const size_t start = Begin(EMR_EXTCREATEPEN);
    Put32(slot);
    Put32(0);  // no pattern bitmap
    Put32(0);
    Put32(0);
    Put32(0);
    Put32(style);
    PutI32(width);
    Put32(BS_SOLID);
    Put32(color);
    Put32(0);  // hatch
    Put32(0);  // no style entries
    End(start);
    return slot;
}

uint32_t EmfWriter::CreateBrush(uint32_t style, EmfColor color, uint32_t hatch)
{
    const uint32_t slot = TakeSlot();
    const size_t start = Begin(EMR_CREATEBRUSHINDIRECT);
    Put32(slot);
    Put32(style);
    Put32(color);
    Put32(hatch);
    End(start);
    return slot;
}

uint32_t EmfWriter::CreateFont(const EmfLogFont& font)
{
    const uint32_t slot = TakeSlot();
    const size_t start = Begin(EMR_EXTCREATEFONTINDIRECTW);
    Put32(slot);
    PutI32(font.height);
    PutI32(font.width);
    PutI32(font.escapement);
    PutI32(font.orientation);
    PutI32(font.weight);
    for (uint8_t b : {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
                      font.clipPrecision, font.quality, font.pitchAndFamily})
        out_.push_back(b);
    for (char16_t c : font.faceName) Put16(c);
    End(start);
    return slot;
}

void EmfWriter::SelectObject(uint32_t handle) { Value(EMR_SELECTOBJECT, handle); }

void EmfWriter::DeleteObject(uint32_t handle)
{
    Value(EMR_DELETEOBJECT, handle);
    if (handle < slots_.size() && handle != 0) slots_[handle] = false;
}

void EmfWriter::SetWorldTransform(const EmfXForm& xform)
{
    const size_t start = Begin(EMR_SETWORLDTRANSFORM);
    PutXForm(xform);
    End(start);
}

void EmfWriter::ModifyWorldTransform(const EmfXForm& xform, uint32_t mode)
{
    const size_t start = Begin(EMR_MODIFYWORLDTRANSFORM);
    PutXForm(xform);
    Put32(mode);
    End(start);
}

void EmfWriter::SetMiterLimit(float limit)
{
    const size_t start = Begin(EMR_SETMITERLIMIT);
    PutF32(limit);
    End(start);
}

void EmfWriter::ResetClip()
{
    const size_t start = Begin(EMR_EXTSELECTCLIPRGN);
    Put32(0);
    Put32(RGN_COPY);
    End(start);
}

void EmfWriter::SelectClipRects(uint32_t mode, const std::vector<EmfRect>& rects)
{
    const size_t start = Begin(EMR_EXTSELECTCLIPRGN);
    Put32(static_cast<uint32_t>(kRegionHeaderSize + rects.size() * 16));
    Put32(mode);
    PutRegion(rects);
    End(start);
}

void EmfWriter::FillRegion(uint32_t brush, const std::vector<EmfRect>& rects)
{
    const size_t start = Begin(EMR_FILLRGN);
    PutRect(BoundsOf(rects));
    Put32(static_cast<uint32_t>(kRegionHeaderSize + rects.size() * 16));
    Put32(brush);
    PutRegion(rects);
    End(start);
}

void EmfWriter::RoundRect(const EmfRect& rect, EmfSize corner)
{
    const size_t start = Begin(EMR_ROUNDRECT);
    PutRect(rect);
    PutI32(corner.cx);
    PutI32(corner.cy);
    End(start);
}

void EmfWriter::SetPixel(EmfPoint point, EmfColor color)
{
    const size_t start = Begin(EMR_SETPIXELV);
    PutI32(point.x);
    PutI32(point.y);
    Put32(color);
    End(start);
}

void EmfWriter::Poly(uint32_t type, std::span<const EmfPoint> points, bool small)
{
    const size_t start = Begin(small && type < EMR_POLYBEZIER16 ? type + (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type);
    PutRect({});
    Put32(static_cast<uint32_t>(points.size()));
    for (const EmfPoint& p : points) PutPoint(p, small);
    End(start);
}

void EmfWriter::PolyPoly(uint32_t type, std::span<const std::vector<EmfPoint>> figures, bool small)
{
    const uint32_t recordType = small && type < EMR_POLYBEZIER16 ? type + (EMR_POLYPOLYLINE16 - EMR_POLYPOLYLINE) : type;
    const size_t start = Begin(recordType);
    PutRect({});
    Put32(static_cast<uint32_t>(figures.size()));
    size_t total = 0;
    for (const auto& f : figures) total += f.size();
    Put32(static_cast<uint32_t>(total));
    for (const auto& f : figures) Put32(static_cast<uint32_t>(f.size()));
    for (const auto& f : figures)
        for (const EmfPoint& p : f) PutPoint(p, small);
    End(start);
}

void EmfWriter::PolyDraw(std::span<const EmfPoint> points, std::span<const uint8_t> types, bool small)
{
    const size_t start = Begin(small ? EMR_POLYDRAW16 : EMR_POLYDRAW);
    PutRect({});
    Put32(static_cast<uint32_t>(points.size()));
    for (const EmfPoint& p : points) PutPoint(p, small);
    for (size_t i = 0; i < points.size(); ++i) out_.push_back(i < types.size() ? types[i] : 0);
    End(start);
}

void EmfWriter::GradientFill(uint32_t mode, std::span<const EmfGradientVertex> vertices,
                             std::span<const std::array<uint32_t, 3>> shapes)
{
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
    const size_t indexes = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    for (const auto& s : shapes)
        for (size_t k = 0; k < indexes; ++k) Put32(s[k]);
    End(start);
}

void EmfWriter::Text(uint32_t type, EmfPoint reference, uint32_t options, const EmfRect& rectangle,
                     std::span<const uint8_t> textBytes, uint32_t chars, std::span<const int32_t> dx)
{
    const size_t start = Begin(type);
    // Bounds: the run's own width (its advances), so that a reader trusts the advances.
    int64_t advance = 0;
    for (size_t i = 0; i < dx.size(); i += (options & ETO_PDY) ? 2 : 1) advance += dx[i];
    PutRect({reference.x, rectangle.top, static_cast<int32_t>(reference.x + advance), rectangle.bottom});
    Put32(1);  // GM_COMPATIBLE
    PutF32(0);
    PutF32(0);
    PutI32(reference.x);
    PutI32(reference.y);
    Put32(chars);
    const size_t offString = 76;
    const size_t textEnd = offString + (textBytes.size() + 3) / 4 * 4;
    Put32(chars ? static_cast<uint32_t>(offString) : 0);
    Put32(options);
    PutRect(rectangle);
    Put32(dx.empty() ? 0 : static_cast<uint32_t>(textEnd));
    PutBytes(textBytes);
    while ((out_.size() - start) % 4) out_.push_back(0);
    for (int32_t d : dx) PutI32(d);
    End(start);
}

void EmfWriter::ExtTextOutW(EmfPoint reference, uint32_t options, const EmfRect& rectangle, std::u16string_view text,
                            std::span<const int32_t> dx)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    Text(EMR_EXTTEXTOUTW, reference, options, rectangle, bytes, static_cast<uint32_t>(text.size()), dx);
}

void EmfWriter::ExtTextOutA(EmfPoint reference, uint32_t options, const EmfRect& rectangle, std::string_view text,
                            std::span<const int32_t> dx)
{
    Text(EMR_EXTTEXTOUTA, reference, options, rectangle,
         std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
         static_cast<uint32_t>(text.size()), dx);
}

void EmfWriter::Blt(uint32_t type, const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                    std::span<const uint8_t> bits, uint32_t ropOrTransparent)
{
    const size_t start = Begin(type);
    const size_t fixed = type == EMR_STRETCHDIBITS ? kStretchDIBitsSize
                         : type == EMR_BITBLT      ? kBitBltSize
                                                   : kStretchBltSize;
    const uint32_t offBmi = bitmapInfo.empty() ? 0 : static_cast<uint32_t>(fixed);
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
                              std::span<const uint8_t> bits, uint32_t rop)
{
    Blt(EMR_STRETCHDIBITS, dest, source, bitmapInfo, bits, rop);
}

void EmfWriter::StretchBlt(const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                           std::span<const uint8_t> bits, uint32_t rop)
{
    Blt(EMR_STRETCHBLT, dest, source, bitmapInfo, bits, rop);
}

void EmfWriter::TransparentBlt(const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                               std::span<const uint8_t> bits, EmfColor transparent)
{
    Blt(EMR_TRANSPARENTBLT, dest, source, bitmapInfo, bits, transparent);
}

void EmfWriter::PatBlt(const EmfRect& dest) { Blt(EMR_BITBLT, dest, {}, {}, {}, PATCOPY); }

void EmfWriter::GdiComment(std::span<const uint8_t> data)
{
    const size_t start = Begin(EMR_GDICOMMENT);
    Put32(static_cast<uint32_t>(data.size()));
    PutBytes(data);
    End(start);
}

void EmfWriter::Raw(uint32_t type, std::span<const uint8_t> data)
{
    const size_t start = Begin(type);
    PutBytes(data);
    End(start);
}

std::vector<uint8_t> EmfWriter::Finish()
{
    const size_t start = Begin(EMR_EOF);
    Put32(0);
    Put32(0);
    Put32(20);
    End(start);
    Patch32(48, static_cast<uint32_t>(out_.size()));
    Patch32(52, records_);
    out_[56] = static_cast<uint8_t>(highestSlot_ + 1);
    out_[57] = static_cast<uint8_t>((highestSlot_ + 1) >> 8);
    std::vector<uint8_t> result = std::move(out_);
    out_.clear();
    slots_.assign(1, true);
    highestSlot_ = 0;
    records_ = 0;
    return result;
}

}  // namespace pdf
