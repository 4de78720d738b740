// The day records of the lecturers (table `GiTRB` in "GiTRB.mdb"): duty trips,
// leave, make-up lessons, sick reports and other absences, each for a span of
// days of one month. The file outlives the monthly working databases, so a
// record typed before its month comes is picked up when that month is computed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace core {

class Record;

inline constexpr const char* kDayRecordFile = "GiTRB.mdb";
inline constexpr const char* kDayRecordTable = "GiTRB";

// Record kinds in the order the window offers them; the first letter of each is
// what the computation writes into an absent day's cells.
inline constexpr std::array<std::string_view, 5> DayRecordKinds = {"Görevli", "İzinli", "Telafi", "Raporlu", "Başka"};
inline constexpr std::string_view kDutyLetter = "G";
inline constexpr std::string_view kLeaveLetter = "İ";
inline constexpr std::string_view kMakeUpLetter = "T";
inline constexpr std::string_view kSickLetter = "R";
inline constexpr std::string_view kOtherLetter = "B";

// Teaching types of a record, in the order the window offers them; the last
// one covers all three and is the only one an absence may carry.
inline constexpr std::array<std::string_view, 4> DayRecordTeachingTypes = {"NÖ", "İÖ", "YO", "NÖ/İÖ/YO"};
inline constexpr std::string_view kAllTeachingTypes = DayRecordTeachingTypes[3];

// The first character of a kind ("İ" for "İzinli"; a UTF-8 letter may be two bytes).
std::string DayRecordKindLetter(std::string_view kind);
// "G", "İ", "R" or "B": the letters whose days are not paid.
bool IsAbsenceLetter(std::string_view letter);

// The month text a record stores and the window offers: "1- Ocak" .. "12- Aralık".
// Raises std::out_of_range for a month outside 1..12.
std::string DayRecordMonthText(int month);

// The month of a record read from its stored text. The only readable texts are
// the twelve month texts (blanks around them and the case of the name do not
// matter); the number and the name must agree. Anything else is no month, so
// that the window and the computation can never read one record as two months.
std::optional<int> ParseDayRecordMonth(std::string_view text);

// The record key used in messages and in the applied-record log: kind letter,
// first day, "-", last day (G3-5); a make-up adds "T", its four loads and its
// teaching type (T12-12T2+0D0+0 NÖ). At most 255 characters.
std::string DayRecordKey(const Record& dayRecord);

// The part of the key that the applied-record log keeps: the same without the
// teaching type (G3-5, T12-12T2+0D0+0).
std::string DayRecordLogEntry(const Record& dayRecord);

// The teaching-type code of the month from the master-data switches: the last
// switch that is on wins; empty when none is.
std::string MonthTeachingTypeCode(bool normal, bool ikinci, bool yazokulu);

}  // namespace core
