/*
 * Tests the day-record window (TFGiTRB) by driving it as a clerk would and checking what reaches
 * the disk, the check list, the message box and the printer. Each test writes a working folder
 * with the master values and the lecturer register, fills GiTRB.mdb with records built from one
 * duty record, and opens the window on that folder's month. Controls are reached by their object
 * names, and the answers to any question a click asks are queued on the scripted message box
 * before that click. The fixture's TfHataUyari is made before any window, so the window's checks
 * fill it and show it.
 */
#include "ui/gitrb_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/day_records.h"
#include "core/hesapla_fixture.h"
#include "core/lists/initial_load_list.h"
#include "core/base/message_box.h"
#include "core/base/schema.h"
#include "core/pay/month_omissions.h"
#include "core/table_fixture.h"
#include "platform/text_printer.h"
#include "store/table.h"
#include "ui/controls.h"
#include "ui/hata_uyari.h"
#include "ui_test_support.h"

namespace ui {
namespace {

using hesapla_fixture::Clean;
using hesapla_fixture::Lecturer;
using hesapla_fixture::WorkFolder;

// A duty trip of Doç. Dr. Ali VELİ (00001) on 15-16 April 2024, the accrual month.
core::Record Duty(const std::string& sirano) {
  // Every field is text, with days inside April 2024 and all hour counts "0", so a test can change
  // one or two fields with With and break exactly one check.
  return {{"Sirano", sirano},    {"Sicilno", "00001"},     {"Unvani", "Doç. Dr."}, {"Adi", "Ali"},
          {"Soyadi", "VELİ"},    {"NeredenGeliyor", "Fi"}, {"GiTRB", "Görevli"},   {"OgretimTuru", "NÖ/İÖ/YO"},
          {"Yil", "2024"},       {"Ay", "4- Nisan"},       {"BasladigiGun", "15"}, {"BittigiGun", "16"},
          {"TeorikZamsiz", "0"}, {"TeorikZamli", "0"},     {"DigerZamsiz", "0"},   {"DigerZamli", "0"},
          {"Kontrol", ">"}};
}

// Takes the record by value, so the base from Duty stays unchanged and each call returns its own
// copy with the listed fields overwritten.
core::Record With(core::Record r, std::initializer_list<std::pair<const char*, const char*>> changes) {
  for (const auto& [field, value] : changes) r.Set(field, value);
  return r;
}

class GiTRBWindowTest : public ui::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    hataUyari_ = std::make_unique<TfHataUyari>();
  }

  // The working folder with the register of the lecturers and these records.
  static void Records(const WorkFolder& folder, const std::vector<core::Record>& records) {
    // The file is removed first so the fill starts from an empty table rather than adding to rows
    // an earlier open may have written.
    std::filesystem::remove(folder.File("GiTRB.mdb"));
    table_fixture::Fill(folder.File("GiTRB.mdb"), core::GiTRBTableDef(), records);
  }

  static std::unique_ptr<TFGiTRB> Opened(const WorkFolder& folder) {
    // The window must be shown before FormShow, which opens the tables and runs the check; a false
    // result fails the test but the window is still returned.
    auto window = std::make_unique<TFGiTRB>(folder.Month());
    window->show();
    EXPECT_TRUE(window->FormShow());
    return window;
  }

  static std::vector<std::string> StoredKeys(const WorkFolder& folder, const char* field = "Sirano") {
    // Rows are read through the "Sirano" index, so the vector's order is the index's order, not
    // the order the records were written in.
    auto t = table_fixture::OpenTable(folder.File("GiTRB.mdb"), core::kDayRecordTable, "Sirano");
    std::vector<std::string> out;
    for (t->First(); !t->Eof(); t->Next()) out.push_back(t->Text(field));
    return out;
  }

