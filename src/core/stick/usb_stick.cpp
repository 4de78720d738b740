#include "core/stick/usb_stick.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/files/file_routines.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/base/number_text.h"
#include "core/stick/outgoing_ledger.h"
#include "core/files/program_home.h"
#include "core/files/removable_disk.h"
#include "core/base/text_routines.h"
#include "store/file_names.h"
#include "store/table.h"
#include "store/turkish_text.h"
#include "support/codepage.h"
#include "support/temporary_file.h"

namespace core {

namespace {

namespace fs = std::filesystem;

std::mutex hookMutex;
StickFaultHook& InstalledHook() {
  static StickFaultHook hook;
  return hook;
}

// The name a file of the stick is written under until it replaces the file.
constexpr const char* kTemporarySuffix = ".yeni";

std::string Joined(const std::string& root, std::string_view name) { return (fs::path(root) / name).string(); }

[[noreturn]] void Fail(std::string_view name, std::string_view what, int error) {
  std::string text = std::string(name) + " " + std::string(what);
  if (error != 0) text += " (" + FolderFailureReason(std::error_code(error, std::generic_category())) + ")";
  throw StickIoError(text);
}

void Require(StickStep step, std::string_view name, std::string_view what) {
  if (!StickStepAllowed(step, name)) Fail(name, what, EIO);
}

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool valid = false;
};

FileId IdOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return {info.st_dev, info.st_ino, true};
}

bool SameFile(const FileId& a, const FileId& b) {
  return a.valid && b.valid && a.device == b.device && a.inode == b.inode;
}

// Every entry of root named name in any case, as found in the folder.
std::vector<std::string> CaseVariants(const std::string& root, std::string_view name) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (store::NamesEqualCaseBlind(entry, name)) found.push_back(entry);
  }
  return found;
}

void SyncFolder(const std::string& root) {
  Require(StickStep::Sync, root, "klasörü diske yazılamadı");
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(root, "klasörü açılamadı", errno);
  // Some file systems cannot flush a folder; their rename is then as safe as
  // they make it, and that is no reason to call the write failed.
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (rc != 0 && error != EINVAL && error != ENOTSUP) Fail(root, "klasörü diske yazılamadı", error);
}

void RemoveEntry(const std::string& root, const std::string& entry) {
  const std::string path = Joined(root, entry);
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) throw StickFileRefused(NotAPlainFileReason(path));
  Require(StickStep::Remove, entry, "silinemedi");
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail(entry, "silinemedi", errno);
}

// The stick has files that need the ledger: a log, or payment files, or a
// database holding adds.
bool LedgerHoldsAdds(const LedgerState& state) { return !state.records.empty() || !state.adds.empty(); }

// Nothing read: the lists empty, the totals hidden; where the stick is stays.
void ClearRead(StickContents& contents) {
  contents.shown = false;
  contents.logLines.clear();
  contents.bank = BankFileView{};
  contents.taxBase = TaxBaseFileView{};
  contents.rewritten = false;
}

}  // namespace

StickFaultHook SetStickFaultHook(StickFaultHook hook) {
  std::lock_guard lock(hookMutex);
  StickFaultHook previous = std::move(InstalledHook());
  InstalledHook() = std::move(hook);
  return previous;
}

bool StickStepAllowed(StickStep step, std::string_view file) {
  std::lock_guard lock(hookMutex);
  const StickFaultHook& hook = InstalledHook();
  return !hook || hook(step, file);
}

std::string StickPath(const std::string& root, std::string_view name) {
  return store::ResolveCaseBlind(Joined(root, name));
}

void RequirePlainStickFile(const std::string& root, std::string_view name) {
  if (std::string reason = NotAPlainFileReason(StickPath(root, name)); !reason.empty()) {
    throw StickFileRefused(reason);
  }
}

bool StickFileExists(const std::string& root, std::string_view name) {
  RequirePlainStickFile(root, name);
  std::error_code ec;
  return fs::is_regular_file(StickPath(root, name), ec);
}

