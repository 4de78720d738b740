// What the clerk types is what is stored, in every grid and every bound box:
// real keys on the widget that has them, each way a clerk leaves a cell or a
// box, Escape, paste into the open editor and onto the selected cell; a grid
// that takes no typing says where to type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/date_routines.h"
#include "core/lists/day_record_list.h"
#include "core/tables/day_records.h"
#include "core/hesapla_fixture.h"
#include "core/pay/hesapla_texts.h"
#include "core/master_data/holiday_file.h"
#include "core/lists/initial_load_list.h"
#include "core/tables/lecturer_register.h"
#include "core/master_data/master_data.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/run/startup.h"
#include "core/table_fixture.h"
#include "core/lists/vrubs_import.h"
#include "platform/workbook_fixture.h"
#include "store/table.h"
#include "ui/ana_window.h"
#include "ui/controls.h"
#include "ui/gitrb_window.h"
#include "ui/hata_uyari.h"
#include "ui/hesapla_window.h"
#include "ui/hoca_denetle.h"
#include "ui/ilkyukler_window.h"
#include "ui/table_model.h"
#include "ui/vrubs_window.h"
#include "quiet_month.h"
#include "ui_test_support.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using hesapla_fixture::Clean;
using hesapla_fixture::WorkFolder;

// How the clerk leaves what he typed.
enum class Leave { Enter, Tab, BackTab, OtherRow, OtherWindow, Escape };

// Gives each way of leaving the name that goes into the trace of a failing case. The closing
// return "" is reached only for a value outside the six enumerators.
const char* NameOf(Leave leave) {
  switch (leave) {
    case Leave::Enter: return "Enter";
    case Leave::Tab: return "Tab";
    case Leave::BackTab: return "Shift+Tab";
    case Leave::OtherRow: return "a click on another row";
    case Leave::OtherWindow: return "another window takes the focus";
    case Leave::Escape: return "Escape";
  }
  return "";
}

// Every way of leaving, in the order the main typing test tries them on each target. Each pair of
// target and way gets a window opened afresh, so one way's outcome never carries into the next.
constexpr Leave kLeaves[] = {Leave::Enter,    Leave::Tab,         Leave::BackTab,
                             Leave::OtherRow, Leave::OtherWindow, Leave::Escape};

// Qt's own complaints while a case runs (an editor committed after its view
// let it go, say): each one is a fault of the grid.
class QtWarnings {
 public:
  // Installs Keep as Qt's handler for the life of this object and keeps the handler it replaced,
  // so the destructor can put it back.
  QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::Keep); }
  ~QtWarnings() { qInstallMessageHandler(previous_); }
  // One list shared by every instance and every test, living as long as the process. SetUp and
  // each case of the main test clear it before they look at it.
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }

 private:
  // Keeps warnings, critical and fatal messages and drops debug and info ones. It never calls the
  // previous handler, so kept messages are only recorded, not printed.
  static void Keep(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen screen of the tests cannot size windows by their hints;
    // that says nothing of the grid.
    if (message.contains(QStringLiteral("propagateSizeHints"))) return;
    if (type != QtDebugMsg && type != QtInfoMsg) Seen().push_back(message.toStdString());
  }
  // Handler in place before construction, restored by the destructor.
  QtMessageHandler previous_;
};

// Two lecturers of the register, every field in order.
core::Record Lecturer(const char* sicil, const char* tc, const char* unvan, const char* adi, const char* soyadi,
                      const char* iban, const char* hesap) {
  // The last three fields take the same value for both lecturers; only the seven arguments tell
  // them apart.
  return {{"Sicilno", sicil}, {"VergiKimlikNo", tc},    {"Unvani", unvan},
          {"Adi", adi},       {"Soyadi", soyadi},       {"Banno", iban},
          {"Bankano", hesap}, {"Neredengeliyor", "Fi"}, {"iseBaslamaTarihi", "01.09.2010"},
          {"Kontrol", ">"}};
}
// Built once and shared by every case. Row 10002 (ŞAHİN) is the one OpenRegisterCell makes
// current, and its IBAN is the "before" value of the register's IBAN target.
const std::vector<core::Record>& RegisterRows() {
  static const std::vector<core::Record> rows = {
      Lecturer("10001", "12345678950", "Prof.Dr.", "AYŞE", "KAYA", "TR170001200345000012345678", "0001-2345678"),
      Lecturer("10002", "23456789138", "Doç.Dr.", "MEHMET", "ŞAHİN", "TR920006400000112233445566", "1223-3445566")};
  return rows;
}

