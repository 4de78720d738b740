// What a month leaves out of its pay though the clerk typed it: a lecturer
// with a load whose origin the master data's switches leave out, and in an
// exam month the day records, which only a lesson month applies. Each is
// told as a warning and counted, so that "Uyarı: 0" never stands over a
// lecturer the month does not pay, or pays for days he did not work.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/base/record.h"
#include "core/master_data/origins.h"
#include "core/pay/apply_day_records.h"

namespace core {

// A lecturer a list warns about, and why.
struct LecturerWarning {
  Record who;           // `Sicilno`, `Adi`, `Soyadi`
  std::string message;  // "UYARI:..."
  // "Sicilno Adi Soyadi", as the lists key their lines.
  std::string Key() const;
};

// Whether the row has something to be paid for this month: in an exam month
// an exam load above 0, otherwise hours in a weekly cell from Monday to
// Saturday. A cell or an exam load that cannot be read counts: something was
// typed there.
bool HasLoadThisMonth(const Record& row, bool examMonth);

// The warning of a row with a load this month whose origin the switches
// leave out of it; nothing for a row the month pays or that has no load.
std::optional<LecturerWarning> OriginLeftOutWarning(const Record& row, const OriginSwitches& switches, bool examMonth);

// "Yükü olan kimse yok", and when lecturers with a load were left out by the
// origin switches, who they are and where they are switched on.
std::string NobodyWithLoadText(const std::vector<LecturerWarning>& leftOut);

// The day records of the month that an exam month does not apply (those a
// lesson month would take up), by lecturer in the order met, for the
// lecturers whose staff number is in listed: one warning each, naming his
// records.
std::vector<LecturerWarning> ExamMonthDayRecordWarnings(const std::vector<Record>& dayRecords,
                                                        const DayRecordMonth& month,
                                                        const std::unordered_set<std::string>& listed);

// A day record's line in the day-record window's check list in an exam month.
inline constexpr const char* kDayRecordNotAppliedInExamMonth =
    "UYARI:Sınav ayında işlenmez; kişi sınav yükünün tamamıyla ödenir";

// What the clerk is told once, when the day-record window or the computation
// opens on an exam month with day records: that they are not applied, and
// whom they concern (the lecturers' keys).
std::string ExamMonthDayRecordsMessage(const std::vector<std::string>& lecturers);

}  // namespace core
