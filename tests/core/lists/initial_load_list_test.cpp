/*
 * Tests the initial-load list: first the pure rules for what a load cell and a tax-base cell
 * accept, how a row's panels are coloured, and how window texts and confirmation questions are
 * built; then, on a real database file, the printout, the bulk delete and adding a lecturer from
 * the register. The InitialLoadFile fixture writes three rows into a temporary file in SetUp and
 * opens them as table_. Two of the rows have staff numbers and one has an empty Sicilno. The fault
 * tests switch on a table_fixture::StoreFault and must call End on it before they inspect the
 * file.
 */
#include "core/lists/initial_load_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/tables/initial_loads.h"
#include "core/base/message_box.h"
#include "core/base/schema.h"
#include "store/table.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"

namespace {

using core::Record;

// Judging by the cases, the accepted shapes are empty text, one digit, or one digit plus one digit
// joined by "+". "3+" passes only while typing, as a step towards "3+2", so it cannot be left in
// the cell; "32" and "123" fail even mid-typing.
TEST(InitialLoadList, WhatALoadCellTakes) {
  // text, while typing, when leaving
  const std::vector<std::tuple<const char*, bool, bool>> cases = {
      {"", true, true},     {"3", true, true},     {"3+", true, false},    {"3+2", true, true},   {"+", false, false},
      {"+2", false, false}, {"32", false, false},  {"3+2+", false, false}, {"33+", false, false}, {"3++", false, false},
      {"a", false, false},  {"3+x", false, false}, {"123", false, false},  {" 3", false, false},
  };
  for (const auto& [text, typing, complete] : cases) {
    // Adds the case's text to any failure report, so a broken case can be told apart from the
    // others in the loop.
    SCOPED_TRACE(text);
    EXPECT_EQ(core::LoadCellBeingTyped(text), typing);
    EXPECT_EQ(core::LoadCellComplete(text), complete);
  }
}

// TaxBaseBeingTyped says whether a keystroke's result may stay in the field, and TaxBaseOfTyped
// gives the two-decimal amount to store. "." may be typed but stores nothing, while empty text
// stores "0.00".
TEST(InitialLoadList, WhatATaxBaseTakes) {
  // text, while typing, stored amount ("" when it cannot be left so)
  const std::vector<std::tuple<const char*, bool, const char*>> cases = {
      {"", true, "0.00"},
      {"1520", true, "1520.00"},
      {"1520.7", true, "1520.70"},
      {"1520.75", true, "1520.75"},
      {"1520.755", false, ""},
      {"1.2.3", false, ""},
      {".", true, ""},
      {".5", true, "0.50"},
      {"-5", false, ""},
      {"1,5", false, ""},
      {"999999999.99", true, "999999999.99"},
      {"9999999999.99", true, ""},  // thirteen characters do not fit the field
  };
  for (const auto& [text, typing, amount] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(core::TaxBaseBeingTyped(text), typing);
    const auto stored = core::TaxBaseOfTyped(text);
    // An empty expected amount stands for "no value", so the check switches from comparing strings
    // to has_value.
    if (std::string(amount).empty()) {
      EXPECT_FALSE(stored.has_value());
    } else {
      EXPECT_EQ(stored, std::optional<std::string>(amount));
    }
  }
  // An exam load takes whole numbers or empty text only.
  EXPECT_TRUE(core::ExamLoadText("12"));
  EXPECT_TRUE(core::ExamLoadText(""));
  EXPECT_FALSE(core::ExamLoadText("1.5"));
}

// Per the cases, a Kontrol starting "HATA:" paints identity and person red, "UYARI:" paints them
// green, and anything else leaves identity black and person blue. A zero or empty Matrahi turns
// red only from month 2 on, so in month 1 "0.00" stays black.
TEST(InitialLoadList, PanelColours) {
  const core::Rgb black = core::RgbOf(core::PaintColour::Black);
  const core::Rgb red = core::RgbOf(core::PaintColour::Red);
  const core::Rgb green = core::RgbOf(core::PaintColour::Green);
  const core::Rgb blue = core::RgbOf(core::PaintColour::Blue);
  struct Case {
    const char* kontrol;
    const char* matrahi;
    int month;
    core::Rgb identity, matrahiColour, person;
  };
  const std::vector<Case> cases = {
      {">", "0.00", 1, black, black, blue},       {">", "0.00", 2, black, red, blue},
      {">", "120.50", 2, black, black, blue},     {">", "", 3, black, red, blue},
      {"HATA:Unvan", "1.00", 5, red, black, red}, {"UYARI:x", "1.00", 5, green, black, green},
      {"", "1.00", 5, black, black, blue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kontrol) + " " + c.matrahi + " " + std::to_string(c.month));
    // Ucretzamli differs from Ucret here (90.75 against 56.72), so every case expects the
    // surcharged fee in black.
    const Record row{{"Kontrol", c.kontrol}, {"Matrahi", c.matrahi}, {"Ucret", "56.72"}, {"Ucretzamli", "90.75"}};
    const auto paint = core::InitialLoadPaintOf(row, c.month);
    EXPECT_EQ(paint.identity, c.identity);
    EXPECT_EQ(paint.matrahi, c.matrahiColour);
    EXPECT_EQ(paint.person, c.person);
    EXPECT_EQ(paint.surchargedFee, black);
  }
  // With both fees equal at 56.72 there is no surcharge, and the surcharged fee turns red.
  const Record noSurcharge{{"Kontrol", ">"}, {"Ucret", "56.72"}, {"Ucretzamli", "56.72"}};
  EXPECT_EQ(core::InitialLoadPaintOf(noSurcharge, 1).surchargedFee, red);
}

