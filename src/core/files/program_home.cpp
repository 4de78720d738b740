#include "core/files/program_home.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "core/base/date_routines.h"
#include "core/files/file_routines.h"
#include "core/base/message_box.h"
#include "core/base/schema.h"
#include "store/file_names.h"
#include "store/table.h"
#include "support/codepage.h"

namespace core {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

// Lines joined with CR LF and written in Windows-1254, as the clerk's other
// programs read these files.
std::string WindowsText(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (auto line : lines) {
    text += line;
    text += "\r\n";
  }
  return support::Utf8ToCp1254(text);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error(path + " dosyası yazılamadı");
}

constexpr std::pair<const char*, const char*> kFixedMultipliers[] = {{"Carp11", "1"}, {"Carp12", "2"}, {"Carp13", "1"},
                                                                     {"Carp21", "1"}, {"Carp22", "1"}, {"Carp23", "1"},
                                                                     {"Carp24", "2"}, {"Carp25", "1"}};

constexpr const char* kClerkNumbers[] = {
    "Memurkatsayisi",  "Damgavergisi",  "Zam",    "Gostergeprof", "Gostergedoc", "GostergeYrdDoc", "Gostergeogrgor",
    "Gostergeokutman", "GostergeSinav", "Dilim1", "Dilim2",       "Dilim3",      "Dilim4",         "Dilim5",
    "Dilim6",          "Yuzde1",        "Yuzde2", "Yuzde3",       "Yuzde4",      "Yuzde5",         "Yuzde6"};

// The first values of a new working folder: the accrual month is the current
// one, so the first start shows a real month and year.
void FillFirstRecord(const std::string& folder, const std::string& file, const std::string& workFolder,
                     const std::string& workDatabase) {
  const auto today = CurrentClock().Today();
  const int month = today.ok() ? static_cast<int>(static_cast<unsigned>(today.month())) : 1;
  const int year = today.ok() ? static_cast<int>(today.year()) : 2016;
  store::Table table;
  table.SetConnectionString(store::BuildConnectionString(folder, file));
  table.SetTableName(AnaveriTableDef().name);
  table.Open();
  table.First();
  table.Edit();
  table.SetText("Yol", workFolder);
  table.SetText("Veritabani", workDatabase);
  table.SetText("Aitolduguay", std::to_string(month));
  table.SetText("Butceyili", std::to_string(year));
  table.SetText("Ogretimyili", TeachingYearOfMonth(month, year));
  table.SetText("Universiteadi", "Kayalan Vareli Üniversitesi");
  table.SetText("Fakulteadi", "Ror Izizirovi Varozizod");
  // The window shows most multipliers read-only: they must come with the
  // record, or every fee of the month would be 0 with no way to mend it.
  for (const auto& [field, value] : kFixedMultipliers) table.SetText(field, value);
  // Only lecturers of the ticked origins are paid; with none ticked the first
  // month would be computed for nobody. The faculty's own are the usual.
  table.SetBoolean("Fi", true);
  // What the clerk types himself starts at 0, so the page's checks name each
  // field still to fill instead of calling the whole page unreadable.
  for (const char* field : kClerkNumbers) table.SetText(field, "0");
  table.Post();
  table.Close();
}

constexpr std::string_view kStagingPrefix = "fbe.hazirlik-";

// A home the clerk made himself (or a fresh temporary folder) is as new as one
// that is not there at all; a working folder half made by a start that broke
// off is only a leftover.
bool HoldsNothingButLeftovers(const fs::path& home) {
  std::error_code ec;
  for (fs::directory_iterator entry(home, ec), end; !ec && entry != end; entry.increment(ec)) {
    if (!entry->path().filename().string().starts_with(kStagingPrefix)) return false;
  }
  return !ec;
}

// Runs the steps that build a home in its staging folder and put it into
// place. On failure the staging folder goes, and the clerk is told of the
// folder he asked for with a reason he can act on: the library's English names
// a staging folder he never sees.
template <class Steps>
void BuildThroughStaging(const fs::path& staging, const std::string& programHome, Steps&& steps) {
  std::error_code ec;
  try {
    steps();
  } catch (const fs::filesystem_error& failure) {
    fs::remove_all(staging, ec);
    throw std::runtime_error(programHome + " klasörü hazırlanamadı:\r" + FolderFailureReason(failure.code()));
  } catch (const std::exception& failure) {
    fs::remove_all(staging, ec);
    throw std::runtime_error(programHome + " klasörü hazırlanamadı:\r" + store::ErrorText(failure));
  }
}

// The folder itself may be a mount point or lie in a folder the clerk cannot
// write, so the working folder is made inside it and renamed into place.
void PrepareInsideEmptyHome(const fs::path& home, const std::string& programHome) {
  std::error_code ec;
  for (fs::directory_iterator entry(home, ec), end; !ec && entry != end; entry.increment(ec)) {
    std::error_code ignored;
    fs::remove_all(entry->path(), ignored);
  }
  const fs::path staging = home / (std::string(kStagingPrefix) + std::to_string(getpid()));
  BuildThroughStaging(staging, programHome, [&] {
    fs::create_directories(staging);
    CreateRequiredDataFiles(staging.string(), WorkFolderOf(programHome));
    fs::rename(staging, home / kWorkFolderName);
  });
}

}  // namespace

