// The religious and unforeseen holidays and the exam weeks of the term: their
// date pairs in the master-data record (`Tatiller61` .. `Tatiller122`), the
// text file "tatiller.txt" of the working folder that carries them from one
// month's working file to the next, the check of each period's length that
// the tax/holiday page shows, and the colours of the budget month's day list.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/base/rgb.h"

namespace core {

class Record;

inline constexpr const char* kHolidayFileName = "tatiller.txt";

// The record's two fields of a pair by kind (1 Ramazan .. 7 final exams):
// kind 1 is `Tatiller61`/`Tatiller62`, kind 7 `Tatiller121`/`Tatiller122`.
// Raises std::out_of_range for a kind outside 1..7.
struct HolidayFieldNames {
  std::string from;
  std::string to;
};
HolidayFieldNames HolidayFields(int kind);

// The label that begins the pair's line in the file: "Ramazan:", "Kurban:",
// "1.Tatil:", "2.Tatil:", "1.Ara:", "2.Ara:", "Final:".
std::string_view HolidayFileLabel(int kind);

// The twelve lines of the file for the record's pairs, in Windows-1254 with
// CR LF, as the clerk's other programs read it.
std::string HolidayFileBytes(const Record& dates);

struct HolidayFileRead {
  bool found = false;
  // Kinds whose pair the file did not give (no line with the label, or not
  // two dates written dd.mm.yyyy): the record keeps its own pair for these.
  std::vector<int> keptKinds;
};

// The pairs a holiday file's text gives, written into the record; answers the
// kinds it did not give (their pairs are left as they were).
std::vector<int> ApplyHolidayFileText(std::string_view text, Record& dates);

// Reads the ten date pairs of the working folder's "tatiller.txt" into the
// record. Each pair is found by its own label, wherever its line stands, and
// its two dates are split at any run of blanks. A missing file is shown as
// its path + " bulunamadı" ("UYARI:"), the record untouched; lines that
// could not be read are shown once, with the path, and keep the record's
// pairs; a file that cannot be read at all (ReadClerkTextFile's refusals: too
// large, no text, a link out of the working folder) keeps every pair and
// says why. The file may be
// Windows-1254, UTF-8 or UTF-16 with a mark, with CR LF or LF line ends.
HolidayFileRead ReadHolidayFile(const std::string& workFolder, Record& dates);

// Rewrites the working folder's "tatiller.txt" from the record's pairs. The
// old file is replaced only by a whole new one (a start needs it there); a
// file of the working folder refused (WorkingFileRefusal) and a write that
// fails are shown ("HATA:") and answer false.
bool WriteHolidayFile(const std::string& workFolder, const Record& dates);

// What the tax/holiday page shows for one period: the day-count label
// ("3 gün"; empty when the pair is not in use or a date cannot be read), the
// marker ("Hatalı" or "Hatalı olabilir") and whether it counts as an error.
struct HolidayPeriodCheck {
  int errors = 0;
  std::string label;
  std::string marker;
  bool markerVisible() const { return !marker.empty(); }
  bool beep = false;
};

// Checks one pair by the calendar's measure against its kind's length: the
// feasts exactly 3 and 4 days, the unforeseen holidays 1 to 5 (6 or more only
// warns), the midterm weeks 6 and the finals 13 (any other positive length
// only warns). Any text at all is judged, never raised.
HolidayPeriodCheck CheckHolidayPeriod(int kind, std::string_view from, std::string_view to,
                                      std::string_view Ogretimyili);

struct HolidayChecks {
  std::array<HolidayPeriodCheck, 7> periods;  // index kind - 1
  int errors = 0;
  bool examWeekMissing = false;
  CalendarNotices notices;  // the exam-week search's message, in exam mode
};

// The seven periods and, for a month paid for exam duty, the exam week that
// must start in the accrual month (one more error when there is none).
HolidayChecks CheckHolidays(const CalendarMasterData& dates);

// Whether day (1..31) of the month lies in the period from..to, by the
// calendar's own rule for marking a range in a month.
bool IsDayInPeriod(int day, int month, int year, std::string_view from, std::string_view to);

// The background of each day of the budget month in the day list (index
// day - 1): red for Sundays, national holidays, the feasts and the unforeseen
// holidays; orange for Saturdays; nothing for the window's own colour. Empty
// when the month or year cannot be read.
std::vector<std::optional<Rgb>> DayListColours(const CalendarMasterData& dates);

}  // namespace core
