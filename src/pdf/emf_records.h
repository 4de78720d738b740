// Enhanced-metafile records: the one page description of the reports. The report layer records
// every page with EmfWriter; the preview, the printer and the PDF writer draw them through one
// walk (metafile_walk.h), which reads them through EmfReader and the checked views below, so a
// record means the same thing on screen, on paper and in the PDF.
//
// Byte layout: little-endian; a record is its type (uint32), its size in bytes (uint32, a
// multiple of 4, at least 8, counting these two fields) and its data. The first record is a
// HEADER, the last an EOF. Coordinates are signed 32-bit logical units (16-bit in the "16"
// point records). Pages are recorded at 96 dpi in MM_TEXT: one logical unit is one pixel of
// 1/96 inch, x grows to the right, y downwards, (0, 0) is the top-left corner of the page.
//
// What each record means (the state it touches persists until changed, SAVEDC/RESTOREDC
// save and restore all of it):
//   HEADER                 bounds (inclusive device box), frame (0.01 mm, inclusive), handle
//                          count (object table size, entry 0 reserved), page size.
//   EOF                    end of the records; anything after it is not read.
//   SETMAPMODE n           MM_TEXT (1) ... MM_ANISOTROPIC (8); the reports use MM_TEXT only.
//   SETWINDOWEXTEX/ORGEX, SETVIEWPORTEXTEX/ORGEX
//                          window/viewport mapping: device = (logical - window origin) *
//                          viewport extent / window extent + viewport origin (MM_ISOTROPIC
//                          and MM_ANISOTROPIC; MM_TEXT keeps 1:1 with the origins applied).
//                          A zero extent, and a mapping (with the world scale) that makes one
//                          logical unit larger than the page, are left out by the
//                          walk: nothing on a page needs them.
//   SETWORLDTRANSFORM, MODIFYWORLDTRANSFORM
//                          world matrix applied before the window/viewport mapping; only the
//                          scale (eM11, eM22) and translation (eDx, eDy) are honoured.
//   SETBKMODE n            TRANSPARENT (1): text cells are not filled; OPAQUE (2): see text.
//   SETBKCOLOR c           background colour (COLORREF 0x00BBGGRR).
//   SETTEXTCOLOR c         colour of text and of its underline and strike-out lines; the value
//                          0x1FFFFFFF stands for black.
//   SETTEXTALIGN n         horizontal TA_LEFT (0) / TA_RIGHT (2) / TA_CENTER (6): the
//                          reference point is at the left end, right end or middle of the run
//                          (the run's width is the sum of its dx array); vertical TA_TOP (0) /
//                          TA_BOTTOM (8) / TA_BASELINE (24): the reference point is on the
//                          font's ascent line, descent line or baseline; TA_UPDATECP (1) draws
//                          at the current position and moves it past the run (to its right end
//                          for TA_LEFT, its left end for TA_RIGHT).
//   SETPOLYFILLMODE n      ALTERNATE (1, even-odd) or WINDING (2) for polygons and paths.
//   CREATEPEN h            pen into object slot h: style (PS_SOLID 0, PS_DASH 1, PS_DOT 2,
//                          PS_DASHDOT 3, PS_DASHDOTDOT 4, PS_NULL 5; end cap in bits 8-11:
//                          round 0, square 0x100, flat 0x200), width in logical units (0 is
//                          one device pixel; negative draws nothing), colour.
//   EXTCREATEPEN h         as CREATEPEN (style masked with 0xF0F).
//   CREATEBRUSHINDIRECT h  brush into slot h: BS_SOLID (0) with a colour, or BS_NULL (1): no fill.
//   EXTCREATEFONTINDIRECTW h
//                          font into slot h (LOGFONTW): height < 0 is the em size in logical
//                          units (the reports always give it so), > 0 the cell height
//                          (ascent + descent); weight 400 regular, 700 bold; italic,
//                          underline, strike-out; face name (at most 32 UTF-16 units, e.g.
//                          "Arial", "Times New Roman", "Courier New"); escapement/orientation
//                          in tenths of a degree, counter-clockwise.
//   SELECTOBJECT h         makes slot h the current pen, brush or font; with the high bit set
//                          a stock object: 0 white brush, 1 light grey (0xAAAAAA), 2 grey
//                          (0x808080), 3 dark grey (0x666666), 4 black brush, 5 null brush,
//                          6 white pen, 7 black pen, 8 null pen (all one pixel wide, solid).
//   DELETEOBJECT h         empties slot h (a current pen, brush or font stays in force).
//   MOVETOEX p             current position := p.
//   LINETO p               a line from the current position to p with the current pen (no
//                          line with the null pen); current position := p.
//   RECTANGLE r            outline with the pen through (left, top) and (right - 1,
//                          bottom - 1), inside filled with the brush (each only when not null).
//   ELLIPSE r, ROUNDRECT r corner
//                          the ellipse inscribed in r, a rectangle with rounded corners whose
//                          corner ellipse is corner.cx by corner.cy; filled and outlined alike.
//   POLYLINE, POLYGON, POLYBEZIER(TO), POLYLINETO, POLYPOLYLINE, POLYPOLYGON, POLYDRAW
//                          and their "16" forms: the GDI shapes of the same names.
//   BEGINPATH ... ENDPATH, STROKEPATH, FILLPATH, STROKEANDFILLPATH, CLOSEFIGURE, ABORTPATH
//                          path building and painting as in GDI.
//   INTERSECTCLIPRECT r    clip := clip ∩ r (logical units, right and bottom exclusive).
//   EXTSELECTCLIPRGN       RGN_COPY (5) without region data resets the clip to the page.
//   SAVEDC                 pushes the whole drawing state (at most 31 deep; deeper is ignored).
//   RESTOREDC n            n < 0: back -n states; n > 0: back to the state the n-th SAVEDC
//                          still saved put away (depth n - 1); a restore to a state never saved
//                          is ignored.
//   EXTTEXTOUTW            one run of text in the current font and text colour at the
//                          reference point, aligned by SETTEXTALIGN. dx holds the advance of
//                          every character in logical units (x, y pairs with ETO_PDY); the
//                          run is spread to the sum of dx: the walk widens its spaces
//                          (or scales the run when it has none), so a justified line ends
//                          exactly where its dx sum says. A rectangle that is not empty clips
//                          the run (the reports give each text its cell; ETO_CLIPPED (4) says
//                          so too); ETO_OPAQUE (2): the rectangle is first filled with the
//                          current brush (unless white or null; so is it when the background
//                          mode is OPAQUE and the background colour is the brush's).
//                          Underline and strike-out lines come from the font. The record's
//                          bounds are the run's advance width from the reference point.
//   EXTTEXTOUTA            as EXTTEXTOUTW with Windows-1254 bytes.
//   STRETCHDIBITS, BITBLT, STRETCHBLT, TRANSPARENTBLT
//                          a device-independent bitmap drawn into the destination box.
//   GRADIENTFILL           rectangles or triangles filled with one colour each.
//   SETMITERLIMIT f        the miter limit (a float), written when above 0.1.
//   SETPIXELV              one pixel. GDICOMMENT: first byte 0 an outline (level byte, title),
//                          1 a bookmark (name), 2 a link (16-byte rectangle, bookmark name), at
//                          the current position's height; texts are UTF-8 up to a zero byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// ---------------------------------------------------------------- constants

