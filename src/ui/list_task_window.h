// What the two list windows of the month (initial loads, day records) share:
// the rows of one table on the shared grid, the lecturer register from which
// a new row's lecturer is picked, and a control pane with the data-entry
// switch, the sort, the placement of new rows and the surname search. A new
// row is begun at its place with its ordering key, its surname typed to search
// the register, then filled from the register ("Ekle") or given up
// ("Vazgeç"); what a row is filled with is each window's own.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "core/lists/initial_load_list.h"
#include "core/base/record.h"
#include "store/table.h"

class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace ui {

class BoundEdit;
class RegisterPickPanel;
class TableGrid;
class TableModel;

class ListTaskWindow : public QDialog {
  Q_OBJECT
 public:
  ~ListTaskWindow() override;

  // The opening: tables, texts and the first check; the first showing runs it.
  // False when a file could not be opened (the window then closes).
  bool FormShow();

  bool DataEntryOpen() const;
  bool Inserting() const;

 public slots:
  void AddRow();                    // Enter or Insert on the grid: a new row for a lecturer
  void DBEdit3DblClick();           // the register searched for the surname typed
  void BitBtn9Click();              // "Ekle"
  void BitBtn10Click();             // "Vazgeç"
  void Button3Click();              // "BUL"
  void RadioGroup1Click(int item);  // sort
  void RadioGroup3Click(int item);  // data entry: 0 "Açık", 1 "Kapalı"
  void BitBtn1Click();              // "Çık"
  // Closing asks the window whether it may close (ReadyToClose), then closes
  // the tables; nothing closes while a walk over the list runs.
  void reject() override;

 protected:
  explicit ListTaskWindow(QWidget* parent);

  // The content under the window's scroll area, laid out top to bottom.
  QVBoxLayout* BuildScrollingContent();
  // A titled group of radio buttons (`name` + "Item" + index), the first checked.
  QGroupBox* MakeRadioGroup(QWidget* parent, const char* name, const char* title, const std::vector<std::string>& items,
                            QButtonGroup*& group, bool vertical);
  // The sort group ("RadioGroup1") over the list's sort orders, turning the sort when clicked.
  QGroupBox* MakeSortGroup(QWidget* parent, const char* title, bool vertical);
  struct ButtonSpec {
    const char* name;
    const char* caption;
    const char* hint;
    std::function<void()> click;
  };
  // The row of buttons of the control pane, "Yardım" before the last one.
  QWidget* MakeButtonRow(QWidget* parent, const std::vector<ButtonSpec>& buttons);
  // The surname search edit and its "BUL"; findAsTyped searches at every key.
  QWidget* MakeSearch(QWidget* parent, const char* editName, bool findAsTyped);
  // The grid over table1_ with the keys of a list: Enter and Insert begin a
  // new row, Escape gives it up, Delete asks DeleteRowQuestion; the first
  // column's hint is the row's problem. The list itself takes no typing: a
  // key typed on a cell goes on to the panel's box for its field when that
  // box takes typing now (BoxTakingTyping), else the clerk is told
  // WhereToType.
  void MakeGrid(QWidget* parent, std::vector<core::ListColumn> columns);
  // The current lecturer in large bold letters ("LabelKisi").
  QLabel* MakePersonLabel(QWidget* parent);
  // The edits of the current row's panel, one a field ("DBEdit" + index, the
  // index also their "tag"), behind the data-entry gate, watched by this window.
  std::vector<BoundEdit*> MakePanelEdits(QWidget* parent, const std::vector<core::ListColumn>& fields);
  // A caption centred over its edit.
  static QLabel* MakeCaption(QWidget* parent, const std::string& text);
  // The pick panel over the register, the surname edit of the current row
  // that searches it while a row is new, and the table hooks of a new row.
  void BindNewRowControls(QWidget* host, BoundEdit* surnameEdit, const std::string& originCaption);
  // Labels one line high cut the dots of a capital "Ü": every label gets a
  // little room; then the window takes its size within the screen.
  void FinishLayout();

