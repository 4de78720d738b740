// How long the clerk waits for each main window of the month, offscreen on a
// 1366x768 screen, with 2,000 and 20,000 lecturers in the working file: from
// his click on the button that opens it to the window's first paint, and on
// to the moment it stands whole (its opening work done and painted, the
// program quiet). The program is the real one, its main window started on a
// prepared home; the clicks go through the same buttons, modal loops and
// message-box service (answered by script). Beside each window, in the same
// run: the engine work alone (the core calls the window makes on its way,
// without any window) and a bare Qt dialog showing a QTableView of the same
// rows as texts, opened from a click the same way. Every repetition is
// printed; the table at the end sets each window against its engine work plus
// twice the bare grid window, and its growth from 2,000 to 20,000 lecturers
// against the engine's.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/date_routines.h"
#include "core/base/message_box.h"
#include "core/base/process_values.h"
#include "core/base/schema.h"
#include "core/files/program_home.h"
#include "core/files/removable_disk.h"
#include "core/lists/day_record_checks.h"
#include "core/lists/initial_load_checks.h"
#include "core/master_data/holiday_file.h"
#include "core/pay/recalculation.h"
#include "core/pay/row_checks.h"
#include "core/run/startup.h"
#include "core/run/working_files.h"
#include "core/run/working_month.h"
#include "core/stick/usb_stick.h"
#include "core/tables/day_records.h"
#include "core/tables/initial_loads.h"
#include "core/tables/lecturer_register.h"
#include "report/report_layouts.h"
#include "store/table.h"
#include "ui/ana_window.h"
#include "ui/gitrb_window.h"
#include "ui/hata_uyari.h"
#include "ui/hesapla_window.h"
#include "ui/hoca_denetle.h"
#include "ui/ilkyukler_window.h"
#include "ui/main_window.h"
#include "ui/rapor_usbdisk_window.h"
#include "ui/report_window.h"
#include "ui/vrbs_window.h"
#include "ui/vrubs_window.h"
#include "bench_support.h"
#include "month_folder.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Median;
using Clock = std::chrono::steady_clock;

constexpr int kSmall = 2000;
constexpr int kLarge = 20000;
// The larger faculty's windows take seconds each; fewer repetitions keep the
// whole bench within minutes.
constexpr int kLargeRepetitions = 3;
// A window stands whole once the program has handled no event for this long.
constexpr int kQuietMs = 30;
// A way of windows that has not stood whole by then never will.
constexpr std::chrono::minutes kLongestWalk{5};

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

const fs::path& Folder() {
  static const fs::path folder = bench_support::FreshFolder("windows");
  return folder;
}

// ---- the walk through the windows

// One step of the clerk's way to a window: the button he clicks in the window
// in front, and the object name of the window it opens.
struct Step {
  const char* button;
  const char* window;
};

struct Opening {
  bool ok = false;
  double firstPaintMs = 0;
  double standsMs = 0;
  std::string failure;
};

// Clicks a way of buttons through the program's modal loops as the clerk
// does: each once the window before it stands whole, that is once the program
// went quiet after opening it (kQuietMs without an event other than this
// walk's own timer). The last click is timed to the window's first paint and
// to the end of the last event the program handled before it went quiet.
// Then every window of the way is closed again, the last first, as its
// "Çık" does.
class Walk {
 public:
  static Walk& Instance() {
    static Walk walk;
    return walk;
  }

  Opening Run(QWidget& start, const std::vector<Step>& steps) {
    steps_ = steps;
    step_ = 0;
    closing_ = false;
    refused_ = nullptr;
    result_ = Opening{};
    firstPaint_.reset();
    armed_ = false;
    QPushButton* button = start.findChild<QPushButton*>(QString::fromUtf8(steps_[0].button));
    if (!button) return Failed(std::string("no button ") + steps_[0].button);
    // What the last walk left behind (the main window repainted, windows
    // freed) is done before the click, not counted in it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    walking_ = true;
    begun_ = Clock::now();
    if (steps_.size() == 1) Clicked();
    button->click();
    walking_ = false;
    quiet_.stop();
    if (!result_.ok && result_.failure.empty()) {
      result_.failure = std::string(steps_[step_].window) + " did not stand whole";
    }
    return result_;
  }

