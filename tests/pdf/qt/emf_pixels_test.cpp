// A report page recorded as metafile records and translated by our writer, against the same page
// drawn by QPainter into Qt's own PDF output, both rasterised by pdftoppm at 96 dpi: text runs,
// grid lines, outlined boxes and shaded cells must land on the same pixels, allowing a one-pixel
// edge for anti-aliasing.
#include <gtest/gtest.h>

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <string>
#include <vector>

#include "core/test_folder.h"
#include "pdf/emf_records.h"
#include "pdf/pdf.h"
#include "pixels.h"
#include "support/codepage.h"

namespace {

constexpr int kWidth = 792;  // about A4 at 96 dpi, a whole number of points
constexpr int kHeight = 1120;

struct TextRun {
  const char* family;
  bool bold;
  int pixels;
  int x;  // the reference point: left end, or right end when right-aligned
  int baseline;
  bool rightAligned;
  const char* text;
};

const TextRun kRuns[] = {
    {"Arial", true, 20, 60, 60, false, "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ"},
    {"Arial", false, 16, 60, 100, false, "Ek ders ücreti: ğĞıİşŞçÇöÖüÜ"},
    {"Times New Roman", false, 15, 60, 130, false, "Dr. Öğr. Üyesi Ayşe Işık"},
    {"Courier New", false, 13, 60, 160, false, "12345 ŞAHİN     30.000,00"},
    {"Arial", false, 13, 734, 250, true, "1.234,56"},
    {"Arial", false, 13, 734, 280, true, "987.654,32"},
    {"Arial", true, 13, 734, 310, true, "TOPLAM: 988.888,88"},
};

// Arial maps to Liberation Sans and Times New Roman to Liberation Serif; every other family,
// Courier New among them, falls through to Liberation Mono.
const char* QtFamily(const char* family) {
  const std::string f = family;
  return f == "Arial" ? "Liberation Sans" : f == "Times New Roman" ? "Liberation Serif" : "Liberation Mono";
}

// Advances rounded where each character ends, as the report layer lays a run out.
std::vector<int32_t> Advances(const std::u16string& text, const TextRun& run) {
  // Widths come from the writer's own font measure in thousandths of an em, so the Qt side can
  // reuse these advances to place right-aligned runs exactly where the records put them.
  const pdf::TFontMeasure measure(run.family, run.bold ? pdf::fsBold : 0);
  std::vector<int32_t> dx;
  double end = 0;
  long previous = 0;
  // The running end is kept unrounded and only each end is rounded, so rounding error never builds
  // up along the run. For example, 556 per mille at 13 px is 7.228 per character: the ends round
  // to 7, 14 and 22, giving advances 7, 7 and 8.
  for (char16_t c : text) {
    end += measure.CharWidth(c) * run.pixels / 1000.0;
    dx.push_back(static_cast<int32_t>(std::lround(end) - previous));
    previous = std::lround(end);
  }
  return dx;
}

// Because the advances are differences of rounded ends, their sum is the rounded end of the last
// character, which is the run's whole width in pixels.
int Sum(const std::vector<int32_t>& dx) {
  int s = 0;
  for (int32_t d : dx) s += d;
  return s;
}

struct Box {
  int left, top, right, bottom;
};
// Three cells side by side fill the top band, 60 to 734 across and 200 to 230 down, inside the
// first outlined box.
const Box kShaded[] = {{60, 200, 260, 230}, {260, 200, 460, 230}, {460, 200, 734, 230}};
const Box kOutlined[] = {{60, 200, 735, 321}, {60, 400, 400, 500}};
const int kGridRows[] = {230, 260, 290};

std::vector<uint8_t> RecordPage(bool lastRun = true) {
  pdf::EmfWriter w(kWidth, kHeight);
  w.SetBkMode(pdf::BK_TRANSPARENT);
  w.SelectStockObject(pdf::NULL_PEN);
  w.SelectObject(w.CreateBrush(pdf::BS_SOLID, pdf::EmfRgb(200, 200, 200)));
  // A pen-less rectangle fills one pixel short of its right and bottom coordinates, so the +1
  // makes the cell cover right-left by bottom-top pixels. That matches the fillRect in DrawWithQt.
  for (const Box& b : kShaded) w.Rectangle({b.left, b.top, b.right + 1, b.bottom + 1});
  w.SelectStockObject(pdf::NULL_BRUSH);
  w.SelectStockObject(pdf::BLACK_PEN);
  // With the black pen, the outline spans left to right-1 and top to bottom-1. DrawWithQt mirrors
  // this by drawing each box one pixel smaller: 60 to 735 there becomes a 674-wide rectangle
  // starting at 60.
  for (const Box& b : kOutlined) w.Rectangle({b.left, b.top, b.right, b.bottom});
  for (int y : kGridRows) {
    w.MoveTo({60, y});
    w.LineTo({734, y});
  }
  for (const TextRun& run : kRuns) {
    // The address comparison spots the last run. With lastRun false that run is dropped, which
    // yields the page the comparison must tell apart.
    if (!lastRun && &run == &kRuns[std::size(kRuns) - 1]) break;
    pdf::EmfLogFont f;
    // A negative height asks for the character height rather than the cell height, so the em is
    // run.pixels tall, as setPixelSize makes it on the Qt side.
    f.height = -run.pixels;
    f.weight = run.bold ? 700 : 400;
    f.charSet = 162;
    f.SetFaceName(support::Utf8ToWideText(run.family));
    const uint32_t font = w.CreateFont(f);
    w.SelectObject(font);
    // The reference point is the baseline. Right alignment makes run.x the run's right end.
    w.SetTextAlign(pdf::TA_BASELINE | (run.rightAligned ? pdf::TA_RIGHT : pdf::TA_LEFT));
    const std::u16string text = support::Utf8ToWideText(run.text);
    const auto dx = Advances(text, run);
    const int left = run.rightAligned ? run.x - Sum(dx) : run.x;
    // The clip box reaches 4 pixels past either end, two ems above the baseline and one em below,
    // so it never cuts a glyph. The dx array fixes each character's step to the rounded advances.
    w.ExtTextOutW({run.x, run.baseline}, pdf::ETO_CLIPPED,
                  {left - 4, run.baseline - run.pixels * 2, left + Sum(dx) + 4, run.baseline + run.pixels}, text, dx);
    // Each run creates and deletes its own font, so no font object outlives its text.
    w.DeleteObject(font);
  }
  return w.Finish();
}

void DrawWithQt(const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  // 792 × 0.75 = 594 and 1120 × 0.75 = 840 points, the page size in points for these pixel
  // dimensions.
  writer.setPageSize(
      QPageSize(QSizeF(kWidth * 0.75, kHeight * 0.75), QPageSize::Point, QString(), QPageSize::ExactMatch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  // With margins at zero and 96 units per inch, painter coordinates are report pixels, so the Box
  // and TextRun numbers are used unchanged.
  writer.setResolution(96);  // one device unit is one report pixel
  QPainter p(&writer);
  for (const Box& b : kShaded)
    p.fillRect(QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top), QColor(200, 200, 200));
  QPen pen(Qt::black);
  pen.setWidthF(1);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  for (const Box& b : kOutlined) p.drawRect(QRectF(b.left, b.top, b.right - 1 - b.left, b.bottom - 1 - b.top));
  for (int y : kGridRows) p.drawLine(QPointF(60, y), QPointF(734, y));
  for (const TextRun& run : kRuns) {
    QFont font(QtFamily(run.family));
    font.setPixelSize(run.pixels);
    font.setBold(run.bold);
    // Kerning is off because the recorded runs step by per-character advances, which carry no
    // kerning pairs.
    font.setKerning(false);
    p.setFont(font);
    const std::u16string text = support::Utf8ToWideText(run.text);
    // Qt places right-aligned text from the left end that our advances give, not from its own
    // metrics, so both pages start the run on the same pixel.
    const int x = run.rightAligned ? run.x - Sum(Advances(text, run)) : run.x;
    p.drawText(QPointF(x, run.baseline), QString::fromUtf8(run.text));
  }
}

bool SaveRecords(const std::vector<uint8_t>& page, const std::string& path) {
  pdf::TPdfDocument document;
  // Converts the pixel page to points through ScreenPixelsPerInch, the same conversion DrawWithQt
  // writes out as × 0.75.
  document.SetDefaultPageWidth(kWidth * 72 / pdf::ScreenPixelsPerInch);
  document.SetDefaultPageHeight(kHeight * 72 / pdf::ScreenPixelsPerInch);
  document.AddPage();
  const pdf::TPdfRenderReport report = document.Canvas().RenderMetaFile(page.data(), page.size());
  // Any record the canvas could not translate fails the test. The report's summary names what was
  // skipped.
  EXPECT_EQ(report.ignored, 0u) << report.Summary();
  return document.SaveToFile(path);
}

TEST(EmfPixels, TranslatedRecordsDrawWhereQPainterDraws) {
  // A Qt GUI application must exist before QPdfWriter and QPainter are used.
  pixels::App();
  test_folder::TempFolder folder("borvek-emf-pixels");
  ASSERT_TRUE(SaveRecords(RecordPage(), folder / "ours.pdf"));
  DrawWithQt(folder / "qt.pdf");
  const QImage ours = pixels::Rasterise(folder / "ours.pdf", folder / "ours");
  const QImage qt = pixels::Rasterise(folder / "qt.pdf", folder / "qt");
  ASSERT_FALSE(ours.isNull());
  ASSERT_FALSE(qt.isNull());
  ASSERT_EQ(ours.size(), qt.size());
  EXPECT_EQ(ours.size(), QSize(kWidth, kHeight));
  const double share = pixels::DifferingShare(ours, qt);
  // The page holds 792 × 1120 = 887040 pixels, so fewer than about 4435 may differ after the
  // one-pixel edge allowance.
  EXPECT_LT(share, 0.005) << share;
  RecordProperty("differing_share", std::to_string(share));
  // The comparison sees a missing run: the page without its last text differs.
  ASSERT_TRUE(SaveRecords(RecordPage(false), folder / "lacking.pdf"));
  // Without the bold total, the page must differ more than the full page does and by more than
  // 0.0005, about 444 pixels. This proves one short run is large enough to be seen.
  const double lacking = pixels::DifferingShare(pixels::Rasterise(folder / "lacking.pdf", folder / "lacking"), qt);
  EXPECT_GT(lacking, share);
  EXPECT_GT(lacking, 0.0005);
}

}  // namespace
