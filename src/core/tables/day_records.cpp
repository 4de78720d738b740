/*
 * Turns the fields of a day record into the texts that are stored and compared: the kind letter,
 * the month text and its strict parse, the log entry and the longer key built on it, and the
 * month's teaching-type code. The key extends the log entry, and both are cut to
 * kBoundedTextLength.
 */
#include "core/tables/day_records.h"

#include <stdexcept>

#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/record.h"
#include "core/base/text_routines.h"

namespace core {

std::string DayRecordKindLetter(std::string_view kind) { return CutText(kind, 1); }

bool IsAbsenceLetter(std::string_view letter) {
  return letter == kDutyLetter || letter == kLeaveLetter || letter == kSickLetter || letter == kOtherLetter;
}

std::string DayRecordMonthText(int month) {
  if (month < 1 || month > 12) throw std::out_of_range("month outside 1..12");
  // Month 3 gives "3- " followed by the third month name.
  return std::to_string(month) + "- " + std::string(MonthNames[month - 1]);
}

std::optional<int> ParseDayRecordMonth(std::string_view text) {
  text = TrimBlanks(text);
  const auto dash = text.find('-');
  // The dash must sit at index 1 or 2, so one or two digits come before it; "-Ocak" and "123-
  // Ocak" are refused.
  if (dash == std::string_view::npos || dash == 0 || dash > 2) return std::nullopt;
  // Digits that cannot be read become 0, and the range check below refuses them.
  const int month = ReadDigits(text.substr(0, dash), 2, Blanks::Refused).value_or(0);
  if (month < 1 || month > 12) return std::nullopt;
  const std::string_view name = TrimBlanks(text.substr(dash + 1));
  // Both names are compared in Turkish capitals, so "3- mart" reads as month 3, while "2- Ocak" is
  // refused because the number and the name disagree.
  if (TurkishUpperCase(name) != TurkishUpperCase(MonthNames[month - 1])) return std::nullopt;
  return month;
}

namespace {

// The fields of a day record, found once per table: a month applies
// thousands of records.
const FieldName kGiTRB("GiTRB"), kBasladigiGun("BasladigiGun"), kBittigiGun("BittigiGun"),
    kTeorikZamsiz("TeorikZamsiz"), kTeorikZamli("TeorikZamli"), kDigerZamsiz("DigerZamsiz"), kDigerZamli("DigerZamli"),
    kOgretimTuru("OgretimTuru");

}  // namespace

std::string DayRecordLogEntry(const Record& r) {
  const std::string kind = DayRecordKindLetter(r.Get(kGiTRB));
  // A "Görevli" record from day 3 to day 5 gives "G3-5".
  std::string entry = kind + r.Get(kBasladigiGun) + "-" + r.Get(kBittigiGun);
  if (kind == kMakeUpLetter) {
    entry +=
        "T" + r.Get(kTeorikZamsiz) + "+" + r.Get(kTeorikZamli) + "D" + r.Get(kDigerZamsiz) + "+" + r.Get(kDigerZamli);
  }
  // The cut comes after the whole entry is built, so an overlong make-up entry loses its tail.
  return CutText(entry, kBoundedTextLength);
}

std::string DayRecordKey(const Record& r) {
  std::string key = DayRecordLogEntry(r);
  // Only a make-up key gets its teaching type, e.g. "T12-12T2+0D0+0 NÖ".
  if (DayRecordKindLetter(r.Get(kGiTRB)) == kMakeUpLetter) key += " " + r.Get(kOgretimTuru);
  return CutText(key, kBoundedTextLength);
}

std::string MonthTeachingTypeCode(bool normal, bool ikinci, bool yazokulu) {
  std::string code;
  // These are separate ifs and not else-ifs, so the last switch that is on wins: normal and
  // yazokulu both on give "YO".
  if (normal) code = DayRecordTeachingTypes[0];
  if (ikinci) code = DayRecordTeachingTypes[1];
  if (yazokulu) code = DayRecordTeachingTypes[2];
  return code;
}

}  // namespace core
