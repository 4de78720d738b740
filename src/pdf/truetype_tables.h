// Our own reading of the TrueType tables a font's widths, metrics, names and character map come
// from. FreeType hands us the raw bytes; everything inside them is read here, every offset and
// count checked against the table it lives in, so a damaged font file is refused instead of
// being read past its end.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pdf {

// The raw bytes of the tables we read; an absent table is an empty string.
struct TTrueTypeTables {
  std::string cmap, head, hhea, hmtx, os2, post, name;
};

class TPdfTTF {
 public:
  // False, with Reason(), when a required table is missing or anything in one does not fit.
  // The object then holds no usable data.
  bool Read(const TTrueTypeTables& tables);
  const std::string& Reason() const { return reason_; }

  // Glyph id of a character, 0 when the character map has none.
  uint16_t GlyphOf(char32_t c) const;
  // Advance in font units; glyphs past the last long metric share its advance.
  uint16_t AdvanceOf(uint16_t glyph) const;
  // Advance in thousandths of an em, rounded to nearest.
  int Width1000(uint16_t glyph) const;
  // Font units to thousandths of an em, rounded to nearest (half away from zero).
  int To1000(int fontUnits) const;

  // 'head'
  uint16_t unitsPerEm = 0;
  int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  uint16_t macStyle = 0;
  // 'hhea'
  int16_t ascender = 0, descender = 0, lineGap = 0;
  uint16_t advanceWidthMax = 0;
  uint16_t numberOfHMetrics = 0;
  std::vector<uint16_t> advances;  // numberOfHMetrics entries
  // 'OS/2' (when absent, the Windows values are taken from 'hhea')
  bool hasOs2 = false;
  uint16_t usWinAscent = 0, usWinDescent = 0;
  int16_t xAvgCharWidth = 0;
  uint16_t usWeightClass = 400;
  uint16_t fsSelection = 0;
  int16_t sFamilyClass = 0;
  uint8_t panose[10] = {};
  int16_t sTypoAscender = 0, sTypoDescender = 0, sTypoLineGap = 0;
  int16_t sCapHeight = 0;  // 0 when the table is older than version 2
  // 'post'
  double italicAngle = 0;
  bool isFixedPitch = false;
  // 'name': PostScript name (printable ASCII only) and family name (UTF-8); may be empty.
  std::string postScriptName;
  std::string familyName;
  // 'cmap': the Windows symbol map was the one found (characters live at F000 + byte).
  bool symbol = false;
  // Character -> glyph, sorted by character, no duplicates, no glyph 0.
  std::vector<std::pair<char32_t, uint16_t>> charToGlyph;

 private:
  bool Fail(const char* what);
  bool ReadHead(const std::string& t);
  bool ReadHhea(const std::string& t);
  bool ReadHmtx(const std::string& t);
  bool ReadCmap(const std::string& t);
  bool ReadFormat4(const std::string& t, size_t offset);
  bool ReadFormat12(const std::string& t, size_t offset);
  void ReadOs2(const std::string& t);
  void ReadPost(const std::string& t);
  void ReadName(const std::string& t);

  std::string reason_;
};

}  // namespace pdf
