// The three report windows on a working folder whose lecturer rows were computed: pages and
// their numbers, the keys and buttons that move the preview, printing into a PDF-file printer,
// the paper warning, and what the clerk is told when something is missing.
#include "ui/report_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <sstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/base/schema.h"
#include "core/test_folder.h"
#include "pdf/referees.h"
#include "platform/report_preview.h"
#include "platform/text_printer.h"
#include "platform/viewer.h"
#include "report/report_fixture.h"
#include "ui/rapor_usbdisk_window.h"
#include "ui_test_support.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// Runs pdfinfo and reads the integer after "Pages:". The 6 skips that label, and atoi skips the
// blanks that follow. When the output has no such field, for example because the file is missing,
// it returns -1, so a comparison with an expected page count fails instead of matching zero.
int PdfPageCount(const std::string& path) {
  const std::string info = referees::Run({"pdfinfo", path}).out;
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Each test gets a fresh temporary folder and process-wide printing hooks that offer no printer,
// no paper name, a dialog that cancels, and a setup that does nothing. A test therefore reaches a
// printer only through a hook it installs itself. TearDown puts the saved hooks back and deletes
// the folder.
class ReportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::App();
    folder_ = ui::testing::MakeTempFolder("borvek-reports");
    // Saved before any hook is replaced, so TearDown restores the hooks as they were, however
    // often a test swaps them.
    saved_ = CurrentReportPrinting();
    // An empty pointer means no printer is installed. The printing tests replace this hook through
    // PrintInto.
    CurrentReportPrinting().printer = [] { return std::unique_ptr<QPrinter>(); };
    // An empty paper name is also the last case of the paper-warning test, where the BankList
    // warning blinks.
    CurrentReportPrinting().paper = [](const QPrinter*) { return std::string(); };
    // Returning false is what the window gets when the dialog is cancelled. The printing tests
    // install a dialog that returns true.
    CurrentReportPrinting().dialog = [](QPrinter&, int, int, PrintChoice&, QWidget*) { return false; };
    CurrentReportPrinting().setup = [](QPrinter&, QWidget*) {};
  }
  void TearDown() override {
    CurrentReportPrinting() = saved_;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // Builds the window options on a working database written from the given rows, with the
  // fixture's master data, calendar and a fixed print date. Each call writes the database again,
  // so a second Open in one test uses its own rows.
  TReportWindow::Options Options(const std::vector<core::Record>& rows) {
    // Removes the database an earlier call in the same test may have written before the new one is
    // written.
    fs::remove(folder_ + "/" + hesapla_fixture::kDatabase);
    hesapla_fixture::WriteWorkingDatabase(folder_ + "/" + hesapla_fixture::kDatabase, report_fixture::Master(), rows);
    TReportWindow::Options o;
    o.workFolder = folder_;
    o.workDatabase = hesapla_fixture::kDatabase;
    o.anaveriler = report_fixture::Master();
    o.calendar = report_fixture::April();
    o.printDate = "05.05.2024";
    return o;
  }

  // One processEvents lets the work queued as the window shows run before the test inspects the
  // window.
  std::unique_ptr<TReportWindow> Open(report::ReportKind kind, const std::vector<core::Record>& rows) {
    auto window = MakeReportWindow(kind, Options(rows));
    window->show();
    QCoreApplication::processEvents();
    return window;
  }

  template <typename T>
  static T* Find(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Maps a number to its control name, e.g. 4 gives "BitBtn4".
  static QPushButton* Button(QWidget& window, int n) {
    return Find<QPushButton>(window, ("BitBtn" + std::to_string(n)).c_str());
  }

  // A printer writing into a PDF file of the test folder.
  void PrintInto(const std::string& path, QPageSize::PageSizeId paper = QPageSize::A3) {
    // The lambda captures path and paper by value, so the hook stays valid after PrintInto
    // returns. Each call builds a new high-resolution printer that writes a PDF of that paper
    // size.
    CurrentReportPrinting().printer = [path, paper] {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromStdString(path));
      printer->setPageSize(QPageSize(paper));
      return printer;
    };
  }

  std::string folder_;
  ReportPrinting saved_;
  // A scripted message box that records every box shown during the test, read back through
  // Shown().
  core::ScopedScriptedMessageBox box_;
};

