/*
 * Builds the dialog the two Excel import windows share, and the lecturer import on top of it. On
 * every showing, FormShow finds the workbook in the source folder, clears the grid and reads the
 * file through the replaceable reader. It checks the extent and only then moves the grid in and
 * enables "Oku". SheetModel views the window's grid by reference, so FillGrid resets it after each
 * change. The derived "Oku" handlers use Grid, WorkbookPath, Progress and SetResultCount. TVRUBS
 * also installs two callbacks in a TFHocaDenetle check list, which its destructor removes. It
 * appends lecturers to the table Open hands it for one run.
 */
#include "ui/vrubs_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/files/file_routines.h"
#include "core/base/message_box.h"
#include "core/lists/vrubs_import.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "store/table.h"
#include "ui/hoca_denetle.h"

namespace ui {

namespace {

// With kGridTop and kGridHeight this fixes the dialog at 1010 by 150 + 440 + 50 = 640 pixels; the
// labels, grid, bar and buttons are all placed at absolute positions derived from these.
constexpr int kWidth = 1010;
// Staff number, title, names, identity number, the two data types, then the days.
constexpr std::array<int, 14> kColumnWidths = {62, 92, 100, 100, 100, 78, 100, 46, 46, 46, 46, 46, 46, 46};
// The grid begins below the notice lines and the file labels at y 100 and 120; the bar and buttons
// sit 10 to 14 pixels under its bottom edge at 590.
constexpr int kGridTop = 150;
constexpr int kGridHeight = 440;

// Every label has the same 18-pixel height; parenting it to the window makes Qt delete it with the
// window, so callers keep only the pointers they need.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(x, y, w, 18);
  return label;
}

// Same first-one-wins rule as the initial-load window: the first TVRUBS constructed claims it and
// only its own destructor clears it.
TVRUBS* gInstance = nullptr;

}  // namespace

// The sheet as it was read, under the window's grid. Its first row heads the
// columns, so each line of the workbook is numbered as the check list names
// it: "12345 (7) ..." is the grid's line 7. A cell's text is made only while
// the cell is drawn: the window holds nothing per cell beside the grid.
class SheetModel : public QAbstractTableModel {
 public:
  // Holds a reference to the window's grid_, so the grid must outlive the model; the model is
  // parented to the view, which the window owns.
  SheetModel(const core::TextGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

  // The grid was read anew.
  void Reset() {
    // An empty begin/end reset pair makes the view re-query counts, cells and headers after grid_
    // was replaced as a whole.
    beginResetModel();
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    // Grid row 0 is the header, so a grid of 8 rows shows 7; an empty grid of 0 rows gives 0
    // instead of -1.
    return parent.isValid() ? 0 : std::max(0, grid_.Rows() - 1);
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : grid_.Columns(); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // View row r is grid row r + 1, skipping the header; the text is built on each draw from the
    // grid cell.
    return QText(grid_.At(index.row() + 1, index.column()));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // Vertical headers count from 1, the same numbering SelectGridRow and SelectedGridRow use.
    if (orientation == Qt::Vertical) return section + 1;
    const std::string_view title = grid_.At(0, section);
    // A blank heading falls back to the column number: an empty title in section 3 shows "4".
    return title.empty() ? QString::number(section + 1) : QText(title);
  }

 private:
  const core::TextGrid& grid_;
};

ExcelImportWindow::ExcelImportWindow(const char* caption, const std::vector<const char*>& notice,
                                     const char* countCaption, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(caption));
  // The size is fixed so the absolute geometry below always fits.
  setFixedSize(kWidth, kGridTop + kGridHeight + 50);

  // The notice, its first line the title "UYARI:".
  int y = 6;
  // Notice lines stack 18 pixels apart from y 6: the five lines of TVRUBS end at y 78, above the
  // file labels at 100.
  for (std::size_t i = 0; i < notice.size(); ++i) {
    QLabel* line = Label(this, ("Memo1Line" + std::to_string(i + 1)).c_str(), QString::fromUtf8(notice[i]), 8, y, 560);
    // Only the first line, the title, is drawn red and bold.
    if (i == 0) line->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    y += 18;
  }