std::optional<std::string> ReadStickFile(const std::string& root, std::string_view name) {
  const std::string path = StickPath(root, name);
  RequirePlainStickFile(root, name);
  // A link put in the file's place after the look above is not followed either.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) return std::nullopt;
    if (error == ELOOP) RequirePlainStickFile(root, name);
    Fail(name, "okunamadı", error);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail(name, "okunamadı", error);
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void WriteStickFile(const std::string& root, std::string_view name, std::string_view bytes) {
  const std::string target = Joined(root, name);
  const std::string temporary = target + kTemporarySuffix;
  // Every spelling is looked at before anything is written: a link or a
  // folder in the name's place is refused, not replaced.
  RequirePlainStickFile(root, name);
  for (const std::string& entry : CaseVariants(root, name)) {
    if (std::string reason = NotAPlainFileReason(Joined(root, entry)); !reason.empty()) throw StickFileRefused(reason);
  }
  struct stat replaced {};
  const bool replacing = ::stat(StickPath(root, name).c_str(), &replaced) == 0;
  int fd = -1;
  try {
    Require(StickStep::Write, name, "yazılamadı");
    // A leftover of a pulled stick, or a link put there, goes first; the new
    // file is made anew and never through a link.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) Fail(name, "yazılamadı", errno);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) Fail(name, "yazılamadı", errno);
    if (replacing) support::KeepFileMode(fd, replaced.st_mode);
    std::size_t done = 0;
    while (done < bytes.size()) {
      Require(StickStep::Write, name, "yazılamadı");
      const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 65536);
      const ssize_t n = ::write(fd, bytes.data() + done, chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(name, "yazılamadı", errno);
      }
      done += static_cast<std::size_t>(n);
    }
    Require(StickStep::Sync, name, "diske yazılamadı");
    if (::fsync(fd) != 0) Fail(name, "diske yazılamadı", errno);
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) Fail(name, "yazılamadı", errno);
    Require(StickStep::Rename, name, "yerine konamadı");
    if (::rename(temporary.c_str(), target.c_str()) != 0) Fail(name, "yerine konamadı", errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // Older spellings ("Banka.Txt" of the template) go only after the new file
  // stands: a stick pulled in between keeps both, and the exact name wins.
  const FileId written = IdOf(target);
  for (const std::string& entry : CaseVariants(root, name)) {
    if (entry == name || SameFile(IdOf(Joined(root, entry)), written)) continue;
    RemoveEntry(root, entry);
  }
  SyncFolder(root);
}

void RemoveStickFile(const std::string& root, std::string_view name) {
  const std::vector<std::string> variants = CaseVariants(root, name);
  for (const std::string& entry : variants) RemoveEntry(root, entry);
  if (!variants.empty()) SyncFolder(root);
}

void DeleteGidenLockFile(const std::string& root) {
  if (root.empty()) return;
  try {
    RemoveStickFile(root, kGidenLockFile);
  } catch (const std::runtime_error&) {
    // A lock file that stays (or a folder of its name) harms nothing here:
    // the database never reads it.
  }
}

void DeleteLeftoverTemporaries(const std::string& root) {
  if (root.empty()) return;
  for (const char* name : {kGidenFile, kLogFile, kBankFile, kTaxBaseFile}) {
    for (const std::string& entry : CaseVariants(root, std::string(name) + kTemporarySuffix)) {
      try {
        RemoveEntry(root, entry);
      } catch (const std::runtime_error&) {
        // The write that next needs the name removes it or says why it cannot.
      }
    }
  }
}

std::vector<std::string> StickTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (const std::string_view line : ClerkTextLines(bytes)) lines.push_back(support::Cp1254ToUtf8(line));
  return lines;
}

std::string StickTextBytes(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return support::Utf8ToCp1254(text);
}

void StartStickFromTemplate(const std::string& root, const std::string& templateFolder) {
  if (!StickFileExists(root, kGidenFile)) {
    // The undo of a database that is gone: played onto a fresh copy it
    // would make a corrupt database of it.
    for (const char* leftover : {"-journal", "-wal", "-shm"}) RemoveStickFile(root, std::string(kGidenFile) + leftover);
  }
  for (const char* name : {kGidenFile, kTemplateLogFile, kTemplateBankFile, kTemplateTaxBaseFile}) {
    if (StickFileExists(root, name)) continue;
    const std::string source = store::ResolveCaseBlind(Joined(templateFolder, name));
    std::optional<std::string> bytes;
    try {
      bytes = ReadStickFile(templateFolder, name);
    } catch (const StickIoError&) {
      bytes.reset();
    }
    if (!bytes) throw StickIoError(source + " dosyası bulunamadı");
    WriteStickFile(root, name, *bytes);
  }
}

TransferTexts TransferTextsOf(const Record& anaveriler, std::string_view workDatabase) {
  TransferTexts texts;
  texts.caption =
      "Rapor ve USB disk hazırla, yazdır-KAVÜ: Ror Izizirovi Varozizod      " + TextBefore(workDatabase, ".mdb");
  texts.faculty = anaveriler.Get("Fakulteadi");
  const auto month = ReadDigits(anaveriler.Get("Aitolduguay"), 2);
  if (month && *month >= 1 && *month <= 12) texts.month = std::string(MonthNames[static_cast<std::size_t>(*month - 1)]);
  texts.year = anaveriler.Get("Butceyili");
  texts.load = anaveriler.Get("Ogretimturu") + " " + anaveriler.Get("YukTuru") + " Yükü";
  return texts;
}

void ShowTranslucent(const StickSettings& settings, const std::string& text, const char* title, const char* spec) {
  if (settings.translucent) settings.translucent(true);
  TurkishMessageBox(text, title, spec);
  if (settings.translucent) settings.translucent(false);
}

