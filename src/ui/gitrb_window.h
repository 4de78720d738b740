// The duty/leave window: every duty trip, leave, make-up lesson, sick report
// and other absence of the lecturers, one grid line each, with the current
// record's kind, teaching type, year, month, days and make-up loads chosen in
// drop-down lists. Records are added for a lecturer picked from the register,
// filtered around the accrual month, checked (the problems go to the running
// day-record check list), deleted and printed. The rules and texts are the
// engine's (core/day_record_checks, core/day_record_list); this window binds.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/lists/day_record_checks.h"
#include "core/lists/day_record_list.h"
#include "core/base/record.h"
#include "core/run/working_month.h"
#include "store/table.h"
#include "ui/list_task_window.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace ui {

class BoundComboBox;
class BoundEdit;
class TfHataUyari;

class TFGiTRB : public ListTaskWindow {
  Q_OBJECT
 public:
  using Options = core::WorkingMonth;

  // On the main window's working folder, master-data record and calendar.
  explicit TFGiTRB(QWidget* parent = nullptr);
  TFGiTRB(Options options, QWidget* parent = nullptr);
  ~TFGiTRB() override;

  store::Table& Table1() { return table1_; }
  // Goes to the record of an ordering key exactly; false when there is none.
  bool LocateRecord(const std::string& orderKey);

 public slots:
  void BitBtn2Click();              // "Aktif satırı sil"
  void BitBtn3Click();              // the months before the accrual month deleted
  void BitBtn8Click();              // "Tümünü sil"
  void BitBtn4Click();              // "Denetle-hata belirle"
  void BitBtn25Click();             // print
  void RadioGroup2Click(int item);  // month filter

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OpenTables() override;
  void ShowOpened() override;
  bool ReadyToClose() override;
  void DataEntrySwitched(bool open) override;
  std::string DeleteRowQuestion(const core::Record& row) const override;
  BoundEdit* BoxTakingTyping(const std::string& field) const override;
  static bool IsMakeUpLoad(const std::string& field);
  std::string WhereToType(const std::string& field) const override;
  bool BeforeNewRow() override;
  core::AddLecturerOutcome FillNewRow(const core::Record& hocalarRow) override;
  void AfterNewRow() override;
  // The records' unique key is their ordering key, not the staff number.
  const char* KeyTakenMessage() const override { return core::kDayRecordKeyTaken; }

 private:
  void FormCreate();
  void BuildControls();
  QWidget* BuildPanel1();
  QWidget* BuildCurrentRowPanel();
  // The grid on the content it goes into, and what the table's moves show.
  void BuildList(QWidget* content);
  int CheckAllRows();
  void FillDayLists();
  void ShowCurrentPerson();
  void ShowCounts();
  bool MakeUpRow() const;
  void SetFilter(core::DayRecordFilter filter);
  // The month filter off, its button too.
  void ShowAllRecords();
  void KindPicked();
  void FirstDayPicked();
  void PostQuietly();
  void ApplyRowColours();

  Options options_;
  core::AccrualMonthOf accrual_;
  core::DayRecordFilter filter_ = core::DayRecordFilter::All;
  TfHataUyari* hataUyari_ = nullptr;
  std::unique_ptr<TfHataUyari> ownHataUyari_;  // when the program has none running
  int totalRecords_ = 0;
  // Exam months: who has records the computation will not apply (the last check's).
  std::vector<std::string> unappliedLecturers_;

  std::vector<BoundEdit*> dbEdits_;               // DBEdit0..DBEdit8
  std::array<BoundComboBox*, 6> dbComboBoxes_{};  // DBComboBox1..DBComboBox6
  QButtonGroup* filterGroup_ = nullptr;           // RadioGroup2
  QPushButton* deleteEarlier_ = nullptr;          // BitBtn3
  QLabel* institution_ = nullptr;
  QLabel* personLabel_ = nullptr;
  QLabel* totalRows_ = nullptr;
  QLabel* activeRows_ = nullptr;
  QLabel* problemRows_ = nullptr;
};

}  // namespace ui
