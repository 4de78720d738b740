/*
 * Saves TPdfDocument objects and checks the bytes. The checks cover a byte-exact golden file, the
 * object table and trailer, page sizes taken at AddPage, headers per version and dates from an
 * injected clock. The save rules are tested too: a page is required, a document saves once, and
 * any failed save leaves the target as it was with no stray file. A second group writes pages to a
 * temporary file as they finish, from SaveToFileDirectBegin through SaveToFile, and compares its
 * objects with a document saved whole at the end. Saved files also go through the referees checks,
 * which run external PDF tools.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "core/test_folder.h"
#include "pdf/pdf.h"
#include "pdf/pdf_canvas.h"
#include "pdf/pdf_objects.h"
#include "pdf/pdf_outlines.h"
#include "referees.h"
#include "support/streams.h"
#include "support/text.h"

namespace {

using namespace pdf;

// A fixed moment, half a day past midnight, expressed as a day number. Injected as the clock, it
// makes dates and file bytes repeat from run to run.
const double kFixedNow = support::EncodeDateDays(2026, 1, 15) + 0.5;

// Saves with kFixedNow as the time and runs the referees checks on the bytes before returning
// them.
std::string Saved(TPdfDocument& document) {
  support::TRawByteStringStream stream;
  document.SaveToStream(stream, kFixedNow);
  referees::ExpectAccepted(stream.DataString());
  return stream.DataString();
}

// Any change in object order, number format or spacing breaks this byte-for-byte comparison with
// the stored file. ASSERT_FALSE on the golden bytes stops an unreadable file from comparing as
// empty.
TEST(PdfDocument, OneRectangleIsTheGoldenFileByteForByte) {
  TPdfDocument document;
  document.SetClock([] { return kFixedNow; });
  document.AddPage();
  document.Canvas().Rectangle(72, 72, 144, 36);
  document.Canvas().Stroke();
  const std::string golden = referees::ReadWhole(std::string(PDF_TEST_DATA) + "/golden/one_rectangle.pdf");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Saved(document), golden);
}

// Object numbers: 1 is the catalog, 2 the info and 3 the page tree, then each page is followed by
// its content stream (4,5 and 6,7). Two pages therefore give 8 table entries, counting the free
// entry 0.
TEST(PdfDocument, ObjectsTableAndTrailerOfTheReportRoad) {
  TPdfDocument document;
  document.SetClock([] { return kFixedNow; });
  document.AddPage();
  document.AddPage();
  const std::string file = Saved(document);
  EXPECT_EQ(file.rfind("%PDF-1.3\n1 0 obj\n<</Type/Catalog/PageLayout/SinglePage/Pages 3 0 R>>", 0), 0u);
  EXPECT_NE(file.find("3 0 obj\n<</Type/Pages/Kids[4 0 R 6 0 R]/Count 2>>\nendobj\n"), std::string::npos);
  EXPECT_NE(file.find("4 0 obj\n<</MediaBox[0 0 595 842]/Type/Page/Parent 3 0 R/Resources<</Font<<>>/XObject<<>>"
                      "/ProcSet[/PDF/Text/ImageC]>>/Contents 5 0 R>>"),
            std::string::npos);
  const size_t xref = file.find("xref\n0 8\n0000000000 65535 f \n");
  ASSERT_NE(xref, std::string::npos);
  const size_t trailer = file.find("trailer\n<</Size 8/Root 1 0 R/Info 2 0 R>>\nstartxref\n");
  ASSERT_NE(trailer, std::string::npos);
  // Every line of the table is 20 bytes and points at its object.
  EXPECT_EQ(trailer - xref - 9, 8u * 20);
  // Each entry is a 10-digit offset, a space, a 5-digit generation, a space, a type letter and two
  // end bytes: 20 bytes. xref+9 skips "xref\n0 8\n", so entry n starts at xref+9+20n.
  for (int n = 1; n < 8; ++n) {
    const size_t offset = std::stoul(file.substr(xref + 9 + 20 * n, 10));
    EXPECT_EQ(file.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
  }
  EXPECT_EQ(file.compare(file.size() - 6, 6, "%%EOF\n"), 0);
  // The output carries no /ID entry.
  EXPECT_EQ(file.find("/ID"), std::string::npos);
}

// Setting width and height directly reports psUserDefined. Changing the default after AddPage
// leaves that page's size alone, and A5 comes out as 419 × 595.
TEST(PdfDocument, PageSizeIsTheDefaultAtTheTimeOfAddPage) {
  TPdfDocument document;
  document.SetDefaultPageWidth(1190);
  document.SetDefaultPageHeight(842);
  EXPECT_EQ(document.DefaultPaperSize(), TPdfPaperSize::psUserDefined);
  document.AddPage();
  document.SetDefaultPaperSize(TPdfPaperSize::psA5);
  document.AddPage();
  const std::string file = Saved(document);
  EXPECT_NE(file.find("/MediaBox[0 0 1190 842]"), std::string::npos);
  EXPECT_NE(file.find("/MediaBox[0 0 419 595]"), std::string::npos);
}

// The code page, charset and screen resolution the document reports are those this build expects:
// 1254, 162 and 96.
TEST(PdfDocument, TheSystemCodePageIsTurkish) {
  TPdfDocument document;
  EXPECT_EQ(document.CodePage(), 1254u);
  EXPECT_EQ(document.CharSet(), 162);
  EXPECT_EQ(document.ScreenLogPixels(), 96);
}

// With no page, the error names GetPage, the operation that was refused, and no file is created at
// all.
TEST(PdfDocument, SavingNeedsAPageAndHappensOnce) {
  test_folder::TempFolder folder("borvek-pdf");
  TPdfDocument empty;
  EXPECT_FALSE(empty.SaveToFile(folder / "empty.pdf"));
  EXPECT_NE(empty.LastError().find("GetPage"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "empty.pdf"));

  TPdfDocument document;
  document.AddPage();
  ASSERT_TRUE(document.SaveToFile(folder / "a.pdf")) << document.LastError();
  const std::string first = referees::ReadWhole(folder / "a.pdf");
  // A saved document has handed its stream data to the file: a second save is refused
  // rather than writing objects without their bodies.
  EXPECT_FALSE(document.SaveToFile(folder / "b.pdf"));
  EXPECT_FALSE(document.LastError().empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "b.pdf"));
  EXPECT_EQ(referees::ReadWhole(folder / "a.pdf"), first);
}

// Three failures are tried: no page, a folder that does not exist, and a read-only folder. Each
// must leave the target's old bytes, and the error names the path it could not write.
TEST(PdfDocument, AFailedSaveLeavesThePreviousFileAsItWas) {
  test_folder::TempFolder folder("borvek-pdf");
  const std::string target = folder / "BORDRO.pdf";
  test_folder::WriteFile(target, "previous report");
  {
    TPdfDocument noPage;
    EXPECT_FALSE(noPage.SaveToFile(target));
  }
  EXPECT_EQ(referees::ReadWhole(target), "previous report");

  TPdfDocument document;
  document.AddPage();
  EXPECT_FALSE(document.SaveToFile(folder / "missing-folder/x.pdf"));
  EXPECT_NE(document.LastError().find("missing-folder/x.pdf"), std::string::npos);

  if (::geteuid() != 0) {  // root writes into read-only folders
    ::chmod(folder.path().c_str(), 0500);
    EXPECT_FALSE(document.SaveToFile(target));
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(referees::ReadWhole(target), "previous report");
  }
  // Nothing else is left behind in the folder.
  int files = 0;
  // Only BORDRO.pdf may remain; a temporary left beside the target would raise the count.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// Write returning 0 must make SaveToStream throw rather than finish as if saved. Which exception
// is thrown is not fixed by the test.
TEST(PdfDocument, AStreamThatTakesNoMoreFailsTheSave) {
  TPdfDocument document;
  document.AddPage();
  // Refuses every byte, as a full disk does.
  struct FullStream : support::TStream {
    void SetSize(int64_t) override {}
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, support::SeekOrigin) override { return 0; }
  } full;
  EXPECT_ANY_THROW(document.SaveToStream(full));
}

// The old content is replaced entirely, under a target name with non-ASCII letters: the file now
// starts with the PDF header and passes the checks.
TEST(PdfDocument, ReplacesTheTargetWithTheNewFile) {
  test_folder::TempFolder folder("borvek-pdf");
  const std::string target = folder / "ÇİZELGE.pdf";
  test_folder::WriteFile(target, "old");
  TPdfDocument document;
  document.AddPage();
  ASSERT_TRUE(document.SaveToFile(target)) << document.LastError();
  EXPECT_EQ(referees::ReadWhole(target).rfind("%PDF-1.3\n", 0), 0u);
  EXPECT_TRUE(referees::Complaints(target).empty());
}

// The info dates are written as D: followed by fourteen digits and no zone. The +0.5 of kFixedNow
// gives 120000, and CreationDate reads back the same day number.
TEST(PdfDocument, DatesComeFromTheClock) {
  TPdfDocument document;
  document.SetClock([] { return kFixedNow; });
  document.AddPage();
  const std::string file = Saved(document);
  EXPECT_NE(file.find("/CreationDate(D:20260115120000)/ModDate(D:20260115120000)"), std::string::npos);
  EXPECT_NEAR(document.CreationDate(), kFixedNow, 1e-6);
}

TEST(PdfDocument, HeaderFollowsTheVersion) {
  struct Case {
    TPdfVersion version;
    std::string header;
  };
  const Case cases[] = {
      {TPdfVersion::pdf13, "%PDF-1.3\n1 0 obj"},
      {TPdfVersion::pdf14, "%PDF-1.4\n%\xE4\xE5\xE6\xF0\n1 0 obj"},
      {TPdfVersion::pdf15, "%PDF-1.5\n%\xF1\xF2\xF3\xF4\n"},
      {TPdfVersion::pdf16, "%PDF-1.6\n%\xF5\xF6\xF7\xF8\n"},
  };
  for (const Case& c : cases) {
    TPdfDocument document;
    document.SetPdfVersion(c.version);
    document.AddPage();
    EXPECT_EQ(Saved(document).rfind(c.header, 0), 0u);
  }
}

// Direct-save steps called out of order raise EPdfInvalidOperation named after the step. End and
// PageFlush before any Begin are refused, and so is a second Begin on the same document.
TEST(PdfDocument, OperationsOutOfTurnRaiseTheirNames) {
  TPdfDocument document;
  try {
    document.SaveToStreamDirectEnd();
    FAIL();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "SaveToStreamDirectEnd");
  }
  try {
    document.SaveToStreamDirectPageFlush();
    FAIL();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "SaveToStreamDirectPageFlush");
  }
  document.AddPage();
  support::TRawByteStringStream stream;
  document.SaveToStreamDirectBegin(stream);
  try {
    document.SaveToStreamDirectBegin(stream);
    FAIL();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "SaveToStreamDirectBegin called twice");
  }
}

// The files in a folder but the one named.
std::vector<std::string> OtherFiles(const std::filesystem::path& folder, const std::string& name) {
  std::vector<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != name) others.push_back(entry.path().string());
  return others;
}

// Each call makes its own BT/ET block in Arial 12 at (72,700), so extracted text finds every
// string.
void DrawPageText(TPdfCanvas& canvas, const std::string& text) {
  canvas.BeginText();
  canvas.SetFont("Arial", 12, 0);
  canvas.MoveTextPoint(72, 700);
  canvas.ShowText(std::string_view(text));
  canvas.EndText();
}

// After SaveToFileDirectBegin, the pages go into one temporary file beside the target. Each
// AddPage writes the previous page and its content object there and drops both from Xref, while
// the target keeps its old bytes until SaveToFile completes. A title set after Begin must still
// reach the info dictionary, and for PDF/A-1 the XMP metadata as well.
TEST(PdfDocument, PagesGoIntoTheFileAsTheyAreFinished) {
  struct Case {
    const char* what;
    TPdfVersion version;
    bool pdfA1;
  };
  const Case cases[] = {
      {"PDF 1.3, as the reports write it", TPdfVersion::pdf13, false},
      {"PDF 1.5, with object and cross-reference streams", TPdfVersion::pdf15, false},
      {"PDF/A-1, its title given after the file was begun", TPdfVersion::pdf14, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_folder::TempFolder folder("borvek-pdf");
    const std::string name = "ÇİZELGE.pdf";
    const std::string target = folder / name;
    test_folder::WriteFile(target, "previous report");
    TPdfDocument document(false, 0, c.pdfA1);
    document.SetPdfVersion(c.version);
    ASSERT_TRUE(document.SaveToFileDirectBegin(target)) << document.LastError();
    document.SetInfoText("Title", "Ocak çizelgesi");
    const std::vector<std::string> temporary = OtherFiles(folder.path(), name);
    ASSERT_EQ(temporary.size(), 1u);
    // Holds the object number of the last page; the checks rely on its content stream taking the
    // next number.
    int previousPage = 0;
    size_t written = 0;
    for (int p = 1; p <= 3; ++p) {
      document.AddPage();
      if (previousPage > 0) {
        // The page before and its content are in the file, and have left memory.
        const std::string bytes = referees::ReadWhole(temporary[0]);
        EXPECT_NE(bytes.find("\n" + std::to_string(previousPage) + " 0 obj\n<</MediaBox"), std::string::npos);
        EXPECT_NE(bytes.find("\n" + std::to_string(previousPage + 1) + " 0 obj\n<</Length "), std::string::npos);
        EXPECT_EQ(document.Xref()->GetObject(previousPage), nullptr);
        EXPECT_EQ(document.Xref()->GetObject(previousPage + 1), nullptr);
        // The temporary file must grow with every page written to it.
        EXPECT_GT(bytes.size(), written);
        written = bytes.size();
      }
      previousPage = document.Canvas().GetPage()->ObjectNumber();
      DrawPageText(document.Canvas(), "Sayfa " + std::to_string(p) + " ağır iş");
    }
    EXPECT_EQ(document.PageCount(), 3);
    EXPECT_EQ(referees::ReadWhole(target), "previous report");
    ASSERT_TRUE(document.SaveToFile(target)) << document.LastError();
    // Once SaveToFile completes, the temporary file is gone and only the target remains.
    EXPECT_TRUE(OtherFiles(folder.path(), name).empty());
    for (const std::string& complaint : referees::Complaints(target)) ADD_FAILURE() << complaint;
    const std::string text = referees::Text(target);
    for (int p = 1; p <= 3; ++p)
      EXPECT_NE(text.find("Sayfa " + std::to_string(p) + " ağır iş"), std::string::npos) << text;
    EXPECT_NE(referees::Run({"pdfinfo", target}).out.find("Ocak çizelgesi"), std::string::npos);
    // PDF/A-1 also carries the title in XMP metadata, as an rdf:li entry.
    if (c.pdfA1) {
      EXPECT_NE(referees::ReadWhole(target).find(">Ocak çizelgesi</rdf:li>"), std::string::npos);
    }
  }
}

// Objects by number ("n 0 obj" ... "endobj"), the size of the table and the trailer's dictionary.
struct FileObjects {
  // Maps each object number to the text between its "n 0 obj" line and endobj. A later object with
  // the same number replaces the earlier one.
  std::map<int, std::string> objects;
  // The table's first line with its leading newline, such as "\nxref\n0 8", so the entry count is
  // compared.
  std::string table;
  // From "trailer" up to, but not including, the newline before startxref.
  std::string trailer;
};

// Reads only the last classic table, found with rfind, and checks each of its offsets as it goes.
// A file without "\nxref\n" leaves table empty and skips those checks. xref+8 skips "\nxref\n0 "
// to reach the count, and entries skips the table line and its newline.
FileObjects ObjectsOf(const std::string& file) {
  FileObjects f;
  const std::regex start("\n(\\d+) 0 obj\n");
  for (auto it = std::sregex_iterator(file.begin(), file.end(), start); it != std::sregex_iterator(); ++it) {
    const size_t body = static_cast<size_t>(it->position()) + it->length();
    f.objects[std::stoi((*it)[1])] = file.substr(body, file.find("\nendobj\n", body) - body);
  }
  const size_t xref = file.rfind("\nxref\n");
  if (xref != std::string::npos) {
    f.table = file.substr(xref, file.find('\n', xref + 6) - xref);
    // Every entry (20 bytes each, after "\nxref\n0 count\n") points at its own object.
    const int count = std::stoi(file.substr(xref + 8));
    const size_t entries = xref + f.table.size() + 1;
    for (int n = 1; n < count; ++n) {
      const size_t offset = std::stoul(file.substr(entries + 20 * n, 10));
      EXPECT_EQ(file.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }
  }
  const size_t trailer = file.rfind("trailer\n");
  if (trailer != std::string::npos) f.trailer = file.substr(trailer, file.find("\nstartxref", trailer) - trailer);
  return f;
}

TEST(PdfDocument, AFileWrittenPageByPageHoldsTheObjectsOfOneWrittenAtTheEnd) {
  // Fonts, a picture shared by the pages, outlines, and a link whose bookmark comes two pages
  // later: written as the pages are finished, every object keeps its number and its bytes.
  auto make = [](TPdfDocument& document, const std::function<void()>& begin) {
    document.SetClock([] { return kFixedNow; });
    begin();
    TPdfBitmap picture;
    picture.width = picture.height = 2;
    // Two by two pixels of three bytes each. The same bitmap and box are passed on every page.
    picture.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    for (int p = 1; p <= 3; ++p) {
      document.AddPage();
      DrawPageText(document.Canvas(), "Bölüm " + std::to_string(p) + ": İş ve ğ");
      document.CreateOutline("Bölüm " + std::to_string(p), 0, 780);
      const TPdfBox box{400, 400, 50, 50};
      document.CreateOrGetImage(picture, &box);
      // The link on page 1 names a bookmark created only on page 3, after page 1 has left memory
      // in the direct case.
      if (p == 1) document.CreateLink(TPdfBox{72, 690, 100, 20}, "son");
      if (p == 3) document.CreateBookMark("son", 700);
    }
  };
  // Both documents are built with the same constructor argument and the same steps, so they differ
  // only in how they are saved.
  TPdfDocument atTheEnd(true);
  make(atTheEnd, [] {});
  support::TRawByteStringStream stream;
  atTheEnd.SaveToStream(stream);
  const FileObjects expected = ObjectsOf(stream.DataString());

  test_folder::TempFolder folder("borvek-pdf");
  const std::string path = folder / "rehber.pdf";
  TPdfDocument direct(true);
  make(direct, [&] { ASSERT_TRUE(direct.SaveToFileDirectBegin(path)) << direct.LastError(); });
  ASSERT_TRUE(direct.SaveToFile(path)) << direct.LastError();
  const std::string file = referees::ReadWhole(path);
  const FileObjects written = ObjectsOf(file);

  EXPECT_GT(expected.objects.size(), 20u);
  // Every object keeps its number and its bytes, and the table size and the trailer match as well.
  EXPECT_EQ(written.objects, expected.objects);
  EXPECT_EQ(written.table, expected.table);
  EXPECT_EQ(written.trailer, expected.trailer);
  // The pages came first in the file, the catalog after them.
  EXPECT_LT(file.find("<</MediaBox"), file.find("\n1 0 obj\n"));
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
}

// Two cases end a direct save early. In the first, a 2048-byte file-size limit with SIGXFSZ
// ignored makes writes fail with EFBIG instead of ending the process, and the limit is restored
// right after SaveToFile. In the second, the document is destroyed before SaveToFile. Either way,
// the target keeps its old bytes and no temporary file remains.
TEST(PdfDocument, AFileLeftUnfinishedNeverReplacesThePreviousOne) {
  struct Case {
    const char* what;
    bool fileTooLarge;  // else: the document is freed before SaveToFile
  };
  const Case cases[] = {{"a page cannot be written: the disk takes no more", true},
                        {"the document is freed before it is completed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_folder::TempFolder folder("borvek-pdf");
    const std::string target = folder / "BORDRO.pdf";
    test_folder::WriteFile(target, "previous report");
    {
      TPdfDocument document;
      ASSERT_TRUE(document.SaveToFileDirectBegin(target)) << document.LastError();
      rlimit before{};
      ::getrlimit(RLIMIT_FSIZE, &before);
      if (c.fileTooLarge) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = 2048;
        ::setrlimit(RLIMIT_FSIZE, &small);
      }
      for (int p = 1; p <= 4; ++p) {
        document.AddPage();
        // Forty lines on each of four pages make the file outgrow the 2048-byte limit.
        for (int line = 0; line < 40; ++line)
          DrawPageText(document.Canvas(), std::to_string(p * 1000 + line * 7919) + " Öğretim Üyesi");
      }
      if (c.fileTooLarge) {
        const bool saved = document.SaveToFile(target);
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_FALSE(saved);
        EXPECT_EQ(document.LastErrorNumber(), EFBIG);
        // The message starts with the target path and a colon.
        EXPECT_EQ(document.LastError().rfind(target + ": ", 0), 0u) << document.LastError();
      }
    }
    EXPECT_EQ(referees::ReadWhole(target), "previous report");
    EXPECT_TRUE(OtherFiles(folder.path(), "BORDRO.pdf").empty());
  }
}

}  // namespace
