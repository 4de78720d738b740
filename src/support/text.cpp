/*
 * Text and number helpers. Integers and currency are written backwards into stack buffers from a
 * two-digit table, and percent formats are filled from typed arguments. ISO dates are converted to
 * and from day-number date-times, with day 0 two days before 1900. Floats are parsed with an error
 * position, and there are byte, UTF-8 and UTF-16 compares, binary search and sorting over text
 * arrays, and a sorted array of 16-bit words. The date code uses DaysFromCivil and CivilFromDays
 * as exact inverses, shifted by kUnixDayOfDateZero.
 */
#include "support/text.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

#include "support/codepage.h"
#include "support/doc_variant.h"
#include "support/tables.h"

namespace support {
namespace {

// The two-digit strings "00" to "99" packed end to end: the digits of n sit at offset 2*n.
constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Days from 1970-01-01 of a proleptic Gregorian date (month and day may run over).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: 0 gives 1970, month 1, day 1, and negative counts reach earlier
// years through the floor-divided era.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y += m <= 2;
}

constexpr int64_t kUnixDayOfDateZero = 25569;  // 1970-01-01 as a date-time

}  // namespace

// ---------------------------------------------------------------- digit writers

char* WriteUInt32Backwards(uint32_t value, char* end) {
  // Two digits per division by 100, written from the end towards the front. 1234 writes "34" and
  // then "12", and the pointer returned is the first character. The caller's buffer must have room
  // before end.
  while (value >= 100) {
    const uint32_t r = value % 100;
    value /= 100;
    end -= 2;
    std::memcpy(end, kTwoDigits + 2 * r, 2);
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, kTwoDigits + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

char* WriteInt32Backwards(int32_t value, char* end) {
  // The magnitude is taken in unsigned arithmetic, so INT32_MIN converts without signed overflow.
  const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char* p = WriteUInt32Backwards(magnitude, end);
  if (value < 0) *--p = '-';
  return p;
}

char* WriteUInt64Backwards(uint64_t value, char* end) {
  // Divides by 100 in 64 bits only until the value fits in 32 bits, then continues with the 32-bit
  // writer.
  while (value > 0xFFFFFFFFu) {
    const uint64_t r = value % 100;
    value /= 100;
    end -= 2;
    std::memcpy(end, kTwoDigits + 2 * r, 2);
  }
  return WriteUInt32Backwards(static_cast<uint32_t>(value), end);
}

char* WriteInt64Backwards(int64_t value, char* end) {
  const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char* p = WriteUInt64Backwards(magnitude, end);
  if (value < 0) *--p = '-';
  return p;
}

// The value is in ten-thousandths. Any nonzero value gets exactly four decimals: -12345 gives
// "-1.2345". Zero alone gives "0".
char* WriteCurrencyBackwards(int64_t tenThousandths, char* end) {
  if (tenThousandths == 0) {
    *--end = '0';
    return end;
  }
  const uint64_t magnitude =
      tenThousandths < 0 ? 0u - static_cast<uint64_t>(tenThousandths) : static_cast<uint64_t>(tenThousandths);
  uint64_t fraction = magnitude % 10000;
  for (int i = 0; i < 4; ++i) {
    *--end = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  *--end = '.';
  char* p = WriteUInt64Backwards(magnitude / 10000, end);
  if (tenThousandths < 0) *--p = '-';
  return p;
}

std::string Int32ToUtf8(int32_t value) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  return std::string(WriteInt32Backwards(value, end), end);
}

std::string UInt32ToUtf8(uint32_t value) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  return std::string(WriteUInt32Backwards(value, end), end);
}

std::string Int64ToUtf8(int64_t value) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  return std::string(WriteInt64Backwards(value, end), end);
}

std::string Int32ToText(int32_t value) { return Int32ToUtf8(value); }

