// The application object, a temporary program home and the common fixture of
// the window tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/hesapla_fixture.h"
#include "core/base/message_box.h"
#include "core/base/process_values.h"
#include "core/files/removable_disk.h"
#include "core/test_folder.h"
#include "platform/text_printer.h"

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

// The stick: a folder offered as the volume "BORVEK2000".
class StickFolder : public core::VolumeProvider {
 public:
  explicit StickFolder(std::string path) : path_(std::move(path)) {}
  std::vector<core::Volume> ListVolumes() override { return {core::Volume{path_, "BORVEK2000", 1 << 20}}; }

 private:
  std::string path_;
};

// Keeps what would have gone to the printer.
class KeptPrinter : public platform::TextPrinter {
 public:
  struct Job {
    std::string name;
    std::vector<std::string> lines;
  };
  bool PrintLines(const std::vector<std::string>& lines, const std::string& documentName) override {
    printed.push_back({documentName, lines});
    return true;
  }
  std::vector<Job> printed;
};

// What every test of a task window sets up and gives back: the application,
// no removable disk, a printer that keeps what it is given, message boxes
// answered by script, and the process values as they were.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    previousVolumes_ = core::SetVolumeProvider(std::make_shared<NoVolumes>());
    previousPrinter_ = platform::SetTextPrinter(printer_);
    savedValues_ = core::SharedValues();
    core::SharedValues().ErrorFlag = 0;
    core::SharedValues().SearchedSurname = "";
  }
  void TearDown() override {
    core::SharedValues() = savedValues_;
    platform::SetTextPrinter(previousPrinter_);
    core::SetVolumeProvider(previousVolumes_);
  }

  template <class T>
  static T* Find(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static void Click(QWidget& window, const char* name) { Find<QPushButton>(window, name)->click(); }

  // A window of the month opened on a working folder that lacks one of its
  // files, each file in turn: the window names the file and closes.
  template <class Window>
  void ExpectEachMissingFileNamed(std::initializer_list<const char*> files) {
    for (const char* file : files) {
      SCOPED_TRACE(file);
      hesapla_fixture::WorkFolder folder("missing");
      folder.Write(hesapla_fixture::Master(), {hesapla_fixture::Clean("00001", "Ali", "VELİ")});
      const core::WorkingMonth month = folder.Month();
      std::filesystem::remove(folder.File(file));
      box_->Clear();
      Window window(month);
      window.show();
      EXPECT_FALSE(window.FormShow());
      EXPECT_FALSE(window.isVisible());
      ASSERT_FALSE(box_->Shown().empty());
      EXPECT_NE(box_->Shown().back().message.find(file), std::string::npos) << box_->Shown().back().message;
    }
  }

  // How many times the text was shown in a message box.
  int Shown(const std::string& text) {
    int n = 0;
    for (const auto& m : box_->Shown()) n += m.message == text ? 1 : 0;
    return n;
  }

  core::ScopedScriptedMessageBox box_;
  std::shared_ptr<KeptPrinter> printer_ = std::make_shared<KeptPrinter>();

 private:
  std::shared_ptr<core::VolumeProvider> previousVolumes_;
  std::shared_ptr<platform::TextPrinter> previousPrinter_;
  core::ProcessValues savedValues_;
};

inline std::string MakeTempFolder(const char* prefix) {
  std::string pattern = (test_folder::TempBase() / (std::string(prefix) + "-XXXXXX")).string();
  EXPECT_NE(mkdtemp(pattern.data()), nullptr);
  return pattern;
}

// The text of a PDF file as pdftotext reads it back, one trimmed line per
// printed line, empty lines and page breaks left out.
inline QStringList PdfTextLines(const std::string& pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"),
             {QStringLiteral("-fixed"), QStringLiteral("6"), QString::fromStdString(pdf), QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(20000));
  QStringList lines;
  for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed().remove(QLatin1Char('\f'));
    if (!trimmed.isEmpty()) lines << trimmed;
  }
  return lines;
}

}  // namespace ui::testing
