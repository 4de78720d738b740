// The bank payment file "BANKA.txt" and the tax-base file "MATRAH.txt" as the
// bank and the computing office read them: fixed byte layouts in
// Windows-1254, every line ended by CR LF, made from the outgoing ledger;
// their checks before anything is written, and the read-back that tells the
// clerk whether the bank file on the stick can be sent.
//
// Money is whole kuruş here: the bank adds the printed amounts, so the
// trailer is the sum of the printed details, never of unrounded values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/amount.h"
#include "core/base/record.h"

namespace core {

// One person of the ledger `giden`.
struct LedgerRecord {
  std::string SicilNo;
  std::string Unvani;
  std::string Adi;
  std::string Soyadi;
  std::string Banno;
  std::string Bankano;
  std::string VergiKimlikNo;
  std::string iseBaslamaTarihi;
  std::string Baslik;
  Amount Ucrettoplami;  // accumulated tax base
  Amount Netelegecen;   // accumulated net pay
};

// The texts of a `giden` record that are stored as they are, by field name,
// read and written alike.
inline constexpr std::pair<const char*, std::string LedgerRecord::*> kLedgerTexts[] = {
    {"SicilNo", &LedgerRecord::SicilNo},
    {"Unvani", &LedgerRecord::Unvani},
    {"Adi", &LedgerRecord::Adi},
    {"Soyadi", &LedgerRecord::Soyadi},
    {"Banno", &LedgerRecord::Banno},
    {"Bankano", &LedgerRecord::Bankano},
    {"VergiKimlikNo", &LedgerRecord::VergiKimlikNo},
    {"iseBaslamaTarihi", &LedgerRecord::iseBaslamaTarihi},
    {"Baslik", &LedgerRecord::Baslik},
};

// A computed lecturer row's identity and bank as the ledger keeps them (the
// lecturer's fields that `giden` has); no heading and no amounts yet.
LedgerRecord LedgerIdentityOf(const Record& row);

// The header's values from the master data.
struct PaymentInstitution {
  std::string Banno;          // institution IBAN
  std::string Bankasubekodu;  // "branch-account"
  std::string unitCode;       // "FBE": the description of every detail line
};

// The ledger's and the log's number text: the amount without trailing zeros
// after the point, "1234.5", "1620", "0", "-3.05".
std::string AmountGeneralText(Amount amount);

inline constexpr const char* kBankShortName = "KAVÜ";
inline constexpr std::size_t kLedgerAmountWidth = 12;

// Whether a text can stand in a line of the stick's files: well-formed UTF-8
// without control characters. A line end inside a name would break its line,
// and a malformed byte would end the conversion to Windows-1254 there, losing
// every line after it.
bool IsFileLineText(std::string_view text);

// Every value that would shift or be cut in a file line, as one Turkish line
// each, naming the person or the master-data field; empty when all fit.
// Persons are those the files would hold after the add.
std::vector<std::string> PaymentFileProblems(const std::vector<LedgerRecord>& ledger,
                                             const PaymentInstitution& institution);

// The three files' bytes; records in `SicilNo` order as given.
std::string BankFileBytes(const std::vector<LedgerRecord>& ledger, const PaymentInstitution& institution);
std::string TaxBaseFileBytes(const std::vector<LedgerRecord>& ledger);

// The single lines, as text (UTF-8, no line end).
std::string BankHeaderLine(const PaymentInstitution& institution);
std::string BankDetailLine(const LedgerRecord& record, const PaymentInstitution& institution);
std::string BankTrailerLine(int count, Amount total);
std::string TaxBaseFileLine(const LedgerRecord& record);

// The bank file read back from the stick.
struct BankFileView {
  std::vector<std::string> lines;  // every line, as the list shows it
  bool empty = true;               // no bytes at all (a fresh stick)
  bool faulty = false;             // not a sendable bank file
  std::string fault;               // why, for the clerk
  std::string iban;                // header positions 2-27
  std::string account;             // header positions 69-80
  int trailerCount = 0;
  Amount trailerTotal;
  int detailCount = 0;
  Amount detailSum;
  std::string countText;  // `Label1`
  std::string totalText;  // `Label3`: general number text + " TL"
};
BankFileView ReadBankFile(std::string_view bytes);

// The tax-base file read back: every line, their count and total.
struct TaxBaseFileView {
  std::vector<std::string> lines;
  bool faulty = false;
  std::string fault;  // names the line that cannot be read
  int count = 0;
  Amount total;
  std::string countText;  // `Label4`
  std::string totalText;  // `Label6`: two decimals + " TL"
};
TaxBaseFileView ReadTaxBaseFile(std::string_view bytes);

}  // namespace core