TEST(InitialLoadList, TextsOfTheWindowAndItsQuestions) {
  const Record a{{"Ogretimyili", "2023-2024"},
                 {"Donemi", "Bahar"},
                 {"Universiteadi", "Kuzey Üniversitesi"},
                 {"Fakulteadi", "Fen Fakültesi"},
                 {"Butceyili", "2024"},
                 {"Ogretimturu", "Normal Öğretim"},
                 {"YukTuru", "Ders"}};
  // Only AccrualMonthName is set; the other calendar fields keep their defaults.
  core::MonthCalendar calendar;
  calendar.AccrualMonthName = "Nisan";
  const auto texts = core::InitialLoadTextsOf(a, calendar, "nisan2024.mdb");
  // The caption ends with the database file name stripped of ".mdb": "nisan2024.mdb" becomes
  // "nisan2024".
  EXPECT_EQ(texts.windowCaption, "İlk Yükler-KAVÜ: Ror Izizirovi Varozizod              nisan2024");
  EXPECT_EQ(texts.heading, "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: 2023-2024 Bahar haftalık yük bilgileri");
  EXPECT_EQ(texts.universityFaculty, "Kuzey Üniversitesi Fen Fakültesi");
  EXPECT_EQ(texts.loadLabel, "Normal Öğretim Ders Yükü");
  // The count is put into the text, and "\r\r" separates the paragraphs of every question here.
  EXPECT_EQ(
      core::ImportNeedsAnEmptyList(7),
      "İlk yüklerde kayıtlı 7 kişi var\r\rVRBS dosyasından ilk yük okumadan önce bu kayıtların tümünü silmelisiniz");
  EXPECT_EQ(core::ImportQuestion("/ev/fbe/vrubs.xlsx", a),
            "/ev/fbe/vrubs.xlsx VRÜBS dosyasından 2023-2024 Bahar Normal Öğretim ilk yükleri okunacak. Dosya bu "
            "döneme ait olmalı.\r\rSicil no, Ad,..bilgileri okutulmuş, IBAN,.. Nereden geliyor gibi eksikleri "
            "düzeltilmiş olmalı.\r\rDevam edeyim mi?");
  EXPECT_EQ(core::DeleteAllInitialLoadsQuestion(12),
            "İlk yüklerde kayıtlı 12 kişi var\r\rTamamı silinecek. Silerseniz, tüm bilgileri yeniden vermeniz "
            "gerekir\r\rSileyim mi?");
  // The delete question names the row by Sicilno, Unvani, Adi and Soyadi, in that order.
  const Record row{{"Sicilno", "12345"}, {"Unvani", "Prof.Dr."}, {"Adi", "Ali"}, {"Soyadi", "VELİ"}};
  EXPECT_EQ(core::DeleteInitialLoadQuestion(row), "12345 Prof.Dr. Ali VELİ\r\rsatırı silinecek\r\rSileyim mi?");
}

