// The application object and a temporary program home for the window tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

#include "core/removable_disk.h"

namespace ui::testing {

inline QApplication& App() {
  if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit it would outlive the input devices the mouse
  // tests register, and take them down in the wrong order.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// No removable disk is plugged in while a window looks for one.
class NoVolumes : public core::VolumeProvider {
 public:
  std::vector<core::Volume> ListVolumes() override { return {}; }
};

inline std::string MakeTempFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  EXPECT_NE(mkdtemp(pattern.data()), nullptr);
  return pattern;
}

// The text of a PDF file as pdftotext reads it back, one trimmed line per
// printed line, empty lines and page breaks left out.
inline QStringList PdfTextLines(const std::string& pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-fixed"), QStringLiteral("6"), QString::fromStdString(pdf),
                                           QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(20000));
  QStringList lines;
  for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed().remove(QLatin1Char('\f'));
    if (!trimmed.isEmpty()) lines << trimmed;
  }
  return lines;
}

}  // namespace ui::testing
