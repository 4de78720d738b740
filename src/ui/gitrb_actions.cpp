// The duty/leave window's buttons: the check into the running check list,
// deleting a record, the months before the accrual month or all of them, the
// printout, and the month filter.
#include "ui/gitrb_window.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <exception>

#include "core/base/message_box.h"
#include "core/pay/recalculation.h"
#include "platform/text_printer.h"
#include "ui/controls.h"
#include "ui/gitrb_window_p.h"
#include "ui/hata_uyari.h"
#include "ui/main_window.h"
#include "ui/table_model.h"

namespace ui {

namespace {

// Shown by RadioGroup2Click when a chosen month filter leaves no record; the window then goes back
// to showing every record.
constexpr const char* kNoRowsForFilter = "Bu filtre durumu için kayıt yok";

}  // namespace

// Clears the check list and the unapplied lecturers before anything else, so a check that cannot
// run leaves nothing stale behind. Returns 0 when there is nothing to check, 1 when RunCheck
// reports the walk unfinished, and otherwise the number of error lines. A run with warnings alone
// therefore returns 0 but still shows the list.
int TFGiTRB::CheckAllRows() {
  hataUyari_->Clear();
  hataUyari_->hide();
  unappliedLecturers_.clear();
  // Nothing to check: returns 0 and leaves ErrorFlag and the problem counter as they were.
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) return 0;
  core::DayRecordCheckResult result;
  std::vector<core::CheckListLine> lines;
  // result and lines are filled only inside the walk; when it does not finish they stay empty and
  // nothing below runs, so a caller such as ReadyToClose treats the unfinished check as one error.
  const bool finished = RunCheck([&] {
    core::DayRecordChecks checks(options_.anaveriler.Get("Ogretimyili"), options_.calendar,
                                 core::RegisterLookupOf(lookupTable_));
    checks.SetLoadType(options_.anaveriler);
    result = checks.CheckAllRows(table1_, TaskProgress(progress_));
    lines = checks.Lines();
  });
  if (!finished) return 1;
  unappliedLecturers_ = result.unappliedLecturers;
  // The counter shows the rows the check found with problems, while the return value counts the
  // error lines in the list; the two can differ.
  problemRows_->setText(QString::number(result.problems));
  hataUyari_->SetTotal(result.rows);
  hataUyari_->SetKindCounts(result.kinds.duty, result.kinds.leave, result.kinds.makeUp, result.kinds.sick,
                            result.kinds.other);
  for (const auto& line : lines) hataUyari_->AddLine(line.key, line.message);
  // The counts are taken back from the check list after every line is added, not from result.
  const core::CheckListCounts counts = hataUyari_->CountLines();
  // Any error or warning shows the list in front, with its first line selected and the list's own
  // click handler run for it.
  if (counts.errors + counts.warnings > 0) {
    hataUyari_->show();
    hataUyari_->raise();
    hataUyari_->SelectLine(0);
    hataUyari_->ValueListEditor1Click();
  } else {
    Button3Click();
  }
  // ErrorFlag keeps the error count for others to read; ReadyToClose sets it to 0 before it checks
  // again.
  core::SharedValues().ErrorFlag = counts.errors;
  return counts.errors;
}

// Deletes only when the entry gate is open and the current row is stored with a staff number; the
// panel stays disabled while the row goes, and the surname edit takes focus after.
void TFGiTRB::BitBtn2Click() {
  if (!EntryGate() || !StoredRowWithStaffNumber()) return;
  SetPanel1Enabled(false);
  DeleteCurrentRow();
  SetPanel1Enabled(true);
  ShowCounts();
  dbEdits_[kSurnameEdit]->setFocus();
}

