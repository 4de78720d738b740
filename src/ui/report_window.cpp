/*
 * Builds the preview dialog shared by the three report kinds and reaches the printer only through
 * the replaceable CurrentReportPrinting hooks. The first show takes a printer, puts its paper in
 * the red label, starts the blink timer and queues a refresh. BitBtn5Click then loads the rows,
 * prepares the pages and hands them to the preview. Printing refreshes after it and PDF saving
 * before it. busy_ turns away refresh, setup, print, PDF and close while a refresh or print runs.
 * InstallReportWindows points the transfer window's three hooks at modal windows made by
 * MakeReportWindow.
 */
#include "ui/report_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/date_routines.h"
#include "core/base/message_box.h"
#include "ui/controls.h"
#include "platform/report_preview.h"
#include "platform/text_printer.h"
#include "platform/viewer.h"
#include "report/report_pdf.h"
#include "ui/hesapla_window.h"
#include "ui/rapor_usbdisk_window.h"

namespace ui {

namespace {

// Null when the system has no default printer. BitBtn3Click and BitBtn4Click then show
// kNoPrinterMessage.
std::unique_ptr<QPrinter> DefaultPrinter() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// Offers all pages, a range or the current page, bounded to 1 .. pageCount, and to 1 .. 1 even for
// a report with no pages. A Selection answer is folded into the current page. For AllPages the
// preset from and to in choice are left as they came.
bool DefaultDialog(QPrinter& printer, int pageCount, int currentPage, PrintChoice& choice, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setMinMax(1, std::max(1, pageCount));
  dialog.setFromTo(1, std::max(1, pageCount));
  if (dialog.exec() != QDialog::Accepted) return false;
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
      choice.range = PrintChoice::PageRange;
      choice.from = dialog.fromPage();
      choice.to = dialog.toPage();
      break;
    case QAbstractPrintDialog::CurrentPage:
    case QAbstractPrintDialog::Selection:
      choice.range = PrintChoice::CurrentPage;
      choice.from = choice.to = currentPage;
      break;
    case QAbstractPrintDialog::AllPages: choice.range = PrintChoice::AllPages; break;
  }
  return true;
}

void DefaultSetup(QPrinter& printer, QWidget* parent) {
  QPageSetupDialog dialog(&printer, parent);
  dialog.exec();
}

// Only A3 and A4 are named. Any other size, or no printer, gives an empty string, and
// ReadPrinterPaperSize then leaves the label as it was.
std::string PaperOf(const QPrinter* printer) {
  if (!printer) return {};
  switch (printer->pageLayout().pageSize().id()) {
    case QPageSize::A3: return "A3";
    case QPageSize::A4: return "A4";
    default: return {};
  }
}

// Makes a toolbar button named "BitBtn<number>". Default and auto-default are off, so Enter in the
// dialog never presses a toolbar button by itself.
QPushButton* Button(QWidget* parent, int number, const char* caption, const char* hint = nullptr) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QStringLiteral("BitBtn%1").arg(number));
  b->setAutoDefault(false);
  b->setDefault(false);
  if (hint) b->setToolTip(QString::fromUtf8(hint));
  return b;
}

}  // namespace

// A function-local static built on the first call with the Qt defaults above. Because a reference
// is returned, a test that replaces a member changes it for every window made afterwards.
ReportPrinting& CurrentReportPrinting() {
  static ReportPrinting printing{DefaultPrinter, DefaultDialog, DefaultSetup, PaperOf};
  return printing;
}