enum EmfRecordType : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_SETBRUSHORGEX = 13,
  EMR_EOF = 14,
  EMR_SETPIXELV = 15,
  EMR_SETMAPPERFLAGS = 16,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETSTRETCHBLTMODE = 21,
  EMR_SETTEXTALIGN = 22,
  EMR_SETCOLORADJUSTMENT = 23,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_OFFSETCLIPRGN = 26,
  EMR_MOVETOEX = 27,
  EMR_SETMETARGN = 28,
  EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SCALEVIEWPORTEXTEX = 31,
  EMR_SCALEWINDOWEXTEX = 32,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SETWORLDTRANSFORM = 35,
  EMR_MODIFYWORLDTRANSFORM = 36,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ANGLEARC = 41,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_ARC = 45,
  EMR_CHORD = 46,
  EMR_PIE = 47,
  EMR_SELECTPALETTE = 48,
  EMR_CREATEPALETTE = 49,
  EMR_SETPALETTEENTRIES = 50,
  EMR_RESIZEPALETTE = 51,
  EMR_REALIZEPALETTE = 52,
  EMR_EXTFLOODFILL = 53,
  EMR_LINETO = 54,
  EMR_ARCTO = 55,
  EMR_POLYDRAW = 56,
  EMR_SETARCDIRECTION = 57,
  EMR_SETMITERLIMIT = 58,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_FLATTENPATH = 65,
  EMR_WIDENPATH = 66,
  EMR_SELECTCLIPPATH = 67,
  EMR_ABORTPATH = 68,
  EMR_GDICOMMENT = 70,
  EMR_FILLRGN = 71,
  EMR_FRAMERGN = 72,
  EMR_INVERTRGN = 73,
  EMR_PAINTRGN = 74,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76,
  EMR_STRETCHBLT = 77,
  EMR_MASKBLT = 78,
  EMR_PLGBLT = 79,
  EMR_SETDIBITSTODEVICE = 80,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90,
  EMR_POLYPOLYGON16 = 91,
  EMR_POLYDRAW16 = 92,
  EMR_CREATEMONOBRUSH = 93,
  EMR_CREATEDIBPATTERNBRUSHPT = 94,
  EMR_EXTCREATEPEN = 95,
  EMR_POLYTEXTOUTA = 96,
  EMR_POLYTEXTOUTW = 97,
  EMR_SETICMMODE = 98,
  EMR_SMALLTEXTOUT = 108,
  EMR_SETLAYOUT = 115,
  EMR_TRANSPARENTBLT = 116,
  EMR_GRADIENTFILL = 118,
};

