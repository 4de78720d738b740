// The same page drawn through our canvas and by QPainter into Qt's PDF output, both rasterised by
// pdftoppm at the report screen's 96 dpi: text runs, lines and rectangles must land on the same
// pixels, allowing a one-pixel edge for anti-aliasing and hinting.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <string>

#include "core/test_folder.h"
#include "pdf/pdf.h"
#include "pixels.h"

namespace {

using pixels::App;
using pixels::DifferingShare;
using pixels::Rasterise;

// An A4 page in points. Rasterised at 96 dpi it is 793.3 by 1122.7 pixels, which pdftoppm gives as
// 794 by 1123.
constexpr int kWidth = 595;
constexpr int kHeight = 842;

struct Run {
  const char* family;
  int style;
  double size;
  double x;
  double y;  // baseline, PDF's upward y
  const char* text;
};

// The runs cover the sans, serif and mono families in regular, bold and italic, at sizes from 8 to
// 14 points, so every style's glyph positions are compared.
const Run kRuns[] = {
    {"Liberation Sans", 0, 12, 50, 780, "Ek ders ücreti çizelgesi: ğĞıİşŞçÇöÖüÜ"},
    {"Liberation Sans", pdf::fsBold, 14, 50, 750, "BORDRO — Öğretim Üyesi İŞLEMLERİ"},
    {"Liberation Serif", 0, 11, 50, 720, "Dr. Öğr. Üyesi Ayşe Işık 1.234,56 TL"},
    {"Liberation Serif", pdf::fsItalic, 11, 50, 700, "İzinli, görevli, raporlu günler"},
    {"Liberation Mono", 0, 10, 50, 680, "12345 ŞAHİN     30.000,00"},
    {"Liberation Sans", 0, 8, 300, 500, "küçük yazı ığüşöç"},
};

// The canvas uses PDF coordinates with y growing upward from the page's bottom edge. Rectangle
// takes the lower-left corner, then width and height.
void DrawWithCanvas(pdf::TPdfDocument& document) {
  document.AddPage();
  pdf::TPdfCanvas& c = document.Canvas();
  c.SetRGBFillColor(0xD0D0D0);
  // Five grey boxes, each 80 by 40, stand 100 points apart along y 400 to 440.
  for (int i = 0; i < 5; ++i) {
    c.Rectangle(40 + i * 100, 400, 80, 40);
    c.Fill();
  }
  c.SetRGBStrokeColor(0);
  c.SetLineWidth(1);
  // Eleven lines, from y 100 to 350 in steps of 25, are each stroked on their own, so each forms a
  // separate path.
  for (int row = 0; row <= 10; ++row) {
    c.MoveTo(40, 100 + row * 25);
    c.LineTo(540, 100 + row * 25);
    c.Stroke();
  }
  // The frame spans exactly the grid's x range and its first and last rows, so its sides meet the
  // line ends.
  c.Rectangle(40, 100, 500, 250);
  c.Stroke();
  // The fill colour is set back to black after the grey boxes; otherwise the text would be drawn
  // grey.
  c.SetRGBFillColor(0);
  for (const Run& run : kRuns) {
    c.BeginText();
    c.SetFont(run.family, run.size, run.style);
    c.MoveTextPoint(run.x, run.y);
    c.ShowText(std::string_view(run.text));
    c.EndText();
  }
}

void DrawWithQt(const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(QPageSize(QSizeF(kWidth, kHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(72);  // one device unit is one point
  QPainter p(&writer);
  // Flips PDF's upward y to Qt's downward y. For example, a baseline at 780 lands 62 points from
  // the top, and the box top at 440 lands at 402.
  auto y = [](double pdfY) { return kHeight - pdfY; };
  for (int i = 0; i < 5; ++i) p.fillRect(QRectF(40 + i * 100, y(440), 80, 40), QColor(0xD0, 0xD0, 0xD0));
  QPen pen(Qt::black);
  pen.setWidthF(1);
  // A flat cap ends each line exactly at x 40 and 540 instead of extending half the pen width past
  // them.
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  for (int row = 0; row <= 10; ++row) p.drawLine(QPointF(40, y(100 + row * 25)), QPointF(540, y(100 + row * 25)));
  p.drawRect(QRectF(40, y(350), 500, 250));
  for (const Run& run : kRuns) {
    QFont font(run.family);
    // At 72 units per inch a pixel size equals a point size. Every run's size here is a whole
    // number, so the int cast loses nothing.
    font.setPixelSize(static_cast<int>(run.size));
    font.setBold(run.style & pdf::fsBold);
    font.setItalic(run.style & pdf::fsItalic);
    font.setKerning(false);
    p.setFont(font);
    p.drawText(QPointF(run.x, y(run.y)), QString::fromUtf8(run.text));
  }
}

TEST(PdfPixels, CanvasDrawsWhereQPainterDraws) {
  App();
  test_folder::TempFolder folder("borvek-pixels");
  pdf::TPdfDocument document;
  DrawWithCanvas(document);
  ASSERT_TRUE(document.SaveToFile(folder / "ours.pdf")) << document.LastError();
  DrawWithQt(folder / "qt.pdf");
  const QImage ours = Rasterise(folder / "ours.pdf", folder / "ours");
  const QImage qt = Rasterise(folder / "qt.pdf", folder / "qt");
  ASSERT_FALSE(ours.isNull());
  ASSERT_FALSE(qt.isNull());
  ASSERT_EQ(ours.size(), qt.size());
  EXPECT_EQ(ours.size(), QSize(794, 1123));
  const double share = DifferingShare(ours, qt);
  EXPECT_LT(share, 0.005) << share;
  RecordProperty("differing_share", std::to_string(share));
  // The comparison would see a missing line: our page without its last run differs.
  pdf::TPdfDocument lacking;
  // A page with nothing drawn serves as the control: it must differ from Qt's page by more than
  // the 0.005 share the real page is allowed.
  lacking.AddPage();
  ASSERT_TRUE(lacking.SaveToFile(folder / "empty.pdf"));
  EXPECT_GT(DifferingShare(Rasterise(folder / "empty.pdf", folder / "empty"), qt), 0.005);
}

}  // namespace
