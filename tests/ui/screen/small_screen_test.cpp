// Every window on a screen of 1366x768, the smallest a faculty's clerk works
// at: each shows all its buttons and captions without being scrolled, the
// computation shows at least eight lecturers, and a check list leaves the
// rows of its list in sight. With BORVEK_SCREENSHOTS set to a folder, each
// window is also saved there as the pictures of docs/ show it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <utime.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/date_routines.h"
#include "core/hesapla_fixture.h"
#include "core/master_data/holiday_file.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/run/startup.h"
#include "core/table_fixture.h"
#include "core/stick/usb_fixture.h"
#include "platform/workbook_fixture.h"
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
#include "ui/table_model.h"
#include "ui/vrbs_window.h"
#include "ui/vrubs_window.h"
#include "quiet_month.h"
#include "ui_test_support.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using hesapla_fixture::Clean;
using hesapla_fixture::Lecturer;
using hesapla_fixture::WorkFolder;

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// The screen is the platform's to give, before the application starts.
const std::string& ScreenConfig() {
  static const std::string path = [] {
    const fs::path file = fs::temp_directory_path() / ("borvek-screen-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"screens": [{"name": "1366x768", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), 1);
    return file.string();
  }();
  return path;
}
const bool kSmallScreen = !ScreenConfig().empty();

// The captions of a list's columns and the texts of its rows in sight that
// their columns cut, as the style draws them: inside the margins of a cell.
std::vector<std::string> CutInGrid(TableGrid& grid) {
  std::vector<std::string> cut;
  const QAbstractItemModel& model = *grid.model();
  const int cellMargins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
  const int captionMargins = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
  const QFontMetrics cells = grid.fontMetrics();
  const QFontMetrics captions = grid.horizontalHeader()->fontMetrics();
  const int firstRow = grid.rowAt(0);
  const int lastRow =
      grid.rowAt(grid.viewport()->height() - 1) < 0 ? model.rowCount() - 1 : grid.rowAt(grid.viewport()->height() - 1);
  for (int column = 0; column < model.columnCount(); ++column) {
    const int width = grid.columnWidth(column);
    const QString caption = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    for (const QString& line : caption.split(QLatin1Char('\n'))) {
      if (captions.horizontalAdvance(line) + captionMargins > width)
        cut.push_back("caption \"" + line.toStdString() + "\" is cut");
    }
    for (int row = std::max(0, firstRow); firstRow >= 0 && row <= lastRow; ++row) {
      const QString text = model.index(row, column).data(Qt::DisplayRole).toString();
      if (cells.horizontalAdvance(text) + cellMargins > width)
        cut.push_back("\"" + text.toStdString() + "\" of row " + std::to_string(row + 1) + " is cut");
    }
  }
  return cut;
}

// What the clerk cannot see of a window as it opens, unscrolled: each
// visible button, caption and box that lies (partly) outside the window or
// outside the part of a scroll area in sight, or whose text is cut.
std::vector<std::string> HiddenParts(QWidget& window) {
  std::vector<std::string> hidden;
  const QRect inWindow = window.rect();
  const auto name = [](QWidget* w, const QString& text) {
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString()) +
           " \"" + text.toStdString() + "\"";
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    QString text;
    int needed = 0;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text = button->text();
      needed = button->fontMetrics().horizontalAdvance(text.remove(QLatin1Char('&')));
      if (!text.isEmpty() && (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w))) needed += 16;
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      text = label->text();
      if (text.isEmpty()) continue;
      needed = label->wordWrap() ? 0 : label->fontMetrics().horizontalAdvance(text.split(QLatin1Char('\n')).first());
    } else if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QTableView*>(w)) {
      continue;
    }
    if (!w->isVisible() || w->window() != &window) continue;
    const QRect shown(w->mapTo(&window, QPoint(0, 0)), w->size());
    bool inSight = inWindow.contains(shown);
    for (QWidget* up = w->parentWidget(); up && up != &window; up = up->parentWidget()) {
      if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
        const QRect viewport(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
        inSight = inSight && viewport.contains(shown);
      }
    }
    if (!inSight) hidden.push_back(name(w, text) + " lies outside what the window shows");
    if (needed > w->width()) hidden.push_back(name(w, text) + " is cut");
    if (auto* grid = qobject_cast<TableGrid*>(w)) {
      for (const std::string& cut : CutInGrid(*grid)) hidden.push_back(name(w, {}) + " " + cut);
    }
  }
  return hidden;
}

