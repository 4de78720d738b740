// The USB stick at a faculty's size, on a real file system: the stick is a
// folder beside the bench program, in the build tree (never tmpfs, where a
// sync costs nothing), and its path is printed first. Adding 2,000 lecturers
// (1,000 already on the stick, 1,000 new) to a 2,000-record ledger and
// writing the three files, and the look that reads back a stick of 2,000
// bank details. Goals: the add within 100 ms (50 µs a lecturer), the look
// within 20 ms. The add's peer writes and syncs the same files the same way
// without the program: SQLite alone updates the 1,000 amounts and appends the
// 1,000 records, the log row and the mark in one transaction on the ledger
// (its journal and full syncs as the program sets them), then the three
// files' bytes (as the add wrote them) each go to a temporary file that is
// synced and renamed into place, the folder synced after each, and the mark
// is set again in a second transaction. Every repetition starts from the same
// stick, restored before the clock runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/message_box.h"
#include "core/files/removable_disk.h"
#include "core/stick/outgoing_ledger.h"
#include "core/stick/payment_files.h"
#include "core/stick/usb_stick.h"
#include "bare_sqlite.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLedger = 2000;
constexpr int kAdded = 2000;
constexpr long kTmpfsMagic = 0x01021994;

class OneVolume : public core::VolumeProvider {
 public:
  explicit OneVolume(std::string root) : root_(std::move(root)) {}
  std::vector<core::Volume> ListVolumes() override { return {core::Volume{root_, "BORVEK2000", 1LL << 30}}; }

 private:
  std::string root_;
};

