/*
 * Reads numbers from a row or from the master data and writes amounts as amount text, noting in a
 * RowFailure which field failed. The two templates do the work; the public overloads only pass the
 * field as a string_view or a FieldName together with the name to report.
 */
#include "core/pay/row_failure.h"

#include "core/base/amount.h"
#include "core/base/number_text.h"
#include "core/base/record.h"

namespace core {

namespace {

// On an unreadable text the failure keeps the text as it stood. A null failure pointer simply
// yields nothing, with nothing noted.
template <class Name>
std::optional<long double> ReadNumberOf(const Record& record, const Name& field, const std::string& name,
                                        bool masterData, RowFailure* failure) {
  const std::string& text = record.Get(field);
  auto value = ReadNumber(text);
  if (!value && failure != nullptr) *failure = {name, text, RowFailure::Kind::Unreadable, masterData};
  return value;
}

// Only AmountTextError is caught, and it becomes TooLarge with an empty text and masterData false;
// any other exception passes through.
template <class Name>
bool SetAmountOf(Record& row, const Name& field, const std::string& name, long double value, RowFailure* failure) {
  try {
    row.Set(field, AmountText(value));
    return true;
  } catch (const AmountTextError&) {
    if (failure != nullptr) *failure = {name, "", RowFailure::Kind::TooLarge, false};
    return false;
  }
}

}  // namespace

std::optional<long double> ReadFieldNumber(const Record& record, const std::string& field, bool masterData,
                                           RowFailure* failure) {
  return ReadNumberOf(record, std::string_view(field), field, masterData, failure);
}

std::optional<long double> ReadFieldNumber(const Record& record, const FieldName& field, bool masterData,
                                           RowFailure* failure) {
  return ReadNumberOf(record, field, field.Name(), masterData, failure);
}

bool SetAmountField(Record& row, const std::string& field, long double value, RowFailure* failure) {
  return SetAmountOf(row, std::string_view(field), field, value, failure);
}

bool SetAmountField(Record& row, const FieldName& field, long double value, RowFailure* failure) {
  return SetAmountOf(row, field, field.Name(), value, failure);
}

}  // namespace core
