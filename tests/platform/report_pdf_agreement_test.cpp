// What the clerk sees in the preview is what the PDF file shows: the first and the last page of
// each report, replayed onto an image at 96 dpi and rasterised from the saved PDF by pdftoppm at
// 96 dpi, differ in under half a percent of their pixels once a one-pixel shift of an edge is
// allowed.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/test_folder.h"
#include "pdf/referees.h"
#include "platform/metafile_painter.h"
#include "platform_test_support.h"
#include "report/report_fixture.h"
#include "report/report_pdf.h"

namespace {

constexpr int kTolerance = 40;  // per channel, out of 255

bool Close(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// True when some pixel of `other` within one pixel of (x, y) is close to a's pixel there.
bool MatchedNearby(const QImage& a, const QImage& other, int x, int y) {
  const QRgb p = a.pixel(x, y);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= other.width() || ny >= other.height()) continue;
      if (Close(p, other.pixel(nx, ny))) return true;
    }
  }
  return false;
}

struct Difference {
  long differing = 0;
  long total = 0;
  double Share() const { return total ? static_cast<double>(differing) / total : 1.0; }
};

Difference Compare(const QImage& preview, const QImage& pdf) {
  Difference d;
  const int w = std::min(preview.width(), pdf.width());
  const int h = std::min(preview.height(), pdf.height());
  d.total = static_cast<long>(w) * h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (Close(preview.pixel(x, y), pdf.pixel(x, y))) continue;
      if (!MatchedNearby(preview, pdf, x, y) || !MatchedNearby(pdf, preview, x, y)) ++d.differing;
    }
  }
  return d;
}

TEST(ReportPdfAgreement, PreviewAndPdfOfFirstAndLastPagesAgree) {
  platform::testing::App();
  test_folder::TempFolder folder("borvek-agreement");
  auto rows = report_fixture::Many(70);
  rows[2].Set("Ucrettoplami", "0.00");
  rows[2].Set("Netelegecen", "0.00");
  rows[3].Set("Kontrol", "UYARI:İ:7 izinli; telafi 12 günü 2 saat, bir satıra sığmayacak kadar uzun bir açıklama");
  const report::ReportInput input = report_fixture::Input(rows);
  for (report::ReportKind kind :
       {report::ReportKind::Schedule, report::ReportKind::Payroll, report::ReportKind::BankList}) {
    SCOPED_TRACE(report::MemberOf(kind).pdfFileName);
    const report::PreparedReport prepared = report::PrepareReport(kind, input);
    ASSERT_GE(prepared.PageCount(), 2);
    const std::string path = folder / report::MemberOf(kind).pdfFileName;
    std::string error;
    ASSERT_TRUE(report::SaveReportPdf(prepared, path, error)) << error;
    for (int page : {1, prepared.PageCount()}) {
      SCOPED_TRACE("page " + std::to_string(page));
      const std::string stem = folder / ("page" + std::to_string(page));
      const auto run = referees::Run({"pdftoppm", "-r", "96", "-f", std::to_string(page), "-l", std::to_string(page),
                                      "-singlefile", "-png", path, stem});
      ASSERT_EQ(run.status, 0) << run.err;
      const QImage pdf = QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
      const QImage preview = platform::RenderMetafile(prepared.pages[static_cast<size_t>(page - 1)], 96);
      ASSERT_FALSE(pdf.isNull());
      EXPECT_LE(std::abs(pdf.width() - preview.width()), 1);
      EXPECT_LE(std::abs(pdf.height() - preview.height()), 1);
      const Difference d = Compare(preview, pdf);
      EXPECT_LT(d.Share(), 0.005) << d.differing << " of " << d.total << " pixels differ";
      std::printf("%s page %d: %ld of %ld pixels differ\n", report::MemberOf(kind).windowClass, page, d.differing,
                  d.total);
    }
  }
}

}  // namespace