  // The application calls these around every event it delivers.
  void Before(QObject* receiver, QEvent* event) {
    if (!walking_ || closing_ || receiver == &quiet_ || firstPaint_ || step_ + 1 != steps_.size()) return;
    if (event->type() != QEvent::Paint || !receiver->isWidgetType()) return;
    const auto* widget = static_cast<QWidget*>(receiver);
    if (widget->isWindow() && widget->objectName() == QString::fromUtf8(steps_.back().window)) {
      firstPaint_ = Clock::now();
    }
  }
  void After(QObject* receiver) {
    if (!walking_ || receiver == &quiet_) return;
    ++events_;
    if (!closing_) lastEvent_ = Clock::now();
  }

 private:
  Walk() {
    quiet_.setSingleShot(true);
    QObject::connect(&quiet_, &QTimer::timeout, [this] { QuietCheck(); });
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [this] { AboutToBlock(); });
  }

  Opening Failed(std::string failure) {
    Opening failed;
    failed.failure = std::move(failure);
    return failed;
  }

  void Clicked() {
    clicked_ = Clock::now();
    lastEvent_ = clicked_;
    firstPaint_.reset();
  }

  void AboutToBlock() {
    if (!walking_ || armed_) return;
    armed_ = true;
    eventsAtArming_ = events_;
    quiet_.start(kQuietMs);
  }

  void QuietCheck() {
    armed_ = false;
    if (events_ == eventsAtArming_) {
      Settled();
    } else if (!closing_ && Clock::now() - begun_ > kLongestWalk) {
      Close(std::string(steps_[step_].window) + " never went quiet");
    }
    // Otherwise not quiet yet: armed again when the loop next waits.
  }

  void Settled() {
    QWidget* front = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(front);
    if (closing_) {
      if (!dialog) return;
      // A window that refused its "Çık" once (a question answered by
      // script) is closed outright the second time.
      if (dialog == refused_) {
        dialog->done(QDialog::Rejected);
      } else {
        refused_ = dialog;
        dialog->reject();
      }
      return;
    }
    const QString expected = QString::fromUtf8(steps_[step_].window);
    if (!front || front->objectName() != expected) {
      Close(std::string(steps_[step_].window) + " not in front but " +
            (front ? front->objectName().toStdString() : std::string("the main window")));
      return;
    }
    if (step_ + 1 == steps_.size()) {
      result_.ok = firstPaint_.has_value();
      if (!result_.ok) result_.failure = std::string(steps_[step_].window) + " never painted";
      result_.firstPaintMs = firstPaint_ ? Milliseconds(clicked_, *firstPaint_) : 0;
      result_.standsMs = Milliseconds(clicked_, lastEvent_);
      Close({});
      return;
    }
    ++step_;
    QPushButton* button = front->findChild<QPushButton*>(QString::fromUtf8(steps_[step_].button));
    if (!button) {
      Close(std::string("no button ") + steps_[step_].button);
      return;
    }
    if (step_ + 1 == steps_.size()) Clicked();
    button->click();
  }

  void Close(std::string failure) {
    if (!failure.empty()) result_.failure = std::move(failure);
    closing_ = true;
    Settled();
  }

  std::vector<Step> steps_;
  std::size_t step_ = 0;
  bool walking_ = false;
  bool closing_ = false;
  QDialog* refused_ = nullptr;
  QTimer quiet_;
  bool armed_ = false;
  unsigned long long events_ = 0;
  unsigned long long eventsAtArming_ = 0;
  Clock::time_point begun_;
  Clock::time_point clicked_;
  Clock::time_point lastEvent_;
  std::optional<Clock::time_point> firstPaint_;
  Opening result_;
};

class BenchApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    Walk& walk = Walk::Instance();
    walk.Before(receiver, event);
    const bool handled = QApplication::notify(receiver, event);
    walk.After(receiver);
    return handled;
  }
};

// ---- the faculty

// The rows of one table as the texts a grid shows.
struct Texts {
  QStringList header;
  std::vector<QString> cells;
  int rows = 0;
};

Texts ReadTexts(const std::string& path, const store::TableDef& def) {
  Texts texts;
  for (const auto& field : def.fields) texts.header << QString::fromStdString(field.name);
  store::Table table;
  table.SetConnectionString(path);
  table.SetTableName(def.name);
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    for (const auto& field : def.fields) texts.cells.push_back(QString::fromStdString(table.Text(field.name)));
    ++texts.rows;
  }
  return texts;
}

// What the program needs running: the windows the program makes at its
// start, and the hooks that open the task windows, as its main makes them.
struct Program {
  Program() {
    ui::InstallRemovableDiskWindow();
    ui::InstallReportWindows();
    vrubs.ReportInto(hocaDenetle);
    ui::TFAna::DefaultLecturerImportOpener() = [this](store::Table& hocalar, const std::string& workFolder,
                                                      const std::string& budgetYear, QWidget* owner) {
      vrubs.Open(hocalar, {workFolder, budgetYear}, owner);
    };
    ui::DefaultInitialLoadImportOpener() = [this](ui::InitialLoadImportTarget& target, QWidget* owner) {
      vrbs.Open(target, owner);
    };
  }
  ui::TVRUBS vrubs;
  ui::TVRBS vrbs;
  ui::TfHataUyari hataUyari;
  ui::TFHocaDenetle hocaDenetle;
};

// A program home whose working file holds April 2024 of this many lecturers,
// everyone in the register (so that "Rapor/USB" may go on to the stick), and
// the main window started on it. One faculty at a time runs.
class Faculty {
 public:
  static Faculty& Of(int lecturers) {
    if (!Running() || Running()->lecturers_ != lecturers) {
      Running().reset();
      Running().reset(new Faculty(lecturers));
    }
    return *Running();
  }
  // Closes the program, as the clerk's "Çık" does.
  static void Stop() { Running().reset(); }

  ~Faculty() {
    if (main_) main_->close();
  }

  ui::TFBORVEK2000& Main() { return *main_; }
  const std::string& Home() const { return home_; }
  const Texts& LecturerRows() const { return lecturerRows_; }
  const Texts& DayRecordRows() const { return dayRecordRows_; }
  core::ScriptedMessageBox& Box() { return *box_; }

 private:
  explicit Faculty(int lecturers) : lecturers_(lecturers) {
    home_ = (Folder() / ("home-" + std::to_string(lecturers))).string();
    if (!fs::exists(home_)) {
      core::PrepareProgramHome(home_);
      const fs::path work = core::WorkFolderOf(home_);
      for (const char* made : {"hocalar.mdb", "GiTRB.mdb", "yetkililer.txt"}) fs::remove(work / made);
      month_folder::Write(work, {lecturers, false});
      // The holiday file agrees with the month's record, as the master-data
      // window leaves it.
      store::Table master;
      master.SetConnectionString((work / hesapla_fixture::kDatabase).string());
      master.SetTableName(core::AnaveriTableDef().name);
      master.Open();
      core::WriteHolidayFile(work.string(), core::Record::FromTable(master));
      core::WriteStartupPointer(work.string(), {work.string(), hesapla_fixture::kDatabase});
    }
    const fs::path work = core::WorkFolderOf(home_);
    lecturerRows_ = ReadTexts((work / hesapla_fixture::kDatabase).string(), core::IlkyuklerTableDef());
    dayRecordRows_ = ReadTexts((work / "GiTRB.mdb").string(), core::GiTRBTableDef());
    ui::MainWindowOptions options;
    options.programHome = home_;
    options.drawNumber = [] { return 1; };  // no resolution tip, no release check
    options.tasks.openComputation = [](QWidget* owner) {
      ui::TFHesapla window(owner);
      ui::ExecTaskWindow(window, owner);
    };
    const std::string home = home_;
    options.tasks.openMasterData = [home](QWidget* owner) { ui::TFAna::ShowModal(owner, home); };
    options.tasks.openInitialLoads = [](QWidget* owner) {
      ui::TFilkyukler window(owner);
      ui::ExecTaskWindow(window, owner);
    };
    options.tasks.openDutyLeave = [](QWidget* owner) {
      ui::TFGiTRB window(owner);
      ui::ExecTaskWindow(window, owner);
    };
    main_ = std::make_unique<ui::TFBORVEK2000>(options);
    main_->show();
    if (!main_->Started()) {
      std::fprintf(stderr, "the program did not start on %s\n", home_.c_str());
      std::exit(1);
    }
  }