inline constexpr uint32_t EMF_SIGNATURE = 0x464D4520;  // " EMF"
inline constexpr uint32_t EMF_VERSION = 0x10000;

// Map modes.
inline constexpr uint32_t MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5,
                          MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
// Background modes.
inline constexpr uint32_t BK_TRANSPARENT = 1, BK_OPAQUE = 2;
// Polygon fill modes.
inline constexpr uint32_t ALTERNATE = 1, WINDING = 2;
// Text alignment bits.
inline constexpr uint32_t TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
                          TA_BOTTOM = 8, TA_BASELINE = 24;
// Text output options.
inline constexpr uint32_t ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_GLYPH_INDEX = 0x10, ETO_NO_RECT = 0x100,
                          ETO_PDY = 0x2000;
// Pen styles and end caps.
inline constexpr uint32_t PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                          PS_INSIDEFRAME = 6, PS_ENDCAP_ROUND = 0, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200,
                          PS_GEOMETRIC = 0x10000;
// Brush styles.
inline constexpr uint32_t BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
// Stock objects (SELECTOBJECT with the high bit set).
inline constexpr uint32_t STOCK_OBJECT = 0x80000000;
inline constexpr uint32_t WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
                          NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8;
// Clip region modes.
inline constexpr uint32_t RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
// World transform modes.
inline constexpr uint32_t MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4;
// POLYDRAW point types.
inline constexpr uint8_t PT_CLOSEFIGURE = 1, PT_LINETO = 2, PT_BEZIERTO = 4, PT_MOVETO = 6;
// GRADIENTFILL modes.
inline constexpr uint32_t GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1, GRADIENT_FILL_TRIANGLE = 2;
// Raster operations.
inline constexpr uint32_t SRCCOPY = 0xCC0020, PATCOPY = 0xF00021;
// Bitmap colour tables and compressions.
inline constexpr uint32_t DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;
inline constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5;

