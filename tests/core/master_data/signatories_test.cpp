#include "core/master_data/signatories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/check_digits.h"
#include "core/tables/lecturer_register.h"
#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/master_data/signatory_check.h"
#include "support/codepage.h"
#include "core/test_folder.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(SignatoryFile, SectionsFoundByKeywordAndNamesTrimmed) {
  struct Case {
    const char* what;
    std::string text;
    Names authorities, secretaries, accounting;
    Names tooLong = {};
  };
  const std::vector<Case> cases = {
      {"the file of a new home",
       support::Cp1254ToUtf8(DefaultSignatoryFileText()),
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
      // The master data keeps 40 characters of a name: a longer one would be
      // stored cut, and then stand nowhere in the file it was chosen from.
      {"a name longer than the master data holds is left out",
       "Harcama:\nProf. Dr. Abdurrahman KARAOSMANOĞLU (Dekan V.)\nProf. Dr. Abdurrahman KARAOSMANOĞLU (De)\n"
       "Fakülte:\nC\nMuhasebe:\nD\nE\n",
       {"Prof. Dr. Abdurrahman KARAOSMANOĞLU (De)"},
       {"C"},
       {"D", "E"},
       {"Prof. Dr. Abdurrahman KARAOSMANOĞLU (Dekan V.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SignatoryLists lists = SignatoryListsOf(c.text);
    EXPECT_EQ(lists.spendingAuthorities, c.authorities);
    EXPECT_EQ(lists.secretaries, c.secretaries);
    EXPECT_EQ(lists.accountingOfficials, c.accounting);
    EXPECT_EQ(lists.tooLong, c.tooLong);
  }
}

TEST(SignatoryFile, NamesAreBoundByTheWidthTheMasterDataKeeps) {
  const store::TableDef def = AnaveriTableDef();
  for (const char* field : {"Itaamiri", "Fakultesekreteri", "Tahakkuksefi"}) {
    SCOPED_TRACE(field);
    const auto it =
        std::find_if(def.fields.begin(), def.fields.end(), [&](const store::FieldDef& f) { return f.name == field; });
    ASSERT_NE(it, def.fields.end());
    EXPECT_EQ(static_cast<std::size_t>(it->width), kSignatoryNameWidth);
  }
}

// A file no clerk writes (a name line of megabytes) is refused by its size,
// with the reason, and gives no names; a name too long to keep is said once.
TEST(SignatoryFile, AFileOrANameNoRealOneReachesIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> write;
    std::string messageStart;
    Names authorities;
  };
  const std::string longName(100, 'A');
  const std::vector<Case> cases = {
      {"one byte over the limit",
       [](const fs::path& file) {
         test_folder::WriteFile(file, "Harcama:\n" + std::string(kClerkTextFileLimit, 'A') + "\n");
       },
       "yetkililer.txt dosyası okunmadı: 64 kilobayttan büyük.",
       {}},
      {"a name line of 100 MB",
       [](const fs::path& file) {
         test_folder::WriteFile(file, "Harcama:\nProf. B\n");
         // Sparse: the test needs no 100 MB of disk, the reader would have read them.
         fs::resize_file(file, 100u * 1024 * 1024);
       },
       "yetkililer.txt dosyası okunmadı: 64 kilobayttan büyük.",
       {}},
      {"a 100-character name in a small file",
       [&](const fs::path& file) { test_folder::WriteFile(file, "Harcama:\n" + longName + "\nProf. B\n"); },
       "yetkililer.txt dosyasındaki şu adlar 40 harften uzun olduğu için listeye alınmadı",
       {"Prof. B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_folder::TempFolder folder("borvek-signatories");
    c.write(folder.path() / "yetkililer.txt");
    ScopedScriptedMessageBox box;
    const SignatoryLists lists = ReadSignatoryFile(folder.path().string());
    EXPECT_EQ(lists.spendingAuthorities, c.authorities);
    ASSERT_EQ(box->Shown().size(), 1u);
    const std::string& message = box->Shown()[0].message;
    EXPECT_EQ(message.rfind((folder.path() / c.messageStart).string(), 0), 0u) << message;
    EXPECT_EQ(box->Shown()[0].title, "UYARI:");
    EXPECT_LT(message.size(), 1000u);
  }
}

// A file no editor of text makes, or that gives no name at all, is said to be
// so (as the holiday file's unread dates are) instead of leaving the lists
// empty without a word; the computation's check refuses it with the reason.
TEST(SignatoryFile, AFileThatCannotBeReadIsSaidToBeSo) {
  const std::string defaultText = support::Cp1254ToUtf8(DefaultSignatoryFileText());
  std::string utf16WithoutMark;
  for (char16_t unit : support::Utf8ToWideText(defaultText)) {
    utf16WithoutMark += static_cast<char>(unit & 0xFF);
    utf16WithoutMark += static_cast<char>(unit >> 8);
  }
  const std::string notText = " dosyası okunamadı: bir metin dosyası değil ya da işaretsiz UTF-16 ile kaydedilmiş.";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string said;  // after the path
  };
  const std::vector<Case> cases = {
      {"UTF-16 saved without its mark", [&](const fs::path& f) { test_folder::WriteFile(f, utf16WithoutMark); },
       notText},
      {"a picture saved under its name",
       [](const fs::path& f) { test_folder::WriteFile(f, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)); }, notText},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, " bir klasör; bu adda bir dosya olmalıdır."},
      {"a text without any of the three sections",
       [](const fs::path& f) { test_folder::WriteFile(f, "Ali\r\nVeli\r\n"); },
       " dosyasında hiç yetkili adı okunamadı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_folder::TempFolder folder("borvek-signatories");
    const fs::path file = folder.path() / "yetkililer.txt";
    c.make(file);
    ScopedScriptedMessageBox box;
    const SignatoryLists lists = ReadSignatoryFile(folder.path().string());
    EXPECT_TRUE(lists.spendingAuthorities.empty() && lists.secretaries.empty() && lists.accountingOfficials.empty());
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].title, "UYARI:");
    EXPECT_EQ(box->Shown()[0].message.rfind(file.string() + c.said, 0), 0u) << box->Shown()[0].message;
    EXPECT_TRUE(box->Shown()[0].message.ends_with("Yetkili listeleri bu dosyadan doldurulmadı."));
  }
  // The same bytes are read whole once saved as the program writes them.
  test_folder::TempFolder folder("borvek-signatories");
  test_folder::WriteFile(folder.path() / "yetkililer.txt", DefaultSignatoryFileText());
  ScopedScriptedMessageBox box;
  EXPECT_EQ(ReadSignatoryFile(folder.path().string()).secretaries, (Names{"Sevgi KALKAN (Enstitü Sekreteri)"}));
  EXPECT_TRUE(box->Shown().empty());
}

