// Hostile working folders driven through the engine's entry points the way
// the windows drive them: nothing may escape as an exception, a failed
// operation leaves its files as they were, and the clerk is told what is
// wrong in Turkish (a message box or the row's "HATA:" line).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/master_data/holiday_file.h"
#include "core/master_data/signatory_check.h"
#include "core/tables/lecturer_register.h"
#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "core/pay/recalculation.h"
#include "core/base/schema.h"
#include "core/master_data/signatories.h"
#include "core/run/startup.h"
#include "core/run/working_files.h"
#include "core/hesapla_fixture.h"
#include "store/table.h"
#include "support/codepage.h"
#include "core/test_folder.h"

namespace core {
namespace {

using hesapla_fixture::Clean;
using hesapla_fixture::WorkFolder;

// Reads the whole file as raw bytes; the tests compare these before and after an operation to
// prove nothing was written. A file that cannot be opened reads as empty.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Sql(const std::string& path, const std::string& sql) { store::Database::Open(path)->Execute(sql); }

// Rebuilds a table of a file without one of its fields (or without its unique
// key when field is empty), the rows kept, as an old or foreign file has it.
void Rebuild(const std::string& path, const store::TableDef& full, const std::string& field) {
  // A copy table keeps the rows while the table is dropped and recreated from the reduced
  // definition. SELECT * then fits because the copy's columns were listed in def.fields order.
  auto db = store::Database::Open(path);
  store::TableDef def = full;
  // With field empty no field name matches, so only the unique key is removed, as the
  // duplicate-staff-number test needs.
  std::erase_if(def.fields, [&](const store::FieldDef& f) { return f.name == field; });
  def.uniqueFields.clear();
  std::string columns;
  for (const auto& f : def.fields) columns += std::string(columns.empty() ? "" : ", ") + "\"" + f.name + "\"";
  db->Execute("CREATE TABLE kopya AS SELECT " + columns + " FROM \"" + def.name + "\"");
  db->Execute("DROP TABLE \"" + def.name + "\"");
  db->CreateTable(def);
  db->Execute("INSERT INTO \"" + def.name + "\" SELECT * FROM kopya");
  db->Execute("DROP TABLE kopya");
}

// Adds one day record for lecturer 00001 in year 2024; every argument is spliced into the
// statement as a quoted literal, so tests pass malformed months, days and make-up loads as plain
// text.
void AddDayRecord(const WorkFolder& folder, const std::string& kind, const std::string& month, const std::string& first,
                  const std::string& last, const std::string& makeUp = "0") {
  Sql(folder.File("GiTRB.mdb"),
      "INSERT INTO GiTRB (Sirano, Sicilno, Unvani, Adi, Soyadi, NeredenGeliyor, GiTRB, OgretimTuru, Yil, Ay, "
      "BasladigiGun, BittigiGun, TeorikZamsiz, TeorikZamli, DigerZamsiz, DigerZamli, Kontrol) VALUES "
      "(1, '00001', 'Doç. Dr.', 'Ali', 'VELİ', 'Fi', '" +
          kind + "', 'NÖ', '2024', '" + month + "', '" + first + "', '" + last + "', '" + makeUp +
          "', '0', '0', '0', '>')");
}

// Little-endian UTF-16 with its mark, each line ending in CR LF: "A" becomes FF FE 41 00 0D 00 0A
// 00.
std::string Utf16Le(const std::vector<std::string>& lines) {
  std::string bytes = "\xFF\xFE";
  for (const std::string& line : lines) {
    for (char16_t unit : support::Utf8ToWideText(line + "\r\n")) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
  }
  return bytes;
}

// Substring match over every message the scripted box recorded in this scope, in any order.
bool AnyShownContains(const ScriptedMessageBox& box, const std::string& text) {
  return std::any_of(box.Shown().begin(), box.Shown().end(),
                     [&](const ShownMessage& m) { return m.message.find(text) != std::string::npos; });
}

// What the computation window makes of the folder: the month is opened,
// recalculated and then run for the reports.
enum class Expect {
  Refused,   // the window does not open; the message holds `text`
  Failed,    // opened, but the month cannot be computed: nothing of it is written
  RowError,  // computed; lecturer 00001's problem line is `text`
  Computed,  // computed without an error
};

// spoil may damage files of the folder, the in-memory master record, or both; text is the message
// or problem line expected.
struct Case {
  std::string name;
  std::function<void(const WorkFolder&, Record& master)> spoil;
  Expect expect;
  std::string text;
};

// value goes into the statement as raw SQL, so text must arrive quoted ('+') while NULL and
// numbers arrive bare.
void SetAll(const WorkFolder& f, const std::string& field, const std::string& value) {
  Sql(f.File(hesapla_fixture::kDatabase), "UPDATE \"ilkyükler\" SET \"" + field + "\" = " + value);
}

TEST(BadInput, TheComputationNeverEscapesNorWritesHalfAMonth) {
  // These spoils change only the in-memory master record; the file keeps its clean master, and the
  // bad value reaches the computation through setup.anaveriler.
  const auto master = [](const char* field, const char* value) {
    return [=](const WorkFolder&, Record& a) { a.Set(field, value); };
  };
  const std::vector<Case> cases = {
      // Master data the rates are read from.
      {"coefficient not a number", master("Memurkatsayisi", "ab"), Expect::Failed,
       "ana verilerde Memurkatsayisi \"ab\" okunamadı"},
      {"coefficient empty", master("Memurkatsayisi", ""), Expect::Failed,
       "ana verilerde Memurkatsayisi \"\" okunamadı"},
      {"coefficient too large", master("Memurkatsayisi", "1e309"), Expect::Failed, "Ucret yazılamadı, tutar çok büyük"},
      {"coefficient with a thousands separator", master("Memurkatsayisi", "1,000.50"), Expect::Failed,
       "Memurkatsayisi \"1,000.50\""},
      {"negative coefficient", master("Memurkatsayisi", "-5"), Expect::RowError, "HATA:Ücret"},
      {"surcharge not a number", master("Zam", "%60"), Expect::Failed, "ana verilerde Zam \"%60\" okunamadı"},
      {"indicator not a number", master("Gostergedoc", "ab"), Expect::Failed, "Gostergedoc \"ab\""},
      {"origin multiplier not a number", master("Carp21", "x"), Expect::Failed, "Carp21 \"x\""},
      {"stamp tax not a number", master("Damgavergisi", "0,759"), Expect::Failed, "Damgavergisi \"0,759\""},
      {"bracket limit not a number", master("Dilim2", "230.000,00"), Expect::Failed, "Dilim2 \"230.000,00\""},
      {"bracket rate not a number", master("Yuzde1", "ab"), Expect::Failed, "Yuzde1 \"ab\""},
      {"unknown teaching type", master("Ogretimturu", "Gece"), Expect::RowError, "HATA:Ücret"},
      {"unknown load type", master("YukTuru", "Ek"), Expect::Refused, "Yük türü \"Ek\" okunamadı"},
      {"load type NULL",
       [](const WorkFolder& f, Record& a) {
         // The NULL is written to the file and the master read back, so the record and the file
         // agree on the empty load type.
         Sql(f.File(hesapla_fixture::kDatabase), "UPDATE anaveriler SET YukTuru = NULL");
         a = f.StoredMaster();
       },
       Expect::Refused, "Yük türü \"\" okunamadı"},
      // The accrual month and the holidays.
      {"month 13", master("Aitolduguay", "13"), Expect::Refused, "okunamadı"},
      {"month 0", master("Aitolduguay", "0"), Expect::Refused, "okunamadı"},
      {"month not a number", master("Aitolduguay", "ab"), Expect::Refused, "okunamadı"},
      {"year of the first century", master("Butceyili", "0016"), Expect::Refused, "okunamadı"},
      {"year of two digits", master("Butceyili", "24"), Expect::Refused, "okunamadı"},
      {"feast on 31 February", master("Tatiller61", "31.02.2024"), Expect::Refused, "Ramazan tatili tarihi hatalı"},
      {"feast on 99.99.9999", master("Tatiller61", "99.99.9999"), Expect::Refused, "Ramazan tatili tarihi hatalı"},
      {"feast without leading zeros", master("Tatiller61", "1.1.2024"), Expect::Refused,
       "Ramazan tatili tarihi hatalı"},
      // The lecturer rows.
      {"load cell 9+9+ cut to its width", [](const WorkFolder& f, Record&) { SetAll(f, "T01", "'9+9+'"); },
       Expect::Computed, ""},
      {"load cell +", [](const WorkFolder& f, Record&) { SetAll(f, "T01", "'+'"); }, Expect::Failed,
       "1 Pazartesi teorik yük \"+\" okunamadı (T1)"},
      {"load cell ğ", [](const WorkFolder& f, Record&) { SetAll(f, "T01", "'ğ'"); }, Expect::Failed,
       "teorik yük \"ğ\" okunamadı (T"},
      {"load cell 12", [](const WorkFolder& f, Record&) { SetAll(f, "D02", "'12'"); }, Expect::Failed,
       "diğer yük \"12\" okunamadı (D"},
      {"huge ordering key", [](const WorkFolder& f, Record&) { SetAll(f, "Sirano", "1e308"); }, Expect::Computed, ""},
      {"ordering key that is text", [](const WorkFolder& f, Record&) { SetAll(f, "Sirano", "'abc'"); },
       Expect::Computed, ""},
      {"tax base too large", [](const WorkFolder& f, Record&) { SetAll(f, "Matrahi", "'1e309'"); }, Expect::RowError,
       "HATA:Nedeni Belirlenemedi"},
      {"tax base with a thousands separator", [](const WorkFolder& f, Record&) { SetAll(f, "Matrahi", "'1,000.50'"); },
       Expect::Failed, "Matrahi \"1,000.50\" okunamadı"},
      {"every field NULL but the staff number",
       [](const WorkFolder& f, Record&) {
         // Blanks every column but the staff number, so the row can still be found but holds
         // nothing else.
         for (const auto& field : IlkyuklerTableDef().fields) {
           if (field.name != "Sicilno") SetAll(f, field.name, "NULL");
         }
       },
       Expect::RowError, "HATA:Değişmiş kayıt"},
      {"initial-load table without a day",
       [](const WorkFolder& f, Record&) { Rebuild(f.File(hesapla_fixture::kDatabase), IlkyuklerTableDef(), "T15"); },
       Expect::Refused, "Alan bulunamadı: T15"},
      {"initial-load table without the tax base",
       [](const WorkFolder& f, Record&) {
         Rebuild(f.File(hesapla_fixture::kDatabase), IlkyuklerTableDef(), "Matrahi");
       },
       Expect::Refused, "Alan bulunamadı: Matrahi (ilkyükler, "},
      {"initial-load table without the IBAN",
       [](const WorkFolder& f, Record&) { Rebuild(f.File(hesapla_fixture::kDatabase), IlkyuklerTableDef(), "Banno"); },
       Expect::Refused, "Alan bulunamadı: Banno (ilkyükler, "},
      {"working database that is not a database",
       [](const WorkFolder& f, Record&) {
         // Plain text over the database file, so opening it must fail as not a database.
         test_folder::WriteFile(f.File(hesapla_fixture::kDatabase), "bu bir veritabanı değil");
       },
       Expect::Refused, "veritabanı değil"},
      // The day records.
      {"record of month 0", [](const WorkFolder& f, Record&) { AddDayRecord(f, "Görevli", "0- Ocak", "2", "2"); },
       Expect::RowError, "HATA:G2-2 ay hatalı: 0- Ocak"},
      {"record of month 13", [](const WorkFolder& f, Record&) { AddDayRecord(f, "Görevli", "13- X", "2", "2"); },
       Expect::RowError, "HATA:G2-2 ay hatalı: 13- X"},
      {"record up to day 32", [](const WorkFolder& f, Record&) { AddDayRecord(f, "Görevli", "4- Nisan", "1", "32"); },
       Expect::RowError, "HATA:G1-32 başladığı-bittiği gün"},
      {"record from day -1", [](const WorkFolder& f, Record&) { AddDayRecord(f, "Görevli", "4- Nisan", "-1", "2"); },
       Expect::RowError, "HATA:G-1-2 başladığı-bittiği gün"},
      {"make-up load a", [](const WorkFolder& f, Record&) { AddDayRecord(f, "Telafi", "4- Nisan", "6", "6", "a"); },
       Expect::RowError, "HATA:T6-6Ta+0D0+0 NÖ telafi yükü hatalı"},
      {"day-record file that is not a database",
       [](const WorkFolder& f, Record&) { test_folder::WriteFile(f.File("GiTRB.mdb"), "bu bir veritabanı değil"); },
       Expect::Computed, "GiTRB.mdb veri tabanı bulunamadı veya hatalı"},
      // The register.
      {"register that is not a database",
       [](const WorkFolder& f, Record&) { test_folder::WriteFile(f.File("hocalar.mdb"), "bu bir veritabanı değil"); },
       Expect::Refused, "veritabanı değil"},
      {"register missing", [](const WorkFolder& f, Record&) { std::filesystem::remove(f.File("hocalar.mdb")); },
       Expect::Refused, "bulunamadı"},
      {"register without staff numbers",
       [](const WorkFolder& f, Record&) { Rebuild(f.File("hocalar.mdb"), HocalarTableDef(), "Sicilno"); },
       Expect::Refused, "Alan bulunamadı: Sicilno"},
      // A file without a column the month reads is refused by name, not
      // blamed on every row.
      {"register without titles",
       [](const WorkFolder& f, Record&) { Rebuild(f.File("hocalar.mdb"), HocalarTableDef(), "Unvani"); },
       Expect::Refused, "Alan bulunamadı: Unvani (Hocalar, "},
      // The signatory file.
      {"signatories saved as Unicode",
       [](const WorkFolder& f, Record&) {
         test_folder::WriteFile(f.File("yetkililer.txt"),
                                Utf16Le({"Harcama yetkilileri:", hesapla_fixture::kHead, hesapla_fixture::kSecretary,
                                         hesapla_fixture::kAccrualOfficer}));
       },
       Expect::Computed, ""},
      {"signatories saved as UTF-8 with its mark",
       [](const WorkFolder& f, Record&) {
         test_folder::WriteFile(f.File("yetkililer.txt"), std::string("\xEF\xBB\xBF") + hesapla_fixture::kHead +
                                                              "\r\n" + hesapla_fixture::kSecretary + "\r\n" +
                                                              hesapla_fixture::kAccrualOfficer + "\r\n");
       },
       Expect::Computed, ""},
      {"signatories with CR line ends",
       [](const WorkFolder& f, Record&) {
         test_folder::WriteFile(
             f.File("yetkililer.txt"),
             support::Utf8ToCp1254(std::string(hesapla_fixture::kHead) + "\r" + hesapla_fixture::kSecretary + "\r" +
                                   hesapla_fixture::kAccrualOfficer));
       },
       Expect::Computed, ""},
      {"signatory file that is a folder",
       [](const WorkFolder& f, Record&) {
         // The name is kept but now denotes a folder, which must be refused with its own message.
         std::filesystem::remove(f.File("yetkililer.txt"));
         std::filesystem::create_directory(f.File("yetkililer.txt"));
       },
       Expect::Refused, "yetkililer.txt bir klasör; bu adda bir dosya olmalıdır."},
      // A file that cannot be written: the month is computed, not one row
      // stored, and the file's own reason is told, not a lecturer blamed.
      {"working database that may only be read", [](const WorkFolder&, Record&) {}, Expect::Failed, "salt okunur"},
  };

  // Every case gets a fresh folder, message box and process values, so one case's damage cannot
  // reach the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedScriptedMessageBox box;
    ProcessValues values;
    WorkFolder folder("bad-input");
    // Two clean lecturers; only 00001's line is checked, and 00002 shows that one bad row does not
    // stop the others.
    folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Can", "DEMİR")});
    const std::string db = folder.File(hesapla_fixture::kDatabase);
    // Read back before spoil, so master-only spoils change this record and not the file.
    Record master = folder.StoredMaster();
    c.spoil(folder, master);

    // As the main window does before it opens the computation.
    const CalendarBuild build = ComputeAccrualMonth(CalendarMasterDataFrom(master));
    ShowCalendarMessages(build.notices);
    Recalculation::Setup setup;
    setup.workFolder = folder.Path();
    setup.workDatabase = hesapla_fixture::kDatabase;
    setup.anaveriler = master;
    setup.calendar = build.calendar;

    // Snapshot taken before Open, for the Refused check that a refused month leaves the file byte
    // for byte.
    const std::string beforeOpen = Bytes(db);
    try {
      Recalculation r(setup, values);
      EXPECT_FALSE(r.ExamWeekMissingAtCreate());
      const OpenReport open = r.Open();
      if (c.expect == Expect::Refused) {
        EXPECT_FALSE(open.opened);
        EXPECT_EQ(values.ErrorFlag, 999);
        EXPECT_TRUE(AnyShownContains(*box, c.text)) << box->Shown().size() << " messages";
        // A refused month must not have written anything.
        EXPECT_TRUE(Bytes(db) == beforeOpen) << "a refused month changed the file";
        continue;
      }
      // Every other expectation needs the month open; a refusal here fails with the last message
      // shown.
      if (!open.opened) {
        ADD_FAILURE() << "refused: " << (box->Shown().empty() ? "" : box->Shown().back().message);
        continue;
      }
      // The read-only state is produced only after Open succeeded, so opening still works and the
      // later writes meet it; it is switched off after the report run.
      if (c.name == "working database that may only be read") {
        store::Database::Open(db)->Execute("PRAGMA query_only = ON");
      }
      // Snapshots of bytes and rows after each stage let the Failed branch pick which state the
      // file must still hold.
      const std::string afterOpen = Bytes(db);
      const auto rowsAfterOpen = folder.StoredRows();
      const RecalculationReport report = r.RecalculateAll();
      const std::string afterRecalculation = Bytes(db);
      const auto rowsAfterRecalculation = folder.StoredRows();
      const ReportRunReport run = r.ReportRun();
      const std::string afterReportRun = Bytes(db);
      store::Database::Open(db)->Execute("PRAGMA query_only = OFF");
      // Null when lecturer 00001 has no problem line.
      const CheckListLine* line = r.Problems().Find("00001");
      switch (c.expect) {
        case Expect::Failed: {
          // Some rates are read only when the taxes are: then the run for the
          // reports is the one that fails.
          EXPECT_TRUE(run.recalculation.failed);
          EXPECT_EQ(run.decision, ReportRunDecision::Refused);
          // A file that cannot be written is blamed by its own reason and not by the generic
          // failure. It must leave no problem line and no byte changed since Open.
          if (c.name == "working database that may only be read") {
            EXPECT_TRUE(AnyShownContains(*box, c.text));
            EXPECT_FALSE(AnyShownContains(*box, kUnexplainedFailure));
            EXPECT_TRUE(r.Problems().Lines().empty());
            EXPECT_TRUE(afterReportRun == afterOpen) << "a row was written";
            break;
          }
          // Every other failure shows the generic failure message.
          EXPECT_TRUE(AnyShownContains(*box, kUnexplainedFailure));
          // The row that stopped the run is its only line and names what to
          // mend; the file holds that verdict in the row's check field, and
          // nothing else of the month.
          ASSERT_EQ(r.Problems().Lines().size(), 1u);
          const CheckListLine& stop = r.Problems().Lines()[0];
          EXPECT_EQ(stop.message.rfind(kUnexplainedRowError, 0), 0u) << stop.message;
          EXPECT_NE(stop.message.find(c.text), std::string::npos) << stop.message;
          // If recalculation itself failed, nothing since Open may change; if only the report run
          // failed, the recalculated rows stay and only the stop row's check field differs.
          const auto& before = report.failed ? rowsAfterOpen : rowsAfterRecalculation;
          for (const auto& [sicilno, stored] : folder.StoredRows()) {
            SCOPED_TRACE(sicilno);
            Record expected = before.at(sicilno);
            // The stopping row alone differs from the baseline, and only in Kontrol, which holds
            // the stop message.
            if (StaffNumberOfKey(stop.key) == sicilno) expected.Set("Kontrol", stop.message);
            EXPECT_EQ(stored.Fields(), expected.Fields());
          }
          break;
        }
        case Expect::RowError: {
          EXPECT_FALSE(report.failed);
          EXPECT_GT(report.errors, 0);
          EXPECT_EQ(run.decision, ReportRunDecision::Refused);
          // Exact equality, so "no line" makes a missing problem line visible in the failure
          // output.
          EXPECT_EQ(line ? line->message : "no line", c.text);
          // The stored check field must begin with "HATA:"; rfind from 0 returns 0 only for a
          // prefix.
          EXPECT_EQ(folder.StoredRows().at("00001").Get("Kontrol").rfind("HATA:", 0), 0u);
          break;
        }
        case Expect::Computed:
          EXPECT_FALSE(report.failed);
          EXPECT_EQ(report.errors, 0) << (line ? line->message : "");
          EXPECT_NE(run.decision, ReportRunDecision::Refused);
          // A Computed case may still show a message, as with an unreadable day-record file, which
          // is told but does not stop the month.
          if (!c.text.empty()) {
            EXPECT_TRUE(AnyShownContains(*box, c.text));
          }
          break;
        // Refused cases already returned through continue above.
        case Expect::Refused: break;
      }
    } catch (const std::exception& escaped) {
      // Anything escaping is recorded as a failure with its text, and the loop goes on to the next
      // case.
      ADD_FAILURE() << "escaped: " << escaped.what();
    }
  }
}

// An old file made without the unique key may hold one staff number twice;
// each of its rows keeps its own loads and its own results.
TEST(BadInput, RowsOfOneStaffNumberKeepTheirOwnResults) {
  ScopedScriptedMessageBox box;
  ProcessValues values;
  WorkFolder folder("twice");
  hesapla_fixture::Lecturer light = Clean("00009", "Ali", "VELİ");
  // Only Wednesday's T03 at 2 hours: three Wednesdays in the month give 6 hours, against the clean
  // row's 16+5.
  light.weekly = {{"T03", "2"}};  // Wednesdays 3, 17, 24: 6 hours
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), light});
  // The fixture makes the file with the unique key: the second row takes the
  // first one's number once the key is gone.
  const std::string db = folder.File(hesapla_fixture::kDatabase);
  // The fixture made the file with the unique key; rebuilding without it lets two rows share a
  // number.
  Rebuild(db, IlkyuklerTableDef(), "");
  Sql(db, "UPDATE \"ilkyükler\" SET Sicilno = '00001' WHERE Sicilno = '00009'");
  Recalculation r(Recalculation::Setup{folder.Month()}, values);
  ASSERT_TRUE(r.Open().opened);
  ASSERT_FALSE(r.RecalculateAll().failed);

  store::Table t;
  t.SetConnectionString(db);
  t.SetTableName("ilkyükler");
  // Ordered by Sirano, so the rows come back in a fixed order for the comparison below.
  t.SetIndexFieldNames("Sirano");
  t.Open();
  std::vector<std::string> totals;
  for (t.First(); !t.Eof(); t.Next()) totals.push_back(t.Text("Sicilno") + " " + t.Text("Teoriktoplam"));
  // 16+5 as in the clean month; the light row only its Wednesdays.
  EXPECT_EQ(totals, (std::vector<std::string>{"00001 16+5", "00001 6+0"}));
  ASSERT_EQ(r.Rows().size(), 2u);
  // The in-memory rows differ too, so the results were not merged by staff number.
  EXPECT_NE(r.Rows()[0].Get("Teoriktoplam"), r.Rows()[1].Get("Teoriktoplam"));
}

