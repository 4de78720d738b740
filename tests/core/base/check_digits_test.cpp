#include "core/base/check_digits.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

// Each number below was checked by hand against the rule (and with an
// outside calculator), not with the routine under test.

TEST(CheckDigits, IbanMod97) {
  struct Case {
    const char* iban;
    bool holds;
  };
  const Case cases[] = {
      {"TR920006400000174201029841", true},  // the units' own presets
      {"TR740006400000017420118733", true},
      {"TR330006100519786457841326", true},
      {"GB82WEST12345698765432", true},  // letters count 10..35
      {"TR200000000000000000000001", true},
      {"TR29000610000A012345678901", true},
      {"TR000001200000000067890106", false},  // check digits 00 can never hold
      {"TR330006100519786457841327", false},  // last digit mistyped
      {"TR330006100519786457841362", false},  // two digits swapped
      {"TR330006100519786457841236", false},
      {"TR430006100519786457841326", false},  // check digits mistyped
      {"tr330006100519786457841326", false},  // the bank reads capitals only
      {"TR33 0006 1005 1978 6457 8413 26", false},
      {"TR3X0006100519786457841326", false},
      {"TR33000610051978645784132ğ", false},
      {"TR33", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iban);
    EXPECT_EQ(IbanCheckDigitsHold(c.iban), c.holds);
  }
}

TEST(CheckDigits, IbanCheckDigitsOfAnAccount) {
  EXPECT_EQ(IbanCheckDigits("TR", "0006100519786457841326"), "33");
  EXPECT_EQ(IbanCheckDigits("TR", "0006400000174201029841"), "92");
  EXPECT_EQ(IbanCheckDigits("GB", "WEST12345698765432"), "82");
  // Check digits below 10 keep their leading zero.
  const std::string account = "0006100519786457841327";
  const std::string digits = IbanCheckDigits("TR", account);
  ASSERT_EQ(digits.size(), 2u);
  EXPECT_TRUE(IbanCheckDigitsHold("TR" + digits + account));
  for (const auto& [country, part] : {std::pair{"tr", "0006100519786457841326"}, std::pair{"TR", "00061-0051"},
                                      std::pair{"TR", ""}, std::pair{"T", "0006100519786457841326"}}) {
    SCOPED_TRACE(std::string(country) + " " + part);
    EXPECT_EQ(IbanCheckDigits(country, part), "");
  }
}

TEST(CheckDigits, IdentityNumber) {
  struct Case {
    const char* what;
    const char* identity;
    bool holds;
  };
  const Case cases[] = {
      {"both digits hold", "10000000146", true},
      {"both digits hold", "12345678950", true},
      {"both digits hold", "98765432150", true},
      // 7 × 1 − 36 is negative: its remainder is taken on the positive side.
      {"a negative difference", "19090909018", true},
      {"eleventh digit wrong", "10000000147", false},
      {"tenth digit wrong, eleventh agrees with it", "10000000157", false},
      {"both digits hold but the first is 0", "01234567840", false},
      {"eleven zeros", "00000000000", false},
      {"a plain count", "12345678901", false},
      {"ten digits", "1000000014", false},
      {"twelve digits", "100000001460", false},
      {"a letter", "1000000014a", false},
      {"a blank", " 1000000014", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.identity);
    EXPECT_EQ(IdentityNumberHolds(c.identity), c.holds);
  }
}

TEST(CheckDigits, IdentityCheckDigitsOfNineDigits) {
  EXPECT_EQ(IdentityCheckDigits("100000001"), "46");
  EXPECT_EQ(IdentityCheckDigits("190909090"), "18");
  EXPECT_EQ(IdentityCheckDigits("12345678"), "");
  EXPECT_EQ(IdentityCheckDigits("12345678x"), "");
}

}  // namespace
}  // namespace core
