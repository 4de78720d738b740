// What a month leaves out of its pay though the clerk typed it: a lecturer
// with a load whose origin the master data's switches leave out. It is told
// as a warning and counted, so that "Uyarı: 0" never stands over a lecturer
// the month does not pay.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/record.h"
#include "core/master_data/origins.h"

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
std::optional<LecturerWarning> OriginLeftOutWarning(const Record& row, const OriginSwitches& switches,
                                                    bool examMonth);

// "Yükü olan kimse yok", and when lecturers with a load were left out by the
// origin switches, who they are and where they are switched on.
std::string NobodyWithLoadText(const std::vector<LecturerWarning>& leftOut);

}  // namespace core
