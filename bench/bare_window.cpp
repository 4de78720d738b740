// The start bench's peer: a bare Qt window of the main window's size, shown
// and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setObjectName(QStringLiteral("BareWindow"));
  window.setFixedSize(377, 111);
  window.show();
  return QApplication::exec();
}