  static void Choose(TFGiTRB& window, const char* group, int item) {
    // Clicks the radio button at that position among the group's children; item 0 of RadioGroup3
    // is what opens data entry before any test edits, inserts or deletes.
    Find<QGroupBox>(window, group)->findChildren<QRadioButton*>()[item]->click();
  }
  static QString Label(QWidget& window, const char* name) { return Find<QLabel>(window, name)->text(); }

  std::unique_ptr<TfHataUyari> hataUyari_;  // the one the program makes at start
};

TEST_F(GiTRBWindowTest, FillsTheRunningCheckListWhoseLinesReachTheirExactRecord) {
  WorkFolder folder("gitrb-full");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  Records(folder, {Duty("1"), With(Duty("1.5"), {{"Yil", "2016"}}), With(Duty("10"), {{"GiTRB", "Xyz"}}),
                   With(Duty("2"), {{"GiTRB", "Telafi"},
                                    {"OgretimTuru", "NÖ"},
                                    {"BasladigiGun", "17"},
                                    {"BittigiGun", "17"},
                                    {"TeorikZamsiz", "2"}})});
  auto window = Opened(folder);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Görev-İzin-Telafi-Rapor-Başka-KAVÜ: Ror Izizirovi Varozizod"));
  // Only records 1.5 and 10 fail: 1 and 2 pass, and Duty("2") as a make-up on the 17th with two
  // theory hours is accepted.
  const auto& lines = hataUyari_->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].key, "1.5-00001 Ali VELİ");
  EXPECT_EQ(lines[0].message, "HATA:Yıl");
  EXPECT_EQ(lines[1].key, "10-00001 Ali VELİ");
  EXPECT_EQ(lines[1].message, "HATA:GiTRB seçeneği");
  EXPECT_TRUE(hataUyari_->isVisible());
  auto* list = Find<QTableWidget>(*hataUyari_, "ValueListEditor1");
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QString::fromUtf8("Sıra-Sicil-Soyad"));
  EXPECT_EQ(Label(*hataUyari_, "Label2"), QStringLiteral("2"));  // Görev: "Xyz" is no kind
  EXPECT_EQ(Label(*hataUyari_, "Label6"), QStringLiteral("1"));  // Telafi
  EXPECT_EQ(Label(*hataUyari_, "Label12"), QStringLiteral("4"));
  EXPECT_EQ(Label(*window, "LabelSorunluKayit"), QStringLiteral("2"));
  // The window went to the first line's record.
  EXPECT_EQ(window->Table1().Text("Sirano"), "1.5");
  // "10" leads to 10, never to 1 or 1.5, which begin as it does.
  hataUyari_->SelectLine(1);
  hataUyari_->ValueListEditor1Click();
  EXPECT_EQ(window->Table1().Text("Sirano"), "10");
  // The expectation pairs the check results with the keys in the order 1, 1.5, 2, 10, so the index
  // sorts Sirano as numbers; a passed record stores ">" and a failed one its message.
  EXPECT_EQ(StoredKeys(folder, "Kontrol"), (std::vector<std::string>{">", "HATA:Yıl", ">", "HATA:GiTRB seçeneği"}));
  // Closing lets the list go: a later click reaches no closed window.
  box_->QueueAnswer("E");
  window->reject();
  window.reset();
  // No expectation follows: the test passes if this click, after the window is destroyed, neither
  // crashes nor reaches it.
  hataUyari_->SelectLine(0);
  hataUyari_->ValueListEditor1Click();
}

