// The holiday and signatory files are the clerk's, edited with any editor;
// whatever they hold, what is read from them has the form the program needs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/master_data/calendar.h"
#include "core/master_data/holiday_file.h"
#include "core/base/record.h"
#include "core/master_data/signatories.h"

namespace {

// Accepts only ten characters with dots at positions 2 and 5 and digits elsewhere, so "00.00.0000"
// passes; only the shape is checked, not whether the day or month exists.
bool IsDateForm(const std::string& date) {
  if (date.size() != 10) return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool dot = i == 2 || i == 5;
    if (dot ? date[i] != '.' : (date[i] < '0' || date[i] > '9')) return false;
  }
  return true;
}

// Traps on more than `most` names, an empty name, a CR or LF inside, or a first or last byte at or
// below space; the unsigned cast lets UTF-8 bytes above 0x7F pass.
void CheckNames(const std::vector<std::string>& names, std::size_t most) {
  if (names.size() > most) __builtin_trap();
  for (const std::string& name : names) {
    if (name.empty() || name.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    if (static_cast<unsigned char>(name.front()) <= ' ' || static_cast<unsigned char>(name.back()) <= ' ') {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = core::SignatoryFileText(bytes);

  core::Record dates;
  // Every kind starts as "00.00.0000", a date-shaped value, so a kind the file leaves untouched
  // still passes the form check below.
  for (int kind = 1; kind <= 7; ++kind) {
    dates.Set(core::HolidayFields(kind).from, "00.00.0000");
    dates.Set(core::HolidayFields(kind).to, "00.00.0000");
  }
  const std::vector<int> kept = core::ApplyHolidayFileText(text, dates);
  // There are seven kinds, so more than seven kept entries traps.
  if (kept.size() > 7) __builtin_trap();
  for (int kind = 1; kind <= 7; ++kind) {
    if (!IsDateForm(dates.Get(core::HolidayFields(kind).from)) ||
        !IsDateForm(dates.Get(core::HolidayFields(kind).to))) {
      __builtin_trap();
    }
    // Whatever the dates, checking them never raises, and a wrong pair is
    // told with its reason.
    core::CheckHolidayPeriod(kind, dates.Get(core::HolidayFields(kind).from), dates.Get(core::HolidayFields(kind).to),
                             text.substr(0, 20));
    core::CalendarNotices notices;
    const int faults = core::ValidateHolidayRange(kind, dates.Get(core::HolidayFields(kind).from),
                                                  dates.Get(core::HolidayFields(kind).to), text.substr(0, 20), notices);
    // A zero fault count must come with no messages, and a nonzero count with at least one.
    if ((faults == 0) != notices.messages.empty()) __builtin_trap();
    for (const core::CalendarMessage& message : notices.messages) {
      // Each message must carry this text followed by two carriage returns.
      if (message.text.find("tarihi hatalı\r\r") == std::string::npos) __builtin_trap();
    }
  }

  const core::SignatoryLists lists = core::SignatoryListsOf(text);
  // Limits per list: two spending authorities, one secretary, two accounting officials.
  CheckNames(lists.spendingAuthorities, 2);
  CheckNames(lists.secretaries, 1);
  CheckNames(lists.accountingOfficials, 2);
  return 0;
}
