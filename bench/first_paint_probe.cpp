// Loaded into a program by the start bench (LD_PRELOAD): at the first paint
// of a top-level window it writes to the descriptor BORVEK_FIRST_PAINT_FD the
// monotonic clock in nanoseconds and the window's class and object name,
// then every file the process has mapped (one a line, so that the bench can
// drop them from the page cache for a cold start), and ends the program.
// Without that variable it does nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace {

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(int fd) : fd_(fd) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (fd_ < 0 || event->type() != QEvent::Paint || !watched->isWidgetType() ||
        !static_cast<QWidget*>(watched)->isWindow()) {
      return false;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::string report = std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + " " +
                         watched->metaObject()->className() + "/" + watched->objectName().toStdString();
    // A box that came before the main window says why.
    if (const auto* box = qobject_cast<QMessageBox*>(watched)) report += " " + box->text().simplified().toStdString();
    report += "\n";
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
      const auto slash = line.find('/');
      if (slash != std::string::npos) files.insert(line.substr(slash));
    }
    for (const std::string& file : files) report += file + "\n";
    WriteAll(fd_, report);
    ::close(fd_);
    fd_ = -1;
    // Every event loop ends, a message box's as well as the program's own.
    auto* end = new QTimer(QCoreApplication::instance());
    end->setInterval(0);
    QObject::connect(end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    end->start();
    return false;
  }

 private:
  int fd_;
};

void InstallFirstPaint() {
  const char* text = std::getenv("BORVEK_FIRST_PAINT_FD");
  if (text == nullptr) return;
  int fd = -1;
  const std::string_view digits(text);
  if (std::from_chars(digits.data(), digits.data() + digits.size(), fd).ec != std::errc() || fd < 0) return;
  QCoreApplication::instance()->installEventFilter(new FirstPaint(fd));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaint)