// In an exam month the computation applies no day record: the window says so
// once as it opens, naming the lecturer, and each record of the month is a
// warning in the check list, counted; a record of another month is not.
TEST_F(GiTRBWindowTest, AnExamMonthWarnsThatItsDayRecordsAreNotApplied) {
  WorkFolder folder("gitrb-exam");
  folder.Write(hesapla_fixture::ExamMaster(), {Clean("00001", "Ali", "VELİ")});
  Records(folder, {With(Duty("1"), {{"GiTRB", "Raporlu"}, {"BasladigiGun", "16"}, {"BittigiGun", "16"}}),
                   With(Duty("2"), {{"GiTRB", "Telafi"},
                                    {"OgretimTuru", "NÖ"},
                                    {"BasladigiGun", "18"},
                                    {"BittigiGun", "18"},
                                    {"TeorikZamsiz", "2"}}),
                   With(Duty("3"), {{"Ay", "3- Mart"}})});
  auto window = Opened(folder);
  // One message names every lecturer with a day record in the month, so Shown counts it across the
  // whole opening and the later recheck.
  const std::string told = core::ExamMonthDayRecordsMessage({"00001 Ali VELİ"});
  EXPECT_EQ(Shown(told), 1);
  const auto& lines = hataUyari_->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].key, "1-00001 Ali VELİ");
  EXPECT_EQ(lines[0].message, core::kDayRecordNotAppliedInExamMonth);
  EXPECT_EQ(lines[1].key, "2-00001 Ali VELİ");
  EXPECT_EQ(Label(*hataUyari_, "Label45"), QStringLiteral("2"));  // "Uyarı:"
  EXPECT_EQ(Label(*hataUyari_, "Label43"), QStringLiteral("0"));  // "Hata:"
  // Warnings alone leave the shared error flag at 0; only errors set it.
  EXPECT_EQ(core::SharedValues().ErrorFlag, 0);

  // "Denetle-hata belirle" lists them again without saying it twice.
  QTest::mouseClick(Find<QPushButton>(*window, "BitBtn4"), Qt::LeftButton);
  EXPECT_EQ(hataUyari_->Lines().size(), 2u);
  EXPECT_EQ(Shown(told), 1);
}

TEST_F(GiTRBWindowTest, AnEmptyFileOpensWithoutAList) {
  WorkFolder folder("gitrb-empty");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  auto window = Opened(folder);
  EXPECT_FALSE(hataUyari_->isVisible());
  EXPECT_FALSE(window->DataEntryOpen());
  EXPECT_EQ(Label(*window, "LabelToplamKayit"), QStringLiteral("0"));
  // The button's text is built from the accrual month the folder was written for.
  EXPECT_EQ(Find<QPushButton>(*window, "BitBtn3")->text(), QString::fromUtf8("Nisan 2024 öncesini sil"));
}

TEST_F(GiTRBWindowTest, ALecturerPickedFromTheRegisterGetsANewRecord) {
  WorkFolder folder("gitrb-add");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA")});
  auto window = Opened(folder);
  auto* grid = Find<QTableView>(*window, "DBCtrlGrid1");
  box_->Clear();
  QTest::keyClick(grid, Qt::Key_Insert);
  // With data entry closed, Insert only shows the message and starts no row.
  EXPECT_EQ(Shown(core::kDataEntryClosed), 1);
  EXPECT_FALSE(window->Inserting());
  Choose(*window, "RadioGroup3", 0);
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_TRUE(window->Inserting());
  // Lower-case "vel" is enough to find VELİ in the register; typing opens the pick panel
  // GroupBox2, and BitBtn9 takes the found lecturer.
  QTest::keyClicks(Find<QLineEdit>(*window, "DBEdit3"), "vel");
  EXPECT_TRUE(Find<QGroupBox>(*window, "GroupBox2")->isVisible());
  Click(*window, "BitBtn9");
  EXPECT_FALSE(window->Inserting());
  auto t = table_fixture::OpenTable(folder.File("GiTRB.mdb"), core::kDayRecordTable);
  ASSERT_EQ(t->RecordCount(), 1);
  t->First();
  EXPECT_EQ(t->Text("Sicilno"), "00001");
  // The first record of an empty file gets key "1", the kind and teaching type default to a duty
  // on all three types, and the year and month come from the accrual month.
  EXPECT_EQ(t->Text("Sirano"), "1");
  EXPECT_EQ(t->Text("GiTRB"), "Görevli");
  EXPECT_EQ(t->Text("OgretimTuru"), "NÖ/İÖ/YO");
  EXPECT_EQ(t->Text("Yil"), "2024");
  EXPECT_EQ(t->Text("Ay"), "4- Nisan");
  EXPECT_EQ(t->Text("BasladigiGun"), "0");

  // A make-up chosen in the kind list takes one teaching type.
  auto* kind = Find<BoundComboBox>(*window, "DBComboBox1");
  kind->setCurrentIndex(2);
  // setCurrentIndex alone does not emit activated, which is what the window handles, so the signal
  // is sent as a click on item 2 would send it.
  emit kind->activated(2);
  // The test's table is a second handle on the file, so it is refreshed and moved to its first row
  // to see what the window posted.
  t->Refresh();
  t->First();
  EXPECT_EQ(t->Text("GiTRB"), "Telafi");
  EXPECT_EQ(t->Text("OgretimTuru"), "NÖ");
  // The new record's days are still "0": the check says so.
  box_->Clear();
  Click(*window, "BitBtn4");
  ASSERT_EQ(hataUyari_->Lines().size(), 1u);
  EXPECT_EQ(hataUyari_->Lines()[0].message, "HATA:Başladığı-bittiği gün");
}

