/*
 * Pins the exact results of the text helpers: integer, currency and float text,
 * percent-placeholder formatting, ISO date writing and reading (to day numbers and packed),
 * whole-text float parsing, ordinal and folded comparison, search, trimming, byte and bit helpers,
 * sorted text and word arrays, a code page's charset, and a file's age. Most tests are case tables
 * run under SCOPED_TRACE so that a failure names its input. Dates are day numbers where 0 is
 * 1899-12-30 and the fraction is the time of day, as the expected values show.
 */
#include "support/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/codepage.h"

using namespace support;

TEST(NumberText, IntegersInShortestForm) {
  // INT32_MIN and INT64_MIN are the values whose size has no positive counterpart in their own
  // type.
  EXPECT_EQ(Int32ToUtf8(INT32_MIN), "-2147483648");
  EXPECT_EQ(Int32ToUtf8(0), "0");
  EXPECT_EQ(Int32ToUtf8(-7), "-7");
  EXPECT_EQ(Int32ToUtf8(100), "100");
  EXPECT_EQ(UInt32ToUtf8(UINT32_MAX), "4294967295");
  EXPECT_EQ(Int64ToUtf8(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Int64ToUtf8(INT64_MAX), "9223372036854775807");
  EXPECT_EQ(Int64ToUtf8(10000000000LL), "10000000000");
  EXPECT_EQ(Int32ToText(12345), "12345");
}

TEST(NumberText, CurrencyToUtf8) {
  struct Case {
    int64_t tenThousandths;
    const char* text;
  };
  // Currency holds ten-thousandths. The four decimals are dropped when all zero (20000 → "2"), cut
  // to two when the last two are zero (15000 → "1.50", 12300 → "1.23"), and kept whole otherwise
  // (12340 → "1.2340", 5 → "0.0005").
  const Case cases[] = {{0, "0"},        {5000, "0.50"},  {-10000, "-1"},    {1234567, "123.4567"},
                        {15000, "1.50"}, {20000, "2"},    {12345, "1.2345"}, {12300, "1.23"},
                        {5, "0.0005"},   {-5, "-0.0005"}, {12340, "1.2340"}, {INT64_MIN, "-922337203685477.5808"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CurrencyToUtf8(Currency{c.tenThousandths}), c.text);
  }
}

TEST(NumberText, FourDigitsAndFloats) {
  char digits[4];
  // Exactly four characters, padded with zeros and with no terminator, hence the 4-byte buffer.
  WriteFourDigits(7, digits);
  EXPECT_EQ(std::string(digits, 4), "0007");
  WriteFourDigits(2015, digits);
  EXPECT_EQ(std::string(digits, 4), "2015");
  EXPECT_EQ(FloatToUtf8(1.5), "1.5");
  EXPECT_EQ(FloatToUtf8(-0.25), "-0.25");
  EXPECT_EQ(FloatToUtf8(1500), "1500");
  // 0.1 has no exact binary value; the expected text is its shortest form.
  EXPECT_EQ(FloatToUtf8(0.1), "0.1");
}

namespace {
// Gives the formatter an object that has a ClassName; the converter for code page 65001 in the
// next case must format to the same name.
struct Named {
  const char* ClassName() const { return "TAnsiUTF8"; }
};
}  // namespace

TEST(FormatPercentText, ArgumentsInOrder) {
  Named object;
  const Named* none = nullptr;
  // Each % takes the next argument in order, and an object argument is written through its
  // ClassName.
  EXPECT_EQ(FormatPercentText("%.Create(%)", {&object, 1252}), "TAnsiUTF8.Create(1252)");
  EXPECT_EQ(FormatPercentText("%.Create(%)", {TAnsiConvert::ForCodePage(65001), 1252}), "TAnsiUTF8.Create(1252)");
  // Once the arguments run out, the next % is dropped and the rest is copied as is ("a%b%c%d"
  // keeps "%d"); with no arguments at all the text comes back whole.
  EXPECT_EQ(FormatPercentText("a%b%c", {1}), "a1bc");
  EXPECT_EQ(FormatPercentText("a%b%c%d", {1}), "a1bc%d");
  EXPECT_EQ(FormatPercentText("%", {5}), "5");
  EXPECT_EQ(FormatPercentText("x%y", {}), "x%y");
  // Arguments beyond the last % are ignored.
  EXPECT_EQ(FormatPercentText("%-%", {1, 2, 3}), "1-2");
  // A null object pointer writes nothing.
  EXPECT_EQ(FormatPercentText("[%]", {none}), "[]");
  // A bool writes 1 or 0, a char writes itself, a double its short form, and Currency the same way
  // CurrencyToUtf8 does.
  EXPECT_EQ(FormatPercentText("% % % % %", {true, false, 'z', 2.5, Currency{15000}}), "1 0 z 2.5 1.50");
  EXPECT_EQ(FormatPercentText("% %", {u"Ğüş", std::string("İş")}), "Ğüş İş");
  EXPECT_EQ(FormatPercentText("%", {static_cast<long long>(INT64_MIN)}), "-9223372036854775808");
  const PercentArg args[] = {1, 2};
  // A negative argument count returns the format untouched, and a null format returns empty text.
  EXPECT_EQ(FormatPercentText("%-%", args, -1), "%-%");
  EXPECT_EQ(FormatPercentText(nullptr, args, 1), "");
}

TEST(IsoDates, WriterSplitsAndDropsMilliseconds) {
  // 13:04:05.9 as a fraction of a day; the writer drops the .9 instead of rounding up to 06.
  const double time = (13 * 3600 + 4 * 60 + 5.9) / 86400.0;
  const double date = EncodeDateDays(2015, 1, 2);
  EXPECT_EQ(date, 42006);
  EXPECT_EQ(DateTimeToIsoText(true, 'T', date + time), "2015-01-02T13:04:05");
  // false gives the basic form, without the - and : separators.
  EXPECT_EQ(DateTimeToIsoText(false, 'T', date + time), "20150102T130405");
  EXPECT_EQ(DateTimeToIsoText(true, ' ', date), "2015-01-02 00:00:00");
  EXPECT_EQ(DateTimeToIsoText(true, 'T', 0), "1899-12-30T00:00:00");
  EXPECT_EQ(DateTimeToIsoText(true, 'T', EncodeDateDays(1800, 1, 1)), "1800-01-01T00:00:00");
  // +0.99999 is 86399.136 seconds, 23:59:59.136; the fraction is cut, so the date never rolls over
  // into year 10000.
  EXPECT_EQ(DateTimeToIsoText(true, 'T', EncodeDateDays(9999, 12, 31) + 0.99999), "9999-12-31T23:59:59");
  EXPECT_EQ(DateTimeToIsoText(true, 'T', EncodeDateDays(0, 1, 1)), "0000-01-01T00:00:00");
}

// Before 1899 a date-time is its (negative) day number plus the time of day, as
// the reader makes it; what is written reads back to the same value.
TEST(IsoDates, DatesBefore1899KeepTheirTimeOfDayBothWays) {
  struct Case {
    const char* text;
    double value;
  };
  // -0.25 is day -1 plus 0.75 (18:00), and -0.75 is day -1 plus 0.25 (06:00): the time is added to
  // the negative day, not taken from it.
  const Case cases[] = {
      {"1899-12-29T18:00:00", -0.25},
      {"1899-12-29T06:00:00", -0.75},
      {"0997-04-30T10:00:00", EncodeDateDays(997, 4, 30) + 10.0 / 24},
      {"1800-01-01T00:00:01", EncodeDateDays(1800, 1, 1) + 1.0 / 86400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateTimeToIsoText(true, 'T', c.value), c.text);
    EXPECT_DOUBLE_EQ(IsoTextToDateTime(c.text, 0), c.value);
  }
}

// Years beyond 0-9999 would be written as a wrong four-digit year; they are refused instead.
TEST(IsoDates, WriterRefusesYearsOutsideFourDigits) {
  // NaN, the infinities and values far past any day give empty text as well.
  const double cases[] = {EncodeDateDays(10000, 1, 1), EncodeDateDays(-1, 12, 31), 1e300, -1e300, NAN, INFINITY};
  for (double value : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(DateTimeToIsoText(true, 'T', value), "");
  }
}

TEST(IsoDates, ReaderForms) {
  // 13 × 3600 + 4 × 60 + 5 = 47045 seconds, so t is 13:04:05.
  const double t = 47045.0 / 86400.0;
  struct Case {
    const char* text;
    double value;
  };
  // A year alone, or a year and month, reads as the first of that month, 42005. A bad time keeps
  // only the date (42006). A month of 13 or 0, a day of 0, a short year, non-digits, empty text
  // and null all give 0.
  const Case cases[] = {
      {"2015-01-02", 42006},
      {"20150102T130405", 42006 + t},
      {"2015-01-02 13:04:05", 42006 + t},
      {"2015-01-02T13:04:05.123Z", 42006 + t},
      {"2015/01", 42005},
      {"2015", 42005},
      {"T13:04:05", t},
      {"T130405", t},
      {"2015-02-29", 42064},
      {"2016-02-29", 42429},
      {"2015-02-30", 0},
      {"2015-13-01", 0},
      {"2015-00-01", 0},
      {"2015-01-00", 0},
      {"2015-01-02T25:00:00", 42006},
      {"2015-01-02T13:04", 42006},
      {"2015-01-02T13:04:5", 42006},
      {"1800-01-01", -36522},
      {"0000-01-01", 0},
      {"201", 0},
      {"20a5-01-01", 0},
      {"2015-0a-01", 0},
      {"", 0},
      {nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_NEAR(IsoTextToDateTime(c.text), c.value, 1e-9);
  }
}

TEST(IsoDates, ReaderNeverReadsPastTheGivenLength) {
  const char text[] = "2015-01-02T13:04:05";
  // Ten bytes cover the date alone.
  EXPECT_NEAR(IsoTextToDateTime(text, 10), 42006, 1e-9);
  EXPECT_NEAR(IsoTextToDateTime(text, 18), 42006, 1e-9);  // time cut short: dropped
  // Seven bytes hold only the year and month, read as the first of January, 42005.
  EXPECT_NEAR(IsoTextToDateTime(text, 7), 42005, 1e-9);
}

TEST(IsoDates, PackedReader) {
  // Splits a packed value as the expectations assume: the year from bit 26 up, then 4 bits of
  // month, 5 of day, 5 of hour, 6 of minute and 6 of second, with month and day counted from zero.
  auto fields = [](uint64_t v) {
    return std::array<uint64_t, 6>{v >> 26, (v >> 22) & 15, (v >> 17) & 31, (v >> 12) & 31, (v >> 6) & 63, v & 63};
  };
  bool noTime = false;
  // The day is packed as given, 2015-02-31 as month 1, day 30; with no time in the text, noTime
  // turns true.
  EXPECT_EQ(fields(IsoTextToPackedDateTime("2015-02-31", 0, &noTime)), (std::array<uint64_t, 6>{2015, 1, 30, 0, 0, 0}));
  EXPECT_TRUE(noTime);
  EXPECT_EQ(fields(IsoTextToPackedDateTime("2015-01-02T13:04:05", 0, &noTime)),
            (std::array<uint64_t, 6>{2015, 0, 1, 13, 4, 5}));
  EXPECT_FALSE(noTime);
  noTime = true;
  // An hour of 25 leaves every time field zero, but the text still counts as having a time, so
  // noTime turns false.
  EXPECT_EQ(fields(IsoTextToPackedDateTime("2015-01-02T25:00:00", 0, &noTime)),
            (std::array<uint64_t, 6>{2015, 0, 1, 0, 0, 0}));
  EXPECT_FALSE(noTime);
  noTime = true;
  EXPECT_EQ(IsoTextToPackedDateTime("2015-13-01", 0, &noTime), 0u);
  EXPECT_TRUE(noTime);  // left as it was
  // Day 32 gives 0 even without the optional arguments.
  EXPECT_EQ(IsoTextToPackedDateTime("2015-01-32"), 0u);
}

TEST(ParseFloatText, WholeTextMustBeANumber) {
  struct Case {
    const char* text;
    long double value;
    int errorPosition;
  };
  // errorPosition is 0 on success, else the 1-based place of the first bad character ("12x" → 3),
  // or length + 1 when the text ends too soon ("1e" → 3). Leading spaces are skipped but a tab is
  // not, and a trailing blank counts as an error.
  const Case cases[] = {
      {"1.5e3", 1500, 0},
      {"-.5", -0.5, 0},
      {"  42", 42, 0},
      {"+7", 7, 0},
      {"3.", 3, 0},
      {"1E-2", 0.01L, 0},
      {"12x", 0, 3},
      {"1 ", 0, 2},
      {"\t1", 0, 1},
      {"1e", 0, 3},
      {"-", 0, 2},
      {"", 0, 1},
      {".", 0, 1},
      {"e5", 0, 1},
      {"1e+", 0, 4},
      {"1e5x", 0, 4},
      {nullptr, 0, 1},
      // A zero stays zero however large its exponent (the power alone would overflow to NaN).
      {"0e5000", 0, 0},
      {"-0.000e99999", 0, 0},
      {"1e-5000", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    int position = -1;
    const long double value = ParseFloatText(c.text, position);
    EXPECT_EQ(position, c.errorPosition);
    if (c.errorPosition == 0) {
      EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.value), 1e-12);
    }
  }
  // TextToFloat answers 0 for text that is not a number.
  EXPECT_EQ(TextToFloat("abc"), 0);
  EXPECT_EQ(TextToFloat("2.25"), 2.25L);
}

TEST(Compare, OrdinalAndFolded) {
  // Buffer comparison folds only ASCII letters: "arial" equals "ARIAL", but "ä" and "Ä" differ.
  EXPECT_EQ(CompareUtf8Buffers("arial", "ARIAL"), 0);
  EXPECT_NE(CompareUtf8Buffers("ä", "Ä"), 0);
  EXPECT_LT(CompareUtf8Buffers("Arial", "Courier"), 0);
  EXPECT_GT(CompareUtf8Ordinal("b", "a"), 0);
  EXPECT_LT(CompareUtf8Ordinal("a", "ab"), 0);
  EXPECT_EQ(CompareUtf8Ordinal("ab", "ab"), 0);
  // NoCase treats é as E and ü as U, yet keeps Ğ apart from G.
  EXPECT_EQ(CompareUtf8NoCase("école", "ECOLE"), 0);
  EXPECT_TRUE(SameUtf8NoCase("Müller", "MULLER"));
  EXPECT_LT(CompareUtf8NoCase("abc", "abd"), 0);
  // A prefix sorts before the longer text.
  EXPECT_LT(CompareUtf8NoCase("ab", "abc"), 0);
  EXPECT_NE(CompareUtf8NoCase("Ğ", "G"), 0);
  EXPECT_EQ(CompareWideBuffers(u"arial", u"ARIAL"), 0);
  EXPECT_LT(CompareWideBuffers(u"a", u"ab"), 0);
  EXPECT_NE(CompareWideBuffers(u"ğ", u"Ğ"), 0);
  // A missing text counts as an empty one, the same way in all four.
  EXPECT_EQ(CompareUtf8Ordinal(nullptr, ""), 0);
  EXPECT_LT(CompareUtf8Buffers(nullptr, "a"), 0);
  EXPECT_GT(CompareUtf8NoCase("a", nullptr), 0);
  EXPECT_LT(CompareWideBuffers(nullptr, u"a"), 0);
  // The text's start is compared with an upper-case prefix: a text shorter than the prefix fails,
  // a null text fails, and a null prefix matches anything.
  EXPECT_TRUE(StartsWithUpperText("helvetica-bold", "HELV"));
  EXPECT_FALSE(StartsWithUpperText("hel", "HELV"));
  EXPECT_FALSE(StartsWithUpperText(nullptr, "A"));
  EXPECT_TRUE(StartsWithUpperText("x", nullptr));
  EXPECT_EQ(WideTextLength(u"abc"), 3u);
  EXPECT_EQ(WideTextLength(nullptr), 0u);
}

TEST(Search, FindTextFrom) {
  struct Case {
    const char* sub;
    const char* text;
    int start;
    int position;
  };
  // Positions are 1-based and 0 means not found. From 3 in "abcb" the next "b" is at 4; "bcb" from
  // 3 has only "cb" left. An empty needle finds nothing.
  const Case cases[] = {
      {"b", "abcb", 3, 4},
      {"b", "abcb", 1, 2},
      {"", "abc", 1, 0},
      {"cb", "abcb", 1, 3},
      {"bcb", "abcb", 3, 0},
      {"x", "abc", 1, 0},
      {"a", "", 1, 0},
      {"abcd", "abc", 1, 0},
      // Positions outside the text find nothing instead of reading outside it.
      {"a", "abc", 0, 0},
      {"a", "abc", -5, 0},
      {"c", "abc", 4, 0},
      {"c", "abc", 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sub) + " in " + c.text + " from " + std::to_string(c.start));
    EXPECT_EQ(FindTextFrom(c.sub, c.text, c.start), c.position);
  }
}

