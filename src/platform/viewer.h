// The outside PDF viewer for the help file and the reports: the configured
// viewer program (BORVEK2000_PDF_VIEWER), or the desktop's own through
// xdg-open. A viewer that this program started itself can be closed again
// before a new window or file is shown, so an old report never covers it.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

class QProcess;

namespace platform {

class PdfViewer {
 public:
  static PdfViewer& Instance();

  // Empty = the desktop's viewer (xdg-open).
  void SetViewerProgram(const QString& program) { program_ = program; }
  const QString& ViewerProgram() const { return program_; }

  // Starts the viewer on the file; false when it could not be started, and
  // then FailureReason() says why when the configured viewer is at fault.
  bool Open(const QString& pdfPath);
  const std::string& FailureReason() const { return failureReason_; }
  // Closes the viewer process this program started, when it still runs.
  void ClosePdfViewer();
  bool ViewerRunning() const;

  ~PdfViewer();

 private:
  PdfViewer();
  bool OpenOnDesktop(const QString& pdfPath);
  QString program_;
  QProcess* process_ = nullptr;
  std::string failureReason_;
};

// What the clerk is told when a PDF file could not be shown: the reason the
// last Open gave, or how to get a viewer.
std::string ViewerFailureText(const std::string& pdfPath);

// Shorthand for PdfViewer::Instance().ClosePdfViewer().
void ClosePdfViewer();

// The help handler of every window: only a button captioned exactly "Yardım"
// opens programFolder + "/Yardım/Borvek2000Yardim.PDF". A missing help file
// is reported with its path, so is a viewer that cannot be started. Answers
// whether a viewer was started.
bool ShowHelp(const QString& senderCaption, const QString& programFolder);

}  // namespace platform
