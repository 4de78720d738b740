// The lecturer import as the clerk reaches it: the master-data window's
// register page, "VRÜBS den oku", the import window over the window's own
// register table, and the lecturer check list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/base/schema.h"
#include "core/files/program_home.h"
#include "core/run/startup.h"
#include "core/table_fixture.h"
#include "platform/workbook_fixture.h"
#include "store/table.h"
#include "ui/ana_window.h"
#include "ui/hoca_denetle.h"
#include "ui/table_model.h"
#include "ui/vrubs_window.h"
#include "ui_test_support.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using namespace workbook_fixture;

// Each test gets a fresh program home in a temporary folder and a reset set of process-wide
// values. The program's lecturer import opener is pointed at this fixture's import window, which
// reports into this fixture's check list. TearDown puts all of this back.
class VrubsFromAnaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::App();
    // The working folder lies under the home, so the window finds the test's VRUBS.xlsx and
    // hocalar.mdb there; the first test checks both paths.
    root_ = testing::MakeTempFolder("borvek-vrubs-ana");
    home_ = root_ + "/.local/share/borvek2000";
    work_ = home_ + "/fbe";
    ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
    savedValues_ = core::SharedValues();
    core::SharedValues() = core::ProcessValues{};
    core::SharedValues().WorkFolder = work_;
    core::SharedValues().WorkDatabase = "test.mdb";
    // This must come after the work folder and database name are set just above, because it is
    // given SharedValues and expected to return 0.
    ASSERT_EQ(core::OpenWorkingDatabase(core::MainTables(), core::SharedValues(), home_), 0);
    list_ = std::make_unique<TFHocaDenetle>();
    import_ = std::make_unique<TVRUBS>();
    // Without this link "Oku" would report nowhere, and the first test reads its lines from list_.
    import_->ReportInto(*list_);
    // Kept so TearDown can restore it; otherwise a later caller would run a lambda holding this
    // destroyed fixture.
    savedOpener_ = TFAna::DefaultLecturerImportOpener();
    // As the program sets it at start.
    TFAna::DefaultLecturerImportOpener() = [this](store::Table& hocalar, const std::string& workFolder,
                                                  const std::string& budgetYear, QWidget* owner) {
      import_->Open(hocalar, {workFolder, budgetYear}, owner);
    };
  }
  void TearDown() override {
    // The order matters: the window goes first, then the import before the list it reports into.
    // The tables are closed and the values restored before remove_all deletes the folder they
    // used.
    window_.reset();
    import_.reset();
    list_.reset();
    TFAna::DefaultLecturerImportOpener() = savedOpener_;
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    core::SharedValues() = savedValues_;
    fs::remove_all(root_);
  }

  std::string root_, home_, work_;
  // Queued answers go, in order, to the boxes the code shows; Shown() records what was shown.
  core::ScopedScriptedMessageBox box_;
  core::ProcessValues savedValues_;
  TFAna::LecturerImportOpener savedOpener_;
  std::unique_ptr<TFHocaDenetle> list_;
  std::unique_ptr<TVRUBS> import_;
  std::unique_ptr<TFAna> window_;
};

TEST_F(VrubsFromAnaTest, TheRegisterPageImportsTheMissingLecturersIntoItsTable) {
  WriteXlsx(work_ + "/VRUBS.xlsx",
            {HeaderRow(), CourseLine("22222", "Doç.Dr.", "Ayşe", "Kaya"), CourseLine("33333", "Doç.", "Can", "Demir"),
             CourseLine("44444", "Öğr.Gör.", "Eda", "Şen")});
  window_ = std::make_unique<TFAna>(home_);
  window_->show();
  // Page 4 is the register page; the import is reached from there.
  window_->SetActivePage(4);
  for (QRadioButton* radio :
       window_->findChild<QWidget*>(QStringLiteral("RadioGroupVeriGirisi"))->findChildren<QRadioButton*>()) {
    if (radio->text() == QString::fromUtf8("Açık")) radio->click();
  }
  // The data-entry switch must be on "Açık" before "BitBtnVrubs" is clicked.
  ASSERT_TRUE(window_->DataEntryOpen());
  // Boxes shown while the window opened are dropped, so the two queued answers reach the import.
  box_->Clear();
  box_->QueueAnswer("E");  // read the workbook
  box_->QueueAnswer("T");  // the count of lecturers added
  bool ran = false;
  QTimer::singleShot(0, import_.get(), [&] {
    ran = true;
    EXPECT_TRUE(import_->isVisible());
    EXPECT_EQ(import_->WorkbookPath(), work_ + "/VRUBS.xlsx");
    import_->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    ASSERT_EQ(list_->Lines().size(), 3u);
    EXPECT_EQ(list_->Lines()[1].key, "33333 (2) Doç. CAN DEMİR");
    // A click on the line goes to the workbook's line 2 while the import shows.
    list_->SelectLine(1);
    list_->ValueListEditor1Click();
    EXPECT_EQ(import_->SelectedGridRow(), 2);
    import_->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  });
  window_->findChild<QPushButton*>(QStringLiteral("BitBtnVrubs"))->click();
  ASSERT_TRUE(ran);
  // Afterwards the register holds two records. 44444 is among them, marked with the warning that
  // it was just added.
  EXPECT_EQ(window_->Table1().RecordCount(), 2);
  EXPECT_TRUE(window_->Table1().Locate("Sicilno", "44444"));
  EXPECT_EQ(window_->Table1().Text("Adi"), "EDA");
  EXPECT_EQ(window_->Table1().Text("Kontrol"), "UYARI:Bu kişi yeni eklendi, düzeltme gerekir");
  EXPECT_TRUE(list_->isVisible());
  // Made at start, the import window outlives the master-data window.
  EXPECT_EQ(import_->parentWidget(), nullptr);
  // The register file must still pass the integrity check once the import has written to it.
  EXPECT_EQ(table_fixture::IntegrityOf(work_ + "/hocalar.mdb"), "ok");
}

