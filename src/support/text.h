// Number, currency and ISO-8601 date text, '%' messages, compares, searches and small sorted
// arrays. Nothing here looks at the locale: "." is the decimal separator, no thousands separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class TVariant;

// Money as a count of ten-thousandths (1.5 is 15000).
struct Currency {
  int64_t tenThousandths = 0;
};

// Digit writers: write backwards so that the text ends just before `end`, return its first
// character. The caller's buffer holds at least 24 bytes before `end`.
char* WriteUInt32Backwards(uint32_t value, char* end);
char* WriteInt32Backwards(int32_t value, char* end);
char* WriteUInt64Backwards(uint64_t value, char* end);
char* WriteInt64Backwards(int64_t value, char* end);
// Exactly four decimals after "." ("0" for zero).
char* WriteCurrencyBackwards(int64_t tenThousandths, char* end);

std::string Int32ToUtf8(int32_t value);
std::string UInt32ToUtf8(uint32_t value);
std::string Int64ToUtf8(int64_t value);
std::string Int32ToText(int32_t value);
// 1.5 gives 1.50, 2 gives 2, 1.2345 gives 1.2345.
std::string CurrencyToUtf8(Currency value);

// Four digits with leading zeros; value must be 0..9999.
void WriteFourDigits(unsigned value, char* dest);
// General format with the given significant digits (15 for doubles, 8 for floats).
std::string FloatToUtf8(double value, int significantDigits = 15);

// One argument of FormatPercentText. Texts are referenced, not copied: keep them alive for the call.
class PercentArg {
 public:
  enum class Kind {
    Integer,
    Unsigned,
    Boolean,
    Character,
    Float,
    Text,
    WideText,
    Pointer,
    ClassName,
    Currency,
    Variant
  };

  PercentArg(int value) : kind_(Kind::Integer), integer_(value) {}
  PercentArg(long value) : kind_(Kind::Integer), integer_(value) {}
  PercentArg(long long value) : kind_(Kind::Integer), integer_(value) {}
  PercentArg(unsigned value) : kind_(Kind::Integer), integer_(value) {}
  PercentArg(unsigned long value) : kind_(Kind::Unsigned), unsigned_(value) {}
  PercentArg(unsigned long long value) : kind_(Kind::Unsigned), unsigned_(value) {}
  PercentArg(bool value) : kind_(Kind::Boolean), integer_(value) {}
  PercentArg(char value) : kind_(Kind::Character), integer_(static_cast<unsigned char>(value)) {}
  PercentArg(char16_t value) : kind_(Kind::WideText), wideChar_(value) { wide_ = std::u16string_view(&wideChar_, 1); }
  PercentArg(double value) : kind_(Kind::Float), float_(value) {}
  PercentArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
  PercentArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  PercentArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  PercentArg(const char16_t* text) : kind_(Kind::WideText), wide_(text ? text : u"") {}
  PercentArg(const std::u16string& text) : kind_(Kind::WideText), wide_(text) {}
  PercentArg(std::u16string_view text) : kind_(Kind::WideText), wide_(text) {}
  PercentArg(const void* pointer) : kind_(Kind::Pointer), pointer_(pointer) {}
  PercentArg(Currency value) : kind_(Kind::Currency), integer_(value.tenThousandths) {}
  // The variant's text (VariantToUtf8).
  PercentArg(const TVariant& value) : kind_(Kind::Variant), pointer_(&value) {}
  // An object stands for its class name (empty for none).
  template <class T>
  requires requires(const T* object) { object->ClassName(); }
  PercentArg(const T* object) : kind_(Kind::ClassName), text_(object ? object->ClassName() : "") {}
  PercentArg(const PercentArg& other) { *this = other; }
  PercentArg& operator=(const PercentArg& other);

  std::string Text() const;

 private:
  Kind kind_;
  int64_t integer_ = 0;
  uint64_t unsigned_ = 0;
  double float_ = 0;
  const void* pointer_ = nullptr;
  std::string_view text_;
  std::u16string_view wide_;
  char16_t wideChar_ = 0;
};

