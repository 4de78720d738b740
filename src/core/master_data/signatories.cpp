/*
 * Reads the clerk's signatory text file and fills the signatory choices and institution codes of
 * the master data. ReadClerkTextFile checks the path, size and content before SignatoryFileText
 * converts UTF-16, BOM-marked UTF-8, plain UTF-8 or Windows-1254 bytes to UTF-8. SignatoryListsOf
 * then takes the names that stand under keyword lines. ReadSignatoryFile chains these steps and
 * reports refusals, empty results and too-long names in message boxes. ApplyInstitutionPresets
 * writes the unit's fixed codes, fills the lists the file left empty from a built-in table, and
 * makes each stored signatory one of its list.
 */
#include "core/master_data/signatories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "core/base/message_box.h"
#include "core/files/file_routines.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/text_routines.h"
#include "store/file_names.h"
#include "support/codepage.h"

namespace core {

namespace {

// Whether the bytes are well-formed UTF-8 with at least one character beyond ASCII.
bool IsUtf8WithLetters(const std::string& bytes) {
  bool multiByte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    // ASCII bytes are skipped without counting, so a pure-ASCII text ends with multiByte false.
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
    // The whole sequence must fit inside the bytes, so a text cut in the middle of a character is
    // not taken as UTF-8.
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    multiByte = true;
    i += extra + 1;
  }
  // Pure ASCII returns false and goes on to the Windows-1254 conversion, which leaves ASCII
  // unchanged.
  return multiByte;
}

// Whether the bytes can be a text the clerk wrote: no zero byte (UTF-16
// saved without its mark has one beside every Latin letter) and no control
// character but tab, the line ends, form feed and the end-of-file mark old
// editors leave. UTF-16 with its mark is text whatever its bytes.
bool IsClerkText(std::string_view bytes) {
  // The mark is tested first because UTF-16 holds zero bytes, which the control check below would
  // reject.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // A zero byte is below 0x20 and not in the allowed set, so unmarked UTF-16 is refused here.
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' && byte != '\r' && byte != 0x1A;
  });
}

}  // namespace

std::string SignatoryFileText(const std::string& bytes) {
  // A file saved as "Unicode" or "UTF-8 with BOM" by an editor names the same
  // people; its mark must not hide the first name, nor its zero bytes all of them.
  const auto startsWith = [&](std::string_view mark) { return std::string_view(bytes).substr(0, mark.size()) == mark; };
  if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
    // The byte order comes from the mark alone: FE FF is big-endian and FF FE is little-endian.
    const bool bigEndian = bytes[0] == '\xFE';
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The loop starts after the two-byte mark and drops an odd last byte. For example, FF FE 5E 01
    // gives the unit 0x015E.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      units.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return support::WideToUtf8Text(units);
  }
  // After the mark is stripped, the rest goes through the same rules again and is kept as it is if
  // it holds non-ASCII UTF-8.
  if (startsWith("\xEF\xBB\xBF")) return SignatoryFileText(bytes.substr(3));
  if (IsUtf8WithLetters(bytes)) return bytes;
  return support::Cp1254ToUtf8(bytes);
}

