/*
 * Decodes the clerk's signatory file, splits its text into lists of spending authorities, faculty
 * secretaries and accounting officials, and fills the master-data record from a built-in table of
 * unit presets. ReadClerkTextFile feeds the file's bytes to SignatoryFileText, and
 * SignatoryListsOf finds each list by a keyword line. ApplyInstitutionPresets then overwrites the
 * record's unit and bank codes, fills empty lists from the unit's presets, and makes each chosen
 * signatory field name someone in its list.
 */
#include "core/signatories.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "core/recalculation.h"
#include "core/record.h"
#include "core/text_routines.h"
#include "store/file_names.h"
#include "support/codepage.h"

namespace core {

namespace {

// Whether the bytes are well-formed UTF-8 with at least one character beyond ASCII.
bool IsUtf8WithLetters(const std::string& bytes) {
  // Set by the first valid multi-byte sequence, so text of ASCII alone returns false and goes to
  // the Windows-1254 conversion.
  bool multiByte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    // Lead bytes C2–DF take one continuation byte, E0–EF two and F0–F4 three; C0, C1, F5 and
    // above, or a stray continuation byte 80–BF, reject the whole text.
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    // A sequence cut off by the end fails, as does a Windows-1254 letter before ASCII: Ş is the
    // single byte DE there, and DE then 'a' gives 61 & C0 = 40, not 80.
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    multiByte = true;
    i += extra + 1;
  }
  return multiByte;
}

}  // namespace

std::string SignatoryFileText(const std::string& bytes) {
  // A file saved as "Unicode" or "UTF-8 with BOM" by an editor names the same
  // people; its mark must not hide the first name, nor its zero bytes all of them.
  const auto startsWith = [&](std::string_view mark) { return std::string_view(bytes).substr(0, mark.size()) == mark; };
  // Each byte pair after the two-byte mark becomes one code unit, e.g. little-endian 41 00 gives
  // 0x0041; an odd last byte is dropped.
  if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
    const bool bigEndian = bytes[0] == '\xFE';
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      units.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return support::WideToUtf8Text(units);
  }
  // The rest is judged as if unmarked, so a marked file of ASCII alone still takes the
  // Windows-1254 conversion.
  if (startsWith("\xEF\xBB\xBF")) return SignatoryFileText(bytes.substr(3));
  if (IsUtf8WithLetters(bytes)) return bytes;
  return support::Cp1254ToUtf8(bytes);
}

std::optional<std::string> ReadClerkTextFile(const std::string& path) {
  std::error_code ec;
  // A missing path, a non-regular file or a filesystem error caught in ec gives nullopt, not an
  // exception.
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return SignatoryFileText(bytes);
}

namespace {

// Drops leading and trailing bytes up to space, taking carriage returns and tabs but never a byte
// of a UTF-8 letter, which are all 80 or above.
std::string TrimmedLine(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return std::string(text.substr(first, last - first));
}

// Ignores empty and already present names, so lists keep first-seen order with no blanks or
// repeats.
void AddOnce(std::vector<std::string>& list, std::string name) {
  if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) return;
  list.push_back(std::move(name));
}

struct UnitPresets {
  const char* unit;
  const char* faculty;
  std::array<const char*, 2> spendingAuthorities;
  const char* secretary;
  std::array<const char*, 2> accountingOfficials;
  const char* spendingUnitCode;
  const char* iban;
  const char* branchAccount;
};

// The accounting unit code, the IBANs and the branch-account numbers are the
// institution's own; each IBAN carries its check digits, and its branch and
// account digits are those of the branch-account number beside it.
constexpr const char* kAccountingUnitCode = "38101";
constexpr UnitPresets kUnitPresets[] = {
    {"mmf", "Mühendislik Mimarlık Fakültesi",
     {"Prof. Dr. Selim ARAZ (Dekan)", "Prof. Dr. Kadir ÖNEL (Rektör)"}, "Murat YAZGAN (Fakülte Sekreteri)",
     {"Ferit ÇAMLI (Tekniker)", "Orhan TEKELİ (Memur)"}, "445", "TR920006400000174201029841", "1742-01029841"},
    {"fbe", "Ror Izizirovi Varozizod",
     {"Prof. Dr. Nevin ARICAN (Müdür)", "Prof. Dr. Kadir ÖNEL (Rektör)"}, "Sevgi KALKAN (Enstitü Sekreteri)",
     {"Tuncay EROL(Şef)", "Cemal UYSAL (Memur)"}, "400", "TR740006400000017420118733", "1742-0118733"},
    {"fef", "Fen Edebiyat Fakültesi",
     {"Prof. Dr. Nurettin BALCI (Dekan)", "Prof. Dr. Kadir ÖNEL (Rektör)"}, "Hakan SEVİM (Fakülte Sekreteri)",
     {"Recep DURMAZ (Memur)", "Levent OKTAY (Memur)"}, "432", "TR740006400000017420118733", "1742-0118733"},
};