// The start: a working database that cannot serve is left exactly as it was,
// and the program goes on with "test.mdb", telling the clerk so.
TEST(BadInput, StartupLeavesABrokenWorkingDatabaseAsItWas) {
  struct StartCase {
    std::string name;
    std::function<void(const std::string& file)> spoil;
    // fallsBack: whether start-up must leave nisan.mdb and work in the fallback file; calendar:
    // the status the month's calendar must get.
    bool fallsBack;
    CalendarStatus calendar;
  };
  const std::vector<StartCase> cases = {
      {"no initial-load table", [](const std::string& f) { Sql(f, "DROP TABLE \"ilkyükler\""); }, true,
       CalendarStatus::Built},
      {"no master-data table", [](const std::string& f) { Sql(f, "DROP TABLE anaveriler"); }, true,
       CalendarStatus::Built},
      {"not a database", [](const std::string& f) { test_folder::WriteFile(f, "bu bir veritabanı değil"); }, true,
       CalendarStatus::Built},
      {"an empty file", [](const std::string& f) { test_folder::WriteFile(f, ""); }, true, CalendarStatus::Built},
      {"two master-data records",
       [](const std::string& f) { Sql(f, "INSERT INTO anaveriler SELECT * FROM anaveriler"); }, false,
       CalendarStatus::Built},
      {"year 0016", [](const std::string& f) { Sql(f, "UPDATE anaveriler SET Butceyili = '0016'"); }, false,
       CalendarStatus::MonthUnreadable},
      {"month and year NULL",
       [](const std::string& f) { Sql(f, "UPDATE anaveriler SET Aitolduguay = NULL, Butceyili = NULL"); }, false,
       CalendarStatus::MonthUnreadable},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_folder::TempFolder root("borvek-bad-start");
    const std::string home = root / "borvek2000";
    // A fresh program home, whose working folder holds test.mdb and the Bos.mdb pointer.
    PrepareProgramHome(home);
    const std::string work = WorkFolderOf(home);
    const std::string file = work + "/nisan.mdb";
    // The month's file starts as an exact copy of test.mdb, so only each case's spoil makes it
    // differ.
    std::filesystem::copy_file(work + "/test.mdb", file);
    {
      // The pointer record names nisan.mdb, so the start opens it; the inner scope releases the
      // table before the file is spoilt.
      store::Table pointer;
      pointer.SetConnectionString(work + "/Bos.mdb");
      pointer.SetTableName("anaveriler");
      pointer.Open();
      pointer.First();
      pointer.Edit();
      pointer.SetText("Veritabani", "nisan.mdb");
      pointer.Post();
    }
    c.spoil(file);
    // Snapshot after spoiling, so a fallback case can prove the start left the damaged file
    // untouched.
    const std::string before = Bytes(file);

    ScopedScriptedMessageBox box;
    SharedTables tables;
    ProcessValues values;
    MonthCalendar calendar;
    StartupReport report;
    try {
      report = RunStartup(home, tables, values, calendar);
      ActivateMainRecord(tables, values);
      ReadStatusBarTexts(tables, calendar);
    } catch (const std::exception& escaped) {
      ADD_FAILURE() << "escaped: " << escaped.what();
    }
    // Every case must keep the program running, whatever was wrong with the file.
    EXPECT_EQ(report.status, StartupStatus::Running) << report.failure;
    EXPECT_EQ(report.calendar, c.calendar);
    if (c.fallsBack) {
      EXPECT_EQ(values.WorkDatabase.str(), kFallbackDatabase);
      EXPECT_TRUE(AnyShownContains(*box, "nisan.mdb dosyası açılamadı"));
      EXPECT_TRUE(Bytes(file) == before) << "the file that could not be used was written";
    } else {
      // A duplicate master record or an unreadable month does not make the start give up the file.
      EXPECT_EQ(values.WorkDatabase.str(), "nisan.mdb");
    }
    if (c.calendar == CalendarStatus::MonthUnreadable) {
      EXPECT_TRUE(AnyShownContains(*box, "okunamadı"));
    }
    // Both shared tables are closed before this case's folder goes out of scope.
    tables.Table1.Close();
    tables.Table2.Close();
  }
}

