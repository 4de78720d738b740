// "Yardım" in every window starts the configured viewer once, with the
// guide's full path as one argument, and the start places the guide the
// program carries in the home's "Yardım" folder. The viewer here is a script
// that records each start and its arguments, one argument a line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/hesapla_fixture.h"
#include "core/test_folder.h"
#include "core/files/help_file.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "core/files/removable_disk.h"
#include "core/run/startup.h"
#include "help_guide/embedded_guide.h"
#include "platform/viewer.h"
#include "ui/ana_window.h"
#include "ui/gitrb_window.h"
#include "ui/hesapla_window.h"
#include "ui/ilkyukler_window.h"
#include "ui/main_window.h"
#include "ui/rapor_usbdisk_window.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test_folder::ReadFile;

// A list window's options on the fixture's working folder.
class HelpButtons : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary root, and SetUp saves the viewer program, the volume provider
  // and the shared values it swaps out, so that TearDown can put them back.
  void SetUp() override {
    ui::testing::App();
    root_ = ui::testing::MakeTempFolder("borvek-yardim");
    // A blank and Turkish letters in the path: it must reach the viewer as one argument.
    home_ = root_ + "/Ana klasör/borvek2000";
    log_ = root_ + "/gösterici.log";
    const std::string script = root_ + "/gösterici";
    {
      std::ofstream out(script);
      // The viewer script appends one block to the log for each start: a "--" line, then each
      // argument on its own line, then ".". A path containing a blank therefore stays on one line
      // only if it arrived as a single argument.
      out << "#!/bin/sh\n{ echo '--'; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo '.'; } >> '" << log_
          << "'\n";
    }
    // Without execute permission, setting the script as the viewer program could not start it.
    fs::permissions(script, fs::perms::owner_all);
    viewerBefore_ = platform::PdfViewer::Instance().ViewerProgram();
    platform::PdfViewer::Instance().SetViewerProgram(QString::fromStdString(script));
    volumesBefore_ = core::SetVolumeProvider(std::make_shared<ui::testing::NoVolumes>());
    valuesBefore_ = core::SharedValues();
    // Each test begins from default process values; the previous ones are restored in TearDown.
    core::SharedValues() = core::ProcessValues{};
  }

  void TearDown() override {
    // The viewer is closed first, so no running script still appends to the log when the root is
    // removed at the end.
    platform::ClosePdfViewer();
    platform::PdfViewer::Instance().SetViewerProgram(viewerBefore_);
    main_.reset();
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    core::SetVolumeProvider(volumesBefore_);
    core::SharedValues() = valuesBefore_;
    fs::remove_all(root_);
  }

  // Assigning to main_ destroys any window from an earlier call. The returned reference stays
  // valid only until main_ is reset.
  ui::TFBORVEK2000& StartMain(std::string_view guide) {
    ui::MainWindowOptions options;
    options.programHome = home_;
    options.drawNumber = [] { return 1; };  // no resolution tip, no release check
    options.helpGuide = guide;
    main_ = std::make_unique<ui::TFBORVEK2000>(options);
    main_->show();
    return *main_;
  }

  // Warnings about the guide (the first start may say other things too).
  int GuideMessages() {
    int n = 0;
    for (const auto& shown : box_->Shown()) {
      // rfind with position 0 is a prefix test: a message counts only if it is a "UYARI:" warning
      // whose text begins with the guide sentence. Any other first-start message is ignored.
      n += shown.title == "UYARI:" && shown.message.rfind("Yardım dosyası yerleştirilemedi.", 0) == 0 ? 1 : 0;
    }
    return n;
  }

  std::string GuidePath() const { return home_ + "/Yardım/Borvek2000Yardim.PDF"; }

  // Every start of the viewer with its arguments, once the last has ended.
  std::vector<std::vector<std::string>> Starts() {
    // This waits up to 10000 ms for the viewer to stop. If the wait fails, that is recorded, but
    // whatever is in the log is still parsed.
    EXPECT_TRUE(QTest::qWaitFor([] { return !platform::PdfViewer::Instance().ViewerRunning(); }, 10000));
    std::vector<std::vector<std::string>> starts;
    std::istringstream lines(ReadFile(log_));
    // Here "--" opens a new start and "." closes it, and lines before the first "--" are dropped.
    // For example, "--", "/r/Ana klasör/x.PDF", "." yields {{"/r/Ana klasör/x.PDF"}}.
    for (std::string line; std::getline(lines, line);) {
      if (line == "--") {
        starts.emplace_back();
      } else if (line != "." && !starts.empty()) {
        starts.back().push_back(line);
      }
    }
    // Removing the log means the next call sees only the starts that come after this one.
    fs::remove(log_);
    return starts;
  }

  // This returns the first button whose text is exactly "Yardım". If there is none, it records a
  // non-fatal failure and returns null.
  static QPushButton* YardimOf(QWidget& window) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
      if (button->text() == QString::fromUtf8("Yardım")) return button;
    }
    ADD_FAILURE() << window.objectName().toStdString() << " has no button \"Yardım\"";
    return nullptr;
  }

  void ExpectYardimShowsTheGuide(QWidget& window) {
    SCOPED_TRACE(window.objectName().toStdString());
    QPushButton* yardim = YardimOf(window);
    // The ASSERT returns only from this helper, so the calling test goes on with its next window.
    ASSERT_NE(yardim, nullptr);
    yardim->click();
    // The expected result is exactly one start with exactly one argument, the guide's full path. A
    // second start or a split path fails the comparison.
    EXPECT_EQ(Starts(), (std::vector<std::vector<std::string>>{{GuidePath()}}));
  }

  std::string root_, home_, log_;
  QString viewerBefore_;
  std::shared_ptr<core::VolumeProvider> volumesBefore_;
  core::ProcessValues valuesBefore_;
  core::ScopedScriptedMessageBox box_;
  std::unique_ptr<ui::TFBORVEK2000> main_;
};

