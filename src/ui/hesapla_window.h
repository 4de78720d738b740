// The computation window: every lecturer's month rebuilt, computed and checked
// when it opens, the problems listed in a movable panel, the month total, a
// new check on "Denetle-hata belirle", and "Rapor/USB", which recomputes with
// the taxes and leads on to the removable disk when no error stands. The
// computation itself is core::Recalculation; this window shows it.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/pay/recalculation.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTableView;
class QTableWidget;
class QWidget;

namespace ui {

class TableGrid;
class TableModel;

class TFHesapla : public QDialog {
  Q_OBJECT
 public:
  using Options = core::WorkingMonth;

  // On the main window's working file, master-data record and calendar.
  explicit TFHesapla(QWidget* parent = nullptr);
  TFHesapla(Options options, QWidget* parent = nullptr);
  ~TFHesapla() override;

  // What "Rapor/USB" opens once a taxed recalculation may go on: the
  // removable-disk window, shown modally. Until that window exists nothing is
  // set and the report run ends after the recalculation and its question.
  static std::function<void(TFHesapla&)>& DefaultRemovableDiskOpener();
  std::function<void(TFHesapla&)> openRemovableDisk;

  // The opening sequence; the first showing runs it. False when the window
  // closed at once (ErrorFlag 999).
  bool FormShow();
  bool ClosedAtOnce() const { return closeAtOnce_; }

  core::Recalculation& Engine() { return *engine_; }
  int CurrentRow() const;
  void GoToRow(int row);

 public slots:
  void BitBtn2Click();  // "Denetle-hata belirle"
  void BitBtn8Click();  // "Rapor/USB"
  void BitBtn3Click();  // "Çık"
  void BitBtn4Click();  // "Kapat" of the problem panel
  void BitBtn6Click();  // closes the panel of records without a lecturer
  void Button1Click();  // "BUL"
  void ValueListEditor1Click();
  void RadioGroup1Click(int item);
  void BitBtn7Click();   // prints the problem list
  void BitBtn11Click();  // prints the computation table
  void BitBtn1Click();   // prints the records without a lecturer
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormActivate();
  void BuildControls();
  QWidget* BuildHeader();
  QWidget* BuildPanel1();
  QWidget* BuildCurrentRowPanel();
  // The lecturers' grid with its print button, on the content it goes into.
  QWidget* BuildList(QWidget* content);
  // The check's problems and the records without a lecturer, beside the list.
  QWidget* BuildSidePanels(QWidget* host);
  void ShowSidePanels();
  void FillCalendarGrid();
  void BeforeRecalculation();
  void AfterRecalculation(const core::RecalculationReport& report);
  void ShowCurrent();
  void SetPanel1Enabled(bool on);
  // The start-up has built the month and no recalculation runs: the controls may act.
  bool Ready() const;
  void ShowDayRecordCounters(const core::MonthBuildResult& build);

  Options options_;
  std::unique_ptr<core::Recalculation> engine_;
  bool formShown_ = false;
  bool closeAtOnce_ = false;
  bool busy_ = false;
  bool closing_ = false;
  bool lastRecalculationFailed_ = false;

  QScrollArea* scroll_ = nullptr;
  TableModel* model_ = nullptr;
  TableGrid* grid_ = nullptr;  // DBCtrlGrid1
  std::array<QLineEdit*, 78> dbEdits_{};
  QLineEdit* search_ = nullptr;  // DBEdit78
  QWidget* panel1_ = nullptr;
  QPushButton* bitBtn2_ = nullptr;
  QPushButton* bitBtn8_ = nullptr;
  QPushButton* bitBtn3_ = nullptr;
  QPushButton* onlySelected_ = nullptr;  // the origin warning button
  std::array<QRadioButton*, 5> sortItems_{};
  std::array<QRadioButton*, 5> originItems_{};
  std::array<QCheckBox*, 5> originSwitches_{};
  QTableWidget* calendarGrid_ = nullptr;  // StringGrid1
  QListWidget* conditions_ = nullptr;     // ListBox1
  QSplitter* splitter_ = nullptr;         // the list and, beside it, side_
  QWidget* side_ = nullptr;
  QGroupBox* problemPanel_ = nullptr;  // GroupBox1
  QTableWidget* problems_ = nullptr;   // ValueListEditor1
  QGroupBox* orphanPanel_ = nullptr;   // GroupBox2
  QPlainTextEdit* orphans_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* universityLabel_ = nullptr;
  QLabel* monthLabel_ = nullptr;
  QLabel* yearLabel_ = nullptr;
  QLabel* loadLabel_ = nullptr;
  QLabel* headingLabel_ = nullptr;
  QLabel* loadColumnLabel_ = nullptr;
  QLabel* personLabel_ = nullptr;
  QLabel* originCaption_ = nullptr;
  QLabel* allRowsLabel_ = nullptr;
  QLabel* activeRowsLabel_ = nullptr;
  QLabel* totalLabel_ = nullptr;
  QLabel* problemCount_ = nullptr;
  QLabel* errorCount_ = nullptr;
  QLabel* warningCount_ = nullptr;
  QLabel* panelErrors_ = nullptr;
  QLabel* panelWarnings_ = nullptr;
  QLabel* dayRecordProblems_ = nullptr;
  QLabel* dayRecordCounters_ = nullptr;
  QLabel* usbLabel_ = nullptr;
};

}  // namespace ui
