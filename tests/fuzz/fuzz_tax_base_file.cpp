// The rectorate's tax-base file comes from another program on a stick that
// may be damaged: whatever its bytes, reading it must neither crash nor give
// a base the initial-load table could not hold, and a refusal must name a line
// the file has.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/lists/tax_base_import.h"
#include "core/base/text_routines.h"

namespace {

bool AmountShaped(const std::string& amount) {
  const auto point = amount.find('.');
  if (point == std::string::npos || point == 0 || amount.size() != point + 3) return false;
  for (std::size_t i = 0; i < amount.size(); ++i) {
    if (i != point && (amount[i] < '0' || amount[i] > '9')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const core::TaxBaseRead read = core::ParseTaxBaseText(bytes);
  std::unordered_set<std::string> staff;
  int lastLine = 0;
  for (const auto& base : read.bases) {
    if (core::TextLength(base.Sicilno) != 5 || base.Sicilno.find(' ') != std::string::npos) __builtin_trap();
    if (core::TextLength(base.Matrahi) > 12 || !AmountShaped(base.Matrahi)) __builtin_trap();
    if (!staff.insert(base.Sicilno).second) __builtin_trap();  // one base per person
    if (base.line <= lastLine || core::TextLength(base.text) > core::kBoundedTextLength) __builtin_trap();
    lastLine = base.line;
  }
  if (read.fault) {
    const auto& fault = *read.fault;
    // A line at fault exists in the file, after every line taken before it.
    if (fault.line < 1 || fault.line <= lastLine || fault.line > static_cast<int>(size) + 1) __builtin_trap();
    if (fault.kind == core::TaxBaseFault::Kind::TwoBases && (fault.otherLine < 1 || fault.otherLine >= fault.line)) {
      __builtin_trap();
    }
    const std::string message = core::TaxBaseFailureMessage("/media/BORVEK2000/RektorlukMatrah.txt", fault);
    if (message.rfind("Hata oluştu, MATRAH okuma tamamlanamadı", 0) != 0) __builtin_trap();
  }
  return 0;
}
