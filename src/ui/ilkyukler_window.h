// The initial-loads window: the lecturers to be paid this month with their
// weekly loads, half-day and exam loads and tax bases, one grid line each and
// a panel of the current lecturer's edits. New lecturers are picked from the
// register; the list is checked when the window opens, on its button, before
// the tax bases are read or the list printed, and when the window closes after
// data entry. The rules, texts and file work are the engine's
// (core/initial_load_checks, core/initial_load_list, core/tax_base_import);
// this window binds them to controls.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/base/check_list.h"
#include "core/lists/initial_load_checks.h"
#include "core/base/record.h"
#include "core/run/working_month.h"
#include "ui/initial_load_import.h"
#include "ui/list_task_window.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QTimer;

namespace platform {
class MountWatcher;
}

namespace ui {

class BoundEdit;

class TFilkyukler : public ListTaskWindow, public InitialLoadImportTarget {
  Q_OBJECT
 public:
  using Options = core::WorkingMonth;

  // On the main window's working file, master-data record and calendar.
  explicit TFilkyukler(QWidget* parent = nullptr);
  TFilkyukler(Options options, QWidget* parent = nullptr);
  ~TFilkyukler() override;

  // What "VRÜBS den oku" opens once the clerk has agreed.
  InitialLoadImportOpener openImport;

  const std::vector<core::CheckListLine>& ProblemLines() const { return problemLines_; }

  // InitialLoadImportTarget
  store::Table& InitialLoads() override { return table1_; }
  store::Table& Register() override { return table2_; }
  const core::Record& MasterData() const override { return options_.anaveriler; }
  const std::string& WorkbookPath() const override { return workbook_; }
  void ClearProblems() override;
  bool AddProblem(const std::string& key, const std::string& message) override;
  void ShowProblems() override;
  void SelectLecturer(const std::string& Sicilno) override;
  void Reload() override;
  bool Showing() const override;

 public slots:
  void BitBtn2Click();   // "Aktif satırı sil"
  void BitBtn8Click();   // "Tüm kayıtları sil"
  void BitBtn4Click();   // "Denetle-hata belirle"
  void BitBtn3Click();   // "Kapat" of the problem panel
  void BitBtn7Click();   // prints the problem list
  void BitBtn11Click();  // prints the list
  void Button1Click();   // "Rektörlükten gelen matrahı oku"
  void BitBtn24Click();  // "VRÜBS den oku"
  void ValueListEditor1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OpenTables() override;
  void ShowOpened() override;
  bool ReadyToClose() override;
  void DataEntrySwitched(bool open) override;
  std::string DeleteRowQuestion(const core::Record& row) const override;
  std::string WhereToType(const std::string& field) const override;
  bool BeforeNewRow() override;
  core::AddLecturerOutcome FillNewRow(const core::Record& hocalarRow) override;
  void AfterNewRow() override;

 private:
  void FormCreate();
  void BuildControls();
  QWidget* BuildHeader();
  QWidget* BuildPanel1();
  QWidget* BuildCurrentRowPanel();
  // The grid on the content it goes into, and what the table's moves show.
  void BuildList(QWidget* content);
  void BuildProblemPanel(QWidget* host);
  int CheckAllRows(bool weeklySum);
  void FillProblemList();
  void ShowCounts();
  void ShowCurrent();
  void ShowUsbLabel();
  bool TaxBaseGate() const;
  void RecomputeWeeklySum();
  void CheckCellOnLeaving(BoundEdit* edit);
  void ShowStatusBar() const;
  void Timer1Timer();

  Options options_;
  std::unique_ptr<core::InitialLoadChecks> checks_;
  std::vector<core::CheckListLine> problemLines_;
  std::unordered_set<std::string> problemStaff_;
  std::string workbook_;
  bool taxBaseEditable_ = false;

  std::vector<BoundEdit*> dbEdits_;  // DBEdit0..DBEdit31
  std::array<QCheckBox*, 5> originSwitches_{};
  std::array<QRadioButton*, 5> originItems_{};
  QPushButton* onlySelected_ = nullptr;
  QSplitter* listAndProblems_ = nullptr;
  QGroupBox* problemPanel_ = nullptr;  // GroupBox1
  QTableWidget* problems_ = nullptr;   // ValueListEditor1
  QLabel* panelErrors_ = nullptr;
  QLabel* panelWarnings_ = nullptr;
  QLabel* captionLabels_[5] = {};  // university, month, year, load, heading
  QLabel* personLabel_ = nullptr;
  QLabel* originCaption_ = nullptr;
  QLabel* activeRows_ = nullptr;
  QLabel* totalRows_ = nullptr;
  QLabel* problemRows_ = nullptr;
  QLabel* usbLabel_ = nullptr;
  std::array<QLabel*, 4> halfDayCaptions_{};
  QLabel* eveLabel_ = nullptr;
  QLabel* republicLabel_ = nullptr;
  QTimer* timer1_ = nullptr;
  bool blinkRed_ = false;
  platform::MountWatcher* mountWatcher_ = nullptr;
};

}  // namespace ui