// A make-up lesson of Ayşe KAYA (00002) on 15 April 2024, the accrual month.
core::Record MakeUp() {
  // Record 1 of the day-record file. Its TeorikZamsiz of "1" is the "before" value given to every
  // MakeUpLoad target.
  return {{"Sirano", "1"},       {"Sicilno", "00002"},     {"Unvani", "Doç. Dr."}, {"Adi", "Ayşe"},
          {"Soyadi", "KAYA"},    {"NeredenGeliyor", "Fi"}, {"GiTRB", "Telafi"},    {"OgretimTuru", "NÖ"},
          {"Yil", "2024"},       {"Ay", "4- Nisan"},       {"BasladigiGun", "15"}, {"BittigiGun", "15"},
          {"TeorikZamsiz", "1"}, {"TeorikZamli", "0"},     {"DigerZamsiz", "0"},   {"DigerZamli", "0"},
          {"Kontrol", ">"}};
}
// Starts from the make-up record and overrides eight fields, so year, month, start day and the
// other loads stay as MakeUp has them. For example, DigerZamli stays "0".
core::Record Duty() {
  core::Record r = MakeUp();
  for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{{"Sirano", "2"},
                                                                                     {"Sicilno", "00001"},
                                                                                     {"Adi", "Ali"},
                                                                                     {"Soyadi", "VELİ"},
                                                                                     {"GiTRB", "Görevli"},
                                                                                     {"OgretimTuru", "NÖ/İÖ/YO"},
                                                                                     {"BittigiGun", "16"},
                                                                                     {"TeorikZamsiz", "0"}}) {
    // Sets an existing field of the copy; the loop adds no field of its own.
    r.Set(field, value);
  }
  return r;
}

// One place the clerk types into, in a window opened afresh for each case.
struct Target {
  // Only the four texts are set here. The function members stay empty until RegisterCell,
  // MasterDataBox, LoadCell or MakeUpLoad fill them.
  Target(std::string name, QString typed, std::string stored, std::string before)
      : name(std::move(name)), typed(std::move(typed)), stored(std::move(stored)), before(std::move(before)) {}

  std::string name;
  QString typed;       // the keys, the first of them on the widget open gives
  std::string stored;  // what the field holds after them
  std::string before;  // and before
  // Opens the window with the cell or box current and the window active.
  std::function<QWidget*()> open;
  // The field in the row the window holds now, and the rows it has.
  std::function<std::string()> held;
  // Read before the keys and again after leaving, to show no row was added or lost.
  std::function<int()> rows;
  // Used both for Leave::OtherRow and to leave the row after a paste.
  std::function<void()> clickOtherRow;
  // The window typed into, and whether its table still stands on the row typed into.
  std::function<QWidget*()> window;
  // Checked only after Enter, Escape or a change of window, the ways that are not expected to move
  // the cursor.
  std::function<bool()> onTheRow;
  // Closes the window; the field as the file holds it then.
  std::function<std::string()> closeAndRead;
};

// Holds the windows and fixed files that every case opens and closes afresh, plus the bookmarks
// that let a case find the row it typed into after the cursor has moved.
class TypingTest : public ui::testing::WindowTest {
 protected:
  // The order matters: the folder and database names go into SharedValues before
  // OpenWorkingDatabase reads them, and the quiet month is put into Table2 before the holiday file
  // is written from its record.
  void SetUp() override {
    WindowTest::SetUp();
    root_ = ui::testing::MakeTempFolder("borvek-typing");
    home_ = root_ + "/.local/share/borvek2000";
    work_ = home_ + "/fbe";
    // Stops the test when the program home could not be prepared, since nothing after it has
    // anywhere to live.
    ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
    // The clock the tests replace, kept so TearDown can restore it.
    previousClock_ = core::SetClock(std::make_shared<core::FixedClock>(
        std::chrono::year_month_day{std::chrono::year{2016}, std::chrono::month{7}, std::chrono::day{14}}));
    core::SharedValues().WorkFolder = work_;
    core::SharedValues().WorkDatabase = "test.mdb";
    ASSERT_EQ(core::OpenWorkingDatabase(core::MainTables(), core::SharedValues(), home_), 0);
    store::Table& a = core::MainTables().Table2;
    ui::testing::PutQuietMonth(a);
    // The holiday file is written from Table2's record as it stands after PutQuietMonth.
    ASSERT_TRUE(core::WriteHolidayFile(work_, core::Record::FromTable(a)));
    lecturerList_ = std::make_unique<TFHocaDenetle>();
    dayRecordList_ = std::make_unique<TfHataUyari>();
    // Clears warnings an earlier test may have left in the shared list.
    QtWarnings::Seen().clear();
  }
  // Windows go first, then the two lists, then the main tables are closed, the clock is restored
  // and the folder tree removed.
  void TearDown() override {
    Close();
    dayRecordList_.reset();
    lecturerList_.reset();
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    core::SetClock(previousClock_);
    fs::remove_all(root_);
    WindowTest::TearDown();
  }

  // Resetting an empty pointer does nothing, so this may run whether or not a window was opened.
  void Close() {
    ana_.reset();
    loads_.reset();
    records_.reset();
    hesapla_.reset();
    folder_.reset();
  }

