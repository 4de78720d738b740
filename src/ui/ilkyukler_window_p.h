// What the files of the initial-loads window share and no other window sees:
// the indexes of the current-row panel's boxes.
#pragma once

namespace ui {

// Indexes of the panel edits (`DBEdit0`..`DBEdit31`) by what they hold.
constexpr int kKontrolEdit = 0;
constexpr int kSurnameEdit = 3;
constexpr int kFirstHalfDayEdit = 7;  // 7..10: eve and 28 October
constexpr int kFirstWeeklyEdit = 11;  // 11..17 theory, 18..24 other
constexpr int kFirstTotalEdit = 25;   // 25..28: totals and fees
constexpr int kExamLoadEdit = 29;
constexpr int kTaxBaseEdit = 30;

}  // namespace ui
