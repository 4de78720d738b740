/*
 * Tests the store helpers for Turkish text: counting and cutting UTF-8 by character when the input
 * holds stray bytes and combining marks, Turkish case mapping, comparison in Turkish alphabet
 * order, case-blind equality and prefix checks, and a looser name match. Each table-driven test
 * runs every case under SCOPED_TRACE, so a failure names its input. The last test builds
 * pseudo-random byte strings and checks that the helpers agree with each other on where characters
 * begin and end.
 */
#include "store/turkish_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace store {
namespace {

TEST(TurkishText, LengthCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    std::size_t chars;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 3},
      {"ğüşiöçĞÜŞİÖÇ", 12},
      {"€", 1},
      {"\xF0\x9F\x98\x80", 1},  // four-byte character
      {"a\xFF"
       "b",
       3},                // a stray byte counts as one character
      {"\xC4", 1},        // a lead byte with nothing after it
      {"\xE2\x82", 2},    // a cut three-byte character: two stray bytes
      {"\xC0\xAF", 2},    // overlong form is not a character
      {"S\u0327ule", 4},  // a combining mark belongs to its letter
      {"I\u0307stanbul", 8},
      {"e\u0301\u0302x", 2},        // two marks on one letter
      {"\u0301a", 2},               // a mark with no letter before it stands alone
      {"\U0001F1F9\U0001F1F7", 2},  // four-byte characters, no marks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8Length(c.text), c.chars);
  }
}

// The cut keeps at most max characters from the front and never drops a trailing mark. The last
// case shows that a mark attaches even to a stray byte before it.
TEST(TurkishText, CutNeverSplitsACharacter) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ğüşiöçĞÜŞİÖÇ", 5, "ğüşiö"},
      {"ğüşiöç", 0, ""},
      {"abc", 10, "abc"},
      {"aç", 2, "aç"},
      {"a\xFF"
       "bc",
       2, "a\xFF"},
      {"İstanbul", 1, "İ"},
      {"I\u0307stanbul", 1, "I\u0307"},
      {"S\u0327ule", 1, "S\u0327"},
      {"e\u0301\u0302x", 1, "e\u0301\u0302"},
      {"\u0301\u0301a", 1, "\u0301\u0301"},
      {"a\xFF\u0308b", 2, "a\xFF\u0308"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8Cut(c.text, c.max), c.expected);
  }
}

// Every pair is checked in both directions, so the mapping must round-trip: "ı" uppers to "I" and
// "I" must lower back to "ı", not "i".
TEST(TurkishText, CaseFollowsTurkishRules) {
  struct Case {
    std::string lower;
    std::string upper;
  };
  const std::vector<Case> cases = {
      {"i", "İ"},           {"ı", "I"},
      {"işçi", "İŞÇİ"},     {"ılık", "ILIK"},
      {"ğüşöç", "ĞÜŞÖÇ"},   {"âîûéàñ", "ÂÎÛÉÀÑ"},
      {"ÿšœ", "ŸŠŒ"},       {"àáâãäåæçèéêëìíîïñòóôõöøùúûüÿšœğış", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜŸŠŒĞIŞ"},
      {"a1 -.b", "A1 -.B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lower);
    EXPECT_EQ(TurkishUpper(c.lower), c.upper);
    EXPECT_EQ(TurkishLower(c.upper), c.lower);
  }
}

// Valid letters around the bad bytes are still mapped, while the bad bytes pass through unchanged.
TEST(TurkishText, CaseMappingLeavesBadBytesAlone) {
  const std::string bad = "a\xFF\xC4z\xE2\x82";
  EXPECT_EQ(TurkishUpper(bad), "A\xFF\xC4Z\xE2\x82");
  EXPECT_EQ(TurkishLower(TurkishUpper(bad)), bad);
  EXPECT_NE(TurkishCompare(bad, "az"), 0);
}

// Both directions are checked so the order stays antisymmetric. "Ağ" before "Ağa" puts a prefix
// first, "Zz" before "zzz" shows case does not outweigh length, and "Ali Veli" before "Alican"
// puts a space before letters.
TEST(TurkishText, CompareFollowsTurkishAlphabet) {
  struct Case {
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"Cemal", "Çelik"},     {"Çelik", "Dağ"}, {"Işık", "İnce"},  {"ılık", "iri"},    {"Ağa", "Ahmet"},
      {"Ağ", "Ağa"},          {"Oya", "Ödül"},  {"Ödül", "Pınar"}, {"Sema", "Şule"},   {"Şule", "Tuna"},
      {"Uğur", "Ümit"},       {"Ümit", "Veli"}, {"Zz", "zzz"},     {"1", "a"},         {"", "a"},
      {"Ali Veli", "Alican"}, {"Acar", "Âdem"}, {"Âdem", "Aydın"}, {"Yılmaz", "Zeki"}, {"gül", "Güler"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + " < " + c.after);
    EXPECT_LT(TurkishCompare(c.before, c.after), 0);
    EXPECT_GT(TurkishCompare(c.after, c.before), 0);
  }
}

TEST(TurkishText, CompareFoldsCaseByTurkishRules) {
  EXPECT_EQ(TurkishCompare("İŞÇİ", "işçi"), 0);
  EXPECT_EQ(TurkishCompare("ILIK", "ılık"), 0);
  EXPECT_NE(TurkishCompare("ILIK", "ilik"), 0);
}

// The expected order puts ı-words before I-words before İ-words before i-words, C before Ç, and U
// before Ü.
TEST(TurkishText, SortsANameList) {
  std::vector<std::string> names = {"Dağ", "İnce", "Çelik", "Işık", "Cemal", "ılık", "iri", "Zehra", "Ülkü", "Uslu"};
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return TurkishCompare(a, b) < 0; });
  const std::vector<std::string> expected = {"Cemal", "Çelik", "Dağ",  "ılık", "Işık",
                                             "İnce",  "iri",   "Uslu", "Ülkü", "Zehra"};
  EXPECT_EQ(names, expected);
}

