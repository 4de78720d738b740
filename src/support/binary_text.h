// Binary data as text and text as numbers: Base64, hexadecimal, GUIDs, variable-length numbers,
// text to integer and currency, and the small text helpers the JSON toolkit shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/text.h"

namespace support {

// ---------------------------------------------------------------- Base64 (RFC 4648, "=" padding)

std::string Base64Encode(std::string_view bytes);
// False for a text whose length is not a multiple of 4, a byte outside the alphabet, or "="
// anywhere but in the last two places. The empty text decodes to nothing (true).
bool Base64Decode(std::string_view text, std::string& bytes);

// ---------------------------------------------------------------- hexadecimal

// Two upper-case digits per byte.
std::string BytesToHex(std::string_view bytes);
// Two digits (either case) per byte; false at the first byte that is not a digit or for an odd
// length.
bool HexToBytes(std::string_view text, std::string& bytes);

// ---------------------------------------------------------------- GUIDs

struct TGuid {
  uint32_t d1 = 0;
  uint16_t d2 = 0;
  uint16_t d3 = 0;
  uint8_t d4[8] = {};
  bool operator==(const TGuid&) const = default;
};
// 8-4-4-4-12 upper-case groups: "3F2504E0-4F89-11D3-9A0C-0305E82C3301".
std::string GuidToText(const TGuid& guid);
// The same form (either case, optionally in braces); nothing for any other text.
std::optional<TGuid> TextToGuid(std::string_view text);

// ---------------------------------------------------------------- variable-length numbers

// 7 bits a byte, least significant group first, the high bit on every byte but the last.
void AppendVarUInt32(std::string& out, uint32_t value);
uint32_t VarUInt32Length(uint32_t value);
void AppendVarUInt64(std::string& out, uint64_t value);
// Reads one number at p (never at or past end) and moves p past it. False for a number cut by
// the end or longer than 5 bytes (10 for the 64-bit form), or whose value does not fit.
bool ReadVarUInt32(const uint8_t*& p, const uint8_t* end, uint32_t& value);
bool ReadVarUInt64(const uint8_t*& p, const uint8_t* end, uint64_t& value);

// ---------------------------------------------------------------- text to numbers

// Leading bytes 0x01-0x20 skipped, then "-" or "+" followed by optional spaces, then decimal
// digits. What follows the digits is reported in rest (empty: the text was all number).
struct IntegerText {
  bool negative = false;
  bool digits = false;    // at least one digit was read
  bool overflow = false;  // the magnitude passed 2^64 - 1
  uint64_t magnitude = 0;
  std::string_view rest;
};
IntegerText ScanIntegerText(std::string_view text);

// Each form gives nothing when the text holds no digits or the value does not fit the form
// (the sound reading of a member that must hold it).
std::optional<int32_t> TextToInt32(std::string_view text);
std::optional<uint32_t> TextToUInt32(std::string_view text);
std::optional<int64_t> TextToInt64(std::string_view text);
std::optional<uint64_t> TextToUInt64(std::string_view text);

// Optional sign and spaces, digits with at most four decimals after "."; nothing for any other
// text or a value outside currency's range (about ±922337203685477).
std::optional<Currency> TextToCurrency(std::string_view text);

// ---------------------------------------------------------------- small text helpers

// Byte text through the 7-bit upper-case table.
std::string UpperCopy(std::string_view text);
// UTF-16 units below 255 through the same table, others as "?".
std::string UpperCopyWide(std::u16string_view text);
// The text up to separator; text moves past the separator (to the end when there is none).
std::string_view NextItem(std::string_view& text, char separator = ',');
// Letters compare without case: each byte pair must agree once bit 5 is masked off.
bool IdemPropName(std::string_view a, std::string_view b);
// Skips a leading UTF-8 byte-order mark.
std::string_view SkipUtf8Bom(std::string_view text);

// A packed date-time (seconds 6 bits, minutes 6, hours 5, day - 1 5, month - 1 4, then the
// year) as ISO-8601: the date, the time or both; expanded "2015-01-02T13:04:05" or basic
// "20150102T130405". A value of 0 gives the empty text.
std::string PackedDateTimeToIsoText(uint64_t packed, bool expanded = true);
uint64_t PackDateTime(int year, int month, int day, int hour, int minute, int second);

// Milliseconds of a steady clock, for timings.
uint64_t TickCount64();

}  // namespace support