ClerkTextFile ReadClerkTextFile(const std::string& path) {
  ClerkTextFile read;
  // A refused path counts as found, so the caller reports the refusal rather than treating the
  // file as absent.
  if (std::string refusal = WorkingFileRefusal(path); !refusal.empty()) {
    read.found = true;
    read.refusal = std::move(refusal);
    return read;
  }
  std::error_code ec;
  // A missing or non-regular path returns with found false, no text and no refusal, which
  // ReadSignatoryFile treats as nothing to read.
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) return read;
  read.found = true;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    read.refusal = path + " dosyası okunamadı: " + FolderFailureReason(std::error_code(errno, std::generic_category()));
    return read;
  }
  const auto tooLarge = [&] {
    read.refusal = path + " dosyası okunmadı: " + std::to_string(kClerkTextFileLimit / 1024) +
                   " kilobayttan büyük.\r\rBu dosya birkaç satırlık olmalıdır; bir metin düzenleyici ile "
                   "düzeltiniz.";
  };
  struct stat info {};
  std::string bytes;
  // The size is looked at before anything is read, and the read stops one
  // byte past the limit whatever the size said.
  if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > kClerkTextFileLimit) {
    tooLarge();
  } else {
    char block[4096];
    for (;;) {
      const ssize_t got = ::read(fd, block, sizeof block);
      // A read interrupted by a signal is retried, not reported.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        read.refusal =
            path + " dosyası okunamadı: " + FolderFailureReason(std::error_code(errno, std::generic_category()));
        break;
      }
      if (got == 0) break;
      bytes.append(block, static_cast<std::size_t>(got));
      // The buffer grows to at most the limit plus one block before the read stops.
      if (bytes.size() > kClerkTextFileLimit) {
        tooLarge();
        break;
      }
    }
  }
  ::close(fd);
  // The content test runs only when nothing refused the file earlier, so a too-large file gets
  // only the size message.
  if (read.refusal.empty() && !IsClerkText(bytes)) {
    read.refusal = path +
                   " dosyası okunamadı: bir metin dosyası değil ya da işaretsiz UTF-16 ile kaydedilmiş.\r\r"
                   "Bir metin düzenleyici ile açıp ANSI (Windows-1254) ya da UTF-8 olarak kaydediniz.";
  }
  // Text is set only when no refusal was recorded; `text` stays empty otherwise.
  if (read.refusal.empty()) read.text = SignatoryFileText(bytes);
  return read;
}

namespace {

void AddOnce(std::vector<std::string>& list, std::string name) {
  // Empty names are dropped, and a repeated name is kept once, in the order first seen.
  if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) return;
  list.push_back(std::move(name));
}

// A name the master data can hold whole, or else kept aside as too long.
void AddName(SignatoryLists& lists, std::vector<std::string>& list, std::string name) {
  // A name over kSignatoryNameWidth goes to tooLong through AddOnce, so each long name is reported
  // only once.
  if (TextLength(name) > kSignatoryNameWidth) {
    AddOnce(lists.tooLong, std::move(name));
  } else {
    AddOnce(list, std::move(name));
  }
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
// PresetsOf looks these entries up by unit code; ApplyInstitutionPresets and FacultyNameOfUnit
// read their fields.
constexpr UnitPresets kUnitPresets[] = {
    {"mmf",
     "Mühendislik Mimarlık Fakültesi",
     {"Prof. Dr. Selim ARAZ (Dekan)", "Prof. Dr. Kadir ÖNEL (Rektör)"},
     "Murat YAZGAN (Fakülte Sekreteri)",
     {"Ferit ÇAMLI (Tekniker)", "Orhan TEKELİ (Memur)"},
     "445",
     "TR920006400000174201029841",
     "1742-01029841"},
    {"fbe",
     "Ror Izizirovi Varozizod",
     {"Prof. Dr. Nevin ARICAN (Müdür)", "Prof. Dr. Kadir ÖNEL (Rektör)"},
     "Sevgi KALKAN (Enstitü Sekreteri)",
     {"Tuncay EROL(Şef)", "Cemal UYSAL (Memur)"},
     "400",
     "TR740006400000017420118733",
     "1742-0118733"},
    {"fef",
     "Fen Edebiyat Fakültesi",
     {"Prof. Dr. Nurettin BALCI (Dekan)", "Prof. Dr. Kadir ÖNEL (Rektör)"},
     "Hakan SEVİM (Fakülte Sekreteri)",
     {"Recep DURMAZ (Memur)", "Levent OKTAY (Memur)"},
     "432",
     "TR740006400000017420118733",
     "1742-0118733"},
};

const UnitPresets* PresetsOf(std::string_view unitCode) {
  // The code is lowered first so that "MMF" matches "mmf".
  const std::string unit = TurkishLowerCase(unitCode);
  for (const UnitPresets& presets : kUnitPresets) {
    if (unit == presets.unit) return &presets;
  }
  return nullptr;
}

}  // namespace