  static std::unique_ptr<Faculty>& Running() {
    static std::unique_ptr<Faculty> running;
    return running;
  }

  int lecturers_;
  std::string home_;
  Texts lecturerRows_;
  Texts dayRecordRows_;
  core::ScopedScriptedMessageBox box_;
  std::unique_ptr<ui::TFBORVEK2000> main_;
};

// ---- the bare grid window

class TextModel : public QAbstractTableModel {
 public:
  TextModel(const Texts& texts, QObject* parent) : QAbstractTableModel(parent), texts_(texts) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : texts_.rows; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(texts_.header.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const auto at = static_cast<std::size_t>(index.row()) * static_cast<std::size_t>(texts_.header.size()) +
                    static_cast<std::size_t>(index.column());
    return texts_.cells[at];
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return texts_.header.value(section);
    return section + 1;
  }

 private:
  const Texts& texts_;
};

// A plain window with one button that opens a dialog of the screen's size
// holding a QTableView of the texts, modal as the task windows are.
class BareOwner {
 public:
  explicit BareOwner(const Texts& texts) {
    window_.setObjectName(QStringLiteral("BareOwner"));
    auto* button = new QPushButton(QStringLiteral("Aç"), &window_);
    button->setObjectName(QStringLiteral("BareButton"));
    QObject::connect(button, &QPushButton::clicked, [this, &texts] {
      QDialog dialog(&window_);
      dialog.setObjectName(QStringLiteral("BareGrid"));
      auto* layout = new QVBoxLayout(&dialog);
      auto* view = new QTableView(&dialog);
      view->setModel(new TextModel(texts, &dialog));
      layout->addWidget(view);
      if (const QScreen* screen = QApplication::primaryScreen()) dialog.resize(screen->availableSize());
      dialog.setWindowModality(Qt::WindowModal);
      dialog.exec();
    });
    window_.show();
  }
  QWidget& Window() { return window_; }

 private:
  QWidget window_;
};

// ---- the windows and their engine work

// The month's computation as "-Hesapla" opens it: the main window's checks
// and calendar, the engine made, opened and recalculated, the stick looked
// for. The engine is handed back open.
std::unique_ptr<core::Recalculation> OpenComputation() {
  auto& values = core::SharedValues();
  values.ErrorFlag = 0;
  if (core::ExamWeekMissing(core::MainTables())) return nullptr;
  core::RebuildAccrualCalendar(core::MainTables(), values, core::AccrualCalendar());
  if (core::MainTables().Table1.RecordCount() == 0) return nullptr;
  auto engine = std::make_unique<core::Recalculation>(core::Recalculation::Setup{core::CurrentWorkingMonth()}, values);
  if (engine->ExamWeekMissingAtCreate() || !engine->Open().opened) return nullptr;
  engine->RecalculateAll(false);
  core::LookForUsbDisk();
  return engine;
}

