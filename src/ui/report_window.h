// The three report windows, one family: the pay schedule `TfQR1`, the payroll `TfQR2` and the
// bank list `TfQR5`. Each shows its report in a preview (pages, zoom), prints all pages, a range
// or the page shown, and saves the report as a PDF file in the working folder that then opens in
// the viewer. The reports themselves are report::; this window shows them.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/run/working_month.h"
#include "report/report_layouts.h"

class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTimer;
class QWidget;

namespace platform {
class ReportPreview;
}

namespace ui {

class TFrapor_USBdisk;

// What the clerk chose in the print dialog.
struct PrintChoice {
  enum Range { AllPages, PageRange, CurrentPage } range = AllPages;
  int from = 1;
  int to = 1;
};

// The printing the windows go through; tests put a PDF-file printer and a scripted dialog in
// its place.
struct ReportPrinting {
  // The printer to print on (the system's default), or null when the computer has none.
  std::function<std::unique_ptr<QPrinter>()> printer;
  // The print dialog: false when the clerk cancels. The choice comes preset to all pages
  // 1 .. pageCount.
  std::function<bool(QPrinter& printer, int pageCount, int currentPage, PrintChoice& choice, QWidget* parent)> dialog;
  // The printer's page-setup dialog (printer and paper).
  std::function<void(QPrinter& printer, QWidget* parent)> setup;
  // The paper the default printer is set to: "A3", "A4", or empty for any other paper.
  std::function<std::string(const QPrinter* printer)> paper;
};
ReportPrinting& CurrentReportPrinting();

class TReportWindow : public QDialog {
  Q_OBJECT
 public:
  struct Options : core::WorkingMonth {
    std::string printDate;  // empty: today
  };

  TReportWindow(report::ReportKind kind, Options options, QWidget* parent = nullptr);
  ~TReportWindow() override;

  const report::PreparedReport& Prepared() const { return *prepared_; }
  platform::ReportPreview& Preview() const { return *preview_; }
  // Where "Göster/yaz" writes.
  std::string PdfPath() const;

 public slots:
  void BitBtn1Click();   // first page
  void BitBtn2Click();   // last page
  void BitBtn3Click();   // "Yazıcı ayarla"
  void BitBtn4Click();   // "Yaz"
  void BitBtn5Click();   // "Yenile"
  void BitBtn6Click();   // "Çık"
  void BitBtn7Click();   // "Büyült"
  void BitBtn8Click();   // "Küçült"
  void BitBtn9Click();   // "Tam sayfa"
  void BitBtn10Click();  // 100 %
  void BitBtn11Click();  // "Göster/yaz"
  void SpinEdit2Change(int value);
  void Timer1Timer();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void ReadPrinterPaperSize();
  bool PrepareReport();
  void ShowPanel(bool on);

  report::ReportKind kind_;
  Options options_;
  report::ReportInput input_;
  // Shared with the preview, which shows its pages: they are never copied.
  std::shared_ptr<const report::PreparedReport> prepared_ = std::make_shared<const report::PreparedReport>();
  std::unique_ptr<QPrinter> printer_;
  bool shown_ = false;
  bool busy_ = false;

  QWidget* panel1_ = nullptr;
  platform::ReportPreview* preview_ = nullptr;
  QLabel* label1_ = nullptr;
  QSpinBox* spinEdit2_ = nullptr;
  QTimer* timer1_ = nullptr;
  QPushButton* bitBtn_[12] = {};
};

class TfQR1 : public TReportWindow {
  Q_OBJECT
 public:
  explicit TfQR1(Options options, QWidget* parent = nullptr);
};

class TfQR2 : public TReportWindow {
  Q_OBJECT
 public:
  explicit TfQR2(Options options, QWidget* parent = nullptr);
};

class TfQR5 : public TReportWindow {
  Q_OBJECT
 public:
  explicit TfQR5(Options options, QWidget* parent = nullptr);

 public slots:
  void Button1Click();  // the installed printers
};

// The family member of a report.
std::unique_ptr<TReportWindow> MakeReportWindow(report::ReportKind kind, TReportWindow::Options options,
                                                QWidget* parent = nullptr);

// The working file, master data and month of the computation the transfer window was opened
// from (or, without one, of the main window).
TReportWindow::Options ReportOptionsOf(TFrapor_USBdisk& transfer);

// Makes the transfer window's "Çizelge", "Bordro" and "Banka Listesi" open their report
// windows, owned by the application rather than by the minimised transfer window.
void InstallReportWindows();

}  // namespace ui
