// The computation window's buttons: the check, and "Rapor/USB" with the taxed
// recalculation that leads on to the stick; the search, the order, the buttons
// of the check's panels and the three printouts; and what each recalculation
// does to the window before and after it runs.
#include "ui/hesapla_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "core/pay/hesapla_texts.h"
#include "platform/text_printer.h"
#include "platform/viewer.h"
#include "report/hesapla_printouts.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace ui {

std::function<void(TFHesapla&)>& TFHesapla::DefaultRemovableDiskOpener() {
  static std::function<void(TFHesapla&)> opener;
  return opener;
}

void TFHesapla::BeforeRecalculation() {
  busy_ = true;
  BitBtn4Click();
  SetPanel1Enabled(false);
  totalLabel_->setText(QStringLiteral("HATA"));
  totalLabel_->setStyleSheet(QStringLiteral("color: red"));
  // Shown at the recalculation's first step, with its progress bar: drawn
  // here, without the bar, the window would be drawn whole twice.
}

void TFHesapla::AfterRecalculation(const core::RecalculationReport& report) {
  lastRecalculationFailed_ = report.failed;
  const store::Table& table = engine_->LecturerTable();
  const store::Table::Bookmark current = table.Active() ? table.GetBookmark() : 0;
  FillProblemTable(problems_, engine_->Problems().Lines(), "  ");
  problemCount_->setText(QString::number(report.errors + report.warnings));
  originCaption_->setText(QText(core::OriginCaption(engine_->Switches())));
  errorCount_->setText(QString::number(report.errors));
  warningCount_->setText(QString::number(report.warnings));
  panelErrors_->setText(QText(core::ProblemCountText("HATA", report.errors)));
  panelWarnings_->setText(QText(core::ProblemCountText("UYARI", report.warnings)));
  if (!engine_->OrphanLines().empty()) {
    QStringList text;
    for (const auto& line : engine_->OrphanLines()) text << QText(line);
    orphans_->setPlainText(text.join(QLatin1Char('\n')));
    orphanPanel_->show();
    ShowSidePanels();
  }
  bool located = false;
  if (report.errors + report.warnings > 0) {
    QApplication::beep();
    problemPanel_->show();
    ShowSidePanels();
    problems_->selectRow(0);
    ValueListEditor1Click();
    located = true;
  } else if (!search_->text().trimmed().isEmpty()) {
    if (auto row = engine_->FindSurname(search_->text().toStdString())) {
      GoToRow(*row);
      located = true;
    }
  }
  if (!located) GoToRow(std::max(0, table.RowOfBookmark(current)));
  if (!report.totalIsError) {
    totalLabel_->setText(QText(report.totalText));
    totalLabel_->setStyleSheet(QStringLiteral("color: black"));
  }
  SetPanel1Enabled(true);
  busy_ = false;
}

void TFHesapla::BitBtn2Click() {
  if (!Ready()) return;
  sortItems_[0]->setChecked(true);
  RadioGroup1Click(0);
  BeforeRecalculation();
  AfterRecalculation(engine_->RecalculateAll(false, TaskProgress(progress_)));
}

void TFHesapla::BitBtn8Click() {
  if (!Ready()) return;
  sortItems_[0]->setChecked(true);
  BeforeRecalculation();
  const core::ReportRunReport run = engine_->ReportRun(
      TaskProgress(progress_), [this](bool faded) { setWindowOpacity(faded ? 150.0 / 255.0 : 1.0); },
      [this](const core::RecalculationReport& report) { AfterRecalculation(report); });
  if (run.decision != core::ReportRunDecision::Proceed) return;
  platform::ClosePdfViewer();
  BitBtn4Click();
  if (!openRemovableDisk) return;
  MinimisedWhile(this, [this] { openRemovableDisk(*this); });
  FormActivate();
}

void TFHesapla::BitBtn3Click() {
  if (Ready()) reject();
}

void TFHesapla::BitBtn4Click() {
  // The counters keep telling what the last check found: closing its list
  // changes nothing of that.
  problems_->setRowCount(0);
  problemPanel_->hide();
  ShowSidePanels();
}

void TFHesapla::BitBtn6Click() {
  orphans_->clear();
  engine_->ClearOrphanLines();
  orphanPanel_->hide();
  ShowSidePanels();
}

void TFHesapla::Button1Click() {
  if (!Ready()) return;
  if (auto row = engine_->FindSurname(search_->text().toStdString())) GoToRow(*row);
}

void TFHesapla::ValueListEditor1Click() {
  int line = problems_->currentRow();
  if (line < 0 && problems_->rowCount() > 0) line = 0;
  if (line < 0 || !problems_->item(line, 0)) return;
  if (auto row = engine_->RowOfProblemKey(problems_->item(line, 0)->text().toStdString())) GoToRow(*row);
}

void TFHesapla::RadioGroup1Click(int item) {
  if (!Ready()) {
    // A double click on the control pane enables it during a recalculation (or before the
    // start-up); the order of the rows being written must not change under it.
    sortItems_[static_cast<std::size_t>(engine_->SortOrder())]->setChecked(true);
    return;
  }
  if (item == engine_->SortOrder()) return;
  // The table keeps its cursor on the same lecturer through the new order.
  engine_->SelectSortOrder(item);
  ShowCurrent();
  dbEdits_[3]->setFocus();
}

void TFHesapla::BitBtn7Click() {
  std::vector<core::CheckListLine> lines;
  for (int i = 0; i < problems_->rowCount(); ++i) {
    const QTableWidgetItem* key = problems_->item(i, 0);
    const QTableWidgetItem* message = problems_->item(i, 1);
    lines.push_back(
        {key ? key->text().toStdString() : std::string(), message ? message->text().toStdString() : std::string()});
  }
  platform::CurrentTextPrinter().PrintLines(report::ProblemListPrintLines(lines), "HESAPLA HATA/UYARI");
}

void TFHesapla::BitBtn11Click() {
  if (!Ready()) return;
  BitBtn2Click();
  problemPanel_->hide();
  ShowSidePanels();
  // A table that could not be computed is not printed as if it had been.
  if (lastRecalculationFailed_) return;
  platform::CurrentTextPrinter().PrintLines(report::ComputationTablePrintLines(engine_->Rows()), "HESAPLA");
}

void TFHesapla::BitBtn1Click() {
  std::vector<std::string> lines;
  const QString text = orphans_->toPlainText();
  if (!text.isEmpty()) {
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  }
  platform::CurrentTextPrinter().PrintLines(report::OrphanPrintLines(lines), "HESAPLA LİSTESİNDE OLMAYANLAR");
}

}  // namespace ui
