// The main window: the accrual month, budget year, working file and lecturer
// count in the status bar, a clock, the progress bar that long loops advance,
// and the buttons that open the task windows, show the help and end the
// program. It starts the program on its first showing and remembers the
// working file when it closes.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/pay/recalculation.h"
#include "core/run/startup.h"
#include "platform/release_check.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace platform {
class SingleInstance;
}

namespace ui {

// The task windows are opened through these; each is shown modal to the main
// window (Qt::WindowModal, so the check-list windows stay usable) and returns
// when it closes. One that is not set yet is simply not opened.
struct TaskWindowHooks {
  std::function<void(QWidget* owner)> openComputation;   // "-Hesapla": TFHesapla
  std::function<void(QWidget* owner)> openMasterData;    // "-Ana veriler": TFAna
  std::function<void(QWidget* owner)> openInitialLoads;  // "-İlk yükler": TFilkyukler
  std::function<void(QWidget* owner)> openDutyLeave;     // "-Görev-İzin...": TFGiTRB
};

struct MainWindowOptions {
  std::string programHome;
  // Draws a number of 1..49 for the resolution tip and the release check;
  // a uniform random draw when not set.
  std::function<int()> drawNumber;
  platform::ReleaseCheckConfig releaseCheck;
  std::shared_ptr<platform::Downloader> downloader;  // Qt Network when not set
  TaskWindowHooks tasks;
  // The help guide the program carries, placed in the home's "Yardım" folder
  // once the start has prepared the home; empty places nothing.
  std::string_view helpGuide;
};

class TFBORVEK2000 : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "Borvek2000-KAVÜ: Ror Izizirovi Varozizod";
  static constexpr const char* kVersion = "Sürüm:1997-10 Haziran 2016";

  explicit TFBORVEK2000(MainWindowOptions options, QWidget* parent = nullptr);
  ~TFBORVEK2000() override;

  // The one main window of the run, or nullptr.
  static TFBORVEK2000* Instance();

  // True once the start-up steps have run and the program works on a file.
  bool Started() const { return started_; }
  // True when the start stopped the program (missing file, failure).
  bool StartStopped() const { return startStopped_; }

  void UpdateStatusBar(core::StatusBarCount count = core::StatusBarCount::Reopened);
  // For the master-data window when the clerk switches or creates a working
  // file: reconnects both shared tables (falling back to "test.mdb" with a
  // message) and refreshes the status bar; 0, or 1 after the fall-back.
  int OpenWorkingDatabase();
  QProgressBar* ProgressBar1() const { return progressBar1_; }
  TaskWindowHooks& Tasks() { return options_.tasks; }
  const std::string& ProgramHome() const { return options_.programHome; }

 public slots:
  void BitBtn2Click();  // "-Hesapla"
  void BitBtn4Click();  // "-Ana veriler"
  void BitBtn5Click();  // "-İlk yükler"
  void BitBtn3Click();  // "-Görev-İzin..."
  void BitBtn1Click();  // "Çık"
  void BitBtn6Click();  // "Yardım" and the help buttons of the task windows
  void ComeForward();   // a second start asked for this window

 signals:
  // The window has closed (its closing steps ran); the program ends.
  void ended();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormCreate();
  bool FormShow();
  void FormActivate();
  void Timer1Timer();
  void StartClock();
  void StopClock();
  void OpenMonthTask(const std::function<bool()>& refuse, const std::function<void(QWidget*)>& open);
  int Draw();
  void ShowDownloadProgress(std::int64_t received, std::int64_t total);
  void PlaceHelpGuide();

  MainWindowOptions options_;
  bool shownOnce_ = false;
  bool started_ = false;
  bool startStopped_ = false;
  bool closed_ = false;

  QLabel* statusPanels_[5] = {};
  QWidget* statusBar1_ = nullptr;
  QTimer* timer1_ = nullptr;
  QProgressBar* progressBar1_ = nullptr;
  QPushButton* bitBtn6_ = nullptr;
};

// The program home as a full path without a trailing "/". The start-up pointer
// remembers folders under it, and they must name the same folder whichever
// folder the program is started from.
std::string AbsoluteProgramHome(const std::string& programHome);

// The help handler shared with the task windows' help buttons.
void ShowHelpFor(QPushButton* sender);

// The progress of a task window's long walk: its own bar and the main
// window's move together, and pending events run at each step so the window
// stays responsive. Both bars are hidden again at the end.
core::RecalculationProgress TaskProgress(QProgressBar* windowBar);

// Shows a task window modal to its owner only (Qt::WindowModal), so the
// check-list windows stay usable while it is open; returns its result.
int ExecTaskWindow(QDialog& window, QWidget* owner);

// A second start of the same program home: beeps, says so, asks the running
// start to come forward and answers true (this start then ends). Otherwise
// starts listening for later starts and answers false.
bool RefuseSecondStart(platform::SingleInstance& instance);

}  // namespace ui