TEST_F(ReportWindowTest, EveryControlIsThereByItsName) {
  auto window = Open(report::ReportKind::Payroll, report_fixture::Many(3));
  EXPECT_EQ(window->objectName(), "fQR2");
  EXPECT_EQ(window->windowTitle().toStdString(),
            report::ReportWindowCaption(report::ReportKind::Payroll, "nisan2024.mdb"));
  // Checks that all eleven numbered buttons, BitBtn1 to BitBtn11, exist.
  for (int n = 1; n <= 11; ++n) Button(*window, n);
  Find<QSpinBox>(*window, "SpinEdit2");
  Find<QLabel>(*window, "Label1");
  Find<QWidget>(*window, "Panel1");
  Find<platform::ReportPreview>(*window, "ReportPreview1");
  EXPECT_EQ(Find<QTimer>(*window, "Timer1")->interval(), 1000);
  EXPECT_EQ(Button(*window, 4)->text(), "Yaz");
  EXPECT_EQ(Button(*window, 11)->text(), QString::fromUtf8("Göster/yaz"));
  // The printers' settings are the desktop's here, not Windows'.
  EXPECT_EQ(Button(*window, 3)->text(), QString::fromUtf8("Yazıcı ayarla"));
}

// The expected text is built from whatever printers this machine has: their names joined by "\r",
// or kNoPrinterMessage when there are none. The test therefore holds on any machine.
TEST_F(ReportWindowTest, BankListNamesTheInstalledPrinters) {
  auto window = Open(report::ReportKind::BankList, report_fixture::Many(2));
  Find<QPushButton>(*window, "Button1")->click();
  ASSERT_EQ(box_->Shown().size(), 1u);
  const QStringList names = QPrinterInfo::availablePrinterNames();
  EXPECT_EQ(box_->Shown()[0].message, names.isEmpty() ? std::string(platform::kNoPrinterMessage)
                                                      : names.join(QStringLiteral("\r")).toStdString());
  // The schedule and the payroll have no such button.
  auto schedule = Open(report::ReportKind::Schedule, report_fixture::Many(2));
  // Uses findChild directly, not Find, because absence is the expected result and Find would
  // record a failure.
  EXPECT_EQ(schedule->findChild<QPushButton*>(QStringLiteral("Button1")), nullptr);
}

TEST_F(ReportWindowTest, CountsThePagesAndMovesThePreviewWithKeysButtonsAndTheSpinBox) {
  // A hundred rows fill at least three schedule pages, which the Page Down steps below need.
  auto window = Open(report::ReportKind::Schedule, report_fixture::Many(100));
  const int pages = window->Prepared().PageCount();
  ASSERT_GE(pages, 3);
  EXPECT_EQ(Button(*window, 2)->text(), QString::number(pages));
  EXPECT_EQ(Button(*window, 1)->text(), "1");
  auto* spin = Find<QSpinBox>(*window, "SpinEdit2");
  EXPECT_EQ(spin->minimum(), 1);
  EXPECT_EQ(spin->maximum(), pages);
  platform::ReportPreview& preview = window->Preview();
  EXPECT_EQ(preview.PageNumber(), 1);

  struct Step {
    const char* what;
    std::function<void()> act;
    int page;
  };
  // The steps run in order, and each expected page follows from the one before. Starting on page
  // 1, Page Down gives 2, Page Down on the preview gives 3, and Page Up gives 2. End gives the
  // last page, Page Down there stays on it, and Home returns to 1.
  const std::vector<Step> steps = {
      {"Page Down", [&] { QTest::keyClick(window.get(), Qt::Key_PageDown); }, 2},
      {"Page Down on the preview", [&] { QTest::keyClick(&preview, Qt::Key_PageDown); }, 3},
      {"Page Up", [&] { QTest::keyClick(window.get(), Qt::Key_PageUp); }, 2},
      {"End", [&] { QTest::keyClick(window.get(), Qt::Key_End); }, pages},
      {"Page Down past the end", [&] { QTest::keyClick(window.get(), Qt::Key_PageDown); }, pages},
      {"Home", [&] { QTest::keyClick(window.get(), Qt::Key_Home); }, 1},
      {"spin box", [&] { spin->setValue(2); }, 2},
      {"last-page button", [&] { Button(*window, 2)->click(); }, pages},
      {"first-page button", [&] { Button(*window, 1)->click(); }, 1},
      {"End in the spin box", [&] { QTest::keyClick(spin, Qt::Key_End); }, pages},
  };
  // Both the preview and the spin box are checked after every step, so they must stay in step
  // whichever control moved the page.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(preview.PageNumber(), step.page);
    EXPECT_EQ(spin->value(), step.page);
  }
}