TEST(Search, TrimAndMemory) {
  EXPECT_EQ(TrimUtf8(" \t \r\n"), "");
  EXPECT_EQ(TrimUtf8("\t ab c \n"), "ab c");
  EXPECT_EQ(TrimUtf8("Ğ"), "Ğ");
  // Every byte up to 0x20 is a blank; a letter's bytes never are.
  for (int c = 0; c <= 0x20; ++c) {
    const std::string blank(1, static_cast<char>(c));
    EXPECT_EQ(TrimBlanks(blank + "Şu" + blank), "Şu") << c;
  }
  // 0x7F and the bytes 0xC2 0xA0 lie above 0x20, so they stay at either end.
  EXPECT_EQ(TrimBlanks("\x7F"
                       "a\xC2\xA0"),
            "\x7F"
            "a\xC2\xA0");
  const std::string text = "  ab ";
  EXPECT_EQ(TrimBlanks(text).data(), text.data() + 2);  // a view into the text
  // Only the given count is compared: the first two bytes match, and a count of zero matches even
  // against null.
  EXPECT_TRUE(SameMemory("abc", "abd", 2));
  EXPECT_FALSE(SameMemory("abc", "abd", 3));
  EXPECT_TRUE(SameMemory(nullptr, "x", 0));
  // 37 is an odd size and the set byte is the last one, so a check that skipped a tail would fail
  // the second case.
  const char zeros[37] = {};
  EXPECT_TRUE(IsAllZero(zeros, sizeof zeros));
  char some[37] = {};
  some[36] = 1;
  EXPECT_FALSE(IsAllZero(some, sizeof some));
  // Bit n sits in word n / 32 at bit n % 32: 31 is the top bit of 0x80000001, and 33 is bit 1 of
  // 0x2.
  const uint32_t bits[2] = {0x80000001u, 0x2u};
  EXPECT_TRUE(TestBit(bits, 0));
  EXPECT_TRUE(TestBit(bits, 31));
  EXPECT_FALSE(TestBit(bits, 32));
  EXPECT_TRUE(TestBit(bits, 33));
  // Two upper-case hex digits per pointer byte, so 16 digits on 64-bit and 8 on 32-bit,
  // zero-padded on the left.
  EXPECT_EQ(PointerToHex(reinterpret_cast<const void*>(uintptr_t{0xABCDEF12})),
            std::string(sizeof(void*) * 2 - 8, '0') + "ABCDEF12");
}

