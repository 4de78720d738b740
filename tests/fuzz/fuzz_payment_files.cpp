// The bank and tax-base files are read back from a stick anybody may have
// edited; no bytes may crash their readers, and a bank file they pass must
// hold a trailer that sums its details.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/stick/payment_files.h"
#include "core/stick/usb_stick.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const core::BankFileView bank = core::ReadBankFile(bytes);
  if (!bank.empty && !bank.faulty && (bank.trailerCount != bank.detailCount || bank.trailerTotal != bank.detailSum)) {
    __builtin_trap();
  }
  core::ReadTaxBaseFile(bytes);
  core::StickTextLines(bytes);
  return 0;
}