std::string FolderFailureReason(const std::error_code& code) {
  if (code.category() == std::system_category() || code.category() == std::generic_category()) {
    switch (code.value()) {
      case EACCES:
      case EPERM: return "izin yok";
      case EROFS: return "disk salt okunur";
      case ENOSPC: return "diskte yer yok";
      case EDQUOT: return "diskteki kotanız doldu";
      case EFBIG: return "dosya bu disk için çok büyük";
      case ENOTDIR:
      case EEXIST: return "yolun bir parçası klasör değil";
      case ENOENT: return "yolun bir parçası yok";
      case ENAMETOOLONG: return "yol çok uzun";
      case EIO: return "disk okunamadı ya da yazılamadı; disk çıkarılmış ya da bozuk olabilir";
      case EISDIR: return "bu adda bir klasör var, dosya değil";
      case ENOTEMPTY: return "klasör boş değil";
      case EBUSY:
      case ETXTBSY: return "dosya ya da disk başka bir işte kullanılıyor";
      case ENODEV:
      case ENXIO: return "disk bulunamadı; çıkarılmış olabilir";
      case ESTALE:
      case ENOTCONN: return "ağ diskiyle bağlantı koptu";
      case ETIMEDOUT: return "disk zamanında yanıt vermedi";
      case ELOOP: return "yolda izlenmeyen bir bağlantı (sembolik bağ) var";
      case EXDEV: return "dosya başka bir diske taşınamaz";
      case EMFILE:
      case ENFILE: return "aynı anda açık dosya sayısı sınırda";
      case ENOMEM: return "bellek yetmedi";
      case EAGAIN: return "disk şu an kullanılamıyor, biraz sonra yeniden deneyiniz";
      case EINTR: return "işlem yarıda kesildi";
      case EOPNOTSUPP: return "disk bu işlemi desteklemiyor";
      case EINVAL: return "disk ya da dosya bu işlemi kabul etmiyor";
      default: break;
    }
  }
  return "işletim sistemi hatası " + std::to_string(code.value());
}

std::string ProgramHome() {
  if (const std::string home = Env("BORVEK2000_HOME"); !home.empty()) return home;
  if (const std::string data = Env("XDG_DATA_HOME"); !data.empty()) return data + "/borvek2000";
  return Env("HOME") + "/.local/share/borvek2000";
}

std::string WorkFolderOf(const std::string& programHome) { return programHome + "/" + kWorkFolderName; }

std::string EmptyHolidayFileText() {
  return WindowsText({"Dini bayramlar:", "Ramazan: 00.00.0000 00.00.0000", "Kurban: 00.00.0000 00.00.0000", "",
                      "Öngörülmemiş tatiller:", "1.Tatil: 00.00.0000 00.00.0000", "2.Tatil: 00.00.0000 00.00.0000", "",
                      "Sınav haftaları:", "1.Ara: 00.00.0000 00.00.0000", "2.Ara: 00.00.0000 00.00.0000",
                      "Final: 00.00.0000 00.00.0000"});
}

std::string DefaultSignatoryFileText() {
  return WindowsText({"Harcama yetkilileri:", "Prof. Dr. Nevin ARICAN (Müdür)", "Prof. Dr. Kadir ÖNEL (Rektör)",
                      "Fakülte (Enstitü) sekreteri:", "Sevgi KALKAN (Enstitü Sekreteri)",
                      "Muhasebe yetkilileri:", "Tuncay EROL(Şef)", "Cemal UYSAL (Memur)"});
}

void CreateRequiredDataFiles(const std::string& workFolder, const std::string& finalWorkFolder) {
  CreateEmptyStartupDatabase(workFolder + "/Bos.mdb");
  FillFirstRecord(workFolder, "Bos.mdb", finalWorkFolder, kFallbackDatabase);

  store::Database::Create(workFolder + "/GiTRB.mdb", {GiTRBTableDef()});
  store::Database::Create(workFolder + "/hocalar.mdb", {HocalarTableDef()});

  const std::string test = workFolder + "/" + kFallbackDatabase;
  CreateEmptyStartupDatabase(test);
  store::Database::Open(test)->CreateTable(IlkyuklerTableDef());
  FillFirstRecord(workFolder, kFallbackDatabase, finalWorkFolder, kFallbackDatabase);

  WriteFile(workFolder + "/tatiller.txt", EmptyHolidayFileText());
  WriteFile(workFolder + "/yetkililer.txt", DefaultSignatoryFileText());
}

