#include "platform/viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>

#include "core/message_box.h"
#include "core/program_home.h"

namespace platform {

PdfViewer& PdfViewer::Instance() {
  static PdfViewer viewer;
  return viewer;
}

PdfViewer::PdfViewer() {
  if (const char* configured = std::getenv("BORVEK2000_PDF_VIEWER")) program_ = QString::fromLocal8Bit(configured);
}

PdfViewer::~PdfViewer() {
  // The application object may already be gone; only stop what still runs.
  if (process_) {
    if (process_->state() != QProcess::NotRunning) {
      process_->kill();
      process_->waitForFinished(1000);
    }
    delete process_;
  }
}

bool PdfViewer::Open(const QString& pdfPath) {
  if (program_.isEmpty()) {
    // xdg-open hands the file over and returns; the desktop's viewer is not ours to close.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {pdfPath});
  }
  ClosePdfViewer();
  delete process_;
  process_ = new QProcess;
  process_->setProcessChannelMode(QProcess::ForwardedChannels);
  process_->start(program_, {pdfPath});
  return process_->waitForStarted(5000);
}

bool PdfViewer::ViewerRunning() const { return process_ && process_->state() != QProcess::NotRunning; }

void PdfViewer::ClosePdfViewer() {
  if (!ViewerRunning()) return;
  process_->terminate();
  if (!process_->waitForFinished(2000)) {
    process_->kill();
    process_->waitForFinished(2000);
  }
}

void ClosePdfViewer() { PdfViewer::Instance().ClosePdfViewer(); }

bool ShowHelp(const QString& senderCaption, const QString& programFolder) {
  ClosePdfViewer();
  if (senderCaption != QStringLiteral("Yardım")) return false;
  const QString path = QString::fromStdString(core::HelpFilePath(programFolder.toStdString()));
  if (!QFileInfo::exists(path)) {
    core::TurkishMessageBox(path.toStdString() + " dosyası bulunamadı", "HATA:", "TamamHata1");
    return false;
  }
  return PdfViewer::Instance().Open(path);
}

}  // namespace platform
