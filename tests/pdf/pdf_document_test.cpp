#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/test_folder.h"
#include "pdf/pdf.h"
#include "pdf/pdf_canvas.h"
#include "pdf/pdf_objects.h"
#include "referees.h"
#include "support/streams.h"
#include "support/text.h"

namespace {

using namespace pdf;

const double kFixedNow = support::EncodeDateDays(2026, 1, 15) + 0.5;

std::string Saved(TPdfDocument& document)
{
    support::TRawByteStringStream stream;
    document.SaveToStream(stream, kFixedNow);
    referees::ExpectAccepted(stream.DataString());
    return stream.DataString();
}

TEST(PdfDocument, OneRectangleIsTheGoldenFileByteForByte)
{
    TPdfDocument document;
    document.SetClock([] { return kFixedNow; });
    document.AddPage();
    document.Canvas().Rectangle(72, 72, 144, 36);
    document.Canvas().Stroke();
    const std::string golden = referees::ReadWhole(std::string(PDF_TEST_DATA) + "/golden/one_rectangle.pdf");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Saved(document), golden);
}

TEST(PdfDocument, ObjectsTableAndTrailerOfTheReportRoad)
{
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
    for (int n = 1; n < 8; ++n) {
        const size_t offset = std::stoul(file.substr(xref + 9 + 20 * n, 10));
        EXPECT_EQ(file.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }
    EXPECT_EQ(file.compare(file.size() - 6, 6, "%%EOF\n"), 0);
    EXPECT_EQ(file.find("/ID"), std::string::npos);
}

TEST(PdfDocument, PageSizeIsTheDefaultAtTheTimeOfAddPage)
{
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

TEST(PdfDocument, TheSystemCodePageIsTurkish)
{
    TPdfDocument document;
    EXPECT_EQ(document.CodePage(), 1254u);
    EXPECT_EQ(document.CharSet(), 162);
    EXPECT_EQ(document.ScreenLogPixels(), 96);
}

TEST(PdfDocument, SavingNeedsAPageAndHappensOnce)
{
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

TEST(PdfDocument, AFailedSaveLeavesThePreviousFileAsItWas)
{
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
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(PdfDocument, AStreamThatTakesNoMoreFailsTheSave)
{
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

TEST(PdfDocument, ReplacesTheTargetWithTheNewFile)
{
    test_folder::TempFolder folder("borvek-pdf");
    const std::string target = folder / "ÇİZELGE.pdf";
    test_folder::WriteFile(target, "old");
    TPdfDocument document;
    document.AddPage();
    ASSERT_TRUE(document.SaveToFile(target)) << document.LastError();
    EXPECT_EQ(referees::ReadWhole(target).rfind("%PDF-1.3\n", 0), 0u);
    EXPECT_TRUE(referees::Complaints(target).empty());
}

TEST(PdfDocument, DatesComeFromTheClock)
{
    TPdfDocument document;
    document.SetClock([] { return kFixedNow; });
    document.AddPage();
    const std::string file = Saved(document);
    EXPECT_NE(file.find("/CreationDate(D:20260115120000)/ModDate(D:20260115120000)"), std::string::npos);
    EXPECT_NEAR(document.CreationDate(), kFixedNow, 1e-6);
}

TEST(PdfDocument, HeaderFollowsTheVersion)
{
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

TEST(PdfDocument, OperationsOutOfTurnRaiseTheirNames)
{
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

}  // namespace
