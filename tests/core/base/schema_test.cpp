/*
 * Tests the definition of the master data table "anaveriler" and the creation of a startup
 * database file that holds it. The first test rebuilds the expected field list in schema order, as
 * name:width for text fields or name:B for booleans, and compares it whole. The fixture gives each
 * test its own fresh temporary folder. The database tests then open the created file through
 * store::Table to check its single seeded record, and check that creation refuses a file that
 * already exists.
 */
#include "core/base/schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace core {
namespace {

TEST(AnaveriSchema, ListsEveryFieldInOrderWithItsWidth) {
  const store::TableDef def = AnaveriTableDef();
  EXPECT_EQ(def.name, "anaveriler");
  // The expected list follows the schema's order: these fixed fields, then the holiday pairs, then
  // the remaining fields, then the Dilim and Yuzde fields and the search field. Any reordering of
  // the definition fails the final comparison.
  std::vector<std::string> expected = {"Disk:2",
                                       "Yol:80",
                                       "Veritabani:80",
                                       "Universiteadi:40",
                                       "Fakulteadi:40",
                                       "Ogretimyili:25",
                                       "Donemi:20",
                                       "Itaamiri:40",
                                       "Tahakkuksefi:40",
                                       "Fakultesekreteri:40",
                                       "Muhasebebirimininadi:25",
                                       "Muhasebebirimininkodu:5",
                                       "Harcamabirimininkodu:7",
                                       "Gun:2",
                                       "Ay:2",
                                       "Yil:4",
                                       "Tarih:10",
                                       "Gunadi:10",
                                       "Aitolduguay:2",
                                       "Butceyili:4"};
  // Pairs 6 through 13 each add two fields, suffix 1 then 2. That makes eight pairs and 16 names,
  // from Tatiller61 and Tatiller62 up to Tatiller132, all 10 wide.
  for (int pair = 6; pair <= 13; ++pair) {
    expected.push_back("Tatiller" + std::to_string(pair) + "1:10");
    expected.push_back("Tatiller" + std::to_string(pair) + "2:10");
  }
  for (const char* f : {"Memurkatsayisi:12",
                        "Damgavergisi:12",
                        "Bankaadi:15",
                        "Bankasubeadi:15",
                        "Banno:26",
                        "Bankasubekodu:20",
                        "Ogretimturu:15",
                        "Normal:B",
                        "Ikinci:B",
                        "Yazokulu:B",
                        "Carp11:4",
                        "Carp12:4",
                        "Carp13:4",
                        "Fi:B",
                        "Udf:B",
                        "Sidu:B",
                        "Sddu:B",
                        "D:B",
                        "Carp21:4",
                        "Carp22:4",
                        "Carp23:4",
                        "Carp24:4",
                        "Carp25:4",
                        "YukTuru:5",
                        "Zam:5",
                        "Gostergeprof:5",
                        "Gostergedoc:5",
                        "GostergeYrdDoc:5",
                        "Gostergeogrgor:5",
                        "Gostergeokutman:5",
                        "GostergeSinav:5"}) {
    expected.push_back(f);
  }
  // All six Dilim fields of width 15 come before all six Yuzde fields of width 2, not interleaved.
  for (int i = 1; i <= 6; ++i) expected.push_back("Dilim" + std::to_string(i) + ":15");
  for (int i = 1; i <= 6; ++i) expected.push_back("Yuzde" + std::to_string(i) + ":2");
  expected.push_back("ArananSoyadi:20");

  // Every field must be Boolean or Text. A Boolean's width is not compared, a Text field's width
  // is folded into its entry, and any other type is reported with the field's name.
  std::vector<std::string> actual;
  for (const auto& f : def.fields) {
    if (f.type == store::FieldType::Boolean) {
      actual.push_back(f.name + ":B");
    } else {
      EXPECT_EQ(f.type, store::FieldType::Text) << f.name;
      actual.push_back(f.name + ":" + std::to_string(f.width));
    }
  }
  EXPECT_EQ(actual, expected);
}

class StartupDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name, so two tests of one run
    // never share a folder. Removing it first clears anything an earlier run with the same seed
    // left behind.
    folder_ = std::filesystem::temp_directory_path() /
              ("borvek-schema-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(StartupDatabase, HoldsTheMasterDataTableWithOneEmptyRecord) {
  const std::string path = (folder_ / "bos.mdb").string();
  // The created file must open as a table named anaveriler holding exactly one record. Its holiday
  // fields hold the zero date, YukTuru, Ogretimturu and the Normal/Ikinci flags hold their
  // defaults, and the two path fields are empty.
  CreateEmptyStartupDatabase(path);
  store::Table table;
  table.SetConnectionString(path);
  table.SetTableName("anaveriler");
  table.Open();
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.Text("Tatiller61"), "00.00.0000");
  EXPECT_EQ(table.Text("Tatiller132"), "00.00.0000");
  EXPECT_EQ(table.Text("YukTuru"), "Ders");
  EXPECT_EQ(table.Text("Ogretimturu"), "Normal Öğretim");
  EXPECT_TRUE(table.AsBoolean("Normal"));
  EXPECT_FALSE(table.AsBoolean("Ikinci"));
  EXPECT_EQ(table.Text("Yol"), "");
  EXPECT_EQ(table.Text("Veritabani"), "");
  // The opened table and AnaveriTableDef must agree in the number of fields, so the file carries
  // every defined column.
  EXPECT_EQ(table.Fields().size(), AnaveriTableDef().fields.size());
  // Only the finished file is left in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(StartupDatabase, NeverOverwritesAnExistingFile) {
  const std::string path = (folder_ / "bos.mdb").string();
  CreateEmptyStartupDatabase(path);
  {
    store::Table table;
    table.SetConnectionString(path);
    table.SetTableName("anaveriler");
    table.Open();
    table.Edit();
    table.SetText("Yol", "/home/katip/fbe");
    table.Post();
  }
  // The second call must throw and must leave the edited record in place, which the reopened table
  // below then reads.
  EXPECT_ANY_THROW(CreateEmptyStartupDatabase(path));
  store::Table table;
  table.SetConnectionString(path);
  table.SetTableName("anaveriler");
  table.Open();
  EXPECT_EQ(table.Text("Yol"), "/home/katip/fbe");
  // "Bos.mdb" and "bos.mdb" name one file.
  EXPECT_ANY_THROW(CreateEmptyStartupDatabase((folder_ / "BOS.mdb").string()));
}

}  // namespace
}  // namespace core
