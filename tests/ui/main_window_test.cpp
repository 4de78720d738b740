// The main window started on a temporary program home.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QFile>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/base/progress.h"
#include "core/files/program_home.h"
#include "core/run/startup.h"
#include "platform/single_instance.h"
#include "platform/viewer.h"
#include "store/table.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;
using ui::TFBORVEK2000;

// Downloader whose every download fails: it returns false for any URL and target, writes no file
// and never calls the progress callback, so the release check run at closing gets no page to
// compare against.
class DeadPage : public platform::Downloader {
 public:
  bool DownloadUrlToFile(const std::string&, const std::string&, const Progress&) override { return false; }
};

// Each test gets its own temporary root, with the program home borvek2000 under it and the working
// folder fbe inside that. Tests that need a start with nothing to report call Prepare and
// QuietMonth before Start; the first test skips both and lets the window prepare the home itself.
class MainWindowTest : public ::testing::Test {
 protected:
  // The application object comes first because every widget made later needs it.
  void SetUp() override {
    ui::testing::App();
    root_ = ui::testing::MakeTempFolder("borvek-main");
    home_ = root_ + "/borvek2000";
    work_ = home_ + "/fbe";
    // Resets the process-wide values, so a flag or working database set by an earlier test does
    // not carry over into this one.
    core::SharedValues() = core::ProcessValues{};
  }
  // The window goes first so its own teardown runs while its files still exist. The two shared
  // tables are then closed before remove_all deletes the folder they were opened from.
  void TearDown() override {
    window_.reset();
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    fs::remove_all(root_);
  }

  // ASSERT inside a void helper only leaves the helper, so a failed preparation still lets the
  // calling test go on to Start.
  void Prepare() { ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared); }

  // Opens the file's anaveriler table afresh on each call, edits its first row and posts one text
  // field. QuietMonth therefore reopens test.mdb seven times.
  void SetField(const std::string& file, const std::string& field, const std::string& value) {
    store::Table table;
    table.SetConnectionString(file);
    table.SetTableName("anaveriler");
    table.Open();
    table.First();
    table.Edit();
    table.SetText(field, value);
    table.Post();
  }

  // Readable feasts and a fixed month, so the start has nothing to say.
  void QuietMonth() {
    // Accrual month 7 and budget year 2016 are what the fallback test later reads back as Panel 0
    // "Temmuz" and Panel 1 "2016".
    const std::string test = work_ + "/test.mdb";
    SetField(test, "Aitolduguay", "7");
    SetField(test, "Butceyili", "2016");
    SetField(test, "Ogretimyili", "2015-2016");
    SetField(test, "Tatiller61", "05.07.2016");
    SetField(test, "Tatiller62", "07.07.2016");
    SetField(test, "Tatiller71", "11.09.2016");
    SetField(test, "Tatiller72", "14.09.2016");
  }

  // Each call replaces window_, destroying any earlier window, and replaces the spy with a new
  // one. Because of that, ended_->count() always refers to the current window only.
  TFBORVEK2000& Start(int draw = 1) {
    ui::MainWindowOptions options;
    options.programHome = home_;
    // draw is captured by value so the lambda stays valid after Start returns. Tests pass 41 or 49
    // for the resolution tip and 31 for the release check.
    options.drawNumber = [draw] { return draw; };
    // A release page that does not answer.
    options.releaseCheck.pageUrl = "https://ornek.invalid/surum.html";
    options.downloader = std::make_shared<DeadPage>();
    // The default hooks only count calls. Other tests overwrite them afterwards through
    // window.Tasks().
    options.tasks.openComputation = [this](QWidget*) { ++computationOpened_; };
    options.tasks.openDutyLeave = [this](QWidget*) { ++dutyLeaveOpened_; };
    options.tasks.openInitialLoads = [this](QWidget*) { ++initialLoadsOpened_; };
    options.tasks.openMasterData = [this](QWidget*) { ++masterDataOpened_; };
    window_ = std::make_unique<TFBORVEK2000>(options);
    // The spy is attached before show(), because a start that stops can emit ended during or right
    // after showing.
    ended_ = std::make_unique<QSignalSpy>(window_.get(), &TFBORVEK2000::ended);
    window_->show();
    return *window_;
  }

  // findChild is not checked for null, so a renamed panel crashes the run rather than failing one
  // expectation.
  QString Panel(int i) const { return window_->findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(i))->text(); }

  // Looks for an exact match anywhere among the recorded messages, ignoring their order and count.
  // Tests that care about order index box_->Shown() directly.
  bool Shown(const std::string& message) {
    for (const auto& shown : box_->Shown()) {
      if (shown.message == message) return true;
    }
    return false;
  }

  // Not checked for null either. The expectations written right after Click rely on the button's
  // handler having already run inside click().
  void Click(const char* name) { window_->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

  // The start-up database names a working file that is no longer there.
  void PointAtDeletedWorkingFile() {
    // Makes Bos.mdb name silinmis.mdb as the working file, a file that is never created in the
    // working folder.
    store::Table pointer;
    pointer.SetConnectionString(work_ + "/Bos.mdb");
    pointer.SetTableName("anaveriler");
    pointer.Open();
    pointer.First();
    pointer.Edit();
    pointer.SetText("Veritabani", "silinmis.mdb");
    pointer.Post();
  }

  // One lecturer in the initial loads, enough for the task windows to open.
  static void AddLecturer() {
    // Appends to the shared Table1 that the window opened, so it only works after Start. It is the
    // row that Panel 3 later counts as "1".
    auto& rows = core::MainTables().Table1;
    rows.Append();
    rows.SetText("Sicilno", "12345");
    rows.SetFloat("Sirano", 1);
    rows.Post();
  }

  std::string root_, home_, work_;
  // Records each message box (text, title, layout) in order instead of showing it. Tests call
  // Clear between cases.
  core::ScopedScriptedMessageBox box_;
  std::unique_ptr<TFBORVEK2000> window_;
  std::unique_ptr<QSignalSpy> ended_;
  int computationOpened_ = 0, dutyLeaveOpened_ = 0, initialLoadsOpened_ = 0, masterDataOpened_ = 0;
};

