// The initial-loads window's list: the grid over the month's initial loads,
// each row painted by its verdict and pay, what the table's moves show, the
// opening of its tables, the search for a lecturer, and the new row that
// takes a lecturer from the register.
#include "ui/ilkyukler_window.h"

#include <QLabel>

#include <exception>

#include "core/lists/initial_load_list.h"
#include "core/tables/initial_loads.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/table_model.h"

namespace ui {

// The painter copies only the row's Kontrol, Matrahi, Ucret and Ucretzamli into a small record and
// lets the engine choose each cell's colours from those, the column's field and the calendar's
// accrual month; no other field of the row affects the colours.
void TFilkyukler::BuildList(QWidget* content) {
  MakeGrid(content, core::InitialLoadColumns());
  model_->SetPainter([this](const store::Table& t, int row, int column) {
    const core::Record shown{{"Kontrol", t.RowText(row, "Kontrol")},
                             {"Matrahi", t.RowText(row, "Matrahi")},
                             {"Ucret", t.RowText(row, "Ucret")},
                             {"Ucretzamli", t.RowText(row, "Ucretzamli")}};
    return core::InitialLoadCellColours(shown, model_->Columns()[static_cast<std::size_t>(column)].field,
                                        options_.calendar.AccrualMonth);
  });
  grid_->SetMinimumRows(8);

  // Each handler does nothing while the table's controls are disabled. Scrolling changes only the
  // current row, so it refreshes the current panel; post, delete and refresh can change the number
  // of rows, so they refresh the counts.
  listening_.emplace_back(table1_.AfterScroll, [this](store::Table& t) {
    if (!t.ControlsDisabled()) ShowCurrent();
  });
  listening_.emplace_back(table1_.AfterPost, [this](store::Table& t) {
    if (!t.ControlsDisabled()) ShowCounts();
  });
  listening_.emplace_back(table1_.AfterDelete, [this](store::Table& t) {
    if (!t.ControlsDisabled()) ShowCounts();
  });
  listening_.emplace_back(table1_.AfterRefresh, [this](store::Table& t) {
    if (!t.ControlsDisabled()) ShowCounts();
  });
}

void TFilkyukler::OpenTables() {
  // The table is closed before its connection, name and index change, so it reopens on the working
  // month's database ordered by Sirano. The filter is cleared so that RecordCount covers every
  // row.
  table1_.Close();
  table1_.SetConnectionString(store::BuildConnectionString(options_.workFolder, options_.workDatabase));
  table1_.SetTableName(core::kInitialLoadTable);
  table1_.SetIndexFieldNames("Sirano");
  table1_.SetFiltered(false);
  table1_.Open();
  // The register opens from the same working folder as the loads.
  OpenRegister(options_.workFolder);
}

void TFilkyukler::ShowCounts() {
  // A closed table shows 0 instead of being asked for a count.
  const int rows = table1_.Active() ? table1_.RecordCount() : 0;
  activeRows_->setText(QString::number(rows));
  totalRows_->setText(QString::number(rows));
}

void TFilkyukler::ShowStatusBar() const {
  if (TFBORVEK2000* main = TFBORVEK2000::Instance()) main->UpdateStatusBar();
}

void TFilkyukler::SelectLecturer(const std::string& Sicilno) {
  // An empty staff number, a row being inserted or a closed table leaves the current row
  // unchanged. A failed Locate is reported here and is not passed on to the caller.
  if (Sicilno.empty() || Inserting() || !table1_.Active()) return;
  try {
    table1_.Locate("Sicilno", Sicilno);
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void TFilkyukler::Reload() {
  // The list is reopened first so that the counts, the current panel and the main window's status
  // bar all read the new rows.
  ReopenList();
  ShowCounts();
  ShowCurrent();
  ShowStatusBar();
}

bool TFilkyukler::BeforeNewRow() {
  // Closes the problem panel before a new row is added. Returning true lets the new row go ahead.
  BitBtn3Click();
  return true;
}

core::AddLecturerOutcome TFilkyukler::FillNewRow(const core::Record& hocalarRow) {
  return core::AddLecturerToNewRow(table1_, hocalarRow, newRowKey_);
}

void TFilkyukler::AfterNewRow() {
  ShowStatusBar();
  ShowCurrent();
}

std::string TFilkyukler::DeleteRowQuestion(const core::Record& row) const {
  return core::DeleteInitialLoadQuestion(row);
}

std::string TFilkyukler::WhereToType(const std::string&) const { return core::kInitialLoadTypeAbove; }

}  // namespace ui