HomePreparation PrepareProgramHome(const std::string& programHome) {
  std::error_code ec;
  const fs::file_status status = fs::status(fs::path(programHome), ec);
  const fs::path home = fs::path(programHome);
  if (fs::exists(status)) {
    // A file in the home's place would otherwise be reported as six missing files.
    if (!fs::is_directory(status)) throw std::runtime_error(programHome + " bir klasör değil");
    if (!HoldsNothingButLeftovers(home)) return HomePreparation::AlreadyThere;
    PrepareInsideEmptyHome(home, programHome);
    return HomePreparation::Prepared;
  }
  const fs::path staging = fs::path(programHome + ".hazirlik-" + std::to_string(getpid()));
  BuildThroughStaging(staging, programHome, [&] {
    if (home.has_parent_path()) fs::create_directories(home.parent_path());
    fs::remove_all(staging, ec);
    fs::create_directories(staging / kWorkFolderName);
    // The records name the folder by its final path, which is right once renamed.
    CreateRequiredDataFiles((staging / kWorkFolderName).string(), WorkFolderOf(programHome));
    fs::rename(staging, home);
  });
  return HomePreparation::Prepared;
}

std::string HelpFilePath(const std::string& programHome) {
  const std::string folder = store::ResolveCaseBlind(programHome + "/Yardım");
  return store::ResolveCaseBlind(folder + "/Borvek2000Yardim.PDF");
}

std::string FirstMissingDataFile(const std::string& workFolder) {
  for (const char* name : kRequiredDataFiles) {
    const std::string path = workFolder + "/" + name;
    if (!Exists(store::ResolveCaseBlind(path))) return path;
  }
  return {};
}

bool CheckRequiredDataFiles(const std::string& workFolder) {
  const std::string missing = FirstMissingDataFile(workFolder);
  if (missing.empty()) return true;
  TurkishMessageBox(missing + " dosyası bulunamadı", "HATA:", "TamamHata1");
  return false;
}

StartupPointer ReadStartupPointer(const std::string& startupFolder) {
  store::Table table;
  table.SetConnectionString(store::BuildConnectionString(startupFolder, kStartupDatabase));
  table.SetTableName(AnaveriTableDef().name);
  table.Open();
  table.First();
  StartupPointer pointer;
  if (!table.IsEmpty()) {
    pointer.Yol = table.Text("Yol");
    pointer.Veritabani = table.Text("Veritabani");
  }
  table.Close();
  return pointer;
}

bool WriteStartupPointer(const std::string& startupFolder, const StartupPointer& pointer) {
  if (pointer.Yol.empty() || pointer.Veritabani.empty()) return false;
  if (!Exists(store::ResolveCaseBlind(pointer.Yol + "/" + pointer.Veritabani))) return false;
  store::Table table;
  table.SetConnectionString(store::BuildConnectionString(startupFolder, kStartupDatabase));
  table.SetTableName(AnaveriTableDef().name);
  table.Open();
  table.First();
  table.Edit();
  table.SetText("Yol", pointer.Yol);
  table.SetText("Veritabani", pointer.Veritabani);
  table.Post();
  table.Close();
  return true;
}

std::string UsbTemplateFolder(const std::string& programHome) { return (fs::path(programHome) / "USBDisk").string(); }

void PrepareUsbTemplateFolder(const std::string& programHome) {
  const std::string folder = UsbTemplateFolder(programHome);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw std::runtime_error(folder + " klasörü oluşturulamadı: " + FolderFailureReason(ec));
  const fs::path gidenPath = fs::path(folder) / "Giden.mdb";
  if (!fs::exists(store::ResolveCaseBlind(gidenPath.string()), ec)) {
    try {
      CreateEmptyGidenDatabase(gidenPath.string());
    } catch (const std::exception& failure) {
      throw std::runtime_error(gidenPath.string() + " dosyası oluşturulamadı: " + failure.what());
    }
  }
  for (const char* name : {"Aktarilanlar.Txt", "Banka.Txt", "Matrah.Txt"}) {
    const fs::path path = fs::path(folder) / name;
    if (fs::exists(store::ResolveCaseBlind(path.string()), ec)) continue;
    if (const std::string reason = WriteFileThroughTemporary(path.string(), ""); !reason.empty()) {
      throw std::runtime_error(path.string() + " dosyası oluşturulamadı: " + reason);
    }
  }
}

}  // namespace core
