// The working folder of a faculty of a given size, as the benches of the
// month's computation and of the windows need it: April 2024's working file
// as the initial loads left it (weekly loads, no daily cells, no results),
// the register, the day records and the signatory file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/tables/day_records.h"
#include "support/codepage.h"
#include "../tests/core/hesapla_fixture.h"
#include "../tests/core/register_fixture.h"
#include "../tests/core/table_fixture.h"
#include "bench_support.h"

namespace month_folder {

struct Shape {
  int lecturers = 0;
  // Every fiftieth lecturer has left the register, so the month's check has
  // errors to list; a month that must reach its reports keeps everyone.
  bool leavers = true;
};

// Writes the four files into folder (which must hold none of them yet).
inline void Write(const std::filesystem::path& folder, const Shape& shape) {
  std::vector<core::Record> loads, registered, dayRecords;
  for (int i = 0; i < shape.lecturers; ++i) {
    core::Record row = bench_support::SyntheticLecturer(i);
    // Bases from 0 up to about 4.2 million, so every bracket and every
    // crossing is met.
    row.Set("Matrahi", std::to_string((i * 2111) % 4200000) + ".50");
    row.Set("ArifeTeorik", "1");
    row.Set("Kontrol", ">");
    loads.push_back(row);
    if (!shape.leavers || i % 50 != 49) registered.push_back(register_fixture::RegisterOf(row));
    // Every fourth lecturer was on leave for two days and made one lesson up.
    if (i % 4 == 0) {
      const std::string sicil = row.Get("Sicilno");
      for (const bool makeUp : {false, true}) {
        dayRecords.push_back(core::Record{{"Sirano", std::to_string(dayRecords.size() + 1)},
                                          {"Sicilno", sicil},
                                          {"Unvani", row.Get("Unvani")},
                                          {"Adi", row.Get("Adi")},
                                          {"Soyadi", row.Get("Soyadi")},
                                          {"NeredenGeliyor", row.Get("NeredenGeliyor")},
                                          {"GiTRB", makeUp ? "Telafi" : "İzinli"},
                                          {"OgretimTuru", makeUp ? "NÖ" : "NÖ/İÖ/YO"},
                                          {"Yil", "2024"},
                                          {"Ay", core::DayRecordMonthText(4)},
                                          {"BasladigiGun", makeUp ? "19" : "16"},
                                          {"BittigiGun", makeUp ? "19" : "17"},
                                          {"TeorikZamsiz", makeUp ? "1" : "0"},
                                          {"TeorikZamli", "0"},
                                          {"DigerZamsiz", "0"},
                                          {"DigerZamli", "0"}});
      }
    }
  }
  core::Record master = hesapla_fixture::Master();
  for (const auto& field : core::AnaveriTableDef().fields) {
    if (field.name.rfind("Tatiller", 0) == 0 && !master.Has(field.name)) master.Set(field.name, "00.00.0000");
  }
  hesapla_fixture::WriteWorkingDatabase((folder / hesapla_fixture::kDatabase).string(), master, loads);
  table_fixture::Fill((folder / "hocalar.mdb").string(), core::HocalarTableDef(), registered);
  table_fixture::Fill((folder / "GiTRB.mdb").string(), core::GiTRBTableDef(), dayRecords);
  std::string signatories;
  for (const char* line : {hesapla_fixture::kHead, hesapla_fixture::kSecretary, hesapla_fixture::kAccrualOfficer}) {
    signatories += support::Utf8ToCp1254(line) + "\r\n";
  }
  std::ofstream(folder / "yetkililer.txt", std::ios::binary) << signatories;
}

}  // namespace month_folder