// Text colour value that means black (a "default colour" some report engines write).
inline constexpr uint32_t EMF_DEFAULT_TEXT_COLOR = 0x1FFFFFFF;

// Pixels per inch of the recorded pages and hundredths of a millimetre per inch.
inline constexpr int EMF_PAGE_DPI = 96;
inline constexpr int EMF_HIMETRIC_PER_INCH = 2540;

// ---------------------------------------------------------------- plain values

struct EmfPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const EmfPoint&) const = default;
};

struct EmfSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const EmfSize&) const = default;
};

// Right and bottom are exclusive in drawing records, inclusive in the header's boxes.
struct EmfRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const EmfRect&) const = default;
};

struct EmfXForm {
  float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
  bool operator==(const EmfXForm&) const = default;
};

// COLORREF: 0x00BBGGRR.
using EmfColor = uint32_t;
constexpr EmfColor EmfRgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<EmfColor>(r) | static_cast<EmfColor>(g) << 8 | static_cast<EmfColor>(b) << 16;
}

inline constexpr size_t LF_FACESIZE = 32;

struct EmfLogFont {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  std::array<char16_t, LF_FACESIZE> faceName{};

  // The face name up to its first zero unit.
  std::u16string FaceName() const;
  // Cuts at 31 units so that a zero unit always ends the name.
  void SetFaceName(std::u16string_view name);
};

// ---------------------------------------------------------------- records

// One record inside a buffer: its type, its size and its bytes (size bytes from the type field).
// Handed out by EmfReader only after size >= 8, size % 4 == 0 and the whole record lies inside
// the buffer were checked.
struct EmfRecord {
  uint32_t type = 0;
  uint32_t size = 0;
  const uint8_t* bytes = nullptr;

  // Bounds-checked little-endian reads at a byte offset from the record's start. False (and
  // the value untouched) when the field does not lie wholly inside the record.
  bool U32(size_t offset, uint32_t& value) const;
  bool I32(size_t offset, int32_t& value) const;
  bool U16(size_t offset, uint16_t& value) const;
  bool F32(size_t offset, float& value) const;
  bool Point(size_t offset, EmfPoint& value) const;
  bool Size(size_t offset, EmfSize& value) const;
  bool Rect(size_t offset, EmfRect& value) const;
  bool XForm(size_t offset, EmfXForm& value) const;
  // True when count elements of elementSize bytes starting at offset lie inside the record,
  // computed without overflow.
  bool Holds(size_t offset, uint64_t count, uint64_t elementSize) const;
};

// Walks the records of a buffer. The buffer must outlive the reader and the records it hands out.
class EmfReader {
 public:
  EmfReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next well-formed record. Reading stops (false) at the end of the buffer, after the
  // EOF record, and at a record whose size field is below 8, not a multiple of 4 or runs past
  // the buffer: nothing after it can be trusted to start at a record boundary.
  bool Next(EmfRecord& record);
  // Set when reading stopped at a broken size field rather than at EOF or the buffer's end.
  bool StoppedOnBadSize() const { return badSize_; }
  size_t Offset() const { return offset_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  bool done_ = false;
  bool badSize_ = false;
};

// ---------------------------------------------------------------- checked views
// Each Read* returns nothing when the record is too short or a count, offset or length in it
// does not fit inside the record (overflow-checked); the caller then ignores the record.

struct EmfHeader {
  EmfRect bounds;  // device units, inclusive
  EmfRect frame;   // 0.01 mm, inclusive
  uint32_t signature = 0;
  uint32_t version = 0;
  uint32_t bytes = 0;
  uint32_t records = 0;
  uint16_t handles = 0;
  EmfSize device;       // reference device in pixels
  EmfSize millimeters;  // reference device in millimetres
  // The page in 96-dpi pixels, from the frame (width = (right - left) * 96 / 2540, rounded).
  int32_t WidthPixels() const;
  int32_t HeightPixels() const;
};
std::optional<EmfHeader> ReadHeader(const EmfRecord& record);

// Points of a poly record, 32-bit or 16-bit, read on access (the count was checked against the
// record's size, so every index below size() is inside it).
class EmfPointList {
 public:
  EmfPointList() = default;
  EmfPointList(const uint8_t* first, uint32_t count, bool small) : first_(first), count_(count), small_(small) {}
  uint32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  EmfPoint operator[](uint32_t index) const;

