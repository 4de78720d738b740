/*
 * Turns TrueType faces into PDF font objects: a simple font with WinAnsiEncoding for Windows-1252
 * bytes and, created on first need, a Type0 companion whose codes are glyph ids. Both share one
 * descriptor, and every use (WinAnsi bytes, wide characters, glyphs drawn by id) is recorded on
 * the WinAnsi font. At save, WriteFontObjectsAtSave runs on the WinAnsi font only, writing widths,
 * then the embedded file, then the companion's CID font and ToUnicode map. The embedded file is a
 * HarfBuzz subset with glyph ids kept, or the whole file when subsetting is off or fails.
 */
#include "pdf/pdf_fonts.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "support/codepage.h"
#include "support/md5.h"

namespace pdf {

// Bytes below 0x80 are their own character; higher bytes are looked up in the static code page
// table, which is fetched once.
char32_t WinAnsiChar(uint8_t code) {
  static const char16_t* high = support::FixedWidthHighTable(1252);
  // Without a table the byte is returned unchanged.
  if (code < 0x80 || !high) return code;
  return high[code - 0x80];
}

std::string WholeFontData(const TFontFace& face) {
  std::ifstream in(face.file, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A collection cannot be embedded as it stands: its member face is cut out whole.
  if (data.size() >= 4 && data.compare(0, 4, "ttcf") == 0) {
    // Every character the face maps is asked for, so the subset keeps the whole member face.
    std::vector<char32_t> all;
    for (const auto& [c, glyph] : face.ttf.charToGlyph) all.push_back(c);
    return SubsetFontData(face, all);
  }
  return data;
}

std::string SubsetFontData(const TFontFace& face, const std::vector<char32_t>& characters,
                           const std::vector<uint16_t>& glyphs, std::string* reason) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.file.c_str());
  if (!blob) {
    if (reason) *reason = "cannot read " + face.file;
    return {};
  }
  // The face keeps its own reference to the blob, so the blob can be released at once; faceIndex
  // picks the member of a collection.
  hb_face_t* source = hb_face_create(blob, static_cast<unsigned>(face.faceIndex));
  hb_blob_destroy(blob);
  std::string data;
  // When the input cannot be created, data stays empty and the failure reason below is reported.
  if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (char32_t c : characters) {
      hb_set_add(unicodes, c);
      // A symbol face keeps its characters at 0xF000 plus the byte, so both code points are asked
      // for when c is below 0x100.
      if (face.ttf.symbol && c < 0x100) hb_set_add(unicodes, 0xF000 + c);
    }
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // Glyphs drawn by id are kept even when no character leads to them.
    for (uint16_t glyph : glyphs) hb_set_add(glyphSet, glyph);
    // Glyph ids stay what the text was written with; layout tables and hinting are of no
    // use to a PDF reader, which places every glyph itself.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    // Tables listed here are removed from the subset entirely.
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "DSIG", "gasp", "hdmx", "VDMX",
                            "LTSH", "PCLT", "vhea", "vmtx", "FFTM", "morx", "feat", "meta"})
      hb_set_add(drop, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
    if (hb_face_t* subset = hb_subset_or_fail(source, input)) {
      hb_blob_t* out = hb_face_reference_blob(subset);
      unsigned length = 0;
      const char* bytes = hb_blob_get_data(out, &length);
      // A null or empty result leaves data empty, which callers treat as failure.
      if (bytes && length > 0) data.assign(bytes, length);
      hb_blob_destroy(out);
      hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
  }
  hb_face_destroy(source);
  // One message covers a failed input, a failed subset and an empty result alike.
  if (data.empty() && reason) *reason = "subsetting failed for " + face.file;
  return data;
}

// ---------------------------------------------------------------------------------------------

TPdfFont::TPdfFont(TPdfXref* xref, std::string_view name) : baseFont(name) {
  // With an xref the dictionary is registered and numbered; without one it stays unnumbered.
  auto* dictionary = new TPdfDictionary(xref);
  if (xref) xref->AddObject(dictionary);
  // Written at the end: the widths and the font file are added only then.
  SetData(dictionary);
}

// Codes 0 to 31 have no slot and get defaultWidth; code 65 reads widths[33].
int TPdfFontWinAnsi::GetAnsiCharWidth(uint8_t c) const { return c >= 32 ? widths[c - 32] : defaultWidth; }

