// The lecturer import window `TVRUBS`: the information system's workbook
// shown as it was read, and "Oku", which adds the lecturers missing from the
// register and lists in the lecturer check list what needs the clerk's eye.
// Its design (file name and date, person count, read-only grid of the sheet,
// progress bar, "Oku" and "Çık") is shared with the initial-load import
// window, which derives from ExcelImportWindow below.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/text_grid.h"
#include "core/lists/vrubs_import.h"
#include "platform/spreadsheet_reader_process.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace store {
class Table;
}

namespace ui {

class TFHocaDenetle;
class SheetModel;

class ExcelImportWindow : public QDialog {
  Q_OBJECT
 public:
  // Where the window reads from when it is shown.
  struct Source {
    std::string workFolder;  // the workbook is the first "*.xls", else "*.xlsx", in it
    std::string budgetYear;  // `Butceyili`: a file of another year gets a notice
  };

  // Tests put their own reader here.
  std::shared_ptr<platform::SpreadsheetReader> reader = std::make_shared<platform::FileSpreadsheetReader>();

  const core::TextGrid& Grid() const { return grid_; }
  const std::string& WorkbookPath() const { return path_; }
  // Selects a line of the workbook (1 the first under the header), as the
  // lecturer check list does for the line it was clicked on.
  void SelectGridRow(int row);
  int SelectedGridRow() const;

  // Finds the workbook, reads it and shows it; a workbook that cannot be read,
  // or that the working folder refuses before the reader starts (a pipe, a
  // device, a link leading out of it), leaves the grid empty, says why and
  // keeps "Oku" disabled.
  void FormShow();
  void BitBtn2Click();  // "Çık"

 protected:
  ExcelImportWindow(const char* caption, const std::vector<const char*>& notice, const char* countCaption,
                    QWidget* parent);
  virtual void BitBtn1Click() = 0;  // "Oku"

  void SetSource(Source source) { source_ = std::move(source); }
  // Shown modally over owner (so the check lists stay usable), and given
  // back its own parent afterwards.
  int ExecOver(QWidget* owner);
  // Progress over the lines, shown on the window's bar while "Oku" runs;
  // "Oku" and "Çık" wait meanwhile.
  core::ImportProgress Progress();
  void SetResultCount(int n);
  void showEvent(QShowEvent* event) override;

 private:
  void FillGrid();

  Source source_;
  core::TextGrid grid_;
  std::string path_;
  QLabel* pathLabel_ = nullptr;    // after "Dosya adı:"
  QLabel* dateLabel_ = nullptr;    // after "Dosya tarihi: "
  QLabel* personLabel_ = nullptr;  // after "Excel dosyasındaki kişi sayısı:"
  QLabel* yearNotice_ = nullptr;   // "UYARI: Bütçe yılına ait değil"
  QLabel* resultLabel_ = nullptr;  // after "Eklenen kişi sayısı:" / "Yükü okunan kişi sayısı:"
  QTableView* sheet_ = nullptr;    // StringGrid1
  SheetModel* sheetModel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* bitBtn1_ = nullptr;  // "Oku"
  QPushButton* bitBtn2_ = nullptr;  // "Çık"
};

class TVRUBS : public ExcelImportWindow {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "VRÜBS-Excel dosyasından öğretim elemanı bilgilerini oku, listeye ekle";

  explicit TVRUBS(QWidget* parent = nullptr);
  ~TVRUBS() override;
  // The one made at start.
  static TVRUBS* Instance();

  // The check list the import fills; its line clicks lead back to this grid.
  void ReportInto(TFHocaDenetle& checkList);

  // Shows the window modally over owner; "Oku" appends to hocalar, the
  // master-data window's register table.
  int Open(store::Table& hocalar, Source source, QWidget* owner);

  // Told after "Oku" with the register's row count, for the master-data window.
  std::function<void(int rows)> registerChanged;

  void BitBtn1Click() override;

 private:
  store::Table* hocalar_ = nullptr;
  TFHocaDenetle* checkList_ = nullptr;
};

}  // namespace ui
