/*
 * Turns the raw bytes of a font's TrueType tables into the plain fields of TPdfTTF, checking every
 * offset against the table before reading it. Read runs 'head', 'hhea', 'hmtx' and 'cmap' in that
 * order, and the first of them to fail ends the read through Fail, which clears the character map,
 * the advances and unitsPerEm. 'OS/2', 'post' and 'name' are read afterwards and never fail: a
 * short or missing table leaves the defaults or the 'hhea' fallbacks. The lookups GlyphOf,
 * AdvanceOf and To1000 then answer from the sorted map and the advance list.
 */
#include "pdf/truetype_tables.h"

#include <algorithm>
#include <cstring>

#include "support/codepage.h"

namespace pdf {
namespace {

// Bounds-checked big-endian reads: every read says whether it fitted.
class Reader {
 public:
  // Keeps only a pointer into the string, so the string must outlive the Reader.
  explicit Reader(const std::string& data) : data_(reinterpret_cast<const uint8_t*>(data.data())), size_(data.size()) {}

  // Compares length with size_ - offset only after offset <= size_ holds, so offset + length is
  // never computed and cannot wrap; for example size 10, offset 8, length 4 gives 4 <= 2, which is
  // false.
  bool Fits(size_t offset, size_t length) const { return offset <= size_ && length <= size_ - offset; }
  // None of the reads check bounds themselves: each caller proves the bytes with Fits first.
  uint8_t U8(size_t offset) const { return data_[offset]; }
  uint16_t U16(size_t offset) const { return static_cast<uint16_t>(data_[offset] << 8 | data_[offset + 1]); }
  int16_t S16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  // Needs four bytes, read as two big-endian halves.
  uint32_t U32(size_t offset) const { return static_cast<uint32_t>(U16(offset)) << 16 | U16(offset + 2); }
  size_t Size() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace

// Returns false so that callers can write "return Fail(...)". Only the map, the advances and
// unitsPerEm are cleared; other fields keep whatever was read before the failure.
bool TPdfTTF::Fail(const char* what) {
  reason_ = what;
  charToGlyph.clear();
  advances.clear();
  unitsPerEm = 0;
  return false;
}

bool TPdfTTF::Read(const TTrueTypeTables& t) {
  reason_.clear();
  // The order is required: ReadHmtx sizes its read by the numberOfHMetrics that ReadHhea sets, and
  // ReadOs2 falls back on the 'hhea' ascender and descender.
  if (!ReadHead(t.head) || !ReadHhea(t.hhea) || !ReadHmtx(t.hmtx) || !ReadCmap(t.cmap)) return false;
  ReadOs2(t.os2);
  ReadPost(t.post);
  ReadName(t.name);
  return true;
}

bool TPdfTTF::ReadHead(const std::string& t) {
  Reader r(t);
  // Asks for 54 bytes, although every field read below lies within the first 46.
  if (!r.Fits(0, 54)) return Fail("'head' table missing or short");
  unitsPerEm = r.U16(18);
  // The range also keeps To1000's divisor from being zero.
  if (unitsPerEm < 16 || unitsPerEm > 16384) return Fail("'head' unitsPerEm outside 16-16384");
  xMin = r.S16(36);
  yMin = r.S16(38);
  xMax = r.S16(40);
  yMax = r.S16(42);
  macStyle = r.U16(44);
  return true;
}

bool TPdfTTF::ReadHhea(const std::string& t) {
  Reader r(t);
  if (!r.Fits(0, 36)) return Fail("'hhea' table missing or short");
  ascender = r.S16(4);
  descender = r.S16(6);
  lineGap = r.S16(8);
  advanceWidthMax = r.U16(10);
  numberOfHMetrics = r.U16(34);
  // Zero long metrics would leave no advance for AdvanceOf to fall back on.
  if (numberOfHMetrics == 0) return Fail("'hhea' numberOfHMetrics is 0");
  return true;
}

bool TPdfTTF::ReadHmtx(const std::string& t) {
  Reader r(t);
  // Each long metric is 4 bytes, an advance and then a side bearing, and only the advance is kept.
  // For 3 metrics the table needs 12 bytes and advances are read at 0, 4 and 8.
  if (!r.Fits(0, 4u * numberOfHMetrics)) return Fail("'hmtx' shorter than its long metrics");
  advances.resize(numberOfHMetrics);
  for (size_t i = 0; i < numberOfHMetrics; ++i) advances[i] = r.U16(4 * i);
  return true;
}

bool TPdfTTF::ReadCmap(const std::string& t) {
  Reader r(t);
  if (!r.Fits(0, 4)) return Fail("'cmap' table missing or short");
  const uint16_t count = r.U16(2);
  // Each encoding record is 8 bytes: platform, encoding, and a 32-bit subtable offset.
  if (!r.Fits(4, 8u * count)) return Fail("'cmap' encoding records outside the table");
  // Windows Unicode (full repertoire, then BMP) wins over the symbol map.
  size_t full = 0, bmp = 0, sym = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t rec = 4 + 8 * i;
    // Only platform 3 records count. For each encoding the first record wins, and an offset of 0
    // counts as absent because 0 is the "not found" mark.
    if (r.U16(rec) != 3) continue;
    const uint16_t encoding = r.U16(rec + 2);
    const size_t offset = r.U32(rec + 4);
    if (encoding == 10 && !full)
      full = offset;
    else if (encoding == 1 && !bmp)
      bmp = offset;
    else if (encoding == 0 && !sym)
      sym = offset;
  }
  charToGlyph.clear();
  symbol = false;
  // A format 12 map that fails its checks does not fail the font: the read falls through to the
  // BMP or symbol map.
  if (full && r.Fits(full, 2) && r.U16(full) == 12 && ReadFormat12(t, full)) return true;
  size_t offset = bmp;
  if (!offset) {
    offset = sym;
    // symbol is set only when there is no BMP map and the symbol map is used instead.
    symbol = sym != 0;
  }
  if (!offset) return Fail("'cmap' has no Windows Unicode or symbol map");
  if (offset % 2 != 0 || !r.Fits(offset, 2)) return Fail("'cmap' subtable offset outside the table");
  if (r.U16(offset) != 4) return Fail("'cmap' subtable is not format 4");
  return ReadFormat4(t, offset);
}

// The format 4 layout is a 14-byte header followed by endCode, a 2-byte pad, startCode, idDelta
// and idRangeOffset, each array segCountX2 bytes long. With offset 0 and segCountX2 4, the arrays
// start at 14, 20, 24 and 28 and end at 32.
bool TPdfTTF::ReadFormat4(const std::string& t, size_t offset) {
  Reader r(t);
  if (!r.Fits(offset, 14)) return Fail("'cmap' format 4 header outside the table");
  const size_t length = r.U16(offset + 2);
  if (length < 16 || !r.Fits(offset, length)) return Fail("'cmap' format 4 length outside the table");
  const uint16_t segCountX2 = r.U16(offset + 6);
  if (segCountX2 == 0 || segCountX2 % 2 != 0) return Fail("'cmap' format 4 segCountX2 odd or 0");
  const size_t segCount = segCountX2 / 2;
  const size_t endCodes = offset + 14;
  const size_t startCodes = endCodes + segCountX2 + 2;  // past reservedPad
  const size_t deltas = startCodes + segCountX2;
  const size_t rangeOffsets = deltas + segCountX2;
  const size_t end = offset + length;
  // This single check covers every array read in the loop below.
  if (rangeOffsets + segCountX2 > end) return Fail("'cmap' format 4 segment arrays outside the subtable");
  uint32_t previousEnd = 0;
  bool first = true;
  for (size_t i = 0; i < segCount; ++i) {
    const uint16_t endCode = r.U16(endCodes + 2 * i);
    const uint16_t startCode = r.U16(startCodes + 2 * i);
    const uint16_t delta = r.U16(deltas + 2 * i);
    const size_t rangeOffsetAt = rangeOffsets + 2 * i;
    const uint16_t rangeOffset = r.U16(rangeOffsetAt);
    if (startCode > endCode) return Fail("'cmap' format 4 segment starts after its end");
    // Requiring strictly ascending, non-overlapping segments means that appending codes in loop
    // order keeps charToGlyph sorted and free of duplicates.
    if (!first && startCode <= previousEnd) return Fail("'cmap' format 4 segments not sorted or overlapping");
    first = false;
    previousEnd = endCode;
    // c is 32-bit, so the loop can end when endCode is 0xFFFF; a 16-bit counter would wrap and
    // never stop.
    for (uint32_t c = startCode; c <= endCode; ++c) {
      uint16_t glyph;
      if (rangeOffset == 0) {
        // The addition is taken modulo 65536: c 0x41 with delta 0xFFE3 gives glyph 0x24.
        glyph = static_cast<uint16_t>(c + delta);
      } else {
        // idRangeOffset counts bytes from its own slot in the array, so the glyph index lies at
        // that slot's position plus rangeOffset plus 2 per code past startCode.
        const size_t at = rangeOffsetAt + rangeOffset + 2 * (c - startCode);
        if (at + 2 > end) return Fail("'cmap' format 4 glyph index outside the subtable");
        glyph = r.U16(at);
        if (glyph != 0) glyph = static_cast<uint16_t>(glyph + delta);
      }
      // Glyph 0 is never stored, so GlyphOf's 0 for "none" matches; code 0xFFFF is dropped.
      if (glyph != 0 && c != 0xFFFF) charToGlyph.emplace_back(static_cast<char32_t>(c), glyph);
    }
  }
  return true;
}

// Returns a bare false rather than calling Fail, so that ReadCmap can fall back. The map is built
// locally and replaces charToGlyph only on success.
bool TPdfTTF::ReadFormat12(const std::string& t, size_t offset) {
  Reader r(t);
  if (!r.Fits(offset, 16)) return false;
  const uint32_t length = r.U32(offset + 4);
  const uint32_t groups = r.U32(offset + 12);
  // Each group is 12 bytes after the 16-byte header; dividing the length instead of multiplying
  // groups avoids overflow.
  if (length < 16 || !r.Fits(offset, length) || groups > (length - 16) / 12) return false;
  std::vector<std::pair<char32_t, uint16_t>> map;
  uint32_t previousEnd = 0;
  for (uint32_t i = 0; i < groups; ++i) {
    const size_t g = offset + 16 + 12 * static_cast<size_t>(i);
    const uint32_t start = r.U32(g), stop = r.U32(g + 4), glyph = r.U32(g + 8);
    // Groups must be ascending, non-overlapping and within Unicode, which keeps the map sorted.
    if (start > stop || stop > 0x10FFFF || (i > 0 && start <= previousEnd)) return false;
    previousEnd = stop;
    // A group claiming more glyphs than a font can hold is damage, not a font.
    if (stop - start > 0xFFFF || glyph + (stop - start) > 0xFFFF) return false;
    for (uint32_t c = start; c <= stop; ++c) {
      const uint32_t id = glyph + (c - start);
      if (id != 0) map.emplace_back(static_cast<char32_t>(c), static_cast<uint16_t>(id));
    }
    // The total can hold at most one entry per Unicode code point.
    if (map.size() > 0x110000) return false;
  }
  charToGlyph = std::move(map);
  return true;
}

void TPdfTTF::ReadOs2(const std::string& t) {
  Reader r(t);
  // 78 bytes reach past usWinDescent at offset 76; shorter counts as no table.
  hasOs2 = r.Fits(0, 78);
  if (!hasOs2) {
    // Ascender 1854 and descender -434 give a Windows ascent of 1854 and a descent of 434, with
    // negative values clamped to 0.
    usWinAscent = static_cast<uint16_t>(std::max<int>(0, ascender));
    usWinDescent = static_cast<uint16_t>(std::max<int>(0, -descender));
    sTypoAscender = ascender;
    sTypoDescender = descender;
    sTypoLineGap = lineGap;
    return;
  }
  const uint16_t version = r.U16(0);
  xAvgCharWidth = r.S16(2);
  usWeightClass = r.U16(4);
  sFamilyClass = r.S16(30);
  for (int i = 0; i < 10; ++i) panose[i] = r.U8(32 + i);
  fsSelection = r.U16(62);
  sTypoAscender = r.S16(68);
  sTypoDescender = r.S16(70);
  sTypoLineGap = r.S16(72);
  usWinAscent = r.U16(74);
  usWinDescent = r.U16(76);
  // When the table is older or shorter, sCapHeight keeps its current value.
  if (version >= 2 && r.Fits(0, 90)) sCapHeight = r.S16(88);
  // Some fonts leave the Windows extents empty; Windows then falls back on the line metrics.
  if (usWinAscent == 0 && usWinDescent == 0) {
    usWinAscent = static_cast<uint16_t>(std::max<int>(0, ascender));
    usWinDescent = static_cast<uint16_t>(std::max<int>(0, -descender));
  }
}

void TPdfTTF::ReadPost(const std::string& t) {
  Reader r(t);
  if (!r.Fits(0, 16)) return;
  // The angle is signed 16.16 fixed point: 0xFFF40000 reads as -12.0.
  italicAngle = static_cast<int32_t>(r.U32(4)) / 65536.0;
  isFixedPitch = r.U32(12) != 0;
}

void TPdfTTF::ReadName(const std::string& t) {
  Reader r(t);
  if (!r.Fits(0, 6)) return;
  const uint16_t count = r.U16(2);
  const size_t storage = r.U16(4);
  if (!r.Fits(6, 12u * count)) return;
  // A record's length and offset sit at +8 and +10, with the offset relative to the storage area.
  // Windows text is read as UTF-16BE, dropping a trailing odd byte; Mac bytes keep ASCII and turn
  // anything else into '?'.
  auto text = [&](size_t rec, bool utf16) -> std::string {
    const size_t length = r.U16(rec + 8);
    const size_t at = storage + r.U16(rec + 10);
    if (!r.Fits(at, length)) return {};
    std::u16string wide;
    if (utf16) {
      for (size_t i = 0; i + 1 < length; i += 2) wide.push_back(static_cast<char16_t>(r.U16(at + i)));
    } else {
      for (size_t i = 0; i < length; ++i)
        wide.push_back(static_cast<char16_t>(r.U8(at + i) < 0x80 ? r.U8(at + i) : u'?'));
    }
    return support::WideToUtf8Text(wide);
  };
  std::string psWindows, psMac, familyWindows, familyMac;
  for (size_t i = 0; i < count; ++i) {
    const size_t rec = 6 + 12 * i;
    const uint16_t platform = r.U16(rec), encoding = r.U16(rec + 2), language = r.U16(rec + 4), id = r.U16(rec + 6);
    const bool windows = platform == 3 && (encoding == 1 || encoding == 0);
    const bool mac = platform == 1 && encoding == 0;
    // For PostScript names (id 6) the first record of each platform wins. For the Windows family
    // name (id 1), any language fills an empty slot, but a 0x409 record always overwrites, so the
    // last 0x409 record wins.
    if (id == 6 && windows && psWindows.empty())
      psWindows = text(rec, true);
    else if (id == 6 && mac && psMac.empty())
      psMac = text(rec, false);
    else if (id == 1 && windows && (familyWindows.empty() || language == 0x409))
      familyWindows = text(rec, true);
    else if (id == 1 && mac && familyMac.empty())
      familyMac = text(rec, false);
  }
  // A PostScript name goes into the file as a PDF name: keep it to the characters such
  // names are made of, so a strange table can never break the file.
  postScriptName.clear();
  // Prefers the Windows name and keeps at most 63 characters.
  for (char c : psWindows.empty() ? psMac : psWindows) {
    if (c > 0x20 && c < 0x7F && !std::strchr("[](){}<>/%#", c)) postScriptName.push_back(c);
    if (postScriptName.size() == 63) break;
  }
  familyName = familyWindows.empty() ? familyMac : familyWindows;
}

uint16_t TPdfTTF::GlyphOf(char32_t c) const {
  // The binary search relies on charToGlyph being sorted, which both cmap readers ensure.
  auto it = std::lower_bound(charToGlyph.begin(), charToGlyph.end(), c,
                             [](const std::pair<char32_t, uint16_t>& e, char32_t v) { return e.first < v; });
  return it != charToGlyph.end() && it->first == c ? it->second : 0;
}

uint16_t TPdfTTF::AdvanceOf(uint16_t glyph) const {
  if (advances.empty()) return 0;
  // The list is empty only after a failed Read.
  return glyph < advances.size() ? advances[glyph] : advances.back();
}

int TPdfTTF::To1000(int fontUnits) const {
  if (unitsPerEm == 0) return 0;
  const int64_t scaled = static_cast<int64_t>(fontUnits) * 1000;
  const int64_t half = unitsPerEm / 2;
  // Rounds half away from zero: with 2000 units per em, 1 unit gives (1000+1000)/2000 = 1 and -1
  // gives -1.
  return static_cast<int>(scaled >= 0 ? (scaled + half) / unitsPerEm : -((-scaled + half) / unitsPerEm));
}

int TPdfTTF::Width1000(uint16_t glyph) const { return To1000(AdvanceOf(glyph)); }

}  // namespace pdf
