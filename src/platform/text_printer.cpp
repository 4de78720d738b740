/*
 * Prints plain lines onto a QPrinter in a fixed-pitch 10-point font, wraps any line wider than the
 * printable area onto indented continuation lines, and starts a new page when the text reaches the
 * page's foot. Both printer classes share that painting. The default-printer class looks up the
 * system's default printer and shows a Turkish message box when there is none or it fails. The PDF
 * class points the printer at an A4 PDF file. One process-wide slot holds the printer that every
 * caller uses until SetTextPrinter swaps it.
 */
#include "platform/text_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <algorithm>

#include "core/base/message_box.h"

namespace platform {

const char* const kNoPrinterMessage =
    "Bu bilgisayarda tanımlı yazıcı bulunamadı.\rYazdırmak için önce bir yazıcı tanımlayınız.";

namespace {

// The default printer is made on first use, and SetTextPrinter never stores null, so
// CurrentTextPrinter always finds a printer here.
std::shared_ptr<TextPrinter>& Slot() {
  static std::shared_ptr<TextPrinter> current = std::make_shared<DefaultPrinterTextPrinter>();
  return current;
}

bool PaintLines(QPrinter& printer, const std::vector<std::string>& lines, const std::string& documentName) {
  printer.setDocName(QString::fromStdString(documentName));
  printer.setFullPage(false);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(10.0);
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  const int lineHeight = metrics.lineSpacing();
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const int pageHeight = page.height();
  // A line wider than the paper goes on over the next lines, indented, instead of being cut
  // at the paper's edge.
  const int perLine = std::max(8, page.width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('M'))));
  const QString indent(4, QLatin1Char(' '));
  int y = metrics.ascent();
  for (const auto& line : lines) {
    QString rest = QString::fromStdString(line);
    bool first = true;
    // This is a do-while so that an empty line still prints and takes its line height.
    do {
      const int room = first ? perLine : perLine - static_cast<int>(indent.size());
      const QString piece = (first ? QString() : indent) + rest.left(room);
      rest = rest.mid(room);
      first = false;
      // The check runs before each piece, so a piece whose descent would pass the page's foot goes
      // to the next page at the first baseline.
      if (y + metrics.descent() > pageHeight) {
        if (!printer.newPage()) return false;
        y = metrics.ascent();
      }
      painter.drawText(0, y, piece);
      y += lineHeight;
    } while (!rest.isEmpty());
  }
  return painter.end();
}

}  // namespace

std::string PrinterFailedMessage(const std::string& printerName) { return printerName + " yazıcısına yazdırılamadı."; }

bool DefaultPrinterTextPrinter::PrintLines(const std::vector<std::string>& lines, const std::string& documentName) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    core::TurkishMessageBox(kNoPrinterMessage, "HATA:", "TamamHata1");
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  if (!PaintLines(printer, lines, documentName)) {
    core::TurkishMessageBox(PrinterFailedMessage(info.printerName().toStdString()), "HATA:", "TamamHata1");
    return false;
  }
  return true;
}

bool PdfFileTextPrinter::PrintLines(const std::vector<std::string>& lines, const std::string& documentName) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path_));
  printer.setPageSize(QPageSize(QPageSize::A4));
  return PaintLines(printer, lines, documentName);
}

std::shared_ptr<TextPrinter> SetTextPrinter(std::shared_ptr<TextPrinter> printer) {
  auto previous = Slot();
  // The previous printer is copied out before the slot is overwritten, so the caller can put it
  // back.
  Slot() = printer ? std::move(printer) : std::make_shared<DefaultPrinterTextPrinter>();
  return previous;
}

TextPrinter& CurrentTextPrinter() { return *Slot(); }

}  // namespace platform
