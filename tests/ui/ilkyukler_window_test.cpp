/*
 * Tests drive the initial-loads window (TFilkyukler) end to end over a temporary work folder,
 * using its list, register and master files. Each test writes lecturers with the hesapla_fixture
 * helpers, opens the window, and acts through named child widgets, keys and clicks. It then checks
 * the check list, counters, panels and the rows stored back to disk. The fixture's fake message
 * box (box_) answers questions from queued replies and typed inputs and counts each message shown.
 * A fake printer (printer_) and a stick-folder volume provider stand in for the printer and the
 * removable disk.
 */
#include "ui/ilkyukler_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/hesapla_fixture.h"
#include "core/lists/initial_load_list.h"
#include "core/base/message_box.h"
#include "core/files/removable_disk.h"
#include "core/base/schema.h"
#include "platform/text_printer.h"
#include "platform/workbook_fixture.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"
#include "store/table.h"
#include "ui/controls.h"
#include "ui/vrbs_window.h"
#include "ui_test_support.h"

namespace ui {
namespace {

using hesapla_fixture::Clean;
using hesapla_fixture::Lecturer;
using hesapla_fixture::WorkFolder;

// Fixture with helpers that open a window on a folder, read its boxes and rewrite the lecturer
// register. Everything else, such as Find, Click, Shown, box_ and printer_, comes from WindowTest.
class IlkyuklerWindowTest : public ui::testing::WindowTest {
 protected:
  // FormShow runs after show(), so its checks see a visible window; a false return marks the test
  // failed but the window is still returned.
  static std::unique_ptr<TFilkyukler> Opened(const WorkFolder& folder) {
    auto window = std::make_unique<TFilkyukler>(folder.Month());
    window->show();
    EXPECT_TRUE(window->FormShow());
    return window;
  }

  static QString Text(TFilkyukler& window, const char* name) { return Find<QLineEdit>(window, name)->text(); }
  // Clicking the first radio button of RadioGroup3 is how these tests open data entry. Deleting,
  // reading tax bases and checking on close all depend on it.
  static void OpenDataEntry(TFilkyukler& window) {
    auto* open = window.findChild<QGroupBox*>(QStringLiteral("RadioGroup3"))->findChildren<QRadioButton*>()[0];
    open->click();
  }

  // Can DEMİR (00003), on the list but no longer in the register.
  static Lecturer Gone() {
    // Marking the lecturer as not in the register makes the check report "HATA:Silinmiş kayıt" for
    // a row the list still holds.
    Lecturer gone = Clean("00003", "Can", "DEMİR");
    gone.inRegister = false;
    return gone;
  }

  // The register row of a lecturer without its load.
  static void WriteRegister(const WorkFolder& folder, const std::vector<core::Record>& rows) {
    // The old file is removed first, so Fill writes a register that holds only the given rows.
    std::filesystem::remove(folder.File("hocalar.mdb"));
    hesapla_fixture::Fill(folder.File("hocalar.mdb"), {core::HocalarTableDef()}, "Hocalar", rows);
  }
  // Kontrol defaults to ">", the value a clean, checked row carries in these tests. Passing an
  // error text makes the register row fail when it is picked.
  static core::Record Registered(const Lecturer& l, int sirano, const std::string& kontrol = ">") {
    core::Record row = hesapla_fixture::LecturerRow(l, sirano);
    row.Set("Neredengeliyor", l.NeredenGeliyor);
    row.Set("Kontrol", kontrol);
    return row;
  }
};

// A three-row list with one bad cell and one deleted lecturer: opening runs the check, stores its
// results and points at the first problem.
TEST_F(IlkyuklerWindowTest, OpensAFullListCheckedAndLeadsToTheFirstProblem) {
  WorkFolder folder("ilkyuk-full");
  const Lecturer gone = Gone();
  Lecturer badCell = Clean("00002", "Ayşe", "KAYA");
  // "123" in T03 is refused, and the check reports it as Wednesday's first load ("Çarşamba günü
  // ilk yükü").
  badCell.weekly["T03"] = "123";
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), badCell, gone});

  auto window = Opened(folder);
  EXPECT_EQ(window->windowTitle(),
            QString::fromUtf8("İlk Yükler-KAVÜ: Ror Izizirovi Varozizod              nisan2024"));
  EXPECT_EQ(Find<QTableView>(*window, "DBCtrlGrid1")->model()->rowCount(), 3);
  const std::vector<core::CheckListLine> expected = {
      {"00002 Ayşe KAYA", "HATA:Çarşamba günü ilk yükü"},
      {"00003 Can DEMİR", "HATA:Silinmiş kayıt"},
  };
  // Only two of the three rows appear: the clean 00001 has no line, and the problems keep list
  // order.
  ASSERT_EQ(window->ProblemLines().size(), 2u);
  EXPECT_EQ(window->ProblemLines()[0].message, expected[0].message);
  EXPECT_EQ(window->ProblemLines()[1].key, expected[1].key);
  EXPECT_TRUE(Find<QGroupBox>(*window, "GroupBox1")->isVisible());
  EXPECT_EQ(Find<QLabel>(*window, "LabelSorunluKayit")->text(), QStringLiteral("2"));
  EXPECT_EQ(Text(*window, "DBEdit1"), QStringLiteral("00002"));  // the first problem's lecturer
  EXPECT_FALSE(window->DataEntryOpen());                         // a list with rows opens closed
  // Eve of the Ramazan feast on 9 April: its loads must not be forgotten.
  EXPECT_EQ(Shown(core::kEveReminder), 1);
  // The check writes back to every row: the clean one gets ">" and its totals and fee, and the bad
  // one gets its error text in Kontrol.
  const auto stored = folder.StoredRows();
  EXPECT_EQ(stored.at("00001").Get("Kontrol"), ">");
  EXPECT_EQ(stored.at("00001").Get("Teoriktoplam"), "4+1");
  EXPECT_EQ(stored.at("00001").Get("Ucret"), "88.62");
  EXPECT_EQ(stored.at("00002").Get("Kontrol"), "HATA:Çarşamba günü ilk yükü");
}

