/*
 * Tests the Turkish text helpers: case mapping that keeps the dotted and dotless i pairs whatever
 * the process locale, splitting at a separator, two styles of line splitting, and blank trimming
 * shared with the number and amount readers. It also covers padding measured in characters and
 * spelling digits and amounts as joined Turkish words. Each test is table-driven, with
 * SCOPED_TRACE naming the failing case.
 */
#include "core/base/text_routines.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/amount.h"
#include "core/base/number_text.h"
#include "core/test_text.h"

namespace core {
namespace {

using test_text::Repeat;

TEST(TurkishCase, KeepsTheTurkishPairsAndEveryCodePageLetter) {
  struct Case {
    const char* in;
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {"istanbul ılık", "İSTANBUL ILIK", "istanbul ılık"},
      {"IĞDIR İLİ", "IĞDIR İLİ", "ığdır ili"},
      {"çğöüşı", "ÇĞÖÜŞI", "çğöüşı"},
      {"ÇĞÖÜŞİ", "ÇĞÖÜŞİ", "çğöüşi"},
      {"âîûéë", "ÂÎÛÉË", "âîûéë"},
      {"Dr. Öğr. Üyesi 12", "DR. ÖĞR. ÜYESİ 12", "dr. öğr. üyesi 12"},
      // Every letter pair of the Turkish code page, the dotted and dotless i included.
      {"àáâãäåæçèéêëìíîïğñòóôõöøùúûüışÿšœ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏĞÑÒÓÔÕÖØÙÚÛÜIŞŸŠŒ", "àáâãäåæçèéêëìíîïğñòóôõöøùúûüışÿšœ"},
      {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏĞÑÒÓÔÕÖØÙÚÛÜİŞŸŠŒ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏĞÑÒÓÔÕÖØÙÚÛÜİŞŸŠŒ", "àáâãäåæçèéêëìíîïğñòóôõöøùúûüişÿšœ"},
      // Signs of the code page that are no letter pair stay as they are.
      {"ßµªº×÷", "ßµªº×÷", "ßµªº×÷"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TurkishUpperCase(c.in), c.upper);
    EXPECT_EQ(TurkishLowerCase(c.in), c.lower);
  }
}

TEST(TurkishCase, DoesNotDependOnTheProcessLocale) {
  // The current locale name is copied into a std::string before any change, since the text
  // setlocale returns may be overwritten by the next call. The copy restores the locale at the
  // end.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "C.UTF-8", "en_US.UTF-8", "tr_TR.UTF-8"}) {
    // Locales the system does not have are skipped, so the test passes wherever at least some of
    // them are missing.
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    SCOPED_TRACE(locale);
    EXPECT_EQ(TurkishUpperCase("iı"), "İI");
    EXPECT_EQ(TurkishLowerCase("İI"), "iı");
  }
  std::setlocale(LC_ALL, before.c_str());
}

TEST(TurkishCase, ResultIsCutToItsLengthInCharacters) {
  // 300 copies of ş go in and 255 Ş come out. The default limit is 255 characters, not bytes,
  // since each Ş takes two bytes in UTF-8.
  EXPECT_EQ(TurkishUpperCase(Repeat("ş", 300)), Repeat("Ş", 255));
  // With an explicit limit of 2, the three-letter "ÇAĞ" comes back as the two lowered letters
  // "ça".
  EXPECT_EQ(TurkishLowerCase("ÇAĞ", 2), "ça");
}

TEST(TurkishUpCaseChar, ChangesTheTurkishLettersAndPlainAsciiOnly) {
  struct Case {
    char32_t in;
    char32_t out;
  };
  // The char version changes only the Turkish letters and ASCII a to z. â comes back unchanged
  // even though TurkishUpperCase maps it to Â.
  const Case cases[] = {
      {U'i', U'İ'}, {U'ı', U'I'}, {U'ç', U'Ç'}, {U'ğ', U'Ğ'}, {U'ö', U'Ö'}, {U'ü', U'Ü'},
      {U'ş', U'Ş'}, {U'a', U'A'}, {U'z', U'Z'}, {U'A', U'A'}, {U'1', U'1'}, {U'â', U'â'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.in));
    EXPECT_EQ(TurkishUpCaseChar(c.in), c.out);
  }
  // The string overload upper-cases only the first character and keeps the rest, so "şu" gives
  // "Şu". An empty string gives an empty one.
  EXPECT_EQ(TurkishUpCaseChar(std::string_view("i")), "İ");
  EXPECT_EQ(TurkishUpCaseChar(std::string_view("şu")), "Şu");
  EXPECT_EQ(TurkishUpCaseChar(std::string_view("x")), "X");
  EXPECT_EQ(TurkishUpCaseChar(std::string_view("")), "");
}

TEST(TextBeforeAfter, SplitAtTheFirstSeparator) {
  struct Case {
    const char* text;
    const char* separator;
    const char* before;
    const char* after;
  };
  // Only the first separator splits, and a multi-byte separator such as "=>" is matched whole.
  // When the separator is not found, TextBefore returns the whole text and TextAfter an empty one;
  // an empty separator behaves the same way.
  const Case cases[] = {
      {"12.05.2016", ".", "12", "05.2016"},
      {"abc", ".", "abc", ""},
      {"", ".", "", ""},
      {".5", ".", "", "5"},
      {"5.", ".", "5", ""},
      {"Ali=>Veli=>Can", "=>", "Ali", "Veli=>Can"},
      {"Şükrü Öz", " ", "Şükrü", "Öz"},
      {"abc", "", "abc", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextBefore(c.text, c.separator), c.before);
    EXPECT_EQ(TextAfter(c.text, c.separator), c.after);
  }
}

TEST(PopToken, ReturnsTheFirstTokenAndKeepsTheRest) {
  // PopToken returns the text up to the first separator and removes that token and the separator
  // from its argument. Taking the last token leaves the argument empty.
  std::string text = "12.05.2016";
  EXPECT_EQ(PopToken(text, "."), "12");
  EXPECT_EQ(text, "05.2016");
  EXPECT_EQ(PopToken(text, "."), "05");
  EXPECT_EQ(PopToken(text, "."), "2016");
  EXPECT_EQ(text, "");
  // With a bound of 3 the token "a" is returned as usual, while the remaining text is cut to three
  // characters, which here is six bytes.
  std::string bounded = "a;çğüşöı";
  EXPECT_EQ(PopToken(bounded, ";", 3), "a");
  EXPECT_EQ(bounded, "çğü");
}

TEST(TextLines, ClerkTextsEndLinesAnyWayLineFeedTextsAtLineFeedsOnly) {
  using Lines = std::vector<std::string_view>;
  struct Case {
    const char* name;
    std::string_view text;
    Lines clerk;
    Lines lineFeed;
  };
  // ClerkTextLines ends a line at LF, CRLF or a lone CR; LineFeedLines ends only at LF, dropping
  // one CR just before it. A final line end adds no empty last line, while an empty line in the
  // middle is kept.
  const Case cases[] = {
      {"empty", "", {}, {}},
      {"Windows line ends", "a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
      {"last line without its end", "a\nb", {"a", "b"}, {"a", "b"}},
      {"empty lines count", "a\n\nb\n", {"a", "", "b"}, {"a", "", "b"}},
      // An old Mac editor ends lines with CR alone; a CR inside a line is kept
      // where only LF ends lines.
      {"lone CR", "a\rb\n", {"a", "b"}, {"a\rb"}},
      {"CR CR LF", "a\r\r\n", {"a", ""}, {"a\r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClerkTextLines(c.text), c.clerk);
    EXPECT_EQ(LineFeedLines(c.text), c.lineFeed);
  }
}

// A value with blanks around it reads alike wherever it is read: the trim,
// the number reader, the amounts. A blank is a space or a control character;
// a letter's bytes, the no-break space and DEL are none.
TEST(TrimBlanks, EveryReaderTakesTheSameBlanksAroundAValue) {
  struct Case {
    std::string around;
    bool blank;
  };
  // The NUL case is built with std::string(1, '\0') because a string literal would stop at the NUL
  // and be empty.
  const Case cases[] = {{" ", true},     {"\t", true},        {"\r\n", true},
                        {"\v\f", true},  {"\x1F", true},      {std::string(1, '\0'), true},
                        {"\x7F", false}, {"\xC2\xA0", false}, {"\xC4\xB0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.around));
    // The same characters surround 12.50 on both sides. When they are not blanks, TrimBlanks
    // returns the value unchanged and every reader refuses it rather than skipping them.
    const std::string value = c.around + "12.50" + c.around;
    EXPECT_EQ(TrimBlanks(value), c.blank ? "12.50" : value);
    EXPECT_EQ(ReadNumber(value).has_value(), c.blank);
    EXPECT_EQ(ReadInteger(c.around + "12" + c.around).has_value(), c.blank);
    const auto amount = Amount::Read(value);
    EXPECT_EQ(amount.has_value(), c.blank);
    if (amount) {
      // 12.50 read as an amount is 1250 kuruş.
      EXPECT_EQ(*amount, Amount::FromKurus(1250));
    }
  }
  EXPECT_EQ(TrimBlanks(" a b "), "a b");
  EXPECT_EQ(TrimBlanks("\r\n\t "), "");
}

TEST(RemoveBlanks, RemovesEveryBlankOnly) {
  // Unlike TrimBlanks, RemoveBlanks drops spaces only: the tab in "a\tb" stays.
  EXPECT_EQ(RemoveBlanks(" 3 + 0 "), "3+0");
  EXPECT_EQ(RemoveBlanks("a\tb"), "a\tb");
  EXPECT_EQ(RemoveBlanks("   "), "");
}

TEST(Pad, FillsUpToTheWidthOrCutsOnTheRight) {
  struct Case {
    const char* text;
    char32_t fill;
    std::size_t width;
    const char* left;
    const char* right;
  };
  // PadLeftTo fills on the left and PadRightTo on the right. Both cut a longer text on the right,
  // keeping its first width characters, so "12345" at width 3 gives "123" either way.
  const Case cases[] = {
      {"7", U'0', 3, "007", "700"},
      {"12345", U' ', 3, "123", "123"},
      {"ab", U' ', 0, "", ""},
      {"ab", U' ', 2, "ab", "ab"},
      {"", U'-', 3, "---", "---"},
      // Widths count characters: a Turkish letter is one, not two.
      {"ş", U'0', 3, "00ş", "ş00"},
      {"çalışma", U' ', 4, "çalı", "çalı"},
      {"a", U'ı', 3, "ııa", "aıı"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.width);
    EXPECT_EQ(PadLeftTo(c.text, c.fill, c.width), c.left);
    EXPECT_EQ(PadRightTo(c.text, c.fill, c.width), c.right);
  }
}

TEST(NumberToTurkishWords, WritesTheDigitsInWords) {
  struct Case {
    const char* digits;
    const char* words;
  };
  // Words are joined without spaces. 100 and 1000 take no leading "Bir" ("Yüz", "Bin"), while
  // higher groups do ("BirMilyon"). Leading zeros are skipped, and an empty or all-zero input
  // reads "Sıfır".
  const Case cases[] = {
      {"0", "Sıfır"},
      {"", "Sıfır"},
      {"000", "Sıfır"},
      {"7", "Yedi"},
      {"10", "On"},
      {"100", "Yüz"},
      {"115", "YüzOnBeş"},
      {"200", "İkiYüz"},
      {"1000", "Bin"},
      {"1001", "BinBir"},
      {"2000", "İkiBin"},
      {"2016", "İkiBinOnAltı"},
      {"2100", "İkiBinYüz"},
      {"11000", "OnBirBin"},
      {"101000", "YüzBirBin"},
      {"1000000", "BirMilyon"},
      {"1000001", "BirMilyonBir"},
      {"1001000", "BirMilyonBin"},
      {"1000000000", "BirMilyar"},
      {"0050", "Elli"},
      {"999999999999999999",
       "DokuzYüzDoksanDokuzKatrilyonDokuzYüzDoksanDokuzTrilyonDokuzYüzDoksanDokuzMilyar"
       "DokuzYüzDoksanDokuzMilyonDokuzYüzDoksanDokuzBinDokuzYüzDoksanDokuz"},
      {"1000000000000000", "BirKatrilyon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(NumberToTurkishWords(c.digits), c.words);
  }
}

TEST(NumberToTurkishWords, RefusesWhatIsNotAtMost18Digits) {
  // Only strings of at most 18 digits are taken: the 19-digit number, a letter, a sign, a point or
  // a leading space all throw TextRoutineError.
  for (const char* bad : {"1234567890123456789", "12a", "-5", "1.5", " 1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(NumberToTurkishWords(bad), TextRoutineError);
  }
}

TEST(AmountToTurkishWords, ReadsLiraAndTwoDigitsOfKurus) {
  struct Case {
    const char* amount;
    const char* words;
  };
  // The lira words and the kuruş words are wrapped in '#', with " TL " between them and " kr"
  // after. The fraction is read as two digits, so "5" counts as 50 and "509" as 50.
  const Case cases[] = {
      {"1250.50", "#BinİkiYüzElli TL Elli kr#"},
      // An amount that lost its trailing zero still has fifty kuruş, not five.
      {"1250.5", "#BinİkiYüzElli TL Elli kr#"},
      {"0.05", "#Sıfır TL Beş kr#"},
      {"0.00", "#Sıfır TL Sıfır kr#"},
      {"7", "#Yedi TL Sıfır kr#"},
      {"7.", "#Yedi TL Sıfır kr#"},
      // A third decimal is cut, as amounts always are.
      {"12.509", "#Onİki TL Elli kr#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(AmountToTurkishWords(c.amount), c.words);
  }
}

TEST(AmountToTurkishWords, RefusesAnAmountThatIsNotDigits) {
  // A comma decimal, two points, a minus sign or trailing letters all throw rather than being read
  // in part.
  for (const char* bad : {"abc", "-5.00", "1.2.3", "12,50", "1.5a"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(AmountToTurkishWords(bad), TextRoutineError);
  }
}

}  // namespace
}  // namespace core