TPdfFontTrueType::TPdfFontTrueType(TPdfDocument* doc, TPdfFontTrueType* parent, const TLogFont& lf, int fontStyle,
                                   TFontFacePtr fontFace)
    : TPdfFontWinAnsi(doc->Xref(), fontFace->PostScriptName()),
      document(doc),
      face(std::move(fontFace)),
      logFont(lf),
      style(fontStyle) {
  // A fixed-pitch face uses the blank's width for every code and glyph.
  fixedWidth = face->IsFixedPitch();
  symbol = face->ttf.symbol;
  defaultWidth = face->blankWidth;
  ascent = face->ttf.To1000(face->ttf.sTypoAscender);
  descent = face->ttf.To1000(face->ttf.sTypoDescender);
  data_->AddItemName("Type", "Font");
  data_->AddItemName("BaseFont", baseFont);
  // A companion shares its parent's descriptor and family index, so both fonts point at one
  // FontDescriptor and one embedded file.
  if (parent) {
    unicode = true;
    winAnsiFont = parent;
    fontDescriptor = parent->fontDescriptor;
    trueTypeFontsIndex = parent->trueTypeFontsIndex;
    data_->AddItemName("Subtype", "Type0");
    data_->AddItemName("Encoding", "Identity-H");
    document->RegisterFont(this);
    return;
  }
  winAnsiFont = this;
  data_->AddItemName("Subtype", "TrueType");
  data_->AddItemName("Encoding", "WinAnsiEncoding");
  // Codes the face cannot draw get the width of glyph 0 rather than zero.
  const int notdef = face->ttf.Width1000(0);
  for (int code = 32; code < 256; ++code) {
    const char32_t c = WinAnsiChar(static_cast<uint8_t>(code));
    const uint16_t glyph = face->GlyphOf(c);
    widths[code - 32] = fixedWidth ? defaultWidth : glyph ? face->ttf.Width1000(glyph) : notdef;
  }
  const TPdfTTF& t = face->ttf;
  fontDescriptor = new TPdfDictionary(doc->Xref());
  doc->Xref()->AddObject(fontDescriptor);
  // The descriptor is written at the end, after EmbedFontFile adds FontFile2 and renames FontName.
  fontDescriptor->saveAtTheEnd = true;
  fontDescriptor->AddItemName("Type", "FontDescriptor");
  fontDescriptor->AddItemName("FontName", baseFont);
  fontDescriptor->AddItemInteger("Ascent", ascent);
  fontDescriptor->AddItemInteger("CapHeight", 666);
  fontDescriptor->AddItemInteger("Descent", descent);
  fontDescriptor->AddItemInteger("ItalicAngle", static_cast<int32_t>(std::lround(t.italicAngle)));
  fontDescriptor->AddItemInteger("StemV", 87);
  // Flags 4 is the symbolic bit and 32 the nonsymbolic bit; charSet 2 selects the first.
  fontDescriptor->AddItemInteger("Flags", lf.charSet == 2 ? 4 : 32);
  fontDescriptor->AddItem(
      "FontBBox", TPdfArray::OfIntegers({t.To1000(t.xMin), t.To1000(t.yMin), t.To1000(t.xMax), t.To1000(t.yMax)}));
  data_->AddItem("FontDescriptor", fontDescriptor);
  document->RegisterFont(this);
}

uint16_t TPdfFontTrueType::AnsiGlyph(uint8_t code) const { return face->GlyphOf(WinAnsiChar(code)); }

// A companion returns itself; a WinAnsi font makes its companion once and keeps it.
TPdfFontTrueType* TPdfFontTrueType::UnicodeFont() {
  if (unicode) return this;
  if (!unicodeFont) unicodeFont = new TPdfFontTrueType(document, this, logFont, style, face);
  return unicodeFont;
}

std::pair<int, uint16_t> TPdfFontTrueType::FindOrAddUsedWideChar(char32_t c) {
  // A companion forwards to its WinAnsi font, so both read and fill one usedWide map.
  if (unicode) return winAnsiFont->FindOrAddUsedWideChar(c);
  auto it = usedWide.find(c);
  if (it != usedWide.end()) return it->second;
  const uint16_t glyph = face->GlyphOf(c);
  // A character the face lacks is not remembered, so it is looked up again each time it is asked
  // for.
  if (glyph == 0) return {0, 0};
  // Creating the companion here ensures WriteFontObjectsAtSave writes the CID font and text map.
  UnicodeFont();
  const std::pair<int, uint16_t> pair(fixedWidth ? defaultWidth : face->ttf.Width1000(glyph), glyph);
  usedWide.emplace(c, pair);
  return pair;
}

void TPdfFontTrueType::MarkGlyphUsed(uint16_t glyph) {
  if (unicode) return winAnsiFont->MarkGlyphUsed(glyph);
  UnicodeFont();
  // emplace keeps the width already stored for a glyph marked twice.
  usedGlyphs.emplace(glyph, fixedWidth ? defaultWidth : face->ttf.Width1000(glyph));
}

