// Where the program keeps its data on this computer, and the files a working
// folder must hold. The program home is a writable folder of the user's own
// ($XDG_DATA_HOME/borvek2000, or ~/.local/share/borvek2000; BORVEK2000_HOME
// puts it elsewhere, as the tests do); the working folder is its "fbe"
// sub-folder. A home that does not exist yet is prepared on the first start,
// with every required file made from the schema.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <system_error>

namespace core {

// The institution-unit code of this build, as the hidden label of the main
// window carries it; its lower case names the working folder.
inline constexpr const char* kInstitutionUnitCode = "FBE";
inline constexpr const char* kWorkFolderName = "fbe";
inline constexpr const char* kStartupDatabase = "bos.mdb";
inline constexpr const char* kFallbackDatabase = "test.mdb";

// In the order they are checked.
inline constexpr std::array<const char*, 6> kRequiredDataFiles = {"Bos.mdb",      "GiTRB.mdb", "hocalar.mdb",
                                                                  "tatiller.txt", "test.mdb",  "yetkililer.txt"};

std::string ProgramHome();

// A short Turkish reason ("izin yok") for a folder or file that could not be
// made, read or written: the clerk never reads the system's English.
std::string FolderFailureReason(const std::error_code& code);
std::string WorkFolderOf(const std::string& programHome);

enum class HomePreparation { AlreadyThere, Prepared };

// When the home does not exist, builds it with its working folder and the six
// required files in a temporary folder beside it and renames that into place,
// so a start that breaks off never leaves half a home behind. An existing
// empty home (or one holding only what such a start left) gets its working
// folder the same way, made inside it and renamed into place. Raises
// std::runtime_error with a Turkish message when it cannot.
HomePreparation PrepareProgramHome(const std::string& programHome);

// Writes the six required files into an existing, empty working folder; the
// start-up pointer and the working database name finalWorkFolder as theirs.
void CreateRequiredDataFiles(const std::string& workFolder, const std::string& finalWorkFolder);

// The "tatiller.txt" of a new working folder: every date "00.00.0000", twelve
// lines, Windows-1254 with CR LF.
std::string EmptyHolidayFileText();
// The "yetkililer.txt" of a new working folder: the signatories of this build's unit.
std::string DefaultSignatoryFileText();

// The help file "Yardım/Borvek2000Yardim.PDF" of the program home, its folder
// and name found case-blind, as the clerk may have copied it in any case.
std::string HelpFilePath(const std::string& programHome);

// First required file (names found case-blind) that is missing, as a full
// path; empty when all are there.
std::string FirstMissingDataFile(const std::string& workFolder);

// Shows the path of the first missing file + " dosyası bulunamadı" and answers
// false; true when all six exist.
bool CheckRequiredDataFiles(const std::string& workFolder);

// The start-up pointer: the working folder and database used last, kept in
// the `anaveriler` record of the start-up folder's "bos.mdb".
struct StartupPointer {
  std::string Yol;
  std::string Veritabani;
};

// Raises store::StoreError when "bos.mdb" is missing or unreadable; never creates it.
StartupPointer ReadStartupPointer(const std::string& startupFolder);

// Writes the pointer back, but only a pointer that names an existing working
// database: an empty or dangling one is left out (false), so the next start
// still finds the last good file. Raises store::StoreError when "bos.mdb"
// cannot be opened or written; never creates it.
bool WriteStartupPointer(const std::string& startupFolder, const StartupPointer& pointer);

// The template folder "USBDisk" of the program home, whose files an empty USB
// stick receives: an empty "Giden.mdb" from the schema and the empty
// "Aktarilanlar.Txt", "Banka.Txt" and "Matrah.Txt". Made when missing, a file
// at a time beside its place, so a start that breaks off leaves whole files;
// files that are there are left as they are. Raises std::runtime_error with a
// Turkish message when it cannot.
std::string UsbTemplateFolder(const std::string& programHome);
void PrepareUsbTemplateFolder(const std::string& programHome);

}  // namespace core
