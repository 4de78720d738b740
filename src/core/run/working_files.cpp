#include "core/run/working_files.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/base/date_routines.h"
#include "core/master_data/holiday_file.h"
#include "core/master_data/master_data.h"
#include "core/master_data/master_data_pages.h"
#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/run/startup.h"
#include "core/base/text_routines.h"
#include "store/backup.h"
#include "store/file_names.h"
#include "store/table.h"
#include "store/turkish_text.h"

namespace core {

namespace {

namespace fs = std::filesystem;

std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Lower case in which the dotted and the dotless i are one letter, as file
// names were compared: "GITRB" and "gitrb" name one file.
std::string FoldedName(std::string_view name) {
  const std::string lower = store::TurkishLower(name);
  static constexpr std::string_view kDotless = "ı";
  std::string folded;
  folded.reserve(lower.size());
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (std::string_view(lower).substr(i, kDotless.size()) == kDotless) {
      folded += 'i';
      i += kDotless.size() - 1;
    } else {
      folded += lower[i];
    }
  }
  return folded;
}

fs::path Normal(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(path), ec);
  if (ec) absolute = fs::path(path);
  return fs::path(WithoutTrailingSlash(absolute.lexically_normal().string()));
}

// What the database library keeps beside a database file while it writes it.
constexpr std::string_view kJournals[] = {"-journal", "-wal", "-shm"};

bool IsJournal(std::string_view name) {
  return std::any_of(std::begin(kJournals), std::end(kJournals),
                     [name](std::string_view journal) { return name.ends_with(journal); });
}

std::string TwoDigits(int value) { return PadLeftTo(std::to_string(value), U'0', 2); }

// Why the folder, or the working file name.mdb in it, leads out of the
// working folder through a link; empty when both stay inside it.
std::string LinkLeadingOut(const fs::path& folder, const std::string& name, const std::string& work) {
  const std::string file = store::ResolveCaseBlind((folder / (name + ".mdb")).string());
  for (const std::string& path : {folder.string(), file}) {
    if (std::string outside = store::OutsideFolderReason(path, work); !outside.empty()) return outside;
  }
  return {};
}

}  // namespace

int CheckDataFileNameText(std::string_view name) {
  std::string refusal;
  if (name.empty()) {
    refusal = "Dosya adı vermediniz";
  } else {
    const std::string lower = store::TurkishLower(name);
    for (const char* letter : {"ç", "ğ", "ı", "ö", "ş"}) {
      if (lower.find(letter) != std::string::npos) refusal = "Dosya adında Türkçe harf olmamalı";
    }
  }
  if (refusal.empty()) return 0;
  TurkishMessageBox(refusal, "UYARI:", "TamamUyarı1");
  return 1;
}

bool IsValidDataFileName(std::string_view name) {
  if (name.empty()) return false;
  const char first = name.front();
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
  const std::string head = store::TurkishLower(CutText(name, 3));
  for (const char* device : {"con", "com", "lpt", "nul", "prn", "aux"}) {
    if (head == device) return false;
  }
  return name.find(':') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

bool DataFileComboKeyAccepted(char32_t key) {
  if (key == 8 || key == 13 || key == 27 || key == 20) return true;
  if ((key >= U'0' && key <= U'9') || (key >= U'A' && key <= U'Z') || (key >= U'a' && key <= U'z')) return true;
  return std::u32string_view(U"#$%'-.:\\_`/").find(key) != std::u32string_view::npos;
}

std::vector<std::string> FillDataFileList(const std::string& folder) {
  std::vector<std::string> items;
  std::error_code ec;
  const auto options = fs::directory_options::skip_permission_denied;
  for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    const std::string folded = FoldedName(name);
    if (!folded.ends_with(".mdb")) continue;
    static constexpr const char* kOtherDatabases[] = {"bos", "gitrb", "hocalar", "giden"};
    if (std::any_of(std::begin(kOtherDatabases), std::end(kOtherDatabases),
                    [&](const char* word) { return folded.find(word) != std::string::npos; })) {
      continue;
    }
    const std::string path = it->path().string();
    items.push_back(path.substr(0, path.size() - 4));
  }
  std::sort(items.begin(), items.end(),
            [](const std::string& a, const std::string& b) { return store::TurkishCompare(a, b) < 0; });
  return items;
}

std::string OpenWorkingFileText(const ProcessValues& values) {
  return values.WorkFolder.str() + "/" + TextBefore(values.WorkDatabase.str(), ".");
}

bool ComboNamesOpenFile(std::string_view comboText, const ProcessValues& values) {
  return TrimBlanks(comboText) == OpenWorkingFileText(values);
}