std::string TPdfFontTrueType::SubsetTag() const {
  // The same characters of the same face always get the same tag, so a file comes out the
  // same every time it is written.
  support::TMD5Context md5;
  // The name, used bytes, wide characters and glyph ids are hashed in map order; glyph ids carry
  // the top bit so a glyph never hashes like a character of the same number.
  support::MD5Init(md5);
  support::MD5Update(md5, baseFont.data(), baseFont.size());
  for (int code = 0; code < 256; ++code)
    if (winAnsiUsed.test(code)) {
      const uint8_t b = static_cast<uint8_t>(code);
      support::MD5Update(md5, &b, 1);
    }
  for (const auto& [c, pair] : usedWide) {
    const uint32_t v = c;
    support::MD5Update(md5, &v, sizeof v);
  }
  for (const auto& [glyph, width] : usedGlyphs) {
    const uint32_t v = 0x80000000u | glyph;
    support::MD5Update(md5, &v, sizeof v);
  }
  const support::TMD5Digest digest = support::MD5Final(md5);
  std::string tag;
  // Each of the first six digest bytes becomes a letter A to Z: byte 30 gives 30 % 26 = 4, 'E'.
  for (int i = 0; i < 6; ++i) tag.push_back(static_cast<char>('A' + digest[i] % 26));
  return tag;
}

void TPdfFontTrueType::WriteWidths() {
  // A font that draws no Windows-1252 character (its text was all Turkish letters, or it only
  // lent its companion to a fallback) is on no page, yet its dictionary is written: it stays
  // a complete one, with the blank.
  if (winAnsiUsed.none()) winAnsiUsed.set(32);
  firstChar = lastChar = -1;
  for (int code = 32; code < 256; ++code)
    if (winAnsiUsed.test(code)) {
      if (firstChar < 0) firstChar = code;
      lastChar = code;
    }
  // Unused codes between FirstChar and LastChar are written as width 0.
  if (firstChar < 0) return;
  data_->AddItemInteger("FirstChar", firstChar);
  data_->AddItemInteger("LastChar", lastChar);
  std::string text = "[";
  for (int code = firstChar; code <= lastChar; ++code) {
    text += winAnsiUsed.test(code) ? std::to_string(widths[code - 32]) : "0";
    text += ' ';
  }
  text += ']';
  data_->AddItemRawText("Widths", text);
}

void TPdfFontTrueType::EmbedFontFile() {
  std::vector<char32_t> characters;
  for (int code = 32; code < 256; ++code)
    if (winAnsiUsed.test(code)) characters.push_back(WinAnsiChar(static_cast<uint8_t>(code)));
  for (const auto& [c, pair] : usedWide) characters.push_back(c);
  std::vector<uint16_t> glyphs;
  for (const auto& [glyph, width] : usedGlyphs) glyphs.push_back(glyph);
  std::string data;
  bool subset = false;
  // A subset is tried unless the document asks for whole files; an empty result falls back to the
  // whole file.
  if (!document->EmbedWholeTrueType()) {
    data = SubsetFontData(*face, characters, glyphs);
    subset = !data.empty();
  }
  if (data.empty()) data = WholeFontData(*face);
  if (data.empty()) return;  // the file vanished since it was measured: the font stays referenced by name
  // Only a subset gets the six-letter tag prefix, as in "ABCDEF+Name"; a whole file keeps its
  // name.
  const std::string name = subset ? SubsetTag() + "+" + baseFont : baseFont;
  // Renamed in place: the keys keep their order.
  auto rename = [&name](TPdfDictionary* dictionary, std::string_view key) {
    // The value object is changed in place; AddItem would remove the key and append it at the end.
    if (auto* value = dynamic_cast<TPdfName*>(dictionary->ValueByName(key))) value->value = name;
  };
  rename(data_, "BaseFont");
  rename(fontDescriptor, "FontName");
  if (unicodeFont) {
    rename(unicodeFont->data_, "BaseFont");
    unicodeFont->baseFont = name;
  }
  // baseFont is updated here, so WriteCidFont, which runs afterwards, writes the tagged name.
  baseFont = name;
  auto* file = new TPdfStream(document);
  // Length1 is the size of the font program before the stream compresses it.
  file->Attributes().AddItemInteger("Length1", static_cast<int32_t>(data.size()));
  file->Writer().Add(data);
  fontDescriptor->AddItem("FontFile2", file);
}

std::vector<std::pair<uint16_t, int>> TPdfFontTrueType::GlyphsOnlyDrawnById() const {
  std::vector<std::pair<uint16_t, int>> glyphs;
  for (const auto& [glyph, width] : usedGlyphs) {
    bool asCharacter = false;
    // A glyph is left out when a wide character already maps to it; each check scans all of
    // usedWide.
    for (const auto& [c, pair] : usedWide) asCharacter = asCharacter || pair.second == glyph;
    if (!asCharacter) glyphs.emplace_back(glyph, width);
  }
  return glyphs;
}