 private:
  const uint8_t* first_ = nullptr;
  uint32_t count_ = 0;
  bool small_ = false;
};

// POLYBEZIER (1 + 3n points), POLYGON, POLYLINE, POLYBEZIERTO (3n points), POLYLINETO and
// their 16-bit forms.
struct EmfPoly {
  EmfRect bounds;
  EmfPointList points;
};
std::optional<EmfPoly> ReadPoly(const EmfRecord& record);

// POLYPOLYLINE, POLYPOLYGON and their 16-bit forms: the counts add up to the points.
struct EmfPolyPoly {
  EmfRect bounds;
  std::vector<uint32_t> counts;
  EmfPointList points;
};
std::optional<EmfPolyPoly> ReadPolyPoly(const EmfRecord& record);

// POLYDRAW and POLYDRAW16: one type byte per point.
struct EmfPolyDraw {
  EmfRect bounds;
  EmfPointList points;
  const uint8_t* types = nullptr;
};
std::optional<EmfPolyDraw> ReadPolyDraw(const EmfRecord& record);

// Records whose data is one 32-bit value (SETMAPMODE, SETBKMODE, SETTEXTCOLOR, SELECTOBJECT,
// DELETEOBJECT, RESTOREDC ...).
std::optional<uint32_t> ReadValue(const EmfRecord& record);
// MOVETOEX, LINETO, SETWINDOWORGEX, SETVIEWPORTORGEX, SETBRUSHORGEX.
std::optional<EmfPoint> ReadPointRecord(const EmfRecord& record);
// SETWINDOWEXTEX, SETVIEWPORTEXTEX.
std::optional<EmfSize> ReadSizeRecord(const EmfRecord& record);
// RECTANGLE, ELLIPSE, INTERSECTCLIPRECT, EXCLUDECLIPRECT, and the bounds of the path records.
std::optional<EmfRect> ReadRectRecord(const EmfRecord& record);
// SETMITERLIMIT (a float, as GDI records it).
std::optional<float> ReadMiterLimit(const EmfRecord& record);

struct EmfRoundRect {
  EmfRect box;
  EmfSize corner;
};
std::optional<EmfRoundRect> ReadRoundRect(const EmfRecord& record);

struct EmfPixel {
  EmfPoint point;
  EmfColor color = 0;
};
std::optional<EmfPixel> ReadSetPixel(const EmfRecord& record);

// SETWORLDTRANSFORM (mode MWT_SET) and MODIFYWORLDTRANSFORM.
struct EmfTransform {
  EmfXForm xform;
  uint32_t mode = MWT_SET;
};
std::optional<EmfTransform> ReadTransform(const EmfRecord& record);

// CREATEPEN and EXTCREATEPEN.
struct EmfPen {
  uint32_t handle = 0;
  uint32_t style = 0;
  int32_t width = 0;
  EmfColor color = 0;
};
std::optional<EmfPen> ReadPen(const EmfRecord& record);

struct EmfBrush {
  uint32_t handle = 0;
  uint32_t style = 0;
  EmfColor color = 0;
  uint32_t hatch = 0;
};
std::optional<EmfBrush> ReadBrush(const EmfRecord& record);

struct EmfFont {
  uint32_t handle = 0;
  EmfLogFont font;
};
// The face name must end (a zero unit) within its 32 units.
std::optional<EmfFont> ReadFont(const EmfRecord& record);

// EXTTEXTOUTW and EXTTEXTOUTA. The text is UTF-16 in both (the A form's bytes are Windows-1254,
// converted). dx holds nChars values, or 2 * nChars (x, y pairs) with ETO_PDY; empty when the
// record carries none.
struct EmfText {
  EmfRect bounds;
  uint32_t graphicsMode = 0;
  float exScale = 0;
  float eyScale = 0;
  EmfPoint reference;
  uint32_t options = 0;
  EmfRect rectangle;
  std::u16string text;
  std::vector<int32_t> dx;
  // The x advances of dx (every value, or every even one with ETO_PDY); 64-bit so that no
  // array of large values can overflow.
  int64_t AdvanceSum() const;
  int32_t Advance(size_t index) const;
};
std::optional<EmfText> ReadText(const EmfRecord& record);

// A device-independent bitmap inside a record: its header fields, colour table and bits, each
// checked to lie inside the record and to be large enough for the picture they describe. The
// header is read by the PDF writer's own bitmap reader (ReadDib), so a picture this view takes
// is one the walk draws; the largest taken is that reader's bound.
struct EmfDib {
  int32_t width = 0;
  int32_t height = 0;  // negative: rows run from the top
  uint16_t bitCount = 0;
  uint32_t compression = BI_RGB;
  uint32_t masks[3] = {0, 0, 0};     // BI_BITFIELDS (or the 16/32-bit defaults)
  std::span<const uint8_t> palette;  // 4 bytes per entry (B, G, R, reserved)
  std::span<const uint8_t> bits;
  uint32_t usage = DIB_RGB_COLORS;
  // The whole bitmap info (header and colour table) and all the bits the record holds.
  std::span<const uint8_t> info;
  std::span<const uint8_t> allBits;
};
std::optional<EmfDib> ReadRecordDib(const EmfRecord& record, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                                    uint32_t cbBits, uint32_t usage);

// BITBLT, STRETCHBLT, STRETCHDIBITS and TRANSPARENTBLT.
struct EmfBlt {
  uint32_t type = 0;
  EmfRect bounds;
  EmfPoint dest;
  EmfSize destSize;
  uint32_t rop = SRCCOPY;
  EmfPoint source;
  EmfSize sourceSize;
  EmfXForm sourceXForm;
  EmfColor sourceBackground = 0;
  int64_t transparentColor = -1;  // TRANSPARENTBLT only
  std::optional<EmfDib> dib;      // absent: no source bitmap (a pattern fill)
};
// Nothing when the fixed part does not fit; a bitmap whose header, palette or bits do not fit
// (or are not a picture we read) also makes the record unreadable.
std::optional<EmfBlt> ReadBlt(const EmfRecord& record);

// A region's rectangles (RGNDATA with RDH_RECTANGLES).
struct EmfRegion {
  EmfRect bounds;
  std::vector<EmfRect> rects;
};

struct EmfFillRegion {
  EmfRect bounds;
  uint32_t brush = 0;
  EmfRegion region;
};
std::optional<EmfFillRegion> ReadFillRegion(const EmfRecord& record);

struct EmfClipRegion {
  uint32_t mode = RGN_COPY;
  std::optional<EmfRegion> region;  // absent when the record carries no region data
};
std::optional<EmfClipRegion> ReadClipRegion(const EmfRecord& record);

struct EmfGradientVertex {
  int32_t x = 0;
  int32_t y = 0;
  uint16_t red = 0, green = 0, blue = 0, alpha = 0;
};
// Vertex indexes are checked to be below the vertex count.
struct EmfGradient {
  EmfRect bounds;
  uint32_t mode = 0;
  std::vector<EmfGradientVertex> vertices;
  std::vector<std::array<uint32_t, 3>> shapes;  // rectangles use the first two
};
std::optional<EmfGradient> ReadGradient(const EmfRecord& record);

// GDICOMMENT: the data bytes.
std::optional<std::span<const uint8_t>> ReadComment(const EmfRecord& record);

// ---------------------------------------------------------------- writer

// Builds one page's records. Create objects, select them, draw; Finish() appends EOF, fills
// in the header's totals and hands out the bytes. Object slots are reused lowest first after
// DeleteObject, as GDI does, and the header's handle count covers the highest slot used.
class EmfWriter {
 public:
  // A page of widthPixels x heightPixels at 96 dpi.
  EmfWriter(int32_t widthPixels, int32_t heightPixels);

