// The schema of every table the program keeps, in one place. Empty databases
// and templates are created from these definitions; add one function per table.
#pragma once

#include <string>

#include "store/table.h"

namespace core {

// The one-record master-data table, present in every working database and in
// the start-up database "bos.mdb".
store::TableDef AnaveriTableDef();

// Creates a new start-up database at path (which must not exist) holding the
// `anaveriler` table and its one record with empty values: the holiday dates
// "00.00.0000", load type "Ders", teaching type "Normal Öğretim".
void CreateEmptyStartupDatabase(const std::string& path);

// The initial-load table `ilkyükler` of a working database: one row per
// lecturer to be paid, unique by `Sicilno`.
store::TableDef IlkyuklerTableDef();

// The lecturer register `Hocalar` of "hocalar.mdb", unique by `Sicilno`.
store::TableDef HocalarTableDef();

// The day-record table `GiTRB` of "GiTRB.mdb", unique by `Sirano`.
store::TableDef GiTRBTableDef();

}  // namespace core