  // Asks for activation in two ways, then waits for it. A window that never becomes active fails
  // the case but does not stop it.
  static void Activate(QWidget& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Finds the group box by object name and clicks its radio button at index item. Callers use
  // index 0 to open data entry and index 1 to close it.
  static void ClickRadio(QWidget& window, const char* group, int item) {
    window.findChild<QGroupBox*>(QString::fromUtf8(group))->findChildren<QRadioButton*>()[item]->click();
  }
  // Clicks the centre of the cell's rectangle in the viewport, as a mouse would.
  static void ClickCell(TableGrid& grid, int row, int column) {
    const QRect cell = grid.visualRect(grid.Model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  }
  // A click into a row of the grid other than the one typed into.
  static void ClickAnotherRow(TableGrid& grid, store::Table& table, store::Table::Bookmark typedInto, int column) {
    // Clicks row 1 when the typed row is row 0, else row 0. For example, ŞAHİN at row 1 gets a
    // click on row 0. Each grid used here holds at least two rows.
    ClickCell(grid, table.RowOfBookmark(typedInto) == 0 ? 1 : 0, column);
  }
  // The texts of every message box shown since the last Clear. An empty vector means none was
  // shown.
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& shown : box_->Shown()) texts.push_back(shown.message);
    return texts;
  }

  // ---- the master-data window and its register

  TFAna& OpenAna() {
    // The register file is deleted and filled again on every opening, so each case starts from
    // RegisterRows whatever the previous case stored.
    fs::remove(work_ + "/hocalar.mdb");
    table_fixture::Fill(work_ + "/hocalar.mdb", core::HocalarTableDef(), RegisterRows());
    ana_ = std::make_unique<TFAna>(home_);
    ana_->show();
    Activate(*ana_);
    return *ana_;
  }
  // Looked up by object name and dereferenced at once, so it needs a window opened by OpenAna.
  TableGrid& Register() { return *ana_->findChild<TableGrid*>(QStringLiteral("DBGrid1")); }
  // The register on its page, data entry open, the cell of ŞAHİN current.
  QWidget* OpenRegisterCell(int column) {
    // Page 4, data entry opened, ŞAHİN located, then the focus and current cell put on the grid at
    // that row. The box is cleared last so messages from opening are not counted.
    TFAna& window = OpenAna();
    window.SetActivePage(4);
    ClickRadio(window, "RadioGroupVeriGirisi", 0);
    EXPECT_TRUE(window.Table1().Locate("Sicilno", "10002"));
    TableGrid& grid = Register();
    grid.setFocus();
    grid.setCurrentIndex(grid.Model()->index(window.Table1().CurrentRow(), column));
    box_->Clear();
    return &grid;
  }
  std::string RegisterField(const char* field) {
    store::Table& t = ana_->Table1();
    // Finds the row by the bookmark taken at opening rather than the cursor, so a leave that moved
    // the cursor still reads the row typed into. It gives "<yok>" when the bookmark matches no
    // row.
    const int row = t.RowOfBookmark(registerBookmark_);
    return row < 0 ? "<yok>" : t.RowText(row, field);
  }
  // Reads through a second table opened on the file, so it shows what was written, not what the
  // window holds. It gives "<yok>" when the number is absent.
  std::string ReadRegister(const char* sicil, const char* field) {
    auto t = table_fixture::OpenTable(work_ + "/hocalar.mdb", "Hocalar", "Sicilno");
    return t->Locate("Sicilno", sicil) ? t->Text(field) : "<yok>";
  }
  std::string CloseAnaAndRead(const char* field) {
    // Queues "E" as the answer to any question closing may ask; the field is read only after the
    // window is hidden.
    box_->QueueAnswer("E");
    ana_->BitBtn1Click();
    EXPECT_FALSE(ana_->isVisible());
    const std::string text = ReadRegister("10002", field);
    ana_.reset();
    return text;
  }
  // Each closure captures this and reads the fixture's pointers when called, so they follow
  // whichever TFAna the case has open.
  Target RegisterCell(const char* name, int column, const char* field, QString typed, std::string stored,
                      std::string before) {
    Target t(name, std::move(typed), std::move(stored), std::move(before));
    t.open = [this, column] {
      QWidget* grid = OpenRegisterCell(column);
      // Bookmark of ŞAHİN's row, taken after the locate made it current.
      registerBookmark_ = ana_->Table1().GetBookmark();
      return grid;
    };
    t.held = [this, field] { return RegisterField(field); };
    t.window = [this] { return ana_.get(); };
    t.onTheRow = [this] { return ana_->Table1().GetBookmark() == registerBookmark_; };
    t.rows = [this] { return ana_->Table1().RecordCount(); };
    // The click lands in column 3 of the other row.
    t.clickOtherRow = [this] { ClickAnotherRow(Register(), ana_->Table1(), registerBookmark_, 3); };
    t.closeAndRead = [this, field] { return CloseAnaAndRead(field); };
    return t;
  }
  Target MasterDataBox(const char* name, const char* box, const char* field, QString typed, std::string stored,
                       std::string before) {
    Target t(name, std::move(typed), std::move(stored), std::move(before));
    // before is copied into the closure because t is a local that is returned.
    t.open = [this, box, field, before = t.before] {
      // The record is the month's own, kept from case to case.
      store::Table& a = core::MainTables().Table2;
      // Writes the target's "before" value into the month's record before the window opens, so
      // each case starts from the same value even though the record persists.
      a.Edit();
      a.SetText(field, before);
      a.Post();
      OpenAna();
      auto* edit = ana_->findChild<QLineEdit*>(QString::fromUtf8(box));
      edit->setFocus();
      edit->selectAll();
      box_->Clear();
      return edit;
    };
    t.held = [field] { return core::MainTables().Table2.Text(field); };
    t.window = [this] { return ana_.get(); };
    t.onTheRow = [] { return true; };  // the record has one row
    t.rows = [] { return core::MainTables().Table2.RecordCount(); };
    // One record: the clerk goes on to another box.
    t.clickOtherRow = [this] {
      // With a single record there is no other row to click, so focus moves to the DBEditZam box
      // instead.
      auto* other = ana_->findChild<QLineEdit*>(QStringLiteral("DBEditZam"));
      QTest::mouseClick(other, Qt::LeftButton);
    };
    // Unlike the other targets, no answer is queued for closing. The value is read through a fresh
    // table on test.mdb after the window is gone.
    t.closeAndRead = [this, field] {
      ana_->BitBtn1Click();
      ana_.reset();
      store::Table a;
      a.SetConnectionString(work_ + "/test.mdb");
      a.SetTableName("anaveriler");
      a.Open();
      return a.Text(field);
    };
    return t;
  }

