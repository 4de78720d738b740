// The PDF writer's one public header: font measuring, the document, its page canvas, images and
// outlines. Everything else in src/pdf is private to the writer (and to the metafile
// translation, which lives beside it).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pdf {

// Pixels per inch of the screen the report pages are laid out for. The report layer records its
// pages in these pixels and the writer turns them into points (72 per inch) with the same number.
inline constexpr int ScreenPixelsPerInch = 96;

// Style bits of a font request.
inline constexpr int fsBold = 1;
inline constexpr int fsItalic = 2;
inline constexpr int fsUnderline = 4;
inline constexpr int fsStrikeOut = 8;

// A font's metrics at one pixel height, by the rules Windows applies to TrueType fonts: ascent
// and descent from the font's Windows extents (usWinAscent, usWinDescent), the internal leading
// the part of that cell above the em, the external leading the line gap Windows adds.
struct TTextMetrics {
    int height = 0;            // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;   // height - em height
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    // Bit 0 set: variable pitch (Windows' own inverted sense); 2 vector; 4 TrueType; high
    // nibble the family (0x10 roman, 0x20 swiss, 0x30 modern).
    uint8_t pitchAndFamily = 0;
    uint8_t charSet = 0;

    int EmHeight() const { return height - internalLeading; }
};

class TFontFace;

// Measures text in a font as the PDF writer will write it, so that a page laid out with these
// numbers comes out the same in the preview, on paper and in the PDF file.
//
// The family is chosen as the writer chooses it: an installed family of that name, else
// fontconfig's metric-compatible substitute (Arial, Times New Roman and Courier New become
// Liberation Sans, Serif and Mono), else the writer's fallback chain, last the default sans.
// Widths are in thousandths of an em: a run of text is sum(CharWidth) * em height / 1000 wide.
class TFontMeasure {
public:
    // style: fsBold | fsItalic (underline and strike-out do not change widths).
    explicit TFontMeasure(std::string_view family, int style = 0, bool fixedPitch = false);

    // False only on a system without any TrueType font; every measure is then 0.
    bool IsValid() const { return face_ != nullptr; }
    // The installed family in use.
    const std::string& Family() const;
    bool IsFixedPitch() const;

    // Advance of a character in 1/1000 em; a character the font lacks is measured in the font
    // the writer borrows it from, and counts 600 when no installed font has it.
    int CharWidth(char32_t c) const;
    // Sums of CharWidth over UTF-8 or UTF-16 text (a malformed byte or lone surrogate counts as
    // U+FFFD).
    int TextWidth(std::string_view utf8) const;
    int TextWidth(std::u16string_view text) const;

    // Metrics at a Windows LOGFONT height: negative asks for an em of that many pixels,
    // positive for a cell (ascent + descent) of that many.
    TTextMetrics MetricsAtHeight(int lfHeight) const;

    // Typographic ascent and descent (descent negative) in 1/1000 em, as the PDF font
    // descriptor states them.
    int Ascent() const;
    int Descent() const;

private:
    std::shared_ptr<const TFontFace> face_;
    int style_ = 0;
};

// The LOGFONT height (negative: em pixels) of a point size on the report screen.
int PixelHeightOfPoints(double points);

}  // namespace pdf
