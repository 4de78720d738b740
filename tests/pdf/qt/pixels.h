// What the pixel comparisons share: the application Qt's painting needs, pdftoppm's pictures of a
// PDF at the report screen's 96 dpi, and the share of pixels two pictures disagree on.
#pragma once

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <string>

namespace pixels {

inline QGuiApplication& App() {
  if (auto* running = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return *running;
  static int argc = 1;
  static char name[] = "pdf_qt_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  return *app;
}

inline QImage Rasterise(const std::string& pdfPath, const std::string& prefix) {
  const std::string command = "pdftoppm -r 96 -gray -singlefile -png '" + pdfPath + "' '" + prefix + "'";
  if (std::system(command.c_str()) != 0) return {};
  return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_Grayscale8);
}

// A pixel differs when no pixel of the other picture within one pixel of it has its shade.
inline double DifferingShare(const QImage& a, const QImage& b) {
  const int tolerance = 80;
  auto near = [&](const QImage& other, int x, int y, int shade) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < other.width() && ny < other.height() &&
            std::abs(qGray(other.pixel(nx, ny)) - shade) <= tolerance)
          return true;
      }
    return false;
  };
  long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const int sa = qGray(a.pixel(x, y)), sb = qGray(b.pixel(x, y));
      if (std::abs(sa - sb) > tolerance && (!near(b, x, y, sa) || !near(a, x, y, sb))) ++differing;
    }
  return static_cast<double>(differing) / (a.width() * a.height());
}

}  // namespace pixels
