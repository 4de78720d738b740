// The check the computation makes before anything is computed: the people
// who sign the month's papers must stand in the working folder's signatory
// file.
#pragma once

#include <string>

namespace core {

class Record;

// The signatory check: the head of the unit, the faculty secretary and the
// accrual officer of the master data must each stand on a line of the working
// folder's signatory file (lines trimmed, the file name matched case-blind).
// Shows its message and returns 1 when the file is missing or a name is not
// in it; 0 otherwise.
int CheckHesaplaFiles(const std::string& workFolder, const Record& anaveriler);

}  // namespace core
