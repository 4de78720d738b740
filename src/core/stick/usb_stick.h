// The files of the USB stick that carries the month's pay to the bank and the
// computing office: "Giden.mdb" (the ledger), "Aktarilanlar.txt" (the log),
// "BANKA.txt" and "MATRAH.txt", all in the stick's root folder.
//
// A stick is pulled out whenever the clerk likes, so every file this program
// puts on it is written whole beside its place ("<name>.yeni"), flushed to the
// stick, renamed over the old one and the folder flushed: a pulled stick keeps
// the old file or the new one, never a cut one. Names are matched case-blind,
// as on the Windows sticks the clerks carry ("Banka.Txt" is "BANKA.txt").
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

namespace core {

inline constexpr const char* kGidenFile = "Giden.mdb";
inline constexpr const char* kGidenLockFile = "Giden.ldb";
inline constexpr const char* kLogFile = "Aktarilanlar.txt";
inline constexpr const char* kBankFile = "BANKA.txt";
inline constexpr const char* kTaxBaseFile = "MATRAH.txt";
// The template folder of the program home and the names its files carry.
inline constexpr const char* kUsbTemplateFolder = "USBDisk";
inline constexpr const char* kTemplateLogFile = "Aktarilanlar.Txt";
inline constexpr const char* kTemplateBankFile = "Banka.Txt";
inline constexpr const char* kTemplateTaxBaseFile = "Matrah.Txt";

inline constexpr const char* kUsbNotInsertedWarning = "USB bellek takılı değil veya kapalı";
inline constexpr const char* kUsbFailureWarning =
    "USB bellek yok, kapalı, dolu, korumalı veya bozuk\r\n\rUSB bellek windows ile düzgün kapatılmadan çıkarılırsa "
    "bu hata oluşur.\r\rUSB belleği takın, Hesapla sayfasına dönün ve tekrar bu sayfaya gelin";
inline constexpr const char* kBankFileFaulty = "USB bellekteki BANKA bilgileri hatalı, bu haliyle BANKAYA gönderilemez";
inline constexpr const char* kEraseQuestion = "USB bellekteki banka ve matrah içerikleri silinecek\rDevam edeyim mi?";
inline constexpr const char* kFilesRewritten =
    "USB bellekteki BANKA.txt, MATRAH.txt ve Aktarilanlar.txt yazılırken yarıda kalmıştı.\r\r"
    "Üçü de Giden.mdb kayıtlarından yeniden yazıldı.";

// A step on the stick failed: the stick was pulled, is full, or refuses writing.
class StickIoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file of the stick that is a symbolic link, a folder or anything but a
// plain file. A link is never followed: a stick is anybody's, and its link may
// lead to any file of the clerk's. The message names the entry and says why.
class StickFileRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every step that changes the stick, as a fault hook sees it.
enum class StickStep { Write, Sync, Rename, Remove, Commit };

// Asked before every step that changes the stick: false makes the step fail as
// a pulled stick would. The program installs none; tests install one to pull
// the stick at any step. Returns the previous hook.
using StickFaultHook = std::function<bool(StickStep step, std::string_view file)>;
StickFaultHook SetStickFaultHook(StickFaultHook hook);
bool StickStepAllowed(StickStep step, std::string_view file);

// The path of name in root, matched case-blind; root/name when nothing matches.
std::string StickPath(const std::string& root, std::string_view name);
// Whether the stick holds the file. Raises StickFileRefused when the name is
// taken by a link, a folder or another entry that is no plain file.
bool StickFileExists(const std::string& root, std::string_view name);
// Raises StickFileRefused when the name is taken by anything but a plain file.
void RequirePlainStickFile(const std::string& root, std::string_view name);
// The file's bytes, or nothing when there is no such file. Raises StickIoError
// when it exists but cannot be read, StickFileRefused when it is no plain file.
std::optional<std::string> ReadStickFile(const std::string& root, std::string_view name);

// Writes bytes as root/name through "<name>.yeni", flush, rename, and a flush
// of the folder; other case spellings of the name go afterwards. A file it
// replaces keeps its permissions; a new one gets those the clerk's umask
// allows. Raises StickIoError, leaving the old file (if any) as it was, and
// StickFileRefused, writing nothing, when a spelling of the name is no plain
// file.
void WriteStickFile(const std::string& root, std::string_view name, std::string_view bytes);

// Removes every case spelling of name (a link itself, never what it leads
// to); raises StickIoError when one stays, StickFileRefused for a folder.
void RemoveStickFile(const std::string& root, std::string_view name);

// Removes a leftover lock file "Giden.ldb" of the old database engine. Only
// that name: the journal of our own database ("Giden.mdb-journal") holds the
// undo of a write the stick was pulled in, and must stay for it to be undone.
void DeleteGidenLockFile(const std::string& root);

// Removes what a write of ours cut short left beside the stick's four files:
// "<name>.yeni" in any case spelling ("Banka.Txt.yeni" of the template,
// "BANKA.txt.yeni"), which no later write of another spelling would replace.
// Nothing of ours writes on the stick while it is looked at, so every one is a
// leftover. Like the lock file, one that stays harms nothing here.
void DeleteLeftoverTemporaries(const std::string& root);

// Lines of a text file of the stick: Windows-1254 decoded, split at CR LF (a
// lone LF or CR ends a line too), no empty last line for the final line end.
std::vector<std::string> StickTextLines(std::string_view bytes);
// Lines as the bank and the computing office read them: Windows-1254, each
// ended by CR LF.
std::string StickTextBytes(const std::vector<std::string>& lines);

// What the transfer window shows of the stick.
struct StickContents {
  std::int64_t found = -1;  // FindUsbDisk's answer
  std::string drive;        // mount point of the stick, empty when none
  std::string label;        // `Label23`
  bool shown = false;       // lists filled and totals shown
  bool belongsToMonth = true;
  std::vector<std::string> logLines;  // `ListBox2`
  BankFileView bank;                  // `ListBox1` and its labels
  TaxBaseFileView taxBase;            // `ListBox3` and its labels
  std::string branch;                 // `Label8`: branch code of the master data
  bool rewritten = false;             // pending files were written again
};

// The institution's values the stick routines need, from the master data.
struct StickSettings {
  Record anaveriler;        // `Fakulteadi`, `Aitolduguay`, `Butceyili`, `Banno`, `Bankasubekodu`
  std::string programHome;  // holds the template folder "USBDisk"
  std::string unitCode;     // description of the bank lines ("FBE")
  // Called with true before a failure message is shown and false after it.
  std::function<void(bool)> translucent;
};

// The transfer window's caption and top labels.
struct TransferTexts {
  std::string caption;  // "Rapor ve USB disk hazırla, yazdır-KAVÜ: ..." + working file
  std::string faculty;  // `Label19`
  std::string month;    // `Label16`
  std::string year;     // `Label17`
  std::string load;     // `Label20`: teaching type, load kind, " Yükü"
};
TransferTexts TransferTextsOf(const Record& anaveriler, std::string_view workDatabase);

// Shows a message box with the window faded behind it, as every failure
// about the stick is shown.
void ShowTranslucent(const StickSettings& settings, const std::string& text, const char* title, const char* spec);

struct LedgerState;

// Writes "Aktarilanlar.txt", "BANKA.txt" and "MATRAH.txt" again from the
// ledger at root when an add left them pending or one of them is gone, and
// tells the clerk so ("BİLGİ:"); true when it wrote them. A ledger of another
// month (UsbDataMonthCheck) is left as it is, silently. Raises as
// WriteLedgerFiles does.
bool WritePendingFiles(const std::string& root, const LedgerState& state, const StickSettings& settings);

// The look at the stick: finds it, starts an empty one from the template
// folder, rewrites payment files left pending, reads the log, the bank file
// (checked) and the tax-base file. Shows its own messages.
StickContents ShowUsbDiskContents(const StickSettings& settings);

// Asks, then removes the payment data from the stick ("BANKA.txt",
// "MATRAH.txt", "Aktarilanlar.txt", then "Giden.mdb") and looks again, which
// puts fresh template copies on it. True when the stick was erased.
bool EraseUsbDisk(const StickSettings& settings, StickContents& contents);

// Copies the template files onto the stick, none over an existing one. A
// journal left by a pulled stick without its "Giden.mdb" goes first: it
// belongs to a database that is gone and must not be played onto the copy.
void StartStickFromTemplate(const std::string& root, const std::string& templateFolder);

// A stick without its log is started from the template folder of the program
// home (made when missing), unless its database holds adds: then the log is
// lost, not the stick new, and the files come back from the database. First
// raises StickFileRefused when a file of the stick is no plain file.
void StartEmptyStick(const std::string& root, const std::string& programHome);

}  // namespace core