std::string CurrencyToUtf8(Currency value) {
  char buffer[32];
  char* end = buffer + sizeof buffer;
  std::string text(WriteCurrencyBackwards(value.tenThousandths, end), end);
  // Four zero decimals drop together with the point ("3.0000" gives "3"). Otherwise two trailing
  // zeros drop ("3.5000" gives "3.50"), and "3.1230" stays whole.
  if (text.size() >= 5 && text.compare(text.size() - 4, 4, "0000") == 0)
    text.resize(text.size() - 5);
  else if (text.size() >= 2 && text.compare(text.size() - 2, 2, "00") == 0 && text.find('.') != std::string::npos)
    text.resize(text.size() - 2);
  return text;
}

void WriteFourDigits(unsigned value, char* dest) {
  // Always exactly four characters with leading zeros and no terminator; larger values keep only
  // their last four digits.
  value %= 10000;
  std::memcpy(dest, kTwoDigits + 2 * (value / 100), 2);
  std::memcpy(dest + 2, kTwoDigits + 2 * (value % 100), 2);
}

std::string FloatToUtf8(double value, int significantDigits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  // General format, with the number of significant digits held to 1-17 and shortest-form output
  // avoided.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                    std::clamp(significantDigits, 1, 17));
  return std::string(buffer, result.ptr);
}

// ---------------------------------------------------------------- FormatPercentText

PercentArg& PercentArg::operator=(const PercentArg& other) {
  kind_ = other.kind_;
  integer_ = other.integer_;
  unsigned_ = other.unsigned_;
  float_ = other.float_;
  pointer_ = other.pointer_;
  text_ = other.text_;
  wideChar_ = other.wideChar_;
  // wide_ may view other's own wideChar_. Copying that view would leave it pointing into other, so
  // it is pointed at this object's wideChar_ instead.
  wide_ = other.wide_.data() == &other.wideChar_ ? std::u16string_view(&wideChar_, 1) : other.wide_;
  return *this;
}

std::string PercentArg::Text() const {
  switch (kind_) {
    case Kind::Integer: return Int64ToUtf8(integer_);
    case Kind::Unsigned: {
      char buffer[24];
      char* end = buffer + sizeof buffer;
      return std::string(WriteUInt64Backwards(unsigned_, end), end);
    }
    case Kind::Boolean: return integer_ ? "1" : "0";
    case Kind::Character: return std::string(1, static_cast<char>(integer_));
    case Kind::Float: return FloatToUtf8(float_, 15);
    case Kind::Text:
    case Kind::ClassName: return std::string(text_);
    case Kind::WideText: return WideToUtf8Text(wide_);
    case Kind::Pointer: return PointerToHex(pointer_);
    case Kind::Currency: return CurrencyToUtf8(Currency{integer_});
    // A Variant argument's pointer_ is read as a TVariant.
    case Kind::Variant: return VariantToUtf8(*static_cast<const TVariant*>(pointer_));
  }
  return {};
}

// Each "%" takes the next argument, with no escape for a literal percent. Once the arguments run
// out, that "%" is dropped and the rest of the format is copied as it stands: "a%b%c" with one
// argument X gives "aXbc".
std::string FormatPercentText(const char* format, const PercentArg* args, int lastIndex) {
  if (!format) return {};
  // Without arguments (lastIndex below 0), the format comes back unchanged.
  if (lastIndex < 0 || !args) return format;
  if (std::strcmp(format, "%") == 0) return args[0].Text();
  std::vector<std::string> pieces;
  size_t total = 0;
  int next = 0;
  const char* p = format;
  while (*p) {
    const char* run = p;
    while (*p && *p != '%') ++p;
    if (p > run) {
      pieces.emplace_back(run, p);
      total += pieces.back().size();
    }
    if (!*p) break;
    ++p;  // the "%"
    if (next > lastIndex) {
      pieces.emplace_back(p);
      total += pieces.back().size();
      break;
    }
    pieces.push_back(args[next++].Text());
    total += pieces.back().size();
  }
  // The pieces are joined only after their total length is known, so the result is allocated once.
  std::string result;
  result.reserve(total);
  for (const auto& piece : pieces) result += piece;
  return result;
}

