/*
 * Tests the check-list helpers, which work on lines pairing a record key with a message. Counting
 * and hints split the message at its first colon, the key helpers split the key at its first
 * blank, and the printout puts a heading above one line per record.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/check_list.h"

namespace {

// Only a word that matches HATA or UYARI exactly, in capitals, counts. It may stand before the
// first colon or make up the whole text, as line "6 F" shows. "hata:", "HATALI:" and a HATA after
// the colon do not count, and the empty text counts as neither.
TEST(CheckList, CountsByTheWordBeforeTheColon) {
  const std::vector<core::CheckListLine> lines = {
      {"1 A", "HATA:Kimlik no"},      {"2 B", "UYARI:Başlama tarihi"},
      {"3 C", "HATA: IBAN"},          {"4 D", "hata:küçük harf"},
      {"5 E", "HATALI:değil"},        {"6 F", "UYARI"},
      {"7 G", "Bir not: HATA değil"}, {"8 H", ""},
  };
  const core::CheckListCounts counts = core::CountCheckListLines(lines);
  EXPECT_EQ(counts.errors, 2);
  EXPECT_EQ(counts.warnings, 2);
}

// The hint is the key, a separator (one blank unless given), and everything after the first colon.
// With no colon the hint is just the key and the separator. A later colon, as in "Matrah: sıfır",
// stays in the text.
TEST(CheckList, HintIsTheKeyAndTheTextAfterTheColon) {
  EXPECT_EQ(core::CheckListHint({"12345 Ali VELİ", "HATA:Kimlik no 11 hane olmalı"}),
            "12345 Ali VELİ Kimlik no 11 hane olmalı");
  EXPECT_EQ(core::CheckListHint({"12345 Ali VELİ", "iki nokta yok"}), "12345 Ali VELİ ");
  EXPECT_EQ(core::CheckListHint({"12345 Ali VELİ", "UYARI:Matrah: sıfır"}, "  "), "12345 Ali VELİ  Matrah: sıfır");
}

// The staff number is the key up to its first blank, so a leading blank gives "". A row comes only
// from digits closed by ")" that fit an int. The order key is the part before a dash in the staff
// number, or else the whole key.
TEST(CheckList, KeysLeadToTheirRecords) {
  struct Case {
    std::string key;
    std::string staff;
    std::optional<int> importRow;
    std::string orderKey;
  };
  const Case cases[] = {
      {"12345 Ali VELİ", "12345", std::nullopt, "12345 Ali VELİ"},
      {"12345 (7) Prof. Ali VELİ", "12345", 7, "12345 (7) Prof. Ali VELİ"},
      {"3-12345 Ali VELİ", "3-12345", std::nullopt, "3"},
      {"12.5-12345 Ayşe KAYA", "12.5-12345", std::nullopt, "12.5"},
      {" boşlukla", "", std::nullopt, " boşlukla"},
      {"12345 () boş", "12345", std::nullopt, "12345 () boş"},
      {"12345 (x7) harf", "12345", std::nullopt, "12345 (x7) harf"},
      {"12345 (7 kapanmamış", "12345", std::nullopt, "12345 (7 kapanmamış"},
      {"12345 (99999999999) taşan", "12345", std::nullopt, "12345 (99999999999) taşan"},
      {"", "", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(core::StaffNumberOfKey(c.key), c.staff);
    EXPECT_EQ(core::ImportRowOfKey(c.key), c.importRow);
    EXPECT_EQ(core::OrderKeyOfKey(c.key), c.orderKey);
  }
}

// The printout is a blank line, the heading, then as many dashes as the width given. Each record
// follows as its key, two blanks and its full text.
TEST(CheckList, PrintoutHasHeadingDashesAndOneLinePerRecord) {
  EXPECT_EQ(core::CheckListPrintLines("Öğretim elemanları HATA/UYARI:", 29, {}),
            (std::vector<std::string>{"", "Öğretim elemanları HATA/UYARI:", std::string(29, '-')}));
  EXPECT_EQ(core::CheckListPrintLines("Görev-İzin-Telafi-Başka-Rapor HATA/UYARI:", 22,
                                      {{"3-12345 Ali VELİ", "HATA:Çakışma"}, {"4-54321 Can ER", "HATA:Ay"}}),
            (std::vector<std::string>{"", "Görev-İzin-Telafi-Başka-Rapor HATA/UYARI:", std::string(22, '-'),
                                      "3-12345 Ali VELİ  HATA:Çakışma", "4-54321 Can ER  HATA:Ay"}));
}

}  // namespace
