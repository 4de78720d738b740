/*
 * Converts between bytes and their text forms, and between text and numbers: Base64 and
 * hexadecimal both ways, GUIDs in 8-4-4-4-12 form, 7-bit variable-length integers, decimal
 * integers and four-place currency, plus packed date-times and small byte-text helpers. Every
 * text-to-number routine goes through ScanIntegerText, which reads a sign and an unsigned 64-bit
 * magnitude and flags overflow; each typed form then checks its own range. Decoders clear their
 * output first and report failure by returning false or an empty optional. Hex and GUID reading
 * share HexValueTable, where any value above 15 marks a byte that is not a hex digit.
 */
#include "support/binary_text.h"

#include <array>
#include <chrono>
#include <limits>

#include "support/tables.h"

namespace support {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Reverse lookup built at compile time: each alphabet character maps to its 6-bit value and every
// other byte to 255, which Base64Decode rejects; '=' is not in the alphabet, so it is handled
// before the lookup.
constexpr std::array<uint8_t, 256> kBase64Values = [] {
  std::array<uint8_t, 256> t{};
  t.fill(255);
  for (uint8_t i = 0; i < 64; ++i) t[static_cast<uint8_t>(kBase64Alphabet[i])] = i;
  return t;
}();

constexpr char kHexUpper[] = "0123456789ABCDEF";

// Only bytes 0x01 through 0x20 count as blank; NUL and bytes of 0x80 and above are not blank
// whatever the signedness of char.
bool IsBlank(char c) { return c > 0 && static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

// ---------------------------------------------------------------- Base64

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Each started group of three bytes yields four characters, so 5 bytes reserve (5 + 2) / 3 * 4 =
  // 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form a 24-bit value read as four 6-bit indices, high group first.
    const uint32_t v = static_cast<uint32_t>(b[i]) << 16 | static_cast<uint32_t>(b[i + 1]) << 8 | b[i + 2];
    out += kBase64Alphabet[v >> 18];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += kBase64Alphabet[v & 63];
  }
  const size_t left = bytes.size() - i;
  if (left) {
    // A tail of one or two bytes is filled with zero bits; one byte gives two characters and "==",
    // two give three and "=". Example: "M" (0x4D) gives v = 0x4D0000, indices 19 and 16, so
    // "TQ==".
    const uint32_t v = static_cast<uint32_t>(b[i]) << 16 | (left == 2 ? static_cast<uint32_t>(b[i + 1]) << 8 : 0);
    out += kBase64Alphabet[v >> 18];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += left == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool Base64Decode(std::string_view text, std::string& bytes) {
  bytes.clear();
  // The empty text passes this check and yields no bytes.
  if (text.size() % 4 != 0) return false;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int padding = 0;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=') {
        // Only the last one or two places of the last group may be padding.
        if (!last || k < 2) return false;
        ++padding;
        // A padding place still shifts in six zero bits, so the real bytes keep the positions they
        // have in a full group.
        v <<= 6;
        continue;
      }
      if (padding) return false;
      const uint8_t value = kBase64Values[static_cast<uint8_t>(c)];
      if (value == 255) return false;
      v = v << 6 | value;
    }
    // Each '=' drops one of the three bytes the group would give: "TQ==" yields only 0x4D.
    bytes += static_cast<char>(v >> 16);
    if (padding < 2) bytes += static_cast<char>((v >> 8) & 0xFF);
    if (padding < 1) bytes += static_cast<char>(v & 0xFF);
  }
  return true;
}

// ---------------------------------------------------------------- hexadecimal

std::string BytesToHex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kHexUpper[c >> 4];
    out += kHexUpper[c & 15];
  }
  return out;
}

bool HexToBytes(std::string_view text, std::string& bytes) {
  bytes.clear();
  // An odd length fails before any byte is read.
  if (text.size() % 2 != 0) return false;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const uint8_t hi = HexValueTable[static_cast<uint8_t>(text[i])];
    const uint8_t lo = HexValueTable[static_cast<uint8_t>(text[i + 1])];
    if (hi > 15 || lo > 15) return false;
    bytes += static_cast<char>(hi << 4 | lo);
  }
  return true;
}

// ---------------------------------------------------------------- GUIDs

std::string GuidToText(const TGuid& g) {
  std::string out;
  out.reserve(36);
  // Writes the low digits-many nibbles, most significant first, so each field is zero-padded to
  // its width.
  auto hex = [&out](uint64_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) out += kHexUpper[(value >> (4 * i)) & 15];
  };
  hex(g.d1, 8);
  out += '-';
  hex(g.d2, 4);
  out += '-';
  hex(g.d3, 4);
  out += '-';
  // The first two bytes of d4 make the fourth group; the other six make the last.
  hex(g.d4[0], 2);
  hex(g.d4[1], 2);
  out += '-';
  for (int i = 2; i < 8; ++i) hex(g.d4[i], 2);
  return out;
}