std::string FormatPercentText(std::string_view format, std::initializer_list<PercentArg> args) {
  const std::string f(format);
  // An empty list gives lastIndex -1, so the format comes back unchanged.
  return FormatPercentText(f.c_str(), args.begin(), static_cast<int>(args.size()) - 1);
}

// ---------------------------------------------------------------- dates

double EncodeDateDays(int year, int month, int day) {
  // A day count from 1970-01-01 shifted by 25569, so 1970-01-01 encodes as 25569.
  return static_cast<double>(DaysFromCivil(year, month, day) + kUnixDayOfDateZero);
}

std::string DateTimeToIsoText(bool expanded, char separator, double dateTime) {
  // Values beyond 4e6 days, and non-finite ones, give an empty string before any calendar
  // arithmetic.
  if (!std::isfinite(dateTime) || std::fabs(dateTime) > 4e6) return {};
  // The reader gives a date's day number plus its time of day, before 1899
  // too (-0.25 is 29 December 1899, 18:00): the day is the one below, so
  // that what is written reads back to the same value.
  const double datePart = std::floor(dateTime);
  int64_t ms = std::llround((dateTime - datePart) * 86400000.0);
  // Rounding to milliseconds can reach a whole day. It is held at the last millisecond instead, so
  // the date already computed stays right.
  if (ms >= 86400000) ms = 86399999;
  int64_t year;
  int month, day;
  CivilFromDays(static_cast<int64_t>(datePart) - kUnixDayOfDateZero, year, month, day);
  // Only years 0-9999 fit the four-digit year field.
  if (year < 0 || year > 9999) return {};
  const int64_t seconds = ms / 1000;
  const unsigned hour = static_cast<unsigned>(seconds / 3600), minute = static_cast<unsigned>(seconds / 60 % 60),
                 second = static_cast<unsigned>(seconds % 60);
  // Expanded output is "YYYY-MM-DD" + separator + "hh:mm:ss", 19 characters; the compact form
  // drops the dashes and colons for 15.
  char buffer[20];
  char* p = buffer;
  WriteFourDigits(static_cast<unsigned>(year), p);
  p += 4;
  auto two = [&p](unsigned v) {
    std::memcpy(p, kTwoDigits + 2 * v, 2);
    p += 2;
  };
  if (expanded) *p++ = '-';
  two(static_cast<unsigned>(month));
  if (expanded) *p++ = '-';
  two(static_cast<unsigned>(day));
  *p++ = separator;
  two(hour);
  if (expanded) *p++ = ':';
  two(minute);
  if (expanded) *p++ = ':';
  two(second);
  return std::string(buffer, p);
}

