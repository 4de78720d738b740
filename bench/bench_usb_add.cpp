// The USB stick at a faculty's size, on tmpfs (/dev/shm) so that the figures
// are the program's own work and not a stick's speed: adding 2,000 lecturers
// (1,000 already on the stick, 1,000 new) to a 2,000-record ledger and
// writing the three files, and the look that reads back a stick of 2,000
// bank details. Goals: the add within 100 ms (50 µs a lecturer), the look
// within 20 ms. The peer builds the same three files' bytes in memory from
// the same ledger, so the figure shows what the transaction, the flushes and
// the renames cost above the files' making.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/stick/outgoing_ledger.h"
#include "core/stick/payment_files.h"
#include "core/files/removable_disk.h"
#include "core/stick/usb_stick.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLedger = 2000;
constexpr int kAdded = 2000;

class OneVolume : public core::VolumeProvider {
 public:
  explicit OneVolume(std::string root) : root_(std::move(root)) {}
  std::vector<core::Volume> ListVolumes() override { return {core::Volume{root_, "BORVEK2000", 1LL << 30}}; }

 private:
  std::string root_;
};

const fs::path& Base() {
  static const fs::path base = [] {
    fs::path shm = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path folder = shm / ("borvek-bench-usb-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "stick");
    fs::create_directories(folder / "home");
    return folder;
  }();
  return base;
}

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

// The stick holding the first computation: 2,000 lecturers.
const std::map<std::string, std::string>& LedgerOf2000() {
  static const std::map<std::string, std::string> files = [] {
    core::ScopedScriptedMessageBox box;
    auto previous = core::SetVolumeProvider(std::make_shared<OneVolume>((Base() / "stick").string()));
    core::AddComputation(Rows(0, kLedger, "1234.56", "1000.01"), Settings(), "/bench/fbe", "nisansinav.mdb");
    core::SetVolumeProvider(previous);
    std::map<std::string, std::string> snapshot;
    for (const auto& entry : fs::directory_iterator(Base() / "stick")) {
      snapshot[entry.path().filename().string()] = Slurp(entry.path());
    }
    return snapshot;
  }();
  return files;
}

void Restore(const std::map<std::string, std::string>& files) {
  for (const auto& entry : fs::directory_iterator(Base() / "stick")) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : files) std::ofstream(Base() / "stick" / name, std::ios::binary) << bytes;
}

void BM_AddToLedgerAndWriteFiles(benchmark::State& state) {
  const auto& before = LedgerOf2000();
  const std::vector<core::Record> rows = Rows(kLedger / 2, kAdded, "620.00", "500.05");
  core::ScopedScriptedMessageBox box;
  auto previous = core::SetVolumeProvider(std::make_shared<OneVolume>((Base() / "stick").string()));
  const core::StickSettings settings = Settings();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(before);
    box->Clear();
    box->QueueAnswer("E");
    state.ResumeTiming();
    const core::AddResult result = core::AddComputation(rows, settings, "/bench/fbe", "nisan.mdb");
    if (!result.added || !result.filesWritten) state.SkipWithError("the add did not go through");
  }
  core::SetVolumeProvider(previous);
  // Seconds a lecturer: the goal is 50 µs (5e-05).
  state.counters["s_per_lecturer"] = benchmark::Counter(
      static_cast<double>(kAdded), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddToLedgerAndWriteFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadBackAStickOf2000(benchmark::State& state) {
  Restore(LedgerOf2000());
  core::ScopedScriptedMessageBox box;
  auto previous = core::SetVolumeProvider(std::make_shared<OneVolume>((Base() / "stick").string()));
  const core::StickSettings settings = Settings();
  for (auto _ : state) {
    const core::StickContents contents = core::ShowUsbDiskContents(settings);
    if (contents.bank.detailCount != kLedger || contents.bank.faulty) state.SkipWithError("the stick was misread");
  }
  core::SetVolumeProvider(previous);
}
BENCHMARK(BM_ReadBackAStickOf2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peer: the three files of a 3,000-record ledger made in memory, nothing
// written.
void BM_PeerFileBytesInMemory(benchmark::State& state) {
  std::vector<core::LedgerRecord> ledger;
  for (int i = 0; i < kLedger + kAdded / 2; ++i) {
    const core::Record row = Lecturer(i, "1854.56", "1500.06");
    core::LedgerRecord r = core::LedgerIdentityOf(row);
    r.Ucrettoplami = core::Amount::FromKurus(185456);
    r.Netelegecen = core::Amount::FromKurus(150006);
    ledger.push_back(std::move(r));
  }
  const core::PaymentInstitution institution{"TR360001000123456789012345", "1234-98765", "FBE"};
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::PaymentFileProblems(ledger, institution));
    benchmark::DoNotOptimize(core::BankFileBytes(ledger, institution));
    benchmark::DoNotOptimize(core::TaxBaseFileBytes(ledger));
  }
}
BENCHMARK(BM_PeerFileBytesInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, Base); }