// No Prepare here: the window itself must create every required data file in the working folder.
TEST_F(MainWindowTest, FirstStartPreparesTheHomeAndShowsTheMonth) {
  TFBORVEK2000& window = Start();
  ASSERT_TRUE(window.Started());
  for (const char* name : core::kRequiredDataFiles) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::exists(work_ + "/" + name));
  }
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Borvek2000-KAVÜ: Ror Izizirovi Varozizod"));
  EXPECT_EQ(window.size(), QSize(377, 111));
  const auto& calendar = core::AccrualCalendar();
  EXPECT_EQ(Panel(0), QString::fromStdString(calendar.AccrualMonthName));
  EXPECT_EQ(Panel(1), QString::fromStdString(calendar.BudgetYearText));
  EXPECT_EQ(Panel(2), QStringLiteral("test"));
  // A fresh test.mdb has no initial-load rows, so the row count starts at 0. Panel 4 is checked
  // only for being non-empty.
  EXPECT_EQ(Panel(3), QStringLiteral("0"));
  EXPECT_FALSE(Panel(4).isEmpty());
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label4"))->text(),
            QString::fromUtf8("Sürüm:1997-10 Haziran 2016"));
  const QLabel* image3 = window.findChild<QLabel*>(QStringLiteral("Image3"));
  ASSERT_NE(image3, nullptr);
  EXPECT_EQ(image3->pixmap().size(), QSize(81, 81));
  // The progress bar and Label0 stay hidden while no walk is running.
  EXPECT_FALSE(window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isVisible());
  EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("Label0"))->isVisible());
  const struct {
    const char* name;
    const char* caption;
  } buttons[] = {{"BitBtn2", "-Hesapla"},       {"BitBtn4", "-Ana veriler"}, {"BitBtn5", "-İlk yükler"},
                 {"BitBtn3", "-Görev-İzin..."}, {"BitBtn1", "Çık"},          {"BitBtn6", "Yardım"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    const auto* button = window.findChild<QPushButton*>(QString::fromLatin1(b.name));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
    EXPECT_FALSE(button->toolTip().isEmpty());
  }
  // Today's date goes into the record on activation.
  EXPECT_EQ(core::MainTables().Table2.Text("Tarih"), core::SharedValues().TodayText.str());

  // BitBtn1 ends the window once, and the pointer saved for the next start still names test.mdb.
  Click("BitBtn1");
  EXPECT_EQ(ended_->count(), 1);
  EXPECT_EQ(core::ReadStartupPointer(work_).Veritabani, "test.mdb");
}

