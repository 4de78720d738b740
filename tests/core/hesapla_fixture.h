// A working folder for the computation, built by the test from the schema: a
// working database with its master-data record and lecturer rows,
// "hocalar.mdb", "GiTRB.mdb" and the signatory file. The month is April 2024
// (starts on a Monday; Ramazan feast 10-12 April, its eve the 9th), a lesson
// month of Normal Öğretim with the rates of pay_month_fixture.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/base/check_digits.h"
#include "core/base/record.h"
#include "core/run/working_month.h"
#include "core/base/schema.h"
#include "core/pay_month_fixture.h"
#include "store/table.h"
#include "support/codepage.h"

namespace hesapla_fixture {

inline constexpr const char* kDatabase = "nisan2024.mdb";
inline constexpr const char* kHead = "Prof. Dr. Nevin ARICAN (Müdür)";
inline constexpr const char* kSecretary = "Sevgi KALKAN (Enstitü Sekreteri)";
inline constexpr const char* kAccrualOfficer = "Tuncay EROL(Şef)";

struct Lecturer {
  std::string Sicilno;
  std::string Adi;
  std::string Soyadi;
  std::string Unvani;
  std::string NeredenGeliyor;
  std::map<std::string, std::string> weekly;  // "T01" -> "2+1"
  bool inRegister = true;
  std::string Sinavyuku;
};

// Clean rows of the month: Monday 2+1 and Wednesday 2 hours.
inline Lecturer Clean(std::string sicil, std::string adi, std::string soyadi, std::string unvan = "Doç. Dr.",
                      std::string origin = "Fi") {
  return {std::move(sicil),
          std::move(adi),
          std::move(soyadi),
          std::move(unvan),
          std::move(origin),
          {{"T01", "2+1"}, {"T03", "2"}},
          true,
          ""};
}

// 98 hours in April 2024 with 20 a week: the warning "çok fazla".
inline Lecturer Busy(std::string sicil, std::string adi, std::string soyadi) {
  return {std::move(sicil),
          std::move(adi),
          std::move(soyadi),
          "Prof. Dr.",
          "Fi",
          {{"T01", "9"}, {"D01", "9"}, {"T02", "2"}},
          true,
          ""};
}

inline core::Record Master() {
  core::Record a = pay_month_fixture::Master();
  a.Set("Universiteadi", "Kuzey Üniversitesi");
  a.Set("Fakulteadi", "Fen Bilimleri Enstitüsü");
  a.Set("Ogretimyili", "2023-2024");
  a.Set("Itaamiri", kHead);
  a.Set("Fakultesekreteri", kSecretary);
  a.Set("Tahakkuksefi", kAccrualOfficer);
  for (const char* origin : {"Fi", "Udf", "Sidu", "Sddu", "D"}) a.Set(origin, "True");
  a.Set("Tatiller61", "10.04.2024");
  a.Set("Tatiller62", "12.04.2024");
  a.Set("Tatiller71", "16.06.2024");
  a.Set("Tatiller72", "19.06.2024");
  a.Set("Tatiller121", "27.05.2024");
  a.Set("Tatiller122", "07.06.2024");
  return a;
}

// The same April paid for exam duty, its midterm week 15-19 April.
inline core::Record ExamMaster() {
  core::Record a = Master();
  a.Set("YukTuru", "Sınav");
  a.Set("Tatiller101", "15.04.2024");
  a.Set("Tatiller102", "19.04.2024");
  return a;
}

inline core::Record LecturerRow(const Lecturer& l, int sirano) {
  core::Record r{
      {"Sicilno", l.Sicilno},
      {"Sirano", std::to_string(sirano)},
      {"Adi", l.Adi},
      {"Soyadi", l.Soyadi},
      {"Unvani", l.Unvani},
      {"VergiKimlikNo",
       "12345678" + std::to_string(sirano % 10) + core::IdentityCheckDigits("12345678" + std::to_string(sirano % 10))},
      {"Banno", "TR510001000000012341234567"},
      {"Bankano", "1234-1234567"},
      {"Matrahi", "0"},
      {"NeredenGeliyor", l.NeredenGeliyor},
      {"Sinavyuku", l.Sinavyuku},
      {"iseBaslamaTarihi", ""},
      {"Kontrol", ">"},
  };
  for (const auto& [field, value] : l.weekly) r.Set(field, value);
  return r;
}

inline void Fill(const std::string& path, const std::vector<store::TableDef>& defs, const std::string& table,
                 const std::vector<core::Record>& rows) {
  auto db = store::Database::Create(path, defs);
  store::Table t;
  t.SetDatabase(db);
  t.SetTableName(table);
  t.Open();
  for (const auto& r : rows) {
    t.Append();
    r.WriteTo(t);
    t.Post();
  }
}

// A working database at path holding the master record and these lecturer rows.
inline void WriteWorkingDatabase(const std::string& path, const core::Record& master,
                                 const std::vector<core::Record>& rows) {
  auto db = store::Database::Create(path, {core::AnaveriTableDef(), core::IlkyuklerTableDef()});
  store::Table a;
  a.SetDatabase(db);
  a.SetTableName("anaveriler");
  a.Open();
  a.Append();
  master.WriteTo(a);
  a.Post();
  store::Table t;
  t.SetDatabase(db);
  t.SetTableName("ilkyükler");
  t.Open();
  for (const core::Record& row : rows) {
    t.Append();
    row.WriteTo(t);
    t.Post();
  }
}

class WorkFolder {
 public:
  explicit WorkFolder(const std::string& name)
      : folder_(std::filesystem::temp_directory_path() /
                ("borvek-hesapla-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  std::string Path() const { return folder_.string(); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // The working database (master record, lecturer rows), the register, an
  // empty day-record file and the signatory file ("yetkililer.txt", written in
  // lower case on purpose, in Windows-1254 with CR LF).
  void Write(const core::Record& master, const std::vector<Lecturer>& lecturers,
             const std::vector<std::string>& signatories = {"Harcama yetkilileri:", kHead, kSecretary,
                                                            "Muhasebe yetkilileri:", kAccrualOfficer}) {
    // Holidays the master record does not give are none.
    core::Record stored = master;
    for (const auto& field : core::AnaveriTableDef().fields) {
      if (field.name.rfind("Tatiller", 0) == 0 && !master.Has(field.name)) stored.Set(field.name, "00.00.0000");
    }
    std::vector<core::Record> rows;
    for (const auto& l : lecturers) rows.push_back(LecturerRow(l, static_cast<int>(rows.size()) + 1));
    WriteWorkingDatabase(File(kDatabase), stored, rows);
    std::vector<core::Record> reg;
    int sirano = 0;
    for (const auto& l : lecturers) {
      core::Record row = LecturerRow(l, ++sirano);
      if (!l.inRegister) continue;
      row.Set("Neredengeliyor", l.NeredenGeliyor);
      reg.push_back(row);
    }
    Fill(File("hocalar.mdb"), {core::HocalarTableDef()}, "Hocalar", reg);
    Fill(File("GiTRB.mdb"), {core::GiTRBTableDef()}, "GiTRB", {});
    WriteSignatories(signatories);
  }

  void WriteSignatories(const std::vector<std::string>& lines) const {
    std::string text;
    for (const auto& line : lines) text += support::Utf8ToCp1254(line) + "\r\n";
    std::ofstream(File("yetkililer.txt"), std::ios::binary) << text;
  }

  // The master-data record as the working database holds it.
  core::Record StoredMaster() const {
    store::Table a;
    a.SetConnectionString(File(kDatabase));
    a.SetTableName("anaveriler");
    a.Open();
    return core::Record::FromTable(a);
  }

  // The stored lecturer rows by staff number.
  std::map<std::string, core::Record> StoredRows() const {
    std::map<std::string, core::Record> rows;
    store::Table t;
    t.SetConnectionString(File(kDatabase));
    t.SetTableName("ilkyükler");
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) rows[t.Text("Sicilno")] = core::Record::FromTable(t);
    return rows;
  }

  // The calendar the main window would have built for the stored record.
  core::MonthCalendar Calendar() const {
    return core::ComputeAccrualMonth(core::CalendarMasterDataFrom(StoredMaster())).calendar;
  }

  // The month a window opened on this folder works on.
  core::WorkingMonth Month() const { return {Path(), kDatabase, StoredMaster(), Calendar()}; }

 private:
  std::filesystem::path folder_;
};

}  // namespace hesapla_fixture