// The check list has one row per problem (00001 with "1+" and 00011 with "x"; 00010 is clean).
// Clicking a row moves the window to that lecturer's record.
TEST_F(IlkyuklerWindowTest, ACheckListClickReachesTheLecturersRow) {
  WorkFolder folder("ilkyuk-click");
  Lecturer first = Clean("00001", "Ali", "VELİ");
  first.weekly["T02"] = "1+";
  Lecturer second = Clean("00011", "Ece", "SARI");
  second.weekly["T05"] = "x";
  folder.Write(hesapla_fixture::Master(), {first, Clean("00010", "Can", "DEMİR"), second});
  auto window = Opened(folder);
  auto* list = Find<QTableWidget>(*window, "ValueListEditor1");
  ASSERT_EQ(list->rowCount(), 2);
  // Row 1 is the second problem, 00011, so the click must skip over the clean 00010 in the
  // lecturer list.
  list->selectRow(1);
  window->ValueListEditor1Click();
  EXPECT_EQ(Text(*window, "DBEdit1"), QStringLiteral("00011"));
  list->selectRow(0);
  window->ValueListEditor1Click();
  EXPECT_EQ(Text(*window, "DBEdit1"), QStringLiteral("00001"));
}

// With no rows, the window opens with data entry on and no problem panel. Insert then adds
// lecturers picked from the register by surname.
TEST_F(IlkyuklerWindowTest, AnEmptyListOpensForDataEntryAndTakesALecturerFromTheRegister) {
  WorkFolder folder("ilkyuk-empty");
  folder.Write(hesapla_fixture::Master(), {});
  WriteRegister(folder, {Registered(Clean("00001", "Ali", "VELİ"), 1), Registered(Clean("00002", "Ayşe", "KAYA"), 2)});
  auto window = Opened(folder);
  EXPECT_TRUE(window->DataEntryOpen());
  EXPECT_FALSE(Find<QGroupBox>(*window, "GroupBox1")->isVisible());

  auto* grid = Find<QTableView>(*window, "DBCtrlGrid1");
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_TRUE(window->Inserting());
  auto* surname = Find<QLineEdit>(*window, "DBEdit3");
  // Typing "ka" is shown as "KA", and the register list (GroupBox2) opens positioned on the first
  // matching surname, KAYA.
  QTest::keyClicks(surname, "ka");
  EXPECT_EQ(surname->text(), QStringLiteral("KA"));  // capitals, as the register holds them
  EXPECT_TRUE(Find<QGroupBox>(*window, "GroupBox2")->isVisible());
  EXPECT_EQ(window->Register().Text("Soyadi"), "KAYA");
  // BitBtn9 ("Ekle") copies the register row in and closes the pick panel.
  Click(*window, "BitBtn9");
  EXPECT_FALSE(window->Inserting());
  EXPECT_FALSE(Find<QGroupBox>(*window, "GroupBox2")->isVisible());
  const auto stored = folder.StoredRows();
  ASSERT_EQ(stored.size(), 1u);
  const core::Record& row = stored.at("00002");
  // Sirano is 1, not the register's 2: the row is numbered by its place in the initial loads list.
  // The tax base starts at 0.00.
  EXPECT_EQ(row.Get("Sirano"), "1");
  EXPECT_EQ(row.Get("Matrahi"), "0.00");
  EXPECT_EQ(row.Get("Bankano"), "1234-1234567");
  EXPECT_EQ(core::SharedValues().SearchedSurname.str(), "KAYA");

  // Weekly cells take a digit only first or after the "+", and the totals follow.
  auto* monday = Find<QLineEdit>(*window, "DBEdit11");
  monday->setFocus();
  // Tracing "23+4+5": "2" is first and is kept, "3" follows a digit and is dropped, "+4" is kept,
  // and the rest is dropped. That leaves "2+4", which the weekly total DBEdit25 repeats.
  QTest::keyClicks(monday, "23+4+5");
  EXPECT_EQ(monday->text(), QStringLiteral("2+4"));
  EXPECT_EQ(Text(*window, "DBEdit25"), QStringLiteral("2+4"));
  // The same staff number again: refused with the list's message.
  QTest::keyClick(grid, Qt::Key_Insert);
  // Picking KAYA again gives the same staff number 00002. The list refuses the add, keeps one row,
  // and leaves the Monday cell (T01) already stored.
  QTest::keyClicks(Find<QLineEdit>(*window, "DBEdit3"), "KAYA");
  Click(*window, "BitBtn9");
  EXPECT_EQ(Shown(core::kStaffNumberTaken), 1);
  EXPECT_EQ(folder.StoredRows().size(), 1u);
  EXPECT_EQ(folder.StoredRows().at("00002").Get("T01"), "2+4");
}

