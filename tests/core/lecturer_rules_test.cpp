// The rules of a lecturer's bank and start-date fields as each check of a
// row reads them: the register's check, the initial-loads list, the
// computation's field check and the bank file's check before the stick is
// written. One row of each table runs one value through all four, so that a
// rule shared between them cannot drift in one place only; where the checks
// differ, they differ as each of them always has.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "core/base/lecturer_rules.h"
#include "core/lists/day_record_checks.h"
#include "core/lists/day_record_list.h"
#include "core/lists/initial_load_checks.h"
#include "core/pay/row_checks.h"
#include "core/pay_month_fixture.h"
#include "core/register_fixture.h"
#include "core/stick/payment_files.h"
#include "core/tables/lecturer_register.h"

namespace {

using core::Record;
using pay_month_fixture::GoodComputedRow;

constexpr std::chrono::year_month_day kToday{std::chrono::year{2016}, std::chrono::month{6}, std::chrono::day{15}};

// What each check says of the row; the register copy always follows the row,
// so that only the row's own rules judge it.
struct Verdicts {
  std::string register_;
  std::string loads;
  std::string computation;
  std::string bankFile;  // the one problem, "" for none

  bool operator==(const Verdicts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Verdicts& v) {
  return out << "{register \"" << v.register_ << "\", loads \"" << v.loads << "\", computation \"" << v.computation
             << "\", bank file \"" << v.bankFile << "\"}";
}

Verdicts VerdictsOf(const Record& row) {
  Verdicts v;
  const Record registered = register_fixture::RegisterOf(row);
  v.register_ = core::FirstLecturerFault(registered, kToday).value_or(">");

  Record loads = row;
  core::InitialLoadChecks checks(pay_month_fixture::Master(), register_fixture::LookupOf({registered}));
  checks.ValidateRow(loads, true);
  checks.ListRowProblems(loads);
  v.loads = loads.Get("Kontrol");

  Record computed = row;
  core::ValidateRow(computed,
                    core::PrepareMonthComputation(pay_month_fixture::Master(), pay_month_fixture::Calendar(30, 1)),
                    register_fixture::LookupOf({registered}));
  v.computation = computed.Get("Kontrol");

  core::LedgerRecord paid = core::LedgerIdentityOf(row);
  paid.Ucrettoplami = core::Amount::FromKurus(100000);
  paid.Netelegecen = core::Amount::FromKurus(80000);
  const std::vector<std::string> problems =
      core::PaymentFileProblems({paid}, {"TR360001000123456789012345", "1234-98765", "FBE"});
  EXPECT_LE(problems.size(), 1u);
  v.bankFile = problems.empty() ? "" : problems.front();
  return v;
}

struct Case {
  const char* what;
  const char* banno;
  const char* bankano;
  Verdicts verdicts;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record row = GoodComputedRow();
    row.Set("Banno", c.banno);
    row.Set("Bankano", c.bankano);
    EXPECT_EQ(VerdictsOf(row), c.verdicts);
  }
}

const Verdicts kPassed{">", ">", ">", ""};

TEST(LecturerRules, TheIbanThroughEveryCheck) {
  const std::string who = "20001 Ali VELİ: ";
  RunCases({
      {"the IBAN of the branch and account", "TR120006100519778645784132", "7864-5784132", kPassed},
      {"25 characters",
       "TR33000610051977864578413",
       "7864-5784132",
       {"HATA:IBAN", "HATA:IBAN veya banka no", "HATA:IBAN",
        who + "IBAN 26 karakter olmalı: \"TR33000610051977864578413\""}},
      {"empty",
       "",
       "7864-5784132",
       {"HATA:IBAN", "HATA:IBAN veya banka no", "HATA:IBAN", who + "IBAN 26 karakter olmalı: \"\""}},
      // A German IBAN of 26 characters whose check digits hold: the bank takes
      // it, no lecturer's register may hold it.
      {"not Turkish",
       "DE980006100519778645784132",
       "7864-5784132",
       {"HATA:IBAN", "HATA:IBAN veya banka no", "HATA:IBAN", ""}},
      {"check digits mistyped",
       "TR130006100519778645784132",
       "7864-5784132",
       {"HATA:IBAN", "HATA:IBAN veya banka no", "HATA:IBAN",
        who + "IBAN hatalı, kontrol basamakları tutmuyor: \"TR130006100519778645784132\""}},
      // Its check digits hold, but its last eleven are another account.
      {"another account",
       "TR820006100519778645784133",
       "7864-5784132",
       {"HATA:IBAN veya Şube no-Hesap no", "HATA:IBAN veya banka no", "HATA:IBAN", ""}},
      // The list and the computation read the digits after "TR" as a number:
      // a letter among them is a value they cannot read.
      {"a letter among the digits",
       "TR33X006100519778645784132",
       "7864-5784132",
       {"HATA:IBAN", "HATA:Nedeni belirlenemedi: Banno \"TR33X006100519778645784132\" okunamadı",
        "HATA:Nedeni Belirlenemedi",
        who + "IBAN hatalı, kontrol basamakları tutmuyor: \"TR33X006100519778645784132\""}},
      // A sign reads as a number, so there the IBAN is merely wrong.
      {"a sign after TR",
       "TR+20006100519778645784132",
       "7864-5784132",
       {"HATA:IBAN", "HATA:IBAN veya banka no", "HATA:IBAN",
        who + "IBAN hatalı, kontrol basamakları tutmuyor: \"TR+20006100519778645784132\""}},
  });
}

TEST(LecturerRules, TheBranchAndAccountThroughEveryCheck) {
  const std::string who = "20001 Ali VELİ: ";
  const std::string rule = "şube no-hesap no en çok 4 rakam, \"-\", en çok 7 rakam olmalı: ";
  RunCases({
      {"four digits, dash, seven digits", "TR120006100519778645784132", "7864-5784132", kPassed},
      {"dash fourth",
       "TR120006100519778645784132",
       "786-45784132",
       {"HATA:Şube no-hesap no", "HATA:Şube no-hesap no", "HATA:Şube no-hesap no", who + rule + "\"786-45784132\""}},
      {"no dash",
       "TR120006100519778645784132",
       "786445784132",
       {"HATA:Şube no-hesap no", "HATA:Şube no-hesap no", "HATA:Şube no-hesap no", who + rule + "\"786445784132\""}},
      {"11 characters",
       "TR120006100519778645784132",
       "7864-578413",
       {"HATA:Şube no-hesap no", "HATA:Şube no-hesap no", "HATA:Şube no-hesap no", ""}},
      {"empty",
       "TR120006100519778645784132",
       "",
       {"HATA:Şube no-hesap no", "HATA:Şube no-hesap no", "HATA:Şube no-hesap no", who + rule + "\"\""}},
      // Branch 0000 is no branch for the list and the computation; the
      // register asks only that the IBAN ends in the same digits.
      {"branch 0",
       "TR200006100519700005784132",
       "0000-5784132",
       {">", "HATA:Şube no-hesap no", "HATA:Şube no-hesap no", ""}},
      // An account that is not a number: the list cannot read it, the
      // computation names the field, the register finds it differs from the IBAN.
      {"a letter in the account",
       "TR120006100519778645784132",
       "7864-57841x2",
       {"HATA:IBAN veya Şube no-Hesap no", "HATA:Nedeni belirlenemedi: Bankano \"7864-57841x2\" okunamadı",
        "HATA:Şube no-hesap no", who + rule + "\"7864-57841x2\""}},
      // A blank reads with the number, so only the IBAN's ending tells it.
      {"a blank in the branch",
       "TR120006100519778645784132",
       "786 -5784132",
       {"HATA:IBAN veya Şube no-Hesap no", "HATA:IBAN veya banka no", "HATA:IBAN", ""}},
  });
}

TEST(LecturerRules, TheStartDateThroughEveryCheck) {
  const std::string who = "20001 Ali VELİ: ";
  struct DateCase {
    const char* what;
    const char* date;
    Verdicts verdicts;
  };
  const std::string shape = "HATA:İşe başlama tarihi";
  const DateCase cases[] = {
      {"none", "", kPassed},
      {"a day of the past", "01.09.2010", kPassed},
      {"without leading zeros",
       "1.9.2010",
       {shape, shape, shape, who + "işe başlama tarihi gg.aa.yyyy olmalı: \"1.9.2010\""}},
      {"dashes", "01-09-2010", {shape, shape, shape, who + "işe başlama tarihi gg.aa.yyyy olmalı: \"01-09-2010\""}},
      // The list and the computation look at the dots alone.
      {"letters between the dots",
       "ab.cd.efgh",
       {shape, ">", ">", who + "işe başlama tarihi gg.aa.yyyy olmalı: \"ab.cd.efgh\""}},
      // Only the register asks for a day of the calendar up to today.
      {"31 February", "31.02.2016", {shape + "-gün veya ay veya yıl hatalı", ">", ">", ""}},
      {"after today", "16.06.2016", {shape + "-gün veya ay veya yıl hatalı", ">", ">", ""}},
      {"today", "15.06.2016", kPassed},
      // Blanks alone are no date for the register and the bank file, which
      // trims them, but a wrong one for the list and the computation.
      {"blanks", "   ", {">", shape, shape, ""}},
      {"a leading blank", " 01.09.2010", {shape, shape, shape, ""}},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Record row = GoodComputedRow();
    row.Set("iseBaslamaTarihi", c.date);
    EXPECT_EQ(VerdictsOf(row), c.verdicts);
  }
}

// The register row of a lecturer, every field of his identity set.
Record Registered() {
  return Record{{"Sicilno", "20001"},
                {"Soyadi", "VELİ"},
                {"VergiKimlikNo", "10000000146"},
                {"Adi", "Ali"},
                {"Unvani", "Öğr.Gör."},
                {"Banno", "TR120006100519778645784132"},
                {"Bankano", "7864-5784132"},
                {"Neredengeliyor", "ŞidÜ"},
                {"iseBaslamaTarihi", "01.09.2010"},
                {"Kontrol", ">"}};
}

// What the initial loads, a day record and the ledger take of the register,
// and what the checks of the loads, the computation and the day records
// compare with it afterwards: a field dropped from one copy would be paid
// from, or judged against, a register the clerk no longer sees.
TEST(LecturerRules, EveryCopyTakesTheRegistersIdentity) {
  Record load{{"T01", "4"}, {"Kontrol", ">"}};
  core::CopyRegisterIdentity(Registered(), load);
  const Record::FieldList fields = load.Fields();
  EXPECT_EQ((std::map<std::string, std::string>(fields.begin(), fields.end())),
            (std::map<std::string, std::string>{{"T01", "4"},
                                                {"Kontrol", ">"},
                                                {"Sicilno", "20001"},
                                                {"Unvani", "Öğr.Gör."},
                                                {"VergiKimlikNo", "10000000146"},
                                                {"Adi", "Ali"},
                                                {"Soyadi", "VELİ"},
                                                {"Banno", "TR120006100519778645784132"},
                                                {"Bankano", "7864-5784132"},
                                                {"NeredenGeliyor", "ŞidÜ"},
                                                {"iseBaslamaTarihi", "01.09.2010"}}));

  const Record day = core::NewDayRecord(Registered(), 1, pay_month_fixture::Master(), core::DayRecordFilter::All);
  for (const auto& [field, value] :
       {std::pair{"Sicilno", "20001"}, std::pair{"Unvani", "Öğr.Gör."}, std::pair{"Adi", "Ali"},
        std::pair{"Soyadi", "VELİ"}, std::pair{"NeredenGeliyor", "ŞidÜ"}}) {
    EXPECT_EQ(day.Get(field), value) << field;
  }
  for (const char* notKept : {"VergiKimlikNo", "Banno", "Bankano", "iseBaslamaTarihi", "Neredengeliyor"}) {
    EXPECT_FALSE(day.Has(notKept)) << notKept;
  }

  const core::LedgerRecord ledger = core::LedgerIdentityOf(load);
  EXPECT_EQ(ledger.SicilNo, "20001");
  EXPECT_EQ(ledger.Unvani, "Öğr.Gör.");
  EXPECT_EQ(ledger.Adi, "Ali");
  EXPECT_EQ(ledger.Soyadi, "VELİ");
  EXPECT_EQ(ledger.Banno, "TR120006100519778645784132");
  EXPECT_EQ(ledger.Bankano, "7864-5784132");
  EXPECT_EQ(ledger.VergiKimlikNo, "10000000146");
  EXPECT_EQ(ledger.iseBaslamaTarihi, "01.09.2010");
  EXPECT_EQ(ledger.Baslik, "");

  // Each field changed in the register afterwards; a day record keeps only
  // the title, the names and the origin, so only these change it.
  struct Change {
    const char* field;
    bool dayRecordKeepsIt;
  };
  const Change changes[] = {{"Unvani", true},         {"VergiKimlikNo", false},   {"Adi", true},
                            {"Soyadi", true},         {"Banno", false},           {"Bankano", false},
                            {"Neredengeliyor", true}, {"iseBaslamaTarihi", false}};
  const auto month = core::PrepareMonthComputation(pay_month_fixture::Master(), pay_month_fixture::Calendar(30, 1));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.field);
    Record changed = Registered();
    changed.Set(c.field, "X" + changed.Get(c.field));
    const auto lookup = register_fixture::LookupOf({changed});