// Each engine work answers its time in ms, or nothing when it failed.
using EngineWork = std::function<std::optional<double>(Faculty&)>;

std::optional<double> HesaplaWork(Faculty&) {
  const auto start = Clock::now();
  auto engine = OpenComputation();
  const double ms = Milliseconds(start, Clock::now());
  if (!engine) return std::nullopt;
  engine->Close();
  return ms;
}

// "Rapor/USB": the recalculation with taxes and its question (answered yes),
// the stick looked for and its contents read.
std::optional<double> TransferWork(Faculty& faculty) {
  auto engine = OpenComputation();
  if (!engine) return std::nullopt;
  faculty.Box().QueueAnswer("E");
  const auto start = Clock::now();
  const core::ReportRunReport run = engine->ReportRun();
  core::StickSettings settings;
  settings.anaveriler = engine->Settings().anaveriler;
  settings.programHome = faculty.Home();
  settings.unitCode = core::kInstitutionUnitCode;
  std::string drive, label;
  core::FindUsbDisk(drive, label);
  core::ShowUsbDiskContents(settings);
  const double ms = Milliseconds(start, Clock::now());
  engine->Close();
  if (run.decision != core::ReportRunDecision::Proceed) return std::nullopt;
  return ms;
}

// "Çizelge": the pay schedule's rows read and its pages laid out.
std::optional<double> ScheduleWork(Faculty&) {
  auto engine = OpenComputation();
  if (!engine) return std::nullopt;
  const core::WorkingMonth month = engine->Settings();
  const auto start = Clock::now();
  report::ReportInput input = report::ReportInputOf(month.anaveriler, month.calendar, month.workDatabase);
  std::string error;
  if (!report::LoadReportRows(month.workFolder, month.workDatabase, input, error)) return std::nullopt;
  const report::PreparedReport prepared = report::PrepareReport(report::ReportKind::Schedule, input);
  const double ms = Milliseconds(start, Clock::now());
  engine->Close();
  if (!prepared.Ok()) return std::nullopt;
  return ms;
}

std::unique_ptr<store::Table> OpenedTable(const std::string& folder, const std::string& file, const char* table,
                                          const char* index) {
  return table_fixture::OpenTable(store::BuildConnectionString(folder, file), table, index);
}

// "-Ana veriler": the working file opened again from the list of the working
// folder's files, and the register opened.
std::optional<double> MasterDataWork(Faculty& faculty) {
  auto& values = core::SharedValues();
  const auto start = Clock::now();
  values.ErrorFlag = 0;
  benchmark::DoNotOptimize(core::FillDataFileList(values.WorkFolder));
  const std::string home = faculty.Home();
  const core::WorkingFileOpening opening = core::OpenOrCreateWorkingFile(
      core::OpenWorkingFileText(values), values, core::MainTables().Table2,
      [&home] { return core::OpenWorkingDatabase(core::MainTables(), core::SharedValues(), home); },
      core::CurrentClock());
  auto hocalar = OpenedTable(values.WorkFolder, core::kLecturerFile, core::kLecturerTable, "Soyadi");
  hocalar->First();
  benchmark::DoNotOptimize(hocalar->RecordCount());
  benchmark::DoNotOptimize(core::MainTables().Table1.RecordCount());
  const double ms = Milliseconds(start, Clock::now());
  if (opening.status != core::WorkingFileStatus::Opened) return std::nullopt;
  return ms;
}