// "Denetle" on a hostile register: every row gets its verdict, and a register
// that lacks a field is reported with nothing written.
TEST(BadInput, LecturerCheckGivesEveryBadRowItsVerdict) {
  // A fixed day, so date checks give the same verdicts whatever the clock says.
  const std::chrono::year_month_day today{std::chrono::year{2024}, std::chrono::month{4}, std::chrono::day{15}};
  struct LecturerCase {
    std::string name;
    std::string sql;      // run on the register
    // The verdict is the first result line and also what row 00001's Kontrol must hold afterwards.
    std::string verdict;  // of row 00001; empty: the check is refused
  };
  const std::vector<LecturerCase> cases = {
      {"every field NULL",
       "UPDATE Hocalar SET Soyadi = NULL, VergiKimlikNo = NULL, Adi = NULL, Unvani = NULL, "
       "Banno = NULL, Bankano = NULL, Neredengeliyor = NULL, iseBaslamaTarihi = NULL, "
       "Kontrol = NULL",
       "HATA:Kimlik no"},
      {"identity number of 20 digits", "UPDATE Hocalar SET VergiKimlikNo = '99999999999999999999'", "HATA:Kimlik no"},
      {"identity number of letters", "UPDATE Hocalar SET VergiKimlikNo = 'ab'", "HATA:Kimlik no"},
      // Letters no IBAN holds have no check digits that could hold.
      {"IBAN of Turkish letters", "UPDATE Hocalar SET Banno = 'TRğğğğğğğğğğğğğğğğğğğğğğğğ', Bankano = 'ğğğğ-ğğğğğğğ'",
       "HATA:IBAN"},
      {"start on 31 February", "UPDATE Hocalar SET iseBaslamaTarihi = '31.02.2024'",
       "HATA:İşe başlama tarihi-gün veya ay veya yıl hatalı"},
      {"start on 99.99.9999", "UPDATE Hocalar SET iseBaslamaTarihi = '99.99.9999'",
       "HATA:İşe başlama tarihi-gün veya ay veya yıl hatalı"},
      {"start without leading zeros", "UPDATE Hocalar SET iseBaslamaTarihi = '1.1.2024'", "HATA:İşe başlama tarihi"},
      {"start of Turkish letters", "UPDATE Hocalar SET iseBaslamaTarihi = 'ğğ.ğğ.ğğğğ'", "HATA:İşe başlama tarihi"},
      {"register without its check field", "", ""},
  };
  for (const LecturerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedScriptedMessageBox box;
    WorkFolder folder("bad-register");
    folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Can", "DEMİR")});
    const std::string path = folder.File("hocalar.mdb");
    // An empty statement stands for the register rebuilt without its check field.
    if (c.sql.empty()) {
      Rebuild(path, HocalarTableDef(), "Kontrol");
    } else {
      Sql(path, c.sql);
    }
    const std::string before = Bytes(path);
    LecturerCheckResult result;
    try {
      store::Table hocalar;
      hocalar.SetConnectionString(path);
      hocalar.SetTableName("Hocalar");
      hocalar.SetIndexFieldNames("Sicilno");
      hocalar.Open();
      result = CheckLecturers(hocalar, today);
    } catch (const std::exception& escaped) {
      ADD_FAILURE() << "escaped: " << escaped.what();
    }
    // A register without Kontrol is refused: no row is counted, the message names the field, and
    // the file keeps every byte.
    if (c.verdict.empty()) {
      EXPECT_EQ(result.rows, 0);
      EXPECT_TRUE(AnyShownContains(*box, "Alan bulunamadı: Kontrol"));
      EXPECT_TRUE(Bytes(path) == before) << "a check that could not be made wrote verdicts";
      continue;
    }
    // Both rows are checked even though 00001 is damaged.
    EXPECT_EQ(result.rows, 2);
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(result.lines[0].message, c.verdict);
    store::Table stored;
    stored.SetConnectionString(path);
    stored.SetTableName("Hocalar");
    stored.SetIndexFieldNames("Sicilno");
    stored.Open();
    stored.First();
    // With the table ordered by staff number, the first stored row is 00001, and its check field
    // must hold the same verdict.
    EXPECT_EQ(stored.Text("Kontrol"), c.verdict);
  }
}

