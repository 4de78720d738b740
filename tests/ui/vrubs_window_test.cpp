/*
 * Tests the import window on its own, opened straight over a register table that the fixture fills
 * with one lecturer, 11111. A scripted message box answers and records the dialogs, and a check
 * list receives the reported lines. Each test writes a workbook into a temporary folder.
 * OpenAndRun then opens the window modally, checks its labels, grid and "Oku" button inside the
 * modal loop, and closes it; the register is checked afterwards. The cases cover a normal read, a
 * corrupt file, a pipe or outside link, a cell too far, a stale grid, a missing, changed or old
 * workbook, and a full disk.
 */
#include "ui/vrubs_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"
#include "core/valid_numbers.h"
#include "platform/workbook_fixture.h"
#include "store/table.h"
#include "ui/hoca_denetle.h"
#include "ui_test_support.h"

namespace ui {
namespace {

using namespace workbook_fixture;
using table_fixture::IntegrityOf;
using test_folder::TempFolder;

// The year of files written today.
std::string ThisYear() {
  // system_clock is UTC, so this is the UTC calendar year, used as the default budget year.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return std::to_string(static_cast<int>(std::chrono::year_month_day(today).year()));
}

class TvrubsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Because 11111 is already registered, that workbook line is neither added nor listed.
    table_fixture::Fill(folder_ / "hocalar.mdb", core::HocalarTableDef(),
                        {core::Record{{"Sicilno", "11111"},
                                      {"Unvani", "Prof.Dr."},
                                      {"Adi", "ALİ"},
                                      {"Soyadi", "VELİ"},
                                      {"VergiKimlikNo", "12345678950"},
                                      {"Kontrol", ">"}}});
    hocalar_ = table_fixture::OpenTable(folder_ / "hocalar.mdb", "Hocalar", "Soyadi");
    // Oku's results and line clicks go to checkList_.
    window_.ReportInto(checkList_);
  }

  // Opens the window modally, runs then inside it and closes it with "Çık".
  void OpenAndRun(const std::function<void()>& then, std::string budgetYear = ThisYear()) {
    // The lambda runs inside the modal loop of Open below. It then clicks "Çık", so Open returns.
    // A failed ASSERT in then only returns from then, so the window still closes.
    QTimer::singleShot(0, &window_, [&] {
      then();
      window_.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    });
    window_.Open(*hocalar_, {folder_.path().string(), budgetYear}, nullptr);
  }

  QString Text(const char* name) { return window_.findChild<QLabel*>(QString::fromUtf8(name))->text(); }
  QPushButton* Oku() { return window_.findChild<QPushButton*>(QStringLiteral("BitBtn1")); }
  QAbstractItemModel* Sheet() { return window_.findChild<QTableView*>(QStringLiteral("StringGrid1"))->model(); }

  // Members are built in declaration order, so the QApplication exists before checkList_ and
  // window_ are constructed. On destruction window_ goes before the list it reports into.
  bool app_ = (testing::App(), true);  // before the first widget
  TempFolder folder_{"borvek-tvrubs"};
  std::unique_ptr<store::Table> hocalar_;
  core::ScopedScriptedMessageBox box_;
  TFHocaDenetle checkList_;
  TVRUBS window_;
};

