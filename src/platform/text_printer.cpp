#include "platform/text_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "core/message_box.h"

namespace platform {

const char* const kNoPrinterMessage =
    "Bu bilgisayarda tanımlı yazıcı bulunamadı.\rYazdırmak için önce bir yazıcı tanımlayınız.";

namespace {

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
  int y = metrics.ascent();
  for (const auto& line : lines) {
    if (y + metrics.descent() > pageHeight) {
      if (!printer.newPage()) return false;
      y = metrics.ascent();
    }
    painter.drawText(0, y, QString::fromStdString(line));
    y += lineHeight;
  }
  return painter.end();
}

}  // namespace

bool DefaultPrinterTextPrinter::PrintLines(const std::vector<std::string>& lines, const std::string& documentName) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    core::TurkishMessageBox(kNoPrinterMessage, "HATA:", "TamamHata1");
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  if (!PaintLines(printer, lines, documentName)) {
    core::TurkishMessageBox(info.printerName().toStdString() + " yazıcısına yazdırılamadı.", "HATA:", "TamamHata1");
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
  Slot() = printer ? std::move(printer) : std::make_shared<DefaultPrinterTextPrinter>();
  return previous;
}

TextPrinter& CurrentTextPrinter() { return *Slot(); }

}  // namespace platform