// With the holiday file gone, the start stops with exactly two messages: the missing path, then
// the stop notice.
TEST_F(MainWindowTest, MissingHolidayFileGivesTheTwoMessagesAndEnds) {
  Prepare();
  QuietMonth();
  fs::remove(work_ + "/tatiller.txt");
  TFBORVEK2000& window = Start();
  EXPECT_FALSE(window.Started());
  EXPECT_TRUE(window.StartStopped());
  ASSERT_EQ(box_->Shown().size(), 2u);
  EXPECT_EQ(box_->Shown()[0].message, work_ + "/tatiller.txt dosyası bulunamadı");
  EXPECT_EQ(box_->Shown()[1].message, "BORVEK2000 programı durdurulacak");
  // QSignalSpy::wait only sees a new emission, so an ended already emitted during Start is caught
  // by the count instead.
  EXPECT_TRUE(ended_->wait(5000) || ended_->count() == 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(core::MainTables().Table2.Active());
  // Nothing was written back: the next start finds the same pointer.
  EXPECT_EQ(core::ReadStartupPointer(work_).Veritabani, "test.mdb");
  // Counting again after the wait shows that no further message appeared while the window was
  // ending.
  EXPECT_EQ(box_->Shown().size(), 2u);
}

// Bos.mdb names a missing file, so the start falls back to test.mdb and says so. Closing then
// saves test.mdb as the pointer, not the dangling name.
TEST_F(MainWindowTest, DanglingWorkingFileFallsBackWithTheMessage) {
  Prepare();
  QuietMonth();
  PointAtDeletedWorkingFile();
  TFBORVEK2000& window = Start();
  ASSERT_TRUE(window.Started());
  // Expected text is the failing path, two carriage returns, then the fallback path.
  EXPECT_TRUE(Shown(work_ + "/silinmis.mdb dosyası açılamadı.\r\r" + "Şimdi " + work_ +
                    "/test.mdb dosyası ile çalışıyorsunuz."));
  EXPECT_EQ(Panel(2), QStringLiteral("test"));
  EXPECT_EQ(Panel(0), QStringLiteral("Temmuz"));
  EXPECT_EQ(Panel(1), QStringLiteral("2016"));
  window.close();
  EXPECT_EQ(core::ReadStartupPointer(work_).Veritabani, "test.mdb");
}

// The master-data window switches the working file through the main window:
// the status bar names the file switched to and counts its rows.
TEST_F(MainWindowTest, ASwitchedWorkingFileIsNamedAndCountedInTheStatusBar) {
  // The copy is made after the start, then given two initial-load rows. Setting WorkDatabase and
  // calling OpenWorkingDatabase, which must return 0, switches the window over: Panel 2 shows
  // "mayis" without its extension and Panel 3 shows 2.
  Prepare();
  QuietMonth();
  TFBORVEK2000& window = Start();
  ASSERT_TRUE(window.Started());
  ASSERT_EQ(Panel(3), QStringLiteral("0"));
  fs::copy_file(work_ + "/test.mdb", work_ + "/mayis.mdb");
  {
    store::Table rows;
    rows.SetConnectionString(work_ + "/mayis.mdb");
    rows.SetTableName(core::kIlkyuklerTable);
    rows.Open();
    for (const char* sicil : {"12345", "12346"}) {
      rows.Append();
      rows.SetText("Sicilno", sicil);
      rows.Post();
    }
  }
  core::SharedValues().WorkDatabase = "mayis.mdb";
  EXPECT_EQ(window.OpenWorkingDatabase(), 0);
  EXPECT_EQ(Panel(2), QStringLiteral("mayis"));
  EXPECT_EQ(Panel(3), QStringLiteral("2"));
}

// A home named relative to the folder the program was started in: the working
// folder it remembers must still name the same folder when the program is
// started from elsewhere, or with the full path.
TEST_F(MainWindowTest, RelativeHomeIsRememberedByItsFullPath) {
  // baska sits beside borvek2000 under the root. The three homes are plain, with a trailing slash,
  // and through baska and back; all must resolve to home_ and leave the full working path as the
  // pointer's Yol. The first case prepares the home, and the later cases reuse it.
  fs::create_directories(root_ + "/baska");
  const fs::path startedIn = fs::current_path();
  const struct {
    const char* from;
    const char* home;
  } cases[] = {{"", "borvek2000"}, {"/baska", "../borvek2000/"}, {"/baska", "./../baska/../borvek2000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.home);
    window_.reset();
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    box_->Clear();
    fs::current_path(root_ + c.from);
    ui::MainWindowOptions options;
    options.programHome = c.home;
    options.drawNumber = [] { return 1; };
    window_ = std::make_unique<TFBORVEK2000>(options);
    ended_ = std::make_unique<QSignalSpy>(window_.get(), &TFBORVEK2000::ended);
    window_->show();
    ASSERT_TRUE(window_->Started());
    EXPECT_EQ(window_->ProgramHome(), home_);
    window_->close();
    EXPECT_EQ(ended_->count(), 1);
    // The starting folder is restored before the pointer is read, so ReadStartupPointer gets the
    // absolute work_ regardless of where the case started.
    fs::current_path(startedIn);
    const core::StartupPointer pointer = core::ReadStartupPointer(work_);
    EXPECT_EQ(pointer.Yol, work_);
    EXPECT_EQ(pointer.Veritabani, "test.mdb");
  }
  // Started from anywhere with the full path, it opens the same working file
  // without falling back.
  window_.reset();
  core::MainTables().Table1.Close();
  core::MainTables().Table2.Close();
  box_->Clear();
  // Start passes the absolute home_. No "açılamadı" message means the saved Yol was used as it
  // stands.
  Start();
  ASSERT_TRUE(window_->Started());
  EXPECT_EQ(core::SharedValues().WorkFolder.str(), work_);
  for (const auto& shown : box_->Shown()) EXPECT_EQ(shown.message.find("açılamadı"), std::string::npos);
}

// The first instance is not refused and shows nothing. The spy is attached after that check, so it
// sees only the request caused by the second instance. The second instance, on the same home, is
// refused with one warning and asks the first to come forward.
TEST_F(MainWindowTest, SecondStartIsRefusedAndBringsTheFirstForward) {
  const QString home = QString::fromStdString(home_);
  platform::SingleInstance first(home);
  ASSERT_FALSE(ui::RefuseSecondStart(first));
  QSignalSpy forward(&first, &platform::SingleInstance::comeForwardRequested);
  EXPECT_TRUE(box_->Shown().empty());

  platform::SingleInstance second(home);
  EXPECT_TRUE(ui::RefuseSecondStart(second));
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].message, "Programı ikinci kez başlattınız\n\rÖnceki etkinleştirilecek");
  EXPECT_EQ(box_->Shown()[0].title, "UYARI:");
  EXPECT_EQ(box_->Shown()[0].layout.spec, "TamamUyarı1");
  EXPECT_TRUE(forward.wait(5000) || forward.count() > 0);
}