// The rows of a list in sight: the whole rows its viewport shows.
int RowsInSight(QTableView& list) {
  const int rowHeight = list.verticalHeader()->defaultSectionSize();
  return rowHeight > 0 ? list.viewport()->height() / rowHeight : 0;
}

// The rows of the list the panel (of its window, or a window of its own)
// covers, among those it holds.
int RowsCovered(QTableView& list, QWidget& panel) {
  const QRect over(panel.mapToGlobal(QPoint(0, 0)), panel.size());
  int covered = 0;
  for (int row = 0; row < list.model()->rowCount(); ++row) {
    // The row as far as the list shows it.
    const QRect cell = list.visualRect(list.model()->index(row, 0))
                           .united(list.visualRect(list.model()->index(row, list.model()->columnCount() - 1)))
                           .intersected(list.viewport()->rect());
    const QRect shown(list.viewport()->mapToGlobal(cell.topLeft()), cell.size());
    if (!cell.isEmpty() && over.intersects(shown)) ++covered;
  }
  return covered;
}

class SmallScreenTest : public ui::testing::WindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kSmallScreen);
    WindowTest::SetUp();
    fs::remove(ScreenConfig());
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // The window as the clerk sees it, unscrolled: inside the screen with the
  // desktop's title bar, every part in sight; saved as docs/ shows it.
  static void ExpectWhole(QWidget& window, const char* picture = nullptr) {
    Settle();
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_GE(window.x(), 0);
    EXPECT_GE(window.y(), 0);
    EXPECT_LE(window.x() + window.width(), kScreenWidth);
    EXPECT_LE(window.y() + window.height() + titleBar, kScreenHeight);
    EXPECT_EQ(HiddenParts(window), std::vector<std::string>{});
    const char* folder = std::getenv("BORVEK_SCREENSHOTS");
    if (folder != nullptr && picture != nullptr) {
      window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(picture));
    }
  }

  // The panel of a month's list, shown at its side: it covers none of the
  // list's rows, and nothing of the window is hidden.
  static void ExpectPanelBesideTheRows(QWidget& window) {
    Settle();
    auto* panel = window.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
    ASSERT_TRUE(panel->isVisible());
    auto* list = window.findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
    EXPECT_EQ(RowsCovered(*list, *panel), 0);
    EXPECT_EQ(HiddenParts(window), std::vector<std::string>{});
  }

  // The information system's export in the working folder, exported in the month it is read
  // for, 10 April 2024.
  static void WriteExport(WorkFolder& folder, const workbook_fixture::Rows& rows) {
    workbook_fixture::WriteXlsx(folder.File("VRUBS2024.xlsx"), rows);
    const ::utimbuf exported{1712707200, 1712707200};
    ASSERT_EQ(::utime(folder.File("VRUBS2024.xlsx").c_str(), &exported), 0);
  }

  static std::vector<Lecturer> Month(int lecturers) {
    const char* names[][2] = {{"Ali", "VELİ"},     {"Ayşe", "KAYA"},    {"Mehmet", "KARADENİZ"}, {"Zeynep", "ÇELİK"},
                              {"Can", "DEMİR"},    {"Elif", "ŞAHİN"},   {"Murat", "ÖZTÜRK"},     {"Selin", "AYDIN"},
                              {"Burak", "YILDIZ"}, {"Deniz", "ARSLAN"}, {"Ece", "SARI"},         {"Okan", "GÜNEŞ"}};
    std::vector<Lecturer> month;
    for (int i = 0; i < lecturers; ++i) {
      const std::string sicil = "0000" + std::to_string(i + 1);
      month.push_back(
          Clean(sicil.substr(sicil.size() - 5), names[i % 12][0], names[i % 12][1], i % 3 ? "Doç. Dr." : "Prof. Dr."));
    }
    return month;
  }
};

TEST_F(SmallScreenTest, TheComputationShowsItsButtonsAndEightLecturers) {
  WorkFolder folder("small-hesapla");
  folder.Write(hesapla_fixture::Master(), Month(12));
  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  ExpectWhole(window, "computation-window.png");
  auto* list = window.findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
  EXPECT_GE(RowsInSight(*list), 8);
}

