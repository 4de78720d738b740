// Turkish month and weekday names, and the days of each month.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace core {

// Month and weekday names, 0-based: MonthNames[month - 1], WeekDayNames[weekday - 1]
// with weekday 1 = Monday.
inline constexpr std::array<std::string_view, 12> MonthNames = {
    "Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
inline constexpr std::array<std::string_view, 7> WeekDayNames = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                                                                 "Cuma",      "Cumartesi", "Pazar"};
inline constexpr std::array<std::string_view, 7> WeekDayShortNames = {"Pt", "Sa", "Ça", "Pe", "Cu", "Ct", "Pa"};

// Days of each month, 0-based. Not constant: the February entry is rewritten
// (28 or 29) by every look-up of a month's information.
inline std::array<std::uint8_t, 12> DaysInMonthTable = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace core
