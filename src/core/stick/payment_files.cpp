/*
 * Builds the bank file "BANKA.txt" and the tax-base file "MATRAH.txt" from ledger records, checks
 * them beforehand, and reads them back from the stick. PaymentFileProblems checks every value
 * against the widths that the line builders pad or cut to, so BankFileBytes and TaxBaseFileBytes
 * can assemble the lines as UTF-8 and convert the whole text to Windows-1254 once at the end.
 * ReadBankFile and ReadTaxBaseFile split the stick's bytes at CR LF and keep every line for
 * display. They record only the first fault they meet and go on counting.
 */
#include "core/stick/payment_files.h"

#include "core/base/check_digits.h"
#include "core/base/lecturer_rules.h"
#include "core/base/number_text.h"
#include "core/base/text_routines.h"
#include "support/codepage.h"
#include "support/text.h"

namespace core {

namespace {

// "digits.dd" with exactly two decimals, as the files print amounts (zeros on
// the left allowed); nothing for anything else.
std::optional<Amount> PrintedAmount(std::string_view text) {
  // Accepts only digits, one point and exactly two decimals: "0000001234.50" passes (point at 10,
  // size 13), while ".50", "12.5" and "1 234.50" are refused before Amount::Read sees them.
  const auto point = text.find('.');
  if (point == std::string_view::npos || point == 0 || text.size() - point != 3) return std::nullopt;
  if (!IsDigitText(text.substr(0, point)) || !IsDigitText(text.substr(point + 1))) return std::nullopt;
  return Amount::Read(text);
}

// Prefix of every per-person problem line, for example "12345 Ad Soyad: ".
std::string PersonOf(const LedgerRecord& r) {
  return support::TrimUtf8(r.SicilNo) + " " + support::TrimUtf8(r.Adi) + " " + support::TrimUtf8(r.Soyadi) + ": ";
}

std::string FullName(const LedgerRecord& r) { return support::TrimUtf8(r.Adi) + " " + support::TrimUtf8(r.Soyadi); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Takes "gg.aa.yyyy" apart at offsets 0, 3 and 6 into "ggaayyyy"; the min clamps keep substr from
// throwing on a short text, and an empty date becomes eight zeros.
std::string DateDigits(std::string_view trimmedDate) {
  if (trimmedDate.empty()) return "00000000";
  return CutText(trimmedDate, 2) + CutText(trimmedDate.substr(std::min<std::size_t>(3, trimmedDate.size())), 2) +
         CutText(trimmedDate.substr(std::min<std::size_t>(6, trimmedDate.size())), 4);
}

std::string ZeroPadded(std::string_view text, std::size_t width) { return PadLeftTo(text, U'0', width); }
// A text field is cut or filled as the bank counts it, in bytes of the code
// page the file is written in: a letter typed with a separate mark, or a
// character that code page lacks (written as "?"), would otherwise take more
// bytes than the characters counted and push every column after it.
std::string BlankPadded(std::string_view text, std::size_t width) {
  // resize cuts or fills in code-page bytes, where each Turkish letter is one byte; the result
  // goes back to UTF-8 so that the final conversion of the whole line writes exactly `width`
  // bytes.
  std::string written = support::Utf8ToCp1254(text);
  written.resize(width, ' ');
  return support::Cp1254ToUtf8(written);
}

// Splits bytes at CR LF; false when a line ends otherwise or the last line has
// no end.
bool SplitCrLf(std::string_view bytes, std::vector<std::string_view>& lines) {
  // The split goes on after a bad ending, so the caller can still show every line. A last "A\r\n"
  // ends with pos equal to the size and adds no empty line; "A\r\nB" gives "A" and "B" but answers
  // false.
  bool clean = true;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t lf = bytes.find('\n', pos);
    std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(pos, end - pos);
    if (lf == std::string_view::npos || line.empty() || line.back() != '\r') {
      clean = false;
    } else {
      line.remove_suffix(1);
    }
    // A lone CR inside a line would split it for anyone reading by CR.
    if (line.find('\r') != std::string_view::npos) clean = false;
    lines.push_back(line);
    pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
  }
  return clean;
}

std::string Decoded(std::string_view bytes) { return support::Cp1254ToUtf8(bytes); }

// What the bank prints beside every payment; checked for its width and
// written by the detail line alike.
std::string BankDescription(const PaymentInstitution& institution) {
  return TurkishUpperCase(institution.unitCode) + " EK DERS ÜCRETİ";
}

}  // namespace

// For each lecturer field, the member is found by its `giden` name in kLedgerTexts and set through
// the member pointer; a field whose name is not in the table is skipped, and the amounts and
// `Baslik` stay default.
LedgerRecord LedgerIdentityOf(const Record& row) {
  LedgerRecord r;
  const auto copy = [&r, &row](const LecturerField& field) {
    for (const auto& [name, member] : kLedgerTexts) {
      if (field.giden == name) r.*member = row.Get(field.row);
    }
  };
  copy(StaffNumberField());
  for (const LecturerField& field : LecturerIdentityFields()) copy(field);
  return r;
}

std::string AmountGeneralText(Amount amount) {
  // Drops trailing zeros, then a bare point: "1620.00" becomes "1620" and "1234.50" becomes
  // "1234.5".
  std::string text = amount.Text();
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

bool IsFileLineText(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    // Any negative answer also fails the c < 0x20 test, so only code points from 0x20 up, except
    // DEL, pass.
    const int32_t c = support::NextUtf8Char(p, end);
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::vector<std::string> PaymentFileProblems(const std::vector<LedgerRecord>& ledger,
                                             const PaymentInstitution& institution) {
  // All problems are collected rather than stopping at the first, so the clerk sees every one in
  // one list.
  std::vector<std::string> problems;
  const std::string iban = support::TrimUtf8(institution.Banno);
  if (const IbanFault fault = BankIbanFault(iban); fault == IbanFault::Length) {
    problems.push_back("Ana veriler: kurum IBAN numarası 26 karakter olmalı: " + Quoted(iban));
  } else if (fault == IbanFault::CheckDigits) {
    problems.push_back("Ana veriler: kurum IBAN numarası hatalı, kontrol basamakları tutmuyor: " + Quoted(iban));
  }
  // The account is zero-padded to 12 in the header; a longer one would widen the 83-byte header
  // line.
  const std::string account = support::TrimUtf8(TextAfter(institution.Bankasubekodu, "-"));
  if (!IsDigitText(account) || account.size() > 12) {
    problems.push_back("Ana veriler: kurum banka şube kodu-hesap no hatalı, hesap no en çok 12 rakam olmalı: " +
                       Quoted(institution.Bankasubekodu));
  }
  // 30 is the description field's width in the detail line; the unit code's characters are checked
  // only when it fits.
  if (TextLength(BankDescription(institution)) > 30) {
    problems.push_back("Birim kodu banka açıklamasına sığmıyor: " + Quoted(institution.unitCode));
  } else if (!IsFileLineText(institution.unitCode)) {
    problems.push_back("Birim kodunda dosyaya yazılamayan karakter var");
  }

  int count = 0;
  Amount total;
  bool totalOverflow = false;
  for (const LedgerRecord& r : ledger) {
    const std::string who = PersonOf(r);
    // Every record is checked for staff number and amounts because the tax-base file holds all of
    // them, whatever the net.
    if (TextLength(support::TrimUtf8(r.SicilNo)) != 5) {
      problems.push_back(who + "sicil no 5 karakter olmalı");
    } else if (support::TrimUtf8(r.SicilNo).find(' ') != std::string::npos) {
      // The tax-base line parts the staff number from its sum at the first
      // blank: one inside the number (a ledger another program wrote) would
      // make a line the tax office cannot read.
      problems.push_back(who + "sicil no alanında boşluk var");
    }
    if (!IsFileLineText(r.SicilNo)) problems.push_back(who + "sicil no alanında dosyaya yazılamayan karakter var");
    for (const auto& [amount, name] : {std::pair{r.Ucrettoplami, "matrah"}, std::pair{r.Netelegecen, "net"}}) {
      // kLedgerAmountWidth is 12, so "123456789.5" (11 characters) fits and "1234567890.55" does
      // not.
      if (AmountGeneralText(amount).size() > kLedgerAmountWidth) {
        problems.push_back(who + "birikmiş " + name + " tutarı 12 karakteri aşıyor: " + AmountGeneralText(amount));
      }
    }
    // Persons with no positive net get no detail line, the same rule BankFileBytes uses, so their
    // bank data is not checked and count and total match the trailer it will write.
    if (r.Netelegecen <= Amount()) continue;
    ++count;
    // An overflow is only remembered here and reported once after the loop.
    try {
      total += r.Netelegecen;
    } catch (const AmountOverflow&) {
      totalOverflow = true;
    }
    const std::string personIban = support::TrimUtf8(r.Banno);
    if (const IbanFault fault = BankIbanFault(personIban); fault == IbanFault::Length) {
      problems.push_back(who + "IBAN 26 karakter olmalı: " + Quoted(personIban));
    } else if (fault == IbanFault::CheckDigits) {
      // The bank refuses the transfer only after the month is closed.
      problems.push_back(who + "IBAN hatalı, kontrol basamakları tutmuyor: " + Quoted(personIban));
    }
    const std::string identity = support::TrimUtf8(r.VergiKimlikNo);
    if (identity.size() != 11 || !IsDigitText(identity)) {
      problems.push_back(who + "kimlik no 11 rakam olmalı: " + Quoted(identity));
    } else if (!IdentityNumberHolds(identity)) {
      problems.push_back(who + "T.C. kimlik no hatalı, kontrol basamakları tutmuyor: " + Quoted(identity));
    }
    const std::string branch = support::TrimUtf8(TextBefore(r.Bankano, "-"));
    const std::string number = support::TrimUtf8(TextAfter(r.Bankano, "-"));
    // Branch and account are zero-padded to 4 and 7 in the detail line; longer ones would shift
    // every later column.
    if (!IsDigitText(branch) || branch.size() > 4 || !IsDigitText(number) || number.size() > 7) {
      problems.push_back(who + "şube no-hesap no en çok 4 rakam, \"-\", en çok 7 rakam olmalı: " + Quoted(r.Bankano));
    }
    const std::string start = support::TrimUtf8(r.iseBaslamaTarihi);
    // An empty start date is allowed: DateDigits writes "00000000" for it.
    if (!start.empty() && !StartDateWritten(start)) {
      problems.push_back(who + "işe başlama tarihi gg.aa.yyyy olmalı: " + Quoted(start));
    }
    for (const auto& [text, field] :
         {std::pair{&r.Adi, "ad"}, std::pair{&r.Soyadi, "soyad"}, std::pair{&r.Unvani, "unvan"}}) {
      if (!IsFileLineText(*text)) problems.push_back(who + field + " alanında dosyaya yazılamayan karakter var");
    }
    // Measured as written, like the field it goes into.
    if (support::Utf8ToCp1254(FullName(r)).size() > 25) problems.push_back(who + "ad ve soyad 25 karakteri aşıyor");
    if (TextLength(r.Unvani) > 50) problems.push_back(who + "unvan 50 karakteri aşıyor");
  }
  // The trailer holds the count in five digits and the total in 15 characters, point included.
  if (count > 99999) problems.push_back("BANKA dosyası en çok 99999 kişi alır");
  if (totalOverflow || total.Text().size() > 15) {
    problems.push_back("BANKA dosyasının net toplamı 15 karaktere sığmıyor");
  }
  return problems;
}

// Field widths 1+26+3+12+1+25+12+3 give the 83 bytes ReadBankFile requires, with the IBAN at
// offset 1 and the account at offset 68.
std::string BankHeaderLine(const PaymentInstitution& institution) {
  return "B" + support::TrimUtf8(institution.Banno) + "TRY" + "AAGGYYYY0000" + "M" + BlankPadded(kBankShortName, 25) +
         ZeroPadded(support::TrimUtf8(TextAfter(institution.Bankasubekodu, "-")), 12) + "026";
}

// Widths 2+4+7+26+15+25+30+11+1+50+8 give 179 bytes; the net starts at offset 39, where
// ReadBankFile looks for it.
std::string BankDetailLine(const LedgerRecord& r, const PaymentInstitution& institution) {
  return "D0" + ZeroPadded(support::TrimUtf8(TextBefore(r.Bankano, "-")), 4) +
         ZeroPadded(support::TrimUtf8(TextAfter(r.Bankano, "-")), 7) + support::TrimUtf8(r.Banno) +
         ZeroPadded(r.Netelegecen.Text(), 15) + BlankPadded(FullName(r), 25) +
         BlankPadded(BankDescription(institution), 30) + support::TrimUtf8(r.VergiKimlikNo) + "C" +
         BlankPadded(r.Unvani, 50) + DateDigits(support::TrimUtf8(r.iseBaslamaTarihi));
}

// 1+5+15 gives the 21-byte trailer, with the count at offsets 1 to 5 and the total from offset 6.
std::string BankTrailerLine(int count, Amount total) {
  return "T" + ZeroPadded(std::to_string(count), 5) + ZeroPadded(total.Text(), 15);
}

std::string TaxBaseFileLine(const LedgerRecord& r) {
  // ReadTaxBaseFile finds the amount after the first blank, so the staff number must hold none.
  return support::TrimUtf8(r.SicilNo) + "   " + r.Ucrettoplami.Text();
}

std::string BankFileBytes(const std::vector<LedgerRecord>& ledger, const PaymentInstitution& institution) {
  // The empty second line is required by ReadBankFile.
  std::string text = BankHeaderLine(institution) + "\r\n\r\n";
  int count = 0;
  Amount total;
  for (const LedgerRecord& r : ledger) {
    if (r.Netelegecen <= Amount()) continue;
    text += BankDetailLine(r, institution) + "\r\n";
    ++count;
    // Summing the same amounts whose Text is printed keeps the trailer equal to the sum of the
    // printed details.
    total += r.Netelegecen;
  }
  text += BankTrailerLine(count, total) + "\r\n";
  return support::Utf8ToCp1254(text);
}

std::string TaxBaseFileBytes(const std::vector<LedgerRecord>& ledger) {
  std::string text;
  for (const LedgerRecord& r : ledger) text += TaxBaseFileLine(r) + "\r\n";
  return support::Utf8ToCp1254(text);
}

BankFileView ReadBankFile(std::string_view bytes) {
  BankFileView view;
  // No bytes is a fresh stick: `empty` stays true and the file is not called faulty.
  if (bytes.empty()) return view;
  view.empty = false;
  std::vector<std::string_view> lines;
  const bool clean = SplitCrLf(bytes, lines);
  for (std::string_view line : lines) view.lines.push_back(Decoded(line));

  // Only the first reason is kept; later failures just keep `faulty` set.
  auto fail = [&](std::string why) {
    if (!view.faulty) view.fault = std::move(why);
    view.faulty = true;
  };
  if (!clean) fail("satırlar CR LF ile bitmiyor");
  if (lines.size() < 3) {
    fail("başlık, boş satır ve son satır yok");
  }
  if (!lines.empty()) {
    const std::string_view header = lines.front();
    if (header.size() != 83 || header.front() != 'B') fail("1. satır (başlık) 83 karakter ve \"B\" ile başlamalı");
    // IBAN and account are taken whenever the header is long enough, even from a faulty header.
    if (header.size() >= 27) view.iban = Decoded(header.substr(1, 26));
    if (header.size() >= 80) view.account = Decoded(header.substr(68, 12));
  }
  if (lines.size() >= 2 && !lines[1].empty()) fail("2. satır boş olmalı");
  if (lines.size() >= 3) {
    // Lines from the third to the next-to-last are details; with exactly three lines there are
    // none, and the trailer must then show count 0 and total 0.
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
      const std::string_view detail = lines[i];
      std::optional<Amount> net;
      if (detail.size() == 179 && detail.substr(0, 2) == "D0") net = PrintedAmount(detail.substr(39, 15));
      if (!net) {
        fail(std::to_string(i + 1) + ". satır 179 karakterlik \"D0\" satırı değil");
        continue;
      }
      ++view.detailCount;
      try {
        view.detailSum += *net;
      } catch (const AmountOverflow&) {
        fail("ayrıntı satırlarının toplamı çok büyük");
      }
    }
    const std::string_view trailer = lines.back();
    std::optional<Amount> total;
    int count = 0;
    // The total is read only when the count field is readable, so a bad count and a bad total give
    // the same fault.
    const auto counted = trailer.size() == 21 && trailer.front() == 'T'
                             ? ReadDigits(trailer.substr(1, 5), 5, Blanks::Refused)
                             : std::nullopt;
    if (counted) {
      count = *counted;
      total = PrintedAmount(trailer.substr(6, 15));
    }
    if (!total) {
      fail("son satır 21 karakterlik \"T\" satırı değil");
    } else {
      view.trailerCount = count;
      view.trailerTotal = *total;
      view.countText = std::to_string(count);
      view.totalText = AmountGeneralText(*total) + " TL";
      if (count != view.detailCount || *total != view.detailSum) {
        fail("son satırın kişi sayısı ve toplamı ayrıntı satırlarını tutmuyor");
      }
    }
  }
  return view;
}

TaxBaseFileView ReadTaxBaseFile(std::string_view bytes) {
  TaxBaseFileView view;
  if (bytes.empty()) return view;
  std::vector<std::string_view> lines;
  // The clean answer is ignored: this file is read with any line endings.
  SplitCrLf(bytes, lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // A last line without LF keeps its CR from SplitCrLf; it is removed here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    view.lines.push_back(Decoded(line));
    const auto blank = line.find(' ');
    std::optional<Amount> amount;
    // blank > 0 requires the line to begin with a staff number; "12345   1620.00" leaves "1620.00"
    // after trimming, and a second blank in the rest refuses the line.
    if (blank != std::string_view::npos && blank > 0) {
      const std::string rest = support::TrimUtf8(std::string(line.substr(blank)));
      if (!rest.empty() && rest.find(' ') == std::string::npos) amount = Amount::Read(rest);
    }
    if (!amount) {
      if (!view.faulty)
        view.fault = std::to_string(i + 1) + ". satır sicil no, boşluk ve tutar değil: \"" + Decoded(line) + "\"";
      view.faulty = true;
      continue;
    }
    ++view.count;
    try {
      view.total += *amount;
    } catch (const AmountOverflow&) {
      if (!view.faulty) view.fault = "tutarların toplamı çok büyük";
      view.faulty = true;
    }
  }
  // The texts are filled even for a faulty file, from the lines that could be read.
  view.countText = std::to_string(view.count);
  view.totalText = view.total.Text() + " TL";
  return view;
}

}  // namespace core
