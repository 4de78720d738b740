/*
 * Builds the program's small fixed main window and runs its start-up, task buttons and shutdown.
 * The constructor lays out the logo, captions, six buttons, a thin progress bar and a five-panel
 * status bar at fixed coordinates, then calls FormCreate. The first showEvent runs FormShow
 * (today's date, then RunStartup), places the help guide and activates the main record, or else
 * closes the program. Task buttons reset ErrorFlag, close the PDF viewer and open their window
 * through the callbacks in options_.tasks, with failures shown rather than thrown. gInstance lets
 * the free functions reach the running window, and closeEvent remembers the working file and may
 * run the release check.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDateTime>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>
#include <string>

#include "core/master_data/calendar.h"
#include "core/base/date_routines.h"
#include "core/files/help_file.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "core/base/resolution_tip.h"
#include "core/run/startup.h"
#include "platform/single_instance.h"
#include "platform/viewer.h"
#include "store/table.h"
#include "ui/controls.h"
#include "ui/jpeg_image.h"
#include "ui/logo_jpeg.h"

namespace ui {

namespace {

// Set by the constructor and cleared by the destructor only when it still points to that window.
TFBORVEK2000* gInstance = nullptr;

constexpr int kClientWidth = 377;
constexpr int kClientHeight = 111;
constexpr int kStatusHeight = 19;
// Status panel widths from the left; the fifth entry is not used, because the last panel takes the
// rest: 377 - (45 + 27 + 170 + 25) = 110.
constexpr int kPanelWidths[5] = {45, 27, 170, 25, 115};

// Hints come quickly, as the clerk is used to.
class HintStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Delays in milliseconds: a hint wakes after 250 and the next one follows after 10.
    if (hint == SH_ToolTip_WakeUpDelay) return 250;
    if (hint == SH_ToolTip_FallAsleepDelay) return 10;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

void ApplyHintSettings() {
  // The style is installed only when it is not already a HintStyle, so a repeated FormCreate does
  // not stack new styles.
  if (!dynamic_cast<HintStyle*>(QApplication::style())) QApplication::setStyle(new HintStyle);
  QPalette tips = QToolTip::palette();
  tips.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0x00));
  tips.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(tips);
}

QPushButton* PlacedButton(QWidget* parent, const char* name, const char* caption, const char* hint, QRect geometry) {
  QPushButton* button = MakeButton(parent, name, QString::fromUtf8(caption), QString::fromUtf8(hint));
  button->setGeometry(geometry);
  return button;
}

// The narrow decoration beside the buttons.
QPixmap StripePicture(QSize size) {
  QPixmap picture(size);
  // The pixmap starts uninitialised, but fillRect covers all of it before the text is drawn.
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, size.width(), 0);
  gradient.setColorAt(0.0, QColor(0x6B, 0x6B, 0x00));
  gradient.setColorAt(0.5, QColor(0xE8, 0xD8, 0x60));
  gradient.setColorAt(1.0, QColor(0x6B, 0x6B, 0x00));
  painter.fillRect(picture.rect(), gradient);
  painter.setPen(QColor(0x3B, 0x2A, 0x00));
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("KAVÜ"));
  return picture;
}

void Show(const std::string& message, const char* title, const char* spec) {
  core::TurkishMessageBox(message, title, spec);
}

// A task window or a step before it that fails (a database that cannot be
// read, a damaged record) is told to the clerk in its own words; the main
// window goes on, so he can mend it and try again.
template <class Step>
void ReportingFailure(Step&& step) {
  // Only std::exception is caught; anything else still propagates to the caller.
  try {
    step();
  } catch (const std::exception& failure) {
    Show(store::ErrorText(failure), "HATA:", "TamamHata1");
  }
}

}  // namespace

TFBORVEK2000* TFBORVEK2000::Instance() { return gInstance; }

std::string AbsoluteProgramHome(const std::string& programHome) {
  // An empty home, or one that absolute() cannot resolve, is returned unchanged.
  if (programHome.empty()) return programHome;
  std::error_code ec;
  std::filesystem::path home = std::filesystem::absolute(std::filesystem::path(programHome), ec);
  if (ec) return programHome;
  // Normalising removes "." and "..": a relative "x/./y/../z" becomes the current folder plus
  // "x/z".
  home = home.lexically_normal();
  // "/a/b/" names the folder "/a/b"; the root stays the root.
  if (!home.has_filename() && home.has_relative_path()) home = home.parent_path();
  return home.string();
}

TFBORVEK2000::TFBORVEK2000(MainWindowOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      options_(std::move(options)) {
  // An empty home falls back to core::ProgramHome(), and either way it is made absolute.
  if (options_.programHome.empty()) options_.programHome = core::ProgramHome();
  options_.programHome = AbsoluteProgramHome(options_.programHome);
  // Set before any child exists or FormCreate runs, so code reached during construction can
  // already find this window through Instance().
  gInstance = this;
  setObjectName(QStringLiteral("FBORVEK2000"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x9F, 0x9F, 0x00));
  setPalette(colours);
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(10);
  setFont(small);

  auto* image3 = new QLabel(this);
  image3->setObjectName(QStringLiteral("Image3"));
  image3->setGeometry(4, 5, 81, 81);
  // When the bytes cannot be decoded, the label shows an empty pixmap.
  image3->setPixmap(QPixmap::fromImage(DecodeJpeg(kLogoJpeg, kLogoJpegSize)));

  auto* label3 = new QLabel(QStringLiteral("Borvek2000"), this);
  label3->setObjectName(QStringLiteral("Label3"));
  QFont title = small;
  title.setPixelSize(15);
  title.setBold(true);
  label3->setFont(title);
  label3->setGeometry(90, 2, 140, 18);

  auto* label4 = new QLabel(this);
  label4->setObjectName(QStringLiteral("Label4"));
  label4->setGeometry(90, 19, 190, 13);

  auto* image1 = new QLabel(this);
  image1->setObjectName(QStringLiteral("Image1"));
  image1->setGeometry(286, 5, 87, 26);
  // The stripe is drawn at the label's own size, 87 by 26.
  image1->setPixmap(StripePicture(image1->size()));

  // Hidden: the institution-unit code of this build.
  auto* label0 = new QLabel(QString::fromLatin1(core::kInstitutionUnitCode), this);
  label0->setObjectName(QStringLiteral("Label0"));
  label0->hide();

  auto* bitBtn2 =
      PlacedButton(this, "BitBtn2", "-Hesapla", "Ücretler hesaplanır , raporlar, yazdırılır, USB disk hazırlanır",
                   QRect(90, 35, 95, 24));
  auto* bitBtn4 =
      PlacedButton(this, "BitBtn4", "-Ana veriler", "Yapılması gereken ilk ayarlardır", QRect(188, 35, 95, 24));
  auto* bitBtn5 =
      PlacedButton(this, "BitBtn5", "-İlk yükler",
                   "Dönem içinde ders veren öğretim elemanlarının haftalık yükleri verilir", QRect(90, 62, 95, 24));
  auto* bitBtn3 = PlacedButton(this, "BitBtn3", "-Görev-İzin...", "Görev, İzin, Rapor, Telafi... bilgileri verilir",
                               QRect(188, 62, 95, 24));
  bitBtn6_ = PlacedButton(this, "BitBtn6", "Yardım", "Yardım sayfasını görüntüler", QRect(286, 35, 87, 24));
  bitBtn6_->setCursor(Qt::WhatsThisCursor);
  auto* bitBtn1 = PlacedButton(this, "BitBtn1", "Çık", "Program kapatılır", QRect(286, 62, 87, 24));
  connect(bitBtn2, &QPushButton::clicked, this, &TFBORVEK2000::BitBtn2Click);
  connect(bitBtn4, &QPushButton::clicked, this, &TFBORVEK2000::BitBtn4Click);
  connect(bitBtn5, &QPushButton::clicked, this, &TFBORVEK2000::BitBtn5Click);
  connect(bitBtn3, &QPushButton::clicked, this, &TFBORVEK2000::BitBtn3Click);
  connect(bitBtn1, &QPushButton::clicked, this, &TFBORVEK2000::BitBtn1Click);
  connect(bitBtn6_, &QPushButton::clicked, this, &TFBORVEK2000::BitBtn6Click);
  // The "Ana veriler" button has focus at start.
  bitBtn4->setFocus();

  progressBar1_ = MakeProgressBar(this);
  // The bar lies 5 pixels above the status bar: y = 111 - 19 - 5 = 87, with a width of 377 - 8 =
  // 369 and a height of 4.
  progressBar1_->setGeometry(4, kClientHeight - kStatusHeight - 5, kClientWidth - 8, 4);

  statusBar1_ = new QWidget(this);
  statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar1_->setToolTip(QString::fromUtf8("Tahakkuk ayı, yılı, çalışılan dosya adı, kayıtlı kişi sayısı"));
  statusBar1_->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
  statusBar1_->setAutoFillBackground(true);
  QPalette bar = statusBar1_->palette();
  bar.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
  statusBar1_->setPalette(bar);
  int x = 0;
  for (int i = 0; i < 5; ++i) {
    auto* panel = new QLabel(statusBar1_);
    panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setContentsMargins(2, 0, 2, 0);
    // Panels start at x = 0, 45, 72, 242 and 267; each takes its table width except the last,
    // which takes the remaining 110 pixels.
    const int width = i == 4 ? kClientWidth - x : kPanelWidths[i];
    panel->setGeometry(x, 1, width, kStatusHeight - 2);
    x += kPanelWidths[i];
    statusPanels_[i] = panel;
  }

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  // The timer fills the status bar's clock panel once a second, once StartClock runs.
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &TFBORVEK2000::Timer1Timer);

  // Called last, once every child exists: FormCreate looks up Label4 by its object name.
  FormCreate();
}

TFBORVEK2000::~TFBORVEK2000() {
  if (gInstance == this) gInstance = nullptr;
}

int TFBORVEK2000::Draw() {
  // A drawNumber supplied in the options replaces the platform's number.
  if (options_.drawNumber) return options_.drawNumber();
  return platform::DrawReleaseCheckNumber();
}

void TFBORVEK2000::FormCreate() {
  move(2, 250);
  ApplyHintSettings();
  LayOutBeforeDrawing();
  // Label4 is made in the constructor, so findChild finds it here.
  findChild<QLabel*>(QStringLiteral("Label4"))->setText(QString::fromUtf8(kVersion));
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, 0 by 0 is passed to ResolutionTip.
  const int width = screen ? screen->geometry().width() : 0;
  const int height = screen ? screen->geometry().height() : 0;
  // The advice is shown only when ResolutionTip returns one.
  if (const auto tip = core::ResolutionTip(Draw(), width, height)) Show(*tip, "Borvek2000: ÖNERİ", "Tamam1");
}

void TFBORVEK2000::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show runs the start-up; later shows just show the window.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (FormShow()) {
    started_ = true;
    PlaceHelpGuide();
    FormActivate();
  } else {
    startStopped_ = true;
    // Ends the program as the "Çık" button does, once this event is done.
    QTimer::singleShot(0, this, &TFBORVEK2000::BitBtn1Click);
  }
}

bool TFBORVEK2000::FormShow() {
  auto& values = core::SharedValues();
  core::TodayParts today;
  // The shared date values are copied only when GetTodayParts returns false; otherwise they keep
  // what they held.
  if (!core::GetTodayParts(today)) {
    values.TodayDay = static_cast<std::uint16_t>(today.day);
    values.TodayMonth = static_cast<std::uint16_t>(today.month);
    values.TodayYear = static_cast<std::uint16_t>(today.year);
    values.TodayWeekday = static_cast<std::uint16_t>(today.weekday);
    values.TodayDaysInMonth = static_cast<std::uint16_t>(today.daysInMonth);
    values.TodayText = today.dateText;
    values.TodayDayName = today.dayName;
    values.TodayMonthName = today.monthName;
  }
  const core::StartupReport report =
      core::RunStartup(options_.programHome, core::MainTables(), values, core::AccrualCalendar());
  switch (report.status) {
    case core::StartupStatus::Running: return true;
    // A missing required file stops the start without a message from this method.
    case core::StartupStatus::MissingRequiredFile: return false;
    case core::StartupStatus::Failed:
      // The reason first, so the clerk can mend it before the next start.
      if (!report.failure.empty()) Show(report.failure, "HATA:", "TamamHata1");
      Show("Hata nedeniyle BORVEK2000 durdurulacak", "HATA:", "TamamHata1");
      return false;
  }
  // Reached only by a status outside the three handled above.
  return false;
}

// A guide that cannot be written is told once, at the start; the program
// itself works on without it.
void TFBORVEK2000::PlaceHelpGuide() {
  const core::HelpFilePlacement placement =
      core::PlaceHelpFile(options_.programHome, options_.helpGuide, core::ProgramFileTime());
  // A message appears only when a failure text was reported.
  if (!placement.failure.empty()) {
    Show(placement.Message(), "UYARI:", "TamamUyarı1");
  }
}

void TFBORVEK2000::FormActivate() {
  // Does nothing before the start has succeeded or once the window is closing.
  if (!started_ || closed_) return;
  try {
    // A failure is shown, and the clock and status bar are still refreshed after it.
    core::ActivateMainRecord(core::MainTables(), core::SharedValues());
  } catch (const std::exception& failure) {
    Show(store::ErrorText(failure), "HATA:", "TamamHata1");
  }
  StartClock();
  UpdateStatusBar();
}

void TFBORVEK2000::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Runs each time the main window becomes active again with no modal widget open, so coming back
  // from another program refreshes the main record and the status bar.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && started_ && !QApplication::activeModalWidget()) {
    FormActivate();
  }
}

void TFBORVEK2000::Timer1Timer() {
  statusPanels_[4]->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

void TFBORVEK2000::StartClock() {
  // The clock panel is filled at once, so it is not blank during the first second.
  Timer1Timer();
  timer1_->start();
}

void TFBORVEK2000::StopClock() { timer1_->stop(); }

void TFBORVEK2000::UpdateStatusBar(core::StatusBarCount count) {
  try {
    // A failure is shown and leaves the four panels with their previous texts.
    const core::StatusBarTexts texts = core::ReadStatusBarTexts(core::MainTables(), core::AccrualCalendar(), count);
    statusPanels_[0]->setText(QString::fromStdString(texts.monthName));
    statusPanels_[1]->setText(QString::fromStdString(texts.yearText));
    statusPanels_[2]->setText(QString::fromStdString(texts.fileName));
    statusPanels_[3]->setText(QString::fromStdString(texts.rowCount));
  } catch (const std::exception& failure) {
    Show(store::ErrorText(failure), "HATA:", "TamamHata1");
  }
}

int TFBORVEK2000::OpenWorkingDatabase() {
  // The result of opening the database is passed through unchanged.
  const int result = core::OpenWorkingDatabase(core::MainTables(), core::SharedValues(), options_.programHome);
  // Both tables were opened just now: reopened again, the rows the windows
  // read from Table1 would be read a second time.
  UpdateStatusBar(core::StatusBarCount::AsOpened);
  return result;
}

// The computation and duty/leave windows work on the accrual month: both are
// refused in an exam month without an exam week, rebuild the calendar first and
// stop the clock while they are open. `refuse` is the window's own last check.
void TFBORVEK2000::OpenMonthTask(const std::function<bool()>& refuse, const std::function<void(QWidget*)>& open) {
  auto& values = core::SharedValues();
  // ErrorFlag is cleared first, so a refusal or a task window can set it to 1 for this run only.
  values.ErrorFlag = 0;
  platform::ClosePdfViewer();
  bool refused = false;
  ReportingFailure([&] {
    // A missing exam week refuses quietly here, with no message of this method's own.
    if (core::ExamWeekMissing(core::MainTables())) {
      refused = true;
      return;
    }
    core::RebuildAccrualCalendar(core::MainTables(), values, core::AccrualCalendar());
    // An empty refuse function counts as no refusal.
    if (refuse && refuse()) {
      refused = true;
      return;
    }
    StopClock();
    if (open) open(this);
  });
  // After a refusal the clock keeps its state; after an opened window, or a failure shown by
  // ReportingFailure, the viewer is closed and the clock started again.
  if (refused) return;
  platform::ClosePdfViewer();
  StartClock();
}

void TFBORVEK2000::BitBtn2Click() {
  OpenMonthTask(
      [] {
        // The computation is refused only when Table1 has no rows; the refusal also sets ErrorFlag
        // to 1.
        if (core::MainTables().Table1.RecordCount() != 0) return false;
        Show("İlk yüklerde kimse yok.\r\r Önce İlk Yükleri giriniz", "UYARI:", "TamamUyarı1");
        core::SharedValues().ErrorFlag = 1;
        return true;
      },
      options_.tasks.openComputation);
}

void TFBORVEK2000::BitBtn4Click() {
  core::SharedValues().ErrorFlag = 0;
  platform::ClosePdfViewer();
  // Master data has no exam-week check and no calendar rebuild; FormActivate afterwards restarts
  // the clock and refreshes the main record and status bar.
  StopClock();
  ReportingFailure([&] {
    if (options_.tasks.openMasterData) options_.tasks.openMasterData(this);
  });
  FormActivate();
  platform::ClosePdfViewer();
}

void TFBORVEK2000::BitBtn5Click() {
  auto& values = core::SharedValues();
  values.ErrorFlag = 0;
  platform::ClosePdfViewer();
  ReportingFailure([&] {
    // The calendar is rebuilt before the initial loads open; a failed rebuild shows its message
    // and the window is not opened.
    core::RebuildAccrualCalendar(core::MainTables(), values, core::AccrualCalendar());
    if (options_.tasks.openInitialLoads) options_.tasks.openInitialLoads(this);
  });
  platform::ClosePdfViewer();
  // The status bar is read again, so the row count reflects the rows entered.
  UpdateStatusBar();
}

// The duty and leave window has no refusal of its own beyond OpenMonthTask's checks.
void TFBORVEK2000::BitBtn3Click() { OpenMonthTask({}, options_.tasks.openDutyLeave); }

void TFBORVEK2000::BitBtn1Click() {
  platform::ClosePdfViewer();
  // close() leads to closeEvent, which does the shutdown work.
  close();
}

// sender() is the help button when it is clicked; for any other sender, qobject_cast gives null
// and the help caption is empty.
void TFBORVEK2000::BitBtn6Click() { ShowHelpFor(qobject_cast<QPushButton*>(sender())); }

void ShowHelpFor(QPushButton* sender) {
  TFBORVEK2000* main = TFBORVEK2000::Instance();
  const QString caption = sender ? sender->text() : QString();
  const QString folder = main ? QString::fromStdString(main->ProgramHome()) : QString();
  // The viewer comes in front of the program's windows.
  if (main) main->lower();
  platform::ShowHelp(caption, folder);
  // The main window is raised again once ShowHelp returns.
  if (main) main->raise();
}

core::RecalculationProgress TaskProgress(QProgressBar* windowBar) {
  // Without a main window, only the task window's bar is driven.
  QProgressBar* mainBar = TFBORVEK2000::Instance() ? TFBORVEK2000::Instance()->ProgressBar1() : nullptr;
  core::RecalculationProgress p;
  p.begin = [windowBar, mainBar](int maximum) {
    for (QProgressBar* bar : {windowBar, mainBar}) {
      if (!bar) continue;
      // Both bars share the same range and start at zero.
      bar->setRange(0, maximum);
      bar->setValue(0);
      bar->show();
    }
  };
  p.step = [windowBar, mainBar](int position) {
    for (QProgressBar* bar : {windowBar, mainBar}) {
      if (bar) bar->setValue(position);
    }
    // Events are processed at each step, so the bars repaint during a long recalculation.
    QCoreApplication::processEvents();
  };
  p.end = [windowBar, mainBar] {
    for (QProgressBar* bar : {windowBar, mainBar}) {
      if (bar) bar->hide();
    }
  };
  return PacedProgress(std::move(p));
}

int ExecTaskWindow(QDialog& window, QWidget* owner) {
  // setParent resets window flags, so the current ones are passed with Qt::Dialog; window modality
  // then blocks the owner while the task runs.
  if (owner && window.parentWidget() != owner) window.setParent(owner, window.windowFlags() | Qt::Dialog);
  window.setWindowModality(Qt::WindowModal);
  return window.exec();
}

bool RefuseSecondStart(platform::SingleInstance& instance) {
  // Returns true only when another start is running; when Listen fails, this start goes ahead
  // unless another instance has started listening meanwhile.
  if (!instance.AnotherIsRunning()) {
    if (instance.Listen()) return false;
    // Lost a race with another start that listens now.
    if (!instance.AnotherIsRunning()) return false;
  }
  QApplication::beep();
  Show("Programı ikinci kez başlattınız\n\rÖnceki etkinleştirilecek", "UYARI:", "TamamUyarı1");
  instance.AskRunningToComeForward();
  return true;
}

void TFBORVEK2000::ComeForward() {
  // A minimised window is restored before it is raised and activated.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TFBORVEK2000::ShowDownloadProgress(std::int64_t received, std::int64_t total) {
  // The bar counts in kilobytes so that large files fit its range.
  progressBar1_->setMaximum(total > 0 ? static_cast<int>(total / 1024 + 1) : 0);
  progressBar1_->setValue(static_cast<int>(received / 1024));
}

void TFBORVEK2000::closeEvent(QCloseEvent* event) {
  // A second close event is accepted without repeating the shutdown.
  if (closed_) {
    event->accept();
    return;
  }
  // closed_ is set first, so FormActivate does nothing while the close shows its messages.
  closed_ = true;
  StopClock();
  // After a successful start, the working file is remembered; otherwise the two main tables are
  // only closed.
  if (started_) {
    const std::string failure =
        core::RememberWorkingFile(core::MainTables(), core::SharedValues(), options_.programHome);
    if (!failure.empty()) Show(core::NotRememberedMessage(failure), "HATA:", "TamamHata1");
  } else {
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
  }
  // Draw() is asked again here and decides whether the release check runs at this exit.
  if (core::ReleaseCheckRunsFor(Draw())) {
    platform::QtDownloader qtDownloader;
    // A downloader given in the options takes precedence; the local one lives until this method
    // returns.
    platform::Downloader& downloader = options_.downloader ? *options_.downloader : qtDownloader;
    platform::ReleaseCheckPaths paths;
    paths.programFolder = options_.programHome;
    paths.workFolder = core::SharedValues().WorkFolder;
    // Downloads go into a fixed folder under the program home.
    paths.downloadFolder = options_.programHome + "/Borvek2000SonSürüm";
    progressBar1_->show();
    platform::RunReleaseCheck(
        options_.releaseCheck, paths, kVersion, downloader,
        [this](std::int64_t received, std::int64_t total) { ShowDownloadProgress(received, total); });
    progressBar1_->hide();
  }
  event->accept();
  // ended is emitted only after the close has been accepted.
  emit ended();
}

}  // namespace ui