namespace {

bool ReadTwoDigits(const char* p, const char* end, int& value) {
  if (end - p < 2 || p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return false;
  value = (p[0] - '0') * 10 + (p[1] - '0');
  return true;
}

struct IsoParts {
  // month and day default to 1, so a year alone reads as the first day of that year.
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool timeEntered = false;  // the time part was looked at
  bool hasTime = false;      // and accepted
  bool timeOnly = false;
};

// Reads hour, optional ":", minute, optional ":", second; false when cut short or out of range.
bool ReadIsoTime(const char* p, const char* end, IsoParts& parts) {
  int h, m, s;
  if (!ReadTwoDigits(p, end, h)) return false;
  p += 2;
  if (p < end && *p == ':') ++p;
  if (!ReadTwoDigits(p, end, m)) return false;
  p += 2;
  if (p < end && *p == ':') ++p;
  if (!ReadTwoDigits(p, end, s)) return false;
  if (h > 23 || m > 59 || s > 59) return false;
  parts.hour = h;
  parts.minute = m;
  parts.second = s;
  return true;
}

// False when no date can be read. packedDays: accept days 1-31 in every month.
bool ReadIso(const char* text, size_t length, bool packedDays, IsoParts& parts) {
  if (!text) return false;
  // A length of 0 means text ends at its first zero byte.
  if (length == 0) length = std::strlen(text);
  if (length < 4) return false;
  const char* end = text + length;
  // A leading "T" means a time only. The call still succeeds when that time is unreadable; hasTime
  // then stays false.
  if (text[0] == 'T') {
    parts.timeOnly = true;
    parts.timeEntered = true;
    parts.hasTime = ReadIsoTime(text + 1, end, parts);
    return true;
  }
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    parts.year = parts.year * 10 + (p[i] - '0');
  }
  p += 4;
  size_t separators = 0;
  if (p < end && (*p == '-' || *p == '/')) {
    ++p;
    ++separators;
  }
  // Fields are read only when the length, less the separators seen so far, can hold them: 6 for a
  // month and 8 for a day.
  if (length - separators >= 6) {
    if (!ReadTwoDigits(p, end, parts.month) || parts.month < 1 || parts.month > 12) return false;
    p += 2;
    if (p < end && (*p == '-' || *p == '/')) {
      ++p;
      ++separators;
    }
  }
  if (length - separators >= 8) {
    if (!ReadTwoDigits(p, end, parts.day) || parts.day < 1) return false;
    static constexpr int kLeapMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Days are checked against a leap year's month lengths, so 29 February always passes. With
    // packedDays, any day 1-31 passes.
    if (parts.day > (packedDays ? 31 : kLeapMonthDays[parts.month - 1])) return false;
    p += 2;
    // A time is looked at only after "T" or a space, and when at least 15 characters of digits and
    // time separators are present.
    if (length - separators >= 15 && p < end && (*p == 'T' || *p == ' ')) {
      parts.timeEntered = true;
      parts.hasTime = ReadIsoTime(p + 1, end, parts);
    }
  }
  return true;
}

}  // namespace

double IsoTextToDateTime(const char* text, size_t length) {
  IsoParts parts;
  if (!ReadIso(text, length, false, parts)) return 0;
  double result = 0;
  // A time-only text, or year 0 in January or February, gives no date part: the result is the time
  // of day alone.
  if (!parts.timeOnly && !(parts.year == 0 && parts.month <= 2))
    result = EncodeDateDays(parts.year, parts.month, parts.day);
  if (parts.hasTime) result += (parts.hour * 3600000.0 + parts.minute * 60000.0 + parts.second * 1000.0) / 86400000.0;
  return result;
}

uint64_t IsoTextToPackedDateTime(const char* text, size_t length, bool* noTime) {
  IsoParts parts;
  if (!ReadIso(text, length, true, parts)) return 0;
  uint64_t result = 0;
  // Bit layout: year from bit 26, month-1 from bit 22, day-1 from bit 17, hour from bit 12, minute
  // from bit 6 and second in bits 0-5.
  if (!parts.timeOnly)
    result = (static_cast<uint64_t>(parts.year) << 26) | (static_cast<uint64_t>(parts.month - 1) << 22) |
             (static_cast<uint64_t>(parts.day - 1) << 17);
  if (parts.hasTime)
    result |= (static_cast<uint64_t>(parts.hour) << 12) | (static_cast<uint64_t>(parts.minute) << 6) |
              static_cast<uint64_t>(parts.second);
  // noTime reports whether a time was looked at. A time that was looked at but rejected sets it
  // false and still adds no time bits.
  if (noTime) *noTime = !parts.timeEntered;
  return result;
}