TEST_F(ReportWindowTest, ZoomsByOnePercentWithinItsBounds) {
  auto window = Open(report::ReportKind::BankList, report_fixture::Many(3));
  platform::ReportPreview& preview = window->Preview();
  EXPECT_EQ(preview.Zoom(), 100);
  // BitBtn7 raises the zoom by one and BitBtn8 lowers it by one: 100 goes to 101, then back down
  // twice to 99.
  Button(*window, 7)->click();
  EXPECT_EQ(preview.Zoom(), 101);
  Button(*window, 8)->click();
  Button(*window, 8)->click();
  EXPECT_EQ(preview.Zoom(), 99);
  EXPECT_TRUE(Button(*window, 7)->autoRepeat());
  EXPECT_TRUE(Button(*window, 8)->autoRepeat());
  // Zoom stops at its bounds. From 499, two raises end at 500. From 1, two lowers end at 0.
  preview.SetZoom(499);
  Button(*window, 7)->click();
  Button(*window, 7)->click();
  EXPECT_EQ(preview.Zoom(), 500);
  preview.SetZoom(1);
  Button(*window, 8)->click();
  Button(*window, 8)->click();
  EXPECT_EQ(preview.Zoom(), 0);
  // BitBtn10 resets the zoom to 100. BitBtn9, after the resize to 800 by 600, fits the page and
  // lands between 10 and 100.
  Button(*window, 10)->click();
  EXPECT_EQ(preview.Zoom(), 100);
  window->resize(800, 600);
  Button(*window, 9)->click();
  EXPECT_LT(preview.Zoom(), 100);
  EXPECT_GT(preview.Zoom(), 10);
}