// Beside the bench program, on the disk of the build tree.
const fs::path& Base() {
  static const fs::path base = [] {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const fs::path folder =
        (ec ? fs::current_path() : program.parent_path()) / ("borvek-bench-usb-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "stick");
    fs::create_directories(folder / "home");
    struct statfs info {};
    const bool tmpfs = ::statfs(folder.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic;
    std::fprintf(stderr, "The stick is the folder %s%s\n", (folder / "stick").c_str(),
                 tmpfs ? " (on tmpfs: the syncs cost nothing there)" : "");
    return folder;
  }();
  return base;
}

std::string Stick() { return (Base() / "stick").string(); }

core::Record Lecturer(int i, const char* ucret, const char* net) {
  const std::string account = std::to_string(1000000 + i);
  return core::Record{{"Sicilno", std::to_string(10000 + i)},
                      {"Unvani", "Öğr.Gör."},
                      {"Adi", "AD" + std::to_string(i % 97)},
                      {"Soyadi", "SOYADIOĞLU"},
                      {"Banno", bench_support::SyntheticIban("000100000001234" + account)},
                      {"Bankano", "1234-" + account},
                      {"VergiKimlikNo", bench_support::SyntheticIdentity(i * 7)},
                      {"iseBaslamaTarihi", i % 3 ? "01.09.2010" : ""},
                      {"Ucrettoplami", ucret},
                      {"Netelegecen", net}};
}

std::vector<core::Record> Rows(int first, int count, const char* ucret, const char* net) {
  std::vector<core::Record> rows;
  for (int i = first; i < first + count; ++i) rows.push_back(Lecturer(i, ucret, net));
  return rows;
}

core::StickSettings Settings() {
  core::StickSettings settings;
  settings.anaveriler = core::Record{{"Fakulteadi", "FEN BİLİMLERİ ENSTİTÜSÜ"},
                                     {"Aitolduguay", "4"},
                                     {"Butceyili", "2024"},
                                     {"Banno", "TR360001000123456789012345"},
                                     {"Bankasubekodu", "1234-98765"}};
  settings.programHome = (Base() / "home").string();
  settings.unitCode = "FBE";
  return settings;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using Files = std::map<std::string, std::string>;

Files Snapshot() {
  Files files;
  for (const auto& entry : fs::directory_iterator(Stick())) {
    files[entry.path().filename().string()] = Slurp(entry.path());
  }
  return files;
}

// The stick holding the first computation: 2,000 lecturers.
const Files& LedgerOf2000() {
  static const Files files = [] {
    core::ScopedScriptedMessageBox box;
    auto previous = core::SetVolumeProvider(std::make_shared<OneVolume>(Stick()));
    core::AddComputation(Rows(0, kLedger, "1234.56", "1000.01"), Settings(), "/bench/fbe", "nisansinav.mdb");
    core::SetVolumeProvider(previous);
    return Snapshot();
  }();
  return files;
}

// The files as they are written and synced to a disk, each in place before
// the next is begun.
void Restore(const Files& files) {
  for (const auto& entry : fs::directory_iterator(Stick())) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : files) std::ofstream(Base() / "stick" / name, std::ios::binary) << bytes;
  ::sync();
}

const std::vector<core::Record>& AddedRows() {
  static const std::vector<core::Record> rows = Rows(kLedger / 2, kAdded, "620.00", "500.05");
  return rows;
}

bool AddOnce(core::ScriptedMessageBox& box) {
  box.Clear();
  box.QueueAnswer("E");
  const core::AddResult result = core::AddComputation(AddedRows(), Settings(), "/bench/fbe", "nisan.mdb");
  return result.added && result.filesWritten;
}

void BM_AddToLedgerAndWriteFiles(benchmark::State& state) {
  const Files& before = LedgerOf2000();
  core::ScopedScriptedMessageBox box;
  auto previous = core::SetVolumeProvider(std::make_shared<OneVolume>(Stick()));
  for (auto _ : state) {
    state.PauseTiming();
    Restore(before);
    state.ResumeTiming();
    if (!AddOnce(*box)) state.SkipWithError("the add did not go through");
  }
  core::SetVolumeProvider(previous);
  // Seconds a lecturer: the goal is 50 µs (5e-05).
  state.counters["s_per_lecturer"] = benchmark::Counter(
      static_cast<double>(kAdded), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddToLedgerAndWriteFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// What one add leaves on the stick: the three files, and the texts of its
// log row and of the mark, that the peer writes again.
struct AfterAdd {
  Files files;
  std::string key;
  std::string line;
  std::string mark;
};

const AfterAdd& WrittenByTheAdd() {
  static const AfterAdd after = [] {
    AfterAdd a;
    core::ScopedScriptedMessageBox box;
    auto previous = core::SetVolumeProvider(std::make_shared<OneVolume>(Stick()));
    Restore(LedgerOf2000());
    AddOnce(*box);
    core::SetVolumeProvider(previous);
    for (const char* name : {core::kLogFile, core::kBankFile, core::kTaxBaseFile}) {
      a.files[name] = Slurp(Base() / "stick" / name);
    }
    const std::string ledger = (Base() / "stick" / core::kGidenFile).string();
    const auto adds =
        bare_sqlite::ReadRows(ledger, "SELECT Anahtar, Satir FROM aktarilanlar ORDER BY rowid DESC LIMIT 1");
    const auto mark = bare_sqlite::ReadRows(ledger, "SELECT Dosyalar FROM durum LIMIT 1");
    if (!adds.empty()) {
      a.key = adds.front()[0];
      a.line = adds.front()[1];
    }
    if (!mark.empty()) a.mark = mark.front()[0];
    return a;
  }();
  return after;
}

bool Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool Step(sqlite3_stmt* statement) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  return done;
}

void BindText(sqlite3_stmt* statement, int at, const std::string& text) {
  sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool SetMark(sqlite3* db, const std::string& mark) {
  sqlite3_stmt* update = nullptr;
  bool ok = sqlite3_prepare_v2(db, "UPDATE durum SET Dosyalar = ?", -1, &update, nullptr) == SQLITE_OK;
  if (ok) BindText(update, 1, mark);
  ok = ok && Step(update);
  sqlite3_finalize(update);
  return ok;
}

// The ledger's transaction of the add, done by SQLite alone.
bool BareLedgerTransaction(const std::string& path, const AfterAdd& after) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  ok = ok && Run(db, "PRAGMA journal_mode=DELETE") && Run(db, "PRAGMA synchronous=FULL");
  std::map<std::string, std::int64_t> rowOf;
  for (const auto& row : bare_sqlite::ReadRows(path, "SELECT rowid, SicilNo FROM giden")) {
    rowOf[row[1]] = std::stoll(row[0]);
  }
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* log = nullptr;
  ok =
      ok && Run(db, "BEGIN") &&
      sqlite3_prepare_v2(db, "UPDATE giden SET Ucrettoplami = ?, Netelegecen = ? WHERE rowid = ?", -1, &update,
                         nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db,
                         "INSERT INTO giden (SicilNo, Unvani, Adi, Soyadi, Banno, Bankano, VergiKimlikNo, "
                         "iseBaslamaTarihi, Baslik, Ucrettoplami, Netelegecen) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         -1, &insert, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "INSERT INTO aktarilanlar (Anahtar, Satir) VALUES (?, ?)", -1, &log, nullptr) == SQLITE_OK;
  for (const core::Record& row : AddedRows()) {
    if (!ok) break;
    const auto known = rowOf.find(row.Get("Sicilno"));
    if (known != rowOf.end()) {
      BindText(update, 1, "1854.56");
      BindText(update, 2, "1500.06");
      sqlite3_bind_int64(update, 3, known->second);
      ok = Step(update);
    } else {
      int at = 1;
      for (const char* field :
           {"Sicilno", "Unvani", "Adi", "Soyadi", "Banno", "Bankano", "VergiKimlikNo", "iseBaslamaTarihi"}) {
        BindText(insert, at++, row.Get(field));
      }
      BindText(insert, at++, "FEN BİLİMLERİ ENSTİTÜSÜ/4/2024");
      BindText(insert, at++, row.Get("Ucrettoplami"));
      BindText(insert, at, row.Get("Netelegecen"));
      ok = Step(insert);
    }
  }
  if (ok) {
    BindText(log, 1, after.key);
    BindText(log, 2, after.line);
    ok = Step(log);
  }
  ok = ok && SetMark(db, after.mark) && Run(db, "COMMIT");
  sqlite3_finalize(update);
  sqlite3_finalize(insert);
  sqlite3_finalize(log);
  sqlite3_close(db);
  return ok;
}

bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// A file written whole to a temporary file, synced, renamed into place, and
// the folder synced.
bool WriteAndSync(const fs::path& folder, const std::string& name, const std::string& bytes) {
  const fs::path target = folder / name;
  const fs::path temporary = folder / (name + ".yeni");
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool synced = done == bytes.size() && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  return synced && closed && ::rename(temporary.c_str(), target.c_str()) == 0 && SyncFolder(folder);
}

void BM_PeerWritesAndSyncsTheSameFiles(benchmark::State& state) {
  const Files& before = LedgerOf2000();
  const AfterAdd& after = WrittenByTheAdd();
  const std::string ledger = (Base() / "stick" / core::kGidenFile).string();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(before);
    state.ResumeTiming();
    bool ok = BareLedgerTransaction(ledger, after);
    for (const auto& [name, bytes] : after.files) ok = ok && WriteAndSync(Base() / "stick", name, bytes);
    sqlite3* db = nullptr;
    ok = ok && sqlite3_open_v2(ledger.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
         Run(db, "PRAGMA journal_mode=DELETE") && Run(db, "PRAGMA synchronous=FULL") && Run(db, "BEGIN") &&
         SetMark(db, after.mark) && Run(db, "COMMIT");
    sqlite3_close(db);
    if (!ok) state.SkipWithError("the peer could not write the stick");
  }
}
BENCHMARK(BM_PeerWritesAndSyncsTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadBackAStickOf2000(benchmark::State& state) {
  Restore(LedgerOf2000());
  core::ScopedScriptedMessageBox box;
  auto previous = core::SetVolumeProvider(std::make_shared<OneVolume>(Stick()));
  const core::StickSettings settings = Settings();
  for (auto _ : state) {
    const core::StickContents contents = core::ShowUsbDiskContents(settings);
    if (contents.bank.detailCount != kLedger || contents.bank.faulty) state.SkipWithError("the stick was misread");
  }
  core::SetVolumeProvider(previous);
}
BENCHMARK(BM_ReadBackAStickOf2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunBenchmarks(argc, argv, Base,
                                      {{"add / the same files written and synced bare", "BM_AddToLedgerAndWriteFiles",
                                        "BM_PeerWritesAndSyncsTheSameFiles"}});
}
