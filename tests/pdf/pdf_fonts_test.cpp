/*
 * Saves small one-page documents and inspects the font objects in the file text. The checks cover
 * the simple TrueType font's /FirstChar, /LastChar and /Widths, and the Type0 companion's
 * ToUnicode map, /W and /DW. They also cover subset tags, embedded font files, and which fonts a
 * page declares. Widths are compared with TFontMeasure and with the advances the cases write out.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/test_folder.h"

#include "pdf/pdf_fonts.h"
#include "pdf_test_support.h"

namespace {

using namespace pdf;
using pdf_test::OnePage;

// The object whose dictionary starts with the given text.
std::string ObjectStartingWith(const std::string& file, const std::string& start) {
  // Returns the text from the marker up to endobj, or an empty string when the marker does not
  // occur.
  const size_t at = file.find(start);
  if (at == std::string::npos) return {};
  return file.substr(at, file.find("endobj", at) - at);
}

// The range runs only from the lowest code shown to the highest: 32 (space) through 97 ('a').
// Codes in between that were never shown get width 0.
TEST(PdfFonts, WinAnsiWidthsCoverExactlyTheUsedRange) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, 0);
  page.Canvas().ShowText(std::string_view("A a"));
  const std::string file = page.Saved();
  // Blank 278, A 667, a 556 (Arial's own advances), unused codes 0.
  std::string widths = "/FirstChar 32/LastChar 97/Widths [278 ";
  for (int code = 33; code < 65; ++code) widths += "0 ";
  widths += "667 ";
  for (int code = 66; code < 97; ++code) widths += "0 ";
  widths += "556 ]";
  EXPECT_NE(file.find(widths), std::string::npos) << file.substr(0, 2000);
}

TEST(PdfFonts, WidthsOfHighCodesAreThoseOfTheirWindows1252Characters) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, 0);
  // Codes take the widths of their Windows-1252 characters, as the equalities show: Þ is 667 and ý
  // is 500.
  auto* font = static_cast<TPdfFontTrueType*>(page.Canvas().CurrentFont());
  // Codes where 1252 and 1254 differ: 0xD0 is Ð in 1252 (Ğ in 1254), 0xFD ý (ı), 0xDE Þ (Ş).
  EXPECT_EQ(font->GetAnsiCharWidth(0xD0), TFontMeasure("Arial").CharWidth(U'Ð'));
  EXPECT_EQ(font->GetAnsiCharWidth(0xFD), TFontMeasure("Arial").CharWidth(U'ý'));
  EXPECT_EQ(font->GetAnsiCharWidth(0xDE), TFontMeasure("Arial").CharWidth(U'Þ'));
  EXPECT_EQ(font->GetAnsiCharWidth(0xDE), 667);
  EXPECT_EQ(font->GetAnsiCharWidth(0xFD), 500);
}

// Three calls showing ş, ş, Ş use two distinct characters, so the ToUnicode map has exactly 2
// bfchar entries of glyph to code. In /W, the pair with the lower glyph id comes first, which
// decides the expected order.
TEST(PdfFonts, TheCompanionListsEachCharacterOnce) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, 0);
  for (int i = 0; i < 3; ++i) page.Canvas().ShowText(std::string_view("şşŞ"));
  auto* font = static_cast<TPdfFontTrueType*>(page.Canvas().CurrentFont())->winAnsiFont;
  const uint16_t s = font->face->GlyphOf(U'ş'), S = font->face->GlyphOf(U'Ş');
  const std::string file = page.Saved();
  const std::string map = ObjectStartingWith(file, "/CIDInit");
  ASSERT_FALSE(map.empty());
  EXPECT_NE(map.find("1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n2 beginbfchar\n"), std::string::npos);
  char line[32];
  std::snprintf(line, sizeof line, "<%04X> <015F>\n", s);
  EXPECT_NE(map.find(line), std::string::npos);
  std::snprintf(line, sizeof line, "<%04X> <015E>\n", S);
  EXPECT_NE(map.find(line), std::string::npos);
  EXPECT_NE(map.find("/Registry (F1+0)"), std::string::npos);
  // Widths of the companion: glyph [width] per character, Arial ş 500 and Ş 667.
  const std::string w = S < s ? std::to_string(S) + "[667]" + std::to_string(s) + "[500]"
                              : std::to_string(s) + "[500]" + std::to_string(S) + "[667]";
  EXPECT_NE(file.find("/W [" + w + "]"), std::string::npos);
  // DW 278 is the width given to any glyph not listed in /W.
  EXPECT_NE(file.find("/CIDSystemInfo<</Supplement 0/Ordering(Identity)/Registry(Adobe)>>/DW 278"), std::string::npos);
}

// Cyrillic 0x410–0x44F gives 64 letters, and Greek 0x391–0x3C9 without 0x3A2 gives 56, so there
// are 120 companion characters. bfchar blocks hold at most 99, so the map has one block of 99 and
// one of used − 99.
TEST(PdfFonts, ManyCharactersGoInBlocksOfNinetyNine) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, 0);
  std::u16string letters;  // Cyrillic and Greek: outside Windows-1252, inside Arial
  for (char16_t c = 0x0410; c <= 0x044F; ++c) letters.push_back(c);
  for (char16_t c = 0x0391; c <= 0x03C9; ++c)
    if (c != 0x03A2) letters.push_back(c);
  page.Canvas().ShowText(letters);
  const std::string file = page.Saved();
  auto* font = static_cast<TPdfFontTrueType*>(page.Canvas().CurrentFont())->winAnsiFont;
  const size_t used = font->usedWide.size();
  ASSERT_GT(used, 99u);
  EXPECT_NE(file.find("99 beginbfchar\n"), std::string::npos);
  EXPECT_NE(file.find(std::to_string(used - 99) + " beginbfchar\n"), std::string::npos);
}

// Every code shown in Courier gets 600 and unused codes get 0. The companion relies on DW 600
// alone and writes no /W array.
TEST(PdfFonts, AFixedPitchFamilyHasOneWidthAndNoWArray) {
  OnePage page;
  page.Canvas().SetFont("Courier New", 10, 0);
  page.Canvas().ShowText(std::string_view("iW ğ"));
  const std::string file = page.Saved();
  EXPECT_NE(file.find("/Widths [600 0 0 0 "), std::string::npos);
  EXPECT_NE(file.find("/DW 600/FontDescriptor"), std::string::npos);
  EXPECT_EQ(file.find("/W ["), std::string::npos);
}

// The six capital letters form the subset tag. The same tag must appear on the simple font, the
// Type0 companion and the descriptor's FontName.
TEST(PdfFonts, EmbeddedSubsetNamesItsFile) {
  OnePage page;
  page.Canvas().SetFont("Arial", 10, fsBold);
  page.Canvas().ShowText(std::string_view("Ağ"));
  const std::string file = page.Saved();
  const std::regex name("/BaseFont/([A-Z]{6})\\+LiberationSans-Bold/Subtype/TrueType");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(file, m, name));
  const std::string tag = m[1];
  EXPECT_NE(file.find("/BaseFont/" + tag + "+LiberationSans-Bold/Subtype/Type0/Encoding/Identity-H"),
            std::string::npos);
  EXPECT_NE(file.find("/FontName/" + tag + "+LiberationSans-Bold/Ascent"), std::string::npos);
  EXPECT_NE(file.find("/FontFile2 "), std::string::npos);
  EXPECT_NE(file.find("/Length1 "), std::string::npos);
  EXPECT_NE(file.find("/CapHeight 666"), std::string::npos);
  EXPECT_NE(file.find("/StemV 87/Flags 32/FontBBox["), std::string::npos);
}

// Two saves of the same text must match byte for byte, subset tags and embedded font data
// included.
TEST(PdfFonts, TheSameTextGivesTheSameFileEveryTime) {
  auto make = [] {
    OnePage page;
    page.Canvas().SetFont("Times New Roman", 10, fsItalic);
    page.Canvas().ShowText(std::string_view("Ağır İş"));
    return page.Saved();
  };
  EXPECT_EQ(make(), make());
}

TEST(PdfFonts, OnlyFontsThatDrawAreOnThePageAndEveryFontIsComplete) {
  // Text without a single Windows-1252 character draws only through a Unicode companion: the
  // plain font it was chosen in is neither declared on the page nor left without widths.
  struct Case {
    const char* what;
    std::string text;
    bool pdfA1;
    const char* family;  // of the font that draws
  };
  const Case cases[] = {
      {"Turkish letters only", "ğışİĞŞ", false, "LiberationSans"},
      {"Turkish letters only, PDF/A-1", "ğışİĞŞ", true, "LiberationSans"},
      {"a sign only a fallback font has", "\u2200\u2203", false, "DejaVuSans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_folder::TempFolder folder("borvek-pdf");
    TPdfDocument document(false, 0, c.pdfA1);
    document.AddPage();
    TPdfCanvas& canvas = document.Canvas();
    canvas.BeginText();
    canvas.SetFont("Arial", 12, 0);
    canvas.MoveTextPoint(72, 700);
    canvas.ShowText(std::string_view(c.text));
    canvas.EndText();
    const std::string path = folder / "letters.pdf";
    ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
    for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
    EXPECT_NE(referees::Text(path).find(c.text), std::string::npos);
    const auto fonts = referees::Fonts(path);
    // Exactly one font draws, and it is a CID TrueType companion. Its name shows the family that
    // supplied the glyphs.
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].type, "CID TrueType");
    EXPECT_NE(fonts[0].name.find(c.family), std::string::npos) << fonts[0].name;
    const std::string file = referees::ReadWhole(path);
    const size_t resources = file.find("/Resources<</Font<<");
    ASSERT_NE(resources, std::string::npos);
    // +19 skips "/Resources<</Font<<". The page must declare exactly one /Fn entry, the font that
    // draws.
    const std::string declared = file.substr(resources + 19, file.find(">>", resources) - resources - 19);
    EXPECT_TRUE(std::regex_match(declared, std::regex("/F\\d+ \\d+ 0 R"))) << declared;
    // Every simple font written, drawing or not, carries its widths.
    size_t simple = 0;
    // Walks every simple TrueType dictionary in the file, counting each, and takes its text from
    // the nearest " obj\n" before it to the next endobj.
    for (size_t at = file.find("/Subtype/TrueType"); at != std::string::npos;
         at = file.find("/Subtype/TrueType", at + 1), ++simple) {
      const size_t begin = file.rfind(" obj\n", at), end = file.find("endobj", at);
      const std::string dictionary = file.substr(begin, end - begin);
      for (const char* key : {"/FirstChar ", "/LastChar ", "/Widths "})
        EXPECT_NE(dictionary.find(key), std::string::npos) << key << " in " << dictionary;
    }
    EXPECT_GE(simple, 1u);
  }
}

// With SetEmbedWholeTrueType, the name carries no subset tag, and /Length1, the size of the font
// program, is above 100000 bytes.
TEST(PdfFonts, WholeFontWhenAsked) {
  OnePage page;
  page.document.SetEmbedWholeTrueType(true);
  page.Canvas().SetFont("Arial", 10, 0);
  page.Canvas().ShowText(std::string_view("A"));
  const std::string file = page.Saved();
  EXPECT_NE(file.find("/BaseFont/LiberationSans/Subtype/TrueType"), std::string::npos);
  const std::regex length1("/Length1 (\\d+)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(file, m, length1));
  EXPECT_GT(std::stoi(m[1]), 100000);
}

}  // namespace
