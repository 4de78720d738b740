#include "core/income_tax.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "core/master_data.h"
#include "core/number_text.h"
#include "core/record.h"

namespace core {

std::optional<TaxBrackets> ReadTaxBrackets(const Record& anaveriler) {
  TaxBrackets brackets;
  for (int k = 0; k < 5; ++k) {
    auto limit = ReadNumber(anaveriler.Get("Dilim" + std::to_string(k + 1)));
    if (!limit) return std::nullopt;
    brackets.limits[k] = *limit;
  }
  for (int k = 0; k < 6; ++k) {
    auto percent = ReadNumber(anaveriler.Get("Yuzde" + std::to_string(k + 1)));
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

int ComputeTaxesSteps(Record& row, const Record& anaveriler) {
  const auto gross = ReadNumber(row.Get("Ucrettoplami"));
  const auto base = ReadNumber(row.Get("Matrahi"));
  const auto brackets = ReadTaxBrackets(anaveriler);
  if (!gross || !base || !brackets) return 1;
  row.Set("Gelirvergisi", AmountText(IncomeTax(*base, *gross, *brackets)));

  const auto stampRate = ReadNumber(anaveriler.Get("Damgavergisi"));
  if (!stampRate) return 1;
  row.Set("Damgavergisi", AmountText(*stampRate * *gross));

  // The deductions and the net are made of the amounts as they were cut, so
  // that the printed columns add up to the kuruş.
  const auto incomeTax = ReadNumber(row.Get("Gelirvergisi"));
  const auto stampTax = ReadNumber(row.Get("Damgavergisi"));
  if (!incomeTax || !stampTax) return 1;
  row.Set("KesintiToplami", AmountText(*incomeTax + *stampTax));
  const auto deductions = ReadNumber(row.Get("KesintiToplami"));
  if (!deductions) return 1;
  row.Set("Netelegecen", AmountText(*gross - *deductions));
  return 0;
}

}  // namespace

int ComputeTaxes(Record& row, const Record& anaveriler) {
  try {
    return ComputeTaxesSteps(row, anaveriler);
  } catch (const std::exception&) {
    // An amount too large to write fails the row as a text that cannot be
    // read does, keeping the fields after the failing step.
    return 1;
  }
}

}  // namespace core