// Whether the clerk sees the whole of a control in the window's scroll box.
bool SeenWhole(QWidget& window, QWidget* control) {
  // Hidden, missing or absent controls count as not seen, so a panel that failed to open fails the
  // test instead of passing.
  auto* scroll = window.findChild<QScrollArea*>();
  if (scroll == nullptr || control == nullptr || !control->isVisible()) return false;
  // The control's top-left corner is mapped into viewport coordinates; the whole rectangle must
  // then lie inside the viewport, not only its corner.
  const QRect shown = QRect(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
  return scroll->viewport()->rect().contains(shown);
}

// The register list opens next to the new row, low in the window: on a
// screen of 1366x768 its "Ekle" and "Vazgeç" would lie below the bottom edge.
TEST_F(IlkyuklerWindowTest, TheRegisterListShowsWholeWithItsButtons) {
  WorkFolder folder("ilkyuk-pick");
  folder.Write(hesapla_fixture::Master(), {});
  WriteRegister(folder, {Registered(Clean("00001", "Ali", "VELİ"), 1), Registered(Clean("00002", "Ayşe", "KAYA"), 2)});
  auto window = Opened(folder);
  // The window is sized before the insert, and processEvents lets the layout apply that size
  // before the panel places itself.
  window->resize(1346, 744);
  QApplication::processEvents();
  QTest::keyClick(Find<QTableView>(*window, "DBCtrlGrid1"), Qt::Key_Insert);
  ASSERT_TRUE(window->Inserting());
  QTest::keyClicks(Find<QLineEdit>(*window, "DBEdit3"), "ka");
  QApplication::processEvents();
  auto* panel = Find<QGroupBox>(*window, "GroupBox2");
  ASSERT_TRUE(panel->isVisible());
  // BitBtn9 ("Ekle") and BitBtn10 ("Vazgeç") must both lie fully inside the visible part of the
  // scroll box.
  EXPECT_TRUE(SeenWhole(*window, panel->findChild<QPushButton*>(QStringLiteral("BitBtn9"))));
  EXPECT_TRUE(SeenWhole(*window, panel->findChild<QPushButton*>(QStringLiteral("BitBtn10"))));
  // The new row it is picked for stays in sight above it.
  EXPECT_TRUE(SeenWhole(*window, Find<QLineEdit>(*window, "DBEdit3")));
}

// The problem list opens over the list of lecturers, low in the window: its
// "Kapat" and "Yazdır" must still be in sight, as the window opens and when
// the clerk checks again further down.
TEST_F(IlkyuklerWindowTest, TheProblemListShowsWholeWithItsButtons) {
  WorkFolder folder("ilkyuk-problems");
  Lecturer badCell = Clean("00002", "Ayşe", "KAYA");
  badCell.weekly["T03"] = "123";
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), badCell});
  // The window is built by hand so it can be sized before show(). The panel then opens at the
  // small size rather than being placed first and resized after.
  auto window = std::make_unique<TFilkyukler>(folder.Month());
  window->resize(1346, 744);
  window->show();
  ASSERT_TRUE(window->FormShow());
  auto* panel = Find<QGroupBox>(*window, "GroupBox1");
  ASSERT_TRUE(panel->isVisible());
  for (const char* button : {"BitBtn3", "BitBtn7"}) {
    SCOPED_TRACE(button);
    EXPECT_TRUE(SeenWhole(*window, panel->findChild<QPushButton*>(QString::fromUtf8(button))));
  }
  // Over the list, not over the lecturer's boxes where the fault is mended.
  EXPECT_GE(panel->y(), Find<QTableView>(*window, "DBCtrlGrid1")->y());
  // The view is scrolled down by 60 before BitBtn4 re-runs the check, so the panel must be placed
  // against the scrolled view, not the top of the window.
  window->findChild<QScrollArea*>()->verticalScrollBar()->setValue(60);
  Click(*window, "BitBtn4");
  ASSERT_TRUE(panel->isVisible());
  EXPECT_TRUE(SeenWhole(*window, panel->findChild<QPushButton*>(QStringLiteral("BitBtn3"))));
  EXPECT_TRUE(SeenWhole(*window, panel->findChild<QTableWidget*>(QStringLiteral("ValueListEditor1"))));
}