TReportWindow::TReportWindow(report::ReportKind kind, Options options, QWidget* parent)
    : QDialog(parent), kind_(kind), options_(std::move(options)) {
  // The object name is the design's window class name without its first character, by mid(1).
  setObjectName(QString::fromUtf8(report::MemberOf(kind_).windowClass).mid(1));
  setWindowTitle(QString::fromUtf8(report::MemberOf(kind_).designCaption));
  // An empty print date becomes today's date from core::CurrentClock, passed to PrintDateText as
  // plain day, month and year numbers.
  if (options_.printDate.empty()) {
    const std::chrono::year_month_day today = core::CurrentClock().Today();
    options_.printDate =
        report::PrintDateText(static_cast<int>(static_cast<unsigned>(today.day())),
                              static_cast<int>(static_cast<unsigned>(today.month())), static_cast<int>(today.year()));
  }
  FormCreate();
}

TReportWindow::~TReportWindow() = default;

void TReportWindow::FormCreate() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  panel1_ = new QWidget(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  auto* row = new QHBoxLayout(panel1_);
  row->setContentsMargins(2, 2, 2, 2);

  // bitBtn_ is indexed by button number, so entry 0 stays null. The first-page and last-page
  // buttons carry their page numbers as captions, which BitBtn1Click and BitBtn2Click read back.
  bitBtn_[1] = Button(panel1_, 1, "1", "İlk sayfa");
  spinEdit2_ = new QSpinBox(panel1_);
  spinEdit2_->setObjectName(QStringLiteral("SpinEdit2"));
  // Only 1 .. 1 until a refresh widens it to the page count.
  spinEdit2_->setRange(1, 1);
  spinEdit2_->setToolTip(QString::fromUtf8("Gösterilen sayfa"));
  bitBtn_[2] = Button(panel1_, 2, "1", "Son sayfa");
  bitBtn_[7] = Button(panel1_, 7, "Büyült");
  bitBtn_[8] = Button(panel1_, 8, "Küçült");
  // Held down, the zoom buttons go on changing the zoom.
  for (QPushButton* zoom : {bitBtn_[7], bitBtn_[8]}) {
    zoom->setAutoRepeat(true);
    zoom->setAutoRepeatDelay(300);
    zoom->setAutoRepeatInterval(30);
  }
  bitBtn_[9] = Button(panel1_, 9, "Tam sayfa");
  bitBtn_[10] = Button(panel1_, 10, "%100");
  bitBtn_[3] = Button(panel1_, 3, "Yazıcı ayarla");
  bitBtn_[4] = Button(panel1_, 4, "Yaz");
  bitBtn_[11] = Button(panel1_, 11, "Göster/yaz", "PDF dosyası olarak kaydet ve göster");
  bitBtn_[5] = Button(panel1_, 5, "Yenile");
  bitBtn_[6] = Button(panel1_, 6, "Çık");
  label1_ = new QLabel(panel1_);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setText(QStringLiteral("?"));
  label1_->setToolTip(QString::fromUtf8("Yazıcıda kullanılacak kağıt boyutu"));
  QFont bold = label1_->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  label1_->setFont(bold);
  label1_->setStyleSheet(QStringLiteral("color: red"));
  label1_->setMinimumWidth(40);

  for (QWidget* w :
       std::initializer_list<QWidget*>{bitBtn_[1], spinEdit2_, bitBtn_[2], bitBtn_[7], bitBtn_[8], bitBtn_[9],
                                       bitBtn_[10], bitBtn_[3], bitBtn_[4], bitBtn_[11], bitBtn_[5], label1_}) {
    row->addWidget(w);
  }
  // The stretch pushes "Çık" to the right end of the toolbar.
  row->addStretch(1);
  row->addWidget(bitBtn_[6]);
  layout->addWidget(panel1_);

  preview_ = new platform::ReportPreview(this);
  preview_->setObjectName(QStringLiteral("ReportPreview1"));
  // These filters pass the page keys from the preview and the spin box to keyPressEvent, as
  // eventFilter shows.
  preview_->installEventFilter(this);
  spinEdit2_->installEventFilter(this);
  layout->addWidget(preview_, 1);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  // Each second Timer1Timer blinks the paper label while it does not read the report's expected
  // paper.
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &TReportWindow::Timer1Timer);

  connect(bitBtn_[1], &QPushButton::clicked, this, &TReportWindow::BitBtn1Click);
  connect(bitBtn_[2], &QPushButton::clicked, this, &TReportWindow::BitBtn2Click);
  connect(bitBtn_[3], &QPushButton::clicked, this, &TReportWindow::BitBtn3Click);
  connect(bitBtn_[4], &QPushButton::clicked, this, &TReportWindow::BitBtn4Click);
  connect(bitBtn_[5], &QPushButton::clicked, this, &TReportWindow::BitBtn5Click);
  connect(bitBtn_[6], &QPushButton::clicked, this, &TReportWindow::BitBtn6Click);
  connect(bitBtn_[7], &QPushButton::clicked, this, &TReportWindow::BitBtn7Click);
  connect(bitBtn_[8], &QPushButton::clicked, this, &TReportWindow::BitBtn8Click);
  connect(bitBtn_[9], &QPushButton::clicked, this, &TReportWindow::BitBtn9Click);
  connect(bitBtn_[10], &QPushButton::clicked, this, &TReportWindow::BitBtn10Click);
  connect(bitBtn_[11], &QPushButton::clicked, this, &TReportWindow::BitBtn11Click);
  // A spin box change moves the preview. The update running the other way blocks the spin box's
  // signals, so the two never call each other in a loop.
  connect(spinEdit2_, &QSpinBox::valueChanged, this, &TReportWindow::SpinEdit2Change);
  // However the page moves (buttons, keys, the spin box), the spin box shows it, so "the page
  // shown" is the page printed.
  connect(preview_, &platform::ReportPreview::pageChanged, this, [this](int page) {
    const QSignalBlocker block(spinEdit2_);
    // A preview on no page (0) shows as page 1.
    spinEdit2_->setValue(std::max(1, page));
  });

  // Starts at 1400 by 900, cut down per dimension to the primary screen's free area. For example,
  // a free area of 1280 by 1024 gives 1280 by 900.
  QSize size(1400, 900);
  if (const QScreen* screen = QApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
  resize(size);
  KeepOnScreen(this);
}

void TReportWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs on the first show only. Later shows keep the pages and the printer already
  // taken.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TReportWindow::FormShow() {
  setWindowTitle(QText(report::ReportWindowCaption(kind_, options_.workDatabase)));
  // A printer taken earlier, with its page setup, is kept.
  if (!printer_) printer_ = CurrentReportPrinting().printer();
  ReadPrinterPaperSize();
  timer1_->start();
  // The window stands on the screen first; the pages follow.
  QMetaObject::invokeMethod(
      this, [this] { BitBtn5Click(); }, Qt::QueuedConnection);
}

void TReportWindow::ReadPrinterPaperSize() {
  const std::string paper = CurrentReportPrinting().paper(printer_.get());
  if (!paper.empty()) {
    label1_->setText(QText(paper));
    label1_->setToolTip(QString::fromUtf8("Yazıcının ayarlandığı kağıt boyutu: ") + QText(paper));
  }
}

// The toolbar is hidden while pages are prepared, a print dialog runs or page setup is open.
// Showing it again also makes "Yaz" visible.
void TReportWindow::ShowPanel(bool on) {
  panel1_->setVisible(on);
  if (on) bitBtn_[4]->setVisible(true);
}

// Loads the rows into input_ and prepares the pages, or shows the error in a box. When loading
// fails, prepared_ becomes an empty report, so PageCount and Ok always have an object to ask. The
// result is false on either failure.
bool TReportWindow::PrepareReport() {
  ShowPanel(false);
  input_ = report::ReportInputOf(options_.anaveriler, options_.calendar, options_.workDatabase);
  input_.printDate = options_.printDate;
  std::string error;
  bool ok = report::LoadReportRows(options_.workFolder, options_.workDatabase, input_, error);
  if (ok) {
    // prepared_ is replaced, never changed, because the preview may still share the previous
    // report.
    prepared_ = std::make_shared<const report::PreparedReport>(report::PrepareReport(kind_, input_));
    error = prepared_->error;
    ok = prepared_->Ok();
  } else {
    prepared_ = std::make_shared<const report::PreparedReport>();
  }
  ShowPanel(true);
  if (!ok) core::TurkishMessageBox(error, "HATA:", "TamamHata1");
  return ok;
}