  // Objects: each returns its slot for SelectObject and DeleteObject.
  uint32_t CreatePen(uint32_t style, int32_t width, EmfColor color);
  uint32_t ExtCreatePen(uint32_t style, int32_t width, EmfColor color);
  uint32_t CreateBrush(uint32_t style, EmfColor color, uint32_t hatch = 0);
  uint32_t CreateFont(const EmfLogFont& font);
  // slot, or STOCK_OBJECT | WHITE_BRUSH ... NULL_PEN.
  void SelectObject(uint32_t handle);
  void SelectStockObject(uint32_t stock) { SelectObject(STOCK_OBJECT | stock); }
  void DeleteObject(uint32_t handle);

  // State.
  void SetMapMode(uint32_t mode) { Value(EMR_SETMAPMODE, mode); }
  void SetBkMode(uint32_t mode) { Value(EMR_SETBKMODE, mode); }
  void SetBkColor(EmfColor color) { Value(EMR_SETBKCOLOR, color); }
  void SetTextColor(EmfColor color) { Value(EMR_SETTEXTCOLOR, color); }
  void SetTextAlign(uint32_t align) { Value(EMR_SETTEXTALIGN, align); }
  void SetPolyFillMode(uint32_t mode) { Value(EMR_SETPOLYFILLMODE, mode); }
  void SetStretchBltMode(uint32_t mode) { Value(EMR_SETSTRETCHBLTMODE, mode); }
  void SetWindowExt(EmfSize size) { SizeRecord(EMR_SETWINDOWEXTEX, size); }
  void SetWindowOrg(EmfPoint point) { PointRecord(EMR_SETWINDOWORGEX, point); }
  void SetViewportExt(EmfSize size) { SizeRecord(EMR_SETVIEWPORTEXTEX, size); }
  void SetViewportOrg(EmfPoint point) { PointRecord(EMR_SETVIEWPORTORGEX, point); }
  void SetWorldTransform(const EmfXForm& xform);
  void ModifyWorldTransform(const EmfXForm& xform, uint32_t mode);
  void SetMiterLimit(float limit);
  void SaveDC() { Empty(EMR_SAVEDC); }
  void RestoreDC(int32_t relative) { Value(EMR_RESTOREDC, static_cast<uint32_t>(relative)); }
  void IntersectClipRect(const EmfRect& rect) { RectRecord(EMR_INTERSECTCLIPRECT, rect); }
  void SetMetaRgn() { Empty(EMR_SETMETARGN); }
  // RGN_COPY without a region: back to the whole page.
  void ResetClip();
  void SelectClipRects(uint32_t mode, const std::vector<EmfRect>& rects);