// A register row whose Kontrol holds an error is refused with kIncompleteLecturer, and nothing is
// stored.
TEST_F(IlkyuklerWindowTest, ARegisterRowThatFailedItsCheckIsNotAdded) {
  WorkFolder folder("ilkyuk-refused");
  folder.Write(hesapla_fixture::Master(), {});
  WriteRegister(folder, {Registered(Clean("00001", "Ali", "VELİ"), 1, "HATA:IBAN")});
  auto window = Opened(folder);
  // Return on the grid also starts an insert, as Inserting() still being true after the refusal
  // shows.
  QTest::keyClick(Find<QTableView>(*window, "DBCtrlGrid1"), Qt::Key_Return);
  QTest::keyClicks(Find<QLineEdit>(*window, "DBEdit3"), "VEL");
  Click(*window, "BitBtn9");
  EXPECT_EQ(Shown(core::kIncompleteLecturer), 1);
  EXPECT_TRUE(window->Inserting());  // the clerk may pick another or give up
  Click(*window, "BitBtn10");
  EXPECT_FALSE(window->Inserting());
  EXPECT_TRUE(folder.StoredRows().empty());
}

// Deleting every row takes data entry, a yes answer and the word "SİL" typed in full.
TEST_F(IlkyuklerWindowTest, DeletingTheWholeListNeedsSilTypedExactly) {
  WorkFolder folder("ilkyuk-delete");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA")});
  auto window = Opened(folder);
  // Closed data entry deletes nothing and says why.
  box_->Clear();
  Click(*window, "BitBtn8");
  EXPECT_EQ(Shown(core::kDataEntryClosed), 1);
  OpenDataEntry(*window);
  // Each of these is refused and both rows stay: "sil" is in lowercase, "SİLME" is longer, and
  // "SIL" uses a dotless I.
  for (const char* typed : {"sil", "SİLME", "SIL"}) {
    SCOPED_TRACE(typed);
    box_->QueueAnswer("E");
    box_->QueueInput(std::string(typed));
    Click(*window, "BitBtn8");
    EXPECT_EQ(folder.StoredRows().size(), 2u);
  }
  box_->Clear();
  box_->QueueAnswer("E");
  // The spaces around " SİL " are ignored, so this input deletes. The confirmation question names
  // the row count, 2.
  box_->QueueInput(std::string(" SİL "));
  Click(*window, "BitBtn8");
  EXPECT_EQ(Shown("İlk yüklerde kayıtlı 2 kişi var\r\rTamamı silinecek. Silerseniz, tüm bilgileri yeniden vermeniz "
                  "gerekir\r\rSileyim mi?"),
            1);
  EXPECT_TRUE(folder.StoredRows().empty());
  EXPECT_EQ(Find<QLabel>(*window, "LabelAktifKayit")->text(), QStringLiteral("0"));
}