// Surrounding blanks are ignored, but nothing else is forgiven. Lower-case "sil", dotless "SIL", a
// longer word, the word twice, empty text and std::nullopt (a cancelled prompt) all fail.
TEST(InitialLoadList, TheTypedWordMustBeExactlyTheWord) {
  const std::vector<std::tuple<std::optional<std::string>, bool>> cases = {
      {std::string("SİL"), true},  {std::string("  SİL "), true}, {std::string("sil"), false},
      {std::string("SIL"), false}, {std::string("SİLME"), false}, {std::string("SİL SİL"), false},
      {std::string(""), false},    {std::nullopt, false},
  };
  for (const auto& [typed, confirms] : cases) {
    // A cancelled prompt has no text, so a fixed label stands in for it in the trace.
    SCOPED_TRACE(typed.value_or("(vazgeçildi)"));
    EXPECT_EQ(core::TypedWordConfirms(typed, "SİL"), confirms);
  }
}

class InitialLoadFile : public ::testing::Test {
 protected:
  // The third row's empty Sicilno is what DeleteAllTakesEveryRowWithAStaffNumber relies on to keep
  // one row.
  void SetUp() override {
    path_ = folder_ / "nisan2024.mdb";
    std::vector<Record> rows = {
        {{"Sicilno", "20001"},
         {"Sirano", "1"},
         {"Unvani", "Prof.Dr."},
         {"Adi", "Mehmet Ali"},
         {"Soyadi", "KARAOSMANOĞLU-YILDIRIM"},
         {"NeredenGeliyor", "ŞddÜ"},
         {"Kontrol", ">"}},
        {{"Sicilno", "20002"},
         {"Sirano", "2.5"},
         {"Unvani", "Öğr.Gör."},
         {"Adi", "Ayşe"},
         {"Soyadi", "KAYA"},
         {"NeredenGeliyor", "Fi"},
         {"Kontrol", "HATA:Ücret"}},
        {{"Sicilno", ""}, {"Sirano", "3"}, {"Kontrol", ">"}},
    };
    table_fixture::Fill(path_, core::IlkyuklerTableDef(), rows);
    table_ = table_fixture::OpenTable(path_, core::kInitialLoadTable);
  }
  // Members are destroyed in reverse order, so table_ closes before folder_ removes the temporary
  // folder.
  test_folder::TempFolder folder_{"borvek-ilkyuk-list"};
  std::string path_;
  std::unique_ptr<store::Table> table_;
};

TEST_F(InitialLoadFile, PrintoutInColumnsCutToTheirWidths) {
  const auto lines = core::InitialLoadPrintLines(*table_);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "İLK YÜKLER:");
  EXPECT_EQ(lines[2], "------------------------");
  EXPECT_EQ(lines[3], "1    20001 Prof.Dr.    Mehmet Ali      KARAOSMANOĞLU-Y ŞddÜ ");
  EXPECT_EQ(lines[4], "2.5  20002 Öğr.Gör.    Ayşe            KAYA            Fi   HATA:Ücret");
}

TEST_F(InitialLoadFile, DeleteAllTakesEveryRowWithAStaffNumber) {
  // The return value counts the deleted rows: the two with staff numbers. The row with Sirano "3"
  // and no staff number stays.
  EXPECT_EQ(core::DeleteAllInitialLoads(*table_), 2);
  ASSERT_EQ(table_->RecordCount(), 1);
  table_->First();
  EXPECT_EQ(table_->Text("Sirano"), "3");
}

// "Tümünü sil" on a full disk, and with the deletion of the second row
// failing: done whole, or not at all with the reason raised for the window.
TEST_F(InitialLoadFile, DeleteAllOnAFullDiskOrWithAFailingRowNeverLeavesHalf) {
  // A byte snapshot taken before both rounds; a refused deletion must leave the file identical to
  // it.
  const std::string before = table_fixture::Contents(path_);
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "disk full" : "one row fails");
    // The table is reopened each round because the previous round reset table_.
    table_ = table_fixture::OpenTable(path_, core::kInitialLoadTable);
    auto fault = full ? table_fixture::StoreFault::DiskFull(*table_->GetDatabase(), 0)
                      : table_fixture::StoreFault::FailingRow(core::kInitialLoadTable, 2);
    std::string failure;
    try {
      core::DeleteAllInitialLoads(*table_);
    } catch (const store::StoreError& e) {
      failure = e.what();
    }
    // The fault is ended before the count is read and the file compared, so those checks see the
    // real store.
    fault.End();
    const int left = table_->RecordCount();
    table_.reset();
    // Only the full-disk round may finish without an error, and then the deletion must be
    // complete, leaving one row. Any error must leave all three rows and the exact original bytes.
    if (failure.empty()) {
      EXPECT_TRUE(full) << "the failing deletion was not refused";
      EXPECT_EQ(left, 1);
    } else {
      // rfind(prefix, 0) == 0 checks that the message starts with the expected reason.
      EXPECT_EQ(failure.rfind(full ? "Diskte yer kalmadı" : table_fixture::kInjectedFailure, 0), 0u) << failure;
      EXPECT_EQ(left, 3);
      EXPECT_EQ(table_fixture::Contents(path_), before);
    }
    EXPECT_EQ(table_fixture::IntegrityOf(path_), "ok");
    // The file is rebuilt from scratch, so the next round starts again with three rows.
    std::filesystem::remove(path_);
    SetUp();
    table_.reset();
  }
}

}  // namespace