// ComeForward is connected by hand. A second start must restore the minimised window without
// ending it or undoing its start.
TEST_F(MainWindowTest, SecondStartBringsTheRunningWindowForward) {
  Prepare();
  QuietMonth();
  platform::SingleInstance first(QString::fromStdString(home_));
  ASSERT_FALSE(ui::RefuseSecondStart(first));
  TFBORVEK2000& window = Start();
  ASSERT_TRUE(window.Started());
  QObject::connect(&first, &platform::SingleInstance::comeForwardRequested, &window, &TFBORVEK2000::ComeForward);
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());
  QSignalSpy forward(&first, &platform::SingleInstance::comeForwardRequested);

  platform::SingleInstance second(QString::fromStdString(home_));
  EXPECT_TRUE(ui::RefuseSecondStart(second));
  EXPECT_TRUE(forward.wait(5000) || forward.count() > 0);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
  // The running start goes on undisturbed.
  EXPECT_EQ(ended_->count(), 0);
  EXPECT_TRUE(window.Started());
}

// The tip names the real screen size, so the run must not have a 1920x1080 screen, or the tip
// would never be due. Draws 41 and 49 show it as the first message; 39, 42 and 1 show no message
// at all.
TEST_F(MainWindowTest, ResolutionTipForItsDrawsOnly) {
  Prepare();
  QuietMonth();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_NE(screen.size(), QSize(1920, 1080));
  const std::string tip = "Ekran çözünürlüğünüz " + std::to_string(screen.width()) + "x" +
                          std::to_string(screen.height()) + " dir.\r" +
                          "Borvek2000 için en iyi çözünürlük 1920x1080 (Full HD) dir.\r" +
                          "Ekranınız ve ekran kartınız destekliyorsa 1920x1080 veya buna en yakın, okunabilir bir "
                          "çözünürlük seçmeniz önerilir.";
  const struct {
    int draw;
    bool tip;
  } cases[] = {{41, true}, {49, true}, {39, false}, {42, false}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    window_.reset();
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    box_->Clear();
    Start(c.draw);
    ASSERT_TRUE(window_->Started());
    EXPECT_EQ(Shown(tip), c.tip);
    if (c.tip) {
      EXPECT_EQ(box_->Shown()[0].title, "Borvek2000: ÖNERİ");
      EXPECT_EQ(box_->Shown()[0].layout.spec, "Tamam1");
    } else {
      EXPECT_TRUE(box_->Shown().empty());
    }
  }
}

