// Income tax over the six brackets of the master data, stamp tax and net pay of
// one lecturer row. Works on the row's texts and the master data alone, so the
// taxes of a month can be computed and tested without a window or a file.
#pragma once

#include <array>
#include <optional>

namespace core {

class Record;
struct RowFailure;

// The brackets of `anaveriler`: bracket 1 runs up to Dilim1, bracket k from
// Dilim(k-1) to Dilimk, bracket 6 from Dilim5 upwards without end (Dilim6 is
// only shown). Percentages are whole percents: 15 means 15 %.
struct TaxBrackets {
  std::array<long double, 5> limits{};    // Dilim1..Dilim5
  std::array<long double, 6> percents{};  // Yuzde1..Yuzde6
};

// Nothing when one of Dilim1..Dilim5, Yuzde1..Yuzde6 is not a number;
// failure (when given) names the first, read bracket by bracket (Dilim1,
// Yuzde1, Dilim2, ...).
std::optional<TaxBrackets> ReadTaxBrackets(const Record& anaveriler, RowFailure* failure = nullptr);

// Income tax of a month's gross on top of the year's cumulative base before it:
// every part of the gross is taxed at the rate of the bracket it falls in, so a
// month that crosses several limits pays each bracket's own rate on its part.
// A base exactly on a limit belongs to the lower bracket. When the whole month
// stays inside one bracket the tax is gross / 100 * rate, computed from the
// gross itself rather than from a difference of bases.
long double IncomeTax(long double base, long double gross, const TaxBrackets& brackets);

// Writes `Gelirvergisi`, `Damgavergisi`, `KesintiToplami` and `Netelegecen` of
// the row from its `Ucrettoplami` and `Matrahi` and the master data's brackets
// and stamp-tax rate. The deductions are the sum of the two taxes as already
// cut to amount text, the net pay the gross less those deductions. Returns 0;
// 1 when a text it needs is not a number, in which case the fields after the
// failing step are left as they were, and failure (when given) names the field.
int ComputeTaxes(Record& row, const Record& anaveriler, RowFailure* failure = nullptr);

}  // namespace core