TEST(Search, TextArrays) {
  std::vector<std::string> array;
  EXPECT_TRUE(AddTextToArray(array, "Arial", true, true));
  EXPECT_TRUE(AddTextToArray(array, "ARIAL", true, true));
  EXPECT_FALSE(AddTextToArray(array, "arial", true, false));
  EXPECT_TRUE(AddTextToArray(array, "Arial", false, true));
  EXPECT_EQ(array.size(), 3u);
  // With true the match is exact, so "ARIAL" is found at 1, not at 0; "arıal" with its dotless ı
  // matches no entry even when folded.
  EXPECT_EQ(FindTextInArray(array, "ARIAL", true), 1);
  EXPECT_EQ(FindTextInArray(array, "arıal", false), -1);
  EXPECT_EQ(FindTextInArray(array, "Courier", false), -1);
}

TEST(Search, CharSetForCodePage) {
  // Each code page maps to one charset number; 1252 and 65001 share 0.
  const std::pair<uint32_t, int> cases[] = {{874, 222},  {932, 128},  {936, 134},  {949, 129},  {1250, 238},
                                            {1251, 204}, {1252, 0},   {1253, 161}, {1254, 162}, {1255, 177},
                                            {1256, 178}, {1257, 186}, {1258, 163}, {65001, 0}};
  for (const auto& [codePage, charSet] : cases) {
    SCOPED_TRACE(codePage);
    EXPECT_EQ(CharSetForCodePage(codePage), charSet);
  }
}