// Where a cell of the list is in sight: a view of the list's rows that shows the cell whole in
// its viewport, not covered by anything; the cell's centre on the screen, or nothing.
std::optional<QPoint> CellInSight(QWidget& window, TableModel& model, int row, const char* field) {
  for (QTableView* view : window.findChildren<QTableView*>()) {
    if (!view->isVisible() || view->model() != &model) continue;
    const QRect cell = view->visualRect(model.index(row, model.ColumnOf(field)));
    if (cell.isEmpty() || !view->viewport()->rect().contains(cell)) continue;
    const QPoint centre = view->viewport()->mapTo(&window, cell.center());
    if (window.childAt(centre) == view->viewport()) return view->viewport()->mapToGlobal(cell.center());
  }
  return std::nullopt;
}

// The days scroll, the lecturer does not: the clerk goes along a lecturer's row with the arrow
// keys to his net pay, and reads his staff number and name beside it, on the same line.
TEST_F(SmallScreenTest, TheComputationKeepsTheLecturerBesideHisTotals) {
  WorkFolder folder("small-hesapla-names");
  folder.Write(hesapla_fixture::Master(), Month(12));
  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  Settle();
  auto* grid = window.findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
  TableModel* model = grid->Model();
  const int row = 2;
  const auto name = CellInSight(window, *model, row, "Adi");
  ASSERT_TRUE(name.has_value());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFromGlobal(*name));
  ASSERT_EQ(window.CurrentRow(), row);
  for (int c = model->ColumnOf("Adi"); c < model->ColumnOf("Netelegecen"); ++c) QTest::keyClick(grid, Qt::Key_Right);
  Settle();
  ASSERT_EQ(grid->currentIndex(), model->index(row, model->ColumnOf("Netelegecen")));
  const auto net = CellInSight(window, *model, row, "Netelegecen");
  ASSERT_TRUE(net.has_value());
  for (const char* field : {"Sicilno", "Adi", "Soyadi"}) {
    SCOPED_TRACE(field);
    const auto identity = CellInSight(window, *model, row, field);
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->y(), net->y());
    EXPECT_LT(identity->x(), net->x());
  }
  ExpectWhole(window);
  // Back along the row, the cell next to the name comes out from under it.
  for (int c = model->ColumnOf("Netelegecen"); c > model->ColumnOf("Unvani"); --c) QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_TRUE(CellInSight(window, *model, row, "Unvani").has_value());
  EXPECT_TRUE(CellInSight(window, *model, row, "Soyadi").has_value());

  // A click on another lecturer's name there makes him the current one.
  const auto other = CellInSight(window, *model, 5, "Soyadi");
  ASSERT_TRUE(other.has_value());
  QWidget* under = QApplication::widgetAt(*other);
  ASSERT_NE(under, nullptr);
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(*other));
  EXPECT_EQ(window.CurrentRow(), 5);
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("DBEdit3"))->text(),
            model->data(model->index(5, model->ColumnOf("Soyadi")), Qt::DisplayRole).toString());
}

// With an origin left out of the month, both lists show the warning that
// says so, whole, beside everything else.
TEST_F(SmallScreenTest, TheWarningOfOriginsLeftOutShowsWhole) {
  WorkFolder folder("small-origins");
  core::Record master = hesapla_fixture::Master();
  master.Set("D", "False");
  folder.Write(master, Month(10));
  {
    TFHesapla window(folder.Month());
    window.show();
    ASSERT_TRUE(window.FormShow());
    ASSERT_TRUE(window.findChild<QPushButton*>(QStringLiteral("BitBtnSadeceSecili"))->isVisible());
    ExpectWhole(window);
  }
  TFilkyukler window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  ASSERT_TRUE(window.findChild<QPushButton*>(QStringLiteral("BitBtnSadeceSecili"))->isVisible());
  ExpectWhole(window);
}

// A check list over a list of few lines leaves those lines in sight.
TEST_F(SmallScreenTest, TheComputationsCheckListLeavesTheRowsInSight) {
  WorkFolder folder("small-hesapla-problems");
  Lecturer gone = Clean("00003", "Can", "DEMİR");
  gone.inRegister = false;
  folder.Write(hesapla_fixture::Master(),
               {Clean("00001", "Ali", "VELİ"), hesapla_fixture::Busy("00002", "Ayşe", "KAYA"), gone});
  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  ExpectPanelBesideTheRows(window);
}