// With Table1 empty, BitBtn2 sets ErrorFlag from 5 to 1, shows the warning and skips the hook.
// After AddLecturer, the same click opens the hook and leaves ErrorFlag at 0.
TEST_F(MainWindowTest, ComputationRefusedWhileNobodyHasLoads) {
  Prepare();
  QuietMonth();
  Start();
  core::SharedValues().ErrorFlag = 5;
  Click("BitBtn2");
  EXPECT_EQ(computationOpened_, 0);
  EXPECT_EQ(core::SharedValues().ErrorFlag, 1);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].message, "İlk yüklerde kimse yok.\r\r Önce İlk Yükleri giriniz");
  EXPECT_EQ(box_->Shown()[0].title, "UYARI:");

  AddLecturer();
  box_->Clear();
  Click("BitBtn2");
  EXPECT_EQ(computationOpened_, 1);
  EXPECT_EQ(core::SharedValues().ErrorFlag, 0);
  EXPECT_TRUE(box_->Shown().empty());
}

// YukTuru "Sınav" with July 2016 having no exam week: the start warns but keeps the window.
TEST_F(MainWindowTest, ExamMonthWithoutExamWeekKeepsRunningButRefusesTheTaskWindows) {
  Prepare();
  QuietMonth();
  SetField(work_ + "/test.mdb", "YukTuru", "Sınav");
  TFBORVEK2000& window = Start();
  ASSERT_TRUE(window.Started());
  const std::string noExamWeek =
      "Sınav ücretlerini hesaplamak istiyorsunuz, fakat\n\rTemmuz 2016 içinde tanımlı sınav haftası yok";
  EXPECT_TRUE(Shown(noExamWeek));
  EXPECT_TRUE(window.isVisible());
  box_->Clear();
  Click("BitBtn2");
  Click("BitBtn3");
  EXPECT_EQ(computationOpened_, 0);
  EXPECT_EQ(dutyLeaveOpened_, 0);
  // One message per refused click; the second repeats the start's warning word for word.
  ASSERT_EQ(box_->Shown().size(), 2u);
  EXPECT_EQ(box_->Shown()[1].message, noExamWeek);
  // The master data, where the clerk mends it, still opens.
  Click("BitBtn4");
  EXPECT_EQ(masterDataOpened_, 1);
  Click("BitBtn5");
  EXPECT_EQ(initialLoadsOpened_, 1);
}