  Label(this, "Label1", QString::fromUtf8("Dosya adı:"), 8, 100, 70);
  pathLabel_ = Label(this, "Label2", {}, 80, 100, kWidth - 90);
  Label(this, "Label3", QString::fromUtf8("Dosya tarihi: "), 8, 120, 80);
  dateLabel_ = Label(this, "Label4", {}, 90, 120, 120);
  Label(this, "Label5", QString::fromUtf8("Excel dosyasındaki kişi sayısı:"), 230, 120, 190);
  personLabel_ = Label(this, "Label6", {}, 420, 120, 70);
  // Placed at the top right and hidden; FormShow decides on each showing whether it appears.
  yearNotice_ = Label(this, "Label7", QString::fromUtf8("UYARI: Bütçe yılına ait değil"), 580, 6, 300);
  yearNotice_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  yearNotice_->hide();
  Label(this, "Label8", QString::fromUtf8(countCaption), 500, 120, 170);
  resultLabel_ = Label(this, "Label9", {}, 670, 120, 70);

  sheet_ = new QTableView(this);
  // Created after grid_ is constructed as a member, and parented to the view so it goes when the
  // view does.
  sheetModel_ = new SheetModel(grid_, sheet_);
  sheet_->setModel(sheetModel_);
  sheet_->setObjectName(QStringLiteral("StringGrid1"));
  sheet_->setGeometry(8, kGridTop, kWidth - 16, kGridHeight);
  // No editing, whole-row and single selection, so SelectedGridRow always sees at most one row.
  sheet_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SayWhereToType(sheet_, core::kWorkbookTakesNoTyping);
  sheet_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sheet_->setSelectionMode(QAbstractItemView::SingleSelection);
  sheet_->verticalHeader()->setDefaultSectionSize(18);
  sheet_->horizontalHeader()->setDefaultSectionSize(60);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar1"));
  progress_->setGeometry(8, kGridTop + kGridHeight + 14, 560, 22);
  progress_->hide();

