// The month's working files: one database per accrual month in the working
// folder (or a sub-folder of it), chosen from a list or named anew on the
// master-data window's first page, made from the empty template "bos.mdb",
// and the archive copy of the whole working folder. The switch onto a file
// (reconnecting the shared tables) stays the main window's; these routines
// decide the name, make the file and call the switch.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/record.h"

namespace store {
class Table;
}

namespace core {

class Clock;
struct ProcessValues;

// 1 when the name cannot be a working file's (empty, or holding one of the
// letters ç ğ ı ö ş, which the clerk's other programs cannot spell), after
// saying why; 0 when it may be used.
int CheckDataFileNameText(std::string_view name);

// False for a name the file system or the clerk's other programs would take
// for something else: empty, not beginning with an ASCII letter, beginning
// with a device name ("con", "com", "lpt", "nul", "prn", "aux"), or holding
// ":" or "\".
bool IsValidDataFileName(std::string_view name);

// The keys the file combo takes; any other beeps and is dropped. Backspace
// (8), Escape (27) and Enter (13) are taken too.
bool DataFileComboKeyAccepted(char32_t key);

// Every working file under the folder, sub-folders included, as its full path
// without ".mdb", in Turkish alphabetical order: files whose name ends in
// ".mdb" and holds none of "bos", "gitrb", "hocalar", "giden" (the template
// and the other databases). Folders and database journals are never listed.
std::vector<std::string> FillDataFileList(const std::string& folder);

// Where the combo text leads, or why it leads nowhere.
struct WorkingFileChoice {
  bool refused = false;  // the clerk was told why; nothing is to change
  std::string folder;    // no trailing "/"
  std::string fileName;  // lower case, no extension
  std::string ComboText() const { return folder + "/" + fileName; }
};

// The open working file as the combo names it: the working folder, "/" and
// the file's name without its extension ("/home/.../fbe/nisan2024").
std::string OpenWorkingFileText(const ProcessValues& values);
// Whether the combo text, blanks around it aside, names the open working file.
bool ComboNamesOpenFile(std::string_view comboText, const ProcessValues& values);

// Reads the combo text as the first steps of "AÇ" do: an empty text is the
// working folder's "test"; only the file name is lower-cased and loses its
// extension, never a folder; a folder outside the working folder (compared by
// whole path components) becomes the working folder; a folder that does not
// exist, or a name that cannot be a file's, gives the working folder's
// "test", and the clerk is told. A folder lacking a file the program needs,
// or a path too long to remember, is refused with its message.
WorkingFileChoice ChooseWorkingFile(std::string_view comboText, const std::string& workFolder);

// What a new month's file takes from the file open when it is made, so the
// clerk neither types twenty numbers again every month nor loses a choice he
// made once: the money parameters (civil-servant coefficient, the five title
// indicators and the exam indicator, the multipliers by teaching type and by
// origin, the lesson surcharge, the stamp-tax rate, the income-tax brackets
// and their percentages), the institution's texts (university and faculty,
// the three signatories, the accounting unit, the bank and the institution's
// IBAN) and the standing choices (the teaching type with its switches, the
// origins paid, the term). A month that pays lecturers of an origin pays them
// the month after too: a switch left behind would leave them unpaid. The load
// type is each file's own ("Ders" from the template: an exam month is chosen
// anew); the holidays come from "tatiller.txt"; the teaching year, the month
// and the budget year are today's.
inline constexpr std::array<const char*, 51> kCarriedIntoNewMonth = {
    // the money parameters
    "Memurkatsayisi", "Gostergeprof", "Gostergedoc", "GostergeYrdDoc", "Gostergeogrgor", "Gostergeokutman",
    "GostergeSinav", "Carp11", "Carp12", "Carp13", "Carp21", "Carp22", "Carp23", "Carp24", "Carp25", "Zam",
    "Damgavergisi", "Dilim1", "Dilim2", "Dilim3", "Dilim4", "Dilim5", "Dilim6", "Yuzde1", "Yuzde2", "Yuzde3", "Yuzde4",
    "Yuzde5", "Yuzde6",
    // the institution's texts
    "Universiteadi", "Fakulteadi", "Itaamiri", "Fakultesekreteri", "Tahakkuksefi", "Muhasebebirimininadi",
    "Muhasebebirimininkodu", "Harcamabirimininkodu", "Bankaadi", "Bankasubeadi", "Banno", "Bankasubekodu",
    // the standing choices
    "Ogretimturu", "Normal", "Ikinci", "Yazokulu", "Fi", "Udf", "Sidu", "Sddu", "D", "Donemi"};

// The carried fields of the open file's master data (those it has).
Record CarriedIntoNewMonth(const Record& openAnaveriler);

// Makes a new working file at targetPath from the template: copied under a
// temporary name beside the target ("<target>.yeni-<pid>"), given an empty
// initial-load table when the template has none and every value of initial
// in its master data, all in one transaction, and only then renamed into
// place: a failure or a kill leaves either no file or the whole one, never a
// file holding the template's month. Empty when made, else the reason.
std::string MakeWorkingFileFromTemplate(const std::string& templatePath, const std::string& targetPath,
                                        const Record& initial = {});

// Whether the name is the temporary of a month file being made, or one of the
// journals the database library keeps beside such a temporary.
bool IsNewFileTemporary(std::string_view name);

// Removes from the folder and its sub-folders every temporary of a month file
// whose maker is no longer running (an "AÇ" killed or cut off by a power
// failure); one whose maker still runs is left to it. A link is removed
// itself, never followed. Removes what it can and says nothing: a leftover
// that stays harms nothing but the folder's tidiness.
void RemoveLeftoverTemporaries(const std::string& folder);

// A new file starts on today's month: the teaching year today is in
// (September starts the next one), accrual month and budget year of today.
// A teaching year the list does not offer leaves the record as it was.
void StartNewWorkingFileOnToday(Record& anaveriler, const Clock& clock);

enum class WorkingFileStatus {
  Refused,   // a name or folder that cannot be used; the clerk was told
  Declined,  // the clerk did not want a new file
  Failed,    // the new file could not be made; the clerk was told
  Opened,    // an existing file is now the working file
  Created,   // a new file was made and is now the working file
};

struct WorkingFileOpening {
  WorkingFileStatus status = WorkingFileStatus::Refused;
  std::string comboText;  // what the combo shows afterwards
};

// "AÇ": opens the working file the combo text names, asking first and making
// it from the working folder's "bos.mdb" when it does not exist; a new file
// is made whole before it is opened, with the values of the file open before
// (kCarriedIntoNewMonth), today's month and years, the holidays of the
// folder's "tatiller.txt" and its own folder and name. The switch is the main
// window's (it reconnects `anaveriler`, which is then the table given here,
// and answers 1 when it fell back to "test.mdb"); a new file it could not
// open stays whole, and the clerk is told so. An existing file opened gets the
// holidays of its folder's file. Leftover temporaries of the folder go first.
WorkingFileOpening OpenOrCreateWorkingFile(std::string_view comboText, ProcessValues& values, store::Table& anaveriler,
                                           const std::function<int()>& switchWorkingFile, const Clock& clock);

struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
LocalDateTime CurrentLocalDateTime();

// The archive folder beside the working folder: its last name in Turkish
// upper case + "-ARŞİV-dd-mm-yyyy-hhmmss" ("/home/.../FBE-ARŞİV-05-03-2016-143002").
std::string ArchiveFolderOf(const std::string& workFolder, const LocalDateTime& when);

struct ArchiveResult {
  bool archived = false;
  std::string target;
};

// "Arşivle": after the clerk says yes, copies everything in the working folder
// into the archive folder; databases through the store's online backup, so
// the files the program holds open are copied whole; journals and the
// temporaries of month files being made (IsNewFileTemporary) are left out.
// A failure, a link leading out of the working folder among them, is shown
// with the target and the reason, and the half-made archive is removed.
ArchiveResult ArchiveWorkingFolder(const std::string& workFolder, const LocalDateTime& when);

}  // namespace core
