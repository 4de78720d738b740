// The switches the reports leave off still make files every reader takes.
#include <gtest/gtest.h>

#include <string>

#include "core/test_folder.h"
#include "pdf/pdf_outlines.h"
#include "pdf_test_support.h"
#include "referees.h"

namespace {

using namespace pdf;

// Draws a stroked square and one line of Arial text, so each page has a path, a font and text.
void DrawSomething(TPdfCanvas& canvas, const char* text) {
  canvas.Rectangle(50, 50, 100, 100);
  canvas.Stroke();
  canvas.BeginText();
  canvas.SetFont("Arial", 12, 0);
  canvas.MoveTextPoint(60, 700);
  canvas.ShowText(std::string_view(text));
  canvas.EndText();
}

// Saves into a fresh temporary folder and reports each referee complaint as a failure; when asked,
// it also returns the raw file and the referees' uncompressed view of it.
void ExpectClean(TPdfDocument& document, const std::string& name, std::string* file = nullptr,
                 std::string* decoded = nullptr) {
  test_folder::TempFolder folder("borvek-pdf");
  const std::string path = folder / name;
  ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
  if (file) *file = referees::ReadWhole(path);
  if (decoded) *decoded = referees::Uncompressed(path);
}

TEST(PdfSwitches, OutlinesBookmarksAndLinks) {
  TPdfDocument document(true);
  document.AddPage();
  DrawSomething(document.Canvas(), "Bölüm 1");
  document.CreateLink(TPdfBox{50, 50, 100, 20}, "ikinci");  // waits for its bookmark
  // Four entries are created in all, which the Count 4 check below expects.
  ASSERT_NE(document.CreateOutline("Bölüm 1", 0, 800), nullptr);
  document.CreateOutline("1.1", 1, 700);
  document.CreateOutline("1.2", 1, 600);
  document.AddPage();
  // Defining ikinci on page 2 resolves the link made on page 1 before the bookmark existed.
  document.CreateBookMark("ikinci", 800);
  document.CreateOutline("Bölüm 2", 0, 800);
  document.CreateLink(TPdfBox{50, 80, 100, 20}, "ikinci");
  try {
    // A second bookmark with the same name throws, and so does an empty name.
    document.CreateBookMark("ikinci", 10);
    FAIL();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "Duplicated or void bookmark name \"ikinci\"");
  }
  EXPECT_THROW(document.CreateBookMark("", 10), EPdfInvalidValue);
  std::string file;
  ExpectClean(document, "outlines.pdf", &file);
  EXPECT_NE(file.find("/Outlines "), std::string::npos);
  EXPECT_NE(file.find("/Type/Outlines/Count 4/First "), std::string::npos);
  EXPECT_NE(file.find("/Title(1.2)/Dest["), std::string::npos);
  // The link box {50, 50, 100, 20} is x, y, width, height and is written as the corners 50 50 150
  // 70; /F 4 is the print flag.
  EXPECT_NE(file.find("/Subtype/Link/F 4/Rect[50 50 150 70]/Dest["), std::string::npos);
}

TEST(PdfSwitches, DestinationsRefuseZoomsOutsideTheViewersRange) {
  TPdfDocument document;
  document.AddPage();
  TPdfDestination destination(&document, document.Canvas().GetPage());
  // Zooms below zero or above 10 are refused, and a destination needs both a document and a page.
  EXPECT_THROW(destination.SetZoom(-0.5), EPdfInvalidValue);
  try {
    destination.SetZoom(11);
    FAIL();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "Zoom>10");
  }
  EXPECT_THROW(TPdfDestination(nullptr, nullptr), EPdfInvalidOperation);
}