  // ---- the two lists of the month and the computation, on a folder of their own

  WorkFolder& NewFolder() {
    // The counter gives every call a folder of its own, so a case never sees files left by
    // another. Each folder holds the master data and two clean lecturers, 00001 VELİ and 00002
    // KAYA.
    folder_ = std::make_unique<WorkFolder>("typing-" + std::to_string(++folders_));
    folder_->Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA")});
    return *folder_;
  }
  TFilkyukler& OpenLoads() {
    WorkFolder& folder = NewFolder();
    loads_ = std::make_unique<TFilkyukler>(folder.Month());
    loads_->show();
    // FormShow must report success before the window is activated and data entry opened.
    EXPECT_TRUE(loads_->FormShow());
    Activate(*loads_);
    // Index 0 of RadioGroup3 opens data entry; the closed-entry test clicks index 1.
    ClickRadio(*loads_, "RadioGroup3", 0);
    box_->Clear();
    return *loads_;
  }
  TableGrid& LoadsGrid() { return *loads_->findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1")); }
  std::string LoadsField(const char* field) {
    // Reads by bookmark, as RegisterField does, so a moved cursor does not change which row is
    // read.
    return loads_->InitialLoads().RowText(loads_->InitialLoads().RowOfBookmark(loadsBookmark_), field);
  }
  // The initial loads of KAYA, the cell or box of the field current.
  QWidget* OpenLoadsAt(const char* field, bool box) {
    TFilkyukler& window = OpenLoads();
    EXPECT_TRUE(window.InitialLoads().Locate("Sicilno", "00002"));
    loadsBookmark_ = window.InitialLoads().GetBookmark();
    return FocusCellOrBox(window, LoadsGrid(), window.InitialLoads().CurrentRow(), field, box);
  }
  // Returns the first bound box of the field whose object name starts with DBEdit. When there is
  // none it records a failure and returns nullptr.
  static QLineEdit* PanelBoxOf(QWidget& window, const char* field) {
    for (auto* edit : window.findChildren<BoundEdit*>()) {
      if (edit->Field() == field && edit->objectName().startsWith(QStringLiteral("DBEdit"))) return edit;
    }
    ADD_FAILURE() << "no box for " << field;
    return nullptr;
  }
  // The field's cell in the row made current, and the focus on that cell or
  // on the field's box in the window's panel, its text selected.
  static QWidget* FocusCellOrBox(QWidget& window, TableGrid& grid, int row, const char* field, bool box) {
    // The grid's current cell is set in both branches, so the grid's row is the field's row even
    // when the box takes the focus.
    grid.setCurrentIndex(grid.Model()->index(row, grid.Model()->ColumnOf(field)));
    if (!box) {
      grid.setFocus();
      return &grid;
    }
    QLineEdit* edit = PanelBoxOf(window, field);
    edit->setFocus();
    edit->selectAll();
    return edit;
  }
  // Reads KAYA's row from the folder's stored rows after the window is closed. at() throws if
  // 00002 is missing.
  std::string CloseLoadsAndRead(const char* field) {
    box_->QueueAnswer("E");
    loads_->BitBtn1Click();
    EXPECT_FALSE(loads_->isVisible());
    loads_.reset();
    return folder_->StoredRows().at("00002").Get(field);
  }
  Target LoadCell(const char* name, const char* field, bool box, QString typed, std::string stored,
                  std::string before) {
    Target t(name, std::move(typed), std::move(stored), std::move(before));
    t.open = [this, field, box] { return OpenLoadsAt(field, box); };
    t.held = [this, field] { return LoadsField(field); };
    t.window = [this] { return loads_.get(); };
    t.onTheRow = [this] { return loads_->InitialLoads().GetBookmark() == loadsBookmark_; };
    t.rows = [this] { return loads_->InitialLoads().RecordCount(); };
    // The click lands in column 2 of the other row.
    t.clickOtherRow = [this] { ClickAnotherRow(LoadsGrid(), loads_->InitialLoads(), loadsBookmark_, 2); };
    t.closeAndRead = [this, field] { return CloseLoadsAndRead(field); };
    return t;
  }

  // The day-record file is replaced by exactly the make-up and duty records before the window
  // opens.
  TFGiTRB& OpenRecords() {
    WorkFolder& folder = NewFolder();
    fs::remove(folder.File("GiTRB.mdb"));
    table_fixture::Fill(folder.File("GiTRB.mdb"), core::GiTRBTableDef(), {MakeUp(), Duty()});
    records_ = std::make_unique<TFGiTRB>(folder.Month());
    records_->show();
    EXPECT_TRUE(records_->FormShow());
    Activate(*records_);
    ClickRadio(*records_, "RadioGroup3", 0);
    box_->Clear();
    return *records_;
  }
  // Reached through the grid's model, so it is the table that grid shows.
  store::Table& RecordTable() {
    // The window's own table, seen through its grid.
    return records_->findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"))->Model()->Table();
  }
  std::string ReadRecord(const char* sirano, const char* field) {
    auto t = table_fixture::OpenTable(folder_->File("GiTRB.mdb"), core::kDayRecordTable, "Sirano");
    return t->Locate("Sirano", sirano) ? t->Text(field) : "<yok>";
  }
  // The "before" value is fixed to "1", MakeUp's TeorikZamsiz, and every target of this kind works
  // on that field.
  Target MakeUpLoad(const char* name, bool box, QString typed, std::string stored) {
    Target t(name, std::move(typed), std::move(stored), "1");
    t.open = [this, box]() -> QWidget* {
      OpenRecords();
      store::Table& table = RecordTable();
      EXPECT_TRUE(table.Locate("Sirano", "1"));
      recordBookmark_ = table.GetBookmark();
      auto* grid = records_->findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
      return FocusCellOrBox(*records_, *grid, table.CurrentRow(), "TeorikZamsiz", box);
    };
    t.held = [this] { return RecordTable().RowText(RecordTable().RowOfBookmark(recordBookmark_), "TeorikZamsiz"); };
    t.rows = [this] { return RecordTable().RecordCount(); };
    t.window = [this] { return records_.get(); };
    t.onTheRow = [this] { return RecordTable().GetBookmark() == recordBookmark_; };
    t.clickOtherRow = [this] {
      auto* grid = records_->findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
      ClickAnotherRow(*grid, RecordTable(), recordBookmark_, 2);
    };
    t.closeAndRead = [this] {
      box_->QueueAnswer("E");
      records_->BitBtn1Click();
      EXPECT_FALSE(records_->isVisible());
      records_.reset();
      return ReadRecord("1", "TeorikZamsiz");
    };
    return t;
  }

  // Each target gives keys, stored value and "before" value. For example, the IBAN is typed in
  // lower case and stored upper case, and Escape must bring back ŞAHİN's original IBAN.
  std::vector<Target> Targets() {
    return {
        RegisterCell("the register's IBAN", 5, "Banno", QStringLiteral("tr330006100519786457841326"),
                     "TR330006100519786457841326", "TR920006400000112233445566"),
        RegisterCell("the register's start date", 8, "iseBaslamaTarihi", QStringLiteral("15.02.2011"), "15.02.2011",
                     "01.09.2010"),
        MasterDataBox("the civil-servant coefficient", "DBEdit35", "Memurkatsayisi", QStringLiteral("0.354507"),
                      "0.354507", "0.088817"),
        LoadCell("a weekly cell of the initial-load list", "T02", false, QStringLiteral("3+1"), "3+1", ""),
        LoadCell("a weekly box of the current lecturer", "D01", true, QStringLiteral("4+2"), "4+2", ""),
        LoadCell("the exam load box", "Sinavyuku", true, QStringLiteral("12"), "12", ""),
        MakeUpLoad("a make-up load of the day-record list", false, QStringLiteral("3"), "3"),
        MakeUpLoad("a make-up load box of the current record", true, QStringLiteral("2"), "2"),
    };
  }

  std::string root_, home_, work_;
  std::shared_ptr<core::Clock> previousClock_;
  std::unique_ptr<TFHocaDenetle> lecturerList_;
  std::unique_ptr<TfHataUyari> dayRecordList_;
  std::unique_ptr<TFAna> ana_;
  std::unique_ptr<TFilkyukler> loads_;
  std::unique_ptr<TFGiTRB> records_;
  std::unique_ptr<TFHesapla> hesapla_;
  std::unique_ptr<WorkFolder> folder_;
  // Numbers the folders NewFolder makes: typing-1, typing-2 and so on.
  int folders_ = 0;
  // Zero until an opener records the typed row's bookmark.
  store::Table::Bookmark registerBookmark_ = 0;
  store::Table::Bookmark loadsBookmark_ = 0;
  store::Table::Bookmark recordBookmark_ = 0;
};

// The first key goes to the widget the target opened. Events are then processed so an editor it
// opened can take the focus, and the rest go to whatever has the focus. For "3+1" on a grid, "3"
// opens the editor and "+1" goes into it.
void TypeKeys(QWidget* first, const QString& keys) {
  QTest::keyClicks(first, keys.left(1));
  QApplication::processEvents();
  // The first key opened the cell's editor, or went on to the box that takes it.
  QTest::keyClicks(QApplication::focusWidget(), keys.mid(1));
}

// Every way but OtherRow and OtherWindow is a key sent to the widget holding the focus at that
// moment.
void LeaveBy(Leave leave, const Target& target, QWidget& otherWindow) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  switch (leave) {
    case Leave::Enter: QTest::keyClick(focused, Qt::Key_Return); break;
    case Leave::Tab: QTest::keyClick(focused, Qt::Key_Tab); break;
    case Leave::BackTab: QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier); break;
    case Leave::OtherRow: target.clickOtherRow(); break;
    // A bare top-level widget takes activation, so the focus leaves without any key being pressed.
    case Leave::OtherWindow:
      otherWindow.show();
      otherWindow.activateWindow();
      QApplication::setActiveWindow(&otherWindow);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
      break;
    case Leave::Escape: QTest::keyClick(focused, Qt::Key_Escape); break;
  }
  // Lets commits queued by the leave run before the case looks at the field.
  QApplication::processEvents();
}

