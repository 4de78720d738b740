/*
 * Checks the title helpers against tables of inputs. StoredAcademicTitle turns every spelling of
 * the assistant-professor title into one stored form, and it only removes the blanks from other
 * titles. LessonIndicatorField maps a title to a field name, or to empty text.
 * TakesSummerSchoolExtraHours answers by the title's first letter, read either as stored or in
 * capitals. Each case runs under SCOPED_TRACE, so a failure names its input.
 */
#include "core/tables/academic_titles.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/text_routines.h"

namespace core {
namespace {

// Export spellings, the long form, lower case, upper case with or without the dotted İ, stray
// blanks and no-break spaces all expect the same stored text. Case and blank variants must
// therefore be seen through before the comparison.
TEST(AcademicTitles, EverySpellingOfDrOgrUyesiIsStoredInOneFormThatFitsTheRegister) {
  struct Case {
    const char* exported;
    const char* stored;
  };
  const Case cases[] = {
      {"Dr. Öğr. Üyesi", "Dr.Öğr.Üy."},
      {"Dr.Öğr.Üyesi", "Dr.Öğr.Üy."},
      {"Dr. Öğretim Üyesi", "Dr.Öğr.Üy."},
      {"Doktor Öğretim Üyesi", "Dr.Öğr.Üy."},
      {"DR. ÖĞR. ÜYESİ", "Dr.Öğr.Üy."},
      {"DR. ÖĞR. ÜYESI", "Dr.Öğr.Üy."},  // upper-cased without the dotted İ
      {"dr. öğr. üyesi", "Dr.Öğr.Üy."},
      {" Dr . Öğr .  Üyesi ", "Dr.Öğr.Üy."},
      {"Dr.\u00A0Öğr.\u00A0Üyesi", "Dr.Öğr.Üy."},  // a spreadsheet's no-break spaces
      {"Dr.Öğr.Üy.", "Dr.Öğr.Üy."},
      // Other titles only lose their blanks, as the import always did.
      {"Prof. Dr.", "Prof.Dr."},
      {"Yrd.Doç.Dr.", "Yrd.Doç.Dr."},
      {"Dr.", "Dr."},
      {"Dr. Öğr. Gör.", "Dr.Öğr.Gör."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exported);
    EXPECT_EQ(StoredAcademicTitle(c.exported), c.stored);
  }
  // The limit is checked with TextLength rather than size(), because "Dr.Öğr.Üy." is 10 letters
  // but 13 bytes in UTF-8.
  EXPECT_LE(TextLength(kDrOgrUyesiTitle), 11u);  // `Unvani`'s width
  EXPECT_EQ(std::string(kDrOgrUyesiTitle), "Dr.Öğr.Üy.");
}

// The stored form, the spaced export spelling and the abolished Yrd.Doç.Dr. all expect the same
// field. A bare "Dr." expects Gostergedoc, and a title without a field, or an empty one, expects
// empty text.
TEST(AcademicTitles, LessonIndicatorByTitle) {
  struct Case {
    const char* title;
    const char* field;
  };
  const Case cases[] = {
      {"Prof.Dr.", "Gostergeprof"},
      {"Prof.", "Gostergeprof"},
      {"Doç.Dr.", "Gostergedoc"},
      {"Doç.", "Gostergedoc"},
      {"Dr.Öğr.Üy.", "GostergeYrdDoc"},
      {"Dr. Öğr. Üyesi", "GostergeYrdDoc"},
      {"Yrd.Doç.Dr.", "GostergeYrdDoc"},
      {"Öğr.Gör.", "Gostergeogrgor"},
      {"öğr.gör.", "Gostergeogrgor"},
      {"Okutman", "Gostergeokutman"},
      {"Dr.", "Gostergedoc"},
      {"Arş.Gör.", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(LessonIndicatorField(c.title), c.field);
  }
}

// The computation reads the first letter as stored, the initial loads' check
// in capitals; today's assistant professor is no lecturer either way.
TEST(AcademicTitles, SummerSchoolExtraHoursByFirstLetter) {
  struct Case {
    const char* title;
    bool asStored;
    bool inCapitals;
  };
  const Case cases[] = {
      {"Öğr.Gör.", true, true},     {"Okutman", true, true},   {"öğr.gör.", false, true},  {"okutman", false, true},
      {"Dr.Öğr.Üy.", false, false}, {"Doç.Dr.", false, false}, {"Prof.Dr.", false, false}, {"", false, false},
  };
  // As stored, only a capital first letter passes, so the lower-case spellings fail. In capitals
  // they pass. The empty title and every other title fail in both modes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(TakesSummerSchoolExtraHours(c.title, TitleLetter::AsStored), c.asStored);
    EXPECT_EQ(TakesSummerSchoolExtraHours(c.title, TitleLetter::InCapitals), c.inCapitals);
  }
}

}  // namespace
}  // namespace core