TEST(PdfSwitches, PdfA1CarriesItsProfileMetadataAndIdentifier) {
  // With the third constructor argument set, the file must start at version 1.4 and carry an sRGB
  // output intent, marked content, XMP identification, an identity CID map and a file identifier.
  TPdfDocument document(false, 0, true);
  document.SetInfoText("Title", "Bordro");
  document.AddPage();
  DrawSomething(document.Canvas(), "ğĞıİşŞ");
  std::string file;
  ExpectClean(document, "pdfa.pdf", &file);
  EXPECT_EQ(file.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_NE(file.find("/S/GTS_PDFA1/OutputConditionIdentifier(sRGB)"), std::string::npos);
  EXPECT_NE(file.find("/MarkInfo <</Marked true>>"), std::string::npos);
  EXPECT_NE(file.find("<pdfaid:part>1</pdfaid:part>"), std::string::npos);
  EXPECT_NE(file.find("/CIDToGIDMap/Identity"), std::string::npos);
  EXPECT_NE(file.find("/ID[<"), std::string::npos);
}

// An encryption hook that counts calls instead of changing bytes, so the saved file stays readable
// to the referees.
class CountingEncryption : public TPdfEncryption {
 public:
  explicit CountingEncryption(int* calls) : calls_(calls) {}
  // The test expects Prepare to run once, from the document constructor.
  void Prepare(TPdfDocument&) override { ++prepared; }
  // Each encoded object must have a positive number; the count goes through a pointer because the
  // hook itself is moved into the document.
  void Encode(int objectNumber, int, uint8_t*, size_t) override {
    EXPECT_GT(objectNumber, 0);
    ++*calls_;
  }
  int prepared = 0;

 private:
  int* calls_;
};

TEST(PdfSwitches, EncryptionIsHookedButNeverWithPdfA1) {
  int calls = 0;
  auto encryption = std::make_unique<CountingEncryption>(&calls);
  CountingEncryption* hook = encryption.get();
  TPdfDocument document(false, 0, false, std::move(encryption));
  // hook stays valid while the document holds the moved unique_ptr.
  EXPECT_EQ(hook->prepared, 1);
  document.AddPage();
  DrawSomething(document.Canvas(), "Ağ");
  std::string file;
  ExpectClean(document, "hooked.pdf", &file);  // the hook leaves the bytes as they are
  // More than three objects must pass through Encode, and an identifier must still be written.
  EXPECT_GT(calls, 3);
  EXPECT_NE(file.find("/ID[<"), std::string::npos);
  try {
    // Asking for PDF/A-1 together with encryption throws from the constructor.
    TPdfDocument refused(false, 0, true, std::make_unique<CountingEncryption>(&calls));
    FAIL();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "PDF/A-1 not allowed when encryption is enabled");
  }
}

TEST(PdfSwitches, OptionalContentRaisesTheVersion) {
  TPdfDocument document;
  // Turning on optional content makes the file version 1.5; the OCProperties entries are checked
  // in the uncompressed view.
  document.SetUseOptionalContent(true);
  document.AddPage();
  DrawSomething(document.Canvas(), "katman");
  std::string file, decoded;
  ExpectClean(document, "layers.pdf", &file, &decoded);
  EXPECT_EQ(file.rfind("%PDF-1.5\n", 0), 0u);
  EXPECT_NE(decoded.find("/OCProperties"), std::string::npos);
  EXPECT_NE(decoded.find("/BaseState /ON"), std::string::npos);
  EXPECT_NE(decoded.find("/ListMode /AllPages"), std::string::npos);
}

TEST(PdfSwitches, ObjectAndCrossReferenceStreams) {
  TPdfDocument document;
  // At 1.5, objects go into object streams and the table into a cross-reference stream, so no
  // classic trailer keyword may appear.
  document.SetPdfVersion(TPdfVersion::pdf15);
  for (int p = 0; p < 3; ++p) {
    document.AddPage();
    DrawSomething(document.Canvas(), "Sayfa ş");
  }
  std::string file;
  ExpectClean(document, "streams.pdf", &file);
  EXPECT_NE(file.find("/Type/ObjStm/N "), std::string::npos);
  EXPECT_NE(file.find("/Type/XRef/Size "), std::string::npos);
  EXPECT_EQ(file.find("\ntrailer\n"), std::string::npos);
}

TEST(PdfSwitches, PagesFlushedWhileDrawing) {
  test_folder::TempFolder folder("borvek-pdf");
  TPdfDocument document;
  support::TRawByteStringStream stream;
  document.AddPage();
  document.SaveToStreamDirectBegin(stream);
  DrawSomething(document.Canvas(), "Bir");
  document.SaveToStreamDirectPageFlush(true);
  const size_t afterFirst = stream.DataString().size();
  // "%PDF-1.x" and its newline take 9 bytes, so more than that after the first flush shows page
  // data went out before the second page was drawn.
  EXPECT_GT(afterFirst, 9u);
  document.AddPage();
  DrawSomething(document.Canvas(), "İki ğ");
  document.SaveToStreamDirectPageFlush(true);
  document.SaveToStreamDirectEnd();
  const std::string path = folder / "flushed.pdf";
  // The streamed bytes are written to a file so the referees can judge and read them.
  test_folder::WriteFile(path, stream.DataString());
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
  EXPECT_NE(referees::Text(path).find("İki ğ"), std::string::npos);
}

}  // namespace
