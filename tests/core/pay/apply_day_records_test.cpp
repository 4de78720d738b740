/*
 * Tests how ApplyDayRecords writes day records (leave, duty, sick report, other absence and
 * make-up) into the daily T and D cells of lecturer rows, logs each applied record in the row's
 * Kontrol field, and reports problem lines, orphan lines, counters and closing messages. Each test
 * builds fresh rows with Lecturer, whose theory cell holds "2+0" on every day unless a map
 * overrides it. Records come from DayRecordSpec through DayRecord, or from MakeUp. They are
 * applied against kRegister and an October 2016 month from October2016. The tests then compare the
 * mutated rows and the returned result, so the same row objects carry both input and output.
 */
#include "core/pay/apply_day_records.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/base/record.h"

namespace core {
namespace {

// October 2016: the 1st is a Saturday, the 2nd a Sunday, the 3rd a Monday; the
// 29th is Republic Day (a Saturday) and the 30th a Sunday.
DayRecordMonth October2016(const char* teachingType = "NÖ") {
  // Builds the month through the real calendar code, so the tests depend on ComputeAccrualMonth
  // marking the Sunday 2nd and the 29th; the checks read them at indexes 1 and 28, one below the
  // day number.
  CalendarMasterData data;
  data.Aitolduguay = "10";
  data.Butceyili = "2016";
  data.Ogretimyili = "2016-2017";
  data.YukTuru = "Ders";
  const CalendarBuild build = ComputeAccrualMonth(data);
  EXPECT_EQ(build.status, CalendarStatus::Built);
  EXPECT_EQ(build.calendar.DayMarks[1], "T");
  EXPECT_EQ(build.calendar.DayMarks[28], "T");
  // teachingType picks which teaching type the month accepts: the default "NÖ" month skips an "İÖ"
  // make-up, and the month built with "İÖ" applies it.
  return DayRecordMonthFrom(build.calendar, "Ders", teachingType);
}

// The defaults describe a leave ("İzinli") of lecturer 12345 from the 3rd to the 5th of October
// 2016, so DayRecord({}) alone is a valid leave record.
struct DayRecordSpec {
  std::string sicil = "12345";
  std::string kind = "İzinli";
  std::string first = "3";
  std::string last = "5";
  // Exactly four characters, one per load field in the order noted; DayRecord copies each one as
  // it stands, so "a000" puts a non-digit into TeorikZamsiz.
  std::string loads = "0000";  // TeorikZamsiz, TeorikZamli, DigerZamsiz, DigerZamli
  std::string type = "NÖ/İÖ/YO";
  std::string month = "10- Ekim";
  std::string year = "2016";
};

// The fixed title and name fields reappear verbatim in orphan lines, e.g. "99999 Prof.Dr. ALİ VELİ
// ...".
Record DayRecord(const DayRecordSpec& s) {
  return Record{{"Sicilno", s.sicil},
                {"Unvani", "Prof.Dr."},
                {"Adi", "ALİ"},
                {"Soyadi", "VELİ"},
                {"NeredenGeliyor", "Fi"},
                {"GiTRB", s.kind},
                {"OgretimTuru", s.type},
                {"Yil", s.year},
                {"Ay", s.month},
                {"BasladigiGun", s.first},
                {"BittigiGun", s.last},
                {"TeorikZamsiz", s.loads.substr(0, 1)},
                {"TeorikZamli", s.loads.substr(1, 1)},
                {"DigerZamsiz", s.loads.substr(2, 1)},
                {"DigerZamli", s.loads.substr(3, 1)}};
}

// A one-day make-up ("Telafi") of type "NÖ"; the day and the loads appear in its log and error
// text as "T4-4T1+0D0+0" for day "4" and loads "1000".
Record MakeUp(const std::string& day, const std::string& loads, const std::string& sicil = "12345") {
  DayRecordSpec s;
  s.sicil = sicil;
  s.kind = "Telafi";
  s.first = s.last = day;
  s.loads = loads;
  s.type = "NÖ";
  return DayRecord(s);
}

// Kontrol starts as ">"; the first logged record replaces it (">" becomes "R1-3"), while a Kontrol
// beginning with "HATA:" makes ApplyDayRecords pass the lecturer over.
Record Lecturer(const std::string& sicil, std::map<int, std::string> theory = {},
                std::map<int, std::string> other = {}) {
  Record row{{"Sicilno", sicil}, {"Adi", "ALİ"}, {"Soyadi", "VELİ"}, {"Kontrol", ">"}};
  for (int d = 1; d <= 31; ++d) {
    // count() is checked before operator[], so days missing from a map never gain an entry; the
    // maps are by-value copies in any case.
    row.Set("T" + std::to_string(d), theory.count(d) ? theory[d] : "2+0");
    row.Set("D" + std::to_string(d), other.count(d) ? other[d] : "");
  }
  return row;
}

// Lecturers 12345, 22222 and 33333 are registered; a row for 44444 exists but is not registered,
// and this drives the orphan test.
const std::unordered_set<std::string> kRegister = {"12345", "22222", "33333"};

// Leave from day 3 to day 5 meets a duty "G" on day 4. Day 3 is already written, day 4 keeps its
// "G" and day 5 keeps "2+0". The record still counts as leave and is appended after the error text
// in Kontrol, and one problem costs 2 file errors.
TEST(ApplyDayRecords, LeaveStopsAtTheFirstTakenDayAndIsStillLogged) {
  std::vector<Record> rows = {Lecturer("12345", {{4, "G"}}, {{4, "G"}})};
  const auto result = ApplyDayRecords({DayRecord({})}, rows, kRegister, October2016());
  EXPECT_EQ(rows[0].Get("T3"), "İ");
  EXPECT_EQ(rows[0].Get("D3"), "İ");
  EXPECT_EQ(rows[0].Get("T4"), "G");
  EXPECT_EQ(rows[0].Get("T5"), "2+0");
  EXPECT_EQ(rows[0].Get("D5"), "");
  // Error text layout: "HATA:", the record's log code "İ3-5", the conflicting day and month name,
  // "\r\r", then the reason.
  const std::string message = "HATA:İ3-5 4 Ekim\r\r GİTRB çakışması var";
  ASSERT_EQ(result.problemLines.size(), 1u);
  EXPECT_EQ(result.problemLines[0].key, "12345");
  EXPECT_EQ(result.problemLines[0].message, message);
  EXPECT_EQ(rows[0].Get("Kontrol"), message + "İ3-5");
  EXPECT_EQ(result.leave, 1);
  EXPECT_EQ(result.problems, 1);
  EXPECT_EQ(result.fileErrorCount, 2);
}

// A duty on day 4 may overwrite only a plain numeric load or an empty cell. Cells already holding
// G, R, B, İ, or a make-up marked with 'T' in either cell, refuse it and stay unchanged.
TEST(ApplyDayRecords, AbsenceConflictsWithEveryTakenDay) {
  struct Case {
    const char* what;
    std::string theory4, other4;
    bool conflict;
  };
  const Case cases[] = {
      {"duty", "G", "G", true},
      {"sick report", "R", "R", true},
      {"other absence", "B", "B", true},
      {"leave", "İ", "İ", true},
      {"make-up in the theory cell", "3T0", "", true},
      {"make-up in the other cell", "2+0", "0T1", true},
      {"plain load", "3+1", "1", false},
      {"empty cells", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Record> rows = {Lecturer("12345", {{4, c.theory4}}, {{4, c.other4}})};
    DayRecordSpec duty;
    duty.kind = "Görevli";
    duty.first = duty.last = "4";
    const auto result = ApplyDayRecords({DayRecord(duty)}, rows, kRegister, October2016());
    EXPECT_EQ(result.problems, c.conflict ? 1 : 0);
    EXPECT_EQ(rows[0].Get("T4"), c.conflict ? c.theory4 : "G");
    EXPECT_EQ(rows[0].Get("D4"), c.conflict ? c.other4 : "G");
    EXPECT_EQ(result.duty, 1);  // logged either way
  }
}

// October 2016 starts on a Saturday, so this sick report covers Saturday, Sunday and Monday;
// unlike a make-up, an absence is written on weekend days too.
TEST(ApplyDayRecords, AbsenceOverAWeekendWritesItsLetterOnEveryDay) {
  std::vector<Record> rows = {Lecturer("12345")};
  DayRecordSpec sick;
  sick.kind = "Raporlu";
  sick.first = "1";
  sick.last = "3";
  const auto result = ApplyDayRecords({DayRecord(sick)}, rows, kRegister, October2016());
  for (const char* f : {"T1", "D1", "T2", "D2", "T3", "D3"}) EXPECT_EQ(rows[0].Get(f), "R") << f;
  EXPECT_EQ(rows[0].Get("T4"), "2+0");
  EXPECT_EQ(rows[0].Get("Kontrol"), "R1-3");
  EXPECT_EQ(result.sick, 1);
  EXPECT_EQ(result.fileErrorCount, 0);
  // With no failure and at least one applied record, no closing message is produced.
  EXPECT_TRUE(result.messages.empty());
}

// Each case is refused as a whole. The message alone goes into Kontrol, no cell changes, makeUp
// stays 0, and one problem gives fileErrorCount 2.
TEST(ApplyDayRecords, EveryMakeUpRejection) {
  struct Case {
    const char* what;
    Record record;
    std::string message;
  };
  // Used when adding the make-up to the cell's present load takes either the plain or the
  // surcharged part of a cell past 9 hours.
  const std::string overNine = " ilk yük ve telafi yükü toplamı 9 saati aştı\r\rTELAFİ YÜKÜ İŞLENMEDİ";
  DayRecordSpec span;
  span.kind = "Telafi";
  span.first = "12";
  span.last = "13";
  span.loads = "1000";
  span.type = "NÖ";
  // A two-day copy with both days blanked, giving the message code "T-T1+0D0+0".
  DayRecordSpec noDay = span;
  noDay.first = noDay.last = "";
  // Traces against the maps below: day 3 theory "8+0" plus 2 plain gives 10; day 3 other "1" plus
  // 9 gives 10; day 5 theory "0+9" plus 1 surcharged and other "2+2" plus 8 surcharged both give
  // 10.
  const Case cases[] = {
      {"on a Sunday", MakeUp("2", "1000"), "HATA:T2-2T1+0D0+0 NÖ 2 Ekim\r\r tatil veya GİTRB çakışması var"},
      {"on Republic Day", MakeUp("29", "1000"), "HATA:T29-29T1+0D0+0 NÖ 29 Ekim\r\r tatil veya GİTRB çakışması var"},
      {"over two days", DayRecord(span), "HATA:T12-13T1+0D0+0 NÖ başladığı-bittiği gün"},
      {"day 0", MakeUp("0", "1000"), "HATA:T0-0T1+0D0+0 NÖ başladığı-bittiği gün"},
      {"day 32", MakeUp("32", "1000"), "HATA:T32-32T1+0D0+0 NÖ başladığı-bittiği gün"},
      {"no day", DayRecord(noDay), "HATA:T-T1+0D0+0 NÖ başladığı-bittiği gün"},
      {"theory 8 + 2", MakeUp("3", "2000"), "HATA:T3-3T2+0D0+0 NÖ" + overNine},
      {"other 1 + 9", MakeUp("3", "0090"), "HATA:T3-3T0+0D9+0 NÖ" + overNine},
      {"surcharged 0 + 9 and 2 + 8", MakeUp("5", "0108"), "HATA:T5-5T0+1D0+8 NÖ" + overNine},
      {"all loads zero", MakeUp("4", "0000"), "HATA:T4-4T0+0D0+0 NÖ telafi yükü sıfır"},
      {"on a duty day", MakeUp("6", "1000"), "HATA:T6-6T1+0D0+0 NÖ 6 Ekim\r\r tatil veya GİTRB çakışması var"},
      {"on a day with a make-up", MakeUp("7", "1000"),
       "HATA:T7-7T1+0D0+0 NÖ 7 Ekim\r\r tatil veya GİTRB çakışması var"},
      {"load not a digit", MakeUp("4", "a000"), "HATA:T4-4Ta+0D0+0 NÖ telafi yükü hatalı"},
      // A weekly load typed as "3+" reaches the day without its second digit:
      // the record is refused for that lecturer instead of stopping the month.
      {"day cell without its second digit", MakeUp("10", "1000"),
       "HATA:T10-10T1+0D0+0 NÖ 10 Ekim\r\r ilk yük okunamadı"},
  };
  // Day 3 sits near the limit, day 5 at it, day 6 holds a duty, day 7 an earlier make-up, and day
  // 10 a load cut off after its '+'.
  const std::map<int, std::string> theory = {{3, "8+0"}, {5, "0+9"}, {6, "G"}, {7, "3T0"}, {10, "3+"}};
  const std::map<int, std::string> other = {{3, "1"}, {5, "2+2"}, {6, "G"}, {7, "0T0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Record> rows = {Lecturer("12345", theory, other)};
    const Record before = rows[0];
    const auto result = ApplyDayRecords({c.record}, rows, kRegister, October2016());
    ASSERT_EQ(result.problemLines.size(), 1u);
    EXPECT_EQ(result.problemLines[0].message, c.message);
    EXPECT_EQ(rows[0].Get("Kontrol"), c.message);  // rejected records are not logged
    EXPECT_EQ(result.makeUp, 0);
    // One refused record yields exactly one problem line and 2 file errors, whichever check
    // refused it.
    EXPECT_EQ(result.fileErrorCount, 2);
    for (int d = 1; d <= 31; ++d) {
      EXPECT_EQ(rows[0].Get("T" + std::to_string(d)), before.Get("T" + std::to_string(d))) << d;
      EXPECT_EQ(rows[0].Get("D" + std::to_string(d)), before.Get("D" + std::to_string(d))) << d;
    }
  }
}

// The new cell is "<plain>T<surcharged>" made by adding the digits. For "2+0" plus loads "1000"
// that is 2+1 and 0+0, giving "3T0". A single digit "4" reads as 4 plain hours, an empty cell as
// 0, and the other cell is rewritten ("0T0") even when nothing is added to it.
TEST(ApplyDayRecords, MakeUpAddsItsHoursAndMarksTheDay) {
  struct Case {
    const char* what;
    std::string theory, other, loads;
    std::string theoryAfter, otherAfter;
  };
  const Case cases[] = {
      {"empty cells, 3 plain hours", "", "", "3000", "3T0", "0T0"},
      {"2+0 with 1 plain hour", "2+0", "", "1000", "3T0", "0T0"},
      {"single digit cells", "4", "1", "0102", "4T1", "1T2"},
      {"each digit may reach 9", "5+4", "9+0", "4500", "9T9", "9T0"},
      {"on a Saturday", "", "", "0100", "0T1", "0T0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Day 8 is a Saturday in October 2016 and day 4 a Tuesday; a make-up is refused on Sunday but
    // accepted on Saturday.
    const int day = std::string(c.what) == "on a Saturday" ? 8 : 4;
    std::vector<Record> rows = {Lecturer("12345", {{day, c.theory}}, {{day, c.other}})};
    const auto result = ApplyDayRecords({MakeUp(std::to_string(day), c.loads)}, rows, kRegister, October2016());
    EXPECT_EQ(result.problems, 0);
    EXPECT_EQ(rows[0].Get("T" + std::to_string(day)), c.theoryAfter);
    EXPECT_EQ(rows[0].Get("D" + std::to_string(day)), c.otherAfter);
    EXPECT_EQ(result.makeUp, 1);
    // The expected log is rebuilt from the loads, e.g. "T8-8T0+1D0+0" for the Saturday case.
    EXPECT_EQ(rows[0].Get("Kontrol"), "T" + std::to_string(day) + "-" + std::to_string(day) + "T" +
                                          c.loads.substr(0, 1) + "+" + c.loads.substr(1, 1) + "D" +
                                          c.loads.substr(2, 1) + "+" + c.loads.substr(3, 1));
  }
}

// The first make-up leaves "3T0" on day 4; its 'T' marker makes the second one a conflict, so only
// one is counted.
TEST(ApplyDayRecords, SecondMakeUpOnTheSameDayConflicts) {
  std::vector<Record> rows = {Lecturer("12345")};
  const auto result = ApplyDayRecords({MakeUp("4", "1000"), MakeUp("4", "1000")}, rows, kRegister, October2016());
  EXPECT_EQ(rows[0].Get("T4"), "3T0");
  ASSERT_EQ(result.problemLines.size(), 1u);
  EXPECT_EQ(result.problemLines[0].message, "HATA:T4-4T1+0D0+0 NÖ 4 Ekim\r\r tatil veya GİTRB çakışması var");
  EXPECT_EQ(result.makeUp, 1);
}

// Three records for 12345: the Sunday make-up fails first. The zero-load make-up on the 12th and
// the duty on the 20th then produce neither lines nor cell changes. Because nothing was applied,
// an error message and a "nothing applied" warning follow, in that order.
TEST(ApplyDayRecords, TwoFaultyRecordsOfOneLecturerGiveOneLine) {
  std::vector<Record> rows = {Lecturer("12345"), Lecturer("22222")};
  DayRecordSpec laterDuty;
  laterDuty.kind = "Görevli";
  laterDuty.first = laterDuty.last = "20";
  const auto result = ApplyDayRecords({MakeUp("2", "1000"), MakeUp("12", "0000"), DayRecord(laterDuty)}, rows,
                                      kRegister, October2016());
  ASSERT_EQ(result.problemLines.size(), 1u);
  EXPECT_EQ(result.problemLines[0].message, "HATA:T2-2T1+0D0+0 NÖ 2 Ekim\r\r tatil veya GİTRB çakışması var");
  EXPECT_EQ(rows[0].Get("Kontrol"), result.problemLines[0].message);
  EXPECT_EQ(rows[0].Get("T20"), "2+0");  // later records of the lecturer are passed over
  EXPECT_EQ(result.problems, 1);
  EXPECT_EQ(result.fileErrorCount, 2);
  EXPECT_EQ(result.Applied(), 0);
  ASSERT_EQ(result.messages.size(), 2u);
  EXPECT_EQ(result.messages[0].text, "EKİM 2016 dönemi GiTRB verilerinde hatalar var");
  EXPECT_EQ(result.messages[0].title, "HATA:");
  EXPECT_EQ(result.messages[0].spec, "TamamHata1");
  EXPECT_EQ(result.messages[1].text, "EKİM 2016 döneminde hiçbir GiTRB işlenmedi.");
  EXPECT_EQ(result.messages[1].title, "UYARI:");
  EXPECT_EQ(result.messages[1].spec, "TamamUyarı1");
}

// The first lecturer with a problem adds 2 to fileErrorCount and the second only 1, giving 3.
TEST(ApplyDayRecords, ProblemsOfTwoLecturersAreCountedOnTopOfTheFirst) {
  std::vector<Record> rows = {Lecturer("12345"), Lecturer("22222")};
  const auto result =
      ApplyDayRecords({MakeUp("2", "1000"), MakeUp("2", "1000", "22222")}, rows, kRegister, October2016());
  EXPECT_EQ(result.problemLines.size(), 2u);
  EXPECT_EQ(result.problems, 2);
  EXPECT_EQ(result.fileErrorCount, 3);
}

// 99999 has no row ("HESAPLA LİSTESİNDE YOK"); 44444 has a row but is not in kRegister ("HOCALAR
// LİSTESİNDE YOK"). Orphans are neither problems nor file errors, and the row of 44444 is left
// untouched.
TEST(ApplyDayRecords, RecordsWithoutALecturerAreListedApart) {
  std::vector<Record> rows = {Lecturer("12345"), Lecturer("44444")};
  DayRecordSpec missing;
  missing.sicil = "99999";
  DayRecordSpec unregistered;
  unregistered.sicil = "44444";
  const auto result = ApplyDayRecords({DayRecord(missing), DayRecord(unregistered)}, rows, kRegister, October2016());
  ASSERT_EQ(result.orphanLines.size(), 2u);
  EXPECT_EQ(result.orphanLines[0], "99999 Prof.Dr. ALİ VELİ GiTRB var fakat HESAPLA LİSTESİNDE YOK");
  EXPECT_EQ(result.orphanLines[1], "44444 Prof.Dr. ALİ VELİ GiTRB var fakat HOCALAR LİSTESİNDE YOK");
  EXPECT_EQ(result.orphans, 2);
  EXPECT_TRUE(result.problemLines.empty());
  EXPECT_EQ(result.fileErrorCount, 0);
  EXPECT_EQ(rows[1].Get("T3"), "2+0");
}

// Records for another year, another month or another teaching type are skipped silently. The row
// stays identical field for field, and only the "nothing applied" warning remains.
TEST(ApplyDayRecords, OtherMonthsYearsAndTeachingTypesAreLeftOut) {
  struct Case {
    const char* what;
    Record record;
  };
  DayRecordSpec lastYear;
  lastYear.year = "2015";
  DayRecordSpec september;
  september.month = "9- Eylül";
  Record eveningMakeUp = MakeUp("4", "1000");
  eveningMakeUp.Set("OgretimTuru", "İÖ");
  const Case cases[] = {{"another year", DayRecord(lastYear)},
                        {"another month", DayRecord(september)},
                        {"make-up of the evening teaching", eveningMakeUp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Record> rows = {Lecturer("12345")};
    const Record before = rows[0];
    const auto result = ApplyDayRecords({c.record}, rows, kRegister, October2016());
    // Fields() compares the whole row, including Kontrol, so not even the log may change.
    EXPECT_EQ(rows[0].Fields(), before.Fields());
    EXPECT_EQ(result.problems, 0);
    EXPECT_EQ(result.orphans, 0);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].text, "EKİM 2016 döneminde hiçbir GiTRB işlenmedi.");
  }
  // The evening teaching's own month takes it.
  std::vector<Record> rows = {Lecturer("12345")};
  // The same "İÖ" make-up in an "İÖ" month adds 1 plain hour to "2+0".
  const auto result = ApplyDayRecords({eveningMakeUp}, rows, kRegister, October2016("İÖ"));
  EXPECT_EQ(rows[0].Get("T4"), "3T0");
}

// Each of these Ay values is rejected; the month must read like "10- Ekim". The error echoes the
// raw value after "ay hatalı: " (nothing after it when the value is empty), and the row keeps its
// loads.
TEST(ApplyDayRecords, UnreadableMonthIsAnErrorNotASilentSkip) {
  for (const char* month : {"10", "Ekim", "10- Ocak", "", "10-Ekimm"}) {
    SCOPED_TRACE(month);
    std::vector<Record> rows = {Lecturer("12345")};
    DayRecordSpec duty;
    duty.kind = "Görevli";
    duty.month = month;
    const auto result = ApplyDayRecords({DayRecord(duty)}, rows, kRegister, October2016());
    ASSERT_EQ(result.problemLines.size(), 1u);
    EXPECT_EQ(result.problemLines[0].message, std::string("HATA:G3-5 ay hatalı: ") + month);
    EXPECT_EQ(rows[0].Get("T3"), "2+0");
    EXPECT_EQ(result.fileErrorCount, 2);
  }
}

// Applied records are appended to Kontrol in input order, each replacing nothing but the first
// ">". The make-up of 2 plain hours turns day 12's "2+0" into "4T0", and "Başka" writes "B".
TEST(ApplyDayRecords, AppliedRecordsAreLoggedOneAfterTheOther) {
  std::vector<Record> rows = {Lecturer("12345"), Lecturer("22222")};
  rows[1].Set("Kontrol", "HATA:önceden");
  DayRecordSpec duty;
  duty.kind = "Görevli";
  DayRecordSpec other;
  other.kind = "Başka";
  other.first = other.last = "20";
  DayRecordSpec skipped;
  skipped.sicil = "22222";
  const auto result = ApplyDayRecords({DayRecord(duty), MakeUp("12", "2000"), DayRecord(other), DayRecord(skipped)},
                                      rows, kRegister, October2016());
  EXPECT_EQ(rows[0].Get("Kontrol"), "G3-5T12-12T2+0D0+0B20-20");
  EXPECT_EQ(rows[0].Get("T12"), "4T0");
  EXPECT_EQ(rows[0].Get("T20"), "B");
  EXPECT_EQ(result.duty, 1);
  EXPECT_EQ(result.makeUp, 1);
  EXPECT_EQ(result.other, 1);
  EXPECT_EQ(result.Applied(), 3);
  // A lecturer whose row already holds an error is passed over without a word.
  EXPECT_EQ(rows[1].Get("Kontrol"), "HATA:önceden");
  EXPECT_EQ(rows[1].Get("T3"), "2+0");
  // Skipping a row that already holds an error adds neither a problem line nor any message, even
  // though other records were applied.
  EXPECT_TRUE(result.problemLines.empty());
  EXPECT_TRUE(result.messages.empty());
}

}  // namespace
}  // namespace core
