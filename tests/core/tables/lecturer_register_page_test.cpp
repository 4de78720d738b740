// The register page's rules: keys and pasted text in the grid, the two menus,
// the search, delete, the import question and the printout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/tables/lecturer_register.h"
#include "core/base/message_box.h"
#include "core/base/text_routines.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/base/text_routines.h"
#include "store/table.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"

namespace core {
namespace {

// Builds a printable key typed into a column with data entry open. Other flags keep their
// defaults, so each case sets only what it tests.
GridKeyInput Typed(int column, std::string text) {
  GridKeyInput input;
  input.dataEntryOpen = true;
  input.column = column;
  input.text = std::move(text);
  return input;
}

// A non-printing key with empty text. Column 3 is the default because it takes typed keys, so only
// the general rules decide.
GridKeyInput Key(GridKeyKind kind, int column = 3) {
  GridKeyInput input = Typed(column, "");
  input.kind = kind;
  return input;
}

// These rules apply before any column's own characters. With data entry closed, every key is
// dropped and the message is asked for, Escape included. Escape cancels the edit. Enter or "-"
// starts a new row at column 0 unless a row is already new. Without a staff number, only column 0
// and the clipboard keys get through, and anything else is dropped and sent to column 0.
TEST(RegisterGridKeys, RulesBeforeTheColumnsOwnCharacters) {
  struct Case {
    const char* what;
    GridKeyInput input;
    bool dropped;
    bool cancel = false;
    bool newRow = false;
    bool toColumn0 = false;
    bool message = false;
  };
  GridKeyInput closed = Typed(3, "a");
  closed.dataEntryOpen = false;
  GridKeyInput closedEscape = Key(GridKeyKind::Escape);
  closedEscape.dataEntryOpen = false;
  GridKeyInput enterWhileInserting = Key(GridKeyKind::Enter);
  enterWhileInserting.inserting = true;
  GridKeyInput noStaffNumber = Typed(3, "a");
  noStaffNumber.staffNumberEmpty = true;
  GridKeyInput noStaffNumberBackspace = Key(GridKeyKind::Backspace, 4);
  noStaffNumberBackspace.staffNumberEmpty = true;
  GridKeyInput staffNumberTyped = Typed(0, "1");
  staffNumberTyped.staffNumberEmpty = true;
  GridKeyInput pasteWithoutStaffNumber = Key(GridKeyKind::ControlLetter, 5);
  pasteWithoutStaffNumber.staffNumberEmpty = true;
  // Flags a case leaves out default to false, so a case with only a drop value expects no other
  // effect.
  const Case cases[] = {
      {"any key with data entry closed", closed, true, false, false, false, true},
      {"even Escape with data entry closed", closedEscape, true, false, false, false, true},
      {"Escape gives up the row", Key(GridKeyKind::Escape), true, true},
      {"Enter adds a row", Key(GridKeyKind::Enter), true, false, true, true},
      {"\"-\" adds a row", Typed(8, "-"), true, false, true, true},
      {"Enter while a row is new", enterWhileInserting, true},
      {"the clipboard keys pass", Key(GridKeyKind::ControlLetter), false},
      {"the clipboard keys pass without a staff number", pasteWithoutStaffNumber, false},
      {"another control key", Key(GridKeyKind::Other), true},
      {"a key before the staff number", noStaffNumber, true, false, false, true},
      {"Backspace before the staff number", noStaffNumberBackspace, true, false, false, true},
      {"the staff number itself", staffNumberTyped, false},
      {"%", Typed(3, "%"), true},
      {"'", Typed(4, "'"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GridKeyResult r = FilterLecturerGridKey(c.input);
    EXPECT_EQ(r.dropped, c.dropped);
    EXPECT_EQ(r.cancelEdit, c.cancel);
    EXPECT_EQ(r.newRow, c.newRow);
    EXPECT_EQ(r.toColumn0, c.toColumn0);
    EXPECT_EQ(r.showDataEntryMessage, c.message);
  }
}

TEST(RegisterGridKeys, EachColumnTakesItsOwnCharactersInCapitals) {
  // Key classes across the nine columns (and one beyond); "" = dropped,
  // otherwise what goes on.
  const std::vector<std::string> keys = {"5", "a", "i", "ı", "ş", "ü", " ", ".", "(", ")", "t", "r", "x", "é", "*"};
  // Letters are upper-cased by Turkish rules, so i becomes İ and ı becomes I. é and * are dropped
  // in every column, and each column keeps only its own set, such as digits and "." for the start
  // date.
  const std::vector<std::vector<std::string>> expected = {
      // 0 staff number: digits and letters
      {"5", "A", "İ", "I", "Ş", "Ü", "", "", "", "", "T", "R", "X", "", ""},
      // 1 identity number: digits
      {"5", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
      // 2 title: nothing
      {"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
      // 3 first name: letters, blank, "."
      {"", "A", "İ", "I", "Ş", "Ü", " ", ".", "", "", "T", "R", "X", "", ""},
      // 4 surname: letters, blank, "(", ")"
      {"", "A", "İ", "I", "Ş", "Ü", " ", "", "(", ")", "T", "R", "X", "", ""},
      // 5 IBAN: digits, "T", "R"
      {"5", "", "", "", "", "", "", "", "", "", "T", "R", "", "", ""},
      // 6 branch-account: digits (its "-" starts a new row before)
      {"5", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
      // 7 origin: nothing
      {"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
      // 8 start date: digits and "."
      {"5", "", "", "", "", "", "", ".", "", "", "", "", "", "", ""},
      // 9 no such column
      {"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
  };
  for (int column = 0; column < static_cast<int>(expected.size()); ++column) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      SCOPED_TRACE("column " + std::to_string(column) + " key \"" + keys[k] + "\"");
      const GridKeyResult r = FilterLecturerGridKey(Typed(column, keys[k]));
      const std::string& want = expected[static_cast<std::size_t>(column)][k];
      EXPECT_EQ(r.dropped, want.empty());
      if (!want.empty()) {
        EXPECT_EQ(r.text, want);
      }
    }
    SCOPED_TRACE("column " + std::to_string(column) + " Backspace and Delete");
    // Backspace and Delete pass in every column that takes typed keys. They are dropped in the
    // title and origin columns and past the last column.
    const bool takesKeys = column != 2 && column != 7 && column != 9;
    EXPECT_EQ(FilterLecturerGridKey(Key(GridKeyKind::Backspace, column)).dropped, !takesKeys);
    EXPECT_EQ(FilterLecturerGridKey(Key(GridKeyKind::Delete, column)).dropped, !takesKeys);
  }
}

TEST(RegisterGridKeys, PastedTextPassesAsTypedKeysAndTheFieldsWidth) {
  const std::vector<ListColumn> columns = RegisterColumns();
  ASSERT_EQ(columns.size(), 9u);
  struct Case {
    int column;
    const char* text;
    const char* kept;  // after the filter and the field's width
  };
  // The filter runs first, then the cut to the field's width. "ab12345" becomes "AB12345" and is
  // cut to the staff number's 5 characters, giving "AB123". Three 6-letter words with blanks keep
  // 20 characters, so the fourth word is lost. The IBAN and the date lose their blanks and
  // slashes, and % and ' are removed from a name.
  const Case cases[] = {
      {1, "123 456-78950x9", "12345678950"},
      {4, "öztürk (ali)", "ÖZTÜRK (ALİ)"},
      {0, "ab12345", "AB123"},
      {3, "çğıöşü çğıöşü çğıöşü çğıöşü", "ÇĞIÖŞÜ ÇĞIÖŞÜ ÇĞIÖŞÜ"},
      {3, "a%b'c", "ABC"},
      {5, "tr 12 3400", "TR123400"},
      {8, "01/09/2010", "01092010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ListColumn& column = columns[static_cast<std::size_t>(c.column)];
    EXPECT_EQ(CutText(FilterText(column.keyFilter, c.text), static_cast<std::size_t>(column.width)), c.kept);
  }
  // Titles and origins come from their menus; the branch-account number from the IBAN.
  for (int column : {kTitleColumn, kBranchAccountColumn, kOriginColumn}) {
    EXPECT_TRUE(columns[static_cast<std::size_t>(column)].readOnly) << column;
  }
  EXPECT_FALSE(columns[kIbanColumn].readOnly);
  // The register's captions are its own: "Sicil no" here, while the lecturer grid says "Sicil No".
  EXPECT_EQ(columns[0].caption, "Sicil no");
  EXPECT_EQ(columns[6].caption, "Şube no-Hesap no");
  EXPECT_EQ(columns[8].caption, "İşe başlama Tarihi");
  EXPECT_EQ(columns[0].width, 5);
  EXPECT_EQ(columns[5].width, 26);
}

// MarkedMenuItem gives the index of the item whose value matches the current text, or -1 when none
// does. A bare "Dr." therefore matches nothing, even though "Dr.Öğr.Üy." begins with it.
TEST(RegisterMenus, TitlesAndOriginsWithTheCurrentOneMarked) {
  const auto titles = TitleMenuItems();
  ASSERT_EQ(titles.size(), 8u);
  // Today's assistant professor, in the form the register's width holds, and
  // the abolished title for the registers of earlier years.
  EXPECT_EQ(titles[4].caption, "Dr.Öğr.Üy.");
  EXPECT_EQ(titles[4].value, "Dr.Öğr.Üy.");
  EXPECT_EQ(titles[5].value, "Yrd.Doç.Dr.");
  EXPECT_EQ(MarkedMenuItem(titles, "Öğr.Gör."), 6);
  EXPECT_EQ(MarkedMenuItem(titles, "Dr.Öğr.Üy."), 4);
  EXPECT_EQ(MarkedMenuItem(titles, "Dr."), -1);

  const auto origins = OriginMenuItems();
  ASSERT_EQ(origins.size(), 5u);
  // A caption is the code, padding and an explanation, trailing blanks included. The value holds
  // the bare code, as origins[2] shows.
  EXPECT_EQ(origins[0].caption, "Fi      :Fakülte içinden ");
  EXPECT_EQ(origins[1].caption, "ÜdF   :Üniversitenin diğer Fakültelerinden");
  EXPECT_EQ(origins[3].caption, "ŞddÜ :Şehir dışı diğer Üniversitelerden ");
  EXPECT_EQ(origins[4].caption, "D       :Dışarıdan");
  EXPECT_EQ(origins[2].value, "ŞidÜ");
  EXPECT_EQ(MarkedMenuItem(origins, "ŞddÜ"), 3);
  EXPECT_EQ(MarkedMenuItem(origins, ""), -1);
}

// The key is trimmed of blanks, tabs and line ends, upper-cased by Turkish rules (i to İ) and cut
// to 25 characters, so 30 a's become 25 A's.
TEST(RegisterSearch, KeyInCapitalsCutTo25) {
  EXPECT_EQ(SurnameSearchKey("  öztürk "), "ÖZTÜRK");
  EXPECT_EQ(SurnameSearchKey("\töztürk\r\n"), "ÖZTÜRK");  // pasted with its line end
  EXPECT_EQ(SurnameSearchKey("ilgaz"), "İLGAZ");
  EXPECT_EQ(SurnameSearchKey(std::string(30, 'a')), std::string(25, 'A'));
}

// A passing ">" or an empty Kontrol leaves the row black, and a HATA: verdict turns it red. The
// current row's colour is a fixed light blue.
TEST(RegisterColours, FailedRowsInRed) {
  EXPECT_EQ(LecturerRowTextColour(">"), (Rgb{0, 0, 0}));
  EXPECT_EQ(LecturerRowTextColour(""), (Rgb{0, 0, 0}));
  EXPECT_EQ(LecturerRowTextColour("HATA:Sicil"), (Rgb{255, 0, 0}));
  EXPECT_EQ(kCurrentLecturerRow, (Rgb{211, 228, 248}));
}

// Each test gets a fresh register file in its own temporary folder with two rows: one that passed
// the check (">") and one that failed. The table is opened in Soyadi order, so KARADENİZLİOĞLU
// comes before ÖZ.
class RegisterFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_ / "hocalar.mdb";
    table_fixture::Fill(path_, HocalarTableDef(),
                        {Record{{"Sicilno", "20002"},
                                {"Unvani", "Prof.Dr."},
                                {"Adi", "MEHMET ALİ"},
                                {"Soyadi", "KARADENİZLİOĞLU"},
                                {"Neredengeliyor", "ŞddÜ"},
                                {"Kontrol", ">"}},
                         Record{{"Sicilno", "10001"},
                                {"Unvani", "Yrd.Doç.Dr."},
                                {"Adi", "AY"},
                                {"Soyadi", "ÖZ"},
                                {"Neredengeliyor", "Fi"},
                                {"Kontrol", "HATA:Kimlik no"}}});
    table_ = table_fixture::OpenTable(path_, "Hocalar", "Soyadi");
  }
  test_folder::TempFolder folder_{"borvek-register"};
  std::string path_;
  std::unique_ptr<store::Table> table_;
};

TEST_F(RegisterFileTest, PrintoutHasTheHeadingAndFixedColumns) {
  // Starting on the last row lets the test see that printing walks every row and then puts the
  // cursor back.
  table_->Last();
  const std::vector<std::string> expected = {
      "",
      "ÖĞRETİM ELEMANLARI:",
      "-----------------------------",
      // "MEHMET ALİ" is 10 characters, "KARADENİZLİOĞLU" 15: both fill their columns.
      "20002 Prof.Dr.    MEHMET ALİ KARADENİZLİOĞLU ŞddÜ ",
      "10001 Yrd.Doç.Dr. AY         ÖZ              Fi   HATA:Kimlik no",
  };
  EXPECT_EQ(LecturerPrintLines(*table_), expected);
  // The cursor is back on its row.
  EXPECT_EQ(table_->Text("Sicilno"), "10001");

  // This row is too long for its columns. The 7-digit staff number is cut to 5, ABDURRAHMANCAN to
  // 10, and the 305-character Kontrol is cut so the whole line is 255 characters.
  Record longRow{{"Sicilno", "1234567"}, {"Unvani", "Öğr.Gör."},  {"Adi", "ABDURRAHMANCAN"},
                 {"Soyadi", "X"},        {"Neredengeliyor", "D"}, {"Kontrol", "HATA:" + std::string(300, 'x')}};
  const std::string line = LecturerPrintLine(longRow);
  EXPECT_EQ(line.rfind("12345 Öğr.Gör.    ABDURRAHMA X               D    HATA:xxx", 0), 0u);
  EXPECT_EQ(TextLength(line), 255u);
}

// LecturerPostRefusal checks the row being edited or appended. A staff number of 4 digits is
// refused with one text, and a number that another row holds with another. A row's own or new
// unique number is accepted.
TEST_F(RegisterFileTest, APostIsRefusedForAShortOrTakenStaffNumber) {
  table_->First();
  EXPECT_EQ(LecturerPostRefusal(*table_), std::nullopt);
  table_->Edit();
  table_->SetText("Sicilno", "1234");
  EXPECT_EQ(LecturerPostRefusal(*table_), "Sicilno yetersiz");
  table_->SetText("Sicilno", "10001");  // the other row's
  EXPECT_EQ(LecturerPostRefusal(*table_), "Sicilno hatalı veya bu sicilde başka kayıt var");
  table_->Cancel();
  // A new row with a number of its own may be stored; the same number may not.
  table_->Append();
  table_->SetText("Sicilno", "30003");
  EXPECT_EQ(LecturerPostRefusal(*table_), std::nullopt);
  table_->SetText("Sicilno", "20002");
  EXPECT_EQ(LecturerPostRefusal(*table_), "Sicilno hatalı veya bu sicilde başka kayıt var");
  // Every post of the register runs its check first.
  store::Listening checked(table_->BeforePost, [](store::Table& t) { CheckLecturerPost(t, false); });
  try {
    table_->Post();
    ADD_FAILURE() << "stored";
  } catch (const store::StoreError& refusal) {
    EXPECT_EQ(store::ErrorText(refusal), "Sicilno hatalı veya bu sicilde başka kayıt var");
  }
  EXPECT_EQ(table_->State(), store::TableState::Insert);
  table_->Cancel();
}

TEST_F(RegisterFileTest, AnEmptyRegisterPrintsTheHeadingOnly) {
  // An empty table prints only the blank line, the heading and its 29 dashes.
  const std::string empty = folder_ / "bos_hocalar.mdb";
  table_fixture::Fill(empty, HocalarTableDef(), {});
  auto table = table_fixture::OpenTable(empty, "Hocalar", "Soyadi");
  EXPECT_EQ(LecturerPrintLines(*table), (std::vector<std::string>{"", "ÖĞRETİM ELEMANLARI:", std::string(29, '-')}));
}

// The search text is read loosely: lower case and a leading blank still find the row. The first
// row whose surname begins with it becomes current. When nothing matches, the result is false and
// the cursor stays where it was.
TEST_F(RegisterFileTest, SurnameSearchFindsTheFirstBeginningWithIt) {
  EXPECT_TRUE(LocateSurname(*table_, "karad"));
  EXPECT_EQ(table_->Text("Sicilno"), "20002");
  EXPECT_TRUE(LocateSurname(*table_, " öz"));
  EXPECT_EQ(table_->Text("Sicilno"), "10001");
  EXPECT_FALSE(LocateSurname(*table_, "yok"));
  EXPECT_EQ(table_->Text("Sicilno"), "10001");
}

TEST_F(RegisterFileTest, DeleteAsksAndKeepsTheRowOnNoOrWhenTheFileRefuses) {
  {
    // Without open data entry, only the warning is shown: nothing is asked and nothing is deleted.
    ScopedScriptedMessageBox box;
    EXPECT_FALSE(DeleteCurrentLecturer(*table_, false));
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].message, "Değişiklik için veri girişini açmalısınız");
    EXPECT_EQ(table_->RecordCount(), 2);
  }
  table_->First();  // "KARADENİZLİOĞLU" before "ÖZ"
  {
    ScopedScriptedMessageBox box;
    // The queued "H" answers the question, which names the staff number, first name and surname.
    // The row is kept and the call reports false.
    box->QueueAnswer("H");
    EXPECT_FALSE(DeleteCurrentLecturer(*table_, true));
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].message, "20002 MEHMET ALİ KARADENİZLİOĞLU\n\rKayıtlardan silinecek, devam edeyim mi?");
    EXPECT_EQ(box->Shown()[0].layout.spec, "EvetHayırSoru2");
    EXPECT_EQ(table_->RecordCount(), 2);
  }
  {
    // A trigger that aborts every delete makes the database refuse. A second box titled HATA: then
    // names the staff number, and the row and the cursor stay.
    table_->GetDatabase()->Execute(
        "CREATE TRIGGER kalsin BEFORE DELETE ON Hocalar BEGIN SELECT RAISE(ABORT, 'kayıt korunuyor'); END");
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    EXPECT_FALSE(DeleteCurrentLecturer(*table_, true));
    ASSERT_EQ(box->Shown().size(), 2u);
    EXPECT_EQ(box->Shown()[1].title, "HATA:");
    EXPECT_EQ(box->Shown()[1].message.rfind("20002 silinemedi:\r", 0), 0u);
    EXPECT_EQ(table_->RecordCount(), 2);
    EXPECT_EQ(table_->Text("Sicilno"), "20002");
    table_->GetDatabase()->Execute("DROP TRIGGER kalsin");
  }
  {
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    EXPECT_TRUE(DeleteCurrentLecturer(*table_, true));
    EXPECT_EQ(table_->RecordCount(), 1);
    // Reopening the file shows that the delete reached the file, not only the open table.
    EXPECT_EQ(table_fixture::OpenTable(path_, "Hocalar", "Soyadi")->RecordCount(), 1);
  }
  {
    // A new row is given up, not deleted.
    table_->Append();
    table_->SetText("Sicilno", "3");
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    // A row that was never stored is cancelled rather than deleted. The table returns to Browse
    // and the count stays 1, yet the call reports true.
    EXPECT_TRUE(DeleteCurrentLecturer(*table_, true));
    EXPECT_EQ(table_->State(), store::TableState::Browse);
    EXPECT_EQ(table_->RecordCount(), 1);
  }
}

// The workbook's path is returned only after a yes. Closed data entry, a folder without a workbook
// or a no answer each show a message and return empty text.
TEST(RegisterImport, AsksForTheWorkbookFoundInTheWorkingFolder) {
  test_folder::TempFolder folder("borvek-import");
  {
    ScopedScriptedMessageBox box;
    EXPECT_EQ(ConfirmLecturerImport(folder.path().string(), false), "");
    EXPECT_EQ(box->Shown().at(0).message, "Değişiklik için veri girişini açmalısınız");
  }
  {
    ScopedScriptedMessageBox box;
    EXPECT_EQ(ConfirmLecturerImport(folder.path().string(), true), "");
    EXPECT_EQ(box->Shown().at(0).message, "VRÜBS Excel dosyası bulunamadı\r\rDosyadan bilgi okunmadı");
  }
  // With both files present, a.XLS is the one offered, so an upper-case extension still counts.
  test_folder::WriteFile(folder.path() / "b.xlsx", "x");
  test_folder::WriteFile(folder.path() / "a.XLS", "x");
  const std::string found = (folder.path() / "a.XLS").string();
  {
    ScopedScriptedMessageBox box;
    box->QueueAnswer("H");
    EXPECT_EQ(ConfirmLecturerImport(folder.path().string(), true), "");
    EXPECT_EQ(box->Shown().at(0).message,
              found +
                  " VRÜBS Excel dosyasından öğretim elemanı Sicil, Ad, soyad,... gibi bilgileri okunacak."
                  " BORVEK2000 de olmayanlar listeye eklenecek.\r\rDevam edeyim mi?");
  }
  {
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    EXPECT_EQ(ConfirmLecturerImport(folder.path().string(), true), found);
  }
}

}  // namespace
}  // namespace core