TEST_F(GiTRBWindowTest, ARegisterRowThatFailedItsCheckIsNotAdded) {
  WorkFolder folder("gitrb-refused");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  {
    auto hocalar = table_fixture::OpenTable(folder.File("hocalar.mdb"), "Hocalar", "Sicilno");
    hocalar->First();
    hocalar->Edit();
    // A register row whose own check stored an error is refused when picked, even though its
    // number and name are found.
    hocalar->SetText("Kontrol", "HATA:IBAN");
    hocalar->Post();
  }
  auto window = Opened(folder);
  Choose(*window, "RadioGroup3", 0);
  QTest::keyClick(Find<QTableView>(*window, "DBCtrlGrid1"), Qt::Key_Return);
  QTest::keyClicks(Find<QLineEdit>(*window, "DBEdit3"), "VEL");
  Click(*window, "BitBtn9");
  EXPECT_EQ(Shown(core::kIncompleteLecturer), 1);
  EXPECT_TRUE(window->Inserting());
  // The insert stays open after the refusal until BitBtn10 cancels it, and nothing is written.
  Click(*window, "BitBtn10");
  EXPECT_FALSE(window->Inserting());
  EXPECT_TRUE(StoredKeys(folder).empty());
}

TEST_F(GiTRBWindowTest, AFilterWithoutRowsFallsBackToAll) {
  WorkFolder folder("gitrb-filter");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  Records(folder, {Duty("1"), With(Duty("2"), {{"Ay", "3- Mart"}})});
  auto window = Opened(folder);
  Choose(*window, "RadioGroup3", 0);
  // Only record 2 is in March, so one row is shown while the total still counts both.
  Choose(*window, "RadioGroup2", 2);  // earlier months: March
  EXPECT_EQ(window->Table1().RecordCount(), 1);
  EXPECT_FALSE(window->DataEntryOpen());  // a filtered list is only looked at
  EXPECT_EQ(Label(*window, "LabelAktifKayit"), QStringLiteral("1"));
  EXPECT_EQ(Label(*window, "LabelToplamKayit"), QStringLiteral("2"));
  box_->Clear();
  // The empty filter is undone: the first choice is checked again and all rows come back.
  Choose(*window, "RadioGroup2", 3);  // later months: none
  EXPECT_EQ(Shown("Bu filtre durumu için kayıt yok"), 1);
  EXPECT_TRUE(Find<QGroupBox>(*window, "RadioGroup2")->findChildren<QRadioButton*>()[0]->isChecked());
  EXPECT_EQ(window->Table1().RecordCount(), 2);
}