// Draw 32 closes silently; draw 31 shows one message titled "RİCA:". Only the tables and the box
// are reset between the two, because Start replaces both the window and the spy.
TEST_F(MainWindowTest, ReleaseCheckRunsAtClosingOnlyForItsDraws) {
  Prepare();
  QuietMonth();
  Start(32);
  window_->close();
  EXPECT_EQ(ended_->count(), 1);
  EXPECT_TRUE(box_->Shown().empty());

  core::MainTables().Table1.Close();
  core::MainTables().Table2.Close();
  box_->Clear();
  Start(31);
  window_->close();
  EXPECT_EQ(ended_->count(), 1);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].title, "RİCA:");
}

// Removing Bos.mdb after the start makes saving the pointer fail at closing. The program must
// still end, with one "HATA:" message whose text begins with the given sentence.
TEST_F(MainWindowTest, FailureWhileClosingIsReportedAndTheProgramStillEnds) {
  Prepare();
  QuietMonth();
  Start();
  ASSERT_TRUE(window_->Started());
  fs::remove(work_ + "/Bos.mdb");
  window_->close();
  EXPECT_EQ(ended_->count(), 1);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].title, "HATA:");
  // rfind with position 0 matches only at the start, so this is a prefix check.
  EXPECT_EQ(box_->Shown()[0].message.rfind("Çalışılan dosya sonraki açılış için kaydedilemedi.\r\r", 0), 0u);
  EXPECT_FALSE(fs::exists(work_ + "/Bos.mdb"));
  // Both spellings are checked so that neither a case-sensitive nor a case-insensitive file system
  // lets a new Bos.mdb go unnoticed.
  EXPECT_FALSE(fs::exists(work_ + "/bos.mdb"));
}

// A viewer of our own that stays open until it is closed, standing in for the
// one a report or the help left behind.
class LeftOpenViewer {
 public:
  // Writes a shell script that sleeps 60 seconds and ignores its arguments, so the /tmp/rapor.pdf
  // passed by Open need not exist. The script is installed as the viewer program, and the previous
  // one is kept for the destructor. It relies on /bin/sh.
  explicit LeftOpenViewer(const std::string& folder) : script_(folder + "/gosterici") {
    {
      QFile file(QString::fromStdString(script_));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("#!/bin/sh\nexec sleep 60\n");
    }
    // owner_all replaces the script's permissions with read, write and execute for the owner only.
    fs::permissions(script_, fs::perms::owner_all);
    before_ = platform::PdfViewer::Instance().ViewerProgram();
    platform::PdfViewer::Instance().SetViewerProgram(QString::fromStdString(script_));
  }
  // Closes any viewer still running before putting back the previous viewer program.
  ~LeftOpenViewer() {
    platform::ClosePdfViewer();
    platform::PdfViewer::Instance().SetViewerProgram(before_);
  }
  void Open() { EXPECT_TRUE(platform::PdfViewer::Instance().Open(QStringLiteral("/tmp/rapor.pdf"))); }
  static bool Running() { return platform::PdfViewer::Instance().ViewerRunning(); }

