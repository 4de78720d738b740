#pragma once

// What the platform tests share: the one application object they run under
// and a viewer program put in place for one test.

#include <QApplication>
#include <QString>

#include "platform/viewer.h"

namespace platform::testing {

inline QApplication& App() {
  if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
  static int argc = 1;
  static char name[] = "platform_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// The viewer is one for the whole program: the next test must find the
// program it had before, whatever this one did.
class ScopedViewerProgram {
 public:
  explicit ScopedViewerProgram(const QString& program) : before_(PdfViewer::Instance().ViewerProgram()) {
    PdfViewer::Instance().SetViewerProgram(program);
  }
  ~ScopedViewerProgram() { PdfViewer::Instance().SetViewerProgram(before_); }
  ScopedViewerProgram(const ScopedViewerProgram&) = delete;
  ScopedViewerProgram& operator=(const ScopedViewerProgram&) = delete;

 private:
  QString before_;
};

}  // namespace platform::testing