void TReportWindow::BitBtn5Click() {
  // Turns away a second refresh, for example a click or a queued call arriving while pages are
  // prepared or printed.
  if (busy_) return;
  busy_ = true;
  setWindowOpacity(1.0);
  if (!printer_) printer_ = CurrentReportPrinting().printer();
  ReadPrinterPaperSize();
  // The result is not needed here. Counts and pages are read from prepared_ whatever the outcome,
  // so a failure shows as zero pages.
  PrepareReport();
  const int count = prepared_->PageCount();
  bitBtn_[1]->setText(QStringLiteral("1"));
  bitBtn_[2]->setText(QString::number(count));
  {
    const QSignalBlocker block(spinEdit2_);
    spinEdit2_->setRange(1, std::max(1, count));
  }
  // An aliasing shared_ptr: it points at prepared_->pages but shares ownership of the whole
  // prepared report. The pages therefore live as long as the preview holds them.
  preview_->SetPages(std::shared_ptr<const platform::MetafilePages>(prepared_, &prepared_->pages));
  // A preview that shows no page yet goes to page 1 once there is one. An empty report leaves it
  // at 0.
  if (preview_->PageNumber() == 0 && count > 0) preview_->FirstPage();
  {
    const QSignalBlocker block(spinEdit2_);
    spinEdit2_->setValue(std::max(1, preview_->PageNumber()));
  }
  busy_ = false;
}

void TReportWindow::SpinEdit2Change(int value) { preview_->SetPageNumber(value); }

// Jumps to the page written on the button: 1, or the page count from the last refresh.
void TReportWindow::BitBtn1Click() { preview_->SetPageNumber(bitBtn_[1]->text().toInt()); }
void TReportWindow::BitBtn2Click() { preview_->SetPageNumber(bitBtn_[2]->text().toInt()); }
// One zoom step per click or per auto-repeat tick while the button is held.
void TReportWindow::BitBtn7Click() { preview_->SetZoom(preview_->Zoom() + 1); }
void TReportWindow::BitBtn8Click() { preview_->SetZoom(preview_->Zoom() - 1); }
void TReportWindow::BitBtn9Click() { preview_->ZoomToFit(); }
void TReportWindow::BitBtn10Click() { preview_->SetZoom(100); }

// While page setup is open, the toolbar is hidden and the window is dimmed to 150/255 opacity. The
// paper is read again afterwards, since the clerk may have changed it.
void TReportWindow::BitBtn3Click() {
  if (busy_) return;
  if (!printer_) printer_ = CurrentReportPrinting().printer();
  if (!printer_) {
    core::TurkishMessageBox(platform::kNoPrinterMessage, "HATA:", "TamamHata1");
    return;
  }
  ShowPanel(false);
  setWindowOpacity(150.0 / 255.0);
  CurrentReportPrinting().setup(*printer_, this);
  ShowPanel(true);
  ReadPrinterPaperSize();
  setWindowOpacity(1.0);
  bitBtn_[6]->setFocus();
}