    Record loads = load;
    core::InitialLoadChecks(pay_month_fixture::Master(), lookup).CompareWithHocalar(loads);
    EXPECT_EQ(loads.Get("Kontrol"), "HATA:Değişmiş kayıt");

    Record computed = load;
    core::ValidateRow(computed, month, lookup);
    EXPECT_EQ(computed.Get("Kontrol"), "HATA:Değişmiş kayıt");

    Record dayRecord = day;
    core::DayRecordChecks("2023-2024", pay_month_fixture::Calendar(30, 1), lookup).CompareWithHocalar(dayRecord);
    EXPECT_EQ(dayRecord.Get("Kontrol"), c.dayRecordKeepsIt ? "Değişmiş kayıt" : ">");
  }
}

// A register another program wrote may spell the origin's name in another
// case; it is the same field for the copies and the checks alike.
TEST(LecturerRules, TheRegistersOriginInAnyCaseIsTheSameField) {
  Record registered = Registered();
  Record spelled;
  for (const auto& [field, value] : registered.Fields()) {
    spelled.Set(field == "Neredengeliyor" ? "NeredenGeliyor" : field, value);
  }
  Record load;
  core::CopyRegisterIdentity(spelled, load);
  EXPECT_EQ(load.Get("NeredenGeliyor"), "ŞidÜ");
  const Record day = core::NewDayRecord(spelled, 1, pay_month_fixture::Master(), core::DayRecordFilter::All);
  EXPECT_EQ(day.Get("NeredenGeliyor"), "ŞidÜ");
  EXPECT_FALSE(core::IdentityDiffersFromRegister(load, spelled));
  EXPECT_FALSE(core::IdentityDiffersFromRegister(day, spelled, true));
}

}  // namespace
