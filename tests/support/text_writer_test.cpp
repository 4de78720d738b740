/*
 * Checks the text writer's exact output: JSON escaping of each control byte, the forms it writes
 * for numbers, dates, binary data and line ends, text converted from a single-byte, a UTF-8 and a
 * UTF-16 code page, and how its buffer grows and passes output on to a stream. Each case builds a
 * fresh writer and compares Text() with the expected bytes. The stream tests call FlushFinal
 * before reading the stream back.
 */
#include "support/text_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/codepage.h"

using namespace support;

TEST(TextWriter, JsonEscapingOfEveryControlByte) {
  std::string all;
  for (int c = 0; c < 0x20; ++c) all += static_cast<char>(c);
  all += "\"\\/é";
  TTextWriter w;
  w.AddJSONEscape(all);
  EXPECT_EQ(w.Text(),
            "\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\b\\t\\n\\u000b\\f\\r\\u000e\\u000f"
            "\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018\\u0019\\u001a\\u001b\\u001c\\u001d"
            "\\u001e\\u001f\\\"\\\\/é");
}

TEST(TextWriter, NumbersAsTheReaderExpectsThem) {
  struct Case {
    const char* name;
    void (*add)(TTextWriter&);
    const char* text;
  };
  // Currency drops every trailing zero here (1.5), unlike CurrencyToUtf8's 1.50. Doubles keep 15
  // significant digits and singles 8; negative zero writes 0, and NaN or an infinity writes null.
  // A whole day writes only the date, a time alone starts with T, and the quote argument wraps the
  // result. A lone UTF-16 surrogate becomes the replacement character.
  const Case cases[] = {
      {"currency cut zeros", [](TTextWriter& w) { w.AddCurrency(Currency{15000}); }, "1.5"},
      {"currency whole", [](TTextWriter& w) { w.AddCurrency(Currency{20000}); }, "2"},
      {"currency four decimals", [](TTextWriter& w) { w.AddCurrency(Currency{12345}); }, "1.2345"},
      {"currency negative", [](TTextWriter& w) { w.AddCurrency(Currency{-5}); }, "-0.0005"},
      {"currency zero", [](TTextWriter& w) { w.AddCurrency(Currency{0}); }, "0"},
      {"double 15 digits", [](TTextWriter& w) { w.AddDouble(1.0 / 3); }, "0.333333333333333"},
      {"double zero", [](TTextWriter& w) { w.AddDouble(-0.0); }, "0"},
      {"double NaN is null", [](TTextWriter& w) { w.AddDouble(std::nan("")); }, "null"},
      {"double infinity is null", [](TTextWriter& w) { w.AddDouble(-std::numeric_limits<double>::infinity()); },
       "null"},
      {"single 8 digits", [](TTextWriter& w) { w.AddSingle(1.0f / 3); }, "0.33333334"},
      {"int64 min", [](TTextWriter& w) { w.AddInt64(INT64_MIN); }, "-9223372036854775808"},
      {"uint64 max", [](TTextWriter& w) { w.AddUInt64(UINT64_MAX); }, "18446744073709551615"},
      {"date only", [](TTextWriter& w) { w.AddDateTime(EncodeDateDays(2015, 1, 2), '"'); }, "\"2015-01-02\""},
      {"date and time", [](TTextWriter& w) { w.AddDateTime(EncodeDateDays(2015, 1, 2) + 0.5); }, "2015-01-02T12:00:00"},
      {"time only", [](TTextWriter& w) { w.AddDateTime(0.75); }, "T18:00:00"},
      {"the day before day 0 with its time", [](TTextWriter& w) { w.AddDateTime(-0.25); }, "1899-12-29T18:00:00"},
      {"binary", [](TTextWriter& w) { w.AddBinaryJSON("foo"); }, "\"\xEF\xBF\xB0Zm9v\""},
      {"line end and tabs", [](TTextWriter& w) { w.AddCR(2); }, "\r\n\t\t"},
      {"controls to spaces", [](TTextWriter& w) { w.AddText("a\tb\nc", TextEscape::ControlSpace); }, "a b c"},
      {"UTF-16 control as space", [](TTextWriter& w) { w.AddWide(u"ş\tx"); }, "ş x"},
      {"UTF-16 lone surrogate", [](TTextWriter& w) { w.AddWide(std::u16string(1, char16_t(0xD800))); }, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTextWriter w;
    c.add(w);
    EXPECT_EQ(w.Text(), c.text);
  }
}

TEST(TextWriter, CodePageTextThroughEachEngine) {
  // Slot 0 of the converter engines: 1254 bytes, UTF-8 bytes and the general engine.
  struct Case {
    uint32_t codePage;
    std::string bytes;
    const char* json;
  };
  const Case cases[] = {
      {1254, "\xDE\"\xFE\n", "Ş\\\"ş\\n"},
      {65001, "Ş\"\n", "Ş\\\"\\n"},
      {1200, std::string("\x5E\x01\x22\x00", 4), "Ş\\\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    TTextWriter w;
    // ForCodePage picks the engine; the bytes come out as UTF-8 with the JSON escapes, so the
    // quote and the newline are escaped.
    w.AddAnsiText(*TAnsiConvert::ForCodePage(c.codePage), c.bytes, TextEscape::Json);
    EXPECT_EQ(w.Text(), c.json);
  }
  // Longer than one table slice of the single-byte engine.
  TTextWriter w;
  const std::string many(1000, '\xFE');
  // 1000 copies of one byte come out as 1000 two-byte characters.
  w.AddAnsiText(*TAnsiConvert::ForCodePage(1254), many, TextEscape::None);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "ş";
  EXPECT_EQ(w.Text(), expected);
}

TEST(TextWriter, SmallBufferGrowsAfterQuarterMegabyte) {
  TRawByteStringStream stream;
  // A requested size of 10 is raised to the 256-byte minimum.
  TTextWriter w(&stream, 10);
  EXPECT_EQ(w.BufferSize(), 256u);
  const std::string chunk(100, 'x');
  for (int i = 0; i < 2700; ++i) w.AddText(chunk);  // 270,000 bytes
  // Once 270,000 bytes, past a quarter megabyte, have gone through, the buffer has grown to 64 KB.
  EXPECT_EQ(w.BufferSize(), 65536u);
  w.FlushFinal();
  EXPECT_EQ(stream.DataString().size(), 270000u);
  // TextLength counts every byte written, including those already flushed to the stream.
  EXPECT_EQ(w.TextLength(), 270000u);
}

TEST(TextWriter, TextLargerThanTheBufferGoesStraightThrough) {
  TRawByteStringStream stream;
  TTextWriter w(&stream, 256);
  w.Add('[');
  const std::string big(1000, 'y');
  // 1000 bytes are more than the 256-byte buffer holds; the brackets must still come out in order
  // around them.
  w.AddText(big);
  w.Add(']');
  w.FlushFinal();
  EXPECT_EQ(stream.DataString(), "[" + big + "]");
}