TEST(TurkishText, CaseBlindEqualityAndPrefix) {
  struct Case {
    std::string s;
    std::string other;
    bool equal;
    bool prefix;
  };
  const std::vector<Case> cases = {
      {"İŞÇİ", "işçi", true, true},
      {"İŞÇİLER", "işçi", false, true},
      {"ILIK", "ılık", true, true},
      {"ILIK", "ilik", false, false},
      {"Işık", "IŞ", false, true},
      {"abc", "", false, true},
      {"ab", "abc", false, false},
      {"Çağ", "ÇAĞ", true, true},
      {"S\u0327ule", "s", false, false},  // a decomposed Ş is no S
      {"S\u0327ule", "ş", false, false},  // nor the composed letter, which sorts apart
      {"S\u0327ULE", "s\u0327u", false, true},
      {"\xC3\xA9t\xC3\xA9", "\xC3", false, false},  // a lone lead byte is a character of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s + " / " + c.other);
    EXPECT_EQ(TurkishEqualsCaseBlind(c.s, c.other), c.equal);
    EXPECT_EQ(TurkishStartsWithCaseBlind(c.s, c.other), c.prefix);
  }
}

TEST(TurkishText, NamesIgnoreCaseAndTheDotOfI) {
  EXPECT_TRUE(NamesEqualCaseBlind("GiTRB.mdb", "GITRB.MDB"));
  EXPECT_TRUE(NamesEqualCaseBlind("Bos.mdb", "bos.mdb"));
  EXPECT_TRUE(NamesEqualCaseBlind("ilkyükler", "İLKYÜKLER"));
  EXPECT_TRUE(NamesEqualCaseBlind("Sirano", "SIRANO"));
  EXPECT_FALSE(NamesEqualCaseBlind("bos.mdb", "bos.md"));
  EXPECT_FALSE(NamesEqualCaseBlind("ogretim", "öğretim"));
}

}  // namespace
}  // namespace store

namespace store {
namespace {

// Arbitrary bytes, valid or not: nothing may crash, and the helpers must agree
// with each other on where characters begin and end.
TEST(TurkishText, ArbitraryBytesKeepTheHelpersConsistent) {
  // A linear congruential generator with a fixed seed, so every run tests the same 2000 strings.
  // Each byte is the top eight bits of the state.
  std::uint32_t seed = 12345;
  auto nextByte = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<char>(seed >> 24);
  };
  const std::string pieces[] = {"ı", "İ", "ş", "Ğ", "i", "I", "\xC4", "\x80", "\xF0\x9F", "€", "a"};
  for (int round = 0; round < 2000; ++round) {
    std::string s;
    // The number of draws cycles from 0 to 16, so the empty string is covered too.
    const int length = round % 17;
    for (int k = 0; k < length; ++k) {
      const auto b = static_cast<unsigned char>(nextByte());
      // About one draw in three appends a whole piece (a Turkish letter, a lone lead byte, a
      // continuation byte or a cut four-byte sequence) instead of a raw byte.
      if (b % 3 == 0) {
        s += pieces[b % std::size(pieces)];
      } else {
        s += static_cast<char>(b);
      }
    }
    SCOPED_TRACE(::testing::PrintToString(s));
    const std::size_t chars = Utf8Length(s);
    // Cutting at the full count must give back every byte.
    ASSERT_EQ(Utf8Cut(s, chars), s);
    ASSERT_EQ(Utf8Length(TurkishUpper(s)), chars);
    ASSERT_EQ(Utf8Length(TurkishLower(s)), chars);
    if (chars > 0) {
      // Dropping the last character must leave a case-blind prefix that sorts strictly first.
      const std::string head = Utf8Cut(s, chars - 1);
      ASSERT_EQ(Utf8Length(head), chars - 1);
      ASSERT_TRUE(TurkishStartsWithCaseBlind(s, head));
      ASSERT_LT(TurkishCompare(head, s), 0);
    }
    ASSERT_EQ(TurkishCompare(s, s), 0);
    ASSERT_TRUE(TurkishEqualsCaseBlind(TurkishUpper(s), TurkishLower(s)));
    // other shares the first half of s and then adds "z". Only the agreement in sign between the
    // two directions is checked.
    const std::string other = Utf8Cut(s, chars / 2) + "z";
    ASSERT_EQ(TurkishCompare(s, other) < 0, TurkishCompare(other, s) > 0);
  }
}

}  // namespace
}  // namespace store
