// The initial-load table `ilkyükler` of the working database: one row per
// lecturer to be paid in the accrual month, with the weekly loads of the term,
// the half-day and exam loads and the month's daily cells. Also the ordering
// key `Sirano` that keeps rows in the order they were given, shared with the
// day-record table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/base/record.h"

namespace store {
class Table;
}

namespace core {

inline constexpr const char* kInitialLoadTable = "ilkyükler";

// Weekly load cells: weekday 1 = Monday .. 7 = Sunday ("T01".."T07", "D01".."D07").
// Daily cells: day 1..31 ("T1".."T31", "D1".."D31"). Raise std::out_of_range outside.
std::string WeeklyTheoryField(int weekday);
std::string WeeklyOtherField(int weekday);
std::string DailyTheoryField(int day);
std::string DailyOtherField(int day);
// The same cells as field names that remember their place in a row, for the
// walks that read or write them on every row: index weekday - 1 or day - 1.
const std::array<FieldName, 7>& WeeklyTheoryFields();
const std::array<FieldName, 7>& WeeklyOtherFields();
const std::array<FieldName, 31>& DailyTheoryFields();
const std::array<FieldName, 31>& DailyOtherFields();

// Where the new row of a list goes: "Sona" at the end, "Araya" before the
// current row.
enum class RowPlacement { Append, InsertBefore };

// The ordering key of a new row from the keys the table holds (any order).
// Append: the largest key + 1 (1 for an empty table). InsertBefore: the midpoint
// between currentKey and the largest key below it, or half of currentKey when
// it is the smallest. Every key given reads back as itself from its text of 15
// significant digits, so a row copied as text keeps its place. nullopt when no
// such key fits strictly between the two rows (the gap was halved away, or the
// keys are shared or not positive) or above the largest: the keys must then be
// renumbered before the row is placed.
std::optional<double> NewRowOrderKey(const std::vector<double>& keys, RowPlacement placement,
                                     std::optional<double> currentKey);

// The same on an open table with a `Sirano` field: the current row is the one
// a new row goes before, and the keys are those of every row of the file,
// including rows the table's filter hides. When the gap is exhausted, the rows
// are renumbered (below) and the key is computed again; so two rows never share
// a key. The cursor stays on the row it was on.
double NewRowOrderKey(store::Table& table, RowPlacement placement);

// Gives every row of the open table's file (hidden by its filter or not) the
// keys 1..n in their present key order (ties in the table's index order), in
// one transaction, then refreshes the table with its cursor on the same row.
void RenumberOrderKeys(store::Table& table);

}  // namespace core
