/*
 * Reads a record field as a number, or writes an amount as text into one; on failure each fills
 * the caller's RowFailure, if given, and reports it by its result.
 */
#include "core/row_failure.h"

#include "core/amount.h"
#include "core/number_text.h"
#include "core/record.h"

namespace core {

std::optional<long double> ReadFieldNumber(const Record& record, const std::string& field, bool masterData,
                                           RowFailure* failure) {
  const std::string& text = record.Get(field);
  auto value = ReadNumber(text);
  if (!value && failure != nullptr) *failure = {field, text, RowFailure::Kind::Unreadable, masterData};
  return value;
}

bool SetAmountField(Record& row, const std::string& field, long double value, RowFailure* failure) {
  try {
    row.Set(field, AmountText(value));
    return true;
  } catch (const AmountTextError&) {
    // AmountText throws before Set runs, so the row keeps its old text and the failure records no
    // text.
    if (failure != nullptr) *failure = {field, "", RowFailure::Kind::TooLarge, false};
    return false;
  }
}

}  // namespace core
