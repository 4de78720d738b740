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

namespace core {

// The outgoing table `giden` of "Giden.mdb" on the USB stick: per staff number
// the accumulated tax base and net pay of the month, unique by `SicilNo`.
store::TableDef GidenTableDef();

// Beside `giden`: one row per computation added to the stick, its key
// (faculty name, " ", working-file name) and the log line it wrote.
store::TableDef AktarilanlarTableDef();

// Beside `giden`: one record saying whether the bank, tax-base and log files
// on the stick were written from the ledger's present state.
store::TableDef DurumTableDef();

// `durum.Dosyalar` values.
inline constexpr const char* kPaymentFilesWritten = "yazildi";
inline constexpr const char* kPaymentFilesPending = "bekliyor";

// Creates the stick's database at path (which must not exist): the three
// tables empty but for the `durum` record, files written.
void CreateEmptyGidenDatabase(const std::string& path);

}  // namespace core
