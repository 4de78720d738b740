// The fields of a lecturer row as the computation window shows them: the
// bound controls of the current-row panel and the sort orders of the list.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/base/list_columns.h"

namespace core {

// The 78 bound fields of a lecturer panel, by control index (`DBEdit0`..`DBEdit77`).
const std::array<std::string, 78>& BoundFields();

// The sort orders of the lecturer list, by item of the sort-order group.
inline constexpr std::array<std::string_view, 5> kSortFields = {"Sirano", "Sicilno", "Adi", "Soyadi", "Unvani"};
inline constexpr std::array<std::string_view, 5> kSortItems = {"Verilişine göre    ", "Sicile göre", "Ada göre",
                                                               "Soyada göre", "Unvana göre"};

// The heading of a lecturer field as the clerk knows it from the reports
// ("Sicil No", "Adı", "Net Ele Geçen"); a day cell is "T" or "D" and its day.
// The field name itself for a field without one.
std::string FieldCaption(std::string_view field);

// 1..31 for a daily cell "T1".."T31" or "D1".."D31", else 0.
int DayOfLecturerCell(std::string_view field);

// The columns of the computation window's lecturer list, all read only:
// identity first, the daily cells of both loads headed by their day and
// weekday, the hours and amounts, the taxes and net pay, and the bank and
// identity numbers. Widths hold the longest value each field may have, so
// names, IBANs and identity numbers are never cut.
std::vector<ListColumn> LecturerGridColumns(const MonthCalendar& calendar);

}  // namespace core
