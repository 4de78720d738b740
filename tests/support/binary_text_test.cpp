/*
 * Checks the support library's text and number helpers through round trips and refusals. It covers
 * Base64 and hex, GUID text, variable-length 32-bit integers, integer and currency parsing, and
 * small text and date helpers. Expected values are written inline. Loops tag each input with
 * SCOPED_TRACE, so a failure names the input that caused it. The tests share no state.
 */
#include "support/binary_text.h"

#include <gtest/gtest.h>

using namespace support;

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
  // RFC 4648's own vectors.
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {std::string("\xFF\xFE\x00", 3), "//4A"}};
  // Each pair is checked both ways: encoding the bytes must give the text exactly, and decoding
  // the text must succeed and give the same bytes back, which covers padding and the embedded zero
  // byte of the last case in both directions.
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Base64Encode(bytes), text);
    std::string back;
    EXPECT_TRUE(Base64Decode(text, back));
    EXPECT_EQ(back, bytes);
  }
}

TEST(Base64, RefusesWhatDoesNotDecode) {
  // The refused inputs cover a length that is not a multiple of four, too much padding, data after
  // padding, a character outside the alphabet, and padding in the middle or at the start.
  for (const char* text : {"Zg=", "Zm9", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm=v", "=Zm9"}) {
    SCOPED_TRACE(text);
    std::string bytes;
    EXPECT_FALSE(Base64Decode(text, bytes));
  }
}

TEST(HexText, UpperCaseOutAndEitherCaseIn) {
  // Encoding writes upper-case digits; decoding accepts either case but refuses a non-hex digit
  // and an odd digit count, since two digits make one byte.
  EXPECT_EQ(BytesToHex(std::string("\x00\xAB\x7f", 3)), "00AB7F");
  std::string bytes;
  EXPECT_TRUE(HexToBytes("00ab7F", bytes));
  EXPECT_EQ(bytes, std::string("\x00\xAB\x7F", 3));
  EXPECT_FALSE(HexToBytes("0G", bytes));
  EXPECT_FALSE(HexToBytes("ABC", bytes));
}

TEST(GuidText, EightFourFourFourTwelve) {
  // The fields are a 32-bit value, two 16-bit values and eight bytes; the text prints the eight
  // bytes as a group of 4 hex digits and then a group of 12.
  TGuid g{0x3F2504E0, 0x4F89, 0x11D3, {0x9A, 0x0C, 0x03, 0x05, 0xE8, 0x2C, 0x33, 0x01}};
  EXPECT_EQ(GuidToText(g), "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
  // Reading accepts lower case and optional braces; the result is compared with g only when
  // present.
  EXPECT_EQ(TextToGuid("3f2504e0-4f89-11d3-9a0c-0305e82c3301"), g);
  EXPECT_EQ(TextToGuid("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"), g);
  // Refused: empty text, one digit short, a non-hex digit, and a wrong separator.
  for (const char* bad : {"", "3F2504E0-4F89-11D3-9A0C-0305E82C330", "3F2504E0-4F89-11D3-9A0C-0305E82C33G1",
                          "3F2504E0+4F89-11D3-9A0C-0305E82C3301"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(TextToGuid(bad));
  }
}

TEST(VarUInt, RoundTripsAndRefusesLongOrCutNumbers) {
  // The values sit on both sides of 2^7 and 2^14, plus the largest 32-bit value, so each change in
  // encoded length is crossed.
  for (uint32_t v : {0u, 1u, 127u, 128u, 16383u, 16384u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(v);
    std::string out;
    AppendVarUInt32(out, v);
    // The length function must agree with what the writer actually appended.
    EXPECT_EQ(out.size(), VarUInt32Length(v));
    const auto* p = reinterpret_cast<const uint8_t*>(out.data());
    // back starts at 1 rather than 0, so a reader that returned true without writing would fail
    // for the value 0.
    uint32_t back = 1;
    EXPECT_TRUE(ReadVarUInt32(p, p + out.size(), back));
    EXPECT_EQ(back, v);
    // The reader must advance p past exactly the bytes it consumed.
    EXPECT_EQ(p, reinterpret_cast<const uint8_t*>(out.data()) + out.size());
  }
  const std::string bad[] = {std::string("\x80\x80\x80\x80\x80\x01", 6),  // six bytes
                             std::string("\xFF\xFF\xFF\xFF\x1F", 5),      // more than 32 bits
                             std::string("\x80", 1)};                     // cut by the end
  for (const std::string& b : bad) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.data());
    uint32_t v = 0;
    EXPECT_FALSE(ReadVarUInt32(p, p + b.size(), v));
  }
}

TEST(TextToNumbers, EachFormRefusesWhatDoesNotFit) {
  // Leading spaces and spaces between the sign and the digits are accepted; each limit is accepted
  // exactly and one past it is refused.
  EXPECT_EQ(TextToInt32("  -  12"), -12);
  EXPECT_EQ(TextToInt32("+7"), 7);
  EXPECT_EQ(TextToInt32("2147483647"), 2147483647);
  EXPECT_EQ(TextToInt32("-2147483648"), INT32_MIN);
  EXPECT_FALSE(TextToInt32("2147483648"));
  // 3000000000 fits an unsigned 32-bit value but not a signed one, so the signed reader must not
  // wrap it.
  EXPECT_FALSE(TextToInt32("3000000000"));
  EXPECT_EQ(TextToUInt32("4294967295"), 4294967295u);
  EXPECT_FALSE(TextToUInt32("4294967296"));
  // The unsigned reader refuses a minus sign even on a small number.
  EXPECT_FALSE(TextToUInt32("-1"));
  EXPECT_EQ(TextToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_FALSE(TextToInt64("9223372036854775808"));
  // Twenty-three digits exceed even 64 unsigned bits, so refusal must not depend on wraparound.
  EXPECT_FALSE(TextToInt64("99999999999999999999999"));
  EXPECT_FALSE(TextToInt64("abc"));
}

TEST(TextToNumbers, CurrencyKeepsFourDecimalsAndItsRange) {
  struct Case {
    const char* text;
    std::optional<int64_t> tenThousandths;
  };
  // Currency is a count of ten-thousandths: "1.5" gives 1.5 × 10000 = 15000, and
  // "922337203685477.5807" is exactly INT64_MAX. More than four decimals, an exponent, empty text
  // and a lone sign are refused; a leading dot is accepted.
  const Case cases[] = {{"1.5", 15000},
                        {"-0.0001", -1},
                        {"12", 120000},
                        {"922337203685477.5807", INT64_MAX},
                        {"-922337203685477.5808", INT64_MIN},
                        {"922337203685477.5808", std::nullopt},
                        {"922337203685478", std::nullopt},
                        {"1.23456", std::nullopt},
                        {"1e3", std::nullopt},
                        {".5", 5000},
                        {"", std::nullopt},
                        {"-", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = TextToCurrency(c.text);
    // ASSERT stops the case before *c.tenThousandths is read when the two disagree on presence.
    ASSERT_EQ(v.has_value(), c.tenThousandths.has_value());
    if (v) {
      EXPECT_EQ(v->tenThousandths, *c.tenThousandths);
    }
  }
}

TEST(TextHelpers, PropertyNamesCompareWithoutCase) {
  // Names match regardless of case, but length and every non-letter must match.
  EXPECT_TRUE(IdemPropName("Name", "nAME"));
  EXPECT_FALSE(IdemPropName("Name", "Names"));
  EXPECT_FALSE(IdemPropName("a1", "a2"));
  // NextItem takes text up to the next comma off the front of list; the double comma gives an
  // empty item, and after the last item list is empty.
  std::string_view list = "a,,b";
  EXPECT_EQ(NextItem(list), "a");
  EXPECT_EQ(NextItem(list), "");
  EXPECT_EQ(NextItem(list), "b");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(SkipUtf8Bom("\xEF\xBB\xBFx"), "x");
  // 'a' becomes 'A' while the non-ASCII ş comes out as '?'.
  EXPECT_EQ(UpperCopyWide(u"aş"), "A?");
}

TEST(TextHelpers, PackedDateTimesAsIsoText) {
  const uint64_t both = PackDateTime(2015, 1, 2, 13, 4, 5);
  // The time part appears only when non-zero, false drops the separators, and the value 0 gives
  // empty text.
  EXPECT_EQ(PackedDateTimeToIsoText(both), "2015-01-02T13:04:05");
  EXPECT_EQ(PackedDateTimeToIsoText(both, false), "20150102T130405");
  EXPECT_EQ(PackedDateTimeToIsoText(PackDateTime(2015, 1, 2, 0, 0, 0)), "2015-01-02");
  EXPECT_EQ(PackedDateTimeToIsoText(0), "");
  // The reader of the same form gives the value back.
  EXPECT_EQ(IsoTextToPackedDateTime("2015-01-02T13:04:05"), both);
}