// Closing with BitBtn1 while an error stands asks kLeaveWithProblems. "H" keeps the window open
// with the check button usable, and "E" closes it.
TEST_F(IlkyuklerWindowTest, ClosingWithAnErrorAsksAndHayirKeepsTheWindow) {
  WorkFolder folder("ilkyuk-close-error");
  const Lecturer gone = Gone();
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), gone});
  auto window = Opened(folder);
  box_->Clear();
  box_->QueueAnswer("H");
  Click(*window, "BitBtn1");
  EXPECT_EQ(Shown(core::kLeaveWithProblems), 1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Find<QPushButton>(*window, "BitBtn4")->isEnabled());
  box_->QueueAnswer("E");
  Click(*window, "BitBtn1");
  EXPECT_FALSE(window->isVisible());
}

// Two windows on the same folder show that the closing check runs only when data entry was opened
// in that window.
TEST_F(IlkyuklerWindowTest, ClosingWithoutDataEntrySkipsTheCheck) {
  WorkFolder folder("ilkyuk-close-clean");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA")});
  // Both windows open on a clean list; meanwhile a lecturer leaves the register.
  auto untouched = Opened(folder);
  auto edited = Opened(folder);
  {
    auto hocalar = table_fixture::OpenTable(folder.File("hocalar.mdb"), "Hocalar", "Sicilno");
    ASSERT_TRUE(hocalar->Locate("Sicilno", "00002"));
    hocalar->Delete();
  }

  box_->Clear();
  untouched->reject();
  EXPECT_FALSE(untouched->isVisible());
  EXPECT_EQ(Shown(core::kLeaveWithProblems), 0);
  // The untouched window closed without a check, so the stored row still carries ">" although
  // 00002 left the register.
  EXPECT_EQ(folder.StoredRows().at("00002").Get("Kontrol"), ">");

  OpenDataEntry(*edited);
  box_->QueueAnswer("E");
  edited->reject();
  EXPECT_EQ(Shown(core::kLeaveWithProblems), 1);
  // The window with data entry open re-checked on close, found 00002 gone and stored the error,
  // after "E" confirmed leaving.
  EXPECT_EQ(folder.StoredRows().at("00002").Get("Kontrol"), "HATA:Silinmiş kayıt");
}

TEST_F(IlkyuklerWindowTest, TaxBasesAreRefusedWhileAnErrorStands) {
  WorkFolder folder("ilkyuk-matrah");
  const Lecturer gone = Gone();
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), gone});
  auto window = Opened(folder);
  OpenDataEntry(*window);
  box_->Clear();
  Click(*window, "Button1");
  EXPECT_EQ(Shown("Hataları gidermeden MATRAH okutamazsınız"), 1);
  // Exactly one message is shown: the refusal comes before any question about the stick.
  EXPECT_EQ(box_->Shown().size(), 1u);  // no question about the stick
  // The opacity stays at 1.0 when the read is refused.
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
}

// The clerk reads the term's loads from the workbook and then, with no
// "Denetle" between, the rectorate's bases: the rows the import stored are
// whole, so the check the read runs first passes them.
TEST_F(IlkyuklerWindowTest, TaxBasesAreReadRightAfterTheWorkbookImport) {
  WorkFolder folder("ilkyuk-import-matrah");
  folder.Write(hesapla_fixture::Master(), {});
  WriteRegister(folder, {Registered(Clean("00001", "Ali", "VELİ"), 1),
                         Registered(Clean("00002", "Ayşe", "KAYA", "Prof. Dr.", "ÜdF"), 2)});
  workbook_fixture::WriteXlsx(
      folder.File("vrubs.xlsx"),
      {workbook_fixture::HeaderRow(), workbook_fixture::CourseLine("00001", "Doç.Dr.", "Ali", "VELİ"),
       workbook_fixture::CourseLine("00002", "Prof.Dr.", "Ayşe", "KAYA", "NÖ_P")});
  const std::string stick = folder.File("stick");
  std::filesystem::create_directories(stick);
  // The stick file separates staff number and base with varying spaces and ends lines with CRLF.
  // The test expects 1520.755 to show as 1520.75 and 2000 as 2000.00.
  test_folder::WriteFile(stick + "/RektorlukMatrah.txt", "00001   1520.755\r\n00002 2000\r\n");
  core::SetVolumeProvider(std::make_shared<ui::testing::StickFolder>(stick));

  auto window = Opened(folder);
  ASSERT_TRUE(window->DataEntryOpen());
  TVRBS import;
  bool imported = false;
  // The hook replaces the real import opener. The zero-delay timer only fires once events are
  // processed, and imported being true right after the click shows it ran within import.Open. That
  // is how "Oku" and "Çık" reach the opened import window.
  window->openImport = [&](InitialLoadImportTarget& target, QWidget* owner) {
    QTimer::singleShot(0, &import, [&] {
      Click(import, "BitBtn1");  // "Oku"
      imported = true;
      Click(import, "BitBtn2");  // "Çık"
    });
    import.Open(target, owner);
  };
  box_->QueueAnswer("E");  // read the workbook
  Click(*window, "BitBtn24");
  ASSERT_TRUE(imported);
  ASSERT_EQ(window->InitialLoads().RecordCount(), 2);

  box_->Clear();
  // Two inputs are queued: "E" confirms zeroing the bases, and "OKU" is the typed word that lets
  // the read go ahead.
  box_->QueueAnswer("E");  // zero the bases and read the stick's
  box_->QueueInput(std::string("OKU"));
  Click(*window, "Button1");
  EXPECT_EQ(Shown("Hataları gidermeden MATRAH okutamazsınız"), 0);
  // The rows the import stored pass the check the read runs first: no problem lines, and Kontrol
  // stays ">".
  EXPECT_TRUE(window->ProblemLines().empty());
  const auto stored = folder.StoredRows();
  EXPECT_EQ(stored.at("00001").Get("Matrahi"), "1520.75");
  EXPECT_EQ(stored.at("00002").Get("Matrahi"), "2000.00");
  EXPECT_EQ(stored.at("00001").Get("Kontrol"), ">");
  ASSERT_FALSE(box_->Shown().empty());
  // The last message carries the "BİLGİ:" title; its text is not checked here.
  EXPECT_EQ(box_->Shown().back().title, "BİLGİ:");
}