void TReportWindow::BitBtn4Click() {
  if (busy_) return;
  if (!printer_) printer_ = CurrentReportPrinting().printer();
  if (!printer_) {
    core::TurkishMessageBox(platform::kNoPrinterMessage, "HATA:", "TamamHata1");
    return;
  }
  // The page count comes from the last-page button, so from the last refresh. With a failed
  // preparation or no pages nothing is printed.
  const int count = bitBtn_[2]->text().toInt();
  if (!prepared_->Ok() || count <= 0) return;
  busy_ = true;
  ShowPanel(false);
  PrintChoice choice;
  choice.from = 1;
  choice.to = count;
  const int current = preview_->PageNumber();
  // AllPages prints 1 .. count, PageRange the chosen bounds, and CurrentPage the page the preview
  // shows. For example, range 3 .. 5 of a 12-page report prints pages 3, 4 and 5.
  if (CurrentReportPrinting().dialog(*printer_, count, current, choice, this)) {
    int first = 1;
    int last = count;
    if (choice.range == PrintChoice::PageRange) {
      first = choice.from;
      last = choice.to;
    } else if (choice.range == PrintChoice::CurrentPage) {
      first = last = current;
    }
    // Set after the dialog, so the design's orientation and name win over anything chosen there.
    const auto orientation = report::MemberOf(kind_).page.orientation == report::Orientation::Landscape
                                 ? QPageLayout::Landscape
                                 : QPageLayout::Portrait;
    printer_->setPageOrientation(orientation);
    printer_->setDocName(QString::fromUtf8(report::MemberOf(kind_).designCaption));
    if (!platform::PrintMetafilePages(*printer_, prepared_->pages, first, last)) {
      core::TurkishMessageBox(platform::PrinterFailedMessage(printer_->printerName().toStdString()),
                              "HATA:", "TamamHata1");
    }
  }
  // busy_ must be cleared before the refresh, or BitBtn5Click would return at once.
  busy_ = false;
  BitBtn5Click();
  ShowPanel(true);
  bitBtn_[6]->setFocus();
}

void TReportWindow::BitBtn11Click() {
  if (busy_) return;
  // The viewer would hold the old file open while it is written again.
  platform::ClosePdfViewer();
  // Refreshes first so the file holds the current data. A failed preparation writes no file; its
  // error was already shown.
  BitBtn5Click();
  if (!prepared_->Ok()) return;
  const std::string path = PdfPath();
  std::string error;
  if (!report::SaveReportPdf(*prepared_, path, error)) {
    core::TurkishMessageBox(error, "HATA:", "TamamHata1");
    return;
  }
  // Without a word the clerk would wait for a viewer that never comes.
  if (!platform::PdfViewer::Instance().Open(QString::fromStdString(path))) {
    const std::string& reason = platform::PdfViewer::Instance().FailureReason();
    // The message names the saved path and, when the viewer gave a reason, adds that reason.
    core::TurkishMessageBox(path + " dosyası kaydedildi, fakat PDF görüntüleyici başlatılamadı.\r\r" +
                                (reason.empty() ? "" : reason + "\r\r") +
                                "Dosyayı bir PDF görüntüleyici ile kendiniz açabilirsiniz.",
                            "UYARI:", "TamamUyarı1");
  }
}

// The folder and the design's file name are joined with "/".
std::string TReportWindow::PdfPath() const { return options_.workFolder + "/" + report::MemberOf(kind_).pdfFileName; }

void TReportWindow::BitBtn6Click() { reject(); }

// Both Esc and "Çık" end here. While busy_ the window stays open, and on close the blink timer
// stops.
void TReportWindow::reject() {
  if (busy_) return;
  timer1_->stop();
  QDialog::reject();
}

void TReportWindow::Timer1Timer() {
  // Blinks by toggling visibility each tick while the label differs from the expected paper. This
  // includes "?" when the printer's paper is unknown. A match keeps the label steady and visible.
  if (label1_->text() != QString::fromUtf8(report::MemberOf(kind_).expectedPaper)) {
    label1_->setVisible(!label1_->isVisible());
  } else {
    label1_->setVisible(true);
  }
}

// PageUp, PageDown, Home and End turn pages. Other keys go to QDialog, so Esc still reaches
// reject.
void TReportWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp: preview_->PreviousPage(); return;
    case Qt::Key_PageDown: preview_->NextPage(); return;
    case Qt::Key_End: preview_->LastPage(); return;
    case Qt::Key_Home: preview_->FirstPage(); return;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

