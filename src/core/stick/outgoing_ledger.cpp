#include "core/stick/outgoing_ledger.h"

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "core/files/file_routines.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/base/number_text.h"
#include "core/files/program_home.h"
#include "core/files/removable_disk.h"
#include "core/base/schema.h"
#include "core/base/text_routines.h"
#include "store/table.h"
#include "store/turkish_text.h"
#include "support/text.h"

namespace core {

namespace {

// The ledger's tables as this program makes them. A database whose tables
// differ (another program's, or one a tool changed) is not read: a narrower
// field would cut what is written into it, another field name would read as
// empty.
bool HoldsOurTables(const store::Database& db) {
  for (const store::TableDef& ours : {GidenTableDef(), AktarilanlarTableDef(), DurumTableDef()}) {
    if (!db.HasTable(ours.name)) return false;
    const store::TableDef found = db.Describe(ours.name);
    if (found.fields.size() != ours.fields.size() || found.uniqueFields != ours.uniqueFields) return false;
    for (std::size_t i = 0; i < ours.fields.size(); ++i) {
      const store::FieldDef& a = found.fields[i];
      const store::FieldDef& b = ours.fields[i];
      if (a.name != b.name || a.type != b.type || a.width != b.width) return false;
    }
  }
  return true;
}

std::string NotOurs(const std::string& path) {
  return path + " dosyası bu programın USB bellek veritabanı (Giden.mdb) değil.\r\rUSB belleği silip yeniden ekleyin.";
}

bool LooksLikeSqlite(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char magic[16] = {};
  file.read(magic, sizeof magic);
  return file.gcount() == sizeof magic && std::memcmp(magic, "SQLite format 3", 16) == 0;
}

// The stick's database for one operation: closed again when the last handle
// goes. Never WAL: a stick pulled out must leave one file that is whole, and
// its undo journal beside it.
std::shared_ptr<store::Database> OpenLedger(const std::string& root) {
  if (!StickFileExists(root, kGidenFile)) throw LedgerError(StickPath(root, kGidenFile) + " dosyası bulunamadı");
  // The database writes its undo beside itself and plays a left one back:
  // through a link either would land in a file off the stick.
  RequirePlainStickFile(root, std::string(kGidenFile) + "-journal");
  const std::string path = StickPath(root, kGidenFile);
  if (!LooksLikeSqlite(path)) {
    // A file that cannot be read at all is a stick problem, not a foreign file.
    if (!ReadStickFile(root, kGidenFile)) throw StickIoError(path + " okunamadı");
    throw LedgerError(NotOurs(path));
  }
  // The store's own failure (damaged, locked by another program) names the
  // file and why, and goes to the clerk as it is.
  auto db = store::Database::Open(path);
  if (!HoldsOurTables(*db)) throw LedgerError(NotOurs(path));
  db->Execute("PRAGMA journal_mode=DELETE");
  db->Execute("PRAGMA synchronous=FULL");
  return db;
}

void OpenTable(store::Table& table, const std::shared_ptr<store::Database>& db, const char* name,
               const char* index = "") {
  table.SetDatabase(db);
  table.SetTableName(name);
  table.SetIndexFieldNames(index);
  table.Open();
}

std::string Person(std::string_view sicil, std::string_view adi, std::string_view soyadi) {
  return std::string(sicil) + " " + std::string(adi) + " " + std::string(soyadi);
}

Amount LedgerAmount(const store::Table& giden, const char* field, const std::string& path) {
  const std::string text = giden.Text(field);
  if (auto amount = Amount::Read(text)) return *amount;
  throw LedgerError(path + ": " + Person(giden.Text("SicilNo"), giden.Text("Adi"), giden.Text("Soyadi")) +
                    " kaydının " + field + " tutarı okunamadı: \"" + text + "\"");
}

LedgerRecord RecordOf(const store::Table& giden, const std::string& path) {
  LedgerRecord r;
  for (const auto& [field, member] : kLedgerTexts) r.*member = giden.Text(field);
  r.Ucrettoplami = LedgerAmount(giden, "Ucrettoplami", path);
  r.Netelegecen = LedgerAmount(giden, "Netelegecen", path);
  return r;
}

LedgerState ReadLedgerOn(const std::shared_ptr<store::Database>& db) {
  LedgerState state;
  store::Table giden;
  OpenTable(giden, db, "giden", "SicilNo");
  // One record per person: the bank file pays each record. A database whose
  // key was lost (copied by another program, or damaged) may hold one twice.
  std::set<std::string> staff;
  for (giden.First(); !giden.Eof(); giden.Next()) {
    state.records.push_back(RecordOf(giden, db->Path()));
    const LedgerRecord& r = state.records.back();
    if (!staff.insert(r.SicilNo).second) {
      throw LedgerError(db->Path() + ": " + Person(r.SicilNo, r.Adi, r.Soyadi) +
                        " iki kez kayıtlı, dosya bozuk.\r\rUSB belleği silip yeniden ekleyin.");
    }
  }
  store::Table adds;
  OpenTable(adds, db, "aktarilanlar");
  for (adds.First(); !adds.Eof(); adds.Next()) state.adds.push_back({adds.Text("Anahtar"), adds.Text("Satir")});
  store::Table durum;
  OpenTable(durum, db, "durum");
  // A database without its mark (made by hand, or cut off while it was
  // made) is taken as pending: writing the files again costs nothing.
  state.filesPending = durum.IsEmpty() ? !state.records.empty() : durum.Text("Dosyalar") != kPaymentFilesWritten;
  return state;
}

void MarkFiles(const std::shared_ptr<store::Database>& db, const char* mark) {
  store::Table durum;
  OpenTable(durum, db, "durum");
  if (durum.IsEmpty()) {
    durum.Append();
  } else {
    durum.First();
    durum.Edit();
  }
  durum.SetText("Dosyalar", mark);
  durum.Post();
}

void CommitOnStick(store::Transaction& transaction) {
  if (!StickStepAllowed(StickStep::Commit, kGidenFile)) throw StickIoError(std::string(kGidenFile) + " yazılamadı");
  transaction.Commit();
}

// The rows of one computation laid onto the ledger, as the add will leave it.
struct Merge {
  std::vector<LedgerRecord> records;  // the ledger's records, then the new ones
  std::size_t existing = 0;           // records[0, existing) were on the stick
  std::vector<bool> changed;          // per record
  int netCount = 0;
  int taxBaseCount = 0;
  Amount netSum;
  Amount taxBaseSum;
};

Amount RowAmount(const Record& row, const char* field) {
  if (auto amount = Amount::Read(row.Get(field))) return *amount;
  throw LedgerError(Person(row.Get("Sicilno"), row.Get("Adi"), row.Get("Soyadi")) + ": " + field +
                    " tutarı okunamadı: \"" + row.Get(field) + "\"\r\rUSB belleğe aktarma yapılmadı");
}

void AddTo(Amount& sum, Amount amount, const std::string& who) {
  try {
    sum += amount;
  } catch (const AmountOverflow&) {
    throw LedgerError(who + ": tutar çok büyük");
  }
}

Merge MergeRows(const LedgerState& state, const std::vector<Record>& rows, const std::string& heading) {
  Merge merge;
  merge.records = state.records;
  merge.existing = merge.records.size();
  merge.changed.assign(merge.records.size(), false);
  std::map<std::string, std::size_t> bySicil;
  for (std::size_t i = 0; i < merge.records.size(); ++i) bySicil.emplace(merge.records[i].SicilNo, i);
  for (const Record& row : rows) {
    const std::string who = Person(row.Get("Sicilno"), row.Get("Adi"), row.Get("Soyadi"));
    const Amount taxBase = RowAmount(row, "Ucrettoplami");
    const Amount net = RowAmount(row, "Netelegecen");
    auto [at, isNew] = bySicil.emplace(row.Get("Sicilno"), merge.records.size());
    if (isNew) {
      LedgerRecord r = LedgerIdentityOf(row);
      r.Baslik = heading;
      merge.records.push_back(std::move(r));
      merge.changed.push_back(true);
    }
    LedgerRecord& r = merge.records[at->second];
    merge.changed[at->second] = true;
    AddTo(r.Ucrettoplami, taxBase, who);
    AddTo(r.Netelegecen, net, who);
    AddTo(merge.taxBaseSum, taxBase, who);
    AddTo(merge.netSum, net, who);
    ++merge.taxBaseCount;
    if (r.Netelegecen > Amount()) ++merge.netCount;
  }
  return merge;
}

// The first problem in full after the heading, and how many more there are.
std::string ProblemsText(std::string_view heading, const std::vector<std::string>& problems) {
  std::string text = std::string(heading) + ":\r\r" + problems.front();
  if (problems.size() > 1) text += "\r\r(ve " + std::to_string(problems.size() - 1) + " sorun daha)";
  return text;
}

void WriteMerge(const std::shared_ptr<store::Database>& db, const Merge& merge, const LedgerAdd& add) {
  store::Table giden;
  OpenTable(giden, db, "giden", "SicilNo");
  store::Table adds;
  OpenTable(adds, db, "aktarilanlar");
  std::map<std::string, int> position;
  for (giden.First(); !giden.Eof(); giden.Next()) position.emplace(giden.Text("SicilNo"), giden.RecNo());
  store::Transaction transaction(*db);
  for (std::size_t i = 0; i < merge.records.size(); ++i) {
    if (!merge.changed[i]) continue;
    const LedgerRecord& r = merge.records[i];
    if (i < merge.existing) {
      const int target = position.at(r.SicilNo);
      giden.MoveBy(target - giden.RecNo());
      giden.Edit();
    } else {
      giden.Append();
      for (const auto& [field, member] : kLedgerTexts) giden.SetText(field, r.*member);
    }
    giden.SetText("Ucrettoplami", AmountGeneralText(r.Ucrettoplami));
    giden.SetText("Netelegecen", AmountGeneralText(r.Netelegecen));
    giden.Post();
  }
  adds.Append();
  adds.SetText("Anahtar", add.key);
  adds.SetText("Satir", add.line);
  adds.Post();
  MarkFiles(db, kPaymentFilesPending);
  CommitOnStick(transaction);
}

std::string MonthNameOf(std::string_view number) {
  const auto month = ReadDigits(number, 2);
  if (!month || *month < 1 || *month > 12) return support::TrimUtf8(std::string(number));
  return std::string(MonthNames[static_cast<std::size_t>(*month - 1)]);
}

// The files after an add: written to the stick the ledger is on, once it is
// found again (the clerk may have pulled it while the add ran).
bool WriteFilesAfterAdd(const StickSettings& settings, AddResult& result) {
  std::string drive;
  std::string label;
  std::int64_t found = FindUsbDisk(drive, label);
  if (found <= 0) {
    TurkishMessageBox(kInsertStickAgain, "UYARI:", "TamamUyarı1");
    found = FindUsbDisk(drive, label);
  }
  result.label = label;
  if (found <= 0) return false;
  return RunOnStick(settings, kUsbFailureWarning, [&] {
    DeleteGidenLockFile(drive);
    WriteLedgerFiles(drive, InstitutionOf(settings));
    return true;
  });
}

}  // namespace

bool RunOnStick(const StickSettings& settings, const char* warning, const std::function<bool()>& step) {
  try {
    return step();
  } catch (const LedgerError& failure) {
    TurkishMessageBox(failure.what(), "HATA:", "TamamHata1");
  } catch (const StickFileRefused& refused) {
    TurkishMessageBox(refused.what(), "HATA:", "TamamHata1");
  } catch (const store::StoreError& failure) {
    // "Giden.mdb" itself failed (damaged, locked, full): its file and reason
    // say more than the warning's guesses.
    ShowTranslucent(settings, store::ErrorText(failure), "UYARI:", "TamamUyarı1");
  } catch (const std::exception&) {
    ShowTranslucent(settings, warning, "UYARI:", "TamamUyarı1");
  }
  return false;
}

LedgerState ReadLedger(const std::string& root) {
  auto db = OpenLedger(root);
  return ReadLedgerOn(db);
}

MonthCheck UsbDataMonthCheck(std::string_view Baslik, const Record& anaveriler) {
  MonthCheck check;
  const std::string heading = support::TrimUtf8(std::string(Baslik));
  if (heading.empty()) return check;
  // From the right: the year after the last "/", the month before it, and
  // whatever stands before that is the faculty, "/" and all.
  std::string faculty = heading;
  std::string month;
  std::string year;
  if (const auto last = heading.rfind('/'); last != std::string::npos) {
    year = heading.substr(last + 1);
    faculty = heading.substr(0, last);
    if (const auto middle = faculty.rfind('/'); middle != std::string::npos) {
      month = faculty.substr(middle + 1);
      faculty = faculty.substr(0, middle);
    } else {
      month = faculty;
      faculty.clear();
    }
  }
  if (support::TrimUtf8(faculty) != support::TrimUtf8(anaveriler.Get("Fakulteadi"))) {
    check.belongs = false;
    check.warning = kFacultyNotOnStick;
    return check;
  }
  const auto stickMonth = ReadDigits(month, 2);
  const auto ourMonth = ReadDigits(anaveriler.Get("Aitolduguay"), 2);
  const bool sameMonth = stickMonth && ourMonth && *stickMonth >= 1 && *stickMonth <= 12 && *stickMonth == *ourMonth;
  if (sameMonth && support::TrimUtf8(year) == support::TrimUtf8(anaveriler.Get("Butceyili"))) return check;
  check.belongs = false;
  check.warning = MonthNameOf(anaveriler.Get("Aitolduguay")) + " " + anaveriler.Get("Butceyili") +
                  " ayının hesabını yapıyorsunuz.\r\r" + "USB bellekteki bilgiler bu aya ait değil" + "\r\r" +
                  "USB bellekteki bilgiler " + MonthNameOf(month) + " " + support::TrimUtf8(year) + " ayına ait\r";
  return check;
}

bool CheckUsbDataBelongsToMonth(std::string_view Baslik, const Record& anaveriler) {
  const MonthCheck check = UsbDataMonthCheck(Baslik, anaveriler);
  if (!check.belongs) TurkishMessageBox(check.warning, "UYARI:", "TamamUyarı1");
  return check.belongs;
}

ComputationKey ComputationKeyOf(const Record& anaveriler, const std::string& workFolder,
                                const std::string& workDatabase) {
  const SplitPath split = SplitFilePath(workFolder + "/" + TextBefore(workDatabase, "."));
  ComputationKey key;
  // Only the name is lower-cased: the folder is shown as it is spelt, since
  // on this system a folder in other letters is another folder.
  key.path = split.folder + TurkishLowerCase(split.fileName);
  key.key = anaveriler.Get("Fakulteadi") + " " + TurkishLowerCase(split.fileName);
  return key;
}

PaymentInstitution InstitutionOf(const StickSettings& settings) {
  PaymentInstitution institution;
  institution.Banno = settings.anaveriler.Get("Banno");
  institution.Bankasubekodu = settings.anaveriler.Get("Bankasubekodu");
  institution.unitCode = settings.unitCode.empty() ? std::string(kInstitutionUnitCode) : settings.unitCode;
  return institution;
}

void WriteLedgerFiles(const std::string& root, const PaymentInstitution& institution) {
  auto db = OpenLedger(root);
  const LedgerState state = ReadLedgerOn(db);
  std::vector<std::string> problems = PaymentFileProblems(state.records, institution);
  for (const LedgerAdd& add : state.adds) {
    if (!IsFileLineText(add.line))
      problems.push_back(std::string(kLogFile) + ": \"" + add.key + "\" satırında dosyaya yazılamayan karakter var");
  }
  if (!problems.empty()) {
    throw LedgerError(
        ProblemsText("USB bellekteki Giden.mdb kayıtlarından BANKA ve MATRAH dosyaları yazılamadı", problems));
  }
  std::vector<std::string> lines;
  lines.reserve(state.adds.size());
  for (const LedgerAdd& add : state.adds) lines.push_back(add.line);
  WriteStickFile(root, kLogFile, StickTextBytes(lines));
  WriteStickFile(root, kBankFile, BankFileBytes(state.records, institution));
  WriteStickFile(root, kTaxBaseFile, TaxBaseFileBytes(state.records));
  store::Transaction transaction(*db);
  MarkFiles(db, kPaymentFilesWritten);
  CommitOnStick(transaction);
}

AddResult AddComputation(const std::vector<Record>& rows, const StickSettings& settings, const std::string& workFolder,
                         const std::string& workDatabase) {
  AddResult result;
  const Record& ana = settings.anaveriler;
  result.found = FindUsbDisk(result.drive, result.label);
  if (result.found <= 0) {
    ShowTranslucent(settings, kUsbNotInsertedWarning, "UYARI:", "TamamUyarı1");
    return result;
  }
  const std::string root = result.drive;
  const ComputationKey key = ComputationKeyOf(ana, workFolder, workDatabase);
  const PaymentInstitution institution = InstitutionOf(settings);
  const std::string heading = ana.Get("Fakulteadi") + "/" + ana.Get("Aitolduguay") + "/" + ana.Get("Butceyili");

  // The checks, before the clerk is asked anything: month, key, and every
  // value of the files as they will be after the add.
  auto check = [&](const LedgerState& state) -> std::optional<Merge> {
    if (!state.records.empty() && !CheckUsbDataBelongsToMonth(state.records.front().Baslik, ana)) return std::nullopt;
    for (const LedgerAdd& add : state.adds) {
      // The whole name, compared as file names are: "nisan" is not
      // "nisansinav", but "NISAN" is "nisan".
      if (store::NamesEqualCaseBlind(add.key, key.key)) {
        ShowTranslucent(settings, key.path + kAlreadyAdded, "UYARI:", "TamamUyarı1");
        return std::nullopt;
      }
    }
    Merge merge = MergeRows(state, rows, heading);
    const std::vector<std::string> problems = PaymentFileProblems(merge.records, institution);
    if (!problems.empty()) {
      TurkishMessageBox(
          ProblemsText("BANKA ve MATRAH dosyalarına yazılamayan bilgi var, USB belleğe aktarma yapılmadı", problems),
          "HATA:", "TamamHata1");
      return std::nullopt;
    }
    return merge;
  };

  // A step on the stick that fails says so and ends the add, with the
  // warning to plug the stick in again.
  auto onStick = [&](const std::function<bool()>& step) { return RunOnStick(settings, kAddFailureWarning, step); };
  std::size_t recordsBefore = 0;
  const bool checked = onStick([&] {
    DeleteGidenLockFile(root);
    StartEmptyStick(root, settings.programHome);
    const LedgerState state = ReadLedger(root);
    // Files an earlier add left pending are written first, whether this add
    // is then refused or not: the clerk who presses the button again after a
    // failed write must not carry away files the ledger no longer agrees with.
    result.rewritten = WritePendingFiles(root, state, settings);
    if (!check(state)) return false;
    recordsBefore = state.records.size();
    return true;
  });
  if (!checked) return result;
  if (recordsBefore > 0) {
    const std::string question = "USB bellekte önceden yapılmış " + std::to_string(recordsBefore) + " kayıt var\r\r" +
                                 "Bu çizelgenin MATRAH ve NETi bu kayıtlara ilave edilecek.\r\r" + "Devam edeyim mi?";
    if (TurkishMessageBox(question, "SORU:", "EvetHayırSoru2") != "E") {
      TurkishMessageBox(kAddDeclined, "BİLGİ:", "Tamaminformasyon1");
      return result;
    }
  }

  Merge merge;
  LedgerAdd add;
  const bool written = onStick([&] {
    DeleteGidenLockFile(root);
    auto db = OpenLedger(root);
    // Read again inside the write: what was checked is what is written.
    const LedgerState state = ReadLedgerOn(db);
    std::optional<Merge> checkedAgain = check(state);
    if (!checkedAgain) return false;
    merge = std::move(*checkedAgain);
    add.key = key.key;
    add.line = key.key + "->BANKAya eklenen: " + std::to_string(merge.netCount) + " kişi, " +
               AmountGeneralText(merge.netSum) + " TL, " + "MATRAHa eklenen: " + std::to_string(merge.taxBaseCount) +
               " kişi, " + AmountGeneralText(merge.taxBaseSum) + " TL";
    WriteMerge(db, merge, add);
    return true;
  });
  if (!written) return result;
  result.added = true;
  result.records = static_cast<int>(merge.records.size());
  result.netCount = merge.netCount;
  result.taxBaseCount = merge.taxBaseCount;
  result.netSum = merge.netSum;
  result.taxBaseSum = merge.taxBaseSum;

  result.filesWritten = WriteFilesAfterAdd(settings, result);

  // While the files hold the stick of before, only the ledger took the add.
  const std::string into = result.filesWritten ? " USB belleğe eklendi:\r" : " Giden.mdb'ye eklendi:\r";
  result.summary = ana.Get("Fakulteadi") + ", " + MonthNameOf(ana.Get("Aitolduguay")) + ", " + ana.Get("Butceyili") +
                   " USB bellekte " + std::to_string(result.records) + " kişi kayıtlı. Bunlardan:\r" +
                   std::to_string(result.netCount) + " kişinin NETi" + into +
                   "Eklenen NET   =" + AmountGeneralText(result.netSum) + " TL\n\r" +
                   std::to_string(result.taxBaseCount) + " kişinin MATRAHı" + into +
                   "Eklenen MATRAH=" + AmountGeneralText(result.taxBaseSum) + " TL";
  if (result.filesWritten) {
    TurkishMessageBox(result.summary, "BİLGİ:", "Tamaminformasyon1");
  } else {
    result.summary += std::string("\r\r") + kFilesPendingAfterAdd;
    TurkishMessageBox(result.summary, "UYARI:", "TamamUyarı1");
  }
  return result;
}

}  // namespace core
