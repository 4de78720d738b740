#include "platform/viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>

#include "core/base/message_box.h"
#include "core/files/program_home.h"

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

std::string ViewerFailureText(const std::string& pdfPath) {
  const std::string& reason = PdfViewer::Instance().FailureReason();
  return pdfPath + " dosyası gösterilemedi: PDF görüntüleyici başlatılamadı.\r\r" +
         (reason.empty() ? "Bir PDF görüntüleyici kurunuz veya BORVEK2000_PDF_VIEWER ile belirtiniz." : reason);
}

bool PdfViewer::Open(const QString& pdfPath) {
  failureReason_.clear();
  if (program_.isEmpty()) return OpenOnDesktop(pdfPath);
  ClosePdfViewer();
  const std::string named = "BORVEK2000_PDF_VIEWER değişkenindeki \"" + program_.toStdString() + "\"";
  // The variable names one program; "evince --fullscreen" is no program's
  // name, and the file would be given to nobody.
  const bool isFile = QFileInfo(program_).isFile();
  if (!isFile && program_.contains(QRegularExpression(QStringLiteral("\\s")))) {
    failureReason_ = named +
                     " bir program adı değil: bu değişken yalnız bir programın adını ya da yolunu tutmalıdır, "
                     "seçenek eklenemez.";
    return false;
  }
  delete process_;
  process_ = new QProcess;
  process_->setProcessChannelMode(QProcess::ForwardedChannels);
  process_->start(program_, {pdfPath});
  if (process_->waitForStarted(5000)) return true;
  failureReason_ = named + (isFile || !QStandardPaths::findExecutable(program_).isEmpty() ? " programı başlatılamadı."
                                                                                          : " programı bulunamadı.");
  return false;
}

// xdg-open hands the file over and ends; the desktop's viewer is not ours to
// close. It is watched only for its answer: on a desktop with no program for
// PDF files it ends with "no method available" (3) or a failed hand-over (4),
// and the clerk would otherwise wait for a window that never comes.
bool PdfViewer::OpenOnDesktop(const QString& pdfPath) {
  auto* opener = new QProcess;
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  const std::string path = pdfPath.toStdString();
  QObject::connect(opener, &QProcess::finished, opener, [opener, path](int exitCode, QProcess::ExitStatus status) {
    opener->deleteLater();
    if (status == QProcess::NormalExit && (exitCode == 3 || exitCode == 4)) {
      core::TurkishMessageBox(ViewerFailureText(path), "UYARI:", "TamamUyarı1");
    }
  });
  opener->start(QStringLiteral("xdg-open"), {pdfPath});
  if (!opener->waitForStarted(5000)) {
    delete opener;
    return false;
  }
  return true;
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
  if (PdfViewer::Instance().Open(path)) return true;
  core::TurkishMessageBox(ViewerFailureText(path.toStdString()), "UYARI:", "TamamUyarı1");
  return false;
}

}  // namespace platform