// "-İlk yükler": the list and the register opened (the look-up's copy in
// staff-number order, as the check reads it), every row checked with the
// weekly sums and the verdicts written.
std::optional<double> InitialLoadWork(Faculty&) {
  auto& values = core::SharedValues();
  const auto start = Clock::now();
  values.ErrorFlag = 0;
  core::RebuildAccrualCalendar(core::MainTables(), values, core::AccrualCalendar());
  const core::WorkingMonth month = core::CurrentWorkingMonth();
  auto loads = OpenedTable(month.workFolder, month.workDatabase, core::kInitialLoadTable, "Sirano");
  auto shown = OpenedTable(month.workFolder, core::kLecturerFile, core::kLecturerTable, "Soyadi");
  auto lookup = OpenedTable(month.workFolder, core::kLecturerFile, core::kLecturerTable, "Sicilno");
  benchmark::DoNotOptimize(loads->RecordCount());
  core::InitialLoadChecks checks(month.anaveriler, core::RegisterLookupOf(*lookup));
  checks.CheckAllRows(*loads, true);
  return Milliseconds(start, Clock::now());
}

// "-Görev-İzin...": the day records and the register opened (the look-up's
// copy in staff-number order), every record checked.
std::optional<double> DayRecordWork(Faculty&) {
  auto& values = core::SharedValues();
  const auto start = Clock::now();
  values.ErrorFlag = 0;
  if (core::ExamWeekMissing(core::MainTables())) return std::nullopt;
  core::RebuildAccrualCalendar(core::MainTables(), values, core::AccrualCalendar());
  const core::WorkingMonth month = core::CurrentWorkingMonth();
  auto records = OpenedTable(month.workFolder, core::kDayRecordFile, core::kDayRecordTable, "Soyadi");
  auto shown = OpenedTable(month.workFolder, core::kLecturerFile, core::kLecturerTable, "Soyadi");
  auto lookup = OpenedTable(month.workFolder, core::kLecturerFile, core::kLecturerTable, "Sicilno");
  benchmark::DoNotOptimize(records->RecordCount());
  core::DayRecordChecks checks(month.anaveriler.Get("Ogretimyili"), month.calendar, core::RegisterLookupOf(*lookup));
  checks.CheckAllRows(*records);
  return Milliseconds(start, Clock::now());
}

enum class Rows { Lecturers, DayRecords };

struct Window {
  const char* name;     // as the benchmarks are named
  const char* caption;  // as the table at the end names it
  std::vector<Step> way;
  Rows rows;
  EngineWork engine;
  // The master-data window is made at its first opening and kept for the
  // run: its first opening is measured with the kept one put away first.
  bool madeAnew = false;
};

const std::vector<Window>& Windows() {
  static const Step hesapla{"BitBtn2", "FHesapla"};
  static const Step transfer{"BitBtn8", "Frapor_USBdisk"};
  static const std::vector<Window> windows = {
      {"Hesapla", "Hesapla", {hesapla}, Rows::Lecturers, HesaplaWork},
      {"RaporUSB", "Rapor/USB", {hesapla, transfer}, Rows::Lecturers, TransferWork},
      {"Cizelge", "Çizelge", {hesapla, transfer, {"Button4", "fQR1"}}, Rows::Lecturers, ScheduleWork},
      {"AnaVeriler", "Ana veriler", {{"BitBtn4", "FAna"}}, Rows::Lecturers, MasterDataWork, true},
      {"AnaVerilerAgain", "Ana veriler again", {{"BitBtn4", "FAna"}}, Rows::Lecturers, MasterDataWork},
      {"IlkYukler", "İlk yükler", {{"BitBtn5", "Filkyukler"}}, Rows::Lecturers, InitialLoadWork},
      {"GorevIzin", "Görev-İzin", {{"BitBtn3", "FGiTRB"}}, Rows::DayRecords, DayRecordWork},
  };
  return windows;
}

// ---- what was measured, for the table at the end

struct Figures {
  std::vector<double> firstPaint;
  std::vector<double> stands;
  std::vector<double> engine;
};
std::map<std::pair<std::string, int>, Figures> gFigures;
std::map<std::pair<Rows, int>, std::vector<double>> gBare;