namespace {

// A complete register entry, marked by Kontrol ">". The later tests copy it with "HATA:IBAN" to
// make it incomplete, or with an existing staff number to make it taken. Its key "Neredengeliyor"
// is spelled differently from the list's column "NeredenGeliyor", and the value is still expected
// to arrive there.
const core::Record kRegistered{{"Sicilno", "30003"},
                               {"Adi", "Can"},
                               {"Soyadi", "DEMİR"},
                               {"Unvani", "Doç.Dr."},
                               {"VergiKimlikNo", "12345678950"},
                               {"Banno", "TR510001000000012341234567"},
                               {"Bankano", "1234-1234567"},
                               {"Neredengeliyor", "ŞidÜ"},
                               {"iseBaslamaTarihi", "01.09.2015"},
                               {"Kontrol", ">"}};

// Append leaves the table inserting; AddLecturerToNewRow fills the new row with Sirano 4 and posts
// it, which returns the table to Browse. The new row starts with a Matrahi of "0.00".
TEST_F(InitialLoadFile, ALecturerFromTheRegisterFillsTheNewRow) {
  table_->Last();
  table_->Append();
  EXPECT_EQ(core::AddLecturerToNewRow(*table_, kRegistered, 4), core::AddLecturerOutcome::Added);
  EXPECT_EQ(table_->State(), store::TableState::Browse);
  // A second, separate open proves the row reached the file, not only table_'s buffer.
  auto stored = table_fixture::OpenTable(path_, core::kInitialLoadTable);
  ASSERT_TRUE(stored->Locate("Sicilno", "30003"));
  EXPECT_EQ(stored->Text("Sirano"), "4");
  EXPECT_EQ(stored->Text("NeredenGeliyor"), "ŞidÜ");
  EXPECT_EQ(stored->Text("iseBaslamaTarihi"), "01.09.2015");
  EXPECT_EQ(stored->Text("Bankano"), "1234-1234567");
  EXPECT_EQ(stored->Text("Matrahi"), "0.00");
  EXPECT_EQ(stored->Text("Kontrol"), ">");
}

// An incomplete entry keeps the row open for another pick. A staff number that already exists
// (20002) cancels the row instead, and the file still holds three rows.
TEST_F(InitialLoadFile, AnIncompleteOrTakenLecturerAddsNothing) {
  core::Record incomplete = kRegistered;
  incomplete.Set("Kontrol", "HATA:IBAN");
  table_->Append();
  EXPECT_EQ(core::AddLecturerToNewRow(*table_, incomplete, 4), core::AddLecturerOutcome::Incomplete);
  EXPECT_EQ(table_->State(), store::TableState::Insert);  // the clerk may pick another

  core::Record taken = kRegistered;
  taken.Set("Sicilno", "20002");
  EXPECT_EQ(core::AddLecturerToNewRow(*table_, taken, 4), core::AddLecturerOutcome::StaffNumberTaken);
  EXPECT_EQ(table_->State(), store::TableState::Browse);
  EXPECT_EQ(table_fixture::OpenTable(path_, core::kInitialLoadTable)->RecordCount(), 3);
}

// The trigger makes every insert fail. The StoreError reaches the caller, and the row stays in
// Insert with its fields filled, so nothing typed is lost.
TEST_F(InitialLoadFile, AnyOtherRefusalKeepsTheFilledRow) {
  table_->GetDatabase()->Execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON \"ilkyükler\" BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
  table_->Append();
  EXPECT_THROW(core::AddLecturerToNewRow(*table_, kRegistered, 4), store::StoreError);
  EXPECT_EQ(table_->State(), store::TableState::Insert);
  EXPECT_EQ(table_->Text("Sicilno"), "30003");
}

}  // namespace
