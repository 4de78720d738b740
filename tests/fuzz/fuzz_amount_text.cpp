// Amount texts, load pairs, number words and message-box specs come from
// tables the clerk edits; none of them may crash on any input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/amount.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/message_box.h"
#include "core/base/text_routines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::string amount = core::TruncateTo2Decimals(text);
    if (amount.find('.') != amount.size() - 3) __builtin_trap();
    if (amount == "-0.00") __builtin_trap();
    // Whole kuruş read from the same text agree with the written cut whenever
    // they fit 64 bits. The cut writes an exponent form out through a double,
    // so there only the 15 digits a double keeps are compared.
    const auto decimal = core::ReadDecimal(text);
    const bool exact = text.find_first_of("eE") == std::string_view::npos || (decimal && decimal->digits.size() <= 15);
    if (const auto kurus = core::Amount::Read(text); exact && kurus && core::Amount::Read(amount) != kurus) {
      __builtin_trap();
    }
  } catch (const core::AmountTextError&) {
    if (core::Amount::Read(text)) __builtin_trap();
  }
  if (const auto number = core::ReadNumber(text); number && !core::ReadDecimal(text)) __builtin_trap();
  int without = 0;
  int with = 0;
  if (core::ParseLoadPair(text, without, with) == 0 && (without > 9 || with > 9)) __builtin_trap();
  try {
    core::AmountToTurkishWords(text);
  } catch (const core::TextRoutineError&) {
  }
  const core::MessageBoxLayout layout = core::ParseMessageBoxSpec(text);
  if (layout.defaultButton < 1 || static_cast<std::size_t>(layout.defaultButton) > layout.Buttons().size()) {
    __builtin_trap();
  }
  core::PadLeftTo(text, U'0', 12);
  core::TurkishUpperCase(text);
  return 0;
}
