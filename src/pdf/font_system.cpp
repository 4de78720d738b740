/*
 * Maps requested font names to installed TrueType faces and measures text in them, in the manner
 * of Windows. TFontSystem is a process-wide singleton: at construction it asks fontconfig for
 * every TrueType outline font and builds a family list sorted without regard to case.
 * ResolveFamily turns a name into a family index through a chain of substitutes, and Face picks
 * the file that best fits the style; FreeType copies that file's sfnt tables, which are then
 * parsed. Faces, files, substitutes and per-character fallbacks are cached behind mutexes.
 * TFontMeasure binds one resolved face to a style and turns to FallbackFace for characters that
 * the face lacks.
 */
#include "pdf/font_system.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <tuple>

#include "pdf/pdf.h"
#include "support/codepage.h"
#include "support/text.h"

namespace pdf {
namespace {

// Only ASCII a to z are changed; every other byte, UTF-8 bytes included, is returned as it is.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
    // Uppercased bytes are compared as unsigned, so bytes above 0x7F sort after ASCII.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  // When one name is a prefix of the other, the shorter one sorts first, so "Arial" comes before
  // "Arial Black".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Rounds halves towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// FreeType library of the process; faces are opened only to copy their tables.
FT_Library FreeType() {
  // The library is initialised once, in a static initialiser that is thread-safe; it is null on
  // failure, and LoadFace checks for that.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

std::string LoadTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  // The first call only asks for the length; empty tables and tables larger than 64 MiB are
  // refused, and any failure returns an empty string.
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0 || length > (64u << 20)) return {};
  std::string data(length, '\0');
  if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(data.data()), &length) != 0) return {};
  data.resize(length);
  return data;
}

