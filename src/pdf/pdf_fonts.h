// Fonts of a document: each TrueType face in use becomes a "TrueType" font with WinAnsiEncoding
// for the Windows-1252 characters and, from its first other character on (ğ ı İ ş Ğ Ş), a
// "Type0" companion with Identity-H encoding whose codes are the face's glyph ids. Both share
// one embedded subset of the face, so the text looks and reads the same on every machine.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdf/font_system.h"
#include "pdf/pdf_objects.h"

namespace pdf {

class TPdfFont : public TPdfDictionaryWrapper {
 public:
  TPdfFont(TPdfXref* xref, std::string_view baseFont);
  // Width of a WinAnsi code in 1/1000 em; 0 in the base.
  virtual int GetAnsiCharWidth(uint8_t) const { return 0; }

  std::string baseFont;
  std::string resourceName;  // "F0", "F1"... once registered
  int firstChar = -1;
  int lastChar = -1;
  int defaultWidth = 0;
  int ascent = 0;
  int descent = 0;
  bool unicode = false;        // a Type0 companion
  int trueTypeFontsIndex = 0;  // family index + 1; 0 for a font that is not TrueType
  std::bitset<256> winAnsiUsed;
};

class TPdfFontWinAnsi : public TPdfFont {
 public:
  using TPdfFont::TPdfFont;
  int GetAnsiCharWidth(uint8_t c) const override;
  int widths[224] = {};  // codes 32..255
};

class TPdfFontTrueType : public TPdfFontWinAnsi {
 public:
  // A WinAnsi font of a face, or (with a parent) the parent's Unicode companion.
  TPdfFontTrueType(TPdfDocument* document, TPdfFontTrueType* winAnsiParent, const TLogFont& logFont, int style,
                   TFontFacePtr face);

  // The glyph id of a character and its width in 1/1000 em; (0, 0) when the face has none.
  // The character is remembered as used (for the subset, the widths and the text map).
  std::pair<int, uint16_t> FindOrAddUsedWideChar(char32_t c);
  // Marks a WinAnsi byte as used; its glyph must stay in the subset.
  void MarkAnsiUsed(uint8_t code) { winAnsiFont->winAnsiUsed.set(code); }
  // A glyph id drawn as it stands (text that came shaped): it is kept in the subset, given its
  // width and mapped back to the character the face draws with it.
  void MarkGlyphUsed(uint16_t glyph);
  // Glyph of the Windows-1252 character of a byte (0 when the face lacks it).
  uint16_t AnsiGlyph(uint8_t code) const;
  // The Type0 companion, made on first need.
  TPdfFontTrueType* UnicodeFont();
  // Writes widths, descriptor data, the CID font, the text map and the embedded font file.
  void WriteFontObjectsAtSave();

  TPdfDocument* document;
  TFontFacePtr face;
  TLogFont logFont;
  int style = 0;
  bool fixedWidth = false;
  bool symbol = false;
  TPdfDictionary* fontDescriptor = nullptr;
  TPdfFontTrueType* unicodeFont = nullptr;
  TPdfFontTrueType* winAnsiFont = nullptr;
  // Characters outside Windows-1252 in use: character -> (width, glyph).
  std::map<char32_t, std::pair<int, uint16_t>> usedWide;
  // Glyphs drawn by id: glyph -> width.
  std::map<uint16_t, int> usedGlyphs;

 private:
  void WriteWidths();
  void WriteCidFont();
  void WriteToUnicode();
  // The glyphs drawn by id that no drawn character already brought, with their widths.
  std::vector<std::pair<uint16_t, int>> GlyphsOnlyDrawnById() const;
  void EmbedFontFile();
  std::string SubsetTag() const;
};

// Windows-1252 character of a byte (the byte itself for the five codes the code page leaves
// undefined).
char32_t WinAnsiChar(uint8_t code);
// Makes the face's font data small: the glyphs of the characters given, glyph ids kept so the
// text keeps its codes. Empty on failure.
std::string SubsetFontData(const TFontFace& face, const std::vector<char32_t>& characters,
                           const std::vector<uint16_t>& glyphs = {}, std::string* reason = nullptr);
// The face's whole file data (a collection's member face as it stands in the collection).
std::string WholeFontData(const TFontFace& face);

}  // namespace pdf