void TPdfFontTrueType::WriteCidFont() {
  TPdfFontTrueType* companion = unicodeFont;
  auto* cid = new TPdfDictionary(document->Xref());
  document->Xref()->AddObject(cid);
  cid->AddItemName("Type", "Font");
  cid->AddItemName("Subtype", "CIDFontType2");
  cid->AddItemName("BaseFont", baseFont);
  // The identity glyph map is written explicitly only for PDF/A-1.
  if (document->PdfA1()) cid->AddItemName("CIDToGIDMap", "Identity");
  auto* info = new TPdfDictionary(document->Xref());
  info->AddItemInteger("Supplement", 0);
  info->AddItemText("Ordering", "Identity");
  info->AddItemText("Registry", "Adobe");
  cid->AddItem("CIDSystemInfo", info);
  // The W array, below, holds entries written as glyph[width]; glyphs missing from it take DW.
  cid->AddItemInteger("DW", defaultWidth);
  // A fixed-pitch font outside PDF/A-1 relies on DW alone.
  if (document->PdfA1() || !fixedWidth) {
    std::string w = "[";
    auto entry = [&w](uint16_t glyph, int width) {
      w += std::to_string(glyph);
      w += '[';
      w += std::to_string(width);
      w += ']';
    };
    for (const auto& [c, pair] : usedWide) entry(pair.second, pair.first);
    for (const auto& [glyph, width] : GlyphsOnlyDrawnById()) entry(glyph, width);
    w += "]";
    cid->AddItemRawText("W", w);
  }
  cid->AddItem("FontDescriptor", fontDescriptor);
  auto* descendants = new TPdfArray(document->Xref());
  descendants->AddItem(cid);
  companion->data_->AddItem("DescendantFonts", descendants);
  if (!usedWide.empty()) {
    // FirstChar and LastChar come from the glyphs of the lowest and highest characters in
    // usedWide.
    companion->firstChar = usedWide.begin()->second.second;
    companion->lastChar = usedWide.rbegin()->second.second;
  }
}

void TPdfFontTrueType::WriteToUnicode() {
  TPdfFontTrueType* companion = unicodeFont;
  auto* map = new TPdfStream(document);
  TPdfWrite& w = map->Writer();
  // The map's CMap name is built from the companion's resource name, which must already be set.
  const std::string& res = companion->resourceName;
  w.Add("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n<<\n/Registry (")
      .Add(res)
      .Add("+0)\n/Ordering (UCS)\n/Supplement 0\n>> def\n/CMapName /")
      .Add(res)
      .Add("+0 def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
  // Glyph -> character: the characters drawn, then the glyphs drawn by id that the face's
  // character map leads to.
  std::vector<std::pair<uint16_t, char32_t>> lines;
  for (const auto& [c, pair] : usedWide) lines.emplace_back(pair.second, c);
  for (const auto& [glyph, width] : GlyphsOnlyDrawnById())
    for (const auto& [c, g] : face->ttf.charToGlyph)
      if (g == glyph) {
        lines.emplace_back(glyph, c);
        break;
      }
  // Lines go in blocks of at most 99: 250 lines give blocks of 99, 99 and 52.
  for (size_t start = 0; start < lines.size(); start += 99) {
    const size_t end = std::min(lines.size(), start + 99);
    w.AddInteger(static_cast<int64_t>(end - start)).Add(" beginbfchar\n");
    for (size_t i = start; i < end; ++i) {
      const auto [glyph, c] = lines[i];
      w.Add('<').AddHex4(glyph).Add("> <");
      // Characters past the BMP become a surrogate pair: U+1F600 gives v = 0xF600, written as D83D
      // DE00.
      if (c >= 0x10000) {
        const uint32_t v = c - 0x10000;
        w.AddHex4(0xD800 + (v >> 10)).AddHex4(0xDC00 + (v & 0x3FF));
      } else {
        w.AddHex4(c);
      }
      w.Add(">\n");
    }
    w.Add("endbfchar\n");
  }
  w.Add("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
  companion->data_->AddItem("ToUnicode", map);
}

void TPdfFontTrueType::WriteFontObjectsAtSave() {
  if (unicode) return;  // the WinAnsi font writes its companion's objects
  // EmbedFontFile must come before WriteCidFont so the CID font carries the tagged name.
  WriteWidths();
  EmbedFontFile();
  if (unicodeFont) {
    WriteCidFont();
    WriteToUnicode();
  }
}

}  // namespace pdf
