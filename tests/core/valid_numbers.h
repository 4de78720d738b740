// Identity numbers and IBANs for test data that pass the checks a bank and
// the state apply, made from a serial number so that each person gets his own.
// None belongs to a real person.
#pragma once

#include <cstdint>
#include <string>

namespace valid_numbers {

// An 11-digit identity number: first digit not 0, the tenth and eleventh the
// state's check digits of the nine before them.
inline std::string IdentityNumber(std::uint32_t serial) {
  int d[11];
  std::uint32_t rest = serial % 100000000u;
  d[0] = 1 + static_cast<int>(serial / 100000000u % 9u);
  for (int i = 8; i >= 1; --i) {
    d[i] = static_cast<int>(rest % 10u);
    rest /= 10u;
  }
  const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
  const int even = d[1] + d[3] + d[5] + d[7];
  d[9] = ((7 * odd - even) % 10 + 10) % 10;
  int sum = 0;
  for (int i = 0; i < 10; ++i) sum += d[i];
  d[10] = sum % 10;
  std::string text;
  for (int digit : d) text += static_cast<char>('0' + digit);
  return text;
}

// A Turkish IBAN of 26 characters whose check digits pass ISO 13616 mod-97:
// bank code, the reserve digit 0, then 16 digits of account ending in serial.
inline std::string Iban(std::uint32_t serial, const std::string& bank = "00061") {
  std::string account = std::to_string(serial);
  account = std::string(16 - account.size(), '0') + account;
  const std::string bban = bank + "0" + account;
  // BBAN, then "TR00" with T = 29 and R = 27, read as one number modulo 97.
  int mod = 0;
  for (char c : bban + "292700") mod = (mod * 10 + (c - '0')) % 97;
  const int check = 98 - mod;
  return "TR" + std::string(check < 10 ? "0" : "") + std::to_string(check) + bban;
}

}  // namespace valid_numbers
