#include "core/pay/income_tax.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "core/master_data/master_data.h"
#include "core/base/record.h"
#include "core/pay/row_failure.h"

namespace core {

std::optional<TaxBrackets> ReadTaxBrackets(const Record& anaveriler, RowFailure* failure) {
  TaxBrackets brackets;
  for (std::size_t k = 0; k < brackets.percents.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    // The sixth limit is only shown.
    if (k < brackets.limits.size()) {
      const auto limit = ReadFieldNumber(anaveriler, "Dilim" + n, true, failure);
      if (!limit) return std::nullopt;
      brackets.limits[k] = *limit;
    }
    const auto percent = ReadFieldNumber(anaveriler, "Yuzde" + n, true, failure);
    if (!percent) return std::nullopt;
    brackets.percents[k] = *percent;
  }
  return brackets;
}

namespace {

constexpr int kBracketCount = 6;

struct Bounds {
  std::array<long double, kBracketCount> lower{};
  std::array<long double, kBracketCount> upper{};
};

// Limits that fall below an earlier one (which the bracket check reports) give
// an empty bracket instead of one that runs backwards.
Bounds BracketBounds(const TaxBrackets& brackets) {
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  Bounds b;
  long double lower = -kInfinity;
  for (int k = 0; k < kBracketCount; ++k) {
    b.lower[k] = lower;
    b.upper[k] = k < kBracketCount - 1 ? std::max(brackets.limits[k], lower) : kInfinity;
    lower = b.upper[k];
  }
  return b;
}

// The bracket that holds the income just above from: a base on a limit has
// filled the lower bracket.
int BracketAbove(const Bounds& b, long double from) {
  for (int k = 0; k < kBracketCount - 1; ++k) {
    if (from < b.upper[k]) return k;
  }
  return kBracketCount - 1;
}

// The bracket that holds the income up to and including to.
int BracketUpTo(const Bounds& b, long double to) {
  for (int k = 0; k < kBracketCount - 1; ++k) {
    if (to <= b.upper[k]) return k;
  }
  return kBracketCount - 1;
}

}  // namespace

long double IncomeTax(long double base, long double gross, const TaxBrackets& brackets) {
  const Bounds b = BracketBounds(brackets);
  const long double newBase = base + gross;
  // A negative gross (a correction) gives back the tax of the bases it undoes.
  const long double from = gross < 0 ? newBase : base;
  const long double to = gross < 0 ? base : newBase;
  const int first = BracketAbove(b, from);
  const int last = std::max(first, BracketUpTo(b, to));
  if (first == last) return gross / 100 * brackets.percents[first];

  long double tax = (b.upper[first] - from) / 100 * brackets.percents[first];
  for (int k = first + 1; k < last; ++k) tax += (b.upper[k] - b.lower[k]) / 100 * brackets.percents[k];
  tax += (to - b.lower[last]) / 100 * brackets.percents[last];
  return gross < 0 ? -tax : tax;
}

namespace {

// The row's fields, found once per table.
const FieldName kUcrettoplami("Ucrettoplami"), kMatrahi("Matrahi"), kGelirvergisi("Gelirvergisi"),
    kDamgavergisi("Damgavergisi"), kKesintiToplami("KesintiToplami"), kNetelegecen("Netelegecen");

int ComputeTaxesSteps(Record& row, const Record& anaveriler, RowFailure* failure) {
  const auto gross = ReadFieldNumber(row, kUcrettoplami, false, failure);
  if (!gross) return 1;
  const auto base = ReadFieldNumber(row, kMatrahi, false, failure);
  if (!base) return 1;
  const auto brackets = ReadTaxBrackets(anaveriler, failure);
  if (!brackets) return 1;
  if (!SetAmountField(row, kGelirvergisi, IncomeTax(*base, *gross, *brackets), failure)) return 1;

  const auto stampRate = ReadFieldNumber(anaveriler, "Damgavergisi", true, failure);
  if (!stampRate) return 1;
  if (!SetAmountField(row, kDamgavergisi, *stampRate * *gross, failure)) return 1;

  // The deductions and the net are made of the amounts as they were cut, so
  // that the printed columns add up to the kuruş.
  const auto incomeTax = ReadFieldNumber(row, kGelirvergisi, false, failure);
  const auto stampTax = ReadFieldNumber(row, kDamgavergisi, false, failure);
  if (!incomeTax || !stampTax) return 1;
  if (!SetAmountField(row, kKesintiToplami, *incomeTax + *stampTax, failure)) return 1;
  const auto deductions = ReadFieldNumber(row, kKesintiToplami, false, failure);
  if (!deductions) return 1;
  if (!SetAmountField(row, kNetelegecen, *gross - *deductions, failure)) return 1;
  return 0;
}

}  // namespace

int ComputeTaxes(Record& row, const Record& anaveriler, RowFailure* failure) {
  try {
    return ComputeTaxesSteps(row, anaveriler, failure);
  } catch (const std::exception&) {
    // An amount too large to write fails the row as a text that cannot be
    // read does, keeping the fields after the failing step.
    return 1;
  }
}

}  // namespace core
