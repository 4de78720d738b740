#include "core/base/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/schema.h"
#include "store/table.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"

namespace core {
namespace {

// A field name remembers where it found its field last; rows of other shapes
// (a register row beside a lecturer row, a row built by hand) must each still
// give their own text.
TEST(Record, AFieldNameReadsEachRowWhateverItsShape) {
  const FieldName adi("Adi");
  const Record lecturer{{"Sicilno", "10001"}, {"Adi", "ALİ"}, {"Soyadi", "VELİ"}};
  const Record registered{{"Kontrol", ">"}, {"Soyadi", "KAYA"}, {"Adi", "AYŞE"}};
  const Record nameless{{"Sicilno", "10003"}};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(lecturer.Get(adi), "ALİ");
    EXPECT_EQ(registered.Get(adi), "AYŞE");
    EXPECT_EQ(nameless.Get(adi), "");
    EXPECT_FALSE(nameless.Has("Adi"));
  }
}

// Rows read from one table share their field names; a field one of them
// gains, through a name or a field name, belongs to that row alone, and a
// copy keeps what it held when it was made.
TEST(Record, AFieldAddedToOneRowStaysWithThatRow) {
  test_folder::TempFolder folder("borvek-record");
  const std::string path = folder / "hocalar.mdb";
  table_fixture::Fill(path, HocalarTableDef(),
                      {Record{{"Sicilno", "10001"}, {"Adi", "ALİ"}}, Record{{"Sicilno", "10002"}, {"Adi", "CAN"}}});
  auto table = table_fixture::OpenTable(path, "Hocalar", "Sicilno");
  std::vector<Record> rows;
  for (table->First(); !table->Eof(); table->Next()) rows.push_back(Record::FromTable(*table));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].Layout(), rows[1].Layout());

  const FieldName gelen("Gelen");
  const FieldName adi("Adi");
  const Record before = rows[0];
  rows[0].Set(gelen, "Fi");
  rows[0].Set(adi, "VELİ");
  EXPECT_EQ(rows[0].Get("Gelen"), "Fi");
  EXPECT_EQ(rows[0].Get(gelen), "Fi");
  EXPECT_EQ(rows[0].Get(adi), "VELİ");
  EXPECT_FALSE(rows[1].Has("Gelen"));
  EXPECT_EQ(rows[1].Get(gelen), "");
  EXPECT_EQ(rows[1].Get(adi), "CAN");
  EXPECT_FALSE(before.Has("Gelen"));
  EXPECT_EQ(before.Get(adi), "ALİ");

  // A row built by hand gains the field in place; the field name that missed
  // it before finds it now.
  Record byHand{{"Sicilno", "10003"}};
  EXPECT_EQ(byHand.Get(gelen), "");
  byHand.Set("Gelen", "D");
  EXPECT_EQ(byHand.Get(gelen), "D");
  const Record copy = byHand;
  byHand.Set("Soyadi", "ER");
  EXPECT_FALSE(copy.Has("Soyadi"));
  EXPECT_EQ(copy.Get(gelen), "D");
  EXPECT_EQ(copy.Fields(), (Record::FieldList{{"Gelen", "D"}, {"Sicilno", "10003"}}));
}

}  // namespace
}  // namespace core