  // The register on its two tables: the pick panel's by surname, and the
  // checks' look-up.
  void OpenRegister(const std::string& workFolder);

  bool EntryGate() const;  // closed data entry says so and refuses
  bool StoredRowWithStaffNumber() const;
  void SetPanel1Enabled(bool on);
  void RestoreSort();
  // The sort picked as if clicked (0: the order the rows were given).
  void SortBy(int item);
  // The list tinted red while the clerk is asked about deleting many rows.
  void TintForDeleting(bool on);
  // DeleteRowQuestion asked of the current row, answered "Evet".
  bool ConfirmDeleteRow() const;
  // Asks DeleteRowQuestion and deletes the current row on "Evet"; true when
  // the clerk said so, whether or not the store could delete it.
  bool DeleteCurrentRow();
  // The list read again from its file after a change made aside.
  void ReopenList();
  // Runs a check over the whole list against the register as it stands now
  // (it may have been mended since the last check). False when the check
  // could not finish: that was shown, and ErrorFlag is 1.
  bool RunCheck(const std::function<void()>& check);
  // "Hata/Uyarı var. Çıkayım mı?" answered "Evet".
  bool LeaveWithProblems() const;

  // The list's table and the register opened; raises when a file cannot be.
  virtual void OpenTables() = 0;
  // What the window shows and checks once its tables are open.
  virtual void ShowOpened() = 0;
  // Whether the window may close now: the row being typed stored, the list
  // checked; false keeps it open.
  virtual bool ReadyToClose() = 0;
  // The data-entry switch turned (a new row's typing keeps it open).
  virtual void DataEntrySwitched(bool open) { (void)open; }
  // The question before the current row is deleted.
  virtual std::string DeleteRowQuestion(const core::Record& row) const = 0;

  // What a window does before a new row is begun (false: not now) and how it
  // fills the row from the register row picked.
  virtual bool BeforeNewRow() { return true; }
  virtual core::AddLecturerOutcome FillNewRow(const core::Record& hocalarRow) = 0;
  // After "Ekle" or "Vazgeç" (and any given-up row): the window shows the row now current.
  virtual void AfterNewRow() {}
  // What the clerk is told when the new row breaks the list's unique key.
  virtual const char* KeyTakenMessage() const { return core::kStaffNumberTaken; }
  // The panel's box in which the field is typed now; none when there is no
  // such box or it takes nothing now.
  virtual BoundEdit* BoxTakingTyping(const std::string& field) const;
  // Where a field the list shows is typed, for a key typed on its cell.
  virtual std::string WhereToType(const std::string& field) const = 0;

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  store::Table table1_;       // the list's rows
  store::Table table2_;       // `Hocalar`, read only, by surname: the pick panel
  store::Table lookupTable_;  // `Hocalar` for the checks' look-up
  double newRowKey_ = 0;
  int savedSort_ = 0;
  bool formShown_ = false;
  bool dataEntryOpened_ = false;
  bool closing_ = false;
  bool busy_ = false;
  std::vector<store::Listening> listening_;

  QScrollArea* scroll_ = nullptr;
  std::vector<BoundEdit*> panelBoxes_;  // every box MakePanelEdits made
  TableModel* model_ = nullptr;
  TableGrid* grid_ = nullptr;               // DBCtrlGrid1
  RegisterPickPanel* pickPanel_ = nullptr;  // GroupBox2
  BoundEdit* surnameEdit_ = nullptr;        // DBEdit3
  QLineEdit* search_ = nullptr;
  QWidget* panel1_ = nullptr;
  QButtonGroup* sortGroup_ = nullptr;       // RadioGroup1
  QButtonGroup* entryGroup_ = nullptr;      // RadioGroup3: 0 "Açık", 1 "Kapalı"
  QButtonGroup* placementGroup_ = nullptr;  // "Araya", "Sona"
  QProgressBar* progress_ = nullptr;        // ProgressBar1
};

}  // namespace ui
