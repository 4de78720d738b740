// The initial-load table `ilkyükler` of the working database: one row per
// lecturer to be paid in the accrual month, with the weekly loads of the term,
// the half-day and exam loads and the month's daily cells. Also the ordering
// key `Sirano` that keeps rows in the order they were given, shared with the
// day-record table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace store {
class Table;
}

namespace core {

class Record;

inline constexpr const char* kInitialLoadTable = "ilkyükler";

// Weekly load cells: weekday 1 = Monday .. 7 = Sunday ("T01".."T07", "D01".."D07").
// Daily cells: day 1..31 ("T1".."T31", "D1".."D31"). Raise std::out_of_range outside.
std::string WeeklyTheoryField(int weekday);
std::string WeeklyOtherField(int weekday);
std::string DailyTheoryField(int day);
std::string DailyOtherField(int day);

// Copies the register's identity fields of a lecturer (a `Hocalar` row) into an
// initial-load row; the register spells the origin field `Neredengeliyor`.
void CopyLecturerIdentity(const Record& hocalarRow, Record& loadRow);

// Where the new row of a list goes: "Sona" at the end, "Araya" before the
// current row.
enum class RowPlacement { Append, InsertBefore };

// The ordering key of a new row from the keys the table holds (any order).
// Append: the largest key + 1 (1 for an empty table). InsertBefore: the midpoint
// between currentKey and the largest key below it, or half of currentKey when
// it is the smallest. nullopt when no key fits strictly between the two rows
// (the gap was halved away, or the keys are shared or not positive): the keys
// must then be renumbered before the row is placed.
std::optional<double> NewRowOrderKey(const std::vector<double>& keys, RowPlacement placement,
                                     std::optional<double> currentKey);

// The same on an open table with a `Sirano` field, read over its visible rows
// (open it unfiltered). When the gap is exhausted, the rows are renumbered 1..n
// in their key order, in one transaction, and the key is computed again; so two
// rows never share a key. The cursor stays on the row it was on.
double NewRowOrderKey(store::Table& table, RowPlacement placement);

// Gives the visible rows of the table the keys 1..n in their present key
// order (ties in walk order), in one transaction.
void RenumberOrderKeys(store::Table& table);

}  // namespace core