  bitBtn1_ = new QPushButton(QString::fromUtf8("Oku"), this);
  bitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
  bitBtn1_->setGeometry(kWidth - 230, kGridTop + kGridHeight + 10, 105, 30);
  // With auto-default off, a focused button does not become the dialog's default, so Enter does
  // not press "Oku" or "Çık".
  bitBtn1_->setAutoDefault(false);
  // Dispatches through the virtual BitBtn1Click, so each derived window's own "Oku" runs.
  connect(bitBtn1_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  bitBtn2_ = new QPushButton(QString::fromUtf8("Çık"), this);
  bitBtn2_->setObjectName(QStringLiteral("BitBtn2"));
  bitBtn2_->setGeometry(kWidth - 115, kGridTop + kGridHeight + 10, 105, 30);
  bitBtn2_->setAutoDefault(false);
  connect(bitBtn2_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void ExcelImportWindow::showEvent(QShowEvent* event) {
  // FormShow runs after the base show on every showing, so each opening reads the file afresh.
  QDialog::showEvent(event);
  FormShow();
}

void ExcelImportWindow::FormShow() {
  // FindExcelFile fills path_ and dateText; an empty path_ is the not-found case handled below.
  move(10, 10);
  std::string dateText;
  core::FindExcelFile(source_.workFolder, path_, dateText);
  pathLabel_->setText(QText(path_));
  dateLabel_->setText(QText(dateText));
  resultLabel_->clear();
  // Whatever an earlier showing read is gone before this file is looked at:
  // "Oku" never imports a grid that is not this file's.
  grid_ = {};
  // Shows the emptied grid and a person count of 0 before any message box can appear.
  FillGrid();
  // Enabled again only at the end, after the read and the extent check both passed.
  bitBtn1_->setEnabled(false);
  // The notice shows only for a found file whose date does not belong to the budget year; with no
  // file it stays hidden.
  yearNotice_->setVisible(!path_.empty() && !core::VrubsFileOfBudgetYear(dateText, source_.budgetYear));
  if (path_.empty()) {
    core::TurkishMessageBox(core::kVrubsNotFound, "UYARI:", "TamamUyarı1");
    return;
  }
  // The reader gets a plain file of the working folder only: a pipe or a
  // device would hold it, and the window, until its time ran out.
  if (const std::string refused = core::WorkingFileRefusal(path_); !refused.empty()) {
    FillGrid();
    core::TurkishMessageBox(refused, "HATA:", "TamamHata1");
    return;
  }
  // The read blocks the event loop, so the wait cursor marks it and is restored before any message
  // box.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  platform::SpreadsheetRead read = reader->Read(path_);
  QApplication::restoreOverrideCursor();
  // A successful read is judged by CheckVrubsExtent, and a failed one by its own reason. Either
  // optional with a value shows the error and returns, leaving grid_ empty and "Oku" disabled.
  if (const std::optional<std::string> refused = read.Ok() ? core::CheckVrubsExtent(read.grid, path_) : read.reason) {
    core::TurkishMessageBox(*refused, "HATA:", "TamamHata1");
    return;
  }
  // The grid is taken only after both checks let it through.
  grid_ = std::move(read.grid);
  FillGrid();
  bitBtn1_->setEnabled(true);
}

void ExcelImportWindow::FillGrid() {
  // Reset comes first, since a reset view rebuilds its columns at the header's default width of
  // 60.
  sheetModel_->Reset();
  // A sheet's columns come anew, at the header's default width.
  for (std::size_t c = 0; c < kColumnWidths.size(); ++c) sheet_->setColumnWidth(static_cast<int>(c), kColumnWidths[c]);
  // Recomputed from grid_ each time, so an emptied grid shows its own count.
  personLabel_->setText(QString::number(core::VrubsPersonCount(grid_)));
}

void ExcelImportWindow::SelectGridRow(int row) {
  // Rows are 1-based under the header; 0, negatives or anything past rowCount are ignored, e.g.
  // row 8 in a 7-line sheet.
  if (row < 1 || row > sheetModel_->rowCount()) return;
  sheet_->selectRow(row - 1);
  sheet_->scrollTo(sheetModel_->index(row - 1, 0));
}

int ExcelImportWindow::SelectedGridRow() const {
  const auto rows = sheet_->selectionModel()->selectedRows();
  // -1 when nothing is selected, otherwise the 1-based line: view row 6 reports 7.
  return rows.isEmpty() ? -1 : rows.front().row() + 1;
}

// Closing ends the modal run ExecOver started.
void ExcelImportWindow::BitBtn2Click() { close(); }

int ExcelImportWindow::ExecOver(QWidget* owner) {
  // Parent and flags are saved first because setParent with a parent alone resets the window
  // flags.
  QWidget* before = parentWidget();
  const Qt::WindowFlags flags = windowFlags();
  // If the run reparents the window, the saved parent and flags are restored below before the
  // answer is returned.
  const int answer = ExecTaskWindow(*this, owner);
  // Made at start, the window outlives the one it was shown over: it must not
  // go down with it as its child.
  if (parentWidget() != before) setParent(before, flags);
  return answer;
}

core::ImportProgress ExcelImportWindow::Progress() {
  core::ImportProgress p;
  // Both buttons are disabled for the whole run. The range ends at lines - 1, so 120 lines run 0
  // to 119, and 0 lines clamp to 0 to 0.
  p.begin = [this](int lines) {
    bitBtn1_->setEnabled(false);
    bitBtn2_->setEnabled(false);
    progress_->setRange(0, std::max(0, lines - 1));
    progress_->setValue(0);
    progress_->show();
  };
  p.step = [this](int position) {
    // The position is passed to the bar unchanged, so it is expected to lie within the range begin
    // set.
    progress_->setValue(position);
    // Keeps the window drawn during a long file without letting the clerk
    // start anything else: the buttons wait until the end.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // "Oku" comes back only if a grid is still loaded; "Çık" always does.
  p.end = [this] {
    progress_->hide();
    bitBtn1_->setEnabled(!grid_.Empty());
    bitBtn2_->setEnabled(true);
  };
  return PacedProgress(std::move(p));
}

void ExcelImportWindow::SetResultCount(int n) { resultLabel_->setText(QString::number(n)); }

// ---------------------------------------------------------------------------

TVRUBS::TVRUBS(QWidget* parent)
    : ExcelImportWindow(
          kCaption,
          {"UYARI:", "1-Excel dosyasından öğretim elemanı Sicil no, Ad,.. bilgileri okunacak ",
           "2-Borvek2000  öğretim elemanları listesinde olmayanlara eklenecek",
           "3-IBAN, Nereden geliyor gibi bilgileri eksik kalacak", "4-Eksik bilgileri tamamlamanız gerekir"},
          "Eklenen kişi sayısı:", parent) {
  setObjectName(QStringLiteral("VRUBS"));
  // First TVRUBS claims the instance slot, as in the initial-load window.
  if (!gInstance) gInstance = this;
}

TVRUBS::~TVRUBS() {
  // The check list is touched only while it is still the current instance; then the two callbacks
  // that capture this window are removed before it goes.
  if (checkList_ != nullptr && TFHocaDenetle::Instance() == checkList_) {
    checkList_->importWindowShowing = nullptr;
    checkList_->selectImportRow = nullptr;
  }
  if (gInstance == this) gInstance = nullptr;
}

TVRUBS* TVRUBS::Instance() { return gInstance; }

void TVRUBS::ReportInto(TFHocaDenetle& checkList) {
  checkList_ = &checkList;
  // Both lambdas capture this, which is why the destructor must clear them.
  checkList.importWindowShowing = [this] { return isVisible(); };
  checkList.selectImportRow = [this](int row) { SelectGridRow(row); };
}

int TVRUBS::Open(store::Table& hocalar, Source source, QWidget* owner) {
  // hocalar_ points at the caller's table only for the modal run and is reset before Open returns.
  hocalar_ = &hocalar;
  SetSource(std::move(source));
  const int answer = ExecOver(owner);
  hocalar_ = nullptr;
  return answer;
}

void TVRUBS::BitBtn1Click() {
  if (hocalar_ == nullptr || Grid().Empty()) return;
  // A refused grid returns before the check list is cleared or anything is written.
  if (auto refused = core::CheckVrubsGrid(Grid(), WorkbookPath())) {
    core::TurkishMessageBox(*refused, "UYARI:", "TamamUyarı1");
    return;
  }
  if (checkList_ != nullptr) {
    // The check list is emptied before the import, so afterwards it holds only this run's lines.
    checkList_->Clear();
    checkList_->BitBtn4Click();
  }
  // Rows are appended to the register table while the window's bar steps and its buttons wait.
  const core::LecturerImportResult result = core::ImportLecturers(Grid(), *hocalar_, Progress());
  // The count and registerChanged are told even when a failure follows, so the master-data window
  // sees rows already written.
  SetResultCount(result.added);
  if (registerChanged) registerChanged(result.registerRows);
  if (!result.failure.empty()) {
    core::TurkishMessageBox(result.failure, "HATA:", "TamamHata1");
    return;
  }
  // With no errors or warnings there is no message, and the check list keeps its cleared state.
  if (result.counts.errors + result.counts.warnings == 0) return;
  core::TurkishMessageBox(result.AddedMessage(WorkbookPath()), "BİLGİ:", "Tamamİnformation1");
  // Without a check list the message is all the clerk gets.
  if (checkList_ == nullptr) return;
  for (const auto& line : result.lines) checkList_->AddLine(line.key, line.message);
  // Total and counts are set after the lines, and the list is then brought forward over the other
  // windows.
  checkList_->SetTotal(result.registerRows);
  checkList_->SetCounts(result.counts.errors, result.counts.warnings);
  checkList_->show();
  checkList_->raise();
  checkList_->activateWindow();
}

}  // namespace ui