// Eight targets times six ways make 48 cases, each with its own window. What the window holds, the
// row count, the cursor, messages, Qt warnings and the file after closing are all checked.
TEST_F(TypingTest, WhatIsTypedIsStoredHoweverTheCellOrBoxIsLeft) {
  QtWarnings warnings;
  for (const Target& target : Targets()) {
    for (Leave leave : kLeaves) {
      SCOPED_TRACE(target.name + ", left by " + NameOf(leave));
      QtWarnings::Seen().clear();
      QWidget* first = target.open();
      ASSERT_NE(first, nullptr);
      // The count before any key, compared after leaving.
      const int rows = target.rows();
      TypeKeys(first, target.typed);
      QWidget otherWindow;
      LeaveBy(leave, target, otherWindow);
      // Escape must restore the "before" value, and every other way must keep the typed one. For
      // the civil-servant coefficient, Escape expects 0.088817 and Enter expects 0.354507.
      const std::string expected = leave == Leave::Escape ? target.before : target.stored;
      // A closed window leaves nothing to read, so the case is recorded as failed, its windows
      // dropped and the next case begun.
      if (!target.window()->isVisible()) {
        ADD_FAILURE() << "leaving what was typed closed the window";
        Close();
        box_->Clear();
        continue;
      }
      EXPECT_EQ(target.held(), expected);
      EXPECT_EQ(target.rows(), rows) << "no row is added or lost";
      // Tab, Shift+Tab and a click elsewhere may move the cursor, so only these three ways require
      // it to stay.
      if (leave == Leave::Enter || leave == Leave::Escape || leave == Leave::OtherWindow) {
        EXPECT_TRUE(target.onTheRow()) << "the list stays on the row typed into";
      }
      EXPECT_EQ(Messages(), std::vector<std::string>{});
      EXPECT_EQ(QtWarnings::Seen(), std::vector<std::string>{});
      // Hidden before closing the target's window; the widget itself goes when the iteration ends.
      otherWindow.hide();
      EXPECT_EQ(target.closeAndRead(), expected);
      Close();
      box_->Clear();
    }
  }
}