TEST_F(GiTRBWindowTest, DeletingEverythingNeedsSilAndTheCountersTellWhatIsLeft) {
  WorkFolder folder("gitrb-delete-all");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  Records(folder, {Duty("1"), With(Duty("2"), {{"BasladigiGun", "20"}, {"BittigiGun", "20"}})});
  auto window = Opened(folder);
  Choose(*window, "RadioGroup3", 0);
  box_->QueueAnswer("H");
  Click(*window, "BitBtn8");
  EXPECT_EQ(StoredKeys(folder).size(), 2u);
  EXPECT_EQ(Label(*window, "LabelToplamKayit"), QStringLiteral("2"));
  // Only the exact "SİL" deletes; "SİLME" and the lower-case "sil" are both refused, and the
  // refusal leaves the file and the counters as they were.
  for (const char* typed : {"SİLME", "sil"}) {
    SCOPED_TRACE(typed);
    box_->QueueAnswer("E");
    box_->QueueInput(std::string(typed));
    Click(*window, "BitBtn8");
    EXPECT_EQ(StoredKeys(folder).size(), 2u);
    EXPECT_EQ(Label(*window, "LabelToplamKayit"), QStringLiteral("2"));
  }
  box_->QueueAnswer("E");
  box_->QueueInput(std::string("SİL"));
  Click(*window, "BitBtn8");
  // After the delete both counters read 0, the active one as well as the total.
  EXPECT_TRUE(StoredKeys(folder).empty());
  EXPECT_EQ(Label(*window, "LabelToplamKayit"), QStringLiteral("0"));
  EXPECT_EQ(Label(*window, "LabelAktifKayit"), QStringLiteral("0"));
}

TEST_F(GiTRBWindowTest, EarlierMonthsGoAndTheAccrualMonthStays) {
  WorkFolder folder("gitrb-earlier");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  // Records 2 (March 2024) and 3 (December 2023) are before April 2024; record 4's month "Mart"
  // has no number before it, and record 5 is in May.
  Records(folder,
          {Duty("1"), With(Duty("2"), {{"Ay", "3- Mart"}}), With(Duty("3"), {{"Yil", "2023"}, {"Ay", "12- Aralık"}}),
           With(Duty("4"), {{"Ay", "Mart"}}), With(Duty("5"), {{"Ay", "5- Mayıs"}})});
  auto window = Opened(folder);
  Choose(*window, "RadioGroup3", 0);
  box_->Clear();
  box_->QueueAnswer("E");
  Click(*window, "BitBtn3");
  EXPECT_EQ(Shown("Nisan 2024 öncesi ay ve yılların Görevler-İzin-Telafi-Başka bilgileri silinecek.\r"
                  "Silerseniz, artık erişemezsiniz.\r\rSileyim mi?"),
            1);
  // Record 4 stays, so a month without its number is not taken as earlier; the accrual month and
  // later months stay as well.
  EXPECT_EQ(StoredKeys(folder), (std::vector<std::string>{"1", "4", "5"}));
  EXPECT_EQ(Label(*window, "LabelToplamKayit"), QStringLiteral("3"));
}

TEST_F(GiTRBWindowTest, ClosingAfterDataEntryWithAnErrorAsks) {
  WorkFolder folder("gitrb-close");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  Records(folder, {Duty("1"), With(Duty("2"), {{"Yil", "2016"}})});
  // Without data entry the window closes at once, errors or not.
  auto looked = Opened(folder);
  box_->Clear();
  looked->reject();
  EXPECT_FALSE(looked->isVisible());
  EXPECT_EQ(Shown(core::kLeaveWithProblems), 0);

  auto edited = Opened(folder);
  Choose(*edited, "RadioGroup3", 0);
  box_->QueueAnswer("H");
  // "H" to the question keeps the window open with its check button still usable; the second
  // close, answered "E", goes through.
  Click(*edited, "BitBtn1");
  EXPECT_EQ(Shown(core::kLeaveWithProblems), 1);
  EXPECT_TRUE(edited->isVisible());
  EXPECT_TRUE(Find<QPushButton>(*edited, "BitBtn4")->isEnabled());
  box_->QueueAnswer("E");
  Click(*edited, "BitBtn1");
  EXPECT_FALSE(edited->isVisible());
}