SignatoryLists SignatoryListsOf(std::string_view text) {
  SignatoryLists lists;
  // Sections are searched in this order, each starting after the previous found section's name
  // lines.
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
    while (keywordLine < lines.size() &&
           TurkishLowerCase(lines[keywordLine], lines[keywordLine].size()).find(section.keyword) == std::string::npos) {
      ++keywordLine;
    }
    // A section the file lacks must not take the later ones with it.
    if (keywordLine >= lines.size()) continue;
    for (std::size_t k = 1; k <= section.names && keywordLine + k < lines.size(); ++k) {
      AddName(lists, *section.list, std::string(TrimBlanks(lines[keywordLine + k])));
    }
    // The next search starts past this section's keyword line and its name lines, clamped to the
    // number of lines.
    from = std::min(lines.size(), keywordLine + 1 + section.names);
  }
  return lists;
}

SignatoryLists ReadSignatoryFile(const std::string& workFolder) {
  const std::string path = store::ResolveCaseBlind(workFolder + "/" + kSignatoryFileName);
  const ClerkTextFile file = ReadClerkTextFile(path);
  if (!file.refusal.empty()) {
    TurkishMessageBox(file.refusal + "\r\rYetkili listeleri bu dosyadan doldurulmadı.", "UYARI:", "TamamUyarı1");
  }
  // An absent or refused file gives empty lists; a refusal has already been reported above.
  if (!file.text) return {};
  SignatoryLists lists = SignatoryListsOf(*file.text);
  // tooLong is counted so that a file holding only long names gets the long-name message and not
  // this one.
  if (lists.spendingAuthorities.empty() && lists.secretaries.empty() && lists.accountingOfficials.empty() &&
      lists.tooLong.empty()) {
    TurkishMessageBox(path +
                          " dosyasında hiç yetkili adı okunamadı: adlar \"harcama\", \"fakülte\" ve "
                          "\"muhasebe\" sözcüklerini taşıyan satırların altında olmalıdır.\r\r"
                          "Yetkili listeleri bu dosyadan doldurulmadı.",
                      "UYARI:", "TamamUyarı1");
    return lists;
  }
  if (!lists.tooLong.empty()) {
    std::string names;
    // Each long name is cut to the width and ended with "…", one name per line of the message.
    for (const std::string& name : lists.tooLong) names += "\r" + CutText(name, kSignatoryNameWidth) + "…";
    TurkishMessageBox(path + " dosyasındaki şu adlar " + std::to_string(kSignatoryNameWidth) +
                          " harften uzun olduğu için listeye alınmadı (ana veriler bir addan en çok " +
                          std::to_string(kSignatoryNameWidth) + " harf tutar):" + names,
                      "UYARI:", "TamamUyarı1");
  }
  return lists;
}

std::string FacultyNameOfUnit(std::string_view unitCode) {
  const UnitPresets* presets = PresetsOf(unitCode);
  return presets ? presets->faculty : "";
}

// Returns nothing when the stored faculty name is already one of the table's faculties or the unit
// has no presets; otherwise it returns the unit's own faculty name.
std::optional<std::string> FacultyNameAfterLeaving(std::string_view Fakulteadi, std::string_view unitCode) {
  for (const UnitPresets& presets : kUnitPresets) {
    if (Fakulteadi == presets.faculty) return std::nullopt;
  }
  const std::string own = FacultyNameOfUnit(unitCode);
  if (own.empty()) return std::nullopt;
  return own;
}

SignatoryLists ApplyInstitutionPresets(const SignatoryLists& fromFile, std::string_view unitCode, Record& anaveriler) {
  SignatoryLists lists = fromFile;
  // The codes are reset first so that a unit without presets keeps no codes from an earlier unit.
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
    // A stored signatory found in its list is kept; otherwise the list's first name replaces it.
    // An empty list leaves the field unchanged.
    if (!list->empty() && std::find(list->begin(), list->end(), stored) == list->end()) {
      anaveriler.Set(field, list->front());
    }
  }
  return lists;
}

}  // namespace core