// Windows' family nibble of tmPitchAndFamily, from what the font says about itself.
uint8_t FamilyNibble(const TPdfTTF& ttf) {
  // Tests run in order and the first match wins: fixed pitch, then the PANOSE family and serif
  // bytes, then the family class.
  if (ttf.isFixedPitch || ttf.panose[3] == 9) return 0x30;  // modern
  const int cls = ttf.sFamilyClass >> 8;
  if (ttf.panose[0] == 2) {
    if (ttf.panose[1] >= 11 && ttf.panose[1] <= 15) return 0x20;  // swiss
    if (ttf.panose[1] >= 2 && ttf.panose[1] <= 10) return 0x10;   // roman
  }
  // After the fixed-pitch and PANOSE tests, the high byte of sFamilyClass decides; for example
  // 0x0801 gives class 8, which is reported as swiss.
  if (ttf.panose[0] == 3 || cls == 10) return 0x40;                        // script
  if (ttf.panose[0] == 4 || ttf.panose[0] == 5 || cls == 12) return 0x50;  // decorative
  if (cls == 8) return 0x20;
  if ((cls >= 1 && cls <= 5) || cls == 7) return 0x10;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

uint16_t TFontFace::GlyphOf(char32_t c) const {
  uint16_t glyph = ttf.GlyphOf(c);
  // Symbol fonts keep their characters in the private area, at F000 + the code-page byte.
  if (glyph == 0 && ttf.symbol && c < 0x100) glyph = ttf.GlyphOf(0xF000 + c);
  return glyph;
}

int TFontFace::CharWidth(char32_t c) const {
  const uint16_t glyph = GlyphOf(c);
  if (glyph == 0) return 0;
  // Returns 0 for a missing glyph so that callers can detect it; a fixed-pitch face gives every
  // glyph the width of its space.
  return IsFixedPitch() ? blankWidth : ttf.Width1000(glyph);
}

TTextMetrics TFontFace::MetricsAtHeight(int lfHeight, int style) const {
  TTextMetrics m;
  const int winHeight = ttf.usWinAscent + ttf.usWinDescent;
  double scale;
  // A negative lfHeight asks for an em of that size; a positive one asks for the cell height
  // usWinAscent + usWinDescent, and 0 means 16. For example, -12 with unitsPerEm 2048, usWinAscent
  // 1854 and usWinDescent 434 gives an ascent of 11 (10.86), a descent of 3 (2.54), a height of 14
  // and an internal leading of 2.
  if (lfHeight < 0)
    scale = static_cast<double>(-lfHeight) / ttf.unitsPerEm;
  else
    scale = static_cast<double>(lfHeight == 0 ? 16 : lfHeight) / (winHeight > 0 ? winHeight : ttf.unitsPerEm);
  m.ascent = RoundHalfUp(ttf.usWinAscent * scale);
  m.descent = RoundHalfUp(ttf.usWinDescent * scale);
  m.height = m.ascent + m.descent;
  // The em is exactly -lfHeight for a negative height; otherwise it is the scaled unitsPerEm, and
  // internal leading is the cell height above that em.
  const int em = lfHeight < 0 ? -lfHeight : RoundHalfUp(ttf.unitsPerEm * scale);
  m.internalLeading = std::max(0, m.height - em);
  // Windows adds the part of the line gap the Windows extents do not already cover.
  const int lineHeight = ttf.ascender - ttf.descender;
  // Only the part of the line gap that the Windows extents do not already cover is added, and
  // never a negative amount.
  m.externalLeading = std::max(0, RoundHalfUp(scale * (ttf.lineGap - (winHeight - lineHeight))));
  m.aveCharWidth = RoundHalfUp(ttf.xAvgCharWidth * scale);
  m.maxCharWidth = RoundHalfUp(ttf.advanceWidthMax * scale);
  // Asking for bold raises the weight to at least 700, while a face whose weight class is already
  // heavier keeps it.
  m.weight = (style & fsBold) ? std::max<int>(700, ttf.usWeightClass) : ttf.usWeightClass;
  m.italic = (style & fsItalic) != 0 || italic;
  m.underlined = (style & fsUnderline) != 0;
  m.struckOut = (style & fsStrikeOut) != 0;
  // Bit 0 is set only for variable pitch; 2 and 4 are always set, and the family nibble from the
  // font's own data fills the high bits.
  m.pitchAndFamily = static_cast<uint8_t>((IsFixedPitch() ? 0 : 1) | 2 | 4 | FamilyNibble(ttf));
  m.charSet = ttf.symbol ? 2 : 0;
  return m;
}

std::string TFontFace::PostScriptName() const {
  if (!ttf.postScriptName.empty()) return ttf.postScriptName;
  std::string name;
  // Keeps only printable ASCII that is not a space or a PDF delimiter character, so "Times New
  // Roman" becomes "TimesNewRoman"; "Font" is used when nothing is left.
  for (char c : family)
    if (c > 0x20 && c < 0x7F && c != '/' && c != '#' && c != '(' && c != ')' && c != '<' && c != '>' && c != '[' &&
        c != ']' && c != '{' && c != '}' && c != '%')
      name.push_back(c);
  return name.empty() ? std::string("Font") : name;
}

// ---------------------------------------------------------------------------------------------

TFontSystem& TFontSystem::Instance() {
  // One instance per process, built on first use; the constructor scans fontconfig only once.
  static TFontSystem system;
  return system;
}

TFontSystem::TFontSystem() {
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  // The case-insensitive comparator merges names that differ only in case into one entry, and the
  // spelling inserted first becomes the key.
  std::map<std::string, std::vector<FaceFile>, bool (*)(const std::string&, const std::string&)> byFamily(
      [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* file = nullptr;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
      FaceFile face;
      face.file = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
      FcPatternGetInteger(font, FC_WEIGHT, 0, &face.weight);
      FcPatternGetInteger(font, FC_SLANT, 0, &face.slant);
      FcPatternGetInteger(font, FC_WIDTH, 0, &face.width);
      FcChar8* family = nullptr;
      for (int f = 0; FcPatternGetString(font, FC_FAMILY, f, &family) == FcResultMatch; ++f) {
        const std::string name = reinterpret_cast<const char*>(family);
        // Every family name of a font gets the file, so a file can appear under several families;
        // names starting with '@' are skipped.
        if (!name.empty() && name[0] != '@') byFamily[name].push_back(face);
      }
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  for (auto& [name, files] : byFamily) {
    // Same order whatever order fontconfig listed the files in.
    std::sort(files.begin(), files.end(), [](const FaceFile& a, const FaceFile& b) {
      return std::tie(a.file, a.index) < std::tie(b.file, b.index);
    });
    // Walking the map adds families in case-insensitive order, which FindFamily's binary search
    // relies on; faces_[i] holds the files of families_[i].
    families_.push_back(name);
    faces_.push_back(std::move(files));
  }

  // fontconfig's idea of the default sans, limited to what we can embed.
  FcPattern* sans = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddString(sans, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcConfigSubstitute(nullptr, sans, FcMatchPattern);
  FcDefaultSubstitute(sans);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, sans, &result)) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
      defaultFamily_ = FindFamily(reinterpret_cast<const char*>(family));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(sans);
  // The default family is fontconfig's sans match if it is installed, then Liberation Sans, then
  // the first family; it stays negative only when no TrueType family was listed.
  if (defaultFamily_ < 0) defaultFamily_ = FindFamily("Liberation Sans");
  if (defaultFamily_ < 0 && !families_.empty()) defaultFamily_ = 0;
}

int TFontSystem::FindFamily(std::string_view name) const {
  // Binary search over families_, which is sorted with the same case-insensitive comparison by the
  // map in the constructor; a name that differs only in case finds the same index.
  auto it = std::lower_bound(families_.begin(), families_.end(), name,
                             [](const std::string& a, std::string_view b) { return CompareNoCase(a, b) < 0; });
  if (it != families_.end() && CompareNoCase(*it, name) == 0) return static_cast<int>(it - families_.begin());
  return -1;
}

int TFontSystem::StrongSubstitute(std::string_view name) const {
  // fontconfig lists a name's metric-compatible replacements with the name's own (strong)
  // binding; generic defaults it appends later are weak and are not substitutes.
  {
    const std::lock_guard<std::mutex> lock(substituteMutex_);
    const auto known = substitutes_.find(name);
    if (known != substitutes_.end()) return known->second;
  }
  const std::string text(name);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(text.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  int found = -1;
  FcValue value;
  FcValueBinding binding;
  for (int i = 0; found < 0 && FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    // Only strong-bound string values count; the first one that names an installed family wins.
    if (binding != FcValueBindingStrong || value.type != FcTypeString) continue;
    found = FindFamily(reinterpret_cast<const char*>(value.u.s));
  }
  FcPatternDestroy(pattern);
  // The lock is not held while fontconfig runs, so two threads may look up the same name at once;
  // emplace keeps whichever result is stored first, and -1 is cached too.
  const std::lock_guard<std::mutex> lock(substituteMutex_);
  substitutes_.emplace(text, found);
  return found;
}

int TFontSystem::ResolveFamily(std::string_view name, bool fixedPitch) const {
  auto installedOrSubstitute = [this](std::string_view n) {
    const int index = FindFamily(n);
    return index >= 0 ? index : StrongSubstitute(n);
  };
  int index = installedOrSubstitute(name);
  // A fixed-pitch request whose name is unknown falls back to Courier New before the other
  // fallbacks are tried.
  if (index < 0 && fixedPitch) index = installedOrSubstitute("Courier New");
  // Names starting with Helvetica, Courier or Times map to the common family that replaces them,
  // each through the same installed-or-substitute lookup.
  if (index < 0) {
    if (StartsWithNoCase(name, "HELVETICA"))
      index = installedOrSubstitute("Arial");
    else if (StartsWithNoCase(name, "COURIER"))
      index = installedOrSubstitute("Courier New");
    else if (StartsWithNoCase(name, "TIMES"))
      index = installedOrSubstitute("Times New Roman");
  }
  if (index < 0) {
    index = FindFamily("Arial Unicode MS");
    // When Arial Unicode MS is missing, the first family in sorted order whose name contains
    // "Unicode" (case-sensitive) is taken.
    for (size_t i = 0; index < 0 && i < families_.size(); ++i)
      if (families_[i].find("Unicode") != std::string::npos) index = static_cast<int>(i);
  }
  // After the prefix mappings and the Unicode families, Arial and then the default family are the
  // last tries; the result is still -1 when no families were found at all.
  if (index < 0) index = installedOrSubstitute("Arial");
  if (index < 0) index = defaultFamily_;
  return index;
}

TFontFacePtr TFontSystem::LoadFace(const std::string& file, int faceIndex, const std::string& family,
                                   std::string* reason) {
  FT_Library library = FreeType();
  FT_Face ftFace = nullptr;
  if (!library || FT_New_Face(library, file.c_str(), faceIndex, &ftFace) != 0) {
    if (reason) *reason = "cannot open " + file;
    return nullptr;
  }
  TTrueTypeTables tables;
  tables.cmap = LoadTable(ftFace, TTAG_cmap);
  tables.head = LoadTable(ftFace, TTAG_head);
  tables.hhea = LoadTable(ftFace, TTAG_hhea);
  tables.hmtx = LoadTable(ftFace, TTAG_hmtx);
  tables.os2 = LoadTable(ftFace, TTAG_OS2);
  tables.post = LoadTable(ftFace, TTAG_post);
  tables.name = LoadTable(ftFace, TTAG_name);
  FT_ULong glyfLength = 0;
  const bool hasGlyf = FT_Load_Sfnt_Table(ftFace, TTAG_glyf, 0, nullptr, &glyfLength) == 0 && glyfLength > 0;
  FT_Done_Face(ftFace);
  auto face = std::make_shared<TFontFace>();
  // Faces without a glyf table are refused, so only TrueType outlines are loaded; the FreeType
  // face is already closed, because only the copied tables are parsed.
  if (!hasGlyf) {
    if (reason) *reason = file + ": no TrueType outlines";
    return nullptr;
  }
  if (!face->ttf.Read(tables)) {
    if (reason) *reason = file + ": " + face->ttf.Reason();
    return nullptr;
  }
  face->family = family.empty() ? face->ttf.familyName : family;
  face->file = file;
  face->faceIndex = faceIndex;
  // Bold comes from macStyle bit 0 or a weight class of at least 600; italic comes from macStyle
  // bit 1 or fsSelection bit 0.
  face->bold = (face->ttf.macStyle & 1) != 0 || face->ttf.usWeightClass >= 600;
  face->italic = (face->ttf.macStyle & 2) != 0 || (face->ttf.fsSelection & 1) != 0;
  face->blankWidth = face->ttf.Width1000(face->ttf.GlyphOf(' '));
  return face;
}

TFontFacePtr TFontSystem::LoadChosen(int familyIndex, int style) {
  const std::vector<FaceFile>& files = faces_[familyIndex];
  const int wantWeight = (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  const bool wantItalic = (style & fsItalic) != 0;
  // The closest face: right slant first, then weight, then the normal width.
  const FaceFile* best = nullptr;
  int bestScore = 0;
  for (const FaceFile& f : files) {
    const bool italic = f.slant != FC_SLANT_ROMAN;
    // The slant mismatch weighs 100000 and so outweighs any weight gap; wanting bold
    // (FC_WEIGHT_BOLD) from a regular face costs the weight difference times 100, and the width
    // only breaks ties; with equal scores the strict comparison keeps the first file in sorted
    // order.
    const int score =
        (italic != wantItalic ? 100000 : 0) + std::abs(f.weight - wantWeight) * 100 + std::abs(f.width - 100);
    if (!best || score < bestScore) {
      best = &f;
      bestScore = score;
    }
  }
  if (!best) return nullptr;
  auto key = std::make_pair(best->file, best->index);
  auto it = loadedFiles_.find(key);
  if (it != loadedFiles_.end()) return it->second;
  TFontFacePtr face = LoadFace(best->file, best->index, families_[familyIndex]);
  // The result is cached even when it is null, so a file that fails to load is not opened again;
  // LoadChosen runs under mutex_, which Face holds.
  loadedFiles_[key] = face;
  return face;
}

TFontFacePtr TFontSystem::Face(int familyIndex, int style) {
  // Bits other than bold and italic are dropped, so underline or strike-out do not make separate
  // cache entries for the same face.
  style &= fsBold | fsItalic;
  std::lock_guard<std::mutex> lock(mutex_);
  // An index that is negative or out of range falls back to the default family, so ResolveFamily's
  // -1 still yields a face when any family exists.
  if (familyIndex < 0 || familyIndex >= static_cast<int>(families_.size())) familyIndex = defaultFamily_;
  if (familyIndex < 0) return nullptr;
  auto key = std::make_pair(familyIndex, style);
  auto it = loaded_.find(key);
  if (it != loaded_.end()) return it->second;
  TFontFacePtr face = LoadChosen(familyIndex, style);
  // When the chosen family has no face that loads, the default family with the same style is tried
  // before giving up; the result, null included, is cached under the original key.
  if (!face && familyIndex != defaultFamily_ && defaultFamily_ >= 0) face = LoadChosen(defaultFamily_, style);
  loaded_[key] = face;
  return face;
}

TFontFacePtr TFontSystem::FallbackFace(char32_t c, int style) {
  // As in Face, only bold and italic take part in the cache key.
  style &= fsBold | fsItalic;
  std::lock_guard<std::mutex> lock(mutex_);
  auto key = std::make_pair(c, style);
  auto it = fallback_.find(key);
  if (it != fallback_.end()) return it->second;
  TFontFacePtr found;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcPatternAddInteger(pattern, FC_WEIGHT, (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, (style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // FcFontSort returns candidates ordered by closeness to the pattern; each candidate is still
  // checked below for the character and for the TrueType format.
  if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result)) {
    for (int i = 0; !found && i < sorted->nfont; ++i) {
      FcPattern* font = sorted->fonts[i];
      FcCharSet* has = nullptr;
      FcChar8* format = nullptr;
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      int index = 0;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c)) continue;
      if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
          std::string_view(reinterpret_cast<const char*>(format)) != "TrueType")
        continue;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      FcPatternGetString(font, FC_FAMILY, 0, &family);
      const std::string familyName = family ? reinterpret_cast<const char*>(family) : "";
      auto fileKey = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
      auto loaded = loadedFiles_.find(fileKey);
      // Shares loadedFiles_ with LoadChosen, so a file already opened for a family is not parsed a
      // second time, and a failed load is stored as null as well.
      TFontFacePtr face = loaded != loadedFiles_.end() ? loaded->second : LoadFace(fileKey.first, index, familyName);
      loadedFiles_[fileKey] = face;
      // The face's own cmap is checked again because a fontconfig charset is not taken as enough;
      // the first candidate in fontconfig's order that really maps the character wins.
      if (face && face->GlyphOf(c) != 0) found = face;
    }
    FcFontSetDestroy(sorted);
  }
  FcCharSetDestroy(chars);
  FcPatternDestroy(pattern);
  // Misses are cached as null too, so a character that no font covers is searched for only once
  // per style.
  fallback_[key] = found;
  return found;
}

// ---------------------------------------------------------------------------------------------

TFontMeasure::TFontMeasure(std::string_view family, int style, bool fixedPitch) : style_(style) {
  TFontSystem& fonts = TFontSystem::Instance();
  // Resolves the name to a family index first, then picks the style's face; face_ stays null only
  // when no family at all could be loaded, and every accessor checks for that.
  face_ = fonts.Face(fonts.ResolveFamily(family, fixedPitch), style);
}

const std::string& TFontMeasure::Family() const {
  // A function-local empty string gives the reference something to point to when no face was
  // loaded.
  static const std::string none;
  return face_ ? face_->family : none;
}

bool TFontMeasure::IsFixedPitch() const { return face_ && face_->IsFixedPitch(); }

int TFontMeasure::CharWidth(char32_t c) const {
  if (!face_) return 0;
  c = DrawnChar(c);
  int width = face_->CharWidth(c);
  // A zero width alone is not enough to fall back: a glyph that is present but has no advance
  // keeps its zero, and only a missing glyph goes on to FallbackFace.
  if (width == 0 && face_->GlyphOf(c) == 0) {
    TFontFacePtr other = TFontSystem::Instance().FallbackFace(c, style_);
    width = other ? other->CharWidth(c) : 0;
    // 600 units is the width used when no installed face has a glyph for the character, so that
    // unknown text still takes up space.
    if (width == 0) width = 600;
  }
  return width;
}

int TFontMeasure::TextWidth(std::string_view utf8) const {
  int sum = 0;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    const int32_t c = support::NextUtf8Char(p, end);
    // A negative result from NextUtf8Char marks a bad sequence, which is measured as U+FFFD so
    // that broken input still gets a width.
    sum += CharWidth(c < 0 ? 0xFFFD : static_cast<char32_t>(c));
  }
  return sum;
}

int TFontMeasure::TextWidth(std::u16string_view text) const {
  int sum = 0;
  // NextWideChar moves i forward itself, so the loop header has no increment.
  for (size_t i = 0; i < text.size();) sum += CharWidth(NextWideChar(text, i));
  return sum;
}

TTextMetrics TFontMeasure::MetricsAtHeight(int lfHeight) const {
  return face_ ? face_->MetricsAtHeight(lfHeight, style_) : TTextMetrics{};
}

// The typographic ascender scaled to 1000 units per em, matching the scale of CharWidth; 0 when no
// face was found.
int TFontMeasure::Ascent() const { return face_ ? face_->ttf.To1000(face_->ttf.sTypoAscender) : 0; }

// The typographic descender scaled to 1000 units per em, with its sign kept as the font stores it;
// 0 when no face was found.
int TFontMeasure::Descent() const { return face_ ? face_->ttf.To1000(face_->ttf.sTypoDescender) : 0; }

int PixelHeightOfPoints(double points) { return -RoundHalfUp(points * ScreenPixelsPerInch / 72.0); }

}  // namespace pdf