// The signatory file as editors save it: each form reads as the same names.
// A register file copied from elsewhere without its table: the clerk is told
// which file lacks it.
TEST(BadInput, MissingRegisterTableNamesItsFile) {
  ScopedScriptedMessageBox box;
  ProcessValues values;
  WorkFolder folder("bad-input");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  // The file stays and is still a database, but lacks the Hocalar table.
  Sql(folder.File("hocalar.mdb"), "DROP TABLE Hocalar");
  const Record master = folder.StoredMaster();
  const CalendarBuild build = ComputeAccrualMonth(CalendarMasterDataFrom(master));
  Recalculation::Setup setup;
  setup.workFolder = folder.Path();
  setup.workDatabase = hesapla_fixture::kDatabase;
  setup.anaveriler = master;
  setup.calendar = build.calendar;
  Recalculation r(setup, values);
  EXPECT_FALSE(r.Open().opened);
  // The message must name both the table and the full path of the file that lacks it.
  EXPECT_TRUE(AnyShownContains(*box, "Tablo bulunamadı: Hocalar (" + folder.File("hocalar.mdb") + ")"))
      << (box->Shown().empty() ? std::string("nothing shown") : box->Shown().back().message);
}

TEST(BadInput, SignatoryFileReadsAsEveryEditorSavesIt) {
  const std::string names = "Tuncay EROL(Şef)\r\nSevgi KALKAN";
  // Mark FE FF, then the high byte first, the reverse of Utf16Le; and no line end is added, unlike
  // Utf16Le.
  std::string bigEndian = "\xFE\xFF";
  for (char16_t unit : support::Utf8ToWideText(names)) {
    bigEndian += static_cast<char>(unit >> 8);
    bigEndian += static_cast<char>(unit & 0xFF);
  }
  // Utf16Le appends CR LF, hence the expected trailing "\r\n". Dropping the last byte leaves the
  // final line feed incomplete, so that case ends at "\r"; a bare mark reads as empty text.
  std::string littleEndian = Utf16Le({names});
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"Windows-1254", support::Utf8ToCp1254(names), names},
      {"UTF-8", names, names},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + names, names},
      {"UTF-16 little-endian", littleEndian, names + "\r\n"},
      {"UTF-16 big-endian", bigEndian, names},
      {"UTF-16 cut in the middle of a letter", littleEndian.substr(0, littleEndian.size() - 1), names + "\r"},
      {"only the mark", "\xFF\xFE", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SignatoryFileText(c.bytes), c.text);
  }
}

