/*
 * Checks how TPdfWrite formats each kind of token: rounded reals, integers and zero-padded fields,
 * escaped strings and names, colours, positions and PDF date strings. Written runs one call
 * against a writer over a fresh memory stream and returns its text.
 */
#include "pdf/pdf_write.h"
#include "support/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using pdf::TPdfWrite;

// Text of whatever one call writes.
template <class F>
std::string Written(F write) {
  support::THeapMemoryStream stream;
  TPdfWrite w(nullptr, stream);
  write(w);
  return w.ToString();
}

TEST(PdfWrite, RealsHaveTwoDecimalsWithTrailingZerosCut) {
  struct Case {
    double value;
    const char* real;
    const char* withSpace;
  };
  // Reals round to two decimals and drop trailing zeros; AddReal keeps a minus on a value that
  // rounds to zero, while AddRealWithSpace writes 0. NaN and infinity give 0, and magnitudes clamp
  // to 32767.
  const Case cases[] = {
      {12.5, "12.5", "12.5 "},
      {12, "12", "12 "},
      {2.999, "3", "3 "},
      {0.001, "0", "0 "},
      {-0.001, "-0", "0 "},
      {0.004, "0", "0 "},
      {0.01, "0.01", "0.01 "},
      {-3.14159, "-3.14", "-3.14 "},
      {595.275, "595.27", "595.27 "},  // the binary value lies just below .275
      // Not numbers and absurd magnitudes stay inside what every reader takes.
      {std::numeric_limits<double>::quiet_NaN(), "0", "0 "},
      {std::numeric_limits<double>::infinity(), "0", "0 "},
      {1e300, "32767", "32767 "},
      {-1e12, "-32767", "-32767 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.real);
    EXPECT_EQ(Written([&](TPdfWrite& w) { w.AddReal(c.value); }), c.real);
    EXPECT_EQ(Written([&](TPdfWrite& w) { w.AddRealWithSpace(c.value); }), c.withSpace);
  }
  // AddRealDecimals keeps every requested decimal, zeros included, and ends with a blank.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AddRealDecimals(100, 6); }), "100.000000 ");
}

TEST(PdfWrite, IntegersAndZeroPaddedFields) {
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AddInteger(0).Add(' ').AddInteger(-42).Add(' ').AddInteger(99); }),
            "0 -42 99");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AddZeroPadded(1234, 10); }), "0000001234 ");
  // A negative value is written as zeros of the field width, and 65535 fills five digits exactly.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AddZeroPadded(-5, 5); }), "00000 ");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AddZeroPadded(65535, 5); }), "65535 ");
}

TEST(PdfWrite, StringBytesAreEscaped) {
  struct Case {
    std::string bytes;
    const char* escaped;
  };
  const Case cases[] = {
      {"a(b)c\\", "a\\(b\\)c\\\\"},
      {std::string("\0\b\t\n\f\r", 6), "\\000\\b\\t\\n\\f\\r"},
      {"\x01\x7F\xF0", "\x01\x7F\xF0"},
  };
  // Parentheses and backslash get a backslash, NUL becomes \000, and backspace, tab, newline, form
  // feed and return get named escapes; other bytes such as 0x01, 0x7F and 0xF0 pass unchanged.
  for (const Case& c : cases) EXPECT_EQ(Written([&](TPdfWrite& w) { w.AddEscaped(c.bytes); }), c.escaped);
}

TEST(PdfWrite, NamesEscapeDelimitersBlanksAndNonAscii) {
  struct Case {
    std::string name;
    const char* written;
  };
  // Name bytes that are #, delimiters, blanks, 0x7F or non-ASCII become # and two hex digits, and
  // a NUL ends the name.
  const Case cases[] = {
      {"Type", "/Type"},
      {"A#B", "/A#23B"},
      {"A B", "/A#20B"},  // one name, never two tokens
      {"a/b(c)", "/a#2Fb#28c#29"},
      {"[]{}<>%", "/#5B#5D#7B#7D#3C#3E#25"},
      {"\x7F\xC4\x9F", "/#7F#C4#9F"},
      {"\x09x", "/#09x"},
      {std::string("ab\0cd", 5), "/ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written([&](TPdfWrite& w) { w.AddEscapedName(c.name); }), c.written);
}

TEST(PdfWrite, ColoursAreRedGreenBlueOfTheWindowsValue) {
  // Red is the low byte: 0x0080FF gives red 255 / 255 = 1, green 128 / 255 rounded to 0.5, and
  // blue 0.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AddColor(0x0080FF); }), "1 0.5 0 ");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AddColor(0); }), "0 0 0 ");
  // A system colour: index 5 is the window background, white.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AddColor(static_cast<pdf::TColor>(0x80000005)); }), "1 1 1 ");
}

TEST(PdfWrite, PositionCountsFlushedAndBufferedBytes) {
  support::THeapMemoryStream stream;
  const char before[] = "xyz";
  stream.Write(before, 3);
  TPdfWrite w(nullptr, stream);
  // Position starts at the stream's size, 3 here, and counts buffered bytes too, which gives 3 + 5
  // + 1000 + 1 = 1009 below.
  EXPECT_EQ(w.Position(), 3);
  const std::string big(1000, 'a');
  w.Add("12345").Add(big).Add('b');
  EXPECT_EQ(w.Position(), 3 + 5 + 1000 + 1);
  // ToString returns only what this writer added, not the three bytes written before it.
  EXPECT_EQ(w.ToString(), "12345" + big + "b");
}

TEST(PdfWrite, DatesAreSixteenCharactersAndReadBack) {
  // 13:04:05 is added to the day number as a fraction of a day.
  const double date = support::EncodeDateDays(2026, 3, 9) + (13 * 3600 + 4 * 60 + 5) / 86400.0;
  EXPECT_EQ(pdf::DateText(date), "D:20260309130405");
  double back = 0;
  ASSERT_TRUE(pdf::ParseDateText("D:20260309130405", back));
  EXPECT_NEAR(back, date, 1e-8);
  // Refused in turn: one digit short, hour 24, minute 60, second 60, a wrong prefix and a
  // non-digit.
  for (const char* bad : {"D:2026030913040", "D:20260309240000", "D:20260309136000", "D:20260309130460",
                          "X:20260309130405", "D:2026030913040A"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(pdf::ParseDateText(bad, back));
  }
}

}  // namespace
