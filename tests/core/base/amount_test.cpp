#include "core/base/amount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace core {
namespace {

TEST(TruncateTo2Decimals, CutsToTwoDecimalsWithoutRounding) {
  struct Case {
    const char* text;
    const char* amount;
  };
  const Case cases[] = {
      {"", "0.00"},
      {"0", "0.00"},
      {"0.000", "0.00"},
      {"-0", "0.00"},
      {"7", "7.00"},
      {"12.3456", "12.34"},
      {"12.5", "12.50"},
      {"-1.239", "-1.23"},
      {"0.999", "0.99"},
      {"100", "100.00"},
      {"193.05", "193.05"},
      {"+5", "5.00"},
      {" 12.5 ", "12.50"},
      // Exponent form is written out before the cut.
      {"1.13686837721616E-13", "0.00"},
      {"-1.13686837721616E-13", "0.00"},
      {"1.5E3", "1500.00"},
      {"1.23456789012345E+20", "123456789012345000000.00"},
      {"2.5e-1", "0.25"},
      // Less than one kuruş below zero is zero, not "-0.00".
      {"-0.001", "0.00"},
      {"-0.009", "0.00"},
      {"-0.01", "-0.01"},
      // Without a leading zero the cut is still zero, and zero is "0.00".
      {"-.001", "0.00"},
      {".001", "0.00"},
      {"-00.004", "0.00"},
      {"5.", "5.00"},
      // Texts that a double holds a little below their value are cut as written.
      {"1.005", "1.00"},
      {"2.675", "2.67"},
      {"9.995", "9.99"},
      // Too small for a double, yet a number: below one kuruş.
      {"1e-400", "0.00"},
      {"-1E-400", "0.00"},
      {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
       "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(TruncateTo2Decimals(c.text), c.amount);
  }
}

TEST(TruncateTo2Decimals, RefusesATextThatIsNotANumber) {
  for (const char* bad :
       {"abc", "12,5", "1.2.3", "inf", "nan", "-", ".", "1e", "e5", "1 000", "12.5TL", "0x10", "1e400", "--5"}) {
    SCOPED_TRACE(bad);
    try {
      TruncateTo2Decimals(bad);
      ADD_FAILURE() << "no error";
    } catch (const AmountTextError& e) {
      EXPECT_NE(std::string(e.what()).find("sayı değil"), std::string::npos) << e.what();
    }
  }
}

TEST(AmountText, FormatsWith15SignificantDigitsBeforeTheCut) {
  struct Case {
    long double value;
    const char* amount;
  };
  const Case cases[] = {
      // 3 * 64.35 is 193.04999... in binary; written to 15 digits it is 193.05.
      {3 * 64.35, "193.05"},
      {3 * 64.35L, "193.05"},
      {0.1 + 0.2, "0.30"},
      {0.7 * 3, "2.10"},
      {1.13686837721616E-13, "0.00"},
      {-1.13686837721616E-13, "0.00"},
      {-0.004, "0.00"},
      {0, "0.00"},
      {100, "100.00"},
      {12.5, "12.50"},
      {-1.239, "-1.23"},
      {0.999, "0.99"},
      {1234567.891, "1234567.89"},
      {1e20, "100000000000000000000.00"},
      {-3 * 64.35, "-193.05"},
      {-(0.1 + 0.2), "-0.30"},
      // Products that land a hair below a whole number in binary.
      {1.15 * 100, "115.00"},
      {4.35 * 100, "435.00"},
      {0.29 * 100, "29.00"},
      // Halves are cut, never rounded up.
      {1.005, "1.00"},
      {2.675, "2.67"},
      {9.995, "9.99"},
      {1e15, "1000000000000000.00"},
      {-1e15, "-1000000000000000.00"},
      {0.999999999999999, "0.99"},
      // Very small values, also beyond what a double holds, are no kuruş at all.
      {1e-5, "0.00"},
      {-1e-5, "0.00"},
      {5e-324, "0.00"},
      {1e-400L, "0.00"},
      {-1e-400L, "0.00"},
      {-0.0, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(AmountText(c.value), c.amount);
  }
}

// The fifteen digits are worked out in whole numbers for the amounts of a
// month; they must be the digits the library writes (to the nearest, a tie to
// the even digit), and the amount text the cut of those digits, for fees times
// hours, tax parts, halves that are exact ties, and values next to a power of
// ten where the first digit moves.
TEST(AmountText, FifteenDigitsAgreeWithTheLibraryAndTheCutAgreesWithTheText) {
  std::vector<long double> values = {
      1234567890123.125L,
      1234567890123.375L,
      100000000000000.5L,
      999999999999999.5L,
      999999999999999.4L,
      99999999999999.95L,
      0.001L,
      0.0009999999999999999L,
      0.00100000000000000005L,
      9.999999999999995L,
      10.0L,
      1e14L,
      123456789012345.0L,
      88.62L * 16 + 141.80L * 5,
      106.3521L,
      0.354507L * 250,
      3 * 64.35,
      -3 * 64.35,
      -999999999999999.5L,
  };
  std::mt19937_64 random(2024);
  for (int i = 0; i < 20000; ++i) {
    const long double kurus = static_cast<long double>(random() % 100000000000ULL);
    const long double fee = static_cast<long double>(random() % 100000) / 100;
    const long double coefficient = static_cast<long double>(random() % 1000000) / 1000000;
    const int hours = static_cast<int>(random() % 200);
    switch (i % 5) {
      case 0: values.push_back(kurus / 100); break;
      case 1: values.push_back(hours * fee + (hours / 3) * fee * 1.6L); break;
      case 2: values.push_back(kurus / 100 / 100 * 27 + kurus * 0.00759L); break;
      case 3: values.push_back(300 * coefficient * (1 + static_cast<int>(random() % 2))); break;
      case 4: {
        const int power = static_cast<int>(random() % 18) - 3;
        values.push_back(std::pow(10.0L, power) * (1 + (static_cast<long double>(random() % 2001) - 1000) * 1e-18L));
        break;
      }
    }
    if (i % 7 == 0) values.back() = -values.back();
  }
  for (const long double value : values) {
    char scientific[64];
    const auto end =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, 14).ptr;
    const std::string library(scientific, end);  // "-d.dddddddddddddde+XX"
    SCOPED_TRACE(library);
    // The digits and the power of ten of our fixed text.
    const std::string fixed = FixedSignificant15(value);
    std::string digits;
    int firstAt = 0, pointAt = -1, position = 0;
    for (const char c : fixed) {
      if (c == '-') continue;
      if (c == '.') {
        pointAt = position;
        continue;
      }
      if (digits.empty() && c == '0') {
        ++position;
        continue;
      }
      if (digits.empty()) firstAt = position;
      digits += c;
      ++position;
    }
    if (pointAt < 0) pointAt = position;
    digits.resize(15, '0');
    const std::size_t e = library.find('e');
    std::string libraryDigits;
    for (const char c : library.substr(0, e)) {
      if (c >= '0' && c <= '9') libraryDigits += c;
    }
    EXPECT_EQ(digits, libraryDigits);
    EXPECT_EQ(pointAt - firstAt - 1, std::stoi(library.substr(e + 1)));
    EXPECT_EQ(fixed.front() == '-', value < 0);
    EXPECT_EQ(AmountText(value), TruncateTo2Decimals(fixed));
  }
}

TEST(AmountText, FixedNotationNeverUsesAnExponent) {
  struct Case {
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {1.13686837721616E-13, "0.000000000000113686837721616"},
      {193.05, "193.05"},
      {-2.5, "-2.5"},
      {1e15, "1000000000000000"},
      {0.1, "0.1"},
      {0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(FixedSignificant15(c.value), c.text);
  }
}

TEST(Amount, ReadsAmountTextIntoWholeKurusWithTheSameCut) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> kurus;
  };
  const Case cases[] = {
      {"", 0},
      {"0.00", 0},
      {"12345.60", 1234560},
      {"12.5", 1250},
      {"7", 700},
      {" +5 ", 500},
      {"-1.239", -123},
      {"0.999", 99},
      // A double holds 1.005 as 1.00499...; the text is cut as written.
      {"1.005", 100},
      {"2.675", 267},
      {"9.995", 999},
      // Below one kuruş is zero, never a negative zero.
      {"-0.004", 0},
      {"-.001", 0},
      {"1.13686837721616E-13", 0},
      {"-1E-400", 0},
      {"1.5E3", 150000},
      {"2.5e-1", 25},
      {"-1.23456789012345E5", -12345678},
      // The largest kuruş count there is, and one beyond it.
      {"92233720368547758.07", std::numeric_limits<std::int64_t>::max()},
      {"92233720368547758.08", std::nullopt},
      {"1e400", std::nullopt},
      {"12,5", std::nullopt},
      {"abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const auto amount = Amount::Read(c.text);
    ASSERT_EQ(amount.has_value(), c.kurus.has_value());
    if (amount) {
      EXPECT_EQ(amount->Kurus(), *c.kurus);
    }
  }
}

TEST(Amount, WritesAmountTextThatReadsBackToItself) {
  struct Case {
    std::int64_t kurus;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00"},
      {5, "0.05"},
      {-5, "-0.05"},
      {-50, "-0.50"},
      {1234560, "12345.60"},
      {100, "1.00"},
      {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"},
      {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Amount::FromKurus(c.kurus).Text(), c.text);
    EXPECT_EQ(Amount::Read(c.text), Amount::FromKurus(c.kurus));
  }
}

TEST(Amount, AgreesWithTheTextCutOnEveryTextOfFifteenDigits) {
  // Amount texts are written with 15 significant digits at most; on those the
  // kuruş must be exactly what the written cut shows, sign and exponent form
  // included.
  std::mt19937_64 random(20240501);
  std::uniform_int_distribution<int> digitCount(1, 15);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-20, 12);
  std::uniform_int_distribution<int> form(0, 3);
  for (int n = 0; n < 20000; ++n) {
    std::string digits;
    for (int k = digitCount(random); k > 0; --k) digits += static_cast<char>('0' + digit(random));
    std::string text;
    switch (form(random)) {
      case 0: text = digits; break;
      case 1: {
        const std::size_t point = std::max<std::size_t>(1, digits.size() / 2);
        text = digits.substr(0, point) + "." + digits.substr(point);
        break;
      }
      case 2: text = digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(exponent(random)); break;
      default:
        text = "-" + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent(random));
        break;
    }
    SCOPED_TRACE(text);
    const std::string cut = TruncateTo2Decimals(text);
    const auto amount = Amount::Read(text);
    ASSERT_TRUE(amount.has_value());
    // The cut keeps leading zeros as written ("032.83"); the kuruş are the same.
    ASSERT_EQ(Amount::Read(cut), amount) << cut;
  }
}

TEST(Amount, OfAComputedValueIsItsAmountText) {
  EXPECT_EQ(Amount::Of(3 * 64.35L).Kurus(), 19305);  // 193.0499... in binary
  EXPECT_EQ(Amount::Of(0.1 + 0.2).Kurus(), 30);
  EXPECT_EQ(Amount::Of(-(0.1 + 0.2)).Kurus(), -30);
  EXPECT_EQ(Amount::Of(1.15 * 100).Kurus(), 11500);
  EXPECT_EQ(Amount::Of(-0.004).Kurus(), 0);
  EXPECT_THROW(Amount::Of(1e30L), AmountTextError);
}

TEST(Amount, SumsAndComparesInKurus) {
  // A thousand rows of 0.10 are 100.00 exactly; summed as binary fractions
  // they would be 99.9999999999986.
  Amount total;
  for (int i = 0; i < 1000; ++i) total += Amount::Parse("0.10");
  EXPECT_EQ(total.Text(), "100.00");
  EXPECT_EQ(Amount::Parse("12.50") - Amount::Parse("12.5"), Amount());
  EXPECT_TRUE((Amount::Parse("12.50") - Amount::Parse("12.5")).IsZero());
  EXPECT_LT(Amount::Parse("-0.01"), Amount());
  EXPECT_GT(Amount::Parse("10.01"), Amount::Parse("10"));
  EXPECT_EQ((-Amount::Parse("3.25")).Text(), "-3.25");
  EXPECT_EQ(Amount::Parse("1e-3"), Amount());
}

TEST(Amount, ASumBeyondSixtyFourBitsIsRefusedNotWrapped) {
  Amount big = Amount::FromKurus(std::numeric_limits<std::int64_t>::max());
  EXPECT_THROW(big += Amount::FromKurus(1), AmountOverflow);
  EXPECT_EQ(big.Kurus(), std::numeric_limits<std::int64_t>::max());  // left as it was
  EXPECT_THROW(Amount::FromKurus(std::numeric_limits<std::int64_t>::min()) - Amount::FromKurus(1), AmountOverflow);
  EXPECT_THROW(-Amount::FromKurus(std::numeric_limits<std::int64_t>::min()), AmountOverflow);
}

TEST(Amount, ParseNamesWhatItCannotRead) {
  try {
    Amount::Parse("12,50");
    ADD_FAILURE() << "no error";
  } catch (const AmountTextError& e) {
    EXPECT_NE(std::string(e.what()).find("sayı değil"), std::string::npos) << e.what();
  }
  try {
    Amount::Parse("1e30");
    ADD_FAILURE() << "no error";
  } catch (const AmountTextError& e) {
    EXPECT_NE(std::string(e.what()).find("çok büyük"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace core
