/*
 * Builds the warnings and message-box texts about lecturers whose typed data a month leaves
 * unpaid: rows with a load whose origin the switches exclude, and day records an exam month skips.
 * HasLoadThisMonth decides whether a row counts, OriginLeftOutWarning turns an excluded row into a
 * warning, and the text builders list names through NamesText.
 */
#include "core/pay/month_omissions.h"

#include <unordered_map>

#include "core/base/number_text.h"
#include "core/base/text_routines.h"
#include "core/pay/hesapla_texts.h"
#include "core/pay/row_checks.h"
#include "core/tables/day_records.h"

namespace core {

namespace {

// A message box names at most this many lecturers, and how many more there are.
constexpr std::size_t kNamesShown = 10;

std::string NamesText(const std::vector<std::string>& names) {
  std::string text;
  // Each name goes on its own line, and at most ten are shown; with 13 names, ten are listed and
  // "... ve 3 kişi daha" follows. An empty list gives an empty string.
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) text += "\r" + names[i];
  if (names.size() > kNamesShown) text += "\r... ve " + std::to_string(names.size() - kNamesShown) + " kişi daha";
  return text;
}

Record WhoOf(const Record& row) {
  // Only the three identifying fields are copied, so a warning carries none of the row's load
  // cells.
  return Record{{"Sicilno", row.Get("Sicilno")}, {"Adi", row.Get("Adi")}, {"Soyadi", row.Get("Soyadi")}};
}

}  // namespace

std::string LecturerWarning::Key() const { return who.Get("Sicilno") + " " + who.Get("Adi") + " " + who.Get("Soyadi"); }

bool HasLoadThisMonth(const Record& row, bool examMonth) {
  if (examMonth) {
    const std::string& examLoad = row.Get("Sinavyuku");
    // An empty exam load means nothing was typed, so no load is counted.
    if (examLoad.empty()) return false;
    const auto hours = ReadDigits(examLoad);
    return !hours || *hours > 0;
  }
  return WeeklyLoadSum(row) != 0;
}

std::optional<LecturerWarning> OriginLeftOutWarning(const Record& row, const OriginSwitches& switches, bool examMonth) {
  const std::string& origin = row.Get("NeredenGeliyor");
  // The switch test comes first, so a row the month pays is never tested for load.
  if (OriginIncluded(switches, origin) || !HasLoadThisMonth(row, examMonth)) return std::nullopt;
  // An origin index of 0 gets the "not recognised" wording; any other index gets the "not selected
  // in the master data" wording.
  if (OriginCodeIndex(origin) == 0) {
    return LecturerWarning{WhoOf(row),
                           "UYARI:Yükü var, fakat nereden geldiği (" + origin + ") tanınmadığından bu ay ödenmiyor"};
  }
  return LecturerWarning{WhoOf(row),
                         "UYARI:Yükü var, fakat ana verilerde " + origin + " seçili olmadığından bu ay ödenmiyor"};
}

std::string NobodyWithLoadText(const std::vector<LecturerWarning>& leftOut) {
  // With nobody left out, the plain text stands alone.
  if (leftOut.empty()) return kNobodyWithLoad;
  std::vector<std::string> names;
  for (const LecturerWarning& w : leftOut) names.push_back(w.Key());
  return std::string(kNobodyWithLoad) + "\r\rYükü olan " + std::to_string(leftOut.size()) +
         " kişi, \"-Ana veriler\" düğmesiyle açılan pencerenin \"Ücreti ödenecek öğretim elemanları\" "
         "seçimlerinin dışında kaldı:" +
         NamesText(names);
}

std::vector<LecturerWarning> ExamMonthDayRecordWarnings(const std::vector<Record>& dayRecords,
                                                        const DayRecordMonth& month,
                                                        const std::unordered_set<std::string>& listed) {
  std::vector<LecturerWarning> warnings;
  std::unordered_map<std::string, std::size_t> warningOf;
  for (const Record& rec : dayRecords) {
    const std::string& staff = rec.Get("Sicilno");
    // Records of lecturers not in listed, or outside the month, are skipped.
    if (listed.count(staff) == 0 || !DayRecordOfTheMonth(rec, ParseDayRecordMonth(rec.Get("Ay")), month)) continue;
    // The first record of a staff number creates its warning. Later records of that number append
    // to it, so each lecturer has one warning, in the order first met.
    auto [at, added] = warningOf.emplace(staff, warnings.size());
    if (added) warnings.push_back({WhoOf(rec), "UYARI:Sınav ayında GiTRB işlenmez:"});
    std::string& message = warnings[at->second].message;
    // The message is cut to kBoundedTextLength after each append, so a long run of records ends in
    // a truncated list.
    message = CutText(message + " " + DayRecordKey(rec), kBoundedTextLength);
  }
  return warnings;
}

std::string ExamMonthDayRecordsMessage(const std::vector<std::string>& lecturers) {
  return "Sınav ayında Görev, İzin, Telafi, Rapor ve başka verileri işlenmez: bu ay kaydı olanlar sınav "
         "yüklerinin tamamıyla ödenir.\r\rBu ay kaydı olan öğretim elemanları:" +
         NamesText(lecturers);
}

}  // namespace core
