/*
 * Checks and stores rows of the lecturer register. DeriveBankano cuts branch and account out of a
 * 26-character "TR" IBAN; PostLecturer uses it before posting and shows staff-number problems in a
 * message box. FirstLecturerFault tests one row rule by rule and returns the first message.
 * ValidateLecturer writes that verdict into `Kontrol` and lists the fault at most once per staff
 * number. CheckLecturers walks the table in one transaction, writes back only verdicts that
 * changed, and counts the list lines at the end.
 */
#include "core/lecturer_register.h"

#include <algorithm>

#include "core/message_box.h"
#include "core/number_text.h"
#include "core/record.h"
#include "core/table_walk.h"
#include "core/text_routines.h"
#include "store/table.h"

namespace core {

namespace {

bool AllDigits(std::string_view s) {
  // Empty text is not counted as digits, so an empty branch or account fails the final IBAN
  // comparison.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Characters first..last (1-based, inclusive) of a UTF-8 text.
std::string Chars(std::string_view text, std::size_t first, std::size_t last) {
  // CutText counts characters, not bytes: the first `last` characters are kept and the first
  // first-1 are dropped. Chars(iban, 16, 19) keeps 19 characters and drops 15.
  const std::string head = CutText(text, last);
  const std::string skip = CutText(text, first - 1);
  return head.substr(std::min(skip.size(), head.size()));
}

std::optional<std::string> StartDateFault(std::string_view date, std::chrono::year_month_day today) {
  // A blank start date is not a fault.
  if (RemoveBlanks(date).empty()) return std::nullopt;
  static const std::string kBadDate = "HATA:İşe başlama tarihi";
  // The form is DD.MM.YYYY: ten characters with points at positions 2 and 5.
  if (TextLength(date) != 10 || date[2] != '.' || date[5] != '.') return kBadDate;
  const std::string_view day = date.substr(0, 2), month = date.substr(3, 2), year = date.substr(6, 4);
  const auto d = ReadDigits(day, 2, Blanks::Refused);
  const auto m = ReadDigits(month, 2, Blanks::Refused);
  const auto y = ReadDigits(year, 4, Blanks::Refused);
  if (!d || !m || !y) return kBadDate;
  const std::chrono::year_month_day start{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)},
                                          std::chrono::day{static_cast<unsigned>(*d)}};
  // A date that reads but does not exist, such as "31.02.2020", a year below 1, or a date after
  // today gets the longer message.
  if (!start.ok() || *y < 1 || start > today) {
    return std::string("HATA:İşe başlama tarihi-gün veya ay veya yıl hatalı");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DeriveBankano(std::string_view iban) {
  if (TextLength(iban) != 26 || iban.substr(0, 2) != "TR") return std::nullopt;
  // Four characters, a dash, then seven characters make a 12-character `Bankano`, which is the
  // shape that FirstLecturerFault requires.
  return Chars(iban, 16, 19) + "-" + Chars(iban, 20, 26);
}

bool ApplyBankanoDerivation(Record& row) {
  auto bankano = DeriveBankano(row.Get("Banno"));
  if (!bankano) return false;
  row.Set("Bankano", *bankano);
  return true;
}

bool PostLecturer(store::Table& hocalar, bool deriveBankano) {
  // The staff number is tested before anything else, so a row it rejects gets no derived
  // `Bankano`.
  if (TextLength(hocalar.Text("Sicilno")) != 5) {
    TurkishMessageBox(kStaffNumberTooShort, "HATA:", "TamamHata1");
    return false;
  }
  if (deriveBankano) {
    // An IBAN that does not allow a derivation leaves `Bankano` as it was.
    if (auto bankano = DeriveBankano(hocalar.Text("Banno"))) hocalar.SetText("Bankano", *bankano);
  }
  try {
    hocalar.Post();
  } catch (const store::KeyViolation&) {
    TurkishMessageBox(kStaffNumberRefused, "HATA:", "TamamHata1");
    return false;
  }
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

  // Rules run in a fixed order and the first one that fails wins: a row with a short title and a
  // bad IBAN reports only "HATA:Unvan".
  if (TextLength(sicil) != 5) return "HATA:Sicil";
  // Eleven digits, not all of them zero; anything else is a wrong number, not a
  // reason to stop checking the register.
  if (identity.size() != 11 || !AllDigits(identity) || identity == std::string(11, '0')) return "HATA:Kimlik no";
  if (TextLength(title) < 3) return "HATA:Unvan";
  if (TextLength(name) < 2) return "HATA:Adı yok veya çok kısa";
  if (TextLength(surname) < 2) return "HATA:Soyadı yok veya çok kısa";
  // Name + space + surname may be at most 25 characters, which is the same as at most 24 for the
  // name and surname themselves, as the message says.
  if (TextLength(name) + 1 + TextLength(surname) > 25) return "HATA:Ad+soyad 24 karakterden fazla olamaz";
  if (TextLength(iban) != 26 || iban.substr(0, 2) != "TR") return "HATA:IBAN";
  const auto dash = bankano.find('-');
  // find gives the first dash, which must follow exactly four characters.
  if (TextLength(bankano) < 12 || dash == std::string::npos ||
      TextLength(std::string_view(bankano).substr(0, dash)) != 4) {
    return "HATA:Şube no-hesap no";
  }
  if (row.Get("Neredengeliyor").empty()) return "HATA:Nereden geliyor?";
  if (auto fault = StartDateFault(row.Get("iseBaslamaTarihi"), today)) return fault;
  const std::string branch = Chars(bankano, 1, 4), account = Chars(bankano, 6, 12);
  // Characters 3..15 and 16..26 of the IBAN must be digits, and 16..26 must equal branch and
  // account without the dash: an IBAN ending "12345678901" needs `Bankano` "1234-5678901".
  if (!AllDigits(branch) || !AllDigits(account) || !AllDigits(Chars(iban, 3, 15)) ||
      !AllDigits(Chars(iban, 16, 26)) || branch + account != Chars(iban, 16, 26)) {
    return "HATA:IBAN veya Şube no-Hesap no";
  }
  return std::nullopt;
}

std::string ValidateLecturer(Record& row, std::vector<CheckListLine>& checkList, std::chrono::year_month_day today) {
  const auto fault = FirstLecturerFault(row, today);
  const std::string verdict = fault ? *fault : std::string(kVerdictPassed);
  // The verdict is written even when the lecturer is already listed: a row that
  // fails must never keep the ">" of an earlier check.
  row.Set("Kontrol", verdict);
  if (fault) {
    const std::string& sicil = row.Get("Sicilno");
    // The check-list keys are "Sicilno Adi Soyadi"; a second faulty row with the same staff number
    // adds no line.
    const bool listed = std::any_of(checkList.begin(), checkList.end(),
                                    [&](const CheckListLine& l) { return StaffNumberOfKey(l.key) == sicil; });
    if (!listed) checkList.push_back({sicil + " " + row.Get("Adi") + " " + row.Get("Soyadi"), *fault});
  }
  return verdict;
}

LecturerCheckResult CheckLecturers(store::Table& hocalar, std::chrono::year_month_day today) {
  LecturerCheckResult result;
  // Both early returns give rows = 0 and no lines, and nothing is read or written.
  if (hocalar.State() == store::TableState::Insert || hocalar.IsEmpty()) return result;
  // An old or foreign register without the field the verdicts go into is
  // reported before a single verdict is made, rather than failing half-way.
  if (!hocalar.HasField("Kontrol")) {
    TurkishMessageBox("Alan bulunamadı: Kontrol (" + hocalar.TableName() + ")", "HATA:", "TamamHata1");
    return result;
  }
  // A row being edited is stored first, as leaving it would store it.
  if (hocalar.State() == store::TableState::Edit) hocalar.Post();
  // The bookmark is taken after the post, so it points at the stored row.
  const auto here = hocalar.GetBookmark();
  store::Transaction transaction(*hocalar.GetDatabase());
  {
    ControlsFrozen frozen(hocalar);
    try {
      for (hocalar.First(); !hocalar.Eof(); hocalar.Next()) {
        Record row = Record::FromTable(hocalar);
        const std::string before = row.Get("Kontrol");
        ValidateLecturer(row, result.lines, today);
        ++result.rows;
        // Only a changed verdict is written, so rows whose verdict is unchanged are not edited.
        if (row.Get("Kontrol") != before) {
          hocalar.Edit();
          hocalar.SetText("Kontrol", row.Get("Kontrol"));
          hocalar.Post();
        }
      }
    } catch (...) {
      // A pending edit is cancelled and the exception is rethrown before Commit, and the cursor is
      // not moved back.
      if (hocalar.State() == store::TableState::Edit) hocalar.Cancel();
      throw;
    }
  }
  transaction.Commit();
  if (hocalar.BookmarkValid(here)) hocalar.GotoBookmark(here);
  // The counts are made once, from the whole list, after the walk.
  result.counts = CountCheckListLines(result.lines);
  return result;
}

}  // namespace core
