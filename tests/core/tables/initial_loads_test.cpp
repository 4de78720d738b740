/*
 * Tests how row order keys are made and names the cells of the initial loads. NewRowOrderKey takes
 * all keys of a table, a placement and the current row's key. It returns the new row's key, or
 * nullopt when no distinct key fits. A second test inserts again and again at one place until the
 * keys run out, and checks every key on the way. The last tests pin the weekly and daily cell
 * names with their ranges. They also show that CopyRegisterIdentity brings the register's identity
 * fields onto a row and leaves the row's own cells alone.
 */
#include "core/tables/initial_loads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/base/lecturer_rules.h"
#include "core/base/record.h"

namespace core {
namespace {

TEST(OrderKey, NewRowKeyFromTheKeysOfTheTable) {
  struct Case {
    const char* what;
    std::vector<double> keys;
    RowPlacement placement;
    std::optional<double> current;
    std::optional<double> key;
  };
  // Worked cases: appending takes the largest key plus one, so the maximum of 3, 10, 2.5 and 1,
  // which is 10, gives 11. Inserting takes the midpoint between the current key and the next
  // smaller one, so before 2.5 in 1, 2, 2.5, 3 gives (2 + 2.5) / 2 = 2.25. It takes half the key
  // when nothing is smaller, so 1 gives 0.5. A shared current key, a first key of 0 or less, or a
  // midpoint that equals a neighbour yields nullopt.
  const Case cases[] = {
      {"first row of an empty table", {}, RowPlacement::Append, std::nullopt, 1.0},
      {"first row of an empty table, inserted", {}, RowPlacement::InsertBefore, std::nullopt, 1.0},
      {"append after 1, 2, 3", {1, 2, 3}, RowPlacement::Append, 2.0, 4.0},
      // The largest key, whatever order the table shows and whichever row is current.
      {"append to keys in another order", {3, 10, 2.5, 1}, RowPlacement::Append, 1.0, 11.0},
      {"insert before 3 after 2", {1, 2, 3}, RowPlacement::InsertBefore, 3.0, 2.5},
      {"insert before the first row", {1, 2, 3}, RowPlacement::InsertBefore, 1.0, 0.5},
      {"insert before the first row listed last", {3, 2, 1}, RowPlacement::InsertBefore, 1.0, 0.5},
      {"insert before 2.5 after 2", {1, 2, 2.5, 3}, RowPlacement::InsertBefore, 2.5, 2.25},
      // A first row with key 0 has no room before it.
      {"first row with key 0", {0, 1}, RowPlacement::InsertBefore, 0.0, std::nullopt},
      {"first row with a negative key", {-4, 1}, RowPlacement::InsertBefore, -4.0, std::nullopt},
      {"current key shared", {1, 2, 2, 3}, RowPlacement::InsertBefore, 2.0, std::nullopt},
      {"gap halved away",
       {1.0, std::nextafter(1.0, 2.0)},
       RowPlacement::InsertBefore,
       std::nextafter(1.0, 2.0),
       std::nullopt},
      // The midpoint 1.000000000000005 exists as a number, yet its text of 15
      // digits reads back as one of its neighbours.
      {"midpoint lost in the key's text",
       {1.0, 1.00000000000001},
       RowPlacement::InsertBefore,
       1.00000000000001,
       std::nullopt},
      {"midpoint kept in the key's text",
       {1.0, 1.0000000000001},
       RowPlacement::InsertBefore,
       1.0000000000001,
       1.00000000000005},
      // Beyond 2^53 one more is the same number.
      {"largest key + 1 is the largest key", {1.0, 9007199254740992.0}, RowPlacement::Append, 1.0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NewRowOrderKey(c.keys, c.placement, c.current), c.key);
  }
}

TEST(OrderKey, RepeatedInsertionAtOnePlaceEndsInARenumberingNotASharedKey) {
  std::vector<double> keys = {1, 2};
  int inserted = 0;
  // Each pass inserts before 2 again, so the gap down to 1 halves each time: 1.5, 1.25, 1.125 and
  // so on. The loop ends only when NewRowOrderKey refuses.
  for (;;) {
    const auto key = NewRowOrderKey(keys, RowPlacement::InsertBefore, 2.0);
    if (!key) break;
    // Every key found lies strictly between its neighbours.
    ASSERT_GT(*key, 1.0);
    ASSERT_LT(*key, 2.0);
    ASSERT_EQ(std::count(keys.begin(), keys.end(), *key), 0);
    // The key survives a trip through the 15-digit text a row is read as.
    char text[64];
    // The key is written in general format with 15 significant digits, the precision of the text a
    // row is read back from. It is then parsed again, and equality shows the key is not lost in
    // that text.
    const auto end = std::to_chars(text, text + sizeof text, *key, std::chars_format::general, 15).ptr;
    double back = 0;
    std::from_chars(text, end, back);
    ASSERT_EQ(back, *key);
    keys.push_back(*key);
    ++inserted;
  }
  // Halving a gap of 1 reaches what 15 digits can still tell apart, about 1e-14, after roughly 47
  // steps. The bounds bracket that count.
  EXPECT_GT(inserted, 40);
  EXPECT_LT(inserted, 60);
}

TEST(InitialLoadFields, NamesOfTheWeeklyAndDailyCells) {
  EXPECT_EQ(WeeklyTheoryField(1), "T01");
  EXPECT_EQ(WeeklyOtherField(7), "D07");
  EXPECT_EQ(DailyTheoryField(1), "T1");
  EXPECT_EQ(DailyOtherField(31), "D31");
  EXPECT_THROW(WeeklyTheoryField(8), std::out_of_range);
  EXPECT_THROW(DailyOtherField(0), std::out_of_range);
  EXPECT_THROW(DailyTheoryField(32), std::out_of_range);
}

TEST(InitialLoadFields, IdentityComesFromTheRegister) {
  const Record hoca{{"Sicilno", "12345"},
                    {"Adi", "ALİ"},
                    {"Soyadi", "VELİ"},
                    {"Unvani", "Doç.Dr."},
                    {"VergiKimlikNo", "12345678950"},
                    {"Banno", "TR410006100000012345678901"},
                    {"Bankano", "1234-5678901"},
                    {"Neredengeliyor", "ŞddÜ"},
                    {"iseBaslamaTarihi", "01.09.2010"},
                    {"Kontrol", "HATA:x"}};
  // The row starts with a load cell and its own Kontrol. Both must survive the copy, so the
  // register's Kontrol is not carried over. The register's Neredengeliyor arrives under the row's
  // spelling NeredenGeliyor.
  Record row{{"T01", "2+1"}, {"Kontrol", ">"}};
  CopyRegisterIdentity(hoca, row);
  EXPECT_EQ(row.Get("NeredenGeliyor"), "ŞddÜ");
  EXPECT_EQ(row.Get("Bankano"), "1234-5678901");
  EXPECT_EQ(row.Get("iseBaslamaTarihi"), "01.09.2010");
  EXPECT_EQ(row.Get("T01"), "2+1");
  EXPECT_EQ(row.Get("Kontrol"), ">");
  EXPECT_FALSE(row.Has("Neredengeliyor"));
}

}  // namespace
}  // namespace core
