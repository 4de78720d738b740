/*
 * Tests InitialLoadChecks, which judges rows of initial loads against the month's master record
 * and a register lookup. It writes its verdict into Kontrol: ">" when clean, "HATA:" for an error
 * and "UYARI:" for a warning. ValidateRow applies the row rules in a fixed order, and when asked
 * it first recomputes the weekly totals and fees through WeeklyLoadSum. ListRowProblems then
 * applies the list rules and gathers lines in Lines(), listing each lecturer once. CheckAllRows
 * runs both over a table, reports progress and counts, puts the cursor back, and leaves every
 * verdict unwritten when a write is refused.
 */
#include "core/lists/initial_load_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/tables/initial_loads.h"
#include "core/base/schema.h"
#include "core/pay_month_fixture.h"
#include "store/table.h"
#include "core/register_fixture.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"

namespace {

using core::Record;
using pay_month_fixture::GoodLoadsRow;
using register_fixture::LookupOf;
using register_fixture::RegisterOf;

// change edits the row and the master; kontrol is the verdict expected after validation.
struct Case {
  const char* name;
  std::function<void(Record& row, Record& master)> change;
  const char* kontrol;
  // Change the register copy too, so that only the row's own rules judge it.
  bool registerFollows = true;
};

// The register copy is taken from the untouched row, so a case with registerFollows false sees the
// changed row differ from its register entry, or be missing from it.
Record Checked(const Case& c, bool weeklySum = true) {
  Record row = GoodLoadsRow();
  Record master = pay_month_fixture::Master();
  Record registered = RegisterOf(row);
  c.change(row, master);
  // Re-copying after the change keeps the register identical to the row, so only the row's own
  // rules can fail it.
  if (c.registerFollows) registered = RegisterOf(row);
  core::InitialLoadChecks checks(master, LookupOf({registered}));
  checks.ValidateRow(row, weeklySum);
  return row;
}

// Each case breaks one rule of a good row, and the expected verdict is the first failing rule. A
// field that cannot be read as a number gives "Nedeni belirlenemedi" naming the field and value,
// instead of that rule's own error. Name length counts letters, not bytes, as the Ş case shows.
TEST(InitialLoadChecks, RowRulesInTheirOrder) {
  const std::vector<Case> cases = {
      {"clean", [](Record&, Record&) {}, ">"},
      {"not in the register", [](Record& r, Record&) { r.Set("Sicilno", "99999"); }, "HATA:Silinmiş kayıt", false},
      {"IBAN changed in the register", [](Record& r, Record&) { r.Set("Banno", "TR820006100519778645784133"); },
       "HATA:Değişmiş kayıt", false},
      {"start date changed in the register", [](Record& r, Record&) { r.Set("iseBaslamaTarihi", "01.02.2020"); },
       "HATA:Değişmiş kayıt", false},
      // A deleted lecturer is reported before any fault of the row.
      {"deleted and short staff number", [](Record& r, Record&) { r.Set("Sicilno", "2001"); }, "HATA:Silinmiş kayıt",
       false},
      {"short staff number", [](Record& r, Record&) { r.Set("Sicilno", "2001"); }, "HATA:Sicil"},
      {"identity number of 10", [](Record& r, Record&) { r.Set("VergiKimlikNo", "1000000014"); }, "HATA:Kimlik no"},
      {"identity number of zeros", [](Record& r, Record&) { r.Set("VergiKimlikNo", "00000000000"); }, "HATA:Kimlik no"},
      {"identity number with a letter", [](Record& r, Record&) { r.Set("VergiKimlikNo", "1000000014a"); },
       "HATA:Nedeni belirlenemedi: VergiKimlikNo \"1000000014a\" okunamadı"},
      {"identity number whose check digit is mistyped",
       [](Record& r, Record&) { r.Set("VergiKimlikNo", "10000000147"); }, "HATA:Kimlik no"},
      {"today's assistant professor", [](Record& r, Record&) { r.Set("Unvani", "Dr.Öğr.Üy."); }, ">"},
      // "Ali" + " " + 21 letters = 25: allowed; one more is not.
      {"names of 25", [](Record& r, Record&) { r.Set("Soyadi", "ABCDEFGHIJKLMNOPRSTUV"); }, ">"},
      {"names of 26", [](Record& r, Record&) { r.Set("Soyadi", "ABCDEFGHIJKLMNOPRSTUVY"); },
       "HATA:Ad+soyad 25 karakterden fazla olamaz"},
      {"names counted in letters", [](Record& r, Record&) { r.Set("Soyadi", "ŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞ"); }, ">"},
      {"title of one letter", [](Record& r, Record&) { r.Set("Unvani", "Ö"); }, "HATA:Unvan"},
      {"no origin", [](Record& r, Record&) { r.Set("NeredenGeliyor", ""); }, "HATA:Nereden geliyor"},
      {"start date without dots", [](Record& r, Record&) { r.Set("iseBaslamaTarihi", "01/02/2020"); },
       "HATA:İşe başlama tarihi"},
      {"start date short", [](Record& r, Record&) { r.Set("iseBaslamaTarihi", "1.2.2020"); },
       "HATA:İşe başlama tarihi"},
      {"start date shaped", [](Record& r, Record&) { r.Set("iseBaslamaTarihi", "01.02.2020"); }, ">"},
      {"Wednesday 1+", [](Record& r, Record&) { r.Set("T03", "1+"); }, "HATA:Çarşamba günü ilk yükü"},
      {"Wednesday 12", [](Record& r, Record&) { r.Set("T03", "12"); }, "HATA:Çarşamba günü ilk yükü"},
      {"Wednesday 123", [](Record& r, Record&) { r.Set("T03", "123"); }, "HATA:Çarşamba günü ilk yükü"},
      {"Saturday other x", [](Record& r, Record&) { r.Set("D06", "x"); }, "HATA:Cumartesi günü ilk yükü"},
      {"Sunday is never read", [](Record& r, Record&) { r.Set("T07", "abc"); }, ">"},
      {"21 hours in a Normal month", [](Record& r, Record&) { r.Set("D01", "1"); },
       "HATA:Yük(Normal Öğretim-ders) üst sınırı aşmış"},
      {"no load",
       [](Record& r, Record&) {
         // Emptying T01 to T05 leaves no weekday lesson load.
         for (int k = 1; k <= 5; ++k) r.Set("T0" + std::to_string(k), "");
       },
       "HATA:Ders yükü sıfır"},
      {"second teaching bound 10 wins over Normal",
       [](Record& r, Record& m) {
         // With the second-teaching switch on, the case name gives a bound of 10. Removing
         // Monday's 4 still leaves 16 theory hours, and the message still names Normal Öğretim.
         m.Set("Ikinci", "True");
         r.Set("T01", "");
       },
       "HATA:Yük(Normal Öğretim-ders) üst sınırı aşmış"},
      {"unknown origin pays nothing", [](Record& r, Record&) { r.Set("NeredenGeliyor", "X"); }, "HATA:Ücret"},
      {"title without an indicator", [](Record& r, Record&) { r.Set("Unvani", "Araş.Gör."); }, "HATA:Ücret"},
      {"branch of zeros", [](Record& r, Record&) { r.Set("Bankano", "0000-5784132"); }, "HATA:Şube no-hesap no"},
      {"account of zeros", [](Record& r, Record&) { r.Set("Bankano", "7864-0000000"); }, "HATA:Şube no-hesap no"},
      {"branch-account without dash", [](Record& r, Record&) { r.Set("Bankano", "786405784132"); },
       "HATA:Şube no-hesap no"},
      {"branch-account with a letter", [](Record& r, Record&) { r.Set("Bankano", "7864-578413x"); },
       "HATA:Nedeni belirlenemedi: Bankano \"7864-578413x\" okunamadı"},
      {"IBAN tail differs", [](Record& r, Record&) { r.Set("Bankano", "7864-5784133"); }, "HATA:IBAN veya banka no"},
      {"IBAN of 25", [](Record& r, Record&) { r.Set("Banno", "TR33000610051977864578413"); },
       "HATA:IBAN veya banka no"},
      {"IBAN not TR", [](Record& r, Record&) { r.Set("Banno", "DE330006100519778645784132"); },
       "HATA:IBAN veya banka no"},
      {"IBAN of zeros", [](Record& r, Record&) { r.Set("Banno", "TR000000000000000000000000"); },
       "HATA:IBAN veya banka no"},
      {"IBAN check digits mistyped", [](Record& r, Record&) { r.Set("Banno", "TR130006100519778645784132"); },
       "HATA:IBAN veya banka no"},
      {"IBAN with a letter", [](Record& r, Record&) { r.Set("Banno", "TR3300061005197786457841x2"); },
       "HATA:Nedeni belirlenemedi: Banno \"TR3300061005197786457841x2\" okunamadı"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Checked(c).Get("Kontrol"), c.kontrol);
  }
}

TEST(InitialLoadChecks, WeeklyBoundInASummerSchoolMonth) {
  // 30 hours a week, 2 more for a lecturer or instructor ("O"/"Ö", in any case).
  const std::vector<std::tuple<const char*, std::vector<const char*>, const char*>> cases = {
      // 6+0 on five days and 2 on Saturday: 32 hours.
      {"Okutman", {"6", "6", "6", "6", "6", "2"}, ">"},
      {"Öğr.Gör.", {"6", "6", "6", "6", "6", "2"}, ">"},
      {"öğr.Gör.", {"6", "6", "6", "6", "6", "2"}, ">"},
      {"Okutman", {"6", "6", "6", "6", "6", "3"}, "HATA:Yük(Yaz Okulu-ders) üst sınırı aşmış"},
      {"Prof.Dr.", {"6", "6", "6", "6", "6", "0"}, ">"},
      {"Prof.Dr.", {"6", "6", "6", "6", "6", "1"}, "HATA:Yük(Yaz Okulu-ders) üst sınırı aşmış"},
      // Today's assistant professor begins with "D": no extra hours.
      {"Dr.Öğr.Üy.", {"6", "6", "6", "6", "6", "0"}, ">"},
      {"Dr.Öğr.Üy.", {"6", "6", "6", "6", "6", "1"}, "HATA:Yük(Yaz Okulu-ders) üst sınırı aşmış"},
  };
  // hours holds T01 to T06, Monday to Saturday.
  for (const auto& [title, hours, kontrol] : cases) {
    SCOPED_TRACE(std::string(title) + " " + hours[5]);
    Record row = GoodLoadsRow();
    row.Set("Unvani", title);
    for (int k = 1; k <= 6; ++k) row.Set("T0" + std::to_string(k), hours[static_cast<std::size_t>(k - 1)]);
    // The master is switched from a Normal month to a summer-school month, so the Yaz Okulu bound
    // applies instead of the Normal one.
    Record master = pay_month_fixture::Master();
    master.Set("Normal", "False");
    master.Set("Yazokulu", "True");
    master.Set("Ogretimturu", "Yaz Okulu");
    core::InitialLoadChecks checks(master, LookupOf({RegisterOf(row)}));
    checks.ValidateRow(row, true);
    EXPECT_EQ(row.Get("Kontrol"), kontrol);
  }
}

// WeeklyLoadSum returns 0 when every counted cell reads, and then writes the theory and other
// totals and both fees. Saturday hours move to the surcharged part of the sum, and Sunday is
// ignored.
TEST(InitialLoadChecks, WeeklySumWritesTotalsAndFees) {
  Record master = pay_month_fixture::Master();
  core::InitialLoadChecks checks(master, LookupOf({}));
  Record row = GoodLoadsRow();
  row.Set("T01", "2+1");
  // Spaces around a number are tolerated.
  row.Set("D02", " 3 ");
  row.Set("T06", "2+1");  // Saturday: all three hours surcharged
  row.Set("D06", "1");
  row.Set("T07", "9+9");  // Sunday: never summed
  EXPECT_EQ(checks.WeeklyLoadSum(row), 0);
  // Theory: 2+1, 4, 4, 4, 4 and Saturday 0+3 -> 18+4; other: 3 and Saturday 0+1.
  EXPECT_EQ(row.Get("Teoriktoplam"), "18+4");
  EXPECT_EQ(row.Get("Digertoplam"), "3+1");
  EXPECT_EQ(row.Get("Ucret"), "56.72");
  EXPECT_EQ(row.Get("Ucretzamli"), "90.75");

  // A cell that does not read names its day and leaves the totals at "0+0".
  row.Set("T04", "4+");
  // The 4 returned matches the number of the failing column, T04.
  EXPECT_EQ(checks.WeeklyLoadSum(row), 4);
  EXPECT_EQ(row.Get("Teoriktoplam"), "0+0");
  EXPECT_EQ(row.Get("Digertoplam"), "0+0");

  // No staff number: nothing is touched.
  Record blank;
  blank.Set("Teoriktoplam", "7+7");
  EXPECT_EQ(checks.WeeklyLoadSum(blank), 0);
  EXPECT_EQ(blank.Get("Teoriktoplam"), "7+7");
}

// In an exam month (YukTuru "Sınav") the exam load is judged in place of the weekly lesson load.
// An empty or zero exam load only warns, and is stored as empty. An unreadable one is an error and
// is stored as given.
TEST(InitialLoadChecks, ExamMonth) {
  struct ExamCase {
    const char* sinavyuku;
    bool hours;
    const char* kontrol;
    const char* storedExamLoad;
  };
  // No exam load is no fault in an exam month: he is only not paid this month.
  const std::vector<ExamCase> cases = {
      {"", true, "UYARI:Sınav yükü yok, bu ay ödenmiyor", ""},
      {"0", true, "UYARI:Sınav yükü yok, bu ay ödenmiyor", ""},  // emptied by the weekly sum
      {"00", false, "UYARI:Sınav yükü yok, bu ay ödenmiyor", ""},
      {"6", false, ">", "6"},  // no weekly load needed, and no bound
      {"6", true, ">", "6"},
      {"6x", true, "HATA:Nedeni belirlenemedi: Sinavyuku \"6x\" okunamadı", "6x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sinavyuku);
    Record master = pay_month_fixture::Master();
    master.Set("YukTuru", "Sınav");
    Record row = GoodLoadsRow();
    row.Set("Sinavyuku", c.sinavyuku);
    if (!c.hours) {
      for (int k = 1; k <= 5; ++k) row.Set("T0" + std::to_string(k), "");
    } else {
      row.Set("D01", "9");  // above the lesson bound: not judged in an exam month
    }
    core::InitialLoadChecks checks(master, LookupOf({RegisterOf(row)}));
    checks.ValidateRow(row, true);
    EXPECT_EQ(row.Get("Kontrol"), c.kontrol);
    EXPECT_EQ(row.Get("Sinavyuku"), c.storedExamLoad);
    // The exam indicator pays every title alike: 300 x 0.354507 = 106.3521.
    if (std::string(c.kontrol) == ">") {
      EXPECT_EQ(row.Get("Ucret"), "106.35");
    }
  }

  // The warning gives way to an error of a later rule, which his next month needs mended.
  Record master = pay_month_fixture::Master();
  master.Set("YukTuru", "Sınav");
  Record row = GoodLoadsRow();
  // The branch-account tail no longer matches the IBAN, which is a later rule than the exam-load
  // warning.
  row.Set("Bankano", "7864-5784133");
  core::InitialLoadChecks checks(master, LookupOf({RegisterOf(row)}));
  checks.ValidateRow(row, true);
  EXPECT_EQ(row.Get("Kontrol"), "HATA:IBAN veya banka no");
}

// With weeklySum false, the stored Teoriktoplam, Digertoplam and Ucret are parsed and judged, and
// the day cells are never read.
TEST(InitialLoadChecks, WithoutTheWeeklySumStoredTotalsAndFeesAreJudged) {
  const std::vector<Case> cases = {
      // A stored verdict of the computation's totals would pass; the cells are not read.
      {"cells not read",
       [](Record& r, Record&) {
         r.Set("T03", "123");
         r.Set("Teoriktoplam", "20+0");
         r.Set("Digertoplam", "0+0");
         r.Set("Ucret", "56.72");
       },
       ">"},
      {"stored total unreadable",
       [](Record& r, Record&) {
         r.Set("Teoriktoplam", "abc");
         r.Set("Digertoplam", "0+0");
         r.Set("Ucret", "56.72");
       },
       "HATA:Nedeni belirlenemedi: Teoriktoplam \"abc\" okunamadı"},
      // A row stored without its totals (as the workbook import once left
      // them) names the first of them.
      {"stored other total missing",
       [](Record& r, Record&) {
         r.Set("Teoriktoplam", "20+0");
         r.Set("Digertoplam", "");
         r.Set("Ucret", "56.72");
       },
       "HATA:Nedeni belirlenemedi: Digertoplam \"\" okunamadı"},
      {"stored fee 0",
       [](Record& r, Record&) {
         r.Set("Teoriktoplam", "20+0");
         r.Set("Digertoplam", "0+0");
         r.Set("Ucret", "0.00");
       },
       "HATA:Ücret"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // false skips WeeklyLoadSum, so the stored totals set by each case stand.
    const Record row = Checked(c, false);
    EXPECT_EQ(row.Get("Kontrol"), c.kontrol);
    EXPECT_NE(row.Get("Ucret"), "");  // nothing recomputed
  }
}

// A lecturer whose origin the month's switches leave out is not paid by the
// computation: when he has a load, the list warns of him.
TEST(InitialLoadChecks, ALoadTheOriginSwitchesLeaveUnpaidWarns) {
  // Udf is set to "False" in the master while the row's origin is "ÜdF", so the computation leaves
  // him unpaid. A warning is expected only when he has a load, and it goes both to Kontrol and to
  // the list.
  struct OriginCase {
    const char* name;
    const char* YukTuru;
    const char* Sinavyuku;
    bool weeklyLoad;
    const char* line;
  };
  const std::string leftOut = "UYARI:Yükü var, fakat ana verilerde ÜdF seçili olmadığından bu ay ödenmiyor";
  const std::vector<OriginCase> cases = {
      {"lesson month with a load", "Ders", "", true, leftOut.c_str()},
      // Without a load his row has its own fault, and no warning is needed.
      {"lesson month without a load", "Ders", "", false, "HATA:Ders yükü sıfır"},
      {"exam month with an exam load", "Sınav", "6", false, leftOut.c_str()},
      {"exam month without an exam load", "Sınav", "", true, core::kNoExamLoadThisMonth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record master = pay_month_fixture::Master();
    master.Set("Udf", "False");
    master.Set("YukTuru", c.YukTuru);
    Record row = GoodLoadsRow();
    row.Set("NeredenGeliyor", "ÜdF");
    row.Set("Sinavyuku", c.Sinavyuku);
    if (!c.weeklyLoad) {
      for (int k = 1; k <= 5; ++k) row.Set("T0" + std::to_string(k), "");
    }
    core::InitialLoadChecks checks(master, LookupOf({RegisterOf(row)}));
    checks.ValidateRow(row, true);
    // Runs after ValidateRow, so the list sees the verdict the row rules left.
    checks.ListRowProblems(row);
    ASSERT_EQ(checks.Lines().size(), 1u);
    EXPECT_EQ(checks.Lines()[0].message, c.line);
    EXPECT_EQ(row.Get("Kontrol"), c.line);
  }
}

// The list rules judge a row on their own, with no ValidateRow first and an empty register. They
// are stricter than the row rules: a two-letter title and short names fail here. An unreadable
// identity gives the shorter "HATA: Nedeni Belirlenemedi". The return value is the number of lines
// added, and each line's message is also written into Kontrol.
TEST(InitialLoadChecks, ListRules) {
  struct ListCase {
    const char* name;
    std::function<void(Record&)> change;
    const char* line;  // "" for no line
  };
  const std::vector<ListCase> cases = {
      {"clean", [](Record&) {}, ""},
      {"row verdict", [](Record& r) { r.Set("Kontrol", "HATA:Ücret"); }, "HATA:Ücret"},
      {"title of two", [](Record& r) { r.Set("Unvani", "Dr"); }, "HATA:Unvan"},
      {"short first name", [](Record& r) { r.Set("Adi", "A"); }, "HATA:Ad çok kısa"},
      {"short surname", [](Record& r) { r.Set("Soyadi", "V"); }, "HATA:Soyad çok kısa"},
      {"names joined 26", [](Record& r) { r.Set("Soyadi", "ABCDEFGHIJKLMNOPRSTUVYZ"); }, "HATA:Ad+Soyad çok uzun"},
      {"short staff number", [](Record& r) { r.Set("Sicilno", "2001"); }, "HATA:Hatalı sicil"},
      {"identity of zeros", [](Record& r) { r.Set("VergiKimlikNo", "00000000000"); }, "HATA:Kimlik no"},
      {"identity unreadable", [](Record& r) { r.Set("VergiKimlikNo", "1000000014a"); }, "HATA: Nedeni Belirlenemedi"},
      {"identity check digit", [](Record& r) { r.Set("VergiKimlikNo", "10000000157"); }, "HATA:Kimlik no"},
      {"account of zeros", [](Record& r) { r.Set("Bankano", "7864-0000000"); }, "HATA:Şube no-hesap no"},
      {"IBAN tail", [](Record& r) { r.Set("Bankano", "7864-5784133"); }, "HATA:IBAN veya banka no"},
      {"IBAN check digits", [](Record& r) { r.Set("Banno", "TR130006100519778645784132"); }, "HATA:IBAN veya banka no"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record row = GoodLoadsRow();
    c.change(row);
    core::InitialLoadChecks checks(pay_month_fixture::Master(), LookupOf({}));
    const int added = checks.ListRowProblems(row);
    if (std::string(c.line).empty()) {
      EXPECT_EQ(added, 0);
      EXPECT_TRUE(checks.Lines().empty());
      EXPECT_EQ(row.Get("Kontrol"), ">");
    } else {
      ASSERT_EQ(added, 1);
      ASSERT_EQ(checks.Lines().size(), 1u);
      EXPECT_EQ(checks.Lines()[0].message, c.line);
      // The key joins Sicilno, Adi and Soyadi with single spaces.
      EXPECT_EQ(checks.Lines()[0].key, row.Get("Sicilno") + " " + row.Get("Adi") + " " + row.Get("Soyadi"));
      EXPECT_EQ(row.Get("Kontrol"), c.line);
    }
  }
}

// Both rows carry the same lecturer. The second AddProblemRow adds nothing, returns 0 and leaves
// that row's verdict as it was.
TEST(InitialLoadChecks, ALecturerIsListedOnceWithTheFirstMessage) {
  core::InitialLoadChecks checks(pay_month_fixture::Master(), LookupOf({}));
  Record first = GoodLoadsRow();
  Record second = GoodLoadsRow();
  EXPECT_EQ(checks.AddProblemRow(first, "HATA:Unvan"), 1);
  EXPECT_EQ(checks.AddProblemRow(second, "HATA:Ücret"), 0);
  ASSERT_EQ(checks.Lines().size(), 1u);
  EXPECT_EQ(checks.Lines()[0].message, "HATA:Unvan");
  EXPECT_EQ(second.Get("Kontrol"), ">");
}

class InitialLoadTable : public ::testing::Test {
 protected:
  // Four good rows, Sicilno 20001 to 20004. Stale totals and verdicts ("old", "eski") make every
  // rewrite visible.
  void SetUp() override {
    path_ = folder_ / "nisan2024.mdb";
    std::vector<Record> rows;
    for (int i = 1; i <= 4; ++i) {
      Record r = GoodLoadsRow();
      r.Set("Sicilno", "2000" + std::to_string(i));
      r.Set("Sirano", std::to_string(i));
      r.Set("Teoriktoplam", "old");
      r.Set("Kontrol", "eski");
      rows.push_back(r);
    }
    rows[1].Set("T02", "1+");     // Tuesday does not read
    rows[2].Set("Unvani", "Dr");  // passes the row check, not the list
    rows[3].Set("Adi", "Ayşe");   // changed since it was copied
    registered_ = {RegisterOf(rows[0]), RegisterOf(rows[1]), RegisterOf(rows[2]), RegisterOf(rows[3])};
    // The register's first name differs from row 4's, so that row becomes a changed record.
    registered_[3].Set("Adi", "Ayşe Nur");
    table_fixture::Fill(path_, core::IlkyuklerTableDef(), rows);
    table_ = table_fixture::OpenTable(path_, core::kInitialLoadTable);
  }

  // Reopens the file and maps each Sicilno to the stored text of the field.
  std::map<std::string, std::string> Stored(const std::string& field) {
    auto t = table_fixture::OpenTable(path_, core::kInitialLoadTable);
    std::map<std::string, std::string> out;
    for (t->First(); !t->Eof(); t->Next()) out[t->Text("Sicilno")] = t->Text(field);
    return out;
  }

  test_folder::TempFolder folder_{"borvek-ilkyuk"};
  std::string path_;
  std::vector<Record> registered_;
  std::unique_ptr<store::Table> table_;
};

// The cursor is on 20003 before the run and must be there afterwards. Begin receives 3 for four
// rows, and step runs once per row. Row 20002 gets "0+0" because its Tuesday cell does not read.
// Row 20004 keeps "old": the changed-record error stops it before summing. The first line listed
// follows table order.
TEST_F(InitialLoadTable, CheckAllRowsWritesEveryVerdictAndComesBack) {
  table_->Locate("Sicilno", "20003");
  core::InitialLoadChecks checks(pay_month_fixture::Master(), LookupOf(registered_));
  int begun = -1, steps = 0, ended = 0;
  core::RecalculationProgress progress{[&](int max) { begun = max; }, [&](int) { ++steps; }, [&] { ++ended; }};
  const auto result = checks.CheckAllRows(*table_, true, progress);
  EXPECT_TRUE(result.ran());
  EXPECT_EQ(result.rows, 4);
  EXPECT_EQ(result.problemRows, 3);
  EXPECT_EQ(result.errors, 3);
  EXPECT_EQ(result.warnings, 0);
  EXPECT_EQ(begun, 3);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(table_->Text("Sicilno"), "20003");

  const auto kontrol = Stored("Kontrol");
  EXPECT_EQ(kontrol.at("20001"), ">");
  EXPECT_EQ(kontrol.at("20002"), "HATA:Salı günü ilk yükü");
  EXPECT_EQ(kontrol.at("20003"), "HATA:Unvan");
  EXPECT_EQ(kontrol.at("20004"), "HATA:Değişmiş kayıt");
  const auto totals = Stored("Teoriktoplam");
  EXPECT_EQ(totals.at("20001"), "20+0");
  EXPECT_EQ(totals.at("20002"), "0+0");
  EXPECT_EQ(totals.at("20004"), "old");  // a changed copy is not summed
  ASSERT_EQ(checks.Lines().size(), 3u);
  EXPECT_EQ(checks.Lines()[0].key, "20002 Ali VELİ");
}

TEST_F(InitialLoadTable, NothingIsCheckedWhileARowIsInserted) {
  core::InitialLoadChecks checks(pay_month_fixture::Master(), LookupOf(registered_));
  // Append leaves the table inserting a row, and CheckAllRows refuses to run then. After Cancel,
  // no stored verdict has changed.
  table_->Append();
  EXPECT_FALSE(checks.CheckAllRows(*table_, true).ran());
  table_->Cancel();
  EXPECT_EQ(Stored("Kontrol").at("20001"), "eski");
}

// Rows 20001 and 20002 are judged before the refusal, yet every stored verdict is still "eski".
// The table's controls are enabled again even though the call threw.
TEST_F(InitialLoadTable, AWriteRefusedHalfWayLeavesEveryRowAsItWas) {
  // The file refuses to store the third row's verdict.
  table_->GetDatabase()->Execute(
      "CREATE TRIGGER refuse BEFORE UPDATE ON \"ilkyükler\" WHEN NEW.Sicilno = '20003' "
      "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
  core::InitialLoadChecks checks(pay_month_fixture::Master(), LookupOf(registered_));
  EXPECT_THROW(checks.CheckAllRows(*table_, true), store::StoreError);
  for (const auto& [sicil, kontrol] : Stored("Kontrol")) {
    SCOPED_TRACE(sicil);
    EXPECT_EQ(kontrol, "eski");
  }
  EXPECT_FALSE(table_->ControlsDisabled());
}

// An empty table reports that no run took place, and its counts stay at zero.
TEST(InitialLoadChecks, EmptyTableRunsNothing) {
  test_folder::TempFolder folder("borvek-ilkyuk");
  const std::string path = folder / "bos.mdb";
  table_fixture::Fill(path, core::IlkyuklerTableDef(), {});
  auto table = table_fixture::OpenTable(path, core::kInitialLoadTable);
  core::InitialLoadChecks checks(pay_month_fixture::Master(), LookupOf({}));
  const auto result = checks.CheckAllRows(*table, true);
  EXPECT_FALSE(result.ran());
  EXPECT_EQ(result.errors, 0);
}

}  // namespace
