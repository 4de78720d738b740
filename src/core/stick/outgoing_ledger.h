// The outgoing ledger "Giden.mdb" on the USB stick: per staff number the net
// pay and the tax base of every computation of the month the clerk added,
// the adds themselves with their log lines, and whether the payment files
// were written from it. A month is often paid from several working files
// (normal teaching, then the exam load); the bank takes one payment per
// person, so the adds accumulate here and the files are rewritten whole.
//
// An add is one transaction: the rows, the log row and the mark that the
// files are pending commit together or not at all, so a stick pulled half-way
// never holds half an add. The files follow; a look that finds them pending
// writes them again from the ledger.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/stick/payment_files.h"
#include "core/base/record.h"
#include "core/stick/usb_stick.h"

namespace core {

inline constexpr const char* kAddFailureWarning =
    "USB bellek yok, dolu, kapalı, korumalı veya bozuk\r\n\rUSB bellek windows ile düzgün kapatılmadan çıkarılırsa "
    "bu hata oluşur.\r\rUSB belleği takın, Hesapla sayfasına dönün ve tekrar bu sayfaya gelin";
inline constexpr const char* kAddDeclined = "USB belleğe aktarma yapılmadı\r";
inline constexpr const char* kAlreadyAdded = " dosyası daha önce USB belleğe eklenmiş\r";
inline constexpr const char* kInsertStickAgain = "USB belleği takınız ve HESAPLA ekranına dönünceye kadar çıkarmayınız";
inline constexpr const char* kFacultyNotOnStick = "USB bellekte fakülte bilgileri bulunamadı\r";
inline constexpr const char* kFilesPendingAfterAdd =
    "BANKA.txt, MATRAH.txt ve Aktarilanlar.txt yazılamadı: USB bellekte eklemeden önceki halleri duruyor.\r\r"
    "USB bellek bu pencerede yeniden okunurken (hemen şimdi, ya da takıldığında) Giden.mdb kayıtlarından "
    "yeniden yazılacaklar. Yazıldıkları söylenmeden bu dosyaları bankaya götürmeyiniz.";

// The ledger cannot be used as it stands: not our database, or an amount that
// is no number. The message names the file and the person; nothing changed.
class LedgerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One add as the log keeps it.
struct LedgerAdd {
  std::string key;   // faculty name, " ", working-file name
  std::string line;  // the log line
};

struct LedgerState {
  std::vector<LedgerRecord> records;  // `SicilNo` order
  std::vector<LedgerAdd> adds;        // in the order of adding
  bool filesPending = false;
};

// Reads the whole ledger of the stick at root. Raises LedgerError for a
// "Giden.mdb" that is missing, not ours, or holds an unreadable amount;
// StickIoError or store::StoreError when the stick cannot be read.
LedgerState ReadLedger(const std::string& root);

// Whether the ledger's heading (`Baslik` of its first record) belongs to the
// month of the master data: the faculty, the month number and the budget year
// (split from the right, so a faculty name may hold "/"). An empty heading
// (empty ledger) belongs. The warning is what the clerk is shown otherwise.
struct MonthCheck {
  bool belongs = true;
  std::string warning;
};
MonthCheck UsbDataMonthCheck(std::string_view Baslik, const Record& anaveriler);
// The same, showing the warning ("UYARI:").
bool CheckUsbDataBelongsToMonth(std::string_view Baslik, const Record& anaveriler);

// The computation's key: the working file's name without extension, lower
// case, after the faculty name and a blank; and the expanded path the
// "already added" warning names.
struct ComputationKey {
  std::string key;
  std::string path;
};
ComputationKey ComputationKeyOf(const Record& anaveriler, const std::string& workFolder,
                                const std::string& workDatabase);

// Runs step, a step on the stick, and answers what it answers. A failure is
// shown and answers false: a ledger that cannot be used in its own words, a
// failure of the database "Giden.mdb" itself (damaged, locked, full) by its
// file and reason, anything else (a stick pulled) as warning, the window
// faded for both.
bool RunOnStick(const StickSettings& settings, const char* warning, const std::function<bool()>& step);

// The institution's header values and unit code.
PaymentInstitution InstitutionOf(const StickSettings& settings);

// Writes "Aktarilanlar.txt", "BANKA.txt" and "MATRAH.txt" from the ledger at
// root, each whole, then marks them written. Raises LedgerError (nothing
// written) when a value would not fit its place, StickIoError when the stick
// fails.
void WriteLedgerFiles(const std::string& root, const PaymentInstitution& institution);

struct AddResult {
  bool added = false;         // the ledger took the computation
  bool filesWritten = false;  // and the three files were written from it
  std::int64_t found = -1;    // FindUsbDisk's answer
  std::string drive;
  std::string label;       // `Label23`
  bool rewritten = false;  // payment files an earlier add left pending were written first
  std::string summary;     // the closing message, when added
  int records = 0;         // persons in the ledger after the add
  int netCount = 0;        // persons of this computation with net pay on the stick
  int taxBaseCount = 0;    // rows of this computation added
  Amount netSum;           // added by this computation
  Amount taxBaseSum;
};

// "USB belleğe ekle": adds the computed rows (`Sicilno`, names, bank data,
// `Ucrettoplami`, `Netelegecen`) to the ledger of the stick, once per working
// file, after the month and key checks and the clerk's yes when the stick
// already holds records; then writes the three files and shows the summary.
// When the files could not be written the summary says the add went into
// "Giden.mdb" only and that the files follow at the next look
// (kFilesPendingAfterAdd).
// Files an earlier add left pending are written first, even when this add is
// then refused.
// Every refusal, question and failure is shown through the message box.
AddResult AddComputation(const std::vector<Record>& rows, const StickSettings& settings, const std::string& workFolder,
                         const std::string& workDatabase);

}  // namespace core