TEST_F(ReportWindowTest, PrintsTheChosenRangeOrThePageShown) {
  const std::string out = folder_ + "/yazici.pdf";
  PrintInto(out);
  // Two hundred payroll rows give at least four pages, enough for a range that excludes both the
  // first and the last page.
  auto window = Open(report::ReportKind::Payroll, report_fixture::Many(200));
  const int pages = window->Prepared().PageCount();
  ASSERT_GE(pages, 4);
  const std::string total = "/" + std::to_string(pages);
  struct Case {
    const char* what;
    PrintChoice choice;
    int shown;
    std::vector<int> printed;
  };
  // Each case sets the page shown before Yaz is clicked. The dialog hook then checks what it was
  // offered and swaps in the case's choice. An empty printed list means every page.
  const Case cases[] = {
      {"range 2-3", {PrintChoice::PageRange, 2, 3}, 1, {2, 3}},
      {"the page shown", {PrintChoice::CurrentPage, 1, 1}, 3, {3}},
      {"all pages", {PrintChoice::AllPages, 1, 1}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(out);
    window->Preview().SetPageNumber(c.shown);
    int offeredCount = 0;
    // The hook is installed again in each pass because it captures this pass's case. It checks
    // that the full range 1 to count was preset and that current is the page shown.
    CurrentReportPrinting().dialog = [&](QPrinter&, int count, int current, PrintChoice& choice, QWidget*) {
      offeredCount = count;
      EXPECT_EQ(current, c.shown);
      EXPECT_EQ(choice.from, 1);
      EXPECT_EQ(choice.to, count);
      choice = c.choice;
      return true;
    };
    Button(*window, 4)->click();
    EXPECT_EQ(offeredCount, pages);
    ASSERT_TRUE(fs::exists(out));
    const std::string text = referees::Text(out);
    std::vector<int> printed = c.printed;
    if (printed.empty()) {
      for (int p = 1; p <= pages; ++p) printed.push_back(p);
    }
    // Every page's footer "Sayfa: p/total" must be present exactly when p was printed. For
    // example, with 5 pages the range 2-3 expects "Sayfa: 2/5" and "Sayfa: 3/5" and no other
    // page's footer.
    for (int p = 1; p <= pages; ++p) {
      const bool wanted = std::find(printed.begin(), printed.end(), p) != printed.end();
      EXPECT_EQ(text.find("Sayfa: " + std::to_string(p) + total) != std::string::npos, wanted) << "page " << p;
    }
    // The PDF must hold exactly the printed pages, no blank extras.
    EXPECT_EQ(PdfPageCount(out), static_cast<int>(printed.size()));
    // The panel is back after printing.
    EXPECT_TRUE(Find<QWidget>(*window, "Panel1")->isVisible());
  }
}

// A printer holding A4 paper gets the A3 schedule scaled down to fit, never cut.
TEST_F(ReportWindowTest, PrintsOnSmallerPaperScaledToFit) {
  // A4 landscape measures 842 by 595 points. Every word box must end within these bounds for the
  // A3 schedule to count as scaled rather than cut.
  const std::string out = folder_ + "/a4.pdf";
  PrintInto(out, QPageSize::A4);
  CurrentReportPrinting().dialog = [](QPrinter&, int, int, PrintChoice&, QWidget*) { return true; };
  auto window = Open(report::ReportKind::Schedule, report_fixture::Many(10));
  Button(*window, 4)->click();
  ASSERT_TRUE(fs::exists(out));
  const std::string info = referees::Run({"pdfinfo", out}).out;
  EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;
  const std::string bbox = referees::Run({"pdftotext", "-bbox", out, "-"}).out;
  // The words at the page's right and bottom edges are there, and no word reaches past the paper.
  for (const char* word : {"AÇIKLAMA", "Onaylayan:", "Basım:"}) EXPECT_NE(bbox.find(word), std::string::npos) << word;
  // Captures the xMax and yMax attributes of each word box in the pdftotext -bbox output.
  const std::regex box(R"re(xMax="([0-9.]+)" yMax="([0-9.]+)")re");
  int words = 0;
  for (std::sregex_iterator it(bbox.begin(), bbox.end(), box), end; it != end; ++it) {
    ++words;
    EXPECT_LE(std::stod((*it)[1]), 842.0);
    EXPECT_LE(std::stod((*it)[2]), 595.0);
  }
  // More than a hundred matches shows the bound checks ran over real text, not an empty page.
  EXPECT_GT(words, 100);
}

TEST_F(ReportWindowTest, WithoutAPrinterPrintingSaysSoWhileThePreviewWorks) {
  auto window = Open(report::ReportKind::Schedule, report_fixture::Many(5));
  bool dialogShown = false;
  // The assignment sets the flag and returns true, so a shown dialog would proceed.
  CurrentReportPrinting().dialog = [&](QPrinter&, int, int, PrintChoice&, QWidget*) { return dialogShown = true; };
  Button(*window, 4)->click();
  EXPECT_FALSE(dialogShown);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].message, platform::kNoPrinterMessage);
  // Five rows still give one previewable page even without a printer.
  EXPECT_EQ(window->Prepared().PageCount(), 1);
  EXPECT_EQ(window->Preview().PageNumber(), 1);
}