// The code is Turkish-lower-cased first, so "MMF" finds the "mmf" entry; an unknown code gives
// nullptr.
const UnitPresets* PresetsOf(std::string_view unitCode) {
  const std::string unit = TurkishLowerCase(unitCode);
  for (const UnitPresets& presets : kUnitPresets) {
    if (unit == presets.unit) return &presets;
  }
  return nullptr;
}

}  // namespace

SignatoryLists SignatoryListsOf(std::string_view text) {
  SignatoryLists lists;
  // Sections are sought in this order, each search starting after the previous found section's
  // name lines; names is how many following lines are taken.
  const struct {
    const char* keyword;
    std::size_t names;
    std::vector<std::string>* list;
  } sections[] = {{"harcama", 2, &lists.spendingAuthorities},
                  {"fakülte", 1, &lists.secretaries},
                  {"muhasebe", 2, &lists.accountingOfficials}};
  const std::vector<std::string_view> lines = ClerkTextLines(text);
  std::size_t from = 0;
  for (const auto& section : sections) {
    std::size_t keywordLine = from;
    // The keyword may stand anywhere in the lower-cased line, so "HARCAMA Yetkilisi" opens the
    // first section.
    while (keywordLine < lines.size() &&
           TurkishLowerCase(lines[keywordLine], lines[keywordLine].size()).find(section.keyword) == std::string::npos) {
      ++keywordLine;
    }
    // A section the file lacks must not take the later ones with it.
    if (keywordLine >= lines.size()) continue;
    for (std::size_t k = 1; k <= section.names && keywordLine + k < lines.size(); ++k) {
      AddOnce(*section.list, TrimmedLine(lines[keywordLine + k]));
    }
    from = std::min(lines.size(), keywordLine + 1 + section.names);
  }
  return lists;
}

SignatoryLists ReadSignatoryFile(const std::string& workFolder) {
  const auto text = ReadClerkTextFile(store::ResolveCaseBlind(workFolder + "/" + kSignatoryFileName));
  // A missing or unreadable file gives three empty lists, left for the presets to fill.
  return text ? SignatoryListsOf(*text) : SignatoryLists{};
}

std::string FacultyNameOfUnit(std::string_view unitCode) {
  const UnitPresets* presets = PresetsOf(unitCode);
  return presets ? presets->faculty : "";
}

std::optional<std::string> FacultyNameAfterLeaving(std::string_view Fakulteadi, std::string_view unitCode) {
  for (const UnitPresets& presets : kUnitPresets) {
    // Exact, case-sensitive comparison; a match gives nullopt, as does a unit without presets.
    if (Fakulteadi == presets.faculty) return std::nullopt;
  }
  const std::string own = FacultyNameOfUnit(unitCode);
  if (own.empty()) return std::nullopt;
  return own;
}

SignatoryLists ApplyInstitutionPresets(const SignatoryLists& fromFile, std::string_view unitCode, Record& anaveriler) {
  SignatoryLists lists = fromFile;
  // Zeroed first, so a unit without presets ends with "0" here instead of the record's earlier
  // codes.
  for (const char* code : {"Muhasebebirimininkodu", "Harcamabirimininkodu", "Banno", "Bankasubekodu"}) {
    anaveriler.Set(code, "0");
  }
  if (const UnitPresets* presets = PresetsOf(unitCode)) {
    anaveriler.Set("Fakulteadi", presets->faculty);
    anaveriler.Set("Muhasebebirimininadi", "KAVÜ SGDB");
    anaveriler.Set("Bankaadi", "T. İş Bankası");
    anaveriler.Set("Bankasubeadi", "KAVÜ Şb.");
    anaveriler.Set("Muhasebebirimininkodu", kAccountingUnitCode);
    anaveriler.Set("Harcamabirimininkodu", presets->spendingUnitCode);
    anaveriler.Set("Banno", presets->iban);
    anaveriler.Set("Bankasubekodu", presets->branchAccount);
    // Each list the file leaves empty offers the unit's own people.
    if (lists.spendingAuthorities.empty()) {
      for (const char* name : presets->spendingAuthorities) AddOnce(lists.spendingAuthorities, name);
    }
    if (lists.secretaries.empty()) AddOnce(lists.secretaries, presets->secretary);
    if (lists.accountingOfficials.empty()) {
      for (const char* name : presets->accountingOfficials) AddOnce(lists.accountingOfficials, name);
    }
  }
  const std::pair<const char*, const std::vector<std::string>*> chosen[] = {
      {"Itaamiri", &lists.spendingAuthorities},
      {"Fakultesekreteri", &lists.secretaries},
      {"Tahakkuksefi", &lists.accountingOfficials}};
  for (const auto& [field, list] : chosen) {
    const std::string& stored = anaveriler.Get(field);
    // A stored name in its list is kept, otherwise the first is chosen: Itaamiri "X" against {"A",
    // "B"} becomes "A"; an empty list leaves the field unchanged.
    if (!list->empty() && std::find(list->begin(), list->end(), stored) == list->end()) {
      anaveriler.Set(field, list->front());
    }
  }
  return lists;
}

}  // namespace core