// Pasted text goes the way typed keys go: through the column's key filter
// first, then the field's width, and a field derived from it follows; in the
// open editor, on the selected cell and in every bound box alike.
TEST_F(TypingTest, PastedTextPassesTheKeyFilterBeforeTheWidth) {
  // One case: where the text goes in, what the clipboard holds, the value stored and, optionally,
  // a field derived from it with its expected value.
  struct Paste {
    Target target;
    bool intoOpenEditor;  // else on the selected cell, its editor closed
    QString clipboard;
    std::string stored;
    const char* derivedField;
    std::string derived;
  };
  // Lower case with spaces. After the key filter and the width it must be stored as the 26
  // upper-case characters of the expected IBAN.
  const QString spacedIban = QStringLiteral("tr33 0006 1005 1978 6457 8413 26");
  const std::vector<Paste> cases = {
      {RegisterCell("the register's IBAN", 5, "Banno", {}, {}, {}), true, spacedIban, "TR330006100519786457841326",
       "Bankano", "8645-7841326"},
      {RegisterCell("the register's IBAN", 5, "Banno", {}, {}, {}), false, spacedIban, "TR330006100519786457841326",
       "Bankano", "8645-7841326"},
      {LoadCell("a weekly box of the current lecturer", "D01", true, {}, {}, {}), true, QStringLiteral("2 + 1"), "2+1",
       "Digertoplam", "2+1"},
      {LoadCell("a weekly cell of the initial-load list", "T02", false, {}, {}, {}), false, QStringLiteral("2 + 1"),
       "2+1", "Teoriktoplam", "6+2"},
      {MakeUpLoad("a make-up load box of the current record", true, {}, {}), true, QStringLiteral(" 3"), "3", nullptr,
       ""},
  };
  for (const Paste& paste : cases) {
    SCOPED_TRACE(paste.target.name + (paste.intoOpenEditor ? ", into the open editor" : ", on the selected cell"));
    QWidget* first = paste.target.open();
    ASSERT_NE(first, nullptr);
    // On a grid, F2 opens the editor so the paste goes into it. A box already has the focus.
    if (paste.intoOpenEditor && qobject_cast<TableGrid*>(first)) QTest::keyClick(first, Qt::Key_F2);
    QApplication::clipboard()->setText(paste.clipboard);
    // Either the widget holding the focus now (editor or box) or the grid itself, the selected
    // cell with no editor open.
    QWidget* target = paste.intoOpenEditor ? QApplication::focusWidget() : first;
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    // An editor still holding the focus is committed with Return. When the focus is back on the
    // widget that was opened, nothing is sent.
    if (QApplication::focusWidget() != first) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(paste.target.held(), paste.stored);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The row is left, and stored with what follows from the pasted field.
    paste.target.clickOtherRow();
    // The derived field is checked only where a case names one. The register is read from its
    // file, showing the row was posted on leaving; the loads are read from the window's table.
    if (paste.derivedField) {
      if (ana_) {
        EXPECT_EQ(ReadRegister("10002", paste.derivedField), paste.derived);
      }
      if (loads_) {
        EXPECT_EQ(LoadsField(paste.derivedField), paste.derived);
      }
    }
    EXPECT_EQ(paste.target.closeAndRead(), paste.stored);
    Close();
    box_->Clear();
  }
}

