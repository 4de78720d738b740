/*
 * Tests that signatory names are parsed from a text file and that the institution presets fill a
 * Record for a unit code. SignatoryListsOf splits text into three lists at keyword lines, and
 * ReadSignatoryFile does the same for a Windows-1254 file in a folder. ApplyInstitutionPresets
 * merges those lists with a unit's built-in people and writes the unit's codes into the Record,
 * and FacultyNameAfterLeaving and FacultyNameOfUnit settle the faculty text.
 */
#include "core/signatories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/check_digits.h"
#include "core/lecturer_register.h"
#include "core/program_home.h"
#include "core/record.h"
#include "support/codepage.h"
#include "test_folder.h"

namespace core {
namespace {

using Names = std::vector<std::string>;

// The cases show the parsing rules: keywords match in any letter case, text before the first
// keyword is dropped, and both CRLF and LF end lines. Names are trimmed of blanks and tabs but
// keep inner spacing, as in "Tuncay EROL(Şef)". A missing section leaves only its own list empty.
TEST(SignatoryFile, SectionsFoundByKeywordAndNamesTrimmed) {
  struct Case {
    const char* what;
    std::string text;
    Names authorities, secretaries, accounting;
  };
  // The default file text is kept in Windows-1254, so it is converted before parsing; its names
  // are the same ones the FBE presets return further down.
  const std::vector<Case> cases = {
      {"the file of a new home", support::Cp1254ToUtf8(DefaultSignatoryFileText()),
       {"Prof. Dr. Nevin ARICAN (Müdür)", "Prof. Dr. Kadir ÖNEL (Rektör)"},
       {"Sevgi KALKAN (Enstitü Sekreteri)"},
       {"Tuncay EROL(Şef)", "Cemal UYSAL (Memur)"}},
      {"keywords in capitals, names with blanks around them, LF line ends",
       "HARCAMA YETKİLİLERİ\n  Prof. A (Dekan)  \n\tProf. B (Rektör)\nFAKÜLTE SEKRETERİ:\nC D \nMUHASEBE:\nE F\nG H\n",
       {"Prof. A (Dekan)", "Prof. B (Rektör)"},
       {"C D"},
       {"E F", "G H"}},
      {"lines before the first keyword are skipped",
       "Bu dosya yetkilileri tutar\r\n\r\nHarcama:\r\nA\r\nB\r\nFakülte:\r\nC\r\nMuhasebe:\r\nD\r\nE\r\n",
       {"A", "B"},
       {"C"},
       {"D", "E"}},
      // A missing section once swallowed the rest of the file.
      {"no spending section", "Fakülte sekreteri:\nC\nMuhasebe yetkilileri:\nD\nE\n", {}, {"C"}, {"D", "E"}},
      {"no secretary section", "Harcama:\nA\nB\nMuhasebe:\nD\nE\n", {"A", "B"}, {}, {"D", "E"}},
      {"a name given twice is listed once", "Harcama:\nA\nA\nFakülte:\nC\nMuhasebe:\nD\nD\n", {"A"}, {"C"}, {"D"}},
      {"a blank name line adds nothing", "Harcama:\nA\n   \nFakülte:\n\nMuhasebe:\nD\nE\n", {"A"}, {}, {"D", "E"}},
      // The secretary's own title holds "Fakülte": only the keyword line counts.
      {"a name holding a later keyword",
       "Harcama:\nA\nB\nFakülte sekreteri:\nMurat YAZGAN (Fakülte Sekreteri)\nMuhasebe:\nD\nE\n",
       {"A", "B"},
       {"Murat YAZGAN (Fakülte Sekreteri)"},
       {"D", "E"}},
      {"the file ends inside a section", "Harcama:\nA\nB\nFakülte:\nC\nMuhasebe:\nD", {"A", "B"}, {"C"}, {"D"}},
      {"an empty file", "", {}, {}, {}},
  };
  // SCOPED_TRACE tags each failure with the case's description, since every case shares the same
  // three checks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SignatoryLists lists = SignatoryListsOf(c.text);
    EXPECT_EQ(lists.spendingAuthorities, c.authorities);
    EXPECT_EQ(lists.secretaries, c.secretaries);
    EXPECT_EQ(lists.accountingOfficials, c.accounting);
  }
}

TEST(SignatoryFile, ReadFromTheWorkingFolderInItsEncoding) {
  test_folder::TempFolder folder("borvek-signatories");
  // A folder without the file yields empty lists rather than an error.
  EXPECT_TRUE(ReadSignatoryFile(folder.path().string()).spendingAuthorities.empty());
  // Written as the program writes it: Windows-1254, under a lower-case name.
  test_folder::WriteFile(folder.path() / "yetkililer.txt",
                         support::Utf8ToCp1254("Harcama:\r\nProf. Dr. Şükrü IŞIK\r\nB\r\nFakülte:\r\nÇ\r\nMuhasebe:\r\nĞ\r\nÜ\r\n"));
  const SignatoryLists lists = ReadSignatoryFile(folder.path().string());
  EXPECT_EQ(lists.spendingAuthorities, (Names{"Prof. Dr. Şükrü IŞIK", "B"}));
  EXPECT_EQ(lists.secretaries, (Names{"Ç"}));
  EXPECT_EQ(lists.accountingOfficials, (Names{"Ğ", "Ü"}));
}

// The faculty name given here is not any unit's preset, so the tests can see whether a preset
// replaces it or leaves it.
Record Stored(const char* authority, const char* secretary, const char* accounting) {
  return Record{{"Itaamiri", authority}, {"Fakultesekreteri", secretary}, {"Tahakkuksefi", accounting},
                {"Fakulteadi", "Mühendislik Fakültesi"}};
}

// With no lists from the file, unit FBE supplies its own people and codes. The empty authority and
// the unknown "Kimse (Memur)" both become the first name of their list.
TEST(InstitutionPresets, WithoutAFileTheUnitsOwnPeopleAndCodes) {
  Record a = Stored("", "", "Kimse (Memur)");
  const SignatoryLists lists = ApplyInstitutionPresets({}, "FBE", a);
  EXPECT_EQ(lists.spendingAuthorities, (Names{"Prof. Dr. Nevin ARICAN (Müdür)", "Prof. Dr. Kadir ÖNEL (Rektör)"}));
  EXPECT_EQ(lists.secretaries, (Names{"Sevgi KALKAN (Enstitü Sekreteri)"}));
  EXPECT_EQ(lists.accountingOfficials, (Names{"Tuncay EROL(Şef)", "Cemal UYSAL (Memur)"}));
  EXPECT_EQ(a.Get("Harcamabirimininkodu"), "400");
  EXPECT_EQ(a.Get("Fakulteadi"), "Ror Izizirovi Varozizod");
  EXPECT_EQ(a.Get("Muhasebebirimininadi"), "KAVÜ SGDB");
  EXPECT_EQ(a.Get("Bankaadi"), "T. İş Bankası");
  EXPECT_EQ(a.Get("Bankasubeadi"), "KAVÜ Şb.");
  // A name in neither list becomes the list's first.
  EXPECT_EQ(a.Get("Itaamiri"), "Prof. Dr. Nevin ARICAN (Müdür)");
  EXPECT_EQ(a.Get("Tahakkuksefi"), "Tuncay EROL(Şef)");
}

// Unit codes are matched in any letter case. Exact code values vary, so only their forms are
// checked: a 5-digit accounting code, a 26-character IBAN of "TR" plus digits that passes
// IbanCheckDigitsHold, and a branch account with a dash at index 4.
TEST(InstitutionPresets, CodesHaveTheirFormsAndTheIbanAgreesWithTheBranchAccount) {
  struct Case {
    const char* unit;
    const char* spendingUnit;
    std::size_t branchAccountLength;
    const char* faculty;
  };
  const Case cases[] = {{"mmf", "445", 13, "Mühendislik Mimarlık Fakültesi"},
                        {"fbe", "400", 12, "Ror Izizirovi Varozizod"},
                        {"FEF", "432", 12, "Fen Edebiyat Fakültesi"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    Record a = Stored("", "", "");
    ApplyInstitutionPresets({}, c.unit, a);
    EXPECT_EQ(a.Get("Harcamabirimininkodu"), c.spendingUnit);
    EXPECT_EQ(a.Get("Fakulteadi"), c.faculty);
    const std::string& code = a.Get("Muhasebebirimininkodu");
    EXPECT_EQ(code.size(), 5u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    const std::string& iban = a.Get("Banno");
    ASSERT_EQ(iban.size(), 26u);
    EXPECT_EQ(iban.substr(0, 2), "TR");
    EXPECT_EQ(iban.find_first_not_of("0123456789", 2), std::string::npos);
    // The bank file's header carries it: the bank refuses one whose check digits fail.
    EXPECT_TRUE(IbanCheckDigitsHold(iban)) << iban;
    const std::string& branchAccount = a.Get("Bankasubekodu");
    EXPECT_EQ(branchAccount.size(), c.branchAccountLength);
    EXPECT_EQ(branchAccount.find('-'), 4u);
    // Only the 12-character accounts are compared with DeriveBankano; mmf's 13-character account
    // is held to its length and dash alone.
    if (c.branchAccountLength == 12) {
      EXPECT_EQ(DeriveBankano(iban), branchAccount);
    }
  }
  // Another unit gets no presets: its codes are "0" and its faculty stays.
  Record other = Stored("A", "B", "C");
  const SignatoryLists lists = ApplyInstitutionPresets({}, "xyz", other);
  EXPECT_TRUE(lists.spendingAuthorities.empty());
  for (const char* field : {"Muhasebebirimininkodu", "Harcamabirimininkodu", "Banno", "Bankasubekodu"}) {
    EXPECT_EQ(other.Get(field), "0") << field;
  }
  EXPECT_EQ(other.Get("Fakulteadi"), "Mühendislik Fakültesi");
  // With empty lists the stored names stay.
  EXPECT_EQ(other.Get("Itaamiri"), "A");
  EXPECT_EQ(other.Get("Tahakkuksefi"), "C");
}

// A non-empty list from the file is used as it is, while each empty one takes the unit's preset.
// Stored names that appear in the resulting lists are kept unchanged.
TEST(InstitutionPresets, TheFilesNamesComeFirstAndEachEmptyListGetsItsPreset) {
  SignatoryLists file;
  file.spendingAuthorities = {"Prof. X (Müdür)"};
  Record a = Stored("Prof. X (Müdür)", "Sevgi KALKAN (Enstitü Sekreteri)", "Cemal UYSAL (Memur)");
  const SignatoryLists lists = ApplyInstitutionPresets(file, "fbe", a);
  EXPECT_EQ(lists.spendingAuthorities, (Names{"Prof. X (Müdür)"}));
  // Once only the secretary list decided for this unit; now every empty list
  // offers the unit's people, so a stored accounting official stays valid.
  EXPECT_EQ(lists.secretaries, (Names{"Sevgi KALKAN (Enstitü Sekreteri)"}));
  EXPECT_EQ(lists.accountingOfficials, (Names{"Tuncay EROL(Şef)", "Cemal UYSAL (Memur)"}));
  EXPECT_EQ(a.Get("Itaamiri"), "Prof. X (Müdür)");
  EXPECT_EQ(a.Get("Fakultesekreteri"), "Sevgi KALKAN (Enstitü Sekreteri)");
  EXPECT_EQ(a.Get("Tahakkuksefi"), "Cemal UYSAL (Memur)");
}

// A faculty text that is empty or is no unit's preset becomes the unit's own name. One that is
// another unit's preset, or any text under an unknown unit, gives a false result, meaning no
// change. FacultyNameOfUnit returns an empty string for an unknown unit.
TEST(InstitutionPresets, AFacultyTextThatIsNoPresetBecomesTheUnitsOwn) {
  EXPECT_EQ(FacultyNameAfterLeaving("Mühendislik Fakültesi", "FBE"), "Ror Izizirovi Varozizod");
  EXPECT_EQ(FacultyNameAfterLeaving("", "fef"), "Fen Edebiyat Fakültesi");
  EXPECT_FALSE(FacultyNameAfterLeaving("Fen Edebiyat Fakültesi", "FBE"));
  EXPECT_FALSE(FacultyNameAfterLeaving("Başka", "xyz"));
  EXPECT_EQ(FacultyNameOfUnit("MMF"), "Mühendislik Mimarlık Fakültesi");
  EXPECT_EQ(FacultyNameOfUnit("xyz"), "");
}

}  // namespace
}  // namespace core