// The computation's check reads the same file: a file too large is refused
// with the reason, and a name missing from it is said whole, however long the
// folder, the names and so the message.
TEST(SignatoryCheck, ATooLargeFileIsRefusedAndTheMissingNamesMessageIsWhole) {
  test_folder::TempFolder base("borvek-signatory-check");
  // Longer than any working folder, so the message runs past 255 characters.
  const fs::path folder = base.path() / "fakulte-ek-ders-tahakkuklari-2024-bahar-donemi-butun-aylar";
  fs::create_directories(folder);
  const Record master{{"Itaamiri", "Prof. Dr. Abdurrahman KARAOSMANOĞLU (De)"},
                      {"Fakultesekreteri", "Mehmet Ali SÜLEYMANOĞLU (Enstitü Sekr.)"},
                      {"Tahakkuksefi", "Ayşegül KAHRAMANMARAŞLI (Tahakkuk Şefi)"}};
  ScopedScriptedMessageBox box;
  test_folder::WriteFile(folder / "Yetkililer.txt", "Harcama:\nProf. B\n");
  EXPECT_EQ(CheckHesaplaFiles(folder.string(), master), 1);
  ASSERT_EQ(box->Shown().size(), 1u);
  EXPECT_TRUE(box->Shown()[0].message.ends_with((folder / "Yetkililer.txt").string() + " dosyasında bulunamadı"))
      << box->Shown()[0].message;
  EXPECT_EQ(box->Shown()[0].message.rfind(master.Get("Itaamiri") + " veya \r\r", 0), 0u);

  box->Clear();
  fs::resize_file(folder / "Yetkililer.txt", 100u * 1024 * 1024);
  EXPECT_EQ(CheckHesaplaFiles(folder.string(), master), 1);
  ASSERT_EQ(box->Shown().size(), 1u);
  EXPECT_EQ(box->Shown()[0].title, "HATA:");
  EXPECT_EQ(box->Shown()[0].message.rfind((folder / "Yetkililer.txt").string() + " dosyası okunmadı: ", 0), 0u)
      << box->Shown()[0].message;
}

TEST(SignatoryFile, ReadFromTheWorkingFolderInItsEncoding) {
  test_folder::TempFolder folder("borvek-signatories");
  EXPECT_TRUE(ReadSignatoryFile(folder.path().string()).spendingAuthorities.empty());
  // Written as the program writes it: Windows-1254, under a lower-case name.
  test_folder::WriteFile(
      folder.path() / "yetkililer.txt",
      support::Utf8ToCp1254("Harcama:\r\nProf. Dr. Şükrü IŞIK\r\nB\r\nFakülte:\r\nÇ\r\nMuhasebe:\r\nĞ\r\nÜ\r\n"));
  const SignatoryLists lists = ReadSignatoryFile(folder.path().string());
  EXPECT_EQ(lists.spendingAuthorities, (Names{"Prof. Dr. Şükrü IŞIK", "B"}));
  EXPECT_EQ(lists.secretaries, (Names{"Ç"}));
  EXPECT_EQ(lists.accountingOfficials, (Names{"Ğ", "Ü"}));
}

Record Stored(const char* authority, const char* secretary, const char* accounting) {
  return Record{{"Itaamiri", authority},
                {"Fakultesekreteri", secretary},
                {"Tahakkuksefi", accounting},
                {"Fakulteadi", "Mühendislik Fakültesi"}};
}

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