// A list shows more than the clerk may type there: a key in a cell the list
// does not edit is handed to the box that edits the field or answered with
// where to type, never dropped unseen, and nothing changes.
TEST_F(TypingTest, AKeyInACellThatTakesNoTypingSaysWhereToType) {
  // A cell that takes no typing, how to open it, and the one message a key there must bring.
  struct NoTyping {
    const char* name;
    std::function<QAbstractItemView*()> open;
    std::string said;
  };
  // Returns an opener for the given column; the cast is needed because OpenRegisterCell hands back
  // the grid as a QWidget.
  const auto registerColumn = [this](int column) {
    return [this, column]() -> QAbstractItemView* { return static_cast<TableGrid*>(OpenRegisterCell(column)); };
  };
  const auto loadsColumn = [this](const char* field) {
    return [this, field]() -> QAbstractItemView* { return static_cast<TableGrid*>(OpenLoadsAt(field, false)); };
  };
  const std::vector<NoTyping> cases = {
      {"the register's title", registerColumn(2), core::kTitleFromMenu},
      {"the register's origin", registerColumn(7), core::kOriginFromMenu},
      {"the register's branch and account", registerColumn(6), core::kBranchAccountFromIban},
      {"the staff number of the initial-load list", loadsColumn("Sicilno"), core::kInitialLoadTypeAbove},
      {"the weekly total of the initial-load list", loadsColumn("Teoriktoplam"), core::kInitialLoadTypeAbove},
      {"the year of the day-record list",
       [this]() -> QAbstractItemView* {
         OpenRecords();
         auto* grid = records_->findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
         // Row 0 at the Yil column.
         grid->setCurrentIndex(grid->Model()->index(0, grid->Model()->ColumnOf("Yil")));
         grid->setFocus();
         return grid;
       },
       core::kDayRecordTypeAbove},
      {"a make-up load of a duty trip",
       [this]() -> QAbstractItemView* {
         OpenRecords();
         auto* grid = records_->findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
         // The duty record, whose make-up load cell takes no typing.
         EXPECT_TRUE(RecordTable().Locate("Sirano", "2"));
         grid->setCurrentIndex(grid->Model()->index(RecordTable().CurrentRow(), grid->Model()->ColumnOf("DigerZamli")));
         grid->setFocus();
         return grid;
       },
       core::kMakeUpLoadOnly},
      {"the computation's list",
       [this]() -> QAbstractItemView* {
         WorkFolder& folder = NewFolder();
         // The computation window on a fresh folder, with the current cell on T3 of row 0.
         hesapla_ = std::make_unique<TFHesapla>(folder.Month());
         hesapla_->show();
         EXPECT_TRUE(hesapla_->FormShow());
         Activate(*hesapla_);
         auto* grid = hesapla_->findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
         grid->setCurrentIndex(grid->Model()->index(0, grid->Model()->ColumnOf("T3")));
         grid->setFocus();
         box_->Clear();
         return grid;
       },
       core::kComputationTakesNoTyping},
  };
  for (const NoTyping& c : cases) {
    // A digit, a letter and Backspace (with no text) are tried on each case, and each reopens its
    // window.
    for (const auto& [key, text] : std::vector<std::pair<Qt::Key, QString>>{
             {Qt::Key_5, QStringLiteral("5")}, {Qt::Key_A, QStringLiteral("a")}, {Qt::Key_Backspace, QString()}}) {
      SCOPED_TRACE(std::string(c.name) + ", key " + text.toStdString());
      QAbstractItemView* grid = c.open();
      ASSERT_NE(grid, nullptr);
      const QModelIndex cell = grid->currentIndex();
      const QString shown = cell.data().toString();
      QTest::keyClick(grid, key);
      QApplication::processEvents();
      // Exactly one message is expected, the case's own.
      EXPECT_EQ(Messages(), std::vector<std::string>{c.said});
      EXPECT_EQ(grid->currentIndex(), cell) << "the list stays where it was";
      EXPECT_EQ(cell.data().toString(), shown);
      // Pasting is typing too.
      box_->Clear();
      QApplication::clipboard()->setText(QStringLiteral("77"));
      QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(Messages(), std::vector<std::string>{c.said});
      EXPECT_EQ(cell.data().toString(), shown);
      Close();
      box_->Clear();
    }
  }
}