// In an exam month a lecturer without exam duty is only not paid: his row
// warns, and the tax bases of the whole list are read.
TEST_F(IlkyuklerWindowTest, AnExamMonthReadsTheTaxBasesOfALecturerWithoutExamLoad) {
  WorkFolder folder("ilkyuk-exam-matrah");
  Lecturer examiner = Clean("00001", "Ali", "VELİ");
  examiner.Sinavyuku = "12";
  folder.Write(hesapla_fixture::ExamMaster(), {examiner, Clean("00002", "Ayşe", "KAYA")});
  const std::string stick = folder.File("stick");
  std::filesystem::create_directories(stick);
  test_folder::WriteFile(stick + "/RektorlukMatrah.txt", "00001 186000\r\n00002 95000.5\r\n");
  core::SetVolumeProvider(std::make_shared<ui::testing::StickFolder>(stick));

  auto window = Opened(folder);
  // Only Ayşe, who has no exam load in an exam month, is listed, and her line is a warning. The
  // counters show 0 errors and 1 warning.
  ASSERT_EQ(window->ProblemLines().size(), 1u);
  EXPECT_EQ(window->ProblemLines()[0].key, "00002 Ayşe KAYA");
  EXPECT_EQ(window->ProblemLines()[0].message, core::kNoExamLoadThisMonth);
  EXPECT_EQ(Find<QLabel>(*window, "Label43")->text(), QStringLiteral("0"));  // "Hata:"
  EXPECT_EQ(Find<QLabel>(*window, "Label45")->text(), QStringLiteral("1"));  // "Uyarı:"

  OpenDataEntry(*window);
  box_->Clear();
  // A standing warning adds one question before the zeroing question, so two "E" answers are
  // queued in that order.
  box_->QueueAnswer("E");  // "Uyarılar var. Devam edeyim mi?"
  box_->QueueAnswer("E");  // zero the bases and read the stick's
  box_->QueueInput(std::string("OKU"));
  Click(*window, "Button1");
  EXPECT_EQ(Shown("Hataları gidermeden MATRAH okutamazsınız"), 0);
  EXPECT_EQ(Shown("Uyarılar var. Devam edeyim mi?"), 1);
  const auto stored = folder.StoredRows();
  EXPECT_EQ(stored.at("00001").Get("Matrahi"), "186000.00");
  EXPECT_EQ(stored.at("00002").Get("Matrahi"), "95000.50");
}