WorkingFileChoice ChooseWorkingFile(std::string_view comboText, const std::string& workFolder) {
  WorkingFileChoice choice;
  const std::string work = Normal(workFolder).string();
  std::string text(TrimBlanks(comboText));
  if (text.empty()) text = work + "/test";
  const auto slash = text.rfind('/');
  std::string folderPart = slash == std::string::npos ? work : text.substr(0, slash);
  if (slash == 0) folderPart = "/";
  if (!folderPart.empty() && folderPart.front() != '/') folderPart = work + "/" + folderPart;
  const std::string namePart = slash == std::string::npos ? text : text.substr(slash + 1);
  // Only the file's own name is lower-cased and loses what follows its first
  // "."; a folder such as "~/.local" is the clerk's and stays as it is.
  std::string name = TextBefore(TurkishLowerCase(namePart), ".");
  if (CheckDataFileNameText(name) == 1) {
    choice.refused = true;
    return choice;
  }
  fs::path folder = Normal(folderPart);
  // Only the working folder and its sub-folders hold working files.
  if (!store::IsInsideFolder(folder, fs::path(work))) folder = work;
  std::error_code ec;
  const bool folderExists = fs::is_directory(folder, ec);
  if (!folderExists || !IsValidDataFileName(name)) {
    const std::string why =
        folderExists ? "\"" + name +
                           "\" bir veri dosyası adı olamaz: harfle başlamalı, aygıt adı (con, lpt, nul...) olmamalıdır."
                     : folder.string() + " klasörü bulunamadı.";
    TurkishMessageBox(why + "\r\r" + work + "/test dosyası açılacak.", "UYARI:", "TamamUyarı1");
    folder = work;
    name = "test";
  }
  // A sub-folder or a file that is a link leading out of the working folder
  // would put the month where the archive, the file list and the next start
  // do not look, and would write into a folder of anyone's.
  if (const std::string outside = LinkLeadingOut(folder, name, work); !outside.empty()) {
    TurkishMessageBox(outside, "HATA:", "TamamHata1");
    choice.refused = true;
    return choice;
  }
  if (!CheckRequiredDataFiles(folder.string())) {
    choice.refused = true;
    return choice;
  }
  std::string tooLong = CheckPathFits(folder.string(), decltype(ProcessValues::WorkFolder)::kWidth);
  if (tooLong.empty()) tooLong = CheckPathFits(name + ".mdb", decltype(ProcessValues::WorkDatabase)::kWidth);
  if (!tooLong.empty()) {
    TurkishMessageBox(tooLong, "HATA:", "TamamHata1");
    choice.refused = true;
    return choice;
  }
  choice.folder = folder.string();
  choice.fileName = name;
  return choice;
}

Record CarriedIntoNewMonth(const Record& openAnaveriler) {
  Record carried;
  for (const char* field : kCarriedIntoNewMonth) {
    if (openAnaveriler.Has(field)) carried.Set(field, openAnaveriler.Get(field));
  }
  return carried;
}

namespace {

// The pid of the process that makes a month file names its temporary: a later
// run removes only what a process no longer running left.
constexpr std::string_view kTemporaryMark = ".yeni-";

std::string TemporaryOf(const std::string& targetPath) {
  return targetPath + std::string(kTemporaryMark) + std::to_string(::getpid());
}

// The maker of a temporary (or of the journal beside one); nothing for any
// other name.
std::optional<pid_t> MakerOf(std::string_view name) {
  for (const std::string_view journal : kJournals) {
    if (name.ends_with(journal)) {
      name.remove_suffix(journal.size());
      break;
    }
  }
  const auto mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view digits = name.substr(mark + kTemporaryMark.size());
  long long pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (digits.empty() || digits.front() == '+' || error != std::errc() || end != digits.data() + digits.size() ||
      pid <= 0 || pid > INT_MAX) {
    return std::nullopt;
  }
  return static_cast<pid_t>(pid);
}

bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A database file with the journals the database library may have left beside it.
void RemoveDatabaseFile(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  for (const std::string_view journal : kJournals) fs::remove(path + std::string(journal), ec);
}

void WriteInitialValues(const std::shared_ptr<store::Database>& db, const Record& initial) {
  if (initial.Size() == 0) return;
  store::Table anaveriler;
  anaveriler.SetDatabase(db);
  anaveriler.SetTableName(kAnaverilerTable);
  anaveriler.Open();
  if (anaveriler.IsEmpty()) {
    anaveriler.Append();
  } else {
    anaveriler.First();
    anaveriler.Edit();
  }
  // A template of an older home may lack a field; it keeps what it has.
  initial.WriteTo(anaveriler);
  anaveriler.Post();
  anaveriler.Close();
}

}  // namespace

bool IsNewFileTemporary(std::string_view name) { return MakerOf(name).has_value(); }

