/*
 * Formats PDF output: TPdfWrite collects small pieces in its own buffer and passes them to a
 * destination stream, with base_ tracking the stream position where the buffer starts. Reals are
 * clamped and trimmed, strings and names are escaped, and hex, big-endian and colour forms are
 * written. Dates travel as a day count since 1899-12-30 whose fraction is the time of day;
 * DateText and ParseDateText convert it to and from "D:YYYYMMDDHHmmSS" text. ToString reads back
 * from the stream everything written since construction.
 */
#include "pdf/pdf_write.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

#include "support/text.h"

namespace pdf {
namespace {

// PDF 1.3 readers need not accept reals beyond this; an absurd coordinate becomes the edge.
constexpr double kRealLimit = 32767;

// Infinite or NaN values become 0, and magnitudes are clamped, so 40000 becomes 32767. This also
// bounds the formatted length.
double SaneReal(double value) {
  if (!std::isfinite(value)) return 0;
  return value > kRealLimit ? kRealLimit : value < -kRealLimit ? -kRealLimit : value;
}

// Writes value with decimals digits after the point into out; returns the length.
size_t FormatFixed(char* out, size_t capacity, double value, int decimals) {
  // The result is not checked; with |value| at most 32767 and at most 12 decimals, the text fits
  // the capacities the callers pass.
  auto result = std::to_chars(out, out + capacity, SaneReal(value), std::chars_format::fixed, decimals);
  return static_cast<size_t>(result.ptr - out);
}

// Two decimals with trailing zeros removed: "1.50" becomes "1.5", and "2.00" becomes "2" because
// the second step also drops the point.
size_t FormatReal(char* out, double value) {
  size_t n = FormatFixed(out, 40, value, 2);
  if (out[n - 1] == '0') {
    --n;
    if (out[n - 1] == '0') n -= 2;  // ".00"
  }
  return n;
}

const char kHex[] = "0123456789ABCDEF";

// Windows system colours (the classic scheme), for colours given as a system-colour index.
constexpr uint32_t kSystemColors[31] = {0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
                                        0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
                                        0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
                                        0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xF0F0F0};

}  // namespace

// A negative colour is a system colour whose index is its low byte; an index of 31 or more gives
// black (0). For example, index 5 gives 0xFFFFFF.
TColor SystemColorToRgb(TColor color) {
  if (color >= 0) return color;
  const int index = color & 0xFF;
  return static_cast<TColor>(index < 31 ? kSystemColors[index] : 0);
}

TPdfWrite::TPdfWrite(TPdfDocument* document, support::TStream& destination)
    : document_(document), destination_(&destination) {
  // start_ stays fixed for ToString, while base_ advances with each flush.
  start_ = base_ = destination.GetPosition();
}

TPdfWrite::~TPdfWrite() = default;

void TPdfWrite::Flush() {
  if (used_ > 0) {
    destination_->WriteBuffer(buffer_, static_cast<int64_t>(used_));
    base_ += static_cast<int64_t>(used_);
    used_ = 0;
  }
}

TPdfWrite& TPdfWrite::Add(char c) {
  Need(1);
  buffer_[used_++] = c;
  return *this;
}

TPdfWrite& TPdfWrite::Add(std::string_view text) { return Add(text.data(), text.size()); }

// Strictly less, so a piece that would fill the buffer exactly goes the direct route. Flushing
// first keeps the buffered bytes ahead of the large block in the stream.
TPdfWrite& TPdfWrite::Add(const void* data, size_t length) {
  if (length < sizeof buffer_ - used_) {
    std::memcpy(buffer_ + used_, data, length);
    used_ += length;
  } else {
    Flush();
    destination_->WriteBuffer(data, static_cast<int64_t>(length));
    base_ += static_cast<int64_t>(length);
  }
  return *this;
}

// The digits are written backwards, ending 24 bytes ahead inside the buffer, and then moved down
// to used_; memmove is used because the two ranges can overlap.
TPdfWrite& TPdfWrite::AddInteger(int64_t value) {
  Need(24);
  char* end = buffer_ + used_ + 24;
  char* first = support::WriteInt64Backwards(value, end);
  const size_t n = static_cast<size_t>(end - first);
  std::memmove(buffer_ + used_, first, n);
  used_ += n;
  return *this;
}

TPdfWrite& TPdfWrite::AddIntegerWithSpace(int64_t value) { return AddInteger(value).Add(' '); }

// Negative values become 0, and leading zeros pad to width, so 1234 with width 10 gives
// "0000001234 ".
TPdfWrite& TPdfWrite::AddZeroPadded(int64_t value, int width) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* first = support::WriteInt64Backwards(value < 0 ? 0 : value, end);
  for (int pad = width - static_cast<int>(end - first); pad > 0; --pad) Add('0');
  return Add(std::string_view(first, static_cast<size_t>(end - first))).Add(' ');
}