// A start without a window, its tables closed again: what it reported and
// the values it left.
struct Start {
  StartupReport report;
  ProcessValues values;
};
// Runs start-up on home without any window and closes both shared tables, returning the report and
// values by value.
Start StartOn(const std::string& home) {
  Start start;
  SharedTables tables;
  MonthCalendar calendar;
  start.report = RunStartup(home, tables, start.values, calendar);
  tables.Table1.Close();
  tables.Table2.Close();
  return start;
}

// A program home whose files the clerk (or anyone writing in his folder) has
// replaced by links leading out of the working folder: every file the program
// opens or writes there is refused with the one message the month's file
// gets, and what the link leads to is neither read nor changed.
TEST(BadInput, NoFileOfTheWorkingFolderIsFollowedOutOfIt) {
  struct Case {
    const char* file;  // replaced by a link to a copy outside
    const char* what;
    // Runs what the program does with the file; answers what the clerk is
    // told beyond the message boxes (a start's or an opening's failure).
    std::function<std::string(const std::string& home, const std::string& work)> act;
    // Queued on the message box before act runs, for a step that asks a question.
    const char* answer = nullptr;  // to the question the step asks
  };
  // Opens the table and posts its first record unchanged. A failure returns as text instead of
  // escaping, so it can be searched for the refusal.
  const auto storeOpen = [](const std::string& work, const char* file, const char* table) {
    try {
      store::Table t;
      t.SetConnectionString(store::BuildConnectionString(work, file));
      t.SetTableName(table);
      t.Open();
      // What an import or a check writes into it.
      t.First();
      t.Edit();
      t.Post();
      return std::string();
    } catch (const std::exception& failure) {
      return store::ErrorText(failure);
    }
  };
  // The start's failure text, empty when it ran.
  const auto start = [](const std::string& home, const std::string&) { return StartOn(home).report.failure; };
  const std::vector<Case> cases = {
      {"hocalar.mdb", "the register the lecturer import writes",
       [&](const std::string&, const std::string& work) { return storeOpen(work, "hocalar.mdb", "Hocalar"); }},
      {"GiTRB.mdb", "the day records",
       [&](const std::string&, const std::string& work) { return storeOpen(work, "GiTRB.mdb", "GiTRB"); }},
      {"tatiller.txt", "the holidays read into a new month",
       [](const std::string&, const std::string& work) {
         Record dates;
         ReadHolidayFile(work, dates);
         return std::string();
       }},
      {"tatiller.txt", "the holidays written back",
       [](const std::string&, const std::string& work) {
         WriteHolidayFile(work, Record{});
         return std::string();
       }},
      {"yetkililer.txt", "the signatories of the institution page",
       [](const std::string&, const std::string& work) {
         ReadSignatoryFile(work);
         return std::string();
       }},
      {"yetkililer.txt", "the signatories the computation checks",
       [](const std::string&, const std::string& work) {
         CheckHesaplaFiles(work, Record{});
         return std::string();
       }},
      {"Bos.mdb", "the start-up pointer", start},
      {"test.mdb", "the working file a start opens", start},
      {"tatiller.txt", "the archive of the working folder",
       [](const std::string&, const std::string& work) {
         // Archiving must refuse the folder once one of its files links outside it.
         EXPECT_FALSE(ArchiveWorkingFolder(work, LocalDateTime{2024, 4, 30, 9, 0, 0}).archived);
         return std::string();
       },
       "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    test_folder::TempFolder root("borvek-links");
    const std::string home = root / "borvek2000";
    const std::string work = home + "/fbe";
    // Each case builds its own home under a fresh temporary root.
    ASSERT_EQ(PrepareProgramHome(home), HomePreparation::Prepared);
    const std::string outside = root / "disari";
    std::filesystem::create_directory(outside);
    // The real file moves outside and a link of the same name takes its place, pointing at it.
    std::filesystem::rename(work + "/" + c.file, outside + "/" + c.file);
    std::filesystem::create_symlink(outside + "/" + c.file, work + "/" + c.file);
    // The outside file's bytes before the step, to prove it is neither written nor replaced.
    const std::string before = Bytes(outside + "/" + c.file);

    ScopedScriptedMessageBox box;
    if (c.answer != nullptr) box->QueueAnswer(c.answer);
    std::string told = c.act(home, work);
    // What the clerk was told: the step's own answer, then every message box shown, in order.
    for (const auto& shown : box->Shown()) told += "\n" + shown.message;
    // The expected refusal is spelled out exactly, with the link's canonical target, so any step
    // giving a different text fails.
    const std::string refusal = work + "/" + c.file + " çalışma klasörünün dışına, " +
                                std::filesystem::canonical(outside + "/" + c.file).string() +
                                " yoluna bağlanıyor.\r\rÇalışma dosyaları yalnız " + work +
                                " klasöründe ve alt klasörlerinde tutulur.";
    EXPECT_NE(told.find(refusal), std::string::npos) << told;
    EXPECT_TRUE(Bytes(outside + "/" + c.file) == before) << "the file outside changed";
  }
}

// A start-up pointer naming a working folder outside the program home is not
// followed: the clerk is told, and the program works in its own "test.mdb".
TEST(BadInput, AStartUpPointerOutOfTheWorkingFolderIsNotFollowed) {
  test_folder::TempFolder root("borvek-pointer");
  const std::string home = root / "borvek2000";
  const std::string work = home + "/fbe";
  ASSERT_EQ(PrepareProgramHome(home), HomePreparation::Prepared);
  // One folder beside the home and one reached by climbing out with "..": both lie outside the
  // working folder.
  for (const std::string& elsewhere : {root / "baska", work + "/../baska2"}) {
    SCOPED_TRACE(elsewhere);
    std::filesystem::create_directory(elsewhere);
    std::filesystem::copy_file(work + "/test.mdb", elsewhere + "/nisan.mdb");
    // The pointer itself is written, and the start is what must refuse it.
    ASSERT_TRUE(WriteStartupPointer(work, {elsewhere, "nisan.mdb"}));
    const std::string before = Bytes(elsewhere + "/nisan.mdb");
    ScopedScriptedMessageBox box;
    const Start started = StartOn(home);
    EXPECT_EQ(started.report.status, StartupStatus::Running) << started.report.failure;
    // Start-up falls back to its own working folder and test.mdb.
    EXPECT_EQ(started.values.WorkFolder.str(), work);
    EXPECT_EQ(started.values.WorkDatabase.str(), "test.mdb");
    ASSERT_FALSE(box->Shown().empty());
    // The first message must be exactly the out-of-folder notice, naming the path as the pointer
    // gave it.
    EXPECT_EQ(box->Shown()[0].message, elsewhere + " çalışma klasörünün dışında.\r\rÇalışma dosyaları yalnız " + work +
                                           " klasöründe ve alt klasörlerinde tutulur.");
    // The file the pointer named is never opened for writing.
    EXPECT_TRUE(Bytes(elsewhere + "/nisan.mdb") == before);
  }
}

}  // namespace
}  // namespace core