TEST_F(GiTRBWindowTest, AStoredValueOutsideItsListIsShownAndNeverRewritten) {
  WorkFolder folder("gitrb-odd");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  Records(folder, {With(Duty("1"), {{"Yil", "2009"}, {"Ay", "4"}}), Duty("2")});
  auto window = Opened(folder);
  Choose(*window, "RadioGroup3", 0);
  // LocateRecord moves the window to the record with that key and answers whether it was found.
  ASSERT_TRUE(window->LocateRecord("1"));
  EXPECT_EQ(Find<QComboBox>(*window, "DBComboBox3")->currentText(), QStringLiteral("2009"));
  EXPECT_EQ(Find<QComboBox>(*window, "DBComboBox4")->currentText(), QStringLiteral("4"));
  ASSERT_TRUE(window->LocateRecord("2"));
  ASSERT_TRUE(window->LocateRecord("1"));
  ASSERT_TRUE(window->LocateRecord("2"));
  // Moving back and forth between the two records leaves 2009 and "4" stored as they were, though
  // the year and month lists do not offer them.
  EXPECT_EQ(StoredKeys(folder, "Yil"), (std::vector<std::string>{"2009", "2024"}));
  EXPECT_EQ(StoredKeys(folder, "Ay"), (std::vector<std::string>{"4", "4- Nisan"}));
}

TEST_F(GiTRBWindowTest, PrintsTheCheckedList) {
  WorkFolder folder("gitrb-print");
  folder.Write(hesapla_fixture::Master(),
               {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA"), Clean("00003", "Can", "DEMİR")});
  // Four lecturers' records of different kinds, one with a year error, so the printout shows both
  // a clean line and one carrying its check message.
  Records(folder, {Duty("1"), With(Duty("2"), {{"Yil", "2016"}}),
                   With(Duty("3"), {{"Sicilno", "00002"},
                                    {"Adi", "Ayşe"},
                                    {"Soyadi", "KAYA"},
                                    {"GiTRB", "İzinli"},
                                    {"BasladigiGun", "8"},
                                    {"BittigiGun", "9"}}),
                   With(Duty("4"), {{"Sicilno", "00003"},
                                    {"Adi", "Can"},
                                    {"Soyadi", "DEMİR"},
                                    {"GiTRB", "Telafi"},
                                    {"OgretimTuru", "NÖ"},
                                    {"BasladigiGun", "13"},
                                    {"BittigiGun", "13"},
                                    {"TeorikZamsiz", "2"},
                                    {"DigerZamli", "1"}})});
  auto window = Opened(folder);
  Click(*window, "BitBtn25");
  ASSERT_EQ(printer_->printed.size(), 1u);
  const auto& lines = printer_->printed[0].lines;
  // Seven lines: the heading at index 1 and the four records at indexes 3 to 6, so record 2 is at
  // index 4 and record 4 at index 6.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "GÖREV-İZİN-TELAFİ-RAPOR-BAŞKA:");
  // The columns are padded to fixed widths: the key to 5, the number plus a space to 6, the title
  // to 12, each name to 16, the kind to 8 and where the lecturer comes from to 5, then the check
  // message.
  EXPECT_EQ(lines[4], "2    00001 Doç. Dr.    Ali             VELİ            Görevli Fi   HATA:Yıl");
  // 13 April 2024 is a Saturday: a make-up may fall on it.
  EXPECT_EQ(lines[6], "4    00003 Doç. Dr.    Can             DEMİR           Telafi  Fi   ");
}

TEST_F(GiTRBWindowTest, AMissingFileIsNamedAndTheWindowCloses) {
  // Each named file in turn is left out of the folder; the window must name it and close without
  // opening.
  ExpectEachMissingFileNamed<TFGiTRB>({"GiTRB.mdb", "hocalar.mdb"});
}

}  // namespace
}  // namespace ui