void StartEmptyStick(const std::string& root, const std::string& programHome) {
  // Every look and every add begins here: a file of the stick that is a link
  // or a folder stops them before anything is read or written.
  for (const std::string& name : {std::string(kGidenFile), std::string(kGidenFile) + "-journal", std::string(kLogFile),
                                  std::string(kBankFile), std::string(kTaxBaseFile)}) {
    RequirePlainStickFile(root, name);
  }
  if (StickFileExists(root, kLogFile)) return;
  // A database that holds adds is never a new stick: its log was lost (or the
  // stick pulled while it was written) and comes back from the database.
  if (StickFileExists(root, kGidenFile) && LedgerHoldsAdds(ReadLedger(root))) return;
  PrepareUsbTemplateFolder(programHome);
  StartStickFromTemplate(root, UsbTemplateFolder(programHome));
}

bool WritePendingFiles(const std::string& root, const LedgerState& state, const StickSettings& settings) {
  // Another month's files are never written with this month's institution.
  if (!state.records.empty() && !UsbDataMonthCheck(state.records.front().Baslik, settings.anaveriler).belongs) {
    return false;
  }
  const bool filesMissing =
      !StickFileExists(root, kLogFile) || !StickFileExists(root, kBankFile) || !StickFileExists(root, kTaxBaseFile);
  if (!state.filesPending && !(LedgerHoldsAdds(state) && filesMissing)) return false;
  WriteLedgerFiles(root, InstitutionOf(settings));
  TurkishMessageBox(kFilesRewritten, "BİLGİ:", "Tamaminformasyon1");
  return true;
}

StickContents ShowUsbDiskContents(const StickSettings& settings) {
  StickContents contents;
  const Record& ana = settings.anaveriler;
  contents.branch = TextBefore(ana.Get("Bankasubekodu"), "-");
  contents.found = FindUsbDisk(contents.drive, contents.label);
  if (contents.found < 0) return contents;
  const std::string& root = contents.drive;
  const bool read = RunOnStick(settings, kUsbFailureWarning, [&] {
    DeleteGidenLockFile(root);
    DeleteLeftoverTemporaries(root);
    StartEmptyStick(root, settings.programHome);
    const LedgerState state = ReadLedger(root);
    if (!state.records.empty() && !CheckUsbDataBelongsToMonth(state.records.front().Baslik, ana)) {
      contents.belongsToMonth = false;
      return true;
    }
    contents.rewritten = WritePendingFiles(root, state, settings);
    contents.logLines = StickTextLines(ReadStickFile(root, kLogFile).value_or(""));
    contents.bank = ReadBankFile(ReadStickFile(root, kBankFile).value_or(""));
    if (contents.bank.faulty) TurkishMessageBox(kBankFileFaulty, "HATA:", "TamamHata1");
    contents.taxBase = ReadTaxBaseFile(ReadStickFile(root, kTaxBaseFile).value_or(""));
    if (contents.taxBase.faulty) {
      TurkishMessageBox(StickPath(root, kTaxBaseFile) + " dosyası hatalı:\r\r" + contents.taxBase.fault,
                        "HATA:", "TamamHata1");
    }
    contents.shown = true;
    return true;
  });
  if (!read) ClearRead(contents);
  return contents;
}

bool EraseUsbDisk(const StickSettings& settings, StickContents& contents) {
  std::string drive;
  std::string label;
  const std::int64_t found = FindUsbDisk(drive, label);
  if (found < 0) {
    ClearRead(contents);
    contents.found = found;
    contents.drive = drive;
    contents.label = label;
    ShowTranslucent(settings, kUsbNotInsertedWarning, "UYARI:", "TamamUyarı1");
    return false;
  }
  contents.label = label;
  if (TurkishMessageBox(kEraseQuestion, "SORU:", "EvetHayırSoru2") != "E") return false;
  try {
    DeleteGidenLockFile(drive);
    // Payment files first: a stick pulled half-way still has its ledger, and
    // the next look writes them back rather than losing what was added.
    for (const char* name : {kBankFile, kTaxBaseFile, kLogFile, kGidenFile}) RemoveStickFile(drive, name);
    // Only now that its database is gone may the undo of one go.
    RemoveStickFile(drive, std::string(kGidenFile) + "-journal");
  } catch (const StickFileRefused& refused) {
    ClearRead(contents);
    ShowTranslucent(settings, refused.what(), "HATA:", "TamamHata1");
    return false;
  } catch (const std::exception&) {
    ClearRead(contents);
    ShowTranslucent(settings, kUsbFailureWarning, "UYARI:", "TamamUyarı1");
    return false;
  }
  contents = ShowUsbDiskContents(settings);
  contents.shown = false;
  return true;
}

}  // namespace core