// The import appends the lecturers it adds; the register then shows them in the order its
// "Sırala" switch says, among those registered before, not at the end in the workbook's order.
TEST_F(VrubsFromAnaTest, TheRegisterKeepsTheOrderItsSwitchShowsAfterTheImport) {
  // The register is replaced by one lecturer, 10004 BAYRAK, so the three added lecturers must fall
  // around him.
  fs::remove(work_ + "/hocalar.mdb");
  table_fixture::Fill(work_ + "/hocalar.mdb", core::HocalarTableDef(),
                      {{{"Sicilno", "10004"},
                        {"Unvani", "Doç.Dr."},
                        {"Adi", "EDA"},
                        {"Soyadi", "BAYRAK"},
                        {"Banno", "TR"},
                        {"Kontrol", ">"}}});
  WriteXlsx(work_ + "/VRUBS.xlsx",
            {HeaderRow(), CourseLine("10003", "Öğr.Gör.", "Can", "Çelik"),
             CourseLine("10001", "Prof.Dr.", "Ali", "Zeytin"), CourseLine("10002", "Doç.Dr.", "Ayşe", "Aksoy")});
  struct Case {
    const char* order;  // the switch's item the clerk leaves on
    std::vector<std::string> surnames;
  };
  // Worked order by surname: AKSOY, BAYRAK, ÇELİK, ZEYTİN (Ç sorts after C). By staff number:
  // 10001 ZEYTİN, 10002 AKSOY, 10003 ÇELİK, 10004 BAYRAK.
  const Case cases[] = {
      {"Soyada göre", {"AKSOY", "BAYRAK", "ÇELİK", "ZEYTİN"}},
      {"Sicile göre", {"ZEYTİN", "AKSOY", "ÇELİK", "BAYRAK"}},
  };
  // A copy of the one-record register is kept aside. Each case first drops the window and copies
  // it back, so both cases start from the same register.
  const std::string registered = work_ + "/hocalar.registered";
  fs::copy_file(work_ + "/hocalar.mdb", registered);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    window_.reset();
    fs::copy_file(registered, work_ + "/hocalar.mdb", fs::copy_options::overwrite_existing);
    window_ = std::make_unique<TFAna>(home_);
    window_->show();
    window_->SetActivePage(4);
    // If no radio has the text, the helper records a failure and returns null.
    const auto radio = [&](const char* group, const char* text) {
      for (QRadioButton* r : window_->findChild<QWidget*>(QString::fromUtf8(group))->findChildren<QRadioButton*>()) {
        if (r->text() == QString::fromUtf8(text)) return r;
      }
      ADD_FAILURE() << text;
      return static_cast<QRadioButton*>(nullptr);
    };
    QTest::mouseClick(radio("RadioGroupVeriGirisi", "Açık"), Qt::LeftButton);
    QTest::mouseClick(radio("RadioGroupSirala", c.order), Qt::LeftButton);
    box_->Clear();
    box_->QueueAnswer("E");  // read the workbook
    QTimer::singleShot(0, import_.get(), [&] {
      QTest::mouseClick(import_->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);  // "Oku"
      QTest::mouseClick(import_->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);  // "Çık"
    });
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("BitBtnVrubs")), Qt::LeftButton);
    // The switch must still show the item the clerk left it on after the import.
    EXPECT_TRUE(radio("RadioGroupSirala", c.order)->isChecked());
    auto* grid = window_->findChild<TableGrid*>(QStringLiteral("DBGrid1"));
    TableModel* model = grid->Model();
    std::vector<std::string> shown;
    // The surnames are read from the grid's model in display order.
    for (int row = 0; row < model->rowCount(); ++row) {
      shown.push_back(
          model->data(model->index(row, model->ColumnOf("Soyadi")), Qt::DisplayRole).toString().toStdString());
    }
    EXPECT_EQ(shown, c.surnames);
  }
}

}  // namespace
}  // namespace ui
