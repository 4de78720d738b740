#include "ui/vrbs_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"
#include "platform/workbook_fixture.h"
#include "store/table.h"
#include "ui_test_support.h"

namespace ui {
namespace {

using namespace workbook_fixture;
using table_fixture::IntegrityOf;
using test_folder::TempFolder;

// What the initial-loads window offers the import, kept by the test.
class LoadsWindowStandIn : public InitialLoadImportTarget {
 public:
  // Opens the register and initial-loads tables from the files SetUp filled, and fixes the master
  // record and workbook path the window reads back.
  LoadsWindowStandIn(const std::string& folder, std::string workbook) : workbook_(std::move(workbook)) {
    loads_ = table_fixture::OpenTable(folder + "/test.mdb", "ilkyükler", "Sirano");
    register_ = table_fixture::OpenTable(folder + "/hocalar.mdb", "Hocalar", "Soyadi");
    master_ = core::Record{{"Ogretimturu", "Normal Öğretim"}, {"Butceyili", "2014"}};
  }
  store::Table& InitialLoads() override { return *loads_; }
  store::Table& Register() override { return *register_; }
  const core::Record& MasterData() const override { return master_; }
  const std::string& WorkbookPath() const override { return workbook_; }
  // Logged so the test can check the order of ClearProblems, Reload and ShowProblems.
  void ClearProblems() override {
    problems.clear();
    calls.push_back("ClearProblems");
  }
  // Keeps every problem and always accepts it.
  bool AddProblem(const std::string& key, const std::string& message) override {
    problems.push_back({key, message});
    return true;
  }
  void ShowProblems() override { calls.push_back("ShowProblems"); }
  void SelectLecturer(const std::string&) override {}
  // Refreshes the loads table so RecordCount and the field reads after the import see what the
  // window wrote.
  void Reload() override {
    loads_->Refresh();
    calls.push_back("Reload");
  }
  bool Showing() const override { return true; }

  std::vector<core::CheckListLine> problems;
  std::vector<std::string> calls;
  // Public so a test can reset loads_ and close the table before checking the file's integrity.
  std::unique_ptr<store::Table> loads_, register_;

 private:
  core::Record master_;
  std::string workbook_;
};

// Builds one workbook row: staff number, title, names, an 11-digit number, code and name, then
// exactly seven hour cells. Shorter lists are padded with zeros and longer ones cut, and each zero
// becomes an empty text cell; {2,0,0,0,0,3} gives 2, four empties, 3 and one more empty.
std::vector<Value> CourseLine(const std::string& staff, const std::string& code, std::vector<double> hours) {
  std::vector<Value> line = {staff, std::string("Prof.Dr."), std::string("Ali"), std::string("Veli"), N(12345678950.0),
                             code,  std::string("Ders")};
  hours.resize(7);
  for (double h : hours) line.push_back(h == 0 ? Value(std::string()) : Value(h));
  return line;
}

class TvrbsTest : public ::testing::Test {
 protected:
  // Register 11111 is complete with a bank number and Kontrol ">", while 22222 carries Kontrol
  // "HATA:IBAN", which the import reports as a problem. The loads table starts empty.
  void SetUp() override {
    table_fixture::Fill(folder_ / "hocalar.mdb", core::HocalarTableDef(),
                        {core::Record{{"Sicilno", "11111"},
                                      {"Unvani", "Prof.Dr."},
                                      {"Adi", "ALİ"},
                                      {"Soyadi", "VELİ"},
                                      {"Banno", "TR340001000000000001234567"},
                                      {"Neredengeliyor", "Fi"},
                                      {"Kontrol", ">"}},
                         core::Record{{"Sicilno", "22222"},
                                      {"Unvani", "Doç.Dr."},
                                      {"Adi", "AYŞE"},
                                      {"Soyadi", "KAYA"},
                                      {"Kontrol", "HATA:IBAN"}}});
    table_fixture::Fill(folder_ / "test.mdb", core::IlkyuklerTableDef(), {});
  }

  // The timer fires only once an event loop runs, that is while Open is showing the window. The
  // callback runs the test's checks and then presses BitBtn2.
  void OpenAndRun(LoadsWindowStandIn& target, const std::function<void()>& then) {
    QTimer::singleShot(0, &window_, [&] {
      then();
      window_.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    });
    window_.Open(target, nullptr);
  }
  QPushButton* Oku() { return window_.findChild<QPushButton*>(QStringLiteral("BitBtn1")); }

