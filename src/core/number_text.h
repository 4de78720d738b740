// Numbers as the tables and the master-data edits hold them: "." as the decimal
// separator, no thousands separator, blanks around the number allowed. Never
// read through the locale. Nothing is returned for a text that is not a number,
// so a computation can turn a bad field into a row's error instead of failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

// "12", "-1.5", ".5", "5.", "1E3", " 7 "; not "", "1,5", "1.2.3", "inf", "0x1A".
std::optional<long double> ReadNumber(std::string_view text);

// A whole number with an optional sign: "60", "-5", " 30 "; not "60.0", "".
std::optional<std::int64_t> ReadInteger(std::string_view text);

// A count written with digits only, spaces around it allowed: "23", " 7 ", "007";
// not "", "+7", "-1", "7.0", "1 0", nor more than maxDigits digits. Hours, days,
// months and years are read this way; a sign or a tab is a fault there.
std::optional<int> ReadDigits(std::string_view text, std::size_t maxDigits = 9);

}  // namespace core