TPdfWrite& TPdfWrite::AddReal(double value) {
  Need(40);
  used_ += FormatReal(buffer_ + used_, value);
  return *this;
}

// Magnitudes below 0.01 are written as "0 ", so a small negative value cannot come out as "-0".
TPdfWrite& TPdfWrite::AddRealWithSpace(double value) {
  value = SaneReal(value);
  if (std::fabs(value) < 0.01) return Add("0 ");
  return AddReal(value).Add(' ');
}

TPdfWrite& TPdfWrite::AddRealDecimals(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 12) decimals = 12;
  Need(48);
  used_ += FormatFixed(buffer_ + used_, 48, value, decimals);
  return Add(' ');
}

// The low byte is the first component and the third byte the last, each scaled to 0..1, so
// 0x0000FF gives "1 0 0 ".
TPdfWrite& TPdfWrite::AddColor(TColor color) {
  const uint32_t rgb = static_cast<uint32_t>(SystemColorToRgb(color));
  AddRealWithSpace((rgb & 0xFF) / 255.0);
  AddRealWithSpace((rgb >> 8 & 0xFF) / 255.0);
  return AddRealWithSpace((rgb >> 16 & 0xFF) / 255.0);
}

// Need(4) covers the longest escape, the four bytes "\000" for a NUL byte; other bytes pass
// through unchanged.
TPdfWrite& TPdfWrite::AddEscaped(std::string_view bytes) {
  for (char c : bytes) {
    Need(4);
    switch (c) {
      case 0:
        std::memcpy(buffer_ + used_, "\\000", 4);
        used_ += 4;
        break;
      case 8:
        buffer_[used_++] = '\\';
        buffer_[used_++] = 'b';
        break;
      case 9:
        buffer_[used_++] = '\\';
        buffer_[used_++] = 't';
        break;
      case 10:
        buffer_[used_++] = '\\';
        buffer_[used_++] = 'n';
        break;
      case 12:
        buffer_[used_++] = '\\';
        buffer_[used_++] = 'f';
        break;
      case 13:
        buffer_[used_++] = '\\';
        buffer_[used_++] = 'r';
        break;
      case '(':
      case ')':
      case '\\':
        buffer_[used_++] = '\\';
        buffer_[used_++] = c;
        break;
      default: buffer_[used_++] = c;
    }
  }
  return *this;
}

// The name ends at the first NUL byte. Spaces, control bytes, bytes from 0x7F up and delimiters
// become #XX, so "A B" gives "/A#20B".
TPdfWrite& TPdfWrite::AddEscapedName(std::string_view name) {
  Add('/');
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0) break;
    Need(3);
    if (c <= 0x20 || c >= 0x7F || std::strchr("#%()/<>[]{}", c)) {
      buffer_[used_++] = '#';
      buffer_[used_++] = kHex[c >> 4];
      buffer_[used_++] = kHex[c & 15];
    } else {
      buffer_[used_++] = static_cast<char>(c);
    }
  }
  return *this;
}

// Only the low 16 bits are used, so 0x20AC gives "20AC".
TPdfWrite& TPdfWrite::AddHex4(uint32_t value) {
  Need(4);
  buffer_[used_++] = kHex[value >> 12 & 15];
  buffer_[used_++] = kHex[value >> 8 & 15];
  buffer_[used_++] = kHex[value >> 4 & 15];
  buffer_[used_++] = kHex[value & 15];
  return *this;
}