  // Drawing.
  void MoveTo(EmfPoint point) { PointRecord(EMR_MOVETOEX, point); }
  void LineTo(EmfPoint point) { PointRecord(EMR_LINETO, point); }
  void Rectangle(const EmfRect& rect) { RectRecord(EMR_RECTANGLE, rect); }
  void Ellipse(const EmfRect& rect) { RectRecord(EMR_ELLIPSE, rect); }
  void RoundRect(const EmfRect& rect, EmfSize corner);
  void SetPixel(EmfPoint point, EmfColor color);
  // POLYBEZIER ... POLYLINETO; small writes the 16-bit form (coordinates cut to 16 bits).
  void Poly(uint32_t type, std::span<const EmfPoint> points, bool small = false);
  // POLYPOLYLINE or POLYPOLYGON.
  void PolyPoly(uint32_t type, std::span<const std::vector<EmfPoint>> figures, bool small = false);
  void PolyDraw(std::span<const EmfPoint> points, std::span<const uint8_t> types, bool small = false);
  void BeginPath() { Empty(EMR_BEGINPATH); }
  void EndPath() { Empty(EMR_ENDPATH); }
  void CloseFigure() { Empty(EMR_CLOSEFIGURE); }
  void AbortPath() { Empty(EMR_ABORTPATH); }
  void FillPath() { RectRecord(EMR_FILLPATH, {}); }
  void StrokePath() { RectRecord(EMR_STROKEPATH, {}); }
  void StrokeAndFillPath() { RectRecord(EMR_STROKEANDFILLPATH, {}); }
  void FillRegion(uint32_t brush, const std::vector<EmfRect>& rects);
  void GradientFill(uint32_t mode, std::span<const EmfGradientVertex> vertices,
                    std::span<const std::array<uint32_t, 3>> shapes);