void RemoveLeftoverTemporaries(const std::string& folder) {
  std::vector<fs::path> leftovers;
  std::error_code ec;
  const auto options = fs::directory_options::skip_permission_denied;
  for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<pid_t> maker = MakerOf(it->path().filename().string());
    if (maker && *maker != ::getpid() && !IsRunning(*maker)) leftovers.push_back(it->path());
  }
  for (const fs::path& leftover : leftovers) {
    std::error_code ignored;
    fs::remove(leftover, ignored);
  }
}

std::string MakeWorkingFileFromTemplate(const std::string& templatePath, const std::string& targetPath,
                                        const Record& initial) {
  std::error_code ec;
  if (fs::exists(store::ResolveCaseBlind(targetPath), ec)) return targetPath + " dosyası zaten var";
  const std::string temporary = TemporaryOf(targetPath);
  RemoveDatabaseFile(temporary);
  try {
    store::BackupDatabaseFile(store::ResolveCaseBlind(templatePath), temporary);
    {
      auto db = store::Database::Open(temporary);
      if (!db->HasTable(kAnaverilerTable)) {
        throw store::StoreError(templatePath + " dosyasında " + kAnaverilerTable + " tablosu yok");
      }
      store::Transaction transaction(*db);
      // Templates of homes made before held the master data alone; a working
      // file without its initial-load table could not be opened.
      if (!db->HasTable(kIlkyuklerTable)) db->CreateTable(IlkyuklerTableDef());
      WriteInitialValues(db, initial);
      transaction.Commit();
    }
    // Until this rename the month's name does not exist: a new file under it
    // is a whole one, never the template's month waiting for its own.
    fs::rename(temporary, targetPath);
  } catch (const fs::filesystem_error& failure) {
    RemoveDatabaseFile(temporary);
    return FolderFailureReason(failure.code());
  } catch (const std::exception& failure) {
    RemoveDatabaseFile(temporary);
    return store::ErrorText(failure);
  }
  return {};
}

void StartNewWorkingFileOnToday(Record& anaveriler, const Clock& clock) {
  const auto today = clock.Today();
  if (!today.ok()) return;
  const int year = static_cast<int>(today.year());
  const int month = static_cast<int>(static_cast<unsigned>(today.month()));
  // A file made in the autumn is of the teaching year that began in September.
  const std::string teachingYear = TeachingYearOfMonth(month, year);
  const std::vector<std::string> items = TeachingYearItems(clock);
  // A year the list does not offer keeps the template's values.
  if (std::find(items.begin(), items.end(), teachingYear) == items.end()) return;
  anaveriler.Set("Ogretimyili", teachingYear);
  anaveriler.Set("Aitolduguay", std::to_string(month));
  anaveriler.Set("Butceyili", std::to_string(year));
}

WorkingFileOpening OpenOrCreateWorkingFile(std::string_view comboText, ProcessValues& values, store::Table& anaveriler,
                                           const std::function<int()>& switchWorkingFile, const Clock& clock) {
  WorkingFileOpening opening;
  opening.comboText = std::string(comboText);
  const WorkingFileChoice choice = ChooseWorkingFile(comboText, values.WorkFolder);
  if (choice.refused) return opening;
  opening.comboText = choice.ComboText();
  // A month file whose making was cut short lies beside the month files until
  // someone removes it; nothing but the next run can.
  RemoveLeftoverTemporaries(choice.folder);
  const std::string target = choice.ComboText() + ".mdb";
  std::error_code ec;
  const bool exists = fs::is_regular_file(store::ResolveCaseBlind(target), ec);
  if (!exists) {
    const std::string answer = TurkishMessageBox(choice.ComboText() +
                                                     " adlı yeni bir veri dosyası oluşturulacak\r\r"
                                                     "Devam edeyim mi?",
                                                 "SORU:", "EvetHayırSoru2");
    if (answer != "E") {
      opening.status = WorkingFileStatus::Declined;
      return opening;
    }
    // The month before is the one open now: its rates and choices are this
    // month's too, until the clerk changes them.
    Record initial =
        anaveriler.Active() && !anaveriler.IsEmpty() ? CarriedIntoNewMonth(Record::FromTable(anaveriler)) : Record{};
    StartNewWorkingFileOnToday(initial, clock);
    ReadHolidayFile(choice.folder, initial);
    initial.Set("Yol", choice.folder);
    initial.Set("Veritabani", choice.fileName + ".mdb");
    const std::string failure =
        MakeWorkingFileFromTemplate(values.WorkFolder.str() + "/" + kStartupDatabase, target, initial);
    if (!failure.empty()) {
      TurkishMessageBox(choice.ComboText() + "  dosyası, bir hata nedeniyle, hazırlanamadı\r\r" + failure,
                        "UYARI:", "TamamUyarı1");
      opening.status = WorkingFileStatus::Failed;
      return opening;
    }
  }
  values.WorkFolder = choice.folder;
  values.WorkDatabase = choice.fileName + ".mdb";
  // The new file stands whole whatever the switch does; a clerk told only
  // that it could not be opened would make it again under another name.
  const std::string notOpened = choice.ComboText() + " veri dosyası eksiksiz hazırlandı, fakat açılamadı.\r\r" +
                                "Dosyayı açmak için listeden seçip AÇ düğmesine basınız.";
  int fellBack = 0;
  try {
    fellBack = switchWorkingFile ? switchWorkingFile() : 0;
  } catch (const std::exception&) {
    if (!exists) TurkishMessageBox(notOpened, "UYARI:", "TamamUyarı1");
    throw;
  }
  if (!exists) {
    const std::string made = choice.ComboText() + " veri dosyası hazırlandı.\n\rAna verileri gözden geçiriniz ve" +
                             "\n\rgerekli düzeltmeleri yapınız";
    TurkishMessageBox(fellBack == 0 ? made : notOpened, "UYARI:", "TamamUyarı1");
  }
  opening.status = exists ? WorkingFileStatus::Opened : WorkingFileStatus::Created;
  opening.comboText = OpenWorkingFileText(values);
  // A new file was given its folder's holidays before it was renamed into place.
  if ((exists || fellBack != 0) && anaveriler.Active() && !anaveriler.IsEmpty()) {
    Record dates = Record::FromTable(anaveriler);
    ReadHolidayFile(values.WorkFolder, dates);
    anaveriler.Edit();
    dates.WriteTo(anaveriler);
    anaveriler.Post();
  }
  return opening;
}