// The register picked from for a new row is searched by the surname typed in
// the row: a key typed in the pick list goes on into that search.
TEST_F(TypingTest, AKeyInThePickListGoesOnIntoTheSurnameSearch) {
  // Insert starts a new row, and typing "v" in the surname box brings up the pick list. Keys typed
  // in the list must reach that box, making "VEL", and move the register's cursor to VELİ.
  TFilkyukler& window = OpenLoads();
  QTest::keyClick(&LoadsGrid(), Qt::Key_Insert);
  ASSERT_TRUE(window.Inserting());
  QLineEdit* surname = PanelBoxOf(window, "Soyadi");
  QTest::keyClicks(surname, QStringLiteral("v"));
  auto* pick = window.findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->findChild<TableGrid*>();
  ASSERT_TRUE(pick->isVisible());
  pick->setFocus();
  QTest::keyClicks(pick, QStringLiteral("el"));
  EXPECT_EQ(surname->text(), QString::fromUtf8("VEL"));
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(window.Register().Text("Soyadi"), "VELİ");
}

// The workbook is shown as it was read; it is mended in the workbook.
TEST_F(TypingTest, TheImportedSheetSaysWhereToType) {
  // A workbook with a header and one course line, beside an empty register indexed by surname.
  const std::string folder = root_ + "/sheet";
  fs::create_directories(folder);
  const workbook_fixture::Rows rows = {workbook_fixture::HeaderRow(),
                                       workbook_fixture::CourseLine("11111", "Prof.Dr.", "Ali", "Veli")};
  workbook_fixture::WriteXlsx(folder + "/VRUBS.xlsx", rows);
  table_fixture::Fill(folder + "/hocalar.mdb", core::HocalarTableDef(), {});
  auto hocalar = table_fixture::OpenTable(folder + "/hocalar.mdb", "Hocalar", "Soyadi");
  TVRUBS window;
  std::vector<std::string> said;
  // Queued for the event loop, so it runs only once Open processes events with the sheet filled.
  // BitBtn2Click is its last step.
  QTimer::singleShot(0, &window, [&] {
    auto* sheet = window.findChild<QTableView*>(QStringLiteral("StringGrid1"));
    // Row 0, column 3 shows "Veli", and it must still show it after the key and the paste.
    sheet->setCurrentIndex(sheet->model()->index(0, 3));
    box_->Clear();
    QTest::keyClick(sheet, Qt::Key_A);
    QApplication::clipboard()->setText(QStringLiteral("KAYA"));
    QTest::keyClick(sheet, Qt::Key_V, Qt::ControlModifier);
    said = Messages();
    EXPECT_EQ(sheet->model()->index(0, 3).data().toString(), QStringLiteral("Veli"));
    window.BitBtn2Click();
  });
  window.Open(*hocalar, {folder, "2016"}, nullptr);
  // Two refusals are expected: one for the key and one for the paste.
  EXPECT_EQ(said, (std::vector<std::string>{core::kWorkbookTakesNoTyping, core::kWorkbookTakesNoTyping}));
}

// With data entry closed every key is refused with the clerk's reason and the
// row stays as it was, in the grid and in its boxes.
TEST_F(TypingTest, ClosedDataEntryRefusesEveryKeyAndKeepsTheRow) {
  struct Closed {
    const char* name;
    std::function<QWidget*()> open;
    std::function<std::string()> held;
  };
  // The initial loads with data entry closed, the focus given back to the
  // box or the cell of the field.
  const auto closedLoads = [this](const char* name, const char* field, bool box) {
    return Closed{name,
                  [this, field, box] {
                    QWidget* typedInto = OpenLoadsAt(field, box);
                    ClickRadio(*loads_, "RadioGroup3", 1);
                    typedInto->setFocus();
                    box_->Clear();
                    return typedInto;
                  },
                  [this, field] { return loads_->InitialLoads().Text(field); }};
  };
  const std::vector<Closed> cases = {
      {"the register's IBAN",
       [this] {
         QWidget* grid = OpenRegisterCell(5);
         // Index 1 closes data entry in the master-data window.
         ClickRadio(*ana_, "RadioGroupVeriGirisi", 1);
         box_->Clear();
         return grid;
       },
       [this] { return ana_->Table1().Text("Banno"); }},
      closedLoads("a weekly box of the current lecturer", "D01", true),
      closedLoads("a weekly cell of the initial-load list", "T02", false),
  };
  for (const Closed& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* first = c.open();
    // Read after the window opens, so a change made by the key would show against it.
    const std::string before = c.held();
    QTest::keyClick(first, Qt::Key_7);
    QApplication::processEvents();
    EXPECT_EQ(c.held(), before);
    // Asserted first so front() is never called on an empty list.
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front(), core::kDataEntryClosed);
    Close();
    box_->Clear();
  }
}

}  // namespace
}  // namespace ui
