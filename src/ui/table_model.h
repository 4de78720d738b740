// The one grid over a table: TableModel shows a store::Table's visible rows
// (current order and filter) and TableGrid is the view every list window uses.
//
// Usage, for a list window over a table it keeps open:
//
//   // Columns come from the engine: field, caption, width in characters,
//   // read-only flag and the key filter of the column (core/base/list_columns.h).
//   auto* model = new ui::TableModel(table_, core::RegisterColumns(), this);
//   model->SetEntryGate([this] { return EntryOpen(); });  // the "Açık"/"Kapalı" switch;
//                                                          // closed, it shows its message
//   model->SetPainter([this](const store::Table& t, int row, int column) {
//     return core::DayRecordColours(t.RowText(row, "GiTRB"), column);  // decided in core
//   });
//   auto* grid = new ui::TableGrid(model, this);
//   grid->setObjectName(QStringLiteral("DBGrid1"));
//   grid->confirmDelete = [] { return core::TurkishMessageBox(..., "SORU:", "EvetHayırSoru2") == "E"; };
//
// What it does for the window:
// - Rows are read by position without moving the cursor (store::Table::RowText);
//   painting never posts or scrolls the row being edited, which shows as typed.
// - The grid's current row follows the table's cursor (every AfterScroll) and
//   the cursor follows the clerk's clicks and keys (Table::MoveTo, which posts
//   the row being left). A post the store refuses (a broken unique key, a
//   locked file) is shown through the message-box service in the store's own
//   words, and the grid stays on the refused row with its values.
// - An edit goes through Edit and SetText on the row; the row is posted when
//   the cursor leaves it (or by PostRow). Typing and pasting pass the
//   column's key filter; a closed entry gate drops them.
// - Refreshed on open, close, order and filter changes, Refresh, post,
//   insert, delete, cancel and a rollback's reload; while the table's
//   controls are frozen nothing is repainted, and the freeze's end refreshes.
// - Ctrl+Delete deletes the current row once confirmDelete agrees (a refusal
//   by the store or a BeforeDelete hook is shown); Insert adds a row when
//   allowInsert is set; Escape gives up the row's edit; Down on the last row
//   stores the row being typed; Ctrl+V pastes the
//   clipboard's first line into the current cell through the key filter.
// - Enter in a cell's open editor stores the cell at once and closes the
//   editor; the key goes no further. A key (or a paste) on a cell the grid
//   does not edit goes to typeElsewhere or is answered with whereToType.
//
// Keep these names: the list windows of the program use them.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/list_columns.h"
#include "core/base/rgb.h"
#include "store/table.h"
#include "ui/bound_controls.h"

namespace ui {

using GridColumn = core::ListColumn;

class TableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The colours of a cell: read what is needed with RowText and let the
  // engine decide.
  using Painter = std::function<core::CellColours(const store::Table& table, int row, int column)>;
  // The hint over a cell; empty for none.
  using Hint = std::function<std::string(const store::Table& table, int row, int column)>;

  TableModel(store::Table& table, std::vector<GridColumn> columns, QObject* parent = nullptr);
  ~TableModel() override;

  store::Table& Table() const { return table_; }
  const std::vector<GridColumn>& Columns() const { return columns_; }
  // The column showing a field, or -1.
  int ColumnOf(const std::string& field) const;

  void SetEntryGate(EntryGate gate) { gate_ = std::move(gate); }
  // True when edits may start now; a closed gate has shown why.
  bool EntryOpen() const { return !gate_ || gate_(); }
  void SetPainter(Painter painter);
  void SetHint(Hint hint) { hint_ = std::move(hint); }

  // The table's current row (-1 when it has none).
  int CurrentRow() const;
  // Moves the cursor to a row; false when it stays where it is because the
  // row being left could not be posted (the reason was shown).
  bool MoveTo(int row);
  // Posts the current row; false (reason shown, row kept in edit) when refused.
  bool PostRow();
  // Gives up the current row's edit or new row.
  void CancelRow();
  // Deletes the current row once the gate is open and confirm (when given)
  // agrees; false when it did not happen (a refusal by the store or a
  // BeforeDelete hook was shown).
  bool DeleteRow(const std::function<bool()>& confirm = {});
  // Adds a row at the end and goes to it; false when the gate is closed or
  // the row being left could not be posted.
  bool AppendRow();
  // Every row read again from the table (it changed by other means than its hooks).
  void Refresh();
  // How text enters a column's cells: its key filter, then its field's width.
  EntryRule EntryRuleOf(int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // The table's cursor moved to row (-1: no row); the grid follows it.
  void currentRowChanged(int row);

 private:
  void Reset();
  void RowChanged(int row);
  std::size_t FieldIndexOf(int column) const;

  store::Table& table_;
  std::vector<GridColumn> columns_;
  std::vector<std::size_t> fieldIndexes_;  // resolved at each reset
  int rows_ = 0;                           // as at the last reset: a view must not see the count change unannounced
  EntryGate gate_;
  Painter painter_;
  Hint hint_;
  std::vector<store::Listening> listening_;
};

class TableGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TableGrid(TableModel* model, QWidget* parent = nullptr);

  TableModel* Model() const { return model_; }
  // Asked before Ctrl+Delete deletes the row; no question when not set.
  std::function<bool()> confirmDelete;
  // Whether the Insert key adds a row.
  bool allowInsert = false;
  // A key that would type (or paste) into a cell the grid does not edit (a
  // read-only column, a list of computed values) is never dropped unseen:
  // typeElsewhere may take it on to the box that edits the field (true when
  // it did); otherwise the clerk is told whereToType for the column, or that
  // the list only shows.
  std::function<bool(int column, QKeyEvent& key)> typeElsewhere;
  std::function<std::string(int column)> whereToType;
  // Does that with a key its window's own key rules kept from the grid.
  void TypedElsewhere(QKeyEvent& key);

  // Every column as wide as its width in characters and its caption, and
  // never narrower than the texts of the rows in sight. Fitted so once, then
  // widened as wider texts come into sight (a refresh, a scroll, a larger
  // window) and never narrowed: a width the clerk gave a column stays, and a
  // refresh measures a screenful of rows, not every row of the table.
  void FitColumns();
  // Never shorter than the given number of rows under captions of two lines
  // and a scroll bar, whatever the screen.
  void SetMinimumRows(int rows);
  // The rows the grid holds and shows, in screen coordinates; empty for none
  // (a window floating a check list keeps them in sight).
  QRect RowsInSight() const;
  // The first columns stay in sight while the others scroll along beside them (a
  // lecturer's staff number and name beside his days and totals). They show the same
  // cells, colours, hints and current row, and a click on them moves the grid; keys and
  // typing stay with the grid.
  void KeepColumnsInSight(int count);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void updateGeometries() override;

 private:
  void FollowCursor(int row);
  void PasteIntoCurrentCell();
  bool TakesTyping(const QModelIndex& cell) const;

  void FitKeptColumns();
  int KeptWidth() const;
  // The width of a cell's text in the grid's font.
  int TextWidth(const std::string& text);

  TableModel* model_;
  bool following_ = false;      // the grid is moving to the cursor's row: no move back
  QTableView* kept_ = nullptr;  // the columns kept in sight, over the grid's first ones
  int keptCount_ = 0;
  bool captionsFitted_ = false;  // the columns stand at their captions and widths in characters
  // The widths of the texts measured so far: a refresh brings the same texts
  // into sight again, and measuring one is the dearest part of fitting.
  std::unordered_map<std::string, int> textWidths_;
};

}  // namespace ui