LocalDateTime CurrentLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string ArchiveFolderOf(const std::string& workFolder, const LocalDateTime& when) {
  const fs::path folder(WithoutTrailingSlash(workFolder));
  // Only the folder's own name is upper-cased: the folders above it are the clerk's.
  const std::string name = TurkishUpperCase(folder.filename().string()) + "-ARŞİV-" + TwoDigits(when.day) + "-" +
                           TwoDigits(when.month) + "-" + PadLeftTo(std::to_string(when.year), U'0', 4) + "-" +
                           TwoDigits(when.hour) + TwoDigits(when.minute) + TwoDigits(when.second);
  return (folder.parent_path() / name).string();
}

ArchiveResult ArchiveWorkingFolder(const std::string& workFolder, const LocalDateTime& when) {
  ArchiveResult result;
  const std::string folder = WithoutTrailingSlash(workFolder);
  if (TurkishMessageBox(folder + " Klasörünü arşivlemek istiyor musunuz?", "SORU:", "EvetHayırSoru2") != "E") {
    return result;
  }
  result.target = ArchiveFolderOf(folder, when);
  std::string failure;
  std::error_code ec;
  bool made = false;
  try {
    if (fs::exists(result.target, ec)) throw std::runtime_error("klasör zaten var");
    made = fs::create_directories(result.target);
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it) {
      const fs::path destination = fs::path(result.target) / it->path().lexically_relative(folder);
      // A link out of the working folder would copy a file of anyone's.
      if (std::string outside = store::OutsideFolderReason(it->path().string(), folder); !outside.empty()) {
        throw std::runtime_error(outside);
      }
      if (it->is_directory()) {
        fs::create_directories(destination);
      } else if (const std::string name = it->path().filename().string();
                 // A month file half made is no month of the folder's: restored
                 // from the archive it would pass for one.
                 !IsJournal(name) && !IsNewFileTemporary(name)) {
        const std::string source = it->path().string();
        // A database the program holds open is copied as one whole moment of it.
        if (store::IsDatabaseFile(source)) {
          store::BackupDatabaseFile(source, destination.string());
        } else {
          fs::copy_file(it->path(), destination);
        }
      }
    }
  } catch (const fs::filesystem_error& error) {
    failure =
        (error.path1().empty() ? std::string() : error.path1().string() + ": ") + FolderFailureReason(error.code());
  } catch (const std::exception& error) {
    failure = store::ErrorText(error);
  }
  if (!failure.empty()) {
    // A half-made archive must not pass for a whole one later.
    if (made) fs::remove_all(result.target, ec);
    TurkishMessageBox(result.target + " klasörüne arşivlenemedi:\r" + failure, "HATA:", "TamamHata1");
    return result;
  }
  result.archived = true;
  TurkishMessageBox(folder + " klasörü " + result.target + " klasörüne arşivlendi.", "BİLGİ:", "Tamaminformasyon1");
  return result;
}

}  // namespace core