// A lecturer with a load whom the month's origin switches leave out is
// counted as a warning, so the counters never say all is well over him.
TEST_F(IlkyuklerWindowTest, ALecturerTheOriginSwitchesLeaveOutIsCountedAsAWarning) {
  WorkFolder folder("ilkyuk-left-out");
  core::Record master = hesapla_fixture::Master();
  // With Sddu set to False, a lecturer whose origin is ŞddÜ is left out of this month's pay.
  master.Set("Sddu", "False");
  folder.Write(master, {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ece", "SARI", "Doç. Dr.", "ŞddÜ")});
  auto window = Opened(folder);
  // The same single warning and counters must hold after opening and after one re-check with
  // BitBtn4, so a re-check neither adds to nor drops the line.
  for (int check = 0; check < 2; ++check) {
    SCOPED_TRACE(check);
    ASSERT_EQ(window->ProblemLines().size(), 1u);
    EXPECT_EQ(window->ProblemLines()[0].key, "00002 Ece SARI");
    EXPECT_EQ(window->ProblemLines()[0].message,
              "UYARI:Yükü var, fakat ana verilerde ŞddÜ seçili olmadığından bu ay ödenmiyor");
    EXPECT_EQ(Find<QLabel>(*window, "Label45")->text(), QStringLiteral("1"));  // "Uyarı:"
    EXPECT_EQ(Find<QLabel>(*window, "LabelSorunluKayit")->text(), QStringLiteral("1"));
    QTest::mouseClick(Find<QPushButton>(*window, "BitBtn4"), Qt::LeftButton);  // "Denetle-hata belirle"
  }
}

// The workbook import button checks first that vrubs.xlsx exists, then that the list is empty.
// Only then, after a yes, does it call openImport.
TEST_F(IlkyuklerWindowTest, TheWorkbookImportNeedsAnEmptyListAndOpensTheImport) {
  WorkFolder folder("ilkyuk-vrubs");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  auto window = Opened(folder);
  OpenDataEntry(*window);
  int opened = 0;
  window->openImport = [&](InitialLoadImportTarget& target, QWidget*) {
    ++opened;
    // The import target must hand back the window's own InitialLoads object, not a copy, so
    // imported rows land in the window's list.
    EXPECT_EQ(&target.InitialLoads(), &window->InitialLoads());
  };
  box_->Clear();
  Click(*window, "BitBtn24");
  EXPECT_EQ(Shown(core::kWorkbookMissing), 1);
  // Any file named vrubs.xlsx passes the existence check; this stub content is enough for that.
  test_folder::WriteFile(folder.File("vrubs.xlsx"), "PK");
  Click(*window, "BitBtn24");
  // With one row stored, the import is refused with the message built for a count of 1, and the
  // hook is not called.
  EXPECT_EQ(Shown(core::ImportNeedsAnEmptyList(1)), 1);
  EXPECT_EQ(opened, 0);

  box_->QueueAnswer("E");
  box_->QueueInput(std::string("SİL"));
  Click(*window, "BitBtn8");
  box_->QueueAnswer("E");
  Click(*window, "BitBtn24");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(window->WorkbookPath(), folder.File("vrubs.xlsx"));
  // What the import reports goes to the window's list, once per lecturer.
  EXPECT_TRUE(window->AddProblem("00007 Ece SARI", "HATA:Borvek2000 deki bilgiler hatalı"));
  // A second problem for the same key returns false and is not added, so the check list holds one
  // line per lecturer.
  EXPECT_FALSE(window->AddProblem("00007 Ece SARI", "HATA:Teorik zamsız yükü 9 saati aştı, dikkate alınmadı"));
  window->ShowProblems();
  EXPECT_TRUE(Find<QGroupBox>(*window, "GroupBox1")->isVisible());
  // Label43 counts 1 because the kept line is a "HATA:" line.
  EXPECT_EQ(Find<QLabel>(*window, "Label43")->text(), QStringLiteral("1"));
}

TEST_F(IlkyuklerWindowTest, PrintsTheCheckedListAndTheProblemList) {
  WorkFolder folder("ilkyuk-print");
  const Lecturer gone = Gone();
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), gone});
  auto window = Opened(folder);
  // BitBtn11 prints the checked list: five lines, with "İLK YÜKLER:" second and the deleted
  // lecturer's row, numbered 2, last.
  Click(*window, "BitBtn11");
  ASSERT_EQ(printer_->printed.size(), 1u);
  const auto& list = printer_->printed[0].lines;
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1], "İLK YÜKLER:");
  EXPECT_EQ(list[4], "2    00003 Doç. Dr.    Can             DEMİR           Fi   HATA:Silinmiş kayıt");
  // A re-check fills the problem list before BitBtn7 prints it.
  window->BitBtn4Click();
  Click(*window, "BitBtn7");
  ASSERT_EQ(printer_->printed.size(), 2u);
  // The underline has 22 dashes, the length of the title "İLK YÜKLER HATA/UYARI:" counted in
  // characters.
  EXPECT_EQ(printer_->printed[1].lines, (std::vector<std::string>{"", "İLK YÜKLER HATA/UYARI:", std::string(22, '-'),
                                                                  "00003 Can DEMİR  HATA:Silinmiş kayıt"}));
}

