// The duty/leave window's list: the grid over the day records, each row
// painted by its verdict and month, what the table's moves show, the opening
// of its tables with the month filter, going to a record, the new record for
// a lecturer from the register, and where a key typed on the grid goes.
#include "ui/gitrb_window.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

#include <exception>

#include "core/tables/day_records.h"
#include "ui/controls.h"
#include "ui/gitrb_window_p.h"
#include "ui/hata_uyari.h"
#include "ui/table_model.h"

namespace ui {

void TFGiTRB::BuildList(QWidget* content) {
  MakeGrid(content, core::DayRecordColumns());
  model_->SetPainter([this](const store::Table& t, int row, int column) {
    core::Record shown;
    for (const char* field : {"Kontrol", "GiTRB", "Yil", "Ay"}) shown.Set(field, t.RowText(row, field));
    return core::DayRecordCellColours(shown, model_->Columns()[static_cast<std::size_t>(column)].field, accrual_);
  });
  grid_->SetMinimumRows(8);

  listening_.emplace_back(table1_.AfterScroll, [this](store::Table& t) {
    if (t.ControlsDisabled()) return;
    FillDayLists();
    ShowCurrentPerson();
  });
  for (store::Hook* hook : {&table1_.AfterPost, &table1_.AfterDelete, &table1_.AfterRefresh}) {
    listening_.emplace_back(*hook, [this](store::Table& t) {
      if (t.ControlsDisabled()) return;
      ShowCounts();
      ShowCurrentPerson();
    });
  }
}

void TFGiTRB::OpenTables() {
  table1_.Close();
  table1_.SetConnectionString(store::BuildConnectionString(options_.workFolder, core::kDayRecordFile));
  table1_.SetTableName(core::kDayRecordTable);
  table1_.SetIndexFieldNames("Soyadi");
  table1_.SetFiltered(false);
  table1_.SetOnFilterRecord([this](const store::Table& t) {
    const core::Record r{{"Yil", t.Text("Yil")}, {"Ay", t.Text("Ay")}};
    return core::DayRecordPasses(filter_, r, accrual_);
  });
  table1_.Open();
  OpenRegister(options_.workFolder);
}

bool TFGiTRB::LocateRecord(const std::string& orderKey) {
  if (!table1_.Active() || Inserting()) return false;
  try {
    if (table1_.Locate("Sirano", orderKey)) return true;
    // A record hidden by the month filter is shown with all the others.
    if (filter_ != core::DayRecordFilter::All) {
      ShowAllRecords();
      return table1_.Locate("Sirano", orderKey);
    }
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  return false;
}

void TFGiTRB::ShowCounts() {
  const int rows = table1_.Active() ? table1_.RecordCount() : 0;
  if (filter_ == core::DayRecordFilter::All) totalRecords_ = rows;
  activeRows_->setText(QString::number(rows));
  totalRows_->setText(QString::number(totalRecords_));
}

void TFGiTRB::SetFilter(core::DayRecordFilter filter) {
  filter_ = filter;
  try {
    table1_.SetFiltered(filter != core::DayRecordFilter::All);
    table1_.Refresh();
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  ShowCounts();
}

void TFGiTRB::ShowAllRecords() {
  filterGroup_->button(0)->setChecked(true);
  SetFilter(core::DayRecordFilter::All);
}

bool TFGiTRB::BeforeNewRow() {
  hataUyari_->hide();
  // A new record is placed among all the records.
  if (filter_ != core::DayRecordFilter::All) {
    ShowAllRecords();
  }
  return true;
}

core::AddLecturerOutcome TFGiTRB::FillNewRow(const core::Record& hocalarRow) {
  return core::AddLecturerToNewDayRecord(table1_, hocalarRow, newRowKey_, options_.anaveriler, filter_);
}

void TFGiTRB::AfterNewRow() {
  FillDayLists();
  ShowCurrentPerson();
}

std::string TFGiTRB::DeleteRowQuestion(const core::Record& row) const { return core::DeleteDayRecordQuestion(row); }

bool TFGiTRB::IsMakeUpLoad(const std::string& field) {
  for (std::size_t i = kFirstLoadEdit; i < core::DayRecordPanelEdits().size(); ++i) {
    if (core::DayRecordPanelEdits()[i].field == field) return true;
  }
  return false;
}

BoundEdit* TFGiTRB::BoxTakingTyping(const std::string& field) const {
  // A make-up load is typed in a make-up record only.
  if (IsMakeUpLoad(field) && !MakeUpRow()) return nullptr;
  return ListTaskWindow::BoxTakingTyping(field);
}

std::string TFGiTRB::WhereToType(const std::string& field) const {
  return IsMakeUpLoad(field) ? core::kMakeUpLoadOnly : core::kDayRecordTypeAbove;
}

void TFGiTRB::DataEntrySwitched(bool open) {
  if (!open) return;
  // Data is entered on the whole list.
  if (filter_ != core::DayRecordFilter::All) {
    ShowAllRecords();
  }
  grid_->setFocus();
}

}  // namespace ui