double FileAgeToDateTime(const std::string& fileName) {
  struct stat st {};
  // An empty name, or one that stat cannot read, gives 0. The modification time is taken in local
  // time, to whole seconds.
  if (fileName.empty() || stat(fileName.c_str(), &st) != 0) return 0;
  const time_t t = st.st_mtime;
  struct tm local {};
  if (!localtime_r(&t, &local)) return 0;
  return EncodeDateDays(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

// ---------------------------------------------------------------- ParseFloatText

long double ParseFloatText(const char* text, int& errorPosition) {
  if (!text) {
    errorPosition = 1;
    return 0;
  }
  const char* p = text;
  auto fail = [&](const char* at) {
    // errorPosition is 1-based at the offending character, and the result is then 0. "1x" fails at
    // 2, and an empty text at 1.
    errorPosition = static_cast<int>(at - text) + 1;
    return 0.0L;
  };
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // All digits before and after the point go into one integer, and decimals counts those after it.
  // "2.25e1" accumulates 225 with decimals 2 and exponent 1, so 225 is divided by 10 to give 22.5.
  long double accumulator = 0;
  int digits = 0, decimals = 0;
  while (*p >= '0' && *p <= '9') {
    accumulator = accumulator * 10 + (*p++ - '0');
    ++digits;
  }
  if (*p == '.') {
    const char* point = p++;
    while (*p >= '0' && *p <= '9') {
      accumulator = accumulator * 10 + (*p++ - '0');
      ++decimals;
    }
    // A point with no digit on either side (".") fails at the point.
    if (digits + decimals == 0) return fail(point);
  }
  // An exponent needs a number in front of it: "e5" alone is not one.
  if (digits + decimals == 0) return fail(p);
  long exponent = 0;
  if (*p == 'e' || *p == 'E') {
    ++p;
    bool negativeExponent = false;
    if (*p == '+' || *p == '-') {
      negativeExponent = *p == '-';
      ++p;
    }
    if (*p < '0' || *p > '9') return fail(p);
    while (*p >= '0' && *p <= '9') {
      // Exponent digits stop accumulating at 100000, so a long run of digits cannot overflow the
      // long.
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
      ++p;
    }
    if (negativeExponent) exponent = -exponent;
  }
  // Anything left over, including trailing spaces, is an error; only leading spaces are skipped.
  if (*p != 0) return fail(p);
  long double value = accumulator;
  long power = exponent - decimals;
  // Dividing by an exact power of ten keeps short decimals such as 2.25 exact. A zero stays
  // zero whatever its exponent (0 times an overflowing power would be NaN).
  if (value == 0) power = 0;
  if (power > 0)
    value *= std::pow(10.0L, static_cast<long double>(power));
  else if (power < 0)
    value /= std::pow(10.0L, static_cast<long double>(-power));
  errorPosition = 0;
  return negative ? -value : value;
}

long double TextToFloat(const char* text) {
  int errorPosition = 0;
  const long double value = ParseFloatText(text, errorPosition);
  // Every error gives 0, which cannot be told apart from a parsed zero.
  return errorPosition == 0 ? value : 0;
}

// ---------------------------------------------------------------- compares and searches

int CompareUtf8Ordinal(const char* a, const char* b) {
  // The same pointer, including two nulls, is equal. Null reads as empty, and the result is the
  // difference of the first unequal unsigned bytes.
  if (a == b) return 0;
  const auto* x = reinterpret_cast<const uint8_t*>(a ? a : "");
  const auto* y = reinterpret_cast<const uint8_t*>(b ? b : "");
  while (*x && *x == *y) {
    ++x;
    ++y;
  }
  return static_cast<int>(*x) - static_cast<int>(*y);
}

int CompareUtf8Buffers(const char* a, const char* b) {
  if (a == b) return 0;
  const auto* x = reinterpret_cast<const uint8_t*>(a ? a : "");
  const auto* y = reinterpret_cast<const uint8_t*>(b ? b : "");
  // As CompareUtf8Ordinal, but only a-z fold onto A-Z; every other byte compares as it is.
  while (*x && UpperCase7Bit[*x] == UpperCase7Bit[*y]) {
    ++x;
    ++y;
  }
  return static_cast<int>(UpperCase7Bit[*x]) - static_cast<int>(UpperCase7Bit[*y]);
}

int CompareWideBuffers(const char16_t* a, const char16_t* b) {
  if (a == b) return 0;
  if (!a) a = u"";
  if (!b) b = u"";
  // Code units up to 0xFF compare through UpperCase7Bit, and larger ones compare raw. The loop
  // ends at the first real difference, or when both strings end together.
  for (;; ++a, ++b) {
    if (*a != *b) {
      if (*a <= 0xFF && *b <= 0xFF) {
        const int d = static_cast<int>(UpperCase7Bit[*a]) - static_cast<int>(UpperCase7Bit[*b]);
        if (d != 0) return d;
      } else {
        return static_cast<int>(*a) - static_cast<int>(*b);
      }
    }
    if (*a == 0) return 0;
  }
}

int CompareUtf8NoCase(const char* a, const char* b) {
  if (a == b) return 0;
  if (!a) a = "";
  if (!b) b = "";
  const char* aEnd = a + std::strlen(a);
  const char* bEnd = b + std::strlen(b);
  while (true) {
    // Running out of characters decides the order: the shorter text sorts first, and both ending
    // together is equal.
    if (a == aEnd || b == bEnd) return (a == aEnd ? 0 : 1) - (b == bEnd ? 0 : 1);
    int32_t x = NextUtf8Char(a, aEnd);
    int32_t y = NextUtf8Char(b, bEnd);
    // Negative results from NextUtf8Char are compared as 0.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // Code points below 256 fold through the accent-folding table, so "é" (U+00E9) and "E" compare
    // equal; higher code points compare by value.
    if (x < 256) x = AccentFoldUpper[static_cast<size_t>(x)];
    if (y < 256) y = AccentFoldUpper[static_cast<size_t>(y)];
    if (x != y) return x - y;
  }
}

bool SameUtf8NoCase(const char* a, const char* b) { return CompareUtf8NoCase(a, b) == 0; }

bool StartsWithUpperText(const char* text, const char* upperPattern) {
  if (!upperPattern) return true;
  if (!text) return false;
  const auto* t = reinterpret_cast<const uint8_t*>(text);
  const auto* p = reinterpret_cast<const uint8_t*>(upperPattern);
  // Only the text is folded, so the pattern must already be upper-case. A shorter text fails at
  // its zero byte, which matches no pattern byte.
  for (; *p; ++p, ++t)
    if (UpperCase7Bit[*t] != *p) return false;
  return true;
}

size_t WideTextLength(const char16_t* text) {
  if (!text) return 0;
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

int FindTextFrom(std::string_view sub, std::string_view text, int start) {
  // start and the result are 1-based, with 0 for not found or an empty argument: "b" in "abc" from
  // 1 gives 2.
  if (sub.empty() || text.empty() || start < 1) return 0;
  const size_t from = static_cast<size_t>(start) - 1;
  if (from + sub.size() > text.size()) return 0;
  const size_t found = text.find(sub, from);
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsTrimmedBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmedBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string TrimUtf8(const std::string& text) {
  const std::string_view trimmed = TrimBlanks(text);
  // When nothing is trimmed, the original string is returned as a copy.
  if (trimmed.size() == text.size()) return text;
  return std::string(trimmed);
}

bool SameMemory(const void* a, const void* b, size_t length) {
  // The same pointer, or zero length, counts as equal even when null; a single null is unequal.
  if (a == b || length == 0) return true;
  if (!a || !b) return false;
  return std::memcmp(a, b, length) == 0;
}

bool IsAllZero(const void* block, size_t length) {
  const auto* p = static_cast<const uint8_t*>(block);
  // A null block counts as all zero.
  if (!p) return true;
  for (size_t i = 0; i < length; ++i)
    if (p[i]) return false;
  return true;
}

// Bit index 0 is the lowest bit of word 0, and bit 32 the lowest of word 1.
bool TestBit(const uint32_t* bits, size_t index) { return (bits[index >> 5] >> (index & 31)) & 1u; }

std::string PointerToHex(const void* pointer) {
  auto value = reinterpret_cast<uintptr_t>(pointer);
  std::string text(sizeof value * 2, '0');
  // Fixed width, two upper-case digits per byte of the pointer, with leading zeros kept.
  for (size_t i = text.size(); i-- > 0; value >>= 4) text[i] = kHexDigits[value & 15];
  return text;
}

int FindTextInArray(const std::vector<std::string>& array, std::string_view text, bool caseSensitive) {
  const std::string wanted(text);
  for (size_t i = 0; i < array.size(); ++i) {
    // Without case sensitivity the match goes through CompareUtf8NoCase, so accents are folded
    // too. The first match wins, and -1 means none.
    if (caseSensitive ? array[i] == wanted : CompareUtf8NoCase(array[i].c_str(), wanted.c_str()) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

bool AddTextToArray(std::vector<std::string>& array, std::string_view text, bool noDuplicates, bool caseSensitive) {
  // false means the text was already present and nothing was added.
  if (noDuplicates && FindTextInArray(array, text, caseSensitive) >= 0) return false;
  array.emplace_back(text);
  return true;
}

int CharSetForCodePage(uint32_t codePage) {
  switch (codePage) {
    case 874: return 222;
    case 932: return 128;
    case 936: return 134;
    case 949: return 129;
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1258: return 163;
    // Code pages not listed give 0.
    default: return 0;
  }
}

// The entries must be sorted ascending by the same compare. With duplicates, any one of the
// matching indexes may come back, and -1 means none.
int FindSortedText(const char* const* entries, int lastIndex, const char* value, TextCompare compare) {
  if (!compare || !entries || lastIndex < 0) return -1;
  int low = 0, high = lastIndex;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int c = compare(entries[middle], value);
    if (c == 0) return middle;
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

namespace {

void QuickSortTexts(const char** entries, int32_t* parallel, TextCompare compare, int left, int right) {
  while (left < right) {
    int i = left, j = right;
    // The middle element is the pivot, and both scans stop at elements equal to it, so runs of
    // equal texts still split evenly.
    const char* pivot = entries[left + (right - left) / 2];
    while (i <= j) {
      while (compare(entries[i], pivot) < 0) ++i;
      while (compare(entries[j], pivot) > 0) --j;
      if (i <= j) {
        std::swap(entries[i], entries[j]);
        // The parallel array is swapped in step, so its values keep following their texts.
        if (parallel) std::swap(parallel[i], parallel[j]);
        ++i;
        --j;
      }
    }
    // Recurse into the smaller side, loop on the larger: the stack stays shallow.
    if (j - left < right - i) {
      QuickSortTexts(entries, parallel, compare, left, j);
      left = i;
    } else {
      QuickSortTexts(entries, parallel, compare, i, right);
      right = j;
    }
  }
}

}  // namespace

void SortTextArray(const char** entries, int count, int32_t* parallel, TextCompare compare) {
  if (!entries || count < 2) return;
  // Fewer than two entries need no work, and a null compare means byte order. The sort is not
  // stable.
  QuickSortTexts(entries, parallel, compare ? compare : CompareUtf8Ordinal, 0, count - 1);
}

int InsertSortedWord(TSortedWordArray& array, uint16_t value) {
  const auto begin = array.values.begin();
  const auto end = begin + array.count;
  const auto it = std::lower_bound(begin, end, value);
  const int index = static_cast<int>(it - begin);
  // A value already present gives -(index+1) and no insertion. With {3,7} inserting 7 gives -3,
  // while 5 goes in at index 1.
  if (it != end && *it == value) return -(index + 1);
  // values grows by 100 slots when count reaches its size; slots from count onward are unused.
  if (array.count >= static_cast<int>(array.values.size())) array.values.resize(array.values.size() + 100);
  std::copy_backward(array.values.begin() + index, array.values.begin() + array.count,
                     array.values.begin() + array.count + 1);
  array.values[static_cast<size_t>(index)] = value;
  ++array.count;
  return index;
}

int FindSortedWord(const TSortedWordArray& array, uint16_t value) {
  const auto begin = array.values.begin();
  const auto end = begin + array.count;
  const auto it = std::lower_bound(begin, end, value);
  // Binary search over the first count values; -1 when the value is absent.
  return it != end && *it == value ? static_cast<int>(it - begin) : -1;
}

}  // namespace support