TEST_F(HelpButtons, FirstStartPlacesTheGuideAndYardimOfTheMainWindowShowsIt) {
  ui::TFBORVEK2000& main = StartMain(help_guide::EmbeddedGuide());
  ASSERT_TRUE(main.Started());
  // The guide the program carries must reach the home folder byte for byte.
  EXPECT_EQ(ReadFile(GuidePath()), help_guide::EmbeddedGuide());
  EXPECT_EQ(GuideMessages(), 0);
  ExpectYardimShowsTheGuide(main);
}

TEST_F(HelpButtons, AGuidePlacedByHandIsKeptWhenNewerAndReplacedWhenOlder) {
  struct Case {
    const char* name;
    fs::file_time_type::duration age;  // from the program's time
    bool replaced;
  };
  // A positive age makes the hand-placed guide newer than the program's time, so it is kept. A
  // negative age makes it older, so it is replaced.
  const Case cases[] = {{"placed after the program was installed", 1h, false}, {"left by an older program", -1h, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a home that was removed and prepared again, so the previous case's
    // guide cannot decide the outcome.
    fs::remove_all(home_);
    ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
    fs::create_directories(fs::path(GuidePath()).parent_path());
    { std::ofstream(GuidePath()) << "%PDF- elle konmuş kılavuz"; }
    // The file time is set relative to the program's time, so the outcome does not depend on when
    // the test runs.
    fs::last_write_time(GuidePath(), core::ProgramFileTime() + c.age);
    ui::TFBORVEK2000& main = StartMain("%PDF- programın kılavuzu");
    ASSERT_TRUE(main.Started());
    EXPECT_EQ(ReadFile(GuidePath()), c.replaced ? "%PDF- programın kılavuzu" : "%PDF- elle konmuş kılavuz");
    ExpectYardimShowsTheGuide(main);
    // This repeats TearDown's cleanup, so the next case's StartMain begins with no window and with
    // both tables closed.
    main_.reset();
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
  }
}

TEST_F(HelpButtons, AGuideThatCannotBePlacedIsToldAndTheProgramGoesOn) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  { std::ofstream(home_ + "/Yardım") << "klasör değil"; }
  ui::TFBORVEK2000& main = StartMain(help_guide::EmbeddedGuide());
  EXPECT_TRUE(main.Started());
  EXPECT_EQ(GuideMessages(), 1);
  EXPECT_TRUE(fs::is_regular_file(home_ + "/Yardım"));
}

TEST_F(HelpButtons, YardimOfEveryTaskWindowShowsTheGuide) {
  // The main window is started first, and the task windows below are built on the fixture's
  // working folder.
  ASSERT_TRUE(StartMain(help_guide::EmbeddedGuide()).Started());

  hesapla_fixture::WorkFolder folder("yardim");
  folder.Write(hesapla_fixture::Master(), {hesapla_fixture::Clean("00001", "Ali", "VELİ")});
  ui::TFHesapla hesapla(folder.Month());
  hesapla.show();
  ASSERT_TRUE(hesapla.FormShow());
  box_->Clear();
  ExpectYardimShowsTheGuide(hesapla);

  const std::vector<core::Record> rows;
  ui::TFrapor_USBdisk::Options transfer;
  // The lambda returns a reference to rows, which is declared before usb and so outlives it.
  transfer.rows = [&rows]() -> const std::vector<core::Record>& { return rows; };
  transfer.anaveriler = folder.StoredMaster();
  transfer.workFolder = folder.Path();
  transfer.workDatabase = hesapla_fixture::kDatabase;
  transfer.programHome = home_;
  ui::TFrapor_USBdisk usb(transfer);
  usb.show();
  ExpectYardimShowsTheGuide(usb);

  ui::TFilkyukler ilkyukler(folder.Month());
  ilkyukler.show();
  ExpectYardimShowsTheGuide(ilkyukler);

  ui::TFGiTRB gitrb(folder.Month());
  gitrb.show();
  ExpectYardimShowsTheGuide(gitrb);

  // The master-data window works on the main window's own working file.
  ui::TFAna ana(home_);
  ana.show();
  ExpectYardimShowsTheGuide(ana);
}

}  // namespace