// Five clean lecturers: no problem lines, no panel, ErrorFlag 0, and totals and fees stored for
// each.
TEST_F(IlkyuklerWindowTest, ACleanListShowsEveryLecturersWeekTotalsAndFees) {
  WorkFolder folder("ilkyuk-clean");
  Lecturer busy = hesapla_fixture::Busy("00004", "Zeynep", "ÖZTÜRK");
  Lecturer outside = Clean("00005", "Mehmet", "ŞAHİN", "Öğr.Gör.", "ŞddÜ");
  outside.weekly["T06"] = "2+1";  // Saturday: all three hours surcharged
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ", "Prof. Dr."), Clean("00002", "Ayşe", "KAYA"),
                                           Clean("00003", "Can", "DEMİR", "Okutman", "ÜdF"), busy, outside});
  auto window = Opened(folder);
  EXPECT_TRUE(window->ProblemLines().empty());
  EXPECT_FALSE(Find<QGroupBox>(*window, "GroupBox1")->isVisible());
  EXPECT_EQ(core::SharedValues().ErrorFlag, 0);
  // Fees: indicator x 0.354507 x the origin's multiplier (2 from outside the city).
  const std::vector<std::tuple<const char*, const char*, const char*, const char*>> expected = {
      {"00001", "4+1", "106.35", "170.16"},  // 300: 106.3521
      {"00003", "4+1", "49.63", "79.40"},    // 140: 49.63098
      {"00004", "11+0", "106.35", "170.16"},
      {"00005", "4+4", "113.44", "181.50"},  // 160 x 2: 113.44224
  };
  const auto stored = folder.StoredRows();
  // Each row's stored weekly total, fee and surcharged fee are compared. 00002, like 00001 in the
  // first test, is Doç. Dr. and is not repeated here.
  for (const auto& [sicil, weekly, fee, surcharged] : expected) {
    SCOPED_TRACE(sicil);
    EXPECT_EQ(stored.at(sicil).Get("Teoriktoplam"), weekly);
    EXPECT_EQ(stored.at(sicil).Get("Ucret"), fee);
    EXPECT_EQ(stored.at(sicil).Get("Ucretzamli"), surcharged);
  }
  // The busy lecturer's load is split: 11+0 in the first total and 9+0 in Digertoplam.
  EXPECT_EQ(stored.at("00004").Get("Digertoplam"), "9+0");
}

// The totals and fees follow the keys typed into the weekly cells and the
// exam load, which stays as typed while the clerk types: only the check
// empties an exam load of 0.
TEST_F(IlkyuklerWindowTest, TheTotalsFollowTheKeysAndTheExamLoadStaysAsTyped) {
  WorkFolder folder("ilkyuk-keys");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  auto window = Opened(folder);
  OpenDataEntry(*window);
  // The clean lecturer starts at 4+1 in total, with Wednesday holding 2, so Monday held 2+1.
  EXPECT_EQ(Text(*window, "DBEdit25"), QStringLiteral("4+1"));
  auto* exam = Find<QLineEdit>(*window, "DBEdit29");
  exam->setFocus();
  QTest::keyClicks(exam, "0");
  EXPECT_EQ(exam->text(), QStringLiteral("0"));
  // The typed "0" reaches the record as typed. Only the check empties an exam load of 0.
  EXPECT_EQ(window->InitialLoads().Text("Sinavyuku"), "0");
  auto* monday = Find<QLineEdit>(*window, "DBEdit11");
  monday->setFocus();
  monday->selectAll();
  QTest::keyClicks(monday, "3+2");
  EXPECT_EQ(monday->text(), QStringLiteral("3+2"));
  // Replacing Monday's 2+1 with 3+2 gives 3+2 plus Wednesday's 2, which is 5+2. The fee, 250 x
  // 0.354507 = 88.62675, is expected as 88.62.
  EXPECT_EQ(Text(*window, "DBEdit25"), QStringLiteral("5+2"));    // Monday 3+2 and Wednesday 2
  EXPECT_EQ(Text(*window, "DBEdit27"), QStringLiteral("88.62"));  // Doç. Dr.: 250 x 0.354507
  EXPECT_EQ(window->InitialLoads().Text("Sinavyuku"), "0");
  EXPECT_EQ(exam->text(), QStringLiteral("0"));
}

TEST_F(IlkyuklerWindowTest, AMissingFileIsNamedAndTheWindowCloses) {
  // Each named file is taken away in turn, and the window must name it and close.
  ExpectEachMissingFileNamed<TFilkyukler>({"hocalar.mdb", hesapla_fixture::kDatabase});
}

}  // namespace
}  // namespace ui