// Every benchmark runs its subject once before the repetitions count, so
// that none of them pays for the first use of a font, a page or a table.
bool FirstRun(const std::string& name) {
  static std::set<std::string> run;
  return run.insert(name).second;
}

// The messages a subject showed, told once so that a changed program that
// now stops at an error is seen.
void TellMessages(const std::string& name, Faculty& faculty) {
  static std::set<std::string> told;
  if (faculty.Box().Shown().empty() || !told.insert(name).second) return;
  std::fprintf(stderr, "%s showed:", name.c_str());
  for (const auto& shown : faculty.Box().Shown()) {
    std::fprintf(stderr, " [%s %s]", shown.title.c_str(), shown.message.c_str());
  }
  std::fprintf(stderr, "\n");
}

Opening OpenWindow(const Window& window, Faculty& faculty) {
  if (window.madeAnew) delete ui::TFAna::Instance();
  faculty.Box().Clear();
  // "Rapor/USB" asks whether to go on while warnings stand.
  faculty.Box().QueueAnswer("E");
  return Walk::Instance().Run(faculty.Main(), window.way);
}

void WindowBenchmark(benchmark::State& state, const Window& window, int lecturers) {
  Faculty& faculty = Faculty::Of(lecturers);
  const std::string name = std::string(window.name) + "/" + std::to_string(lecturers);
  if (FirstRun(name)) OpenWindow(window, faculty);
  for (auto _ : state) {
    const Opening opening = OpenWindow(window, faculty);
    TellMessages(name, faculty);
    if (!opening.ok) {
      state.SkipWithError(opening.failure.c_str());
      return;
    }
    state.SetIterationTime(opening.standsMs / 1000);
    state.counters["first_paint_ms"] = opening.firstPaintMs;
    Figures& figures = gFigures[{window.name, lecturers}];
    figures.firstPaint.push_back(opening.firstPaintMs);
    figures.stands.push_back(opening.standsMs);
  }
}

void EngineBenchmark(benchmark::State& state, const Window& window, int lecturers) {
  Faculty& faculty = Faculty::Of(lecturers);
  const std::string name = std::string(window.name) + "/" + std::to_string(lecturers) + "/engine";
  if (FirstRun(name)) window.engine(faculty);
  for (auto _ : state) {
    faculty.Box().Clear();
    const std::optional<double> ms = window.engine(faculty);
    TellMessages(name, faculty);
    if (!ms) {
      state.SkipWithError("the engine work failed");
      return;
    }
    state.SetIterationTime(*ms / 1000);
    gFigures[{window.name, lecturers}].engine.push_back(*ms);
  }
}

void BareBenchmark(benchmark::State& state, Rows rows, int lecturers) {
  Faculty& faculty = Faculty::Of(lecturers);
  BareOwner owner(rows == Rows::Lecturers ? faculty.LecturerRows() : faculty.DayRecordRows());
  const std::string name =
      std::string(rows == Rows::Lecturers ? "lecturers" : "day_records") + "/" + std::to_string(lecturers);
  const std::vector<Step> way = {{"BareButton", "BareGrid"}};
  if (FirstRun(name)) Walk::Instance().Run(owner.Window(), way);
  for (auto _ : state) {
    const Opening opening = Walk::Instance().Run(owner.Window(), way);
    if (!opening.ok) {
      state.SkipWithError(opening.failure.c_str());
      return;
    }
    state.SetIterationTime(opening.standsMs / 1000);
    state.counters["first_paint_ms"] = opening.firstPaintMs;
    gBare[{rows, lecturers}].push_back(opening.standsMs);
  }
}

