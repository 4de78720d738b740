// Files as the reports make them, judged by qpdf, poppler and MuPDF.
#include <gtest/gtest.h>

#include <string>

#include "core/test_folder.h"
#include "pdf/pdf.h"
#include "referees.h"

namespace {

using namespace pdf;

// Turkish letters outside ASCII in both cases; each takes two bytes in UTF-8.
const char kTurkish[] = "ğĞıİşŞçÇöÖüÜ";

TEST(PdfReferees, TurkishTextReadsBackInEveryFamilyAndStyle) {
  test_folder::TempFolder folder("borvek-pdf");
  // Three families times four style sets make twelve separate documents, each saved and judged on
  // its own.
  for (const char* family : {"Arial", "Times New Roman", "Courier New"}) {
    for (int style : {0, fsBold, fsItalic, fsBold | fsItalic}) {
      const std::string what = std::string(family) + " style " + std::to_string(style);
      SCOPED_TRACE(what);
      TPdfDocument document;
      document.AddPage();
      TPdfCanvas& canvas = document.Canvas();
      canvas.BeginText();
      canvas.SetFont(family, 14, style);
      canvas.MoveTextPoint(72, 700);
      canvas.ShowText(std::string_view(kTurkish));
      canvas.EndText();
      const std::string path = folder / "text.pdf";
      ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
      for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
      // The loop below strips trailing newlines and form feeds, which extraction may add after the
      // page, before comparing.
      std::string text = referees::Text(path);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) text.pop_back();
      EXPECT_EQ(text, kTurkish);
      const auto fonts = referees::Fonts(path);
      // Each document must list exactly two fonts, both embedded and subset.
      ASSERT_EQ(fonts.size(), 2u);
      for (const auto& font : fonts) {
        SCOPED_TRACE(font.name);
        EXPECT_TRUE(font.embedded);
        EXPECT_TRUE(font.subset);
      }
    }
  }
}

TEST(PdfReferees, AnyTextAndNamesGiveAValidFile) {
  test_folder::TempFolder folder("borvek-pdf");
  TPdfDocument document;
  document.AddPage();
  TPdfCanvas& canvas = document.Canvas();
  std::u16string everything;
  // Code points 0 to 0x5FF in steps of 7 give 220 characters, control codes and 0 included. The
  // next line adds lone surrogates, a valid surrogate pair, the string delimiters, a backslash and
  // 0xFFFF.
  for (char32_t c = 0; c < 0x600; c += 7) everything.push_back(static_cast<char16_t>(c));
  everything += u"\xD800\xDC00\xDFFF\xD83D\xDE00()\\\xFFFF";
  canvas.BeginText();
  canvas.SetFont("Arial", 10, 0);
  canvas.MoveTextPoint(20, 800);
  canvas.ShowText(everything);
  // The font name carries parentheses, a slash and blanks, which must be escaped wherever the name
  // is written.
  canvas.SetFont("Wingdings (bad) / name", 10, fsBold | fsUnderline);
  canvas.ShowText(everything, true);
  canvas.EndText();
  // The title holds a 0xFF byte that is not valid UTF-8 and a control byte; with the length 16 it
  // also holds the literal's terminating zero.
  document.SetInfoText("Title", std::string("Başlık (\\) \xFF\x01", 16));
  document.SetInfoText("Author", "€ ı");
  const std::string path = folder / "any.pdf";
  ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
}

TEST(PdfReferees, ATableOfTextLinesAndShadingOverTwoPages) {
  test_folder::TempFolder folder("borvek-pdf");
  TPdfDocument document;
  for (int p = 0; p < 2; ++p) {
    // The paper size is set before AddPage, so the first page is A4 and the second A3.
    document.SetDefaultPaperSize(p ? TPdfPaperSize::psA3 : TPdfPaperSize::psA4);
    document.AddPage();
    TPdfCanvas& c = document.Canvas();
    c.SetRGBFillColor(0xDDDDDD);
    c.Rectangle(40, 700, 500, 20);
    c.Fill();
    c.SetLineWidth(0.5);
    c.SetRGBStrokeColor(0);
    for (int row = 0; row < 10; ++row) {
      // Ten rules 20 points apart going down from 700, each with a line of text 6 points above it.
      c.MoveTo(40, 700 - row * 20);
      c.LineTo(540, 700 - row * 20);
      c.Stroke();
      c.SetRGBFillColor(0);
      c.BeginText();
      // Rows alternate Arial and Times New Roman, and rows 0, 3, 6 and 9 are bold.
      c.SetFont(row % 2 ? "Times New Roman" : "Arial", 9, row % 3 == 0 ? fsBold : 0);
      c.MoveTextPoint(45, 706 - row * 20);
      c.ShowText(std::string_view("Öğr. Gör. İsmail Şahin  12.345,67 ₺"));
      c.EndText();
    }
  }
  const std::string path = folder / "table.pdf";
  ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
  EXPECT_NE(referees::Text(path).find("Öğr. Gör. İsmail Şahin"), std::string::npos);
}

}  // namespace
