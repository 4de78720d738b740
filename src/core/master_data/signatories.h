// The signatory file ("Yetkililer.txt"): the faculty presets and the names of
// the people who sign the month's papers, one to a line, kept in the working
// folder and edited by the clerk with whatever editor is at hand.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/text_routines.h"

namespace core {

class Record;

inline constexpr const char* kSignatoryFileName = "Yetkililer.txt";

// The text of a signatory file as the program reads it: Windows-1254 unless the
// bytes are UTF-8 holding non-ASCII letters (a file saved by a newer editor),
// or UTF-16 with its byte-order mark; a UTF-8 mark is dropped.
std::string SignatoryFileText(const std::string& bytes);

// The files the clerk edits ("tatiller.txt", "Yetkililer.txt") hold a dozen
// short lines. One far larger (a line of megabytes, a file pasted into
// itself) is no such file: it is refused by its size and never loaded.
inline constexpr std::size_t kClerkTextFileLimit = 64 * 1024;

struct ClerkTextFile {
  bool found = false;               // there is such a file
  std::optional<std::string> text;  // its text (as SignatoryFileText reads it)
  std::string refusal;              // why a file that is there was not read
};

// A file the clerk edits, at a path already found case-blind: nothing found
// when there is no such file, a refusal when it cannot be opened, is larger
// than kClerkTextFileLimit, holds bytes no text holds (a binary file, UTF-16
// without its mark), or is refused as a file of the working folder
// (WorkingFileRefusal: a link leading out of it, a folder, a pipe).
ClerkTextFile ReadClerkTextFile(const std::string& path);

// The three lists of people who sign: the spending authorities (`Itaamiri`),
// the faculty or institute secretaries (`Fakultesekreteri`) and the accounting
// officials who draw up the papers (`Tahakkuksefi`).
struct SignatoryLists {
  std::vector<std::string> spendingAuthorities;
  std::vector<std::string> secretaries;
  std::vector<std::string> accountingOfficials;
  // Name lines longer than the master data holds (kSignatoryNameWidth): the
  // record would keep only their start, which then stands nowhere in the file.
  std::vector<std::string> tooLong;
};

// Characters of a signatory's name in the master data (`Itaamiri`,
// `Fakultesekreteri`, `Tahakkuksefi`).
inline constexpr std::size_t kSignatoryNameWidth = 40;

// The lists a signatory file's text gives. Each section is found by a line
// holding its keyword ("harcama", "fakülte", "muhasebe", in Turkish lower
// case), searched in this order, each from where the one before ended; a
// section that is missing ends nothing, so the later ones are still found.
// The 2, 1 and 2 lines after the keyword are its names: trimmed, blank ones
// adding nothing, a name already listed not listed again, a name longer than
// kSignatoryNameWidth left out and kept in tooLong.
SignatoryLists SignatoryListsOf(std::string_view text);

// The lists of the working folder's "Yetkililer.txt" (found case-blind);
// empty lists when there is no such file. A file that cannot be read (too
// large to be one, no text, a folder, a link leading out of the working
// folder), a file giving no name at all, and names too long to be kept are
// shown ("UYARI:") and add nothing.
SignatoryLists ReadSignatoryFile(const std::string& workFolder);

inline constexpr const char* kUniversityName = "Kayalan Vareli Üniversitesi";

// The faculty list of the institution page, fixed.
inline constexpr std::array<const char*, 4> kFacultyNames = {
    "Mühendislik Mimarlık Fakültesi", "Ror Izizirovi Varozizod", "Fen Edebiyat Fakültesi", "Mühendislik Fakültesi"};

// The faculty name of an institution unit ("mmf", "fbe", "fef", in any case);
// empty for another unit.
std::string FacultyNameOfUnit(std::string_view unitCode);

// Leaving the institution or budget page: a faculty text that is none of the
// three units' names becomes this unit's own name (the text stays for a unit
// without one); nothing when the text may stay.
std::optional<std::string> FacultyNameAfterLeaving(std::string_view Fakulteadi, std::string_view unitCode);

// Sets the accounting and bank data of the unit into the record (`Fakulteadi`,
// `Muhasebebirimininadi`, `Muhasebebirimininkodu`, `Harcamabirimininkodu`,
// `Bankaadi`, `Bankasubeadi`, `Banno`, `Bankasubekodu`; the codes "0" for a
// unit without presets) and answers the three lists to choose from: the file's
// names, and the unit's own where the file gives none for a list. A stored
// name that is not in its list becomes the list's first; with an empty list
// it stays as it is.
SignatoryLists ApplyInstitutionPresets(const SignatoryLists& fromFile, std::string_view unitCode, Record& anaveriler);

}  // namespace core