TEST_F(ReportWindowTest, PaperWarningBlinksUntilThePrinterHoldsTheReportsPaper) {
  struct Case {
    report::ReportKind kind;
    std::string printerPaper;
    bool blinks;
  };
  // A4 is the wrong paper for the schedule and right for the bank list. An empty name never
  // matches, so the bank list's warning blinks in that case.
  const Case cases[] = {{report::ReportKind::Schedule, "A4", true},
                        {report::ReportKind::Schedule, "A3", false},
                        {report::ReportKind::BankList, "A4", false},
                        {report::ReportKind::BankList, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(report::MemberOf(c.kind).windowClass) + " on " + c.printerPaper);
    // Captures the case by reference. The next pass replaces the hook, and TearDown restores the
    // original.
    CurrentReportPrinting().paper = [&c](const QPrinter*) { return c.printerPaper; };
    auto window = Open(c.kind, report_fixture::Many(2));
    auto* label = Find<QLabel>(*window, "Label1");
    // With an empty paper name there is no text or tooltip to compare, so only the blinking is
    // checked.
    if (!c.printerPaper.empty()) {
      EXPECT_EQ(label->text().toStdString(), c.printerPaper);
      EXPECT_EQ(label->toolTip(),
                QString::fromUtf8("Yazıcının ayarlandığı kağıt boyutu: ") + QString::fromStdString(c.printerPaper));
    }
    std::vector<bool> seen;
    for (int tick = 0; tick < 3; ++tick) {
      // Calls the timer slot directly three times instead of waiting on the 1000 ms timer.
      // Blinking means the label's visibility differs between consecutive ticks.
      window->Timer1Timer();
      seen.push_back(label->isVisible());
    }
    if (c.blinks) {
      EXPECT_NE(seen[0], seen[1]);
      EXPECT_NE(seen[1], seen[2]);
    } else {
      EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
    }
  }
}

