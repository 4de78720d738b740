// Case-folding and hexadecimal lookup tables, one lookup per byte.
#pragma once

#include <array>
#include <cstdint>

namespace support {

using ByteTable = std::array<uint8_t, 256>;

// a-z become A-Z; every other byte stays.
inline constexpr ByteTable UpperCase7Bit = [] {
  ByteTable t{};
  for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<uint8_t>(b >= 'a' && b <= 'z' ? b - 32 : b);
  return t;
}();

// As UpperCase7Bit, and the Windows-1252 letters with diacritics fold onto their base capital
// (é and É to E), so that names sort and match the way a reader expects.
inline constexpr ByteTable AccentFoldUpper = [] {
  ByteTable t = UpperCase7Bit;
  auto set = [&t](unsigned from, unsigned to, uint8_t value) {
    for (unsigned b = from; b <= to; ++b) t[b] = value;
  };
  set(0x8A, 0x8A, 'S');
  set(0x9A, 0x9A, 'S');
  set(0x8E, 0x8E, 'Z');
  set(0x9E, 0x9E, 'Z');
  set(0x9C, 0x9C, 0x8C);
  set(0x9F, 0x9F, 'Y');
  set(0xDD, 0xDD, 'Y');
  set(0xFD, 0xFD, 'Y');
  set(0xFF, 0xFF, 'Y');
  set(0xC0, 0xC5, 'A');
  set(0xE0, 0xE5, 'A');
  set(0xC7, 0xC7, 'C');
  set(0xE7, 0xE7, 'C');
  set(0xC8, 0xCB, 'E');
  set(0xE8, 0xEB, 'E');
  set(0xCC, 0xCF, 'I');
  set(0xEC, 0xEF, 'I');
  set(0xD0, 0xD0, 'D');
  set(0xF0, 0xF0, 'D');
  set(0xD1, 0xD1, 'N');
  set(0xF1, 0xF1, 'N');
  set(0xD2, 0xD6, 'O');
  set(0xD8, 0xD8, 'O');
  set(0xF2, 0xF6, 'O');
  set(0xF8, 0xF8, 'O');
  set(0xD9, 0xDC, 'U');
  set(0xF9, 0xFC, 'U');
  set(0xE6, 0xE6, 0xC6);
  set(0xFE, 0xFE, 0xDE);
  return t;
}();

// The accent-folding table's entry, in lower case for A-Z.
inline constexpr ByteTable LowerCaseTable = [] {
  ByteTable t{};
  for (unsigned b = 0; b < 256; ++b) {
    const uint8_t u = AccentFoldUpper[b];
    t[b] = static_cast<uint8_t>(u >= 'A' && u <= 'Z' ? u + 32 : u);
  }
  return t;
}();

// 0-15 for hexadecimal digits (either case), 255 for every other byte.
inline constexpr ByteTable HexValueTable = [] {
  ByteTable t{};
  for (unsigned b = 0; b < 256; ++b) {
    if (b >= '0' && b <= '9')
      t[b] = static_cast<uint8_t>(b - '0');
    else if (b >= 'A' && b <= 'F')
      t[b] = static_cast<uint8_t>(b - 'A' + 10);
    else if (b >= 'a' && b <= 'f')
      t[b] = static_cast<uint8_t>(b - 'a' + 10);
    else
      t[b] = 255;
  }
  return t;
}();

}  // namespace support