 private:
  std::string script_;
  QString before_;
};

// For each button, the hook records what held when its window opened. ErrorFlag is reset from 7 to
// 0 and the leftover viewer is closed first. The clock is stopped for every button but BitBtn5,
// and the calendar is rebuilt for every button but BitBtn4. After each window the viewer is closed
// again and the clock runs.
TEST_F(MainWindowTest, TaskButtonsDoTheirStepsBeforeTheirWindows) {
  Prepare();
  QuietMonth();
  TFBORVEK2000& window = Start();
  ASSERT_TRUE(window.Started());
  AddLecturer();
  const QTimer* clock = window.findChild<QTimer*>(QStringLiteral("Timer1"));
  ASSERT_NE(clock, nullptr);
  LeftOpenViewer viewer(root_);

  // The defaults are the opposite of what every case expects, so a hook that never ran fails each
  // check.
  struct Seen {
    bool opened = false;
    int errorFlag = -1;
    bool viewerRunning = true;
    bool clockRunning = true;
    int accrualMonth = 0;
  };
  struct Case {
    const char* button;
    std::function<void(QWidget*)>* hook;
    bool rebuildsCalendar;
    bool stopsClock;
  };
  auto& tasks = window.Tasks();
  const Case cases[] = {
      {"BitBtn2", &tasks.openComputation, true, true},
      {"BitBtn3", &tasks.openDutyLeave, true, true},
      {"BitBtn5", &tasks.openInitialLoads, true, false},
      {"BitBtn4", &tasks.openMasterData, false, true},
  };
  // month toggles 8, 7, 8, 7 across the four cases. BitBtn4 writes 7, but since it does not
  // rebuild, the calendar keeps 8 from BitBtn5's rebuild before it.
  int month = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const int monthBefore = core::AccrualCalendar().AccrualMonth;
    // The clerk changed the accrual month since the calendar was last built.
    month = month == 7 ? 8 : 7;
    auto& record = core::MainTables().Table2;
    record.Edit();
    record.SetText("Aitolduguay", std::to_string(month));
    record.Post();
    core::SharedValues().ErrorFlag = 7;
    viewer.Open();
    ASSERT_TRUE(LeftOpenViewer::Running());
    Seen seen;
    *c.hook = [&](QWidget* owner) {
      EXPECT_EQ(owner, &window);
      seen.opened = true;
      seen.errorFlag = core::SharedValues().ErrorFlag;
      seen.viewerRunning = LeftOpenViewer::Running();
      seen.clockRunning = clock->isActive();
      seen.accrualMonth = core::AccrualCalendar().AccrualMonth;
      // A report of the task window left its viewer open.
      viewer.Open();
    };
    Click(c.button);
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.errorFlag, 0);
    EXPECT_FALSE(seen.viewerRunning);
    EXPECT_EQ(seen.clockRunning, !c.stopsClock);
    EXPECT_EQ(seen.accrualMonth, c.rebuildsCalendar ? month : monthBefore);
    // After the window: its viewer is closed and the clock runs again.
    EXPECT_FALSE(LeftOpenViewer::Running());
    EXPECT_TRUE(clock->isActive());
  }
  EXPECT_TRUE(box_->Shown().empty());
  // The status bar counts the lecturer added since the start.
  EXPECT_EQ(Panel(3), QStringLiteral("1"));
}

