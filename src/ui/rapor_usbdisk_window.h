// The transfer window, last of the month's road: the three reports, what the
// USB stick "BORVEK2000" holds (log, bank file with its check, tax-base
// file), the add of this computation and the erase of the stick. The stick's
// work is core's (core/stick/usb_stick.h, core/stick/outgoing_ledger.h); this window shows
// it, and follows the stick being plugged in and pulled out.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "core/base/record.h"
#include "core/stick/usb_stick.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace platform {
class MountWatcher;
}

namespace ui {

class TFHesapla;
class TFrapor_USBdisk;

// What the report buttons open; the reports fill these in. A button without
// its report is disabled.
struct TransferReportHooks {
  std::function<void(TFrapor_USBdisk&)> schedule;  // `Button4` "Çizelge"
  std::function<void(TFrapor_USBdisk&)> payroll;   // `Button1` "Bordro"
  std::function<void(TFrapor_USBdisk&)> bankList;  // `Button5` "Banka Listesi"
};

class TFrapor_USBdisk : public QDialog {
  Q_OBJECT
 public:
  struct Options {
    std::function<const std::vector<core::Record>&()> rows;  // the computed rows
    core::Record anaveriler;
    std::string workFolder;
    std::string workDatabase;
    std::string programHome;  // holds the template folder "USBDisk"
    std::string unitCode;     // empty: this build's
  };

  // On the computation window's rows, master data and working file.
  explicit TFrapor_USBdisk(TFHesapla& hesapla, QWidget* parent = nullptr);
  TFrapor_USBdisk(Options options, QWidget* parent = nullptr);
  ~TFrapor_USBdisk() override;

  static TransferReportHooks& DefaultReportHooks();
  TransferReportHooks reports;

  // The computation window the reports read, when opened from one.
  TFHesapla* Hesapla() const { return hesapla_; }
  platform::MountWatcher& Watcher() { return *watcher_; }

  void ShowUsbDiskContents();

 public slots:
  void Button6Click();  // "USB belleğe ekle"
  void BitBtn2Click();  // "USB belleği sil"
  void BitBtn1Click();  // "Çık"
  void Button4Click();  // "Çizelge"
  void Button1Click();  // "Bordro"
  void Button5Click();  // "Banka Listesi"
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void FormActivate();
  void ShowContents();
  void OpenReport(const std::function<void(TFrapor_USBdisk&)>& report);
  core::StickSettings Settings();

  Options options_;
  TFHesapla* hesapla_ = nullptr;
  core::StickContents contents_;
  bool formShown_ = false;
  bool busy_ = false;
  platform::MountWatcher* watcher_ = nullptr;

  QScrollArea* scroll_ = nullptr;
  QLabel* label19_ = nullptr;
  QLabel* label16_ = nullptr;
  QLabel* label17_ = nullptr;
  QLabel* label20_ = nullptr;
  QLabel* label23_ = nullptr;
  QPushButton* button4_ = nullptr;
  QPushButton* button1_ = nullptr;
  QPushButton* button5_ = nullptr;
  QPushButton* bitBtn2_ = nullptr;
  QPushButton* button6_ = nullptr;
  QPushButton* bitBtn1_ = nullptr;
  QPushButton* bitBtn26_ = nullptr;
  QPushButton* bitBtn3_ = nullptr;
  QPushButton* bitBtn4_ = nullptr;
  QListWidget* listBox1_ = nullptr;
  QListWidget* listBox2_ = nullptr;
  QListWidget* listBox3_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label18_ = nullptr;
  QLabel* label8_ = nullptr;
  QLabel* label12_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label6_ = nullptr;
};

// Makes "Rapor/USB" of the computation window open this window.
void InstallRemovableDiskWindow();

}  // namespace ui