TEST_F(ReportWindowTest, AnAmountThatIsNotANumberIsNamedAndNothingIsShownOrPrinted) {
  auto rows = report_fixture::Many(4);
  // A comma decimal in the third row's amount. The error must name that row by its number and name
  // and the field, and it leaves the report with no pages, a last-page button reading "0", and a
  // print button that opens no dialog and writes no file.
  rows[2].Set("Netelegecen", "12,50");
  const std::string out = folder_ + "/yazici.pdf";
  PrintInto(out);
  bool dialogShown = false;
  CurrentReportPrinting().dialog = [&](QPrinter&, int, int, PrintChoice&, QWidget*) { return dialogShown = true; };
  auto window = Open(report::ReportKind::BankList, rows);
  ASSERT_EQ(box_->Shown().size(), 1u);
  const std::string& message = box_->Shown()[0].message;
  EXPECT_NE(message.find("20003 Öğretim3 ŞAHİNGÖZ"), std::string::npos) << message;
  EXPECT_NE(message.find("Netelegecen"), std::string::npos) << message;
  EXPECT_EQ(box_->Shown()[0].title, "HATA:");
  EXPECT_EQ(window->Preview().PageCount(), 0);
  EXPECT_EQ(Button(*window, 2)->text(), "0");
  Button(*window, 4)->click();
  EXPECT_FALSE(dialogShown);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ReportWindowTest, TransferButtonsOpenTheirReportOwnedByTheApplication) {
  const auto options = Options(report_fixture::Many(3));
  // Puts the fixture's folder and database into the shared values and the installed report hooks
  // for the length of the test, then restores both at the end.
  const core::ProcessValues saved = core::SharedValues();
  core::SharedValues().WorkFolder = options.workFolder;
  core::SharedValues().WorkDatabase = options.workDatabase;
  const TransferReportHooks savedHooks = TFrapor_USBdisk::DefaultReportHooks();
  InstallReportWindows();
  TFrapor_USBdisk::Options transferOptions;
  std::vector<core::Record> none;
  transferOptions.rows = [&none]() -> const std::vector<core::Record>& { return none; };
  transferOptions.anaveriler = options.anaveriler;
  transferOptions.workFolder = options.workFolder;
  transferOptions.workDatabase = options.workDatabase;
  transferOptions.programHome = folder_;
  TFrapor_USBdisk transfer(transferOptions);
  struct Case {
    const char* button;
    const char* window;
  };
  // Each transfer button must open its report window: Button4 opens fQR1, Button1 opens fQR2, and
  // Button5 opens fQR5.
  for (const Case& c : {Case{"Button4", "fQR1"}, Case{"Button1", "fQR2"}, Case{"Button5", "fQR5"}}) {
    SCOPED_TRACE(c.button);
    std::string opened;
    // Starts as the transfer window, so a report that never opens fails the null-parent check as
    // well as the name check.
    QWidget* parent = &transfer;
    QTimer closer;
    closer.setInterval(10);
    // click() blocks while the report runs modally. This timer fires inside that loop, notes the
    // window's name and parent, and rejects it, which lets click() return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* modal = qobject_cast<TReportWindow*>(QApplication::activeModalWidget())) {
        opened = modal->objectName().toStdString();
        parent = modal->parentWidget();
        modal->reject();
      }
    });
    closer.start();
    Find<QPushButton>(transfer, c.button)->click();
    closer.stop();
    EXPECT_EQ(opened, c.window);
    // A null parent means the report belongs to the application, not to the transfer window.
    EXPECT_EQ(parent, nullptr);
  }
  TFrapor_USBdisk::DefaultReportHooks() = savedHooks;
  core::SharedValues() = saved;
}

// A viewer program that notes the arguments it was started with and, when it is stopped, which
// file stood at the path at that moment.
class RecordingViewer {
 public:
  // Writes a shell script that, when started, logs its argument count, its first argument and that
  // file's inode. On TERM it logs "durdu" with the inode then at the path and exits. Otherwise it
  // sleeps in a loop until stopped. The viewer program in use before is kept for restoring.
  explicit RecordingViewer(const std::string& folder)
      : script_(folder + "/gosterici.sh"),
        log_(folder + "/gosterici.log"),
        before_(platform::PdfViewer::Instance().ViewerProgram()) {
    test_folder::WriteFile(script_,
                           "#!/bin/sh\n"
                           "trap 'echo \"durdu $(stat -c %i \"$1\")\" >> \"" +
                               log_ +
                               "\"; exit 0' TERM\n"
                               "echo \"$#|$1|$(stat -c %i \"$1\")\" >> \"" +
                               log_ +
                               "\"\n"
                               "while :; do sleep 0.05; done\n");
    // Makes the script executable so the viewer can start it.
    fs::permissions(script_, fs::perms::owner_all);
    platform::PdfViewer::Instance().SetViewerProgram(QString::fromStdString(script_));
  }
  ~RecordingViewer() {
    // Stops any running viewer before the previous program is restored.
    platform::ClosePdfViewer();
    platform::PdfViewer::Instance().SetViewerProgram(before_);
  }
  // The lines written so far, once the last start has written its own.
  std::vector<std::string> Lines(size_t atLeast) const {
    // Polls the log up to 200 times at 10 ms, about two seconds, until at least atLeast lines
    // exist. Otherwise it returns what it has, so a count assertion fails instead of hanging. With
    // 0 it returns after the first read.
    std::vector<std::string> lines;
    for (int wait = 0; wait < 200; ++wait) {
      lines.clear();
      std::istringstream in(referees::ReadWhole(log_));
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= atLeast) break;
      QTest::qWait(10);
    }
    return lines;
  }

 private:
  std::string script_;
  std::string log_;
  QString before_;
};