// Each "%" takes the text of the next argument; a "%" after the last argument is dropped and the
// rest of the format copied as it stands. A null format or lastIndex < 0 gives the format.
std::string FormatPercentText(const char* format, const PercentArg* args, int lastIndex);
std::string FormatPercentText(std::string_view format, std::initializer_list<PercentArg> args);

// Date-time: days since 30 December 1899, fraction = time of day.
// Expanded: 2015-01-02T13:04:05; basic: 20150102T130405. Milliseconds are dropped. Dates
// outside years 0-9999 (and non-finite values) give the empty text.
std::string DateTimeToIsoText(bool expanded, char separator, double dateTime);
// Day number of a date of the proleptic Gregorian calendar.
double EncodeDateDays(int year, int month, int day);

// Compares. A null text counts as the empty text in all four.
int CompareUtf8Ordinal(const char* a, const char* b);
int CompareUtf8Buffers(const char* a, const char* b);  // a-z folded to A-Z
int CompareWideBuffers(const char16_t* a, const char16_t* b);
int CompareUtf8NoCase(const char* a, const char* b);  // accent-folding, é equals E
bool SameUtf8NoCase(const char* a, const char* b);
bool StartsWithUpperText(const char* text, const char* upperPattern);
size_t WideTextLength(const char16_t* text);
// 1-based position of sub in text at or after start; 0 when absent or start is outside the text.
int FindTextFrom(std::string_view sub, std::string_view text, int start);
// The blank a trim takes off either end of a text, everywhere in the program:
// a space or a control character, any byte up to 0x20 (a tab, a line end, a
// NUL). No byte of a UTF-8 letter is one, so a trim never cuts a letter.
constexpr bool IsTrimmedBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
// The text without its leading and trailing blanks, as a view into it.
std::string_view TrimBlanks(std::string_view text);
// The same as a text of its own.
std::string TrimUtf8(const std::string& text);
bool SameMemory(const void* a, const void* b, size_t length);
bool IsAllZero(const void* block, size_t length);
bool TestBit(const uint32_t* bits, size_t index);
// Upper-case hexadecimal, two digits per byte of a pointer.
std::string PointerToHex(const void* pointer);
int FindTextInArray(const std::vector<std::string>& array, std::string_view text, bool caseSensitive);
bool AddTextToArray(std::vector<std::string>& array, std::string_view text, bool noDuplicates, bool caseSensitive);
// GDI character set of a code page (162 for 1254); 0 for 1252 and the unknown ones.
int CharSetForCodePage(uint32_t codePage);

using TextCompare = int (*)(const char*, const char*);
int FindSortedText(const char* const* entries, int lastIndex, const char* value, TextCompare compare);
// Sorts the pointers (and the parallel values, when given, in step). Null compare: ordinal.
void SortTextArray(const char** entries, int count, int32_t* parallel = nullptr, TextCompare compare = nullptr);

struct TSortedWordArray {
  std::vector<uint16_t> values;  // length is the capacity
  int count = 0;
};
// Index of the new value, or -(index + 1) of the equal one already present.
int InsertSortedWord(TSortedWordArray& array, uint16_t value);
int FindSortedWord(const TSortedWordArray& array, uint16_t value);

// Local modification date-time of a file; 0 when it is missing.
double FileAgeToDateTime(const std::string& fileName);

// The whole text must be a number. errorPosition: 0 on success, else the 1-based position of the
// first byte not accepted (the terminator counts as the byte after the last).
long double ParseFloatText(const char* text, int& errorPosition);
long double TextToFloat(const char* text);
// ISO-8601 date (and time). length 0: up to the terminating zero. 0 when no date can be read.
double IsoTextToDateTime(const char* text, size_t length = 0);
uint64_t IsoTextToPackedDateTime(const char* text, size_t length = 0, bool* noTime = nullptr);

}  // namespace support
