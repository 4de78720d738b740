/*
 * Tests the register's checks on a single Record. One test derives the branch-account number from
 * a Turkish IBAN. Others find the first broken rule with FirstLecturerFault against a fixed today.
 * The last shows ValidateLecturer writing that verdict into Kontrol and adding at most one list
 * line per staff number. GoodLecturer builds a row that passes every rule, and each case changes
 * only the fields it tests.
 */
#include "core/tables/lecturer_register.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/base/record.h"

namespace core {
namespace {

using namespace std::chrono;

// IBAN: "TR", 13 digits (characters 3-15), then branch 1234 and account 5678901.
constexpr const char* kIban =
    "TR4100061000000"
    "12345678901";

// Its Bankano equals characters 16-26 of kIban, and its identity number's check digit is right.
// Only the change a case makes can therefore break the row.
Record GoodLecturer() {
  return Record{{"Sicilno", "12345"},
                {"VergiKimlikNo", "12345678950"},
                {"Unvani", "Prof.Dr."},
                {"Adi", "ALİ"},
                {"Soyadi", "VELİ"},
                {"Banno", kIban},
                {"Bankano", "1234-5678901"},
                {"Neredengeliyor", "Fi"},
                {"iseBaslamaTarihi", "01.09.2010"},
                {"Kontrol", ">"}};
}

// A fixed today keeps the date cases stable: 15.06.2016 passes and 16.06.2016 fails.
constexpr year_month_day kToday{year{2016}, month{6}, day{15}};

// The 26-character TR IBAN gives branch 1234 and account 5678901 joined by a dash, 12 characters
// in all. ApplyBankanoDerivation overwrites Bankano when derivation works. It returns false and
// leaves Bankano as it was when derivation does not.
TEST(Bankano, DerivedFromCharacters16To26OfATurkishIban) {
  EXPECT_EQ(std::string(kIban).size(), 26u);
  EXPECT_EQ(DeriveBankano(kIban), "1234-5678901");
  EXPECT_EQ(DeriveBankano("TR410006100000012345678901"), "1234-5678901");
  EXPECT_EQ(DeriveBankano("TR33000610000001234567890"), std::nullopt);   // 25 characters
  EXPECT_EQ(DeriveBankano("DE330006100000012345678901"), std::nullopt);  // not Turkish
  EXPECT_EQ(DeriveBankano(""), std::nullopt);
  Record row = GoodLecturer();
  row.Set("Bankano", "");
  EXPECT_TRUE(ApplyBankanoDerivation(row));
  EXPECT_EQ(row.Get("Bankano"), "1234-5678901");
  EXPECT_EQ(row.Get("Bankano").size(), 12u);
  row.Set("Banno", "TR1");
  row.Set("Bankano", "keep");
  EXPECT_FALSE(ApplyBankanoDerivation(row));
  EXPECT_EQ(row.Get("Bankano"), "keep");
}

TEST(ValidateLecturer, FirstBrokenRuleGivesTheMessage) {
  struct Case {
    const char* what;
    std::function<void(Record&)> change;
    std::optional<std::string> fault;
  };
  const std::string dateFault = "HATA:İşe başlama tarihi";
  const std::string dayFault = "HATA:İşe başlama tarihi-gün veya ay veya yıl hatalı";
  const std::string matchFault = "HATA:IBAN veya Şube no-Hesap no";
  // The rules run in a fixed order, and only the first failure's text is returned. An empty or
  // all-blank start date passes. A date mask with dots, a missing leading zero, slashes or letters
  // gives the format fault. An impossible date or a date after today gives the day fault.
  const Case cases[] = {
      {"good row", [](Record&) {}, std::nullopt},
      {"staff number of 4", [](Record& r) { r.Set("Sicilno", "1234"); }, "HATA:Sicil"},
      {"staff number of 6", [](Record& r) { r.Set("Sicilno", "123456"); }, "HATA:Sicil"},
      {"identity of eleven zeros", [](Record& r) { r.Set("VergiKimlikNo", "00000000000"); }, "HATA:Kimlik no"},
      // A value of at least 1 is not enough: no identity number begins with 0.
      {"identity of value 1", [](Record& r) { r.Set("VergiKimlikNo", "00000000001"); }, "HATA:Kimlik no"},
      {"identity with a letter", [](Record& r) { r.Set("VergiKimlikNo", "1234567890A"); }, "HATA:Kimlik no"},
      {"identity with a sign", [](Record& r) { r.Set("VergiKimlikNo", "+1234567890"); }, "HATA:Kimlik no"},
      {"identity with a blank", [](Record& r) { r.Set("VergiKimlikNo", " 1234567890"); }, "HATA:Kimlik no"},
      {"identity of 10 digits", [](Record& r) { r.Set("VergiKimlikNo", "1234567890"); }, "HATA:Kimlik no"},
      {"identity whose check digit is mistyped", [](Record& r) { r.Set("VergiKimlikNo", "12345678951"); },
       "HATA:Kimlik no"},
      {"identity breaks before the title",
       [](Record& r) {
         // Both the identity and the title are broken here, and the identity's fault is the one
         // reported.
         r.Set("VergiKimlikNo", "x");
         r.Set("Unvani", "");
       },
       "HATA:Kimlik no"},
      {"title of 2", [](Record& r) { r.Set("Unvani", "Dr"); }, "HATA:Unvan"},
      {"today's assistant professor", [](Record& r) { r.Set("Unvani", "Dr.Öğr.Üy."); }, std::nullopt},
      {"name of 1", [](Record& r) { r.Set("Adi", "A"); }, "HATA:Adı yok veya çok kısa"},
      {"surname empty", [](Record& r) { r.Set("Soyadi", ""); }, "HATA:Soyadı yok veya çok kısa"},
      {"12 + 13 letters",
       [](Record& r) {
         // 12 + 13 letters make 25, one over the limit.
         r.Set("Adi", "ABCDEFGHIJKL");
         r.Set("Soyadi", "ABCDEFGHIJKLM");
       },
       "HATA:Ad+soyad 24 karakterden fazla olamaz"},
      {"12 + 12 Turkish letters count as characters",
       [](Record& r) {
         // 12 + 12 two-byte letters make 48 bytes but 24 characters, so the length is counted in
         // characters and the row passes.
         r.Set("Adi", "ÇĞİÖŞÜÇĞİÖŞÜ");
         r.Set("Soyadi", "ÇĞİÖŞÜÇĞİÖŞÜ");
       },
       std::nullopt},
      {"IBAN of 25", [](Record& r) { r.Set("Banno", "TR33000610000001234567890"); }, "HATA:IBAN"},
      {"IBAN not TR", [](Record& r) { r.Set("Banno", "DE330006100000012345678901"); }, "HATA:IBAN"},
      // The bank would refuse these after the month is closed.
      {"IBAN check digits mistyped",
       [](Record& r) {
         // Only the check digits change, from 41 to 42, so length and the TR prefix alone would
         // not catch this.
         r.Set("Banno",
               "TR4200061000000"
               "12345678901");
       },
       "HATA:IBAN"},
      {"IBAN with impossible check digits", [](Record& r) { r.Set("Banno", "TR000001200000000067890106"); },
       "HATA:IBAN"},
      {"IBAN of another account whose branch-account was typed along",
       [](Record& r) {
         // Here Bankano agrees with the IBAN but the check digits do not. The IBAN's own fault
         // comes first, before any match check.
         r.Set("Banno",
               "TR4100061000000"
               "12345678911");
         r.Set("Bankano", "1234-5678911");
       },
       "HATA:IBAN"},
      {"branch-account without dash", [](Record& r) { r.Set("Bankano", "12345678901"); }, "HATA:Şube no-hesap no"},
      {"branch of 3 digits", [](Record& r) { r.Set("Bankano", "123-45678901"); }, "HATA:Şube no-hesap no"},
      {"no origin", [](Record& r) { r.Set("Neredengeliyor", ""); }, "HATA:Nereden geliyor?"},
      {"no start date", [](Record& r) { r.Set("iseBaslamaTarihi", ""); }, std::nullopt},
      {"blank start date", [](Record& r) { r.Set("iseBaslamaTarihi", "  .  .    "); }, dateFault},
      {"only blanks", [](Record& r) { r.Set("iseBaslamaTarihi", "    "); }, std::nullopt},
      {"date without leading zeros", [](Record& r) { r.Set("iseBaslamaTarihi", "1.9.2010"); }, dateFault},
      {"date with slashes", [](Record& r) { r.Set("iseBaslamaTarihi", "01/09/2010"); }, dateFault},
      {"date part not a number", [](Record& r) { r.Set("iseBaslamaTarihi", "ab.09.2010"); }, dateFault},
      {"31 February", [](Record& r) { r.Set("iseBaslamaTarihi", "31.02.2016"); }, dayFault},
      {"29 February of a leap year", [](Record& r) { r.Set("iseBaslamaTarihi", "29.02.2016"); }, std::nullopt},
      {"month 13", [](Record& r) { r.Set("iseBaslamaTarihi", "01.13.2010"); }, dayFault},
      {"year 0", [](Record& r) { r.Set("iseBaslamaTarihi", "01.01.0000"); }, dayFault},
      {"today", [](Record& r) { r.Set("iseBaslamaTarihi", "15.06.2016"); }, std::nullopt},
      {"tomorrow", [](Record& r) { r.Set("iseBaslamaTarihi", "16.06.2016"); }, dayFault},
      {"next year with an earlier day", [](Record& r) { r.Set("iseBaslamaTarihi", "01.01.2017"); }, dayFault},
      {"account differs", [](Record& r) { r.Set("Bankano", "1234-5678900"); }, matchFault},
      {"branch differs", [](Record& r) { r.Set("Bankano", "1235-5678901"); }, matchFault},
      {"dash 5th character after Turkish letters", [](Record& r) { r.Set("Bankano", "ÇÇÇ1-5678901"); }, matchFault},
      {"branch not digits", [](Record& r) { r.Set("Bankano", "12a4-5678901"); }, matchFault},
      {"IBAN letters in 3-15", [](Record& r) { r.Set("Banno", "TR29000610000A012345678901"); }, matchFault},
      {"IBAN letters in 16-26, same in branch",
       [](Record& r) {
         // Letters in the IBAN's characters 16-26 give the match fault even when Bankano repeats
         // them, so both parts must be digits. With ÇÇÇ1 the dash is still the fifth character, so
         // the format passes and the fault is the match.
         r.Set("Banno", "TR7000061000000A2345678901");
         r.Set("Bankano", "A234-5678901");
       },
       matchFault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Record row = GoodLecturer();
    c.change(row);
    EXPECT_EQ(FirstLecturerFault(row, kToday), c.fault);
  }
}

TEST(ValidateLecturer, StartDateIsComparedAsADateWhateverTodaysDigits) {
  // Today with a one-digit day and month: the date is compared by value, so a
  // start in the past passes and one in the future fails.
  const year_month_day today{year{2016}, month{3}, day{5}};
  struct Case {
    const char* date;
    bool passes;
  };
  // 31.12.2015 comes before 5 March 2016 although its day and month digits are larger, and
  // 01.04.2016 comes after although its digits are smaller. Comparing the texts or the digits
  // would get both wrong.
  const Case cases[] = {{"01.09.2010", true},  {"05.03.2016", true},  {"04.03.2016", true},
                        {"06.03.2016", false}, {"01.04.2016", false}, {"31.12.2015", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    Record row = GoodLecturer();
    row.Set("iseBaslamaTarihi", c.date);
    EXPECT_EQ(!FirstLecturerFault(row, today).has_value(), c.passes);
  }
}

// ValidateLecturer writes the verdict into Kontrol every time, ">" when no rule is broken. It adds
// a list line only for a fault whose staff number is not listed yet.
TEST(ValidateLecturer, VerdictIsAlwaysWrittenAndTheListHasOneLinePerStaffNumber) {
  std::vector<CheckListLine> list;
  Record bad = GoodLecturer();
  bad.Set("Unvani", "");
  EXPECT_EQ(ValidateLecturer(bad, list, kToday), "HATA:Unvan");
  EXPECT_EQ(bad.Get("Kontrol"), "HATA:Unvan");
  ASSERT_EQ(list.size(), 1u);
  // The line's key joins the staff number, first name and surname with blanks.
  EXPECT_EQ(list[0].key, "12345 ALİ VELİ");
  EXPECT_EQ(list[0].message, "HATA:Unvan");

  // A second check of a listed lecturer adds no line, yet the row carries its
  // verdict instead of keeping the ">" of before.
  Record again = GoodLecturer();
  again.Set("Adi", "");
  EXPECT_EQ(again.Get("Kontrol"), ">");
  EXPECT_EQ(ValidateLecturer(again, list, kToday), "HATA:Adı yok veya çok kısa");
  EXPECT_EQ(again.Get("Kontrol"), "HATA:Adı yok veya çok kısa");
  EXPECT_EQ(list.size(), 1u);

  Record good = GoodLecturer();
  good.Set("Sicilno", "54321");
  good.Set("Kontrol", "HATA:Unvan");
  EXPECT_EQ(ValidateLecturer(good, list, kToday), ">");
  EXPECT_EQ(good.Get("Kontrol"), ">");
  EXPECT_EQ(list.size(), 1u);

  // A non-numeric identity number is an ordinary fault: the check goes on.
  Record letters = GoodLecturer();
  letters.Set("Sicilno", "11111");
  letters.Set("VergiKimlikNo", "ABCDEFGHIJK");
  // Letters in the identity number end in the ordinary fault, with no exception. Being a new staff
  // number, the row adds a second list line.
  EXPECT_NO_THROW(ValidateLecturer(letters, list, kToday));
  EXPECT_EQ(letters.Get("Kontrol"), "HATA:Kimlik no");
  EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace core
