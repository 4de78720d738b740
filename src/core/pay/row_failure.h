// What stopped the computation of one row: the field whose text could not be
// read, or whose amount could not be written, with that text. The clerk is
// told which field of which row (or of the master data) to mend.
#pragma once

#include <optional>
#include <string>

namespace core {

class FieldName;
class Record;

struct RowFailure {
  enum class Kind { Unreadable, TooLarge };
  std::string field;
  std::string text;
  Kind kind = Kind::Unreadable;
  bool masterData = false;  // a field of `anaveriler`, not of the row
};

// The field's number; nothing (and the failure noted, when one is asked for)
// when its text is not a number.
std::optional<long double> ReadFieldNumber(const Record& record, const std::string& field, bool masterData,
                                           RowFailure* failure);
std::optional<long double> ReadFieldNumber(const Record& record, const FieldName& field, bool masterData,
                                           RowFailure* failure);

// Writes value as amount text; false (and the failure noted) when it is too
// large to be written.
bool SetAmountField(Record& row, const std::string& field, long double value, RowFailure* failure);
bool SetAmountField(Record& row, const FieldName& field, long double value, RowFailure* failure);

}  // namespace core
