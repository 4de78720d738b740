/*
 * Draws on a one-page document from pdf_test::OnePage and compares the content stream with exact
 * expected text. The cases cover each drawing operator and its number format, repeated state that
 * writes nothing, font selection, and the split of text between a plain font and its Unicode
 * companion for characters outside the single-byte set. They also cover family substitution,
 * widths checked against TFontMeasure, and the errors raised for out-of-range values, a canvas
 * without a page and an unknown picture name. Each case builds its own OnePage, so no content or
 * text state carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "pdf/pdf_fonts.h"
#include "pdf_test_support.h"

namespace {

using namespace pdf;
using pdf_test::OnePage;

// Masks each shift with & 15, so only the low 16 bits of v are used, as four upper-case hex
// digits; 0x1F3 gives "01F3". This is the form glyph ids take inside <...> Tj strings.
std::string Hex4(unsigned v) {
  static const char digits[] = "0123456789ABCDEF";
  return {digits[v >> 12 & 15], digits[v >> 8 & 15], digits[v >> 4 & 15], digits[v & 15]};
}

// Each case draws through a plain function pointer, which works because none of the lambdas
// captures anything. Every expected operator ends with its own newline.
TEST(PdfCanvas, OperatorsWriteTheirExactText) {
  struct Case {
    const char* what;
    void (*draw)(TPdfCanvas&);
    const char* content;
  };
  // Numbers go out in their shortest form, and 0.004 is written as "0 w". The matrix is the
  // exception: it is written with six decimals per value.
  const Case cases[] = {
      {"state",
       [](TPdfCanvas& c) {
         c.SaveGraphicsState();
         c.RestoreGraphicsState();
       },
       "q\nQ\n"},
      {"matrix", [](TPdfCanvas& c) { c.ConcatToCTM(100, 0, 0, 50, 10.5, 20, 6); },
       "100.000000 0.000000 0.000000 50.000000 10.500000 20.000000 cm\n"},
      {"dash",
       [](TPdfCanvas& c) {
         // An empty dash array still writes "[] 0 d", the solid-line form, rather than nothing.
         c.SetDash({4, 4}, 0);
         c.SetDash({}, 0);
       },
       "[4 4 ] 0 d\n[] 0 d\n"},
      {"thin line", [](TPdfCanvas& c) { c.SetLineWidth(0.004); }, "0 w\n"},
      {"cap and miter",
       [](TPdfCanvas& c) {
         c.SetLineCap(1);
         c.SetMiterLimit(10);
       },
       "1 J\n10 M\n"},
      {"path",
       [](TPdfCanvas& c) {
         c.MoveTo(1, 2);
         c.LineTo(3.25, 4);
         c.ClosePath();
         c.Stroke();
       },
       "1 2 m\n3.25 4 l\nh\nS\n"},
      {"paint",
       [](TPdfCanvas& c) {
         c.Fill();
         c.EoFill();
         c.FillStroke();
         c.EoFillStroke();
         c.Clip();
         c.NewPath();
       },
       "f\nf*\nB\nB*\nW\nn\n"},
      {"rectangle", [](TPdfCanvas& c) { c.Rectangle(0, 0, 595, 842); }, "0 0 595 842 re\n"},
      {"curve", [](TPdfCanvas& c) { c.CurveTo(1, 2, 3, 4, 5, 6); }, "1 2 3 4 5 6 c\n"},
      {"colours",
       [](TPdfCanvas& c) {
         // Colours are read as 0xBBGGRR, so 0x0000FF is red "1 0 0". Each channel of 0x808080 is
         // 128/255 ≈ 0.502, which is written as 0.5.
         c.SetRGBFillColor(0x0000FF);
         c.SetRGBStrokeColor(0x808080);
       },
       "1 0 0 rg\n0.5 0.5 0.5 RG\n"},
      {"text",
       [](TPdfCanvas& c) {
         c.BeginText();
         c.MoveTextPoint(10, 20);
         c.MoveToNextLine();
         c.EndText();
       },
       "BT\n10 20 Td\nT*\nET\n"},
      {"text matrix", [](TPdfCanvas& c) { c.SetTextMatrix(1, 0, 0, 1, 5, 6); }, "1 0 0 1 5 6 Tm\n"},
      {"font by name", [](TPdfCanvas& c) { c.SetFontAndSize("F0", 10.5); }, "/F0 10.5 Tf\n"},
      {"word spacing once",
       [](TPdfCanvas& c) {
         // Setting the word spacing to the value already current writes nothing. Only the change
         // to 0 adds a second Tw.
         c.SetWordSpace(1.5);
         c.SetWordSpace(1.5);
         c.SetWordSpace(0);
       },
       "1.5 Tw\n0 Tw\n"},
      {"scaling clamped as written",
       [](TPdfCanvas& c) {
         // 500 is written as 300 and 5 as 10, so scaling is held within 10..300. The 300 after the
         // clamped 500 equals the current value and writes nothing; likewise 100, the starting
         // value, writes nothing in the next case.
         c.SetHorizontalScaling(500);
         c.SetHorizontalScaling(300);
         c.SetHorizontalScaling(5);
       },
       "300 Tz\n10 Tz\n"},
      {"scaling unchanged", [](TPdfCanvas& c) { c.SetHorizontalScaling(100); }, ""},
  };
  // A fresh OnePage per case means every content stream starts empty, with word spacing and
  // scaling at their defaults.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnePage page;
    c.draw(page.Canvas());
    EXPECT_EQ(page.Content(), c.content);
  }
}

// Out-of-range values raise EPdfInvalidValue, whose message is the name of the method that
// refused. A canvas built on nullptr raises EPdfInvalidOperation when asked for its page or
// document.
TEST(PdfCanvas, PageValuesRefuseWhatPdfCannotShow) {
  OnePage page;
  TPdfPage* p = page.Canvas().GetPage();
  try {
    p->SetFontSize(2001);
    FAIL();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "SetFontSize");
  }
  try {
    page.Canvas().SetWordSpace(-1);
    FAIL();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "SetWordSpace");
  }
  TPdfCanvas lonely(nullptr);
  EXPECT_THROW(lonely.GetPage(), EPdfInvalidOperation);
  EXPECT_THROW(lonely.GetDoc(), EPdfInvalidOperation);
  lonely.MoveTo(1, 1);  // no page: nothing written, nothing raised
}

// A Tf is written only when the font or the size changes, so the second Arial 10 adds nothing.
// SelectFont follows the same rule: 12 is already current and stays silent, while 14 writes.
TEST(PdfCanvas, TheSameFontAtTheSameSizeIsSelectedOnce) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, 0);
  page.Canvas().ShowText(std::string_view("a"));
  page.Canvas().SetFont("Arial", 10, 0);
  page.Canvas().ShowText(std::string_view("b"));
  page.Canvas().SetFont("Arial", 12, 0);
  page.Canvas().ShowText(std::string_view("c"));
  EXPECT_EQ(page.Content(), "/F0 10 Tf\n(a) Tj\n(b) Tj\n/F0 12 Tf\n(c) Tj\n");
  page.Canvas().SelectFont(page.Canvas().CurrentFont(), 12);
  page.Canvas().SelectFont(page.Canvas().CurrentFont(), 14);
  EXPECT_EQ(page.Content(), "/F0 10 Tf\n(a) Tj\n(b) Tj\n/F0 12 Tf\n(c) Tj\n/F0 14 Tf\n");
}

// ğ has no code in the plain font, so the text splits into two runs. "A" goes through F0 as a
// literal string, and ğ goes through F1 as its glyph id in hex, which is read from the face
// reached through winAnsiFont.
TEST(PdfCanvas, TurkishLettersGoThroughTheUnicodeCompanion) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, 0);
  page.Canvas().ShowText(std::string_view("Ağ"));
  auto* font = static_cast<TPdfFontTrueType*>(page.Canvas().CurrentFont())->winAnsiFont;
  const uint16_t g = font->face->GlyphOf(U'ğ');
  ASSERT_NE(g, 0);
  EXPECT_EQ(page.Content(), "/F0 10 Tf\n(A) Tj\n/F1 10 Tf\n<" + Hex4(g) + "> Tj\n");
}

// Passing true writes T* before the text. The runs then alternate: ş in F1, "a(b)" in F0 with both
// parentheses backslash-escaped, then ı and ş together in one F1 hex string of concatenated glyph
// ids.
TEST(PdfCanvas, RunsSwitchBackAndForth) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, 0);
  page.Canvas().ShowText(std::u16string(u"şa(b)ış"), true);
  auto* font = static_cast<TPdfFontTrueType*>(page.Canvas().CurrentFont())->winAnsiFont;
  const std::string s = Hex4(font->face->GlyphOf(U'ş')), i = Hex4(font->face->GlyphOf(U'ı'));
  EXPECT_EQ(page.Content(), "T*\n/F1 10 Tf\n<" + s + "> Tj\n/F0 10 Tf\n(a\\(b\\)) Tj\n/F1 10 Tf\n<" + i + s + "> Tj\n");
}

// The tab is shown as a space, and the lone high surrogate 0xD800 is shown as U+FFFD. That
// character goes through the font left current afterwards, so its resource name is read rather
// than assumed.
TEST(PdfCanvas, ALoneSurrogateAndControlCharactersStillGiveValidText) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, 0);
  page.Canvas().ShowText(std::u16string(u"a\tb") + char16_t(0xD800));
  // The replacement character, from whichever font has it.
  auto* font = static_cast<TPdfFontTrueType*>(page.Canvas().CurrentFont());
  ASSERT_TRUE(font->unicode);
  const uint16_t glyph = font->face->GlyphOf(0xFFFD);
  ASSERT_NE(glyph, 0);
  EXPECT_EQ(page.Content(), "/F0 10 Tf\n(a b) Tj\n/" + font->resourceName + " 10 Tf\n<" + Hex4(glyph) + "> Tj\n");
}

// A family with no installed match still yields a font. In these cases "Times Borvek" lands on
// Liberation Serif, a fixed-pitch request on Liberation Mono and a plain unknown name on
// Liberation Sans. SetFont returns the font and makes it current.
TEST(PdfCanvas, FamiliesNotInstalledFindTheirStandIns) {
  struct Case {
    const char* family;
    bool fixed;
    const char* used;
  };
  const Case cases[] = {
      {"Times Borvek", false, "Liberation Serif"},
      {"Times New Roman", false, "Liberation Serif"},
      {"Borvek Mono", true, "Liberation Mono"},
      {"Borvek", false, "Liberation Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    OnePage page;
    auto* font = static_cast<TPdfFontTrueType*>(page.Canvas().SetFont(c.family, 10, 0, -1, -1, c.fixed));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face->family, c.used);
    EXPECT_EQ(page.Canvas().CurrentFont(), font);
  }
}

// TFontMeasure gives thousandths of the em, so its width is scaled by size/1000, here 12/1000. The
// text mixes Turkish letters with € and ∀, so characters outside the plain font's codes are
// measured as well.
TEST(PdfCanvas, TextWidthAgreesWithTheReportMeasure) {
  OnePage page;
  for (const char* family : {"Arial", "Times New Roman", "Courier New"}) {
    SCOPED_TRACE(family);
    page.Canvas().SetFont(family, 12, fsBold);
    const std::string text = "Öğretim üyesi İŞÇİ ağır € ∀";
    const double expected = TFontMeasure(family, fsBold).TextWidth(text) * 12 / 1000.0;
    EXPECT_DOUBLE_EQ(page.Canvas().UnicodeTextWidth(std::string_view(text)), expected);
  }
}

// The ellipse is drawn as four cubic curves: from the left end (0,50) to the top (100,100), then
// the right (200,50), the bottom (100,0) and back to the left. No closing h is written.
TEST(PdfCanvas, EllipseIsFourQuarterCurvesFromTheLeft) {
  OnePage page;
  page.Canvas().Ellipse(0, 0, 200, 100);
  // k = 0.5523: control points 55.23 and 27.61 from the axis ends.
  EXPECT_EQ(page.Content(),
            "0 50 m\n0 77.61 44.77 100 100 100 c\n155.23 100 200 77.61 200 50 c\n"
            "200 22.39 155.23 0 100 0 c\n44.77 0 0 22.39 0 50 c\n");
}

// The start point "0 5 m" shows the corner size 10 is halved to a radius of 5. The path has four
// straight edges and four corner curves, and it ends with h.
TEST(PdfCanvas, RoundedRectangleHasFourEdgesAndFourCorners) {
  OnePage page;
  page.Canvas().RoundRect(0, 0, 100, 50, 20, 10);
  const std::string content = page.Content();
  // Restarts the search one byte after each hit, so every occurrence of op is counted.
  auto count = [&content](const std::string& op) {
    size_t n = 0;
    for (size_t at = content.find(op); at != std::string::npos; at = content.find(op, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(" l\n"), 4u);
  EXPECT_EQ(count(" c\n"), 4u);
  // rfind at position 0 is a starts-with check.
  EXPECT_EQ(content.rfind("0 5 m\n", 0), 0u);
  EXPECT_EQ(content.substr(content.size() - 2), "h\n");
}

// A name never registered as an XObject is refused, and the message carries that name.
TEST(PdfCanvas, DrawingAnUnknownPictureIsRefused) {
  OnePage page;
  try {
    page.Canvas().DrawXObject("Img9", 0, 0, 10, 10);
    FAIL();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "DrawXObject: unknown Img9");
  }
}

}  // namespace

namespace {

// Weight 600 already counts as bold, and a nonzero italic selects an italic face. For faces with
// no match, the cases show pitchAndFamily 0x30 choosing the mono family and 0x21 the sans family.
// The size passed alongside becomes CurrentFontSize.
TEST(PdfCanvas, LogFontsChooseStyleAndPitch) {
  struct Case {
    const char* what;
    std::u16string face;
    int32_t weight;
    uint8_t italic;
    uint8_t pitchAndFamily;
    const char* family;
    bool bold;
    bool italicFace;
  };
  const Case cases[] = {
      {"bold from weight 700", u"Arial", 700, 0, 0x21, "Liberation Sans", true, false},
      {"semibold counts as bold", u"Times New Roman", 600, 1, 0x11, "Liberation Serif", true, true},
      {"unknown fixed-pitch face", u"Lucida Console", 400, 0, 0x30, "Liberation Mono", false, false},
      {"unknown variable-pitch face", u"Tahoma", 400, 0, 0x21, "Liberation Sans", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnePage page;
    TLogFont lf;
    lf.faceName = c.face;
    lf.weight = c.weight;
    lf.italic = c.italic;
    lf.pitchAndFamily = c.pitchAndFamily;
    auto* font = static_cast<TPdfFontTrueType*>(page.Canvas().SetFontFromLogFont(lf, 9));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face->family, c.family);
    EXPECT_EQ(font->face->bold, c.bold);
    EXPECT_EQ(font->face->italic, c.italicFace);
    EXPECT_EQ(page.Canvas().CurrentFontSize(), 9);
  }
}

// With fallback off, ∀ finds no glyph and counts 600 units, so at size 10 the width is 600 × 10 /
// 1000 = 6.0.
TEST(PdfCanvas, WithoutFallbackAMissingCharacterCountsSixHundred) {
  OnePage page;
  page.document.SetUseFontFallback(false);
  page.Canvas().SetFont("Arial", 10, 0);
  EXPECT_DOUBLE_EQ(page.Canvas().UnicodeTextWidth(std::u16string(u"\u2200")), 6.0);
}

TEST(PdfCanvas, PdfA1RefusesACharacterNoFontHas) {
  // The third constructor argument turns on PDF/A-1. Under it, a character that no font can draw
  // is not dropped: ShowText throws runtime_error with the message checked below.
  TPdfDocument document(false, 0, true);
  document.AddPage();
  document.Canvas().SetFont("Arial", 10, 0);
  std::u16string unknown;
  unknown += char16_t(0xDBFF);
  unknown += char16_t(0xDFFD);  // U+10FFFD, a private character of no font
  try {
    document.Canvas().ShowText(unknown);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "PDFA/1 expects font fallback to be enabled, and the required font is not available on this system");
  }
}

}  // namespace
