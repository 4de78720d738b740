// Identity numbers and IBANs for test data that pass the checks a bank and
// the state apply, made from a serial number so that each person gets his own.
// None belongs to a real person.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/check_digits.h"

namespace valid_numbers {

// An 11-digit identity number: first digit not 0, the tenth and eleventh the
// state's check digits of the nine before them.
inline std::string IdentityNumber(std::uint32_t serial) {
  std::string rest = std::to_string(serial % 100000000u);
  const std::string firstNine = std::to_string(1 + serial / 100000000u % 9u) + std::string(8 - rest.size(), '0') + rest;
  return firstNine + core::IdentityCheckDigits(firstNine);
}

// A Turkish IBAN of 26 characters whose check digits pass ISO 13616 mod-97:
// bank code, the reserve digit 0, then 16 digits of account ending in serial.
inline std::string Iban(std::uint32_t serial, const std::string& bank = "00061") {
  std::string account = std::to_string(serial);
  account = std::string(16 - account.size(), '0') + account;
  const std::string bban = bank + "0" + account;
  return "TR" + core::IbanCheckDigits("TR", bban) + bban;
}

}  // namespace valid_numbers