TEST_F(TvrubsTest, OkuAddsTheMissingLecturersAndAClickedLineLeadsToItsGridRow) {
  WriteXlsx(
      folder_ / "VRUBS2014.xlsx",
      {HeaderRow(), CourseLine("11111", "Prof.Dr.", "Ali", "Veli"), CourseLine("22222", "Doç.Dr.", "Ayşe", "Kaya"),
       CourseLine("22222", "Doç.Dr.", "Ayşe", "Kaya", "NÖ_TM"), CourseLine("33333", "Doç.", "Can", "Demir")});
  // The four lines are 11111 (registered), 22222 twice (the second with an extra "NÖ_TM"), and
  // 33333 with title "Doç.".
  std::string located;
  checkList_.locateLecturer = [&](const std::string& staff) { located = staff; };
  box_->QueueAnswer("T");
  OpenAndRun([&] {
    EXPECT_EQ(Text("Label2").toStdString(), folder_ / "VRUBS2014.xlsx");
    // Label6 shows the workbook's line count, 4, without the header.
    EXPECT_EQ(Text("Label6"), QStringLiteral("4"));
    EXPECT_FALSE(window_.findChild<QLabel*>(QStringLiteral("Label7"))->isVisible());
    ASSERT_TRUE(Oku()->isEnabled());
    // The workbook's header heads the columns; its lines are numbered from 1.
    EXPECT_EQ(Sheet()->rowCount(), 4);
    EXPECT_EQ(Sheet()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Pztesi"));
    EXPECT_EQ(Sheet()->index(1, 0).data().toString(), QStringLiteral("22222"));

    Oku()->click();
    EXPECT_EQ(Text("Label9"), QStringLiteral("1"));
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_EQ(box_->Shown()[0].message, folder_ / "VRUBS2014.xlsx" + " dosyasından 1 kişi listeye eklendi");
    EXPECT_EQ(box_->Shown()[0].title, "BİLGİ:");
    const std::vector<core::CheckListLine> expected = {
        {"22222 (2) Doç.Dr. AYŞE KAYA", "UYARI:Bu kişi yeni eklendi, düzeltme gerekir"},
        {"33333 (4) Doç. CAN DEMİR", "UYARI:Unvan geçersiz, hocalara eklenmedi"}};
    EXPECT_EQ(checkList_.Lines(), expected);
    EXPECT_TRUE(checkList_.isVisible());

    // The clerk clicks the second line: the register goes to the lecturer and
    // the grid to the line of the workbook.
    checkList_.SelectLine(1);
    checkList_.ValueListEditor1Click();
    EXPECT_EQ(located, "33333");
    // The grid goes to row 4, the line number in the clicked key "33333 (4)".
    EXPECT_EQ(window_.SelectedGridRow(), 4);
  });
  // One registered record plus 22222 gives 2.
  EXPECT_EQ(hocalar_->RecordCount(), 2);
  // With the window hidden a click moves only the register.
  checkList_.SelectLine(0);
  checkList_.ValueListEditor1Click();
  EXPECT_EQ(located, "22222");
  EXPECT_EQ(window_.SelectedGridRow(), 4);
  // The table is closed so the integrity check reads the file alone.
  hocalar_.reset();
  EXPECT_EQ(IntegrityOf(folder_ / "hocalar.mdb"), "ok");
}

TEST_F(TvrubsTest, ACorruptWorkbookLeavesOkuDisabledAndNoGrid) {
  WriteXlsx(folder_ / "VRUBS.xlsx", {HeaderRow(), CourseLine("22222", "Doç.Dr.", "Ayşe", "Kaya")});
  std::string bytes = ReadBytes(folder_ / "VRUBS.xlsx");
  // Keeping only the first third of the bytes leaves an unreadable archive.
  WriteBytes(folder_ / "VRUBS.xlsx", bytes.substr(0, bytes.size() / 3));
  OpenAndRun([&] {
    EXPECT_FALSE(Oku()->isEnabled());
    EXPECT_EQ(Sheet()->rowCount(), 0);
    EXPECT_EQ(Text("Label6"), QStringLiteral("0"));
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_EQ(box_->Shown()[0].title, "HATA:");
    EXPECT_NE(box_->Shown()[0].message.find(folder_ / "VRUBS.xlsx"), std::string::npos);
  });
  // A refused workbook adds nothing; the register keeps its one record.
  EXPECT_EQ(hocalar_->RecordCount(), 1);
}

// A pipe, or a link leading out of the working folder, under a workbook's
// name: refused before the reader is started (a pipe would hold it, and the
// window, until its time ran out), the grid empty, "Oku" disabled.
TEST_F(TvrubsTest, WhatIsNoPlainWorkbookOfTheWorkingFolderIsRefusedUnread) {
  struct CountingReader : platform::SpreadsheetReader {
    platform::SpreadsheetRead Read(const std::string& path) override {
      paths.push_back(path);
      return {{}, path + " okunmadı"};
    }
    std::vector<std::string> paths;
  };
  const auto reader = std::make_shared<CountingReader>();
  window_.reader = reader;
  const std::string outside =
      (std::filesystem::path(folder_.path()).parent_path() / (folder_.path().filename().string() + "-disari.xlsx"))
          .string();
  WriteXlsx(outside, {HeaderRow(), CourseLine("22222", "Doç.Dr.", "Ayşe", "Kaya")});
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string said;  // after the path
  };
  const std::vector<Case> cases = {
      {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       " düz bir dosya değil (bir boru); bu adda bir dosya olmalıdır."},
      {"a link out of the working folder",
       [&](const std::string& path) { std::filesystem::create_symlink(outside, path); },
       " çalışma klasörünün dışına, " + std::filesystem::canonical(outside).string() + " yoluna bağlanıyor."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder_ / "VRUBS.xls";
    c.make(path);
    box_->Clear();
    OpenAndRun([&] {
      EXPECT_FALSE(Oku()->isEnabled());
      EXPECT_EQ(Sheet()->rowCount(), 0);
      ASSERT_EQ(box_->Shown().size(), 1u);
      EXPECT_EQ(box_->Shown()[0].title, "HATA:");
      // rfind with position 0 returning 0 means the message starts with the path and the expected
      // reason.
      EXPECT_EQ(box_->Shown()[0].message.rfind(path + c.said, 0), 0u) << box_->Shown()[0].message;
    });
    std::filesystem::remove(path);
  }
  EXPECT_TRUE(reader->paths.empty());
  std::filesystem::remove(outside);
}

// A value far down or to the right of the export, where a .xls sheet does
// not reach: the window refuses the workbook naming the cell, and holds
// nothing of it. Up to IV65536 the sheet is shown whole.
TEST_F(TvrubsTest, AWorkbookReachingBeyondWhatTheWindowShowsIsRefusedNamingTheCell) {
  struct Case {
    const char* cell;
    int row;
    int column;
    bool shown;
  };
  // Cell names against zero-based row and column: XFD1048576 is (1048575, 16383). IW1 is column
  // 256, one past IV. A65537 is row 65536, one past the last row shown.
  const std::vector<Case> cases = {
      {"XFD1048576", 1048575, 16383, false},
      {"XFD131072", 131071, 16383, false},
      {"AAA100000", 99999, 702, false},
      {"A65537", 65536, 0, false},
      {"IW1", 0, 256, false},
      {"IV65536", 65535, 255, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    box_->Clear();
    const std::string path = folder_ / "VRUBS.xlsx";
    // The third argument puts the text "son" at the given zero-based cell.
    WriteXlsx(path, {HeaderRow(), CourseLine("22222", "Doç.Dr.", "Ayşe", "Kaya")}, {{c.row, c.column, "son"}});
    OpenAndRun([&] {
      if (c.shown) {
        EXPECT_EQ(box_->Shown().size(), 0u);
        // For IV65536, sheet row 0 is the header, so rows 1 to 65535 give 65535 grid rows. "son"
        // ends up in grid row 65534, column 255, and columnCount is 256.
        EXPECT_EQ(Sheet()->rowCount(), c.row);
        EXPECT_EQ(Sheet()->columnCount(), c.column + 1);
        EXPECT_EQ(Sheet()->index(c.row - 1, c.column).data().toString(), QStringLiteral("son"));
        EXPECT_EQ(Sheet()->index(0, 2).data().toString(), QStringLiteral("Ayşe"));
        return;
      }
      EXPECT_FALSE(Oku()->isEnabled());
      EXPECT_TRUE(window_.Grid().Empty());
      EXPECT_EQ(Sheet()->rowCount(), 0);
      EXPECT_EQ(Sheet()->columnCount(), 0);
      EXPECT_EQ(Text("Label6"), QStringLiteral("0"));
      ASSERT_EQ(box_->Shown().size(), 1u);
      EXPECT_EQ(box_->Shown()[0].title, "HATA:");
      EXPECT_EQ(box_->Shown()[0].message,
                path + " dosyası gösterilemez: " + c.cell +
                    " hücresinde bir değer var; program en çok IV65536 hücresine kadar (65536 satır, 256 sütun) "
                    "gösterebilir. Bu hücreyi Excel'de silip dosyayı yeniden okutunuz");
    });
  }
  // The 1.8 KB workbook of one far cell alone.
  box_->Clear();
  // A workbook with no rows at all, only the far cell, is still refused and names that cell.
  WriteXlsx(folder_ / "VRUBS.xlsx", {}, {{1048575, 16383, "1"}});
  OpenAndRun([&] {
    EXPECT_TRUE(window_.Grid().Empty());
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_NE(box_->Shown()[0].message.find(" XFD1048576 hücresinde"), std::string::npos);
  });
  EXPECT_EQ(hocalar_->RecordCount(), 1);
}

TEST_F(TvrubsTest, ANewShowingNeverKeepsTheGridOfAnEarlierFile) {
  WriteXlsx(folder_ / "VRUBS.xlsx", {HeaderRow(), CourseLine("22222", "Doç.Dr.", "Ayşe", "Kaya")});
  OpenAndRun([&] { EXPECT_EQ(Sheet()->rowCount(), 1); });
  // Five bytes of text replace the workbook that was shown before.
  WriteBytes(folder_ / "VRUBS.xlsx", "bozuk");
  OpenAndRun([&] {
    EXPECT_EQ(Sheet()->rowCount(), 0);
    EXPECT_TRUE(window_.Grid().Empty());
    EXPECT_FALSE(Oku()->isEnabled());
  });
  EXPECT_EQ(hocalar_->RecordCount(), 1);
}

TEST_F(TvrubsTest, NoWorkbookAChangedHeaderOrAnotherYearAreSaid) {
  // With no workbook in the folder the window says kVrubsNotFound and "Oku" stays disabled.
  OpenAndRun([&] {
    EXPECT_FALSE(Oku()->isEnabled());
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_EQ(box_->Shown()[0].message, core::kVrubsNotFound);
  });
  box_->Clear();
  std::vector<Value> header = HeaderRow();
  // Column 7's head no longer reads "Pztesi", so the structure check fails only when "Oku" is
  // clicked.
  header[7] = std::string("Pazartesi");
  WriteXls(folder_ / "eski.xls", {header, CourseLine("22222", "Doç.Dr.", "Ayşe", "Kaya")});
  // Dated 800 days back, the file shows Label7, while "Oku" still stays enabled.
  std::filesystem::last_write_time(folder_ / "eski.xls",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 800));
  OpenAndRun([&] {
    EXPECT_TRUE(window_.findChild<QLabel*>(QStringLiteral("Label7"))->isVisible());
    ASSERT_TRUE(Oku()->isEnabled());
    Oku()->click();
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_EQ(box_->Shown()[0].message, folder_ / "eski.xls" + " dosyasının yapısı değişmiş, okunamaz");
    EXPECT_EQ(box_->Shown()[0].title, "UYARI:");
  });
  EXPECT_EQ(hocalar_->RecordCount(), 1);
}

// The disk of the register is all but full: "Oku" says so in a "HATA:" box,
// adds nobody, and the register is exactly as it was, so the clerk can free
// some room and read the workbook again.
TEST_F(TvrubsTest, AFullDiskIsSaidAndTheRegisterStaysAsItWas) {
  std::vector<std::vector<Value>> rows = {HeaderRow()};
  // 300 lines with staff numbers 50000 to 50299, each with a distinct IdentityNumber(i) in column
  // 4.
  for (int i = 0; i < 300; ++i) {
    std::vector<Value> line = CourseLine(std::to_string(50000 + i), "Öğr.Gör.", "Ad", "Soyad" + std::to_string(i));
    line[4] = valid_numbers::IdentityNumber(static_cast<std::uint32_t>(i));
    rows.push_back(line);
  }
  WriteXlsx(folder_ / "VRUBS.xlsx", rows);
  // The register's contents are taken before the cap and compared after the window closes.
  const std::string before = table_fixture::Contents(folder_ / "hocalar.mdb");
  // The register's database is capped at 2 pages so the inserts run out of room.
  table_fixture::CapPages(*hocalar_->GetDatabase(), 2);
  OpenAndRun([&] {
    ASSERT_TRUE(Oku()->isEnabled());
    Oku()->click();
    // Label9 shows 0: nothing is counted as added, and the check list is not shown.
    EXPECT_EQ(Text("Label9"), QStringLiteral("0"));
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_EQ(box_->Shown()[0].title, "HATA:");
    EXPECT_EQ(box_->Shown()[0].message.rfind("Diskte yer kalmadı", 0), 0u) << box_->Shown()[0].message;
    EXPECT_NE(box_->Shown()[0].message.find("hocalar.mdb"), std::string::npos);
    EXPECT_FALSE(checkList_.isVisible());
  });
  EXPECT_EQ(hocalar_->RecordCount(), 1);
  hocalar_.reset();
  // The file must read exactly as before and still pass the integrity check.
  EXPECT_EQ(table_fixture::Contents(folder_ / "hocalar.mdb"), before);
  EXPECT_EQ(IntegrityOf(folder_ / "hocalar.mdb"), "ok");
}

}  // namespace
}  // namespace ui