bool TReportWindow::eventFilter(QObject* watched, QEvent* event) {
  // The page keys turn the report's pages wherever the focus is, as the window's own keys.
  if ((watched == preview_ || watched == spinEdit2_) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_Home ||
        key->key() == Qt::Key_End) {
      // Handled here and consumed, so the spin box does not step its own value on these keys.
      keyPressEvent(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TfQR1::TfQR1(Options options, QWidget* parent)
    : TReportWindow(report::ReportKind::Schedule, std::move(options), parent) {}
TfQR2::TfQR2(Options options, QWidget* parent)
    : TReportWindow(report::ReportKind::Payroll, std::move(options), parent) {}
TfQR5::TfQR5(Options options, QWidget* parent)
    : TReportWindow(report::ReportKind::BankList, std::move(options), parent) {
  // The printers button goes into Panel1, found by object name. It is inserted before the row's
  // last two items, the stretch and "Çık", so it sits after the paper label.
  auto* printers = new QPushButton(QString::fromUtf8("Yazıcılar"), findChild<QWidget*>(QStringLiteral("Panel1")));
  printers->setObjectName(QStringLiteral("Button1"));
  printers->setAutoDefault(false);
  printers->setToolTip(QString::fromUtf8("Bu bilgisayarda tanımlı yazıcılar"));
  if (auto* row = qobject_cast<QHBoxLayout*>(printers->parentWidget()->layout()))
    row->insertWidget(row->count() - 2, printers);
  connect(printers, &QPushButton::clicked, this, &TfQR5::Button1Click);
}

void TfQR5::Button1Click() {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  if (names.isEmpty()) {
    core::TurkishMessageBox(platform::kNoPrinterMessage, "BİLGİ:", "Tamaminformasyon1");
    return;
  }
  // The names appear one per line, joined with "\r" as the other messages in this file break their
  // lines.
  core::TurkishMessageBox(names.join(QStringLiteral("\r")).toStdString(), "BİLGİ:", "Tamaminformasyon1");
}

// Reads the month from the computation window's engine settings when there is one, and otherwise
// the current working month. The print date stays empty, so the window uses today.
TReportWindow::Options ReportOptionsOf(TFrapor_USBdisk& transfer) {
  TFHesapla* hesapla = transfer.Hesapla();
  return {hesapla ? core::WorkingMonth(hesapla->Engine().Settings()) : core::CurrentWorkingMonth(), {}};
}

std::unique_ptr<TReportWindow> MakeReportWindow(report::ReportKind kind, TReportWindow::Options options,
                                                QWidget* parent) {
  switch (kind) {
    case report::ReportKind::Payroll: return std::make_unique<TfQR2>(std::move(options), parent);
    case report::ReportKind::BankList: return std::make_unique<TfQR5>(std::move(options), parent);
    case report::ReportKind::Schedule: break;
  }
  // Schedule, and any kind not listed above, gets TfQR1.
  return std::make_unique<TfQR1>(std::move(options), parent);
}

void InstallReportWindows() {
  // For a kind, open returns a hook that builds that report's window and runs it
  // application-modal. exec blocks until the window closes, and the unique_ptr then deletes it.
  auto open = [](report::ReportKind kind) {
    return [kind](TFrapor_USBdisk& transfer) {
      // No parent: the report belongs to the application, not to the minimised transfer window.
      auto window = MakeReportWindow(kind, ReportOptionsOf(transfer));
      window->setWindowModality(Qt::ApplicationModal);
      window->exec();
    };
  };
  TransferReportHooks& hooks = TFrapor_USBdisk::DefaultReportHooks();
  hooks.schedule = open(report::ReportKind::Schedule);
  hooks.payroll = open(report::ReportKind::Payroll);
  hooks.bankList = open(report::ReportKind::BankList);
}

}  // namespace ui
