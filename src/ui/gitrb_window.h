// The duty/leave window: every duty trip, leave, make-up lesson, sick report
// and other absence of the lecturers, one grid line each, with the current
// record's kind, teaching type, year, month, days and make-up loads chosen in
// drop-down lists. Records are added for a lecturer picked from the register,
// filtered around the accrual month, checked (the problems go to the running
// day-record check list), deleted and printed. The rules and texts are the
// engine's (core/day_record_checks, core/day_record_list); this window binds.
#pragma once

#include <QDialog>
#include <QPoint>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/day_record_checks.h"
#include "core/day_record_list.h"
#include "core/record.h"
#include "store/table.h"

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
class TableGrid;
class TableModel;
class TfHataUyari;

class TFGiTRB : public QDialog {
  Q_OBJECT
 public:
  struct Options {
    std::string workFolder;
    core::Record anaveriler;
    core::MonthCalendar calendar;
  };

  // On the main window's working folder, master-data record and calendar.
  explicit TFGiTRB(QWidget* parent = nullptr);
  TFGiTRB(Options options, QWidget* parent = nullptr);
  ~TFGiTRB() override;

  // The opening: tables, captions, filter, the check of every record; the
  // first showing runs it. False when a file could not be opened.
  bool FormShow();

  bool DataEntryOpen() const;
  bool Inserting() const;
  store::Table& Table1() { return table1_; }
  TfHataUyari& CheckList() const { return *hataUyari_; }
  // Goes to the record of an ordering key exactly; false when there is none.
  bool LocateRecord(const std::string& orderKey);

 public slots:
  void AddRow();                    // Enter or Insert on the grid
  void DBEdit3DblClick();           // the register searched for the typed surname
  void BitBtn9Click();              // "Ekle"
  void BitBtn10Click();             // "Vazgeç"
  void BitBtn2Click();              // "Aktif satırı sil"
  void BitBtn3Click();              // the months before the accrual month deleted
  void BitBtn8Click();              // "Tümünü sil"
  void BitBtn4Click();              // "Denetle-hata belirle"
  void BitBtn25Click();             // print
  void Button3Click();              // "BUL"
  void BitBtn1Click();              // "Çık"
  void RadioGroup1Click(int item);  // sort
  void RadioGroup2Click(int item);  // month filter
  void RadioGroup3Click(int item);  // data entry: 0 "Açık", 1 "Kapalı"
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void BuildControls();
  QWidget* BuildPanel1();
  QWidget* BuildCurrentRowPanel();
  void BuildPickPanel(QWidget* host);
  void OpenTables();
  int CheckAllRows();
  void FillDayLists();
  void ShowCurrentPerson();
  void ShowCounts();
  void SetPanel1Enabled(bool on);
  bool EntryGate() const;
  bool MakeUpRow() const;
  bool StoredRowWithStaffNumber() const;
  void SetFilter(core::DayRecordFilter filter);
  void RestoreSort();
  void KindPicked();
  void FirstDayPicked();
  void PostQuietly();
  void ApplyRowColours();

  Options options_;
  core::AccrualMonthOf accrual_;
  store::Table table1_;       // `GiTRB`
  store::Table table2_;       // `Hocalar`, read only, by surname: the pick panel
  store::Table lookupTable_;  // `Hocalar` for the checks' look-up
  core::DayRecordFilter filter_ = core::DayRecordFilter::All;
  TfHataUyari* hataUyari_ = nullptr;
  std::unique_ptr<TfHataUyari> ownHataUyari_;  // when the program has none running
  double newRowKey_ = 0;
  int savedSort_ = 0;
  int totalRecords_ = 0;
  bool formShown_ = false;
  bool dataEntryOpened_ = false;
  bool closing_ = false;
  bool busy_ = false;
  std::vector<store::Listening> listening_;

  QScrollArea* scroll_ = nullptr;
  TableModel* model_ = nullptr;
  TableGrid* grid_ = nullptr;  // DBCtrlGrid1
  std::array<BoundEdit*, 9> dbEdits_{};             // DBEdit0..DBEdit8
  std::array<BoundComboBox*, 6> dbComboBoxes_{};    // DBComboBox1..DBComboBox6
  QLineEdit* search_ = nullptr;  // DBEdit9
  QWidget* panel1_ = nullptr;
  QButtonGroup* sortGroup_ = nullptr;       // RadioGroup1
  QButtonGroup* filterGroup_ = nullptr;     // RadioGroup2
  QButtonGroup* entryGroup_ = nullptr;      // RadioGroup3
  QButtonGroup* placementGroup_ = nullptr;  // RadioGroup4
  QPushButton* deleteEarlier_ = nullptr;    // BitBtn3
  QGroupBox* pickPanel_ = nullptr;          // GroupBox2
  TableModel* pickModel_ = nullptr;
  TableGrid* pickGrid_ = nullptr;  // DBGrid1
  QLabel* searched_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* institution_ = nullptr;
  QLabel* personLabel_ = nullptr;
  QLabel* totalRows_ = nullptr;
  QLabel* activeRows_ = nullptr;
  QLabel* problemRows_ = nullptr;
  QWidget* dragged_ = nullptr;
  QPoint dragOffset_;
};

}  // namespace ui