// The program home of a new installation, with a month worth showing: the
// main window and the master-data window work on it.
class ProgramHomeTest : public SmallScreenTest {
 protected:
  void SetUp() override {
    SmallScreenTest::SetUp();
    root_ = ui::testing::MakeTempFolder("borvek-small-home");
    home_ = root_ + "/.local/share/borvek2000";
    work_ = home_ + "/fbe";
    ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
    previousClock_ = core::SetClock(std::make_shared<core::FixedClock>(
        std::chrono::year_month_day{std::chrono::year{2016}, std::chrono::month{7}, std::chrono::day{14}}));
    store::Table a;
    a.SetConnectionString(work_ + "/test.mdb");
    a.SetTableName("anaveriler");
    a.Open();
    a.First();
    ui::testing::PutQuietMonth(a);
    ASSERT_TRUE(core::WriteHolidayFile(work_, core::Record::FromTable(a)));
    fs::remove(work_ + "/hocalar.mdb");
    table_fixture::Fill(
        work_ + "/hocalar.mdb", core::HocalarTableDef(),
        {Registered("10001", "12345678950", "Prof.Dr.", "AYŞE", "KAYA", "TR170001200345000012345678"),
         Registered("10002", "23456789138", "Doç.Dr.", "MEHMET", "ŞAHİN", "TR920006400000112233445566"),
         Registered("10003", "34567891238", "Öğr.Gör.", "ZEYNEP", "ÇELİK", "TR900001500158007300123456")});
  }
  void TearDown() override {
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    core::SetClock(previousClock_);
    fs::remove_all(root_);
    SmallScreenTest::TearDown();
  }

  static core::Record Registered(const char* sicil, const char* tc, const char* unvan, const char* adi,
                                 const char* soyadi, const std::string& iban) {
    return {{"Sicilno", sicil},
            {"VergiKimlikNo", tc},
            {"Unvani", unvan},
            {"Adi", adi},
            {"Soyadi", soyadi},
            {"Banno", iban},
            {"Bankano", iban.substr(15, 4) + "-" + iban.substr(19)},
            {"Neredengeliyor", "Fi"},
            {"iseBaslamaTarihi", "01.09.2010"},
            {"Kontrol", ">"}};
  }

  std::string root_, home_, work_;
  std::shared_ptr<core::Clock> previousClock_;
};

TEST_F(ProgramHomeTest, TheMainWindowShowsWhole) {
  ui::MainWindowOptions options;
  options.programHome = home_;
  options.drawNumber = [] { return 1; };
  options.tasks.openMasterData = [](QWidget*) {};
  TFBORVEK2000 window(options);
  window.show();
  ASSERT_TRUE(window.Started());
  ExpectWhole(window, "main-window.png");
}

TEST_F(ProgramHomeTest, EveryPageOfTheMasterDataWindowShowsWhole) {
  core::SharedValues().WorkFolder = work_;
  core::SharedValues().WorkDatabase = "test.mdb";
  ASSERT_EQ(core::OpenWorkingDatabase(core::MainTables(), core::SharedValues(), home_), 0);
  TFHocaDenetle checkList;
  TFAna window(home_);
  window.show();
  const char* pictures[] = {"master-data-file-page.png",     nullptr, nullptr, "master-data-tax-holiday-page.png",
                            "master-data-register-page.png", nullptr};
  for (int page = 0; page < 6; ++page) {
    SCOPED_TRACE(page);
    window.SetActivePage(page);
    ExpectWhole(window, pictures[page]);
  }
  // The register's check list leaves the register's lines in sight.
  window.SetActivePage(4);
  window.findChild<QGroupBox*>(QStringLiteral("RadioGroupVeriGirisi"))->findChildren<QRadioButton*>()[0]->click();
  window.Table1().First();
  window.Table1().Edit();
  window.Table1().SetText("Banno", "TR00");
  window.Table1().Post();
  window.DenetleClick();
  Settle();
  ASSERT_TRUE(checkList.isVisible());
  EXPECT_EQ(RowsCovered(*window.findChild<TableGrid*>(QStringLiteral("DBGrid1")), checkList), 0);
  window.BitBtn1Click();
}