// Two answers are needed: "E" to the question, then the typed word "SİL". The filter is cleared
// before the typed confirmation so the deletion walks every record, not only the filtered ones.
// The window shows at 150/255 opacity (about 59%) while this runs, and everything after the
// questions runs whatever was answered.
void TFGiTRB::BitBtn8Click() {
  if (!EntryGate()) return;
  hataUyari_->hide();
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) return;
  SetPanel1Enabled(false);
  setWindowOpacity(150.0 / 255.0);
  TintForDeleting(true);
  if (core::TurkishMessageBox(core::kDeleteAllDayRecordsQuestion, "SORU:", "EvetHayırSoru2") == "E") {
    ShowAllRecords();
    if (core::TypedWordConfirms(core::TurkishInputBox("SON UYARI:", "SİL yazarak onaylayınız"), "SİL")) {
      try {
        core::DeleteAllDayRecords(table1_, TaskProgress(progress_));
      } catch (const std::exception& failure) {
        ShowStoreFailure(failure);
      }
    }
  }
  setWindowOpacity(1.0);
  SetPanel1Enabled(true);
  ReopenList();
  // The counters tell what is there now, whatever the answers were.
  ShowCounts();
  problemRows_->setText(QStringLiteral("0"));
  TintForDeleting(false);
  scroll_->verticalScrollBar()->setValue(0);
  // Placement goes back to button 1, "Sona", its starting choice.
  placementGroup_->button(1)->setChecked(true);
  dbEdits_[kSurnameEdit]->setFocus();
}

// Deletes the records before the accrual month. The list is sorted by its first column and the
// filter cleared first, so the walk covers every record.
void TFGiTRB::BitBtn3Click() {
  if (!EntryGate()) return;
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) return;
  hataUyari_->hide();
  SetPanel1Enabled(false);
  TintForDeleting(true);
  if (core::TurkishMessageBox(
          core::DeleteEarlierMonthsQuestion(options_.calendar, options_.anaveriler.Get("Butceyili")),
          "SORU:", "EvetHayırSoru2") == "E") {
    SortBy(0);
    ShowAllRecords();
    try {
      core::DeleteDayRecordsBefore(table1_, accrual_, TaskProgress(progress_));
    } catch (const std::exception& failure) {
      ShowStoreFailure(failure);
    }
  }
  ReopenList();
  ShowCounts();
  problemRows_->setText(QStringLiteral("0"));
  SetPanel1Enabled(true);
  TintForDeleting(false);
  dbEdits_[kSurnameEdit]->setFocus();
}

// Runs without the entry gate, so a clerk can check with data entry closed. Sorting by the first
// column and clearing the filter make the check list cover every record in that order.
void TFGiTRB::BitBtn4Click() {
  hataUyari_->hide();
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) return;
  SortBy(0);
  ShowAllRecords();
  SetPanel1Enabled(false);
  CheckAllRows();
  SetPanel1Enabled(true);
}

// Printing first runs the whole check, which leaves the list sorted by its first column and
// unfiltered, so the printout holds every record; the check list is then hidden again.
void TFGiTRB::BitBtn25Click() {
  if (Inserting()) return;
  BitBtn4Click();
  hataUyari_->hide();
  try {
    platform::CurrentTextPrinter().PrintLines(core::DayRecordPrintLines(table1_), core::kDayRecordPrintHeading);
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

// item is the clicked button's id, 0 to 3, taken as a DayRecordFilter; 0 is All, as ShowAllRecords
// checks button 0. A refused click puts the radio back on the current filter_. An empty list may
// still leave a filter, so the clerk can go back to All.
void TFGiTRB::RadioGroup2Click(int item) {
  const auto filter = static_cast<core::DayRecordFilter>(item);
  if (!table1_.Active() || (table1_.IsEmpty() && filter_ == core::DayRecordFilter::All) || Inserting()) {
    filterGroup_->button(static_cast<int>(filter_))->setChecked(true);
    return;
  }
  hataUyari_->hide();
  // Button 1 of the entry group is "Kapalı": data entry closes while a filter is on.
  if (filter != core::DayRecordFilter::All) {
    // A filtered list is looked at, not changed.
    entryGroup_->button(1)->setChecked(true);
    SetPanel1Enabled(false);
  }
  // An unposted edit is stored before the filter changes; if storing fails the radio and the panel
  // go back as they were.
  if (!model_->PostRow()) {
    filterGroup_->button(static_cast<int>(filter_))->setChecked(true);
    SetPanel1Enabled(true);
    return;
  }
  SetFilter(filter);
  // A filter that leaves no record is answered with a message and undone.
  if (filter != core::DayRecordFilter::All && table1_.IsEmpty()) {
    core::TurkishMessageBox(kNoRowsForFilter, "BİLGİ:", "Tamamİnformasyon1");
    ShowAllRecords();
  }
  if (filter_ == core::DayRecordFilter::All) Button3Click();
  FillDayLists();
  ShowCurrentPerson();
  SetPanel1Enabled(true);
}

}  // namespace ui