TPdfWrite& TPdfWrite::AddHexBytes(const uint8_t* data, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    Need(2);
    buffer_[used_++] = kHex[data[i] >> 4];
    buffer_[used_++] = kHex[data[i] & 15];
  }
  return *this;
}

TPdfWrite& TPdfWrite::AddDate(double dateTime) { return Add(DateText(dateTime)); }

// The low `bytes` bytes are written, most significant first, so 0x0102 with bytes 3 gives 00 01
// 02.
TPdfWrite& TPdfWrite::AddBigEndian(uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) Add(static_cast<char>(value >> (8 * i) & 0xFF));
  return *this;
}

// This needs a stream that can be read and repositioned; the position is restored to the end
// afterwards.
std::string TPdfWrite::ToString() {
  Flush();
  const int64_t end = destination_->GetPosition();
  std::string text(static_cast<size_t>(end - start_), '\0');
  destination_->SetPosition(start_);
  destination_->Read(text.data(), end - start_);
  destination_->SetPosition(end);
  return text;
}

std::string DateText(double dateTime) {
  // Values that are out of range or not finite become 0, which is midnight of day zero.
  if (!std::isfinite(dateTime) || dateTime < -693593 || dateTime > 2958465) dateTime = 0;
  const double days = std::floor(dateTime);
  int64_t seconds = static_cast<int64_t>(std::llround((dateTime - days) * 86400));
  int64_t day = static_cast<int64_t>(days);
  // Rounding can reach a whole day; for example, a fraction of 0.9999999 rounds to 86400 seconds,
  // which carries into the next day.
  if (seconds >= 86400) {
    seconds -= 86400;
    ++day;
  }
  // Civil date from days since 1899-12-30 (days since 1970-01-01 + 25569).
  int64_t z = day - 25569 + 719468;
  // A negative z is shifted before dividing so that the division floors and eras stay correct for
  // days before the epoch.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // The calculation counts years from March, so January and February belong to the following
  // calendar year.
  if (m <= 2) ++y;
  char text[17];
  auto two = [](char* at, int64_t v) {
    at[0] = static_cast<char>('0' + v / 10 % 10);
    at[1] = static_cast<char>('0' + v % 10);
  };
  text[0] = 'D';
  text[1] = ':';
  // The year is clamped to 0..9999 so that it always takes exactly four digits.
  support::WriteFourDigits(static_cast<unsigned>(y < 0 ? 0 : y > 9999 ? 9999 : y), text + 2);
  two(text + 6, m);
  two(text + 8, d);
  two(text + 10, seconds / 3600);
  two(text + 12, seconds / 60 % 60);
  two(text + 14, seconds % 60);
  return std::string(text, 16);
}

bool ParseDateText(std::string_view text, double& dateTime) {
  // Only the full 16-character form is accepted, so a time-zone suffix fails; on failure dateTime
  // is left untouched.
  if (text.size() != 16 || text[0] != 'D' || text[1] != ':') return false;
  int v[6];
  const int widths[6] = {4, 2, 2, 2, 2, 2};
  size_t at = 2;
  for (int i = 0; i < 6; ++i) {
    v[i] = 0;
    for (int k = 0; k < widths[i]; ++k) {
      const char c = text[at++];
      if (c < '0' || c > '9') return false;
      v[i] = v[i] * 10 + (c - '0');
    }
  }
  // The day is checked only against 31, not against the length of its month.
  if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] >= 24 || v[4] >= 60 || v[5] >= 60) return false;
  dateTime = support::EncodeDateDays(v[0], v[1], v[2]) + (v[3] * 3600 + v[4] * 60 + v[5]) / 86400.0;
  return true;
}

double NowLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX form, and the result is in the same day-count format that DateText
  // reads.
  localtime_r(&now, &local);
  return support::EncodeDateDays(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

}  // namespace pdf