std::optional<TGuid> TextToGuid(std::string_view text) {
  // Braces are stripped only when both surround exactly 36 characters; a single brace leaves a
  // length other than 36 and fails.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
  auto read = [&text](size_t at, int digits, uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
      const uint8_t v = HexValueTable[static_cast<uint8_t>(text[at + static_cast<size_t>(i)])];
      if (v > 15) return false;
      value = value << 4 | v;
    }
    return true;
  };
  TGuid g;
  uint64_t v = 0;
  if (!read(0, 8, v)) return std::nullopt;
  g.d1 = static_cast<uint32_t>(v);
  if (!read(9, 4, v)) return std::nullopt;
  g.d2 = static_cast<uint16_t>(v);
  if (!read(14, 4, v)) return std::nullopt;
  g.d3 = static_cast<uint16_t>(v);
  // Offsets of the eight byte pairs: two in the fourth group after the dash at 18, six in the last
  // group after the dash at 23.
  const size_t places[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!read(places[i], 2, v)) return std::nullopt;
    g.d4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

// ---------------------------------------------------------------- variable-length numbers

void AppendVarUInt32(std::string& out, uint32_t value) { AppendVarUInt64(out, value); }

// Low 7 bits first, every byte but the last flagged with 0x80: 300 (0x12C) encodes as 0xAC 0x02.
void AppendVarUInt64(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// Counts the bytes the encoder writes: 1 below 128, 2 below 16384, and 5 for the largest 32-bit
// values.
uint32_t VarUInt32Length(uint32_t value) {
  uint32_t n = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++n;
  }
  return n;
}

namespace {

// 7 bits a byte up to the last byte the type allows, which may only hold the bits left over
// (4 for 32 bits, 1 for 64).
template <class T>
bool ReadVarUInt(const uint8_t*& p, const uint8_t* end, T& value) {
  // For 32 bits the last shift is 28, so at most 5 bytes and the fifth may carry only 4 bits
  // (kLastMax 15); for 64 bits it is 63, so 10 bytes and the tenth may carry 1 bit.
  constexpr int kBits = 8 * sizeof(T);
  constexpr int kLastShift = kBits / 7 * 7;
  constexpr T kLastMax = (T{1} << (kBits - kLastShift)) - 1;
  T result = 0;
  // Works on a copy so that p and value change only on success; on failure both are left as they
  // were.
  const uint8_t* q = p;
  for (int shift = 0; shift <= kLastShift; shift += 7) {
    if (q >= end) return false;
    const uint8_t b = *q++;
    const T bits = b & 0x7F;
    // Bits that would be shifted out of T make the number not fit.
    if (shift == kLastShift && bits > kLastMax) return false;
    result |= bits << shift;
    if (!(b & 0x80)) {
      value = result;
      p = q;
      return true;
    }
  }
  // The last allowed byte still had its continuation bit set, so the number is too long.
  return false;
}

}  // namespace

bool ReadVarUInt64(const uint8_t*& p, const uint8_t* end, uint64_t& value) { return ReadVarUInt(p, end, value); }

bool ReadVarUInt32(const uint8_t*& p, const uint8_t* end, uint32_t& value) { return ReadVarUInt(p, end, value); }

// ---------------------------------------------------------------- text to numbers

IntegerText ScanIntegerText(std::string_view text) {
  IntegerText r;
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    r.negative = text[i] == '-';
    ++i;
    while (i < text.size() && text[i] == ' ') ++i;
  }
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    r.digits = true;
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    // Overflow is detected before multiplying; digits are still consumed afterwards, so rest
    // begins past the whole digit run.
    if (r.magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) r.overflow = true;
    if (!r.overflow) r.magnitude = r.magnitude * 10 + digit;
  }
  r.rest = text.substr(i);
  return r;
}

