// The initial-loads window's buttons: the check with the problem list it
// fills, deleting a row or all of them, reading the tax bases from the stick,
// the import from the lecturers' workbook, and the two printouts.
#include "ui/ilkyukler_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include <exception>

#include "core/files/file_routines.h"
#include "core/lists/initial_load_list.h"
#include "core/base/message_box.h"
#include "core/pay/recalculation.h"
#include "core/files/removable_disk.h"
#include "core/lists/tax_base_import.h"
#include "platform/text_printer.h"
#include "ui/controls.h"
#include "ui/ilkyukler_window_p.h"
#include "ui/main_window.h"
#include "ui/table_model.h"

namespace ui {

// Returns the error count only when the check finishes. It returns 1 when RunCheck reports an
// unfinished check and 0 when nothing could be checked, so a caller cannot tell that 1 from one
// error. Example: 2 errors and 3 warnings set the count label and ErrorFlag to 5 and return 2.
int TFilkyukler::CheckAllRows(bool weeklySum) {
  if (Inserting() || !StoredRowWithStaffNumber()) return 0;
  // The old list is emptied first, so AddProblem's filter of one line per staff number starts
  // fresh.
  BitBtn3Click();
  const bool finished = RunCheck([&] {
    // A new checker is built on each run, on the master-data record and a lookup over the register
    // table. checks_ outlives the run, so its lines are read below and RecomputeWeeklySum reuses
    // it.
    checks_ = std::make_unique<core::InitialLoadChecks>(options_.anaveriler, core::RegisterLookupOf(lookupTable_));
    checks_->CheckAllRows(table1_, weeklySum, TaskProgress(progress_));
  });
  if (!finished) return 1;
  // AddProblem drops later lines for the same staff number, so the counts come from problemLines_
  // and not from checks_->Lines().
  for (const auto& line : checks_->Lines()) AddProblem(line.key, line.message);
  const core::CheckListCounts counts = core::CountCheckListLines(problemLines_);
  problemRows_->setText(QString::number(counts.errors + counts.warnings));
  if (counts.errors + counts.warnings > 0) {
    ShowProblems();
    // The first line is selected and clicked, so the panel opens already on that lecturer.
    problems_->selectRow(0);
    ValueListEditor1Click();
  } else {
    Button3Click();
  }
  core::SharedValues().ErrorFlag = counts.errors + counts.warnings;
  originCaption_->setText(QText(core::OriginCaption(core::OriginSwitchesOf(options_.anaveriler))));
  return counts.errors;
}

void TFilkyukler::FillProblemList() { FillProblemTable(problems_, problemLines_, " "); }

void TFilkyukler::ClearProblems() {
  problemLines_.clear();
  problemStaff_.clear();
  problems_->setRowCount(0);
  panelErrors_->setText(QStringLiteral("0"));
  panelWarnings_->setText(QStringLiteral("0"));
  ShowBesideList(listAndProblems_, problemPanel_, false);
}

// Returns false and drops the line when its staff number is already listed. Each accepted line
// refills the whole table.
bool TFilkyukler::AddProblem(const std::string& key, const std::string& message) {
  if (!problemStaff_.insert(core::StaffNumberOfKey(key)).second) return false;
  problemLines_.push_back({key, message});
  FillProblemList();
  return true;
}

void TFilkyukler::ShowProblems() {
  const core::CheckListCounts counts = core::CountCheckListLines(problemLines_);
  panelErrors_->setText(QString::number(counts.errors));
  panelWarnings_->setText(QString::number(counts.warnings));
  // With no problems the counts are still shown, but the panel neither opens nor takes the focus.
  if (counts.errors + counts.warnings == 0) return;
  QApplication::beep();
  ShowBesideList(listAndProblems_, problemPanel_, true);
  problems_->setFocus();
}

void TFilkyukler::BitBtn2Click() {
  // When the delete fails, the list is not reloaded.
  if (!EntryGate() || !StoredRowWithStaffNumber() || !DeleteCurrentRow()) return;
  Reload();
  dbEdits_[kSurnameEdit]->setFocus();
}

void TFilkyukler::BitBtn8Click() {
  if (!EntryGate() || !StoredRowWithStaffNumber()) return;
  // The window stays tinted and dimmed while asking. Deleting every row needs a yes and the typed
  // word SİL. The opacity, sort, reload and tint are restored whatever the answer and after a
  // store failure.
  TintForDeleting(true);
  setWindowOpacity(150.0 / 255.0);
  if (core::TurkishMessageBox(core::DeleteAllInitialLoadsQuestion(table1_.RecordCount()),
                              "UYARI:", "EvetHayırUyarı2") == "E" &&
      core::TypedWordConfirms(core::TurkishInputBox("SON UYARI:", "SİL yazarak onaylayınız"), "SİL")) {
    try {
      core::DeleteAllInitialLoads(table1_, TaskProgress(progress_));
    } catch (const std::exception& failure) {
      ShowStoreFailure(failure);
    }
  }
  setWindowOpacity(1.0);
  SortBy(0);
  Reload();
  TintForDeleting(false);
  scroll_->verticalScrollBar()->setValue(0);
}

void TFilkyukler::BitBtn4Click() {
  BitBtn3Click();
  if (!StoredRowWithStaffNumber()) return;
  // Checks with the weekly sum, where the tax-base reading checks without it.
  CheckAllRows(true);
  grid_->setFocus();
}

void TFilkyukler::BitBtn3Click() { ClearProblems(); }

void TFilkyukler::BitBtn7Click() {
  platform::CurrentTextPrinter().PrintLines(
      core::CheckListPrintLines(core::kInitialLoadProblemHeading, core::kInitialLoadProblemDashes, problemLines_),
      core::kInitialLoadProblemHeading);
}

void TFilkyukler::BitBtn11Click() {
  if (Inserting()) return;
  // Checks before printing but keeps the problem panel hidden.
  CheckAllRows(true);
  ShowBesideList(listAndProblems_, problemPanel_, false);
  try {
    platform::CurrentTextPrinter().PrintLines(core::InitialLoadPrintLines(table1_), "İLK YÜKLER");
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void TFilkyukler::Button1Click() {
  if (!EntryGate()) return;
  BitBtn3Click();
  if (!StoredRowWithStaffNumber()) return;
  const int errors = CheckAllRows(false);
  const core::CheckListCounts counts = core::CountCheckListLines(problemLines_);
  // Errors stop the tax-base reading. Warnings only ask whether to go on.
  if (errors > 0) {
    setWindowOpacity(150.0 / 255.0);
    core::TurkishMessageBox("Hataları gidermeden MATRAH okutamazsınız", "HATA:", "TamamHata1");
    setWindowOpacity(1.0);
    return;
  }
  if (counts.warnings > 0 &&
      core::TurkishMessageBox("Uyarılar var. Devam edeyim mi?", "SORU:", "EvetHayırSoru2") != "E") {
    return;
  }
  ShowBesideList(listAndProblems_, problemPanel_, false);
  core::TaxBaseImportHooks hooks;
  hooks.showLabel = [this](const std::string& label) { usbLabel_->setText(QText(core::UsbLabelText(label))); };
  // Panel1 stays disabled for as long as the import reports itself busy.
  hooks.busy = [this](bool on) {
    SetPanel1Enabled(!on);
    busy_ = on;
  };
  hooks.progress = TaskProgress(progress_);
  core::ImportTaxBases(table1_, core::CurrentVolumeProvider(), hooks);
  ShowCurrent();
}

void TFilkyukler::BitBtn24Click() {
  std::string path, date;
  core::FindExcelFile(options_.workFolder, path, date);
  // A missing workbook ends the run before the entry gate is asked.
  if (path.empty()) {
    core::TurkishMessageBox(core::kWorkbookMissing, "UYARI:", "TamamUyarı1");
    return;
  }
  if (!EntryGate()) return;
  // The import only goes into an empty list.
  if (table1_.RecordCount() != 0) {
    core::TurkishMessageBox(core::ImportNeedsAnEmptyList(table1_.RecordCount()), "UYARI:", "TamamUyarı1");
    return;
  }
  if (core::TurkishMessageBox(core::ImportQuestion(path, options_.anaveriler), "SORU:", "EvetHayırSoru2") != "E") {
    return;
  }
  // The workbook path, the cleared problems, placement 1 and sort 0 are set before openImport is
  // checked, so they stay even when nothing opens.
  workbook_ = path;
  BitBtn3Click();
  placementGroup_->button(1)->setChecked(true);
  SortBy(0);
  if (!openImport) return;
  SetPanel1Enabled(false);
  openImport(*this, this);
  SetPanel1Enabled(true);
}

void TFilkyukler::ValueListEditor1Click() {
  int line = problems_->currentRow();
  // With no current row but lines present, the first line is taken. The row index is read as an
  // index into problemLines_, and one out of range does nothing.
  if (line < 0 && problems_->rowCount() > 0) line = 0;
  if (line < 0 || line >= static_cast<int>(problemLines_.size())) return;
  SelectLecturer(core::StaffNumberOfKey(problemLines_[static_cast<std::size_t>(line)].key));
}

}  // namespace ui
