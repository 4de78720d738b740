// The font services a Windows program got from GDI, on Linux: the installed TrueType families
// (fontconfig), the face for a family and style, metric-compatible substitutes for names that
// are not installed, the font to borrow a missing character from, and the faces' tables read
// through FreeType. Faces are loaded once per process and shared.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf.h"
#include "pdf/truetype_tables.h"

namespace pdf {

// One TrueType face file with its tables read.
class TFontFace {
 public:
  std::string family;  // the installed family it was chosen for
  std::string file;    // font file, for embedding
  int faceIndex = 0;   // face inside a collection file
  bool bold = false;   // the face itself is bold / italic (not synthesised)
  bool italic = false;
  TPdfTTF ttf;
  int blankWidth = 0;  // 1/1000 em

  bool IsFixedPitch() const { return ttf.isFixedPitch; }
  uint16_t GlyphOf(char32_t c) const;
  // Width of a character in 1/1000 em, 0 when the face has no glyph for it; a fixed-pitch
  // face gives every character the blank's width.
  int CharWidth(char32_t c) const;
  // Windows text metrics at a LOGFONT height (negative: em height in pixels; positive: cell
  // height; 0: the default cell height of 16 pixels).
  TTextMetrics MetricsAtHeight(int lfHeight, int style) const;
  // PostScript name of the file, or the family name without blanks when the file has none.
  std::string PostScriptName() const;
};

using TFontFacePtr = std::shared_ptr<const TFontFace>;

class TFontSystem {
 public:
  static TFontSystem& Instance();

  // Installed families with TrueType outlines, sorted without regard to ASCII case.
  const std::vector<std::string>& Families() const { return families_; }
  // Index in Families() of the name (ASCII case ignored), -1 when not installed.
  int FindFamily(std::string_view name) const;
  // The installed family to use for a name: the name itself, fontconfig's metric-compatible
  // substitute, "Courier New" for a fixed-pitch request, Helvetica/Courier/Times by prefix,
  // a family named for Unicode coverage, "Arial", and last fontconfig's default sans.
  // -1 only on a system without a single TrueType font.
  int ResolveFamily(std::string_view name, bool fixedPitch = false) const;
  // The face of a family index in a style (style bits 1 bold, 2 italic); a face whose tables
  // do not read is replaced by the default family's. Null only when nothing reads.
  TFontFacePtr Face(int familyIndex, int style);
  // A face of fontconfig's choice that has a glyph for c (null when none has).
  TFontFacePtr FallbackFace(char32_t c, int style);
  int DefaultFamily() const { return defaultFamily_; }
  // Loads one file's face without fontconfig (tests and tools).
  static TFontFacePtr LoadFace(const std::string& file, int faceIndex, const std::string& family,
                               std::string* reason = nullptr);

 private:
  TFontSystem();
  struct FaceFile {
    std::string file;
    int index = 0;
    int weight = 80;  // fontconfig weight
    int slant = 0;    // fontconfig slant
    int width = 100;  // fontconfig width
  };
  int StrongSubstitute(std::string_view name) const;
  TFontFacePtr LoadChosen(int familyIndex, int style);

  std::vector<std::string> families_;
  std::vector<std::vector<FaceFile>> faces_;  // parallel to families_
  int defaultFamily_ = -1;
  std::mutex mutex_;
  std::map<std::pair<int, int>, TFontFacePtr> loaded_;
  std::map<std::pair<std::string, int>, TFontFacePtr> loadedFiles_;
  std::map<std::pair<char32_t, int>, TFontFacePtr> fallback_;
  // fontconfig's answers by name: asking it again costs more than drawing the text.
  mutable std::mutex substituteMutex_;
  mutable std::map<std::string, int, std::less<>> substitutes_;
};

}  // namespace pdf