// The month's two lists and their panels, on a month of a working folder.
TEST_F(SmallScreenTest, TheInitialLoadsShowWholeWithTheirProblemsBesideTheRows) {
  WorkFolder folder("small-ilkyuk");
  std::vector<Lecturer> month = Month(10);
  month[1].weekly["T03"] = "123";
  folder.Write(hesapla_fixture::Master(), month);
  TFilkyukler window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  ASSERT_NO_FATAL_FAILURE(ExpectPanelBesideTheRows(window));
  window.BitBtn3Click();
  ExpectWhole(window, "initial-loads-window.png");
}

TEST_F(SmallScreenTest, TheDayRecordsShowWholeWithTheirCheckListBesideTheRows) {
  WorkFolder folder("small-gitrb");
  folder.Write(hesapla_fixture::Master(), Month(4));
  core::Record duty{
      {"Sirano", "1"},       {"Sicilno", "00001"},     {"Unvani", "Prof. Dr."}, {"Adi", "Ali"},
      {"Soyadi", "VELİ"},    {"NeredenGeliyor", "Fi"}, {"GiTRB", "Görevli"},    {"OgretimTuru", "NÖ/İÖ/YO"},
      {"Yil", "2024"},       {"Ay", "4- Nisan"},       {"BasladigiGun", "15"},  {"BittigiGun", "16"},
      {"TeorikZamsiz", "0"}, {"TeorikZamli", "0"},     {"DigerZamsiz", "0"},    {"DigerZamli", "0"},
      {"Kontrol", ">"}};
  core::Record makeUp = duty;
  for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{{"Sirano", "2"},
                                                                                     {"Sicilno", "00002"},
                                                                                     {"Adi", "Ayşe"},
                                                                                     {"Soyadi", "KAYA"},
                                                                                     {"Unvani", "Doç. Dr."},
                                                                                     {"GiTRB", "Telafi"},
                                                                                     {"OgretimTuru", "NÖ"},
                                                                                     {"BasladigiGun", "13"},
                                                                                     {"BittigiGun", "13"},
                                                                                     {"TeorikZamsiz", "2"}}) {
    makeUp.Set(field, value);
  }
  core::Record wrongYear = duty;
  wrongYear.Set("Sirano", "3");
  wrongYear.Set("Yil", "2016");
  fs::remove(folder.File("GiTRB.mdb"));
  table_fixture::Fill(folder.File("GiTRB.mdb"), core::GiTRBTableDef(), {duty, makeUp, wrongYear});
  TfHataUyari checkList;
  TFGiTRB window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  Settle();
  ASSERT_TRUE(checkList.isVisible());
  EXPECT_EQ(RowsCovered(*window.findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1")), checkList), 0);
  EXPECT_EQ(HiddenParts(window), std::vector<std::string>{});
  EXPECT_EQ(HiddenParts(checkList), std::vector<std::string>{});
  checkList.hide();
  window.LocateRecord("2");
  ExpectWhole(window, "day-record-window.png");
}

TEST_F(SmallScreenTest, TheTransferAndReportWindowsShowWhole) {
  WorkFolder folder("small-transfer");
  folder.Write(hesapla_fixture::Master(), Month(6));
  TFHesapla hesapla(folder.Month());
  hesapla.show();
  ASSERT_TRUE(hesapla.FormShow());
  hesapla.BitBtn8Click();  // the taxes and the net pay of the month
  {
    // A stick the month was added to, as the clerk sees it after "USB belleğe ekle".
    const std::string folders = ui::testing::MakeTempFolder("borvek-small-usb");
    const std::string home = folders + "/borvek2000";
    ASSERT_EQ(core::PrepareProgramHome(home), core::HomePreparation::Prepared);
    fs::create_directories(folders + "/stick");
    auto stick = std::make_shared<usb_fixture::FolderVolumes>();
    stick->volumes.push_back(core::Volume{folders + "/stick", "BORVEK2000", 1 << 20});
    core::SetVolumeProvider(stick);
    TFrapor_USBdisk::Options options;
    options.rows = [&hesapla]() -> const std::vector<core::Record>& { return hesapla.Engine().Rows(); };
    options.anaveriler = folder.StoredMaster();
    options.anaveriler.Set("Banno", "TR360001000123456789012345");
    options.anaveriler.Set("Bankasubekodu", "1234-98765");
    options.workFolder = folder.Path();
    options.workDatabase = hesapla_fixture::kDatabase;
    options.programHome = home;
    TFrapor_USBdisk transfer(options);
    transfer.show();
    Settle();
    box_->QueueAnswer("E");
    transfer.findChild<QPushButton*>(QStringLiteral("Button6"))->click();
    ExpectWhole(transfer, "transfer-window.png");
    transfer.close();
    fs::remove_all(folders);
  }
  TReportWindow::Options options{folder.Month(), "05.05.2024"};
  auto report = MakeReportWindow(report::ReportKind::Schedule, options);
  report->show();
  ExpectWhole(*report, "report-window.png");
}

TEST_F(SmallScreenTest, TheImportWindowsShowWhole) {
  WorkFolder folder("small-imports");
  folder.Write(hesapla_fixture::Master(), {});
  workbook_fixture::Rows rows = {workbook_fixture::HeaderRow()};
  for (const auto& l : Month(8)) rows.push_back(workbook_fixture::CourseLine(l.Sicilno, l.Unvani, l.Adi, l.Soyadi));
  ASSERT_NO_FATAL_FAILURE(WriteExport(folder, rows));
  auto hocalar = table_fixture::OpenTable(folder.File("hocalar.mdb"), "Hocalar", "Soyadi");
  TFHocaDenetle checkList;
  TVRUBS lecturers;
  lecturers.ReportInto(checkList);
  QTimer::singleShot(0, &lecturers, [&] {
    ExpectWhole(lecturers, "vrubs-window.png");
    lecturers.BitBtn2Click();
  });
  lecturers.Open(*hocalar, {folder.Path(), "2024"}, nullptr);

  TFilkyukler loads(folder.Month());
  loads.show();
  ASSERT_TRUE(loads.FormShow());
  TVRBS initialLoads;
  loads.openImport = [&](InitialLoadImportTarget& target, QWidget* owner) {
    QTimer::singleShot(0, &initialLoads, [&] {
      ExpectWhole(initialLoads, "vrbs-window.png");
      initialLoads.BitBtn2Click();
    });
    initialLoads.Open(target, owner);
  };
  box_->QueueAnswer("E");
  loads.BitBtn24Click();
}

// The lecturer check list as the import fills it, read by "Oku": each line's key (staff number,
// line, title and names) and message read whole, none cut to "10108 ...", the window on the screen.
TEST_F(SmallScreenTest, TheCheckListShowsItsLinesWhole) {
  WorkFolder folder("small-check-list");
  folder.Write(hesapla_fixture::Master(), {});
  ASSERT_NO_FATAL_FAILURE(WriteExport(
      folder,
      {workbook_fixture::HeaderRow(), workbook_fixture::CourseLine("10108", "Prof.Dr.", "Mehmet Ali", "Karadenizoğlu"),
       workbook_fixture::CourseLine("10109", "Doç.", "Ayşegül Nur", "Çiftçioğlu"),
       workbook_fixture::CourseLine("1011", "Öğr.Gör.", "Can", "Demir"),
       workbook_fixture::CourseLine("10112", "Öğr.Gör.", "Abdurrahmangazi Muhammed", "Şahin")}));
  auto hocalar = table_fixture::OpenTable(folder.File("hocalar.mdb"), "Hocalar", "Soyadi");
  TFHocaDenetle checkList;
  TVRUBS lecturers;
  lecturers.ReportInto(checkList);
  QTimer::singleShot(0, &lecturers, [&] {
    QTest::mouseClick(lecturers.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);  // "Oku"
    Settle();
    ASSERT_TRUE(checkList.isVisible());
    auto* list = checkList.findChild<QTableWidget*>(QStringLiteral("ValueListEditor1"));
    ASSERT_GE(list->rowCount(), 4);
    EXPECT_NE(list->item(0, 0)->text().indexOf(QStringLiteral("10108 (1)")), -1);
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int row = 0; row < list->rowCount(); ++row) {
      for (int column = 0; column < 2; ++column) {
        const QString text = list->item(row, column)->text();
        SCOPED_TRACE(text.toStdString());
        const QRect cell = list->visualRect(list->model()->index(row, column));
        EXPECT_GE(cell.width() - 2 * margin, list->fontMetrics().horizontalAdvance(text));
        EXPECT_LE(cell.right(), list->viewport()->width());
      }
    }
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    ExpectWhole(checkList);
    QTest::mouseClick(lecturers.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);  // "Çık"
  });
  lecturers.Open(*hocalar, {folder.Path(), "2024"}, nullptr);
}

}  // namespace
}  // namespace ui