TEST(Search, SortedTextsAndWords) {
  const char* names[] = {"Times", "arial", "Courier", "Helvetica", "Symbol", "ZapfDingbats"};
  int32_t tags[] = {0, 1, 2, 3, 4, 5};
  // Sorts the names in place and moves each tag with its name, so the tags keep the original
  // indexes: "Times" ends at index 4 carrying tag 0.
  SortTextArray(names, 6, tags, CompareUtf8Buffers);
  const char* sorted[] = {"arial", "Courier", "Helvetica", "Symbol", "Times", "ZapfDingbats"};
  const int32_t sortedTags[] = {1, 2, 3, 4, 0, 5};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(names[i], sorted[i]);
    EXPECT_EQ(tags[i], sortedTags[i]);
  }
  // A count of 5 leaves out "ZapfDingbats"; the folding compare lets "HELVETICA" find index 2. A
  // negative count or a null compare finds nothing.
  EXPECT_EQ(FindSortedText(names, 5, "HELVETICA", CompareUtf8Buffers), 2);
  EXPECT_EQ(FindSortedText(names, 5, "Roman", CompareUtf8Buffers), -1);
  EXPECT_EQ(FindSortedText(names, -1, "arial", CompareUtf8Buffers), -1);
  EXPECT_EQ(FindSortedText(names, 5, "arial", nullptr), -1);

  TSortedWordArray words;
  InsertSortedWord(words, 3);
  InsertSortedWord(words, 7);
  // Answers the index the value went to, or -(index + 1) of the value already there: 7 at index 2
  // gives -3, and nothing is added.
  EXPECT_EQ(InsertSortedWord(words, 5), 1);
  EXPECT_EQ(InsertSortedWord(words, 7), -3);
  ASSERT_EQ(words.count, 3);
  EXPECT_EQ(std::vector<uint16_t>(words.values.begin(), words.values.begin() + 3), (std::vector<uint16_t>{3, 5, 7}));
  // The backing vector grows in steps and already holds 100 slots; count, not size, tells how many
  // are in use.
  EXPECT_EQ(words.values.size(), 100u);
  EXPECT_EQ(FindSortedWord(words, 5), 1);
  EXPECT_EQ(FindSortedWord(words, 4), -1);
  // 200 more values after 3, 5 and 7 make 203, so 299, the largest, sits at index 202.
  for (uint16_t v = 100; v < 300; ++v) InsertSortedWord(words, v);
  EXPECT_EQ(words.count, 203);
  EXPECT_EQ(FindSortedWord(words, 299), 202);
}

TEST(Files, FileAgeToDateTime) {
  // A file that does not exist gives 0.
  EXPECT_EQ(FileAgeToDateTime("/nonexistent/borvek/file"), 0);
  const auto path = std::filesystem::temp_directory_path() / "support_file_age_test.txt";
  std::ofstream(path) << "x";
  const double age = FileAgeToDateTime(path.string());
  std::filesystem::remove(path);
  // Only bounds are checked, since the time depends on the machine's clock.
  EXPECT_GT(age, EncodeDateDays(2020, 1, 1));
  EXPECT_LT(age, EncodeDateDays(2200, 1, 1));
}
