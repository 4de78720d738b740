// "Giden.mdb" comes back on a stick that another computer, another program or
// a pulled plug may have left in any state. Whatever the database file holds,
// reading the ledger and its log either gives records and adds or says why in
// one of the ledger's own failures; and files written from a ledger that was
// read are ones the program's own readers take back: a bank file whose
// trailer sums its lines, a tax-base file without a faulty line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/stick/outgoing_ledger.h"
#include "core/stick/payment_files.h"
#include "core/stick/usb_stick.h"
#include "store/table.h"
#include "store/turkish_text.h"

namespace {

namespace fs = std::filesystem;

// One stick folder for the whole run; each input replaces its files.
const fs::path& Stick() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "borvek-fuzz-ledger-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Stick(), ec);
    });
    return fs::path(pattern);
  }();
  return root;
}

void Fresh(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Stick(), ec)) fs::remove_all(entry.path(), ec);
  std::ofstream out(Stick() / core::kGidenFile, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs a step on the stick; true when it refused in one of the ledger's own
// failures, which any bytes may bring.
template <class Step>
bool Refused(Step step) {
  try {
    step();
    return false;
  } catch (const core::LedgerError&) {
  } catch (const core::StickIoError&) {
  } catch (const store::StoreError&) {
  }
  return true;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fresh(data, size);
  const std::string root = Stick().string();
  core::LedgerState state;
  if (Refused([&] { state = core::ReadLedger(root); })) return 0;
  // In the order of the store's key, which is the Turkish alphabet's: a
  // damaged file may hold staff numbers with letters.
  for (std::size_t i = 1; i < state.records.size(); ++i) {
    if (store::TurkishCompare(state.records[i - 1].SicilNo, state.records[i].SicilNo) > 0) __builtin_trap();
  }
  const core::PaymentInstitution institution{"TR510001000000012341234567", "1234-1234567", "FBE"};
  if (Refused([&] { core::WriteLedgerFiles(root, institution); })) return 0;
  const core::BankFileView bank = core::ReadBankFile(Bytes(Stick() / core::kBankFile));
  if (bank.faulty) __builtin_trap();
  if (!bank.empty && (bank.trailerCount != bank.detailCount || bank.trailerTotal != bank.detailSum)) __builtin_trap();
  if (core::ReadTaxBaseFile(Bytes(Stick() / core::kTaxBaseFile)).faulty) __builtin_trap();
  // Once written, the ledger says so. A damaged file may show its damage
  // only when the mark's write touches the damaged page: then the next read
  // refuses it in its own words, which is what the clerk must hear.
  core::LedgerState after;
  if (Refused([&] { after = core::ReadLedger(root); })) return 0;
  if (after.filesPending) __builtin_trap();
  return 0;
}