  // Text: one run at reference, dx the advances in logical units (empty: none recorded; with
  // ETO_PDY x, y pairs), rectangle for ETO_CLIPPED / ETO_OPAQUE.
  void ExtTextOutW(EmfPoint reference, uint32_t options, const EmfRect& rectangle, std::u16string_view text,
                   std::span<const int32_t> dx);
  // The bytes are Windows-1254.
  void ExtTextOutA(EmfPoint reference, uint32_t options, const EmfRect& rectangle, std::string_view text,
                   std::span<const int32_t> dx);

  // Bitmaps: a BITMAPINFOHEADER (with its colour table or masks) and the bits.
  void StretchDIBits(const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                     std::span<const uint8_t> bits, uint32_t rop = SRCCOPY);
  void StretchBlt(const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                  std::span<const uint8_t> bits, uint32_t rop = SRCCOPY);
  void TransparentBlt(const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
                      std::span<const uint8_t> bits, EmfColor transparent);
  // BITBLT without a source: the destination filled with the current brush (PATCOPY).
  void PatBlt(const EmfRect& dest);

  void GdiComment(std::span<const uint8_t> data);

  // Any record as it stands (type, then the data after the size field; padded to 4 bytes).
  // Tests write damaged records with it.
  void Raw(uint32_t type, std::span<const uint8_t> data);

  uint32_t RecordCount() const { return records_; }
  // Appends EOF and completes the header. The writer is empty afterwards.
  std::vector<uint8_t> Finish();

 private:
  void Value(uint32_t type, uint32_t value);
  void PointRecord(uint32_t type, EmfPoint point);
  void SizeRecord(uint32_t type, EmfSize size);
  void RectRecord(uint32_t type, const EmfRect& rect);
  void Empty(uint32_t type);
  uint32_t TakeSlot();
  void Blt(uint32_t type, const EmfRect& dest, const EmfRect& source, std::span<const uint8_t> bitmapInfo,
           std::span<const uint8_t> bits, uint32_t ropOrTransparent);
  void Text(uint32_t type, EmfPoint reference, uint32_t options, const EmfRect& rectangle,
            std::span<const uint8_t> textBytes, uint32_t chars, std::span<const int32_t> dx);

  // Record assembly.
  size_t Begin(uint32_t type);
  void End(size_t start);
  void Put32(uint32_t value);
  void PutI32(int32_t value) { Put32(static_cast<uint32_t>(value)); }
  void Put16(uint16_t value);
  void PutF32(float value);
  void PutRect(const EmfRect& rect);
  void PutPoint(EmfPoint point, bool small);
  void PutXForm(const EmfXForm& xform);
  void PutRegion(const std::vector<EmfRect>& rects);
  void PutBytes(std::span<const uint8_t> bytes);
  void Patch32(size_t at, uint32_t value);

  std::vector<uint8_t> out_;
  std::vector<bool> slots_;  // slot i in use; slot 0 is the metafile's own
  uint32_t highestSlot_ = 0;
  uint32_t records_ = 0;
  int32_t width_;
  int32_t height_;
};

}  // namespace pdf