void Register() {
  for (const int lecturers : {kSmall, kLarge}) {
    const auto shape = [lecturers](benchmark::internal::Benchmark* b) {
      b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
      if (lecturers == kLarge) b->Repetitions(kLargeRepetitions);
    };
    const std::string size = "/" + std::to_string(lecturers);
    for (const Rows rows : {Rows::Lecturers, Rows::DayRecords}) {
      const std::string name = std::string("BareGrid/") + (rows == Rows::Lecturers ? "lecturers" : "day_records");
      shape(benchmark::RegisterBenchmark((name + size).c_str(), BareBenchmark, rows, lecturers));
    }
    for (const Window& window : Windows()) {
      shape(
          benchmark::RegisterBenchmark((std::string(window.name) + size).c_str(), WindowBenchmark, window, lecturers));
      shape(benchmark::RegisterBenchmark((std::string(window.name) + size + "/engine").c_str(), EngineBenchmark, window,
                                         lecturers));
    }
  }
}

// The caption padded to a width counted in characters, not bytes.
std::string Padded(const char* caption, std::size_t width) {
  std::string text = caption;
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

void PrintTable() {
  if (gFigures.empty()) return;
  std::printf(
      "\nMedians in ms. \"stands\": the window whole and the program quiet; goal: stands within engine + 2 x bare "
      "grid.\n");
  std::printf("%-18s %9s %11s %9s %9s %9s %9s %14s\n", "window", "lecturers", "first paint", "stands", "engine",
              "bare grid", "goal", "stands / goal");
  for (const int lecturers : {kSmall, kLarge}) {
    for (const Window& window : Windows()) {
      const auto it = gFigures.find({window.name, lecturers});
      if (it == gFigures.end() || it->second.stands.empty()) continue;
      const Figures& f = it->second;
      std::printf("%s %9d %11.1f %9.1f", Padded(window.caption, 18).c_str(), lecturers, Median(f.firstPaint),
                  Median(f.stands));
      const std::vector<double>& bare = gBare[{window.rows, lecturers}];
      if (f.engine.empty() || bare.empty()) {
        std::printf("   (its engine work or bare grid did not run)\n");
        continue;
      }
      const double goal = Median(f.engine) + 2 * Median(bare);
      std::printf(" %9.1f %9.1f %9.1f %14.2f\n", Median(f.engine), Median(bare), goal, Median(f.stands) / goal);
    }
  }
  bool headed = false;
  for (const Window& window : Windows()) {
    const auto small = gFigures.find({window.name, kSmall});
    const auto large = gFigures.find({window.name, kLarge});
    if (small == gFigures.end() || large == gFigures.end() || small->second.engine.empty() ||
        large->second.engine.empty()) {
      continue;
    }
    const double windowSmall = Median(small->second.stands), windowLarge = Median(large->second.stands);
    const double engineSmall = Median(small->second.engine), engineLarge = Median(large->second.engine);
    if (windowSmall <= 0 || engineSmall <= 0) continue;
    if (!headed) {
      std::printf("\nGrowth from %d to %d lecturers (goal: the window no faster than its engine work)\n", kSmall,
                  kLarge);
      std::printf("%-18s %9s %9s\n", "window", "window", "engine");
    }
    headed = true;
    std::printf("%s %8.1fx %8.1fx\n", Padded(window.caption, 18).c_str(), windowLarge / windowSmall,
                engineLarge / engineSmall);
  }
}

// The offscreen screen cannot size a window to its hints, and says so at
// every window; nothing else Qt says is left out.
QtMessageHandler gQtMessages = nullptr;

void QuietAboutSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.contains(QStringLiteral("propagateSizeHints")) && gQtMessages) gQtMessages(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  gQtMessages = qInstallMessageHandler(QuietAboutSizeHints);
  // The clerk's screen, offscreen.
  const fs::path screen = Folder() / "offscreen.json";
  std::ofstream(screen) << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
  BenchApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  auto previousClock = core::SetClock(std::make_shared<core::FixedClock>(
      std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{4}, std::chrono::day{30}}));
  Program program;
  Register();
  const int status = bench_support::RunBenchmarks(argc, argv, nullptr);
  Faculty::Stop();
  PrintTable();
  core::SetClock(previousClock);
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return status;
}
