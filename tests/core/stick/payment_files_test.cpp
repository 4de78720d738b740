// The bank and tax-base files byte by byte, their checks, and the read-back.
#include "core/stick/payment_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/codepage.h"
#include "core/test_folder.h"
#include "core/stick/usb_fixture.h"

namespace {

using core::Amount;
using core::LedgerRecord;
using core::PaymentInstitution;

// The unit code "FBE" returns as the first three letters of each detail's description at position
// 80, and the account part "98765" returns zero-padded to twelve digits as "000000098765" in the
// header.
PaymentInstitution Institution() { return {"TR360001000123456789012345", "1234-98765", "FBE"}; }

// Every field is filled so that PaymentFileProblems finds nothing; each case then changes one
// field. Ucrettoplami is 162000 kuruş, which the tax-base file writes as "1620.00".
LedgerRecord Person(const std::string& bankano, const std::string& start, std::int64_t netKurus,
                    const std::string& adi = "AYŞE", const std::string& soyadi = "YILMAZ") {
  LedgerRecord r;
  r.SicilNo = "10001";
  r.Unvani = "Prof.Dr.";
  r.Adi = adi;
  r.Soyadi = soyadi;
  r.Banno = "TR330006100519786457841326";
  r.Bankano = bankano;
  r.VergiKimlikNo = "12345678950";
  r.iseBaslamaTarihi = start;
  r.Ucrettoplami = Amount::FromKurus(162000);
  r.Netelegecen = Amount::FromKurus(netKurus);
  return r;
}

// The ledger and the log write sums as the general number text.
TEST(AmountTexts, LedgerSumsDropTrailingZeros) {
  // Each kuruş count is paired with the text it must give: 123450 kuruş is 1234.50, written
  // "1234.5"; 162000 is written "1620", with no decimal point at all; -50 is written "-0.5".
  struct Written {
    std::int64_t kurus;
    const char* general;
  };
  const Written writes[] = {
      {123450, "1234.5"}, {162000, "1620"},    {0, "0"},      {5, "0.05"}, {10, "0.1"},
      {-305, "-3.05"},    {323461, "3234.61"}, {-50, "-0.5"},
  };
  for (const Written& w : writes) {
    SCOPED_TRACE(w.general);
    EXPECT_EQ(core::AmountGeneralText(Amount::FromKurus(w.kurus)), w.general);
  }
}

TEST(BankFile, HeaderCarriesTheInstitutionAtItsPositions) {
  // The header is built from the institution alone, with no ledger records.
  const std::string header = core::BankHeaderLine(Institution());
  EXPECT_EQ(header,
            "B"
            "TR360001000123456789012345"
            "TRY"
            "AAGGYYYY0000"
            "M"
            "KAVÜ" +
                std::string(21, ' ') +
                "000000098765"
                "026");
  // The UTF-8 header is longer because "Ü" takes two bytes there; in Windows-1254 each letter is
  // one byte, which gives the bank's 83.
  EXPECT_EQ(support::Utf8ToCp1254(header).size(), 83u);
}

// Each case changes one thing of the person and names the bytes it must give.
TEST(BankFile, DetailLineFieldsAtTheirPositions) {
  // The field's bytes are found by position in the converted line, so a field that grows or
  // shrinks shows up as wrong bytes at a later position.
  struct Case {
    const char* what;
    LedgerRecord record;
    std::size_t from;  // 1-based position, as the bank counts
    std::string expected;
  };
  // Bankano "12-345" is padded as a 4-digit branch plus a 7-digit account: "0012" followed by
  // "0000345", filling positions 3 to 13. The 25-byte name field runs from 55 to 79, the 30-byte
  // description from 80 to 109, identity and "C" from 110 to 121, the 50-byte title from 122 to
  // 171, and the date from 172 to 179.
  const Case cases[] = {
      {"branch and account filled", Person("1234-5678901", "", 100), 3, "12345678901"},
      {"short branch and account get zeros", Person("12-345", "", 100), 3, "00120000345"},
      {"blanks around them go", Person(" 12 - 345 ", "", 100), 3, "00120000345"},
      {"IBAN", Person("12-345", "", 100), 14, "TR330006100519786457841326"},
      {"net pay cut to kuruş", Person("12-345", "", 123456), 40, "000000001234.56"},
      {"name padded", Person("12-345", "", 100), 55, "AYŞE YILMAZ" + std::string(14, ' ')},
      {"long name cut to 25", Person("12-345", "", 100, "ABDÜLKADİR MUSTAFA", "KARAMUSTAFAOĞLU"), 55,
       "ABDÜLKADİR MUSTAFA KARAMU"},
      {"description of the unit", Person("12-345", "", 100), 80, "FBE EK DERS ÜCRETİ" + std::string(12, ' ')},
      // The bank counts bytes of Windows-1254: a letter typed with a separate
      // mark, or a mark that code page lacks, must not push what follows.
      {"a name with a combining cedilla", Person("12-345", "", 100, "AYS\u0327E", "YILMAZ"), 80,
       "FBE EK DERS ÜCRETİ" + std::string(12, ' ')},
      {"a name with a mark the code page lacks", Person("12-345", "", 100, "İSMAİL", "I\u035EIK"), 80,
       "FBE EK DERS ÜCRETİ" + std::string(12, ' ')},
      {"identity and C", Person("12-345", "", 100), 110, "12345678950C"},
      {"title padded to 50", Person("12-345", "", 100), 122, "Prof.Dr." + std::string(42, ' ')},
      {"today's assistant professor as stored",
       [] {
         // The title is changed after Person() so that only the title differs from the other
         // cases.
         LedgerRecord r = Person("12-345", "", 100);
         r.Unvani = "Dr.Öğr.Üy.";
         return r;
       }(),
       122, "Dr.Öğr.Üy." + std::string(40, ' ')},
      {"start date as DDMMYYYY", Person("12-345", "01.09.2010", 100), 172, "01092010"},
      {"no start date", Person("12-345", "", 100), 172, "00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The line is checked in Windows-1254 bytes, the unit the bank counts positions in.
    const std::string line = support::Utf8ToCp1254(core::BankDetailLine(c.record, Institution()));
    // ASSERT ends this case on a wrong length, so the substr calls below never read a line of the
    // wrong size.
    ASSERT_EQ(line.size(), 179u);
    EXPECT_EQ(line.substr(0, 2), "D0");
    const std::string expected = support::Utf8ToCp1254(c.expected);
    // from is 1-based, hence the -1. The expected text is converted too, so each Turkish letter
    // counts as one byte, as it does in the line.
    EXPECT_EQ(line.substr(c.from - 1, expected.size()), expected);
  }
}

TEST(BankFile, OnlyPaidPersonsAreDetailsAndTheTrailerSumsWhatIsPrinted) {
  // A net of zero and a negative net both leave a person out of the bank file, so this ledger
  // gives no details at all.
  std::vector<LedgerRecord> ledger = {Person("12-345", "", 0), Person("12-345", "", -500), Person("12-345", "", 0)};
  ledger[1].SicilNo = "10002";
  ledger[2].SicilNo = "10003";
  // An empty detail list must still give a header, a blank line and a zero trailer.
  const std::string none = core::BankFileBytes(ledger, Institution());
  // After the 83-byte header come its CRLF, the empty line's CRLF, and a trailer whose count and
  // total are both zero.
  EXPECT_EQ(none.substr(83), "\r\n\r\nT00000000000000000.00\r\n");
  // Every record stands in the tax-base file, paid or not.
  EXPECT_EQ(core::TaxBaseFileBytes(ledger), "10001   1620.00\r\n10002   1620.00\r\n10003   1620.00\r\n");

  // Only the first and third records are paid now. The second stays negative and is left out.
  ledger[0].Netelegecen = Amount::FromKurus(123456);  // 1234.56
  ledger[2].Netelegecen = Amount::FromKurus(1);       // 0.01
  const std::string two = core::BankFileBytes(ledger, Institution());
  // The trailer is 21 characters plus CRLF, hence 23. It reads count 00002, then the total of what
  // was printed: 123456 + 1 kuruş = 1234.57.
  EXPECT_EQ(two.substr(two.size() - 23), "T00002000000001234.57\r\n");
  // Reading the written bytes back must recover the same count and total that the writer put in
  // the trailer.
  const core::BankFileView back = core::ReadBankFile(two);
  EXPECT_FALSE(back.faulty) << back.fault;
  EXPECT_EQ(back.detailCount, 2);
  EXPECT_EQ(back.trailerTotal.Kurus(), 123457);
}

// The values that would shift or be cut in a line refuse, each naming its
// person or field.
TEST(BankFile, ValuesThatWouldShiftOrBeCutAreProblems) {
  // change alters the record, the institution or both. Institution cases give problems that start
  // with "Ana veriler" instead of a person's staff number and name.
  struct Case {
    const char* what;
    void (*change)(LedgerRecord&, PaymentInstitution&);
    const char* named;   // a piece of the one problem expected
    bool whole = false;  // named is the whole problem
  };
  // Unless whole is set, named is only a piece of the text, so the rest of the message may change
  // without breaking the case.
  const Case cases[] = {
      {"IBAN of 25", [](LedgerRecord& r, PaymentInstitution&) { r.Banno.pop_back(); }, "10001 AYŞE YILMAZ: IBAN"},
      {"identity of 10", [](LedgerRecord& r, PaymentInstitution&) { r.VergiKimlikNo = "1234567890"; },
       "10001 AYŞE YILMAZ: kimlik no 11 rakam olmalı: \"1234567890\"", true},
      {"identity with a letter", [](LedgerRecord& r, PaymentInstitution&) { r.VergiKimlikNo = "1234567890A"; },
       "10001 AYŞE YILMAZ: kimlik no 11 rakam olmalı: \"1234567890A\"", true},
      // Check digits that do not hold: the bank or the tax office would refuse
      // the person after the month is closed.
      {"IBAN check digits", [](LedgerRecord& r, PaymentInstitution&) { r.Banno = "TR000001200000000067890106"; },
       "10001 AYŞE YILMAZ: IBAN hatalı"},
      {"identity check digits", [](LedgerRecord& r, PaymentInstitution&) { r.VergiKimlikNo = "12345678901"; },
       "10001 AYŞE YILMAZ: T.C. kimlik no hatalı"},
      {"branch of 5", [](LedgerRecord& r, PaymentInstitution&) { r.Bankano = "12345-1"; }, "şube no-hesap no"},
      {"account of 8", [](LedgerRecord& r, PaymentInstitution&) { r.Bankano = "1-12345678"; }, "şube no-hesap no"},
      {"account not digits", [](LedgerRecord& r, PaymentInstitution&) { r.Bankano = "1-12A"; }, "şube no-hesap no"},
      {"start date 1.9.2010", [](LedgerRecord& r, PaymentInstitution&) { r.iseBaslamaTarihi = "1.9.2010"; },
       "işe başlama"},
      {"staff number of 4", [](LedgerRecord& r, PaymentInstitution&) { r.SicilNo = "1001"; }, "sicil no"},
      {"a blank inside the staff number", [](LedgerRecord& r, PaymentInstitution&) { r.SicilNo = "1 001"; },
       "1 001 AYŞE YILMAZ: sicil no alanında boşluk var", true},
      {"name of 26", [](LedgerRecord& r, PaymentInstitution&) { r.Soyadi = "YILMAZKARAMUSTAFAOĞLU"; }, "ad ve soyad"},
      // 25 letters, one of them typed with a separate mark: 26 bytes in the file.
      {"name of 26 bytes as written",
       [](LedgerRecord& r, PaymentInstitution&) { r.Soyadi = "YILMAZKARAMUSTAFAOG\u0306L"; }, "ad ve soyad"},
      {"sum of 13 characters",
       [](LedgerRecord& r, PaymentInstitution&) { r.Ucrettoplami = Amount::FromKurus(1000000000005); }, "12 karakteri"},
      // A line end would break the line; a malformed byte (a ledger another
      // program wrote) would end the conversion and lose every line after it.
      {"a line end in the staff number", [](LedgerRecord& r, PaymentInstitution&) { r.SicilNo = "1\r\n01"; },
       "sicil no alanında dosyaya yazılamayan karakter var"},
      {"a malformed byte in the first name", [](LedgerRecord& r, PaymentInstitution&) { r.Adi = "A\xB0ŞE"; },
       "ad alanında dosyaya yazılamayan karakter var"},
      {"a line end in the surname", [](LedgerRecord& r, PaymentInstitution&) { r.Soyadi = "YIL\nMAZ"; },
       "soyad alanında"},
      {"a zero byte in the title",
       [](LedgerRecord& r, PaymentInstitution&) { r.Unvani = std::string("Prof.\0Dr.", 9); }, "unvan alanında"},
      {"a cut character at the end of the title",
       [](LedgerRecord& r, PaymentInstitution&) { r.Unvani = "Öğr.Gör\xC3"; }, "unvan alanında"},
      // An IBAN of 26 characters with a malformed byte among them: its check
      // digits cannot hold.
      {"a malformed byte in the IBAN", [](LedgerRecord& r, PaymentInstitution&) { r.Banno[5] = '\xF4'; },
       "IBAN hatalı, kontrol basamakları tutmuyor"},
      {"a malformed byte in the institution IBAN", [](LedgerRecord&, PaymentInstitution& i) { i.Banno[5] = '\xB0'; },
       "Ana veriler: kurum IBAN numarası hatalı, kontrol basamakları tutmuyor: \"TR360\xB0"
       "01000123456789012345\"",
       true},
      {"a line end in the unit code", [](LedgerRecord&, PaymentInstitution& i) { i.unitCode = "F\nE"; },
       "Birim kodunda dosyaya yazılamayan karakter var"},
      {"institution IBAN", [](LedgerRecord&, PaymentInstitution& i) { i.Banno = "TR12"; },
       "Ana veriler: kurum IBAN numarası 26 karakter olmalı: \"TR12\"", true},
      {"institution IBAN check digits",
       [](LedgerRecord&, PaymentInstitution& i) { i.Banno = "TR120001000123456789012345"; },
       "Ana veriler: kurum IBAN numarası hatalı, kontrol basamakları tutmuyor: \"TR120001000123456789012345\"", true},
      {"institution account of 13", [](LedgerRecord&, PaymentInstitution& i) { i.Bankasubekodu = "1-1234567890123"; },
       "hesap no"},
      {"institution without account", [](LedgerRecord&, PaymentInstitution& i) { i.Bankasubekodu = "1234"; },
       "hesap no"},
  };
  {
    // The untouched record must give no problems; only then does the single problem of each case
    // come from its one change.
    LedgerRecord r = Person("12-345", "01.09.2010", 100);
    EXPECT_TRUE(core::PaymentFileProblems({r}, Institution()).empty());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LedgerRecord r = Person("12-345", "01.09.2010", 100);
    PaymentInstitution institution = Institution();
    // Both are fresh copies, so a change made in one case never reaches the next.
    c.change(r, institution);
    const std::vector<std::string> problems = core::PaymentFileProblems({r}, institution);
    // Exactly one problem is required, so a change must not also set off other checks.
    ASSERT_EQ(problems.size(), 1u);
    if (c.whole) {
      EXPECT_EQ(problems.front(), c.named);
    } else {
      EXPECT_NE(problems.front().find(c.named), std::string::npos) << problems.front();
    }
  }
  // A person without net pay is not in the bank file: only the staff number
  // and the sums matter for him.
  LedgerRecord unpaid = Person("", "bozuk", 0);
  // Together with the empty Bankano and the unreadable start date, the empty IBAN shows that an
  // unpaid person's bank fields are not checked.
  unpaid.Banno.clear();
  EXPECT_TRUE(core::PaymentFileProblems({unpaid}, Institution()).empty());
}

TEST(BankFile, ReadBackTellsASendableFileFromABrokenOne) {
  // The nets are 800.25 and 400.10, so the trailer total is 1200.35. That is the figure totalText
  // shows with " TL" added.
  std::vector<LedgerRecord> ledger = {Person("12-345", "", 80025), Person("12-345", "", 40010)};
  ledger[1].SicilNo = "10002";
  const std::string good = core::BankFileBytes(ledger, Institution());
  const core::BankFileView view = core::ReadBankFile(good);
  EXPECT_FALSE(view.faulty) << view.fault;
  // The five lines are the header, the empty line, two details and the trailer.
  EXPECT_EQ(view.lines.size(), 5u);
  EXPECT_EQ(view.lines[1], "");
  EXPECT_EQ(view.iban, "TR360001000123456789012345");
  EXPECT_EQ(view.account, "000000098765");
  EXPECT_EQ(view.countText, "2");
  EXPECT_EQ(view.totalText, "1200.35 TL");

  // second is the start of the first detail: the CRLF that ends the empty line, plus 2. third is
  // the start of the detail after it.
  const std::size_t second = good.find("\r\nD0") + 2;
  const std::size_t third = good.find("\r\n", second) + 2;
  // trailer is the offset of the trailer line.
  const std::size_t trailer = good.rfind("T0");
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string badNumber = good;
  // Offset 45 within the detail is its position 46, inside the net pay digits at 40 to 54.
  badNumber[second + 45] = 'X';
  std::string lfOnly;
  for (char c : good) {
    if (c != '\r') lfOnly += c;
  }
  // Each file must be reported faulty while its lines are still listed.
  const Case broken[] = {
      {"a detail removed", good.substr(0, second) + good.substr(third)},
      {"cut after the empty line", good.substr(0, second)},
      {"cut inside a detail", good.substr(0, second + 60)},
      {"trailer without its line end", good.substr(0, good.size() - 2)},
      {"a number that is no number", badNumber},
      {"LF line ends", lfOnly},
      {"trailer total changed", good.substr(0, trailer + 20) + "6\r\n"},
      {"no empty line", good.substr(0, 85) + good.substr(87)},
      // Details and trailer still agree; only the second line is wrong.
      {"a blank on the empty line", good.substr(0, 85) + " " + good.substr(85)},
  };
  for (const Case& c : broken) {
    SCOPED_TRACE(c.what);
    const core::BankFileView bad = core::ReadBankFile(c.bytes);
    EXPECT_TRUE(bad.faulty);
    EXPECT_FALSE(bad.lines.empty()) << "the list still shows the file";
  }
  // The template's empty file is no bank file yet, and no error.
  const core::BankFileView empty = core::ReadBankFile("");
  EXPECT_TRUE(empty.empty);
  EXPECT_FALSE(empty.faulty);
}

TEST(StickTaxBaseFile, ReadBackCountsAndSumsEveryLine) {
  // 1234567.89 + 15.10 = 1234582.99. countText counts the lines.
  const core::TaxBaseFileView two = core::ReadTaxBaseFile("10001   1234567.89\r\n10002   15.10\r\n");
  EXPECT_FALSE(two.faulty);
  EXPECT_EQ(two.countText, "2");
  EXPECT_EQ(two.totalText, "1234582.99 TL");
  // The amount is what follows the blanks, whatever the staff number's length.
  const core::TaxBaseFileView odd = core::ReadTaxBaseFile("100011   15.10\r\n1002   0.05\r\n");
  EXPECT_FALSE(odd.faulty);
  EXPECT_EQ(odd.total.Kurus(), 1515);
  // The fault names the second line by its 1-based number, and both lines stay listed.
  const core::TaxBaseFileView bad = core::ReadTaxBaseFile("10001   15.10\r\n10002 on beş\r\n");
  EXPECT_TRUE(bad.faulty);
  EXPECT_NE(bad.fault.find("2. satır"), std::string::npos) << bad.fault;
  EXPECT_EQ(bad.lines.size(), 2u);
}

// An outside reader takes the bytes as the bank's Windows-1254 text.
TEST(BankFile, IconvReadsTheFileAsWindows1254) {
  // Writing the bytes to a real file lets the outside iconv program read them, independent of this
  // code's own conversion.
  test_folder::TempFolder folder("borvek-bank");
  std::vector<LedgerRecord> ledger = {Person("12-345", "", 100, "ŞÜKRÜ İSMAİL", "ÇAĞLAR")};
  test_folder::WriteFile(folder.path() / "BANKA.txt", core::BankFileBytes(ledger, Institution()));
  const std::string text = usb_fixture::Iconv1254(folder.path() / "BANKA.txt");
  // Each search is for a text with Turkish letters, in the header, the name field and the
  // description. Finding them shows that iconv gives back the same letters the code wrote.
  EXPECT_NE(text.find("KAVÜ"), std::string::npos);
  EXPECT_NE(text.find("ŞÜKRÜ İSMAİL ÇAĞLAR"), std::string::npos);
  EXPECT_NE(text.find("FBE EK DERS ÜCRETİ"), std::string::npos);
}

}  // namespace