std::optional<int64_t> TextToInt64(std::string_view text) {
  const IntegerText r = ScanIntegerText(text);
  if (!r.digits || r.overflow) return std::nullopt;
  if (r.negative) {
    // The negative range reaches 2^63; 0 - magnitude wraps in unsigned arithmetic and converts to
    // the minimum int64 for "-9223372036854775808".
    if (r.magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) return std::nullopt;
    return static_cast<int64_t>(0 - r.magnitude);
  }
  if (r.magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
  return static_cast<int64_t>(r.magnitude);
}

std::optional<uint64_t> TextToUInt64(std::string_view text) {
  const IntegerText r = ScanIntegerText(text);
  // A minus sign is accepted only with a zero magnitude, so "-0" reads as 0.
  if (!r.digits || r.overflow || (r.negative && r.magnitude != 0)) return std::nullopt;
  return r.magnitude;
}

std::optional<int32_t> TextToInt32(std::string_view text) {
  const auto v = TextToInt64(text);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(*v);
}

std::optional<uint32_t> TextToUInt32(std::string_view text) {
  const auto v = TextToUInt64(text);
  if (!v || *v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

std::optional<Currency> TextToCurrency(std::string_view text) {
  // Only overflow is checked here: a missing whole part is allowed when decimals follow, so ".5"
  // reads as 5000.
  IntegerText whole = ScanIntegerText(text);
  if (whole.overflow) return std::nullopt;
  std::string_view rest = whole.rest;
  uint64_t fraction = 0;
  int decimals = 0;
  bool fractionDigits = false;
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      // A fifth decimal fails rather than being rounded.
      if (++decimals > 4) return std::nullopt;
      fraction = fraction * 10 + static_cast<uint64_t>(rest.front() - '0');
      fractionDigits = true;
      rest.remove_prefix(1);
    }
  }
  // "5." passes, since its whole part has digits.
  if (!whole.digits && !fractionDigits) return std::nullopt;
  if (!rest.empty()) return std::nullopt;
  // Scales the fraction to four places: "1.5" gives fraction 5000 and scaled 15000.
  for (int i = decimals; i < 4; ++i) fraction *= 10;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (whole.magnitude > limit / 10000 + 1) return std::nullopt;  // keeps the product below 2^64
  const uint64_t scaled = whole.magnitude * 10000 + fraction;
  if (whole.negative) {
    // As with integers, the negative side may reach one unit beyond the positive limit.
    if (scaled > limit + 1) return std::nullopt;
    return Currency{static_cast<int64_t>(0 - scaled)};
  }
  if (scaled > limit) return std::nullopt;
  return Currency{static_cast<int64_t>(scaled)};
}

// ---------------------------------------------------------------- small text helpers

std::string UpperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCase7Bit[static_cast<uint8_t>(c)]);
  return out;
}

std::string UpperCopyWide(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  // One byte per unit, so the result has as many bytes as the input has units.
  for (char16_t c : text) out += c < 255 ? static_cast<char>(UpperCase7Bit[c]) : '?';
  return out;
}

std::string_view NextItem(std::string_view& text, char separator) {
  const size_t at = text.find(separator);
  std::string_view item = text.substr(0, at);
  // With no separator the whole text is the item and text becomes empty; "a,b" returns "a" and
  // leaves "b".
  text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  return item;
}

bool IdemPropName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (((static_cast<uint8_t>(a[i]) ^ static_cast<uint8_t>(b[i])) & ~0x20u) != 0) return false;
  return true;
}

std::string_view SkipUtf8Bom(std::string_view text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  return text;
}

uint64_t PackDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Layout from the low end: second bits 0-5, minute 6-11, hour 12-16, day - 1 17-21, month - 1
  // 22-25, year from 26.
  return static_cast<uint64_t>(year) << 26 | static_cast<uint64_t>(month - 1) << 22 |
         static_cast<uint64_t>(day - 1) << 17 | static_cast<uint64_t>(hour) << 12 | static_cast<uint64_t>(minute) << 6 |
         static_cast<uint64_t>(second);
}

std::string PackedDateTimeToIsoText(uint64_t packed, bool expanded) {
  if (packed == 0) return {};
  const uint64_t second = packed & 63, minute = (packed >> 6) & 63, hour = (packed >> 12) & 31;
  const uint64_t day = ((packed >> 17) & 31) + 1, month = ((packed >> 22) & 15) + 1, year = packed >> 26;
  auto two = [](std::string& s, uint64_t v) {
    s += static_cast<char>('0' + v / 10 % 10);
    s += static_cast<char>('0' + v % 10);
  };
  std::string out;
  // The date part is present when any bit from 17 up is set and the time part when any of the low
  // 17 bits is; either may be written without the other.
  const bool hasDate = (packed >> 17) != 0;
  const bool hasTime = (packed & 0x1FFFF) != 0;
  if (hasDate) {
    char digits[4];
    // Only the low four digits of the year are written.
    WriteFourDigits(static_cast<unsigned>(year % 10000), digits);
    out.append(digits, 4);
    if (expanded) out += '-';
    two(out, month);
    if (expanded) out += '-';
    two(out, day);
  }
  if (hasTime) {
    out += 'T';
    two(out, hour);
    if (expanded) out += ':';
    two(out, minute);
    if (expanded) out += ':';
    two(out, second);
  }
  return out;
}

// steady_clock does not follow wall-clock adjustments, so the difference of two calls measures
// elapsed time.
uint64_t TickCount64() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace support