// Each hook throws; the click must not let the exception escape. Its text appears as a single
// "HATA:" message, while the clock keeps running and ended is never emitted.
TEST_F(MainWindowTest, FailingTaskWindowIsReportedAndTheProgramGoesOn) {
  Prepare();
  QuietMonth();
  TFBORVEK2000& window = Start();
  ASSERT_TRUE(window.Started());
  AddLecturer();
  const QTimer* clock = window.findChild<QTimer*>(QStringLiteral("Timer1"));
  auto& tasks = window.Tasks();
  const struct {
    const char* button;
    std::function<void(QWidget*)>* hook;
  } cases[] = {{"BitBtn2", &tasks.openComputation},
               {"BitBtn3", &tasks.openDutyLeave},
               {"BitBtn5", &tasks.openInitialLoads},
               {"BitBtn4", &tasks.openMasterData}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    box_->Clear();
    *c.hook = [](QWidget*) { throw std::runtime_error("ilkyükler tablosu okunamadı"); };
    EXPECT_NO_THROW(Click(c.button));
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_EQ(box_->Shown()[0].message, "ilkyükler tablosu okunamadı");
    EXPECT_EQ(box_->Shown()[0].title, "HATA:");
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(ended_->count(), 0);
  }
}

// Each case rebuilds the home, points it at the missing silinmis.mdb and fills either Bos.mdb or
// test.mdb with 4096 bytes of 'x'. The start stops, and its last message is the "HATA:" stop
// notice.
TEST_F(MainWindowTest, FailedStartStopsWithItsMessageAndLeavesTheFilesAlone) {
  struct Case {
    const char* why;
    const char* damaged;
  };
  const Case cases[] = {
      {"start-up database unreadable", "/Bos.mdb"},
      {"fall-back database unreadable", "/test.mdb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    window_.reset();
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    fs::remove_all(home_);
    box_->Clear();
    Prepare();
    PointAtDeletedWorkingFile();
    const std::string damaged = work_ + c.damaged;
    const std::string garbage(4096, 'x');
    // The temporary stream is flushed and closed at the end of this statement, before Start reads
    // the file.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << garbage;
    TFBORVEK2000& window = Start();
    EXPECT_FALSE(window.Started());
    EXPECT_TRUE(window.StartStopped());
    ASSERT_FALSE(box_->Shown().empty());
    EXPECT_EQ(box_->Shown().back().message, "Hata nedeniyle BORVEK2000 durdurulacak");
    EXPECT_EQ(box_->Shown().back().title, "HATA:");
    EXPECT_TRUE(ended_->wait(5000) || ended_->count() == 1);
    EXPECT_FALSE(window.isVisible());
    std::ifstream in(damaged, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The damaged file must still hold exactly the garbage, byte for byte, so the failed start
    // wrote nothing over it.
    EXPECT_EQ(kept, garbage);
    if (std::string(c.damaged) != "/Bos.mdb") {
      // The pointer was not written back: it still names the file it named.
      EXPECT_EQ(core::ReadStartupPointer(work_).Veritabani, "silinmis.mdb");
    }
  }
}

// A walk over thousands of rows moves its bar, and lets the window's events
// run, at most every 50 ms or so: a bar repainted at every row would cost the
// walk more than its rows.
TEST(TaskProgress, ALongWalkRepaintsItsBarAtMostEvery50Ms) {
  // Counts the paint events the bar receives while 20000 rows are stepped through. The filter
  // returns false, so painting itself goes on.
  ui::testing::App();
  QWidget window;
  window.resize(400, 60);
  QProgressBar bar(&window);
  bar.setGeometry(10, 10, 380, 24);
  window.show();
  QCoreApplication::processEvents();
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  bar.installEventFilter(&counter);
  QElapsedTimer clock;
  clock.start();
  {
    // The scope ends with the block, and the bar is hidden after that.
    const core::RecalculationProgress progress = ui::TaskProgress(&bar);
    core::ProgressScope walk(progress, 20000);
    for (int row = 0; row < 20000; ++row) walk.Step(row);
  }
  const qint64 ms = clock.elapsed();
  // The bound allows three paints plus one per 50 ms: a walk lasting 200 ms may paint the bar at
  // most 7 times.
  EXPECT_LE(counter.paints, ms / 50 + 3) << ms << " ms";
  EXPECT_TRUE(bar.isHidden());
}

}  // namespace
