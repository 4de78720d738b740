/*
 * Applies the lecturer register's rules to the open table and to single rows. Posting is refused
 * on a staff number that is short or already used, and Bankano is derived from the IBAN. A
 * rule-ordered check writes a verdict into each row, and the whole-table check runs inside one
 * transaction. Typed keys pass FilterLecturerGridKey, then LecturerColumnCharacter, then
 * LecturerColumnAccepts; RegisterColumns attaches that same per-column filter to every grid
 * column. The table walks freeze controls and use a bookmark to bring the cursor back to its row.
 */
#include "core/tables/lecturer_register.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/base/check_digits.h"
#include "core/files/file_routines.h"
#include "core/base/message_box.h"
#include "core/master_data/origins.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/base/table_walk.h"
#include "core/base/text_routines.h"
#include "store/table.h"
#include "store/turkish_text.h"

namespace core {

namespace {

// The start date's rules in the register's order; a date of blanks alone is no date.
std::optional<std::string> StartDateFault(std::string_view date, std::chrono::year_month_day today) {
  // A date of blanks passes here; its shape is checked before its comparison with today, so a
  // malformed date gets the first message.
  if (RemoveBlanks(date).empty()) return std::nullopt;
  if (!StartDateWritten(date)) return std::string("HATA:İşe başlama tarihi");
  if (!StartDateOnOrBefore(date, today)) return std::string("HATA:İşe başlama tarihi-gün veya ay veya yıl hatalı");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LecturerPostRefusal(const store::Table& hocalar) {
  const std::string staffNumber = hocalar.Text("Sicilno");
  // Exactly 5 by TextLength, so "1234" is refused as too short before any duplicate search.
  if (TextLength(staffNumber) != 5) return std::string(kStaffNumberTooShort);
  const int current = hocalar.CurrentRow();
  const std::size_t field = hocalar.FieldIndex("Sicilno");
  // Other rows are read by index through RowText, skipping the current row's index; equality is
  // exact text.
  for (int row = 0; row < hocalar.RecordCount(); ++row) {
    if (row != current && hocalar.RowText(row, field) == staffNumber) return std::string(kStaffNumberRefused);
  }
  return std::nullopt;
}

void CheckLecturerPost(store::Table& hocalar, bool deriveBankano) {
  // The refusal is raised before any derivation, so a row with a bad staff number is not edited.
  if (const auto refusal = LecturerPostRefusal(hocalar)) throw store::StoreError(*refusal);
  if (deriveBankano) DeriveRegisterBankano(hocalar);
}

bool DeriveRegisterBankano(store::Table& hocalar) {
  const auto bankano = DeriveBankano(hocalar.Text("Banno"));
  // Nothing is written when the IBAN gives no number or the same number, so an unchanged stored
  // row is not put into edit.
  if (!bankano || *bankano == hocalar.Text("Bankano")) return false;
  // Only a browsing row needs Edit; a row in insert or edit takes SetText directly.
  if (hocalar.State() == store::TableState::Browse) hocalar.Edit();
  hocalar.SetText("Bankano", *bankano);
  return true;
}

std::optional<std::string> FirstLecturerFault(const Record& row, std::chrono::year_month_day today) {
  const std::string& sicil = row.Get("Sicilno");
  const std::string& identity = row.Get("VergiKimlikNo");
  const std::string& title = row.Get("Unvani");
  const std::string& name = row.Get("Adi");
  const std::string& surname = row.Get("Soyadi");
  const std::string& iban = row.Get("Banno");
  const std::string& bankano = row.Get("Bankano");

  // Only the first broken rule is reported: a row with a 4-character staff number and a bad IBAN
  // gets "HATA:Sicil".
  if (TextLength(sicil) != 5) return "HATA:Sicil";
  // Eleven digits whose check digits hold; anything else is a wrong number,
  // not a reason to stop checking the register.
  if (!IdentityNumberHolds(identity)) return "HATA:Kimlik no";
  if (TextLength(title) < 3) return "HATA:Unvan";
  if (TextLength(name) < 2) return "HATA:Adı yok veya çok kısa";
  if (TextLength(surname) < 2) return "HATA:Soyadı yok veya çok kısa";
  // The name, one blank and the surname must fit 25 characters; 12 + 1 + 13 = 26 is refused.
  if (TextLength(name) + 1 + TextLength(surname) > 25) return "HATA:Ad+soyad 24 karakterden fazla olamaz";
  if (!RegisterIbanHolds(iban)) return "HATA:IBAN";
  if (!RegisterBranchAccountShaped(bankano)) return "HATA:Şube no-hesap no";
  if (row.Get("Neredengeliyor").empty()) return "HATA:Nereden geliyor?";
  if (auto fault = StartDateFault(row.Get("iseBaslamaTarihi"), today)) return fault;
  // The IBAN is cross-checked against the branch-account number only after each has passed its own
  // shape check.
  if (!RegisterIbanMatchesBranchAccount(iban, bankano)) return "HATA:IBAN veya Şube no-Hesap no";
  return std::nullopt;
}

namespace {

// The check of one row; listed holds the staff numbers the list has a line
// of, so that a register where every row fails is checked in one pass and
// not in a search of the whole list for each row.
std::string ValidateLecturer(Record& row, std::vector<CheckListLine>& checkList,
                             std::unordered_set<std::string>& listed, std::chrono::year_month_day today) {
  const auto fault = FirstLecturerFault(row, today);
  const std::string verdict = fault ? *fault : std::string(kVerdictPassed);
  // The verdict is written even when the lecturer is already listed: a row that
  // fails must never keep the ">" of an earlier check.
  row.Set("Kontrol", verdict);
  if (fault) {
    const std::string& sicil = row.Get("Sicilno");
    // There is one check-list line per staff number. A later failing row with the same staff
    // number still gets its verdict but adds no line.
    if (!listed.count(sicil)) {
      checkList.push_back({sicil + " " + row.Get("Adi") + " " + row.Get("Soyadi"), *fault});
      // The staff number is taken back from the stored key, the same way the public overload
      // rebuilds the set, so both ways of building it agree.
      listed.insert(StaffNumberOfKey(checkList.back().key));
    }
  }
  return verdict;
}

}  // namespace

std::string ValidateLecturer(Record& row, std::vector<CheckListLine>& checkList, std::chrono::year_month_day today) {
  // Rebuilds the set from the list on every call; CheckLecturers instead keeps one set across all
  // rows.
  std::unordered_set<std::string> listed;
  for (const CheckListLine& line : checkList) listed.insert(StaffNumberOfKey(line.key));
  return ValidateLecturer(row, checkList, listed, today);
}

LecturerCheckResult CheckLecturers(store::Table& hocalar, std::chrono::year_month_day today) {
  LecturerCheckResult result;
  // Answers an empty result, with rows 0, while inserting or on an empty table.
  if (hocalar.State() == store::TableState::Insert || hocalar.IsEmpty()) return result;
  // An old or foreign register without the field the verdicts go into is
  // reported before a single verdict is made, rather than failing half-way.
  if (!hocalar.HasField("Kontrol")) {
    TurkishMessageBox("Alan bulunamadı: Kontrol (" + hocalar.TableName() + ")", "HATA:", "TamamHata1");
    return result;
  }
  // A row being edited is stored first, as leaving it would store it.
  if (hocalar.State() == store::TableState::Edit) hocalar.Post();
  const auto here = hocalar.GetBookmark();
  std::unordered_set<std::string> listed;
  // Commit is reached only when the walk finishes without throwing.
  store::Transaction transaction(*hocalar.GetDatabase());
  {
    // Controls are frozen only within this block, so they are released before the commit and also
    // when an exception leaves the block.
    ControlsFrozen frozen(hocalar);
    try {
      for (hocalar.First(); !hocalar.Eof(); hocalar.Next()) {
        Record row = Record::FromTable(hocalar);
        const std::string before = row.Get("Kontrol");
        ValidateLecturer(row, result.lines, listed, today);
        ++result.rows;
        // A row is written only when its verdict changed, so rerunning the check on an unchanged
        // register writes nothing.
        if (row.Get("Kontrol") != before) {
          hocalar.Edit();
          hocalar.SetText("Kontrol", row.Get("Kontrol"));
          hocalar.Post();
        }
      }
    } catch (...) {
      // A pending edit is cancelled before rethrowing, so the table is not left in edit.
      if (hocalar.State() == store::TableState::Edit) hocalar.Cancel();
      throw;
    }
  }
  transaction.Commit();
  // When the bookmarked row is gone, the cursor stays where the walk ended.
  if (hocalar.BookmarkValid(here)) hocalar.GotoBookmark(here);
  result.counts = CountCheckListLines(result.lines);
  return result;
}

std::vector<LecturerMenuItem> TitleMenuItems() {
  std::vector<LecturerMenuItem> items;
  for (const char* title : kLecturerTitles) items.push_back({title, title});
  return items;
}

std::vector<LecturerMenuItem> OriginMenuItems() {
  static constexpr const char* kCaptions[] = {"Fi      :Fakülte içinden ", "ÜdF   :Üniversitenin diğer Fakültelerinden",
                                              "ŞidÜ  :Şehir içi diğer Üniversitelerden",
                                              "ŞddÜ :Şehir dışı diğer Üniversitelerden ", "D       :Dışarıdan"};
  std::vector<LecturerMenuItem> items;
  // Caption i is paired with origin code i, and the value is the code alone.
  for (std::size_t i = 0; i < OriginCodes.size(); ++i) items.push_back({kCaptions[i], std::string(OriginCodes[i])});
  return items;
}

int MarkedMenuItem(const std::vector<LecturerMenuItem>& items, std::string_view current) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first item whose value matches is marked.
    if (items[i].value == current) return static_cast<int>(i);
  }
  return -1;
}

bool LecturerColumnAccepts(int column, std::string_view c) {
  // Walks the set by whole characters through CharacterAt, so multibyte capitals such as "Ş" are
  // compared whole with c rather than byte by byte.
  const auto one = [&c](std::string_view set) {
    // Each character of the set, Turkish capitals included, taken whole.
    for (std::size_t i = 0; i < set.size();) {
      const std::string letter = CharacterAt(set.substr(i), 0);
      if (letter == c) return true;
      i += letter.size();
    }
    return false;
  };
  static constexpr std::string_view kDigits = "0123456789";
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZÇĞİÖŞÜ";
  // An empty character is never accepted.
  if (c.empty()) return false;
  // Column 0 takes letters and digits, column 1 digits, columns 3 and 4 letters with blank and "."
  // or parentheses, 5 digits with "T" and "R", 6 digits and "-", and 8 digits and ".".
  switch (column) {
    case 0: return one(kDigits) || one(kLetters);
    case 1: return one(kDigits);
    case 3: return one(kLetters) || c == " " || c == ".";
    case 4: return one(kLetters) || c == " " || c == "(" || c == ")";
    case 5: return one(kDigits) || c == "T" || c == "R";
    case 6: return one(kDigits) || c == "-";
    case 8: return one(kDigits) || c == ".";
    default: return false;  // the title and the origin come from their menus
  }
}

std::string WhereToTypeInRegister(int column) {
  // Only the title, origin and branch-account columns get a message; every other column answers
  // empty.
  switch (column) {
    case kTitleColumn: return kTitleFromMenu;
    case kOriginColumn: return kOriginFromMenu;
    case kBranchAccountColumn: return kBranchAccountFromIban;
    default: return {};
  }
}

namespace {

// A character typed or pasted into a column: its Turkish capital, or nothing
// when the column refuses it ("%" and "'" everywhere).
std::optional<std::string> LecturerColumnCharacter(int column, std::string_view character) {
  // These two characters are refused in every column, before upper-casing.
  if (character == "%" || character == "'") return std::nullopt;
  // Upper-casing comes first, so a typed "ş" reaches the column check as "Ş".
  std::string upper = TurkishUpCaseChar(character);
  if (!LecturerColumnAccepts(column, upper)) return std::nullopt;
  return upper;
}

}  // namespace

GridKeyResult FilterLecturerGridKey(const GridKeyInput& input) {
  GridKeyResult result;
  // The drop lambda returns a copy of result, so any flag set just before it is kept.
  const auto drop = [&result] {
    result.dropped = true;
    return result;
  };
  if (!input.dataEntryOpen) {
    result.showDataEntryMessage = true;
    return drop();
  }
  if (input.kind == GridKeyKind::Escape) {
    result.cancelEdit = true;
    return drop();
  }
  // Enter and a typed "-" never pass on as text, and they start a new row only when not already
  // inserting. A typed "-" therefore never reaches column 6's filter, though pasted text through
  // the column's keyFilter can.
  if (input.kind == GridKeyKind::Enter || (input.kind == GridKeyKind::Character && input.text == "-")) {
    if (!input.inserting) {
      result.newRow = true;
      result.toColumn0 = true;
    }
    return drop();
  }
  // Clipboard keys pass through unchanged, even on a row without a staff number.
  if (input.kind == GridKeyKind::ControlLetter) {
    result.text = input.text;
    return result;
  }
  // Until the staff number is typed, a key in any other column sends the cursor back to column 0.
  if (input.staffNumberEmpty && input.column != 0) {
    result.toColumn0 = true;
    return drop();
  }
  if (input.kind == GridKeyKind::Other) return drop();
  // Backspace and Delete act only in a valid column other than the title and origin; the
  // branch-account column counts as one that accepts them.
  const bool acceptsKeys = input.column >= 0 && input.column < static_cast<int>(kLecturerColumns.size()) &&
                           input.column != kTitleColumn && input.column != kOriginColumn;
  if (input.kind == GridKeyKind::Backspace || input.kind == GridKeyKind::Delete) {
    if (!acceptsKeys) return drop();
    return result;
  }
  auto character = LecturerColumnCharacter(input.column, input.text);
  if (!character) return drop();
  result.text = std::move(*character);
  return result;
}

std::vector<ListColumn> RegisterColumns() {
  const store::TableDef def = HocalarTableDef();
  std::vector<ListColumn> columns;
  // Each column's width comes from the HocalarTableDef field of the same name, and stays at its
  // default when there is none.
  for (int c = 0; c < static_cast<int>(kLecturerColumns.size()); ++c) {
    const LecturerColumn& spec = kLecturerColumns[static_cast<std::size_t>(c)];
    ListColumn column;
    column.field = spec.field;
    column.caption = spec.caption;
    for (const auto& field : def.fields) {
      if (field.name == spec.field) column.width = field.width;
    }
    // The title and origin columns are read only whatever the spec says, since their values come
    // from menus.
    column.readOnly = spec.readOnly || c == kTitleColumn || c == kOriginColumn;
    // c is captured by value, so each column's filter checks its own column.
    column.keyFilter = [c](std::string_view character) { return LecturerColumnCharacter(c, character); };
    columns.push_back(std::move(column));
  }
  return columns;
}

std::string SurnameSearchKey(std::string_view text) { return TurkishUpperCase(TrimBlanks(text), 25); }

bool LocateSurname(store::Table& hocalar, std::string_view text) {
  // An inactive table answers false without searching.
  if (!hocalar.Active()) return false;
  return hocalar.Locate("Soyadi", SurnameSearchKey(text), {true, true});
}

Rgb LecturerRowTextColour(std::string_view Kontrol) {
  // Black for no verdict or ">", red for any fault message.
  if (Kontrol.empty() || Kontrol == kVerdictPassed) return Rgb{0, 0, 0};
  return Rgb{255, 0, 0};
}

bool DeleteCurrentLecturer(store::Table& hocalar, bool dataEntryOpen) {
  if (!dataEntryOpen) {
    TurkishMessageBox(kDataEntryClosed, "UYARI:", "TamamUyarı1");
    return false;
  }
  if (!hocalar.Active() || hocalar.IsEmpty()) return false;
  const std::string question = hocalar.Text("Sicilno") + " " + hocalar.Text("Adi") + " " + hocalar.Text("Soyadi") +
                               "\n\rKayıtlardan silinecek, devam edeyim mi?";
  // Anything but "E" leaves the table untouched.
  if (TurkishMessageBox(question, "SORU:", "EvetHayırSoru2") != "E") return false;
  try {
    // A row being inserted was never stored, so it is cancelled rather than deleted.
    if (hocalar.State() == store::TableState::Insert) {
      hocalar.Cancel();
    } else {
      // A change pending on the row goes with it.
      if (hocalar.State() == store::TableState::Edit) hocalar.Cancel();
      hocalar.Delete();
    }
  } catch (const std::exception& failure) {
    // The failure is shown with the row's staff number, and false is answered.
    TurkishMessageBox(hocalar.Text("Sicilno") + " silinemedi:\r" + store::ErrorText(failure), "HATA:", "TamamHata1");
    return false;
  }
  return true;
}

std::string ConfirmLecturerImport(const std::string& workFolder, bool dataEntryOpen) {
  if (!dataEntryOpen) {
    TurkishMessageBox(kDataEntryClosed, "UYARI:", "TamamUyarı1");
    return {};
  }
  std::string path;
  std::string dateText;
  FindExcelFile(workFolder, path, dateText);
  // An empty path from FindExcelFile means no workbook was found.
  if (path.empty()) {
    TurkishMessageBox("VRÜBS Excel dosyası bulunamadı\r\rDosyadan bilgi okunmadı", "UYARI:", "TamamUyarı1");
    return {};
  }
  const std::string question =
      path + " VRÜBS Excel dosyasından öğretim elemanı Sicil, Ad, soyad,... gibi bilgileri okunacak." +
      " BORVEK2000 de olmayanlar listeye eklenecek.\r\r" + "Devam edeyim mi?";
  if (TurkishMessageBox(question, "SORU:", "EvetHayırSoru2") != "E") return {};
  return path;
}

std::string LecturerPrintLine(const Record& row) {
  // The widths are 5, 11, 10, 15 and 4, and the verdict follows them.
  return ListPrintLine({{row.Get("Sicilno"), 5},
                        {row.Get("Unvani"), 11},
                        {row.Get("Adi"), 10},
                        {row.Get("Soyadi"), 15},
                        {row.Get("Neredengeliyor"), 4}},
                       row.Get("Kontrol"));
}

std::vector<std::string> LecturerPrintLines(store::Table& hocalar) {
  // The three heading lines are returned even for an inactive or empty table.
  std::vector<std::string> lines = {"", "ÖĞRETİM ELEMANLARI:", std::string(29, '-')};
  if (!hocalar.Active() || hocalar.IsEmpty()) return lines;
  const auto here = hocalar.GetBookmark();
  {
    // Controls stay frozen only while the rows are walked; the bookmark then restores the cursor
    // if its row still exists.
    ControlsFrozen frozen(hocalar);
    for (hocalar.First(); !hocalar.Eof(); hocalar.Next())
      lines.push_back(LecturerPrintLine(Record::FromTable(hocalar)));
  }
  if (hocalar.BookmarkValid(here)) hocalar.GotoBookmark(here);
  return lines;
}

}  // namespace core