// The inode tells a replaced file from one rewritten in place. It gives "0" when stat fails.
std::string Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? std::to_string(st.st_ino) : "0";
}

TEST_F(ReportWindowTest, SavesThePdfIntoTheWorkingFolderAndShowsItInTheViewer) {
  // A working folder whose name has blanks: the path still reaches the viewer as one argument.
  folder_ += "/çalışma klasörü";
  // The folder name holds blanks and non-ASCII letters. The log line's leading "1|" proves the
  // path arrived as a single argument.
  fs::create_directories(folder_);
  RecordingViewer viewer(folder_);
  auto window = Open(report::ReportKind::Schedule, report_fixture::Many(40));
  const std::string path = folder_ + "/ÇİZELGE.pdf";
  EXPECT_EQ(window->PdfPath(), path);

  Button(*window, 11)->click();
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(referees::Complaints(path), std::vector<std::string>{});
  EXPECT_EQ(PdfPageCount(path), window->Prepared().PageCount());
  const std::string first = Inode(path);
  auto lines = viewer.Lines(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "1|" + path + "|" + first);

  // Again: the first viewer is stopped while the old file still stands, then the file is
  // replaced and shown anew.
  Button(*window, 11)->click();
  const std::string second = Inode(path);
  EXPECT_NE(second, first);
  lines = viewer.Lines(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "durdu " + first);
  EXPECT_EQ(lines[2], "1|" + path + "|" + second);
  EXPECT_TRUE(box_->Shown().empty());
}

TEST_F(ReportWindowTest, AViewerThatCannotStartIsSaidAndTheSavedFileNamed) {
  const QString before = platform::PdfViewer::Instance().ViewerProgram();
  // Points the viewer at a program that does not exist in the folder, and restores it right after
  // the click so an early-returning assertion cannot leave it set.
  platform::PdfViewer::Instance().SetViewerProgram(QString::fromStdString(folder_ + "/gosterici-yok"));
  auto window = Open(report::ReportKind::BankList, report_fixture::Many(5));
  Button(*window, 11)->click();
  platform::PdfViewer::Instance().SetViewerProgram(before);
  const std::string path = folder_ + "/BANKALİSTESİ.pdf";
  EXPECT_EQ(PdfPageCount(path), window->Prepared().PageCount());
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].title, "UYARI:");
  const std::string said = box_->Shown()[0].message;
  // rfind with position 0 tests that the message begins with the saved path and the warning text.
  EXPECT_EQ(said.rfind(path + " dosyası kaydedildi, fakat PDF görüntüleyici başlatılamadı", 0), 0u) << said;
}

TEST_F(ReportWindowTest, AFailedSaveSaysWhereKeepsWhatWasThereAndShowsNothing) {
  RecordingViewer viewer(folder_);
  // Where the file should go stands a folder of that name: the file cannot take its place.
  const std::string path = folder_ + "/BORDRO.pdf";
  // A directory, with a subfolder inside it, already stands at the PDF's path.
  fs::create_directories(path + "/eski");
  auto window = Open(report::ReportKind::Payroll, report_fixture::Many(10));
  Button(*window, 11)->click();
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].title, "HATA:");
  EXPECT_NE(box_->Shown()[0].message.find(path + " dosyası kaydedilemedi"), std::string::npos)
      << box_->Shown()[0].message;
  // The save left the existing folder and its contents in place.
  EXPECT_TRUE(fs::is_directory(path + "/eski"));
  // Lines(0) returns on the first read. An empty log shows the viewer was never started.
  EXPECT_TRUE(viewer.Lines(0).empty());
  EXPECT_FALSE(platform::PdfViewer::Instance().ViewerRunning());
}

}  // namespace
}  // namespace ui