  // Members are built in declaration order, so this runs App() before the TVRBS widget below is
  // constructed.
  bool app_ = (testing::App(), true);  // before the first widget
  TempFolder folder_{"borvek-tvrbs"};
  core::ScopedScriptedMessageBox box_;
  TVRBS window_;
};

// Label6 shows the four lines read. Only two records are written, because 33333 is not in the
// register and the two 11111 lines go into one record: T01 holds "2+1" and T06 holds 5, that is
// 3+2. 22222 is still imported but is listed as a problem.
TEST_F(TvrbsTest, OkuFillsAnEmptyListAndReportsIntoTheLoadsWindow) {
  const std::string workbook = folder_ / "VRUBS.xls";
  WriteXls(workbook, {HeaderRow(), CourseLine("11111", "NÖ_T", {2, 0, 0, 0, 0, 3}),
                      CourseLine("11111", "NÖ_TM", {1, 0, 0, 0, 0, 2}), CourseLine("22222", "NÖ_P", {0, 4}),
                      CourseLine("33333", "NÖ_T", {2})});
  LoadsWindowStandIn target(folder_.path().string(), workbook);
  box_->QueueAnswer("T");
  OpenAndRun(target, [&] {
    EXPECT_EQ(window_.WorkbookPath(), workbook);
    EXPECT_EQ(window_.findChild<QLabel*>(QStringLiteral("Label6"))->text(), QStringLiteral("4"));
    ASSERT_TRUE(Oku()->isEnabled());
    Oku()->click();
    EXPECT_EQ(window_.findChild<QLabel*>(QStringLiteral("Label9"))->text(), QStringLiteral("2"));
  });
  EXPECT_EQ(target.calls, (std::vector<std::string>{"ClearProblems", "Reload", "ShowProblems"}));
  const std::vector<core::CheckListLine> expected = {
      {"22222 AYŞE KAYA", "HATA:Borvek2000 deki Kimlik no, IBAN,... gibi bilgileri hatalı."}};
  EXPECT_EQ(target.problems, expected);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].message, core::kInitialLoadImportProblems);
  EXPECT_EQ(box_->Shown()[0].title, "HATA:");

  store::Table& loads = target.InitialLoads();
  ASSERT_EQ(loads.RecordCount(), 2);
  loads.First();
  EXPECT_EQ(loads.Text("Sicilno"), "11111");
  EXPECT_EQ(loads.Text("T01"), "2+1");
  EXPECT_EQ(loads.Text("T06"), "5");
  // The bank number is cut from register 11111's IBAN.
  EXPECT_EQ(loads.Text("Bankano"), "0000-1234567");
  EXPECT_EQ(loads.Text("Kontrol"), "VRBSden");
  loads.Next();
  EXPECT_EQ(loads.Text("Sicilno"), "22222");
  EXPECT_EQ(loads.Text("D02"), "4");
  // Closes the table before the integrity check opens the file.
  target.loads_.reset();
  EXPECT_EQ(IntegrityOf(folder_ / "test.mdb"), "ok");
}

TEST_F(TvrbsTest, ACorruptWorkbookLeavesOkuDisabledAndTheListEmpty) {
  const std::string workbook = folder_ / "VRUBS.xls";
  // A short header and 2000 filler bytes give a file that cannot be read as a workbook.
  WriteBytes(workbook, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(2000, 'x'));
  LoadsWindowStandIn target(folder_.path().string(), workbook);
  OpenAndRun(target, [&] {
    EXPECT_FALSE(Oku()->isEnabled());
    EXPECT_TRUE(window_.Grid().Empty());
    Oku()->click();  // a disabled button does nothing
  });
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_NE(box_->Shown()[0].message.find(workbook), std::string::npos);
  // The import never reached the target: no callback was made and no record was written.
  EXPECT_TRUE(target.calls.empty());
  EXPECT_EQ(target.InitialLoads().RecordCount(), 0);
}

// The initial-load import refuses a workbook with a value far from the
// export as the lecturer import does, naming the cell, and reads nothing.
TEST_F(TvrbsTest, AWorkbookWithAFarCellIsRefusedNamingTheCell) {
  // The cell name with the zero-based row and column the writer gets, one less than the name's
  // numbers: XFD1048576 is row 1048575 and column 16383, and AAA, column 703, is 702.
  struct Case {
    const char* cell;
    int row;
    int column;
  };
  for (const Case& c :
       std::vector<Case>{{"XFD1048576", 1048575, 16383}, {"XFD131072", 131071, 16383}, {"AAA100000", 99999, 702}}) {
    SCOPED_TRACE(c.cell);
    box_->Clear();
    const std::string workbook = folder_ / "VRUBS.xlsx";
    WriteXlsx(workbook, {HeaderRow(), CourseLine("11111", "NÖ_T", {2})}, {{c.row, c.column, "son"}});
    LoadsWindowStandIn target(folder_.path().string(), workbook);
    OpenAndRun(target, [&] {
      EXPECT_FALSE(Oku()->isEnabled());
      EXPECT_TRUE(window_.Grid().Empty());
      EXPECT_EQ(window_.findChild<QTableView*>(QStringLiteral("StringGrid1"))->model()->rowCount(), 0);
      ASSERT_EQ(box_->Shown().size(), 1u);
      EXPECT_EQ(box_->Shown()[0].title, "HATA:");
      // rfind from position 0 checks that the message starts with the workbook path, the refusal
      // text and the cell name.
      EXPECT_EQ(box_->Shown()[0].message.rfind(workbook + " dosyası gösterilemez: " + c.cell + " hücresinde", 0), 0u)
          << box_->Shown()[0].message;
    });
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(target.InitialLoads().RecordCount(), 0);
  }
}

}  // namespace
}  // namespace ui
