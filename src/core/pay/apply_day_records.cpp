/*
 * Applies the month's day records to the lecturer rows. ReadDayRecordSources loads "GiTRB" records
 * in staff-number order and the register's staff numbers. ApplyDayRecords filters each record by
 * year, month and teaching type, finds its row by staff number, checks its days and hands it to
 * Applier. Applier writes absence letters or make-up hours into the daily cells, logs taken
 * records into `Kontrol` and counts them. Rejections go into the shared result, one problem line
 * per lecturer. Applier keeps references to the month and the result for one run.
 */
#include "core/pay/apply_day_records.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/master_data/calendar.h"
#include "core/tables/day_records.h"
#include "core/tables/initial_loads.h"
#include "core/tables/lecturer_register.h"
#include "core/base/number_text.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/base/text_routines.h"
#include "store/table.h"

namespace core {

namespace {

// A `Kontrol` holding this prefix marks a row with an error: AddProblemRow will not overwrite it,
// and ApplyDayRecords skips that row's later records.
constexpr std::string_view kError = "HATA:";

// The fields of the day records and of the lecturer rows, found once per
// table: a month applies thousands of records.
const FieldName kYil("Yil"), kAy("Ay"), kGiTRB("GiTRB"), kOgretimTuru("OgretimTuru"), kRecordSicilno("Sicilno"),
    kRecordUnvani("Unvani"), kRecordAdi("Adi"), kRecordSoyadi("Soyadi"), kBasladigiGun("BasladigiGun"),
    kBittigiGun("BittigiGun"), kTeorikZamsiz("TeorikZamsiz"), kTeorikZamli("TeorikZamli"), kDigerZamsiz("DigerZamsiz"),
    kDigerZamli("DigerZamli");
const FieldName kRowSicilno("Sicilno"), kKontrol("Kontrol");

// Exactly one character from '0' to '9'; "12" and "" give nothing, since a make-up load is a
// single digit.
std::optional<int> ReadDigit(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
  return text[0] - '0';
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// An absence may not land on a day that another absence or a make-up already took.
bool AbsenceConflicts(const std::string& cell) {
  if (cell.empty()) return false;
  // A cell conflicts when its first character is an absence letter or when it holds a "T"
  // anywhere, that is, a made-up day: "2T1" conflicts.
  return IsAbsenceLetter(CutText(cell, 1)) || Contains(cell, "T");
}

// A day cell as the make-up reads it: "0+0" when empty, "+0" after a lone digit.
std::string MakeUpView(const std::string& cell) {
  // Only the first three characters count: "" becomes "0+0", "3" becomes "3+0", and "2+1" stays as
  // it is.
  std::string c = CutText(cell, 3);
  if (c.empty()) return "0+0";
  if (TextLength(c) == 1) return c + "+0";
  return c;
}

bool MakeUpConflicts(const std::string& view) {
  if (IsAbsenceLetter(CutText(view, 1))) return true;
  // The second character being "T" means the day was already made up once, so a second make-up is
  // refused.
  return view.size() >= 2 && view[1] == 'T';
}

// The two digits of a cell view "a+b" (or "aTb"); nullopt when either is no digit.
std::optional<std::pair<int, int>> CellDigits(const std::string& view) {
  // The middle character is not checked, so "a+b" and "aTb" both read; "12+0" or "x+1" gives
  // nothing.
  if (view.size() != 3) return std::nullopt;
  auto a = ReadDigit(view.substr(0, 1)), b = ReadDigit(view.substr(2, 1));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

// Holds the state shared by one ApplyDayRecords run; listed keeps the staff numbers that already
// have a problem line.
struct Applier {
  const DayRecordMonth& month;
  ApplyDayRecordsResult& result;

  std::unordered_set<std::string> listed;  // staff numbers with a problem line

  // One problem line per lecturer: the first rejected record speaks for all.
  void AddProblemRow(Record& row, const std::string& staff, const std::string& message) {
    // A lecturer already listed adds nothing more, so problems counts lecturers rather than
    // rejected records.
    if (!listed.insert(staff).second) return;
    result.problemLines.push_back({staff, message});
    if (!Contains(row.Get(kKontrol), kError)) row.Set(kKontrol, CutText(message, kBoundedTextLength));
    // Sets the count to 1, replacing the window's count; the end of ApplyDayRecords then adds
    // problems, so two problems give 3.
    result.fileErrorCount = 1;
    ++result.problems;
  }

  // A kind outside these five letters is logged but counted under none of them.
  void CountApplied(const std::string& kind) {
    if (kind == kDutyLetter)
      ++result.duty;
    else if (kind == kLeaveLetter)
      ++result.leave;
    else if (kind == kMakeUpLetter)
      ++result.makeUp;
    else if (kind == kSickLetter)
      ++result.sick;
    else if (kind == kOtherLetter)
      ++result.other;
  }

  void Log(Record& row, const Record& rec, const std::string& kind) {
    std::string log = row.Get(kKontrol);
    // ">" alone is the header marker, not a log entry, so it is cleared before the first entry is
    // appended; the log is cut to kBoundedTextLength.
    if (log == ">") log.clear();
    row.Set(kKontrol, CutText(log + DayRecordLogEntry(rec), kBoundedTextLength));
    CountApplied(kind);
  }

  // Day 5 of "Ekim" gives " 5 Ekim\r\r" for the conflict messages.
  std::string DayText(int d) const { return " " + std::to_string(d) + " " + month.accrualMonthName + "\r\r"; }

  // Returns true when the record was taken into the row (and is to be logged).
  bool ApplyAbsence(Record& row, const std::string& staff, const Record& rec, const std::string& kind, int first,
                    int last) {
    // Both the theory and the other cell of each day from first to last get the kind letter. On a
    // conflict at day d the loop stops; days before d keep the letter already written.
    for (int d = first; d <= last; ++d) {
      const FieldName& t = DailyTheoryFields()[static_cast<std::size_t>(d - 1)];
      const FieldName& o = DailyOtherFields()[static_cast<std::size_t>(d - 1)];
      if (AbsenceConflicts(CutText(row.Get(t), 3)) || AbsenceConflicts(CutText(row.Get(o), 3))) {
        AddProblemRow(row, staff, std::string(kError) + DayRecordKey(rec) + DayText(d) + " GİTRB çakışması var");
        break;
      }
      row.Set(t, kind);
      row.Set(o, kind);
    }
    return true;
  }

  bool ApplyMakeUp(Record& row, const Record& rec, const std::string& staff, int day) {
    // Outside a "Ders" month a make-up changes no cell but still counts as taken, so it is logged
    // and counted.
    if (month.YukTuru != "Ders") return true;
    const auto tz = ReadDigit(rec.Get(kTeorikZamsiz)), tm = ReadDigit(rec.Get(kTeorikZamli));
    const auto dz = ReadDigit(rec.Get(kDigerZamsiz)), dm = ReadDigit(rec.Get(kDigerZamli));
    if (!tz || !tm || !dz || !dm) {
      AddProblemRow(row, staff, std::string(kError) + DayRecordKey(rec) + " telafi yükü hatalı");
      return false;
    }
    const FieldName& t = DailyTheoryFields()[static_cast<std::size_t>(day - 1)];
    const FieldName& o = DailyOtherFields()[static_cast<std::size_t>(day - 1)];
    const std::string tView = MakeUpView(row.Get(t)), oView = MakeUpView(row.Get(o));
    const std::string& mark = month.dayMarks[day - 1];
    // A holiday, a date the month lacks, or a cell already holding an absence or a make-up refuses
    // the make-up.
    if (mark == kHoliday || mark == kNoSuchDate || MakeUpConflicts(tView) || MakeUpConflicts(oView)) {
      AddProblemRow(row, staff,
                    std::string(kError) + DayRecordKey(rec) + DayText(day) + " tatil veya GİTRB çakışması var");
      return false;
    }
    const auto tCell = CellDigits(tView), oCell = CellDigits(oView);
    if (!tCell || !oCell) {
      AddProblemRow(row, staff, std::string(kError) + DayRecordKey(rec) + DayText(day) + " ilk yük okunamadı");
      return false;
    }
    // Loads add digit by digit: a theory cell "3+2" with loads 1 and 2 gives 4 and 4, written
    // "4T4". Each sum must stay a single digit, at most 9.
    const int t1 = tCell->first + *tz, t2 = tCell->second + *tm;
    const int d1 = oCell->first + *dz, d2 = oCell->second + *dm;
    if (t1 > 9 || t2 > 9 || d1 > 9 || d2 > 9) {
      AddProblemRow(row, staff,
                    std::string(kError) + DayRecordKey(rec) + " ilk yük ve telafi yükü toplamı 9 saati aştı" + "\r\r" +
                        "TELAFİ YÜKÜ İŞLENMEDİ");
      return false;
    }
    // A make-up of four zero loads is refused, but only after the cells have been checked.
    if (*tz + *tm + *dz + *dm == 0) {
      AddProblemRow(row, staff, std::string(kError) + DayRecordKey(rec) + " telafi yükü sıfır");
      return false;
    }
    // "T" in place of "+" marks the day as made up, so later absences and make-ups on that day
    // conflict.
    row.Set(t, std::to_string(t1) + "T" + std::to_string(t2));
    row.Set(o, std::to_string(d1) + "T" + std::to_string(d2));
    return true;
  }
};

}  // namespace

DayRecordMonth DayRecordMonthFrom(const MonthCalendar& calendar, std::string_view YukTuru,
                                  std::string_view teachingTypeCode) {
  DayRecordMonth month;
  month.budgetYearText = calendar.BudgetYearText;
  month.accrualMonth = calendar.AccrualMonth;
  month.accrualMonthName = calendar.AccrualMonthName;
  month.daysInMonth = calendar.DaysInAccrualMonth;
  month.dayMarks = calendar.DayMarks;
  month.YukTuru = std::string(YukTuru);
  month.teachingTypeCode = std::string(teachingTypeCode);
  return month;
}

std::string DayRecordPeriodText(const DayRecordMonth& month) {
  // Upper-cased the Turkish way and capped at 20 characters.
  return TurkishUpperCase(month.accrualMonthName + " " + month.budgetYearText, 20);
}

bool DayRecordOfTheMonth(const Record& dayRecord, const std::optional<int>& recordMonth, const DayRecordMonth& month) {
  // The year text is compared exactly; an unreadable month (no value) passes, and only a make-up
  // must match the teaching type.
  if (dayRecord.Get(kYil) != month.budgetYearText) return false;
  if (recordMonth && *recordMonth != month.accrualMonth) return false;
  return DayRecordKindLetter(dayRecord.Get(kGiTRB)) != kMakeUpLetter ||
         dayRecord.Get(kOgretimTuru) == month.teachingTypeCode;
}

ApplyDayRecordsResult ApplyDayRecords(const std::vector<Record>& dayRecords, std::vector<Record>& lecturerRows,
                                      const std::unordered_set<std::string>& registerStaff, const DayRecordMonth& month,
                                      int fileErrorCount) {
  ApplyDayRecordsResult result;
  result.fileErrorCount = fileErrorCount;
  Applier applier{month, result, {}};

  // With a staff number on two rows, emplace keeps the first row, and only that one receives
  // records.
  std::unordered_map<std::string, std::size_t> rowOf;
  rowOf.reserve(lecturerRows.size());
  for (std::size_t i = 0; i < lecturerRows.size(); ++i) rowOf.emplace(lecturerRows[i].Get(kRowSicilno), i);
  // A row is marked as soon as a record reaches it, even when the record is then rejected.
  std::vector<bool> touched(lecturerRows.size(), false);
  // The month texts read so far: nearly every record of a month has the same.
  std::unordered_map<std::string, std::optional<int>> monthOfText;

  for (const Record& rec : dayRecords) {
    // Other years are dropped before the month text is parsed and cached.
    if (rec.Get(kYil) != month.budgetYearText) continue;
    // A month text that cannot be read is not passed over: nobody could tell
    // whether it belongs to this month, so it is reported below.
    const std::string& monthText = rec.Get(kAy);
    auto known = monthOfText.find(monthText);
    // Each distinct `Ay` text is parsed once and then looked up.
    if (known == monthOfText.end()) known = monthOfText.emplace(monthText, ParseDayRecordMonth(monthText)).first;
    const std::optional<int> recordMonth = known->second;
    if (!DayRecordOfTheMonth(rec, recordMonth, month)) continue;
    const std::string kind = DayRecordKindLetter(rec.Get(kGiTRB));
    const std::string& staff = rec.Get(kRecordSicilno);

    const auto found = rowOf.find(staff);
    const auto who = [&] {
      return staff + " " + rec.Get(kRecordUnvani) + " " + rec.Get(kRecordAdi) + " " + rec.Get(kRecordSoyadi);
    };
    // Orphan lines are not limited per lecturer: every such record gives one.
    if (found == rowOf.end()) {
      result.orphanLines.push_back(who() + " GiTRB var fakat HESAPLA LİSTESİNDE YOK");
      ++result.orphans;
      continue;
    }
    if (!registerStaff.count(staff)) {
      result.orphanLines.push_back(who() + " GiTRB var fakat HOCALAR LİSTESİNDE YOK");
      ++result.orphans;
      continue;
    }
    Record& row = lecturerRows[found->second];
    // A row already holding an error takes no more records, neither applied nor reported.
    if (Contains(row.Get(kKontrol), kError)) continue;
    touched[found->second] = true;

    if (!recordMonth) {
      applier.AddProblemRow(row, staff, std::string(kError) + DayRecordKey(rec) + " ay hatalı: " + monthText);
      continue;
    }
    const auto first = ReadDigits(rec.Get(kBasladigiGun), 4);
    const auto last = ReadDigits(rec.Get(kBittigiGun), 4);
    // Days are read with at most four digits. First must be at least 1 and not after last; last
    // must fit the month and the 31 day marks; a make-up covers one day. In a 30-day month, days
    // 29 to 31 are refused.
    if (!first || !last || *first < 1 || *first > *last || *last > month.daysInMonth || *last > 31 ||
        (kind == kMakeUpLetter && *first != *last)) {
      applier.AddProblemRow(row, staff, std::string(kError) + DayRecordKey(rec) + " başladığı-bittiği gün");
      continue;
    }
    // A kind that is neither an absence nor a make-up changes no cell but is still logged and
    // counted.
    bool take = true;
    if (IsAbsenceLetter(kind)) {
      take = applier.ApplyAbsence(row, staff, rec, kind, *first, *last);
    } else if (kind == kMakeUpLetter) {
      take = applier.ApplyMakeUp(row, rec, staff, *first);
    }
    if (take) applier.Log(row, rec, kind);
  }

  for (std::size_t i = 0; i < touched.size(); ++i) {
    if (touched[i]) result.touchedRows.push_back(i);
  }
  // The final count is the window's count, or 1 after any problem, plus the number of problems.
  result.fileErrorCount += result.problems;
  const std::string period = DayRecordPeriodText(month);
  if (result.fileErrorCount != 0) {
    result.messages.push_back({period + " dönemi GiTRB verilerinde hatalar var", "HATA:", "TamamHata1"});
  }
  // Both messages can be pushed; the error comes first.
  if (result.Applied() == 0) {
    result.messages.push_back({period + " döneminde hiçbir GiTRB işlenmedi.", "UYARI:", "TamamUyarı1"});
  }
  return result;
}

DayRecordSources ReadDayRecordSources(const std::string& workFolder, const OriginFilter& includeOrigin) {
  DayRecordSources sources;
  {
    store::Table gitrb;
    try {
      gitrb.SetConnectionString(store::BuildConnectionString(workFolder, kDayRecordFile));
      gitrb.SetTableName(kDayRecordTable);
      gitrb.Open();
    } catch (const store::StoreError&) {
      sources.refusal = DayRecordMessage{kDayRecordFileMissing, "UYARI:", "TamamUyarı1"};
      return sources;
    }
    if (includeOrigin) {
      gitrb.SetOnFilterRecord([&](const store::Table& t) { return includeOrigin(t.Text("NeredenGeliyor")); });
      gitrb.SetFiltered(true);
    }
    // Indexing on `Sicilno` gives the staff-number order that the records are read in.
    gitrb.SetIndexFieldNames("Sicilno");
    if (gitrb.IsEmpty()) {
      sources.refusal = DayRecordMessage{kNoDayRecords, "UYARI:", "TamamUyarı1"};
      return sources;
    }
    sources.dayRecords.reserve(static_cast<std::size_t>(gitrb.RecordCount()));
    // The layout is found once and reused for every record.
    const auto layout = RecordLayout::Of(gitrb);
    for (gitrb.First(); !gitrb.Eof(); gitrb.Next()) sources.dayRecords.push_back(Record::FromTable(gitrb, layout));
  }
  // The register is opened outside any try, so its store::StoreError reaches the caller.
  store::Table hocalar;
  hocalar.SetConnectionString(store::BuildConnectionString(workFolder, kLecturerFile));
  hocalar.SetTableName(kLecturerTable);
  hocalar.Open();
  for (hocalar.First(); !hocalar.Eof(); hocalar.Next()) sources.registerStaff.insert(hocalar.Text("Sicilno"));
  return sources;
}

}  // namespace core
