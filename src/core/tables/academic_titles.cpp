/*
 * Recognises the spellings of the Doktor Öğretim Üyesi title by folding a title to Turkish
 * capitals without blanks, with the dotted capital read as plain "I", and comparing the result
 * with a fixed list of folded spellings. The stored form and the lesson indicator both make that
 * check first. Only when it fails do they fall back to the title without blanks, or to its first
 * letter.
 */
#include "core/tables/academic_titles.h"

#include "core/base/text_routines.h"

namespace core {

namespace {

// Capitals without blanks (a spreadsheet's no-break space among them), the
// dotted and the dotless I as one letter: an export may be upper-cased by
// rules that know no dotted capital.
std::string Folded(std::string_view title) {
  const std::string upper = TurkishUpperCase(title, title.size());
  static constexpr std::string_view kDottedCapital = "İ";
  static constexpr std::string_view kNoBreakSpace = "\u00A0";
  std::string folded;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const std::string_view rest = std::string_view(upper).substr(i);
    if (rest.starts_with(kDottedCapital)) {
      folded += 'I';
      // "İ" is two bytes in UTF-8: skip the rest of it here, since the loop's ++i steps over the
      // last byte.
      i += kDottedCapital.size() - 1;
    } else if (rest.starts_with(kNoBreakSpace)) {
      i += kNoBreakSpace.size() - 1;
    } else if (upper[i] != ' ') {
      folded += upper[i];
    }
  }
  return folded;
}

}  // namespace

bool IsDrOgrUyesi(std::string_view title) {
  const std::string folded = Folded(title);
  // The spellings are already folded: "Dr. Öğr. Üyesi" comes out of TurkishUpperCase as "DR. ÖĞR.
  // ÜYESİ" and folds to "DR.ÖĞR.ÜYESI".
  static constexpr std::string_view kSpellings[] = {"DR.ÖĞR.ÜYESI", "DR.ÖĞRETIMÜYESI", "DOKTORÖĞRETIMÜYESI",
                                                    "DR.ÖĞR.ÜY."};
  for (std::string_view spelling : kSpellings) {
    if (folded == spelling) return true;
  }
  return false;
}

std::string StoredAcademicTitle(std::string_view title) {
  if (IsDrOgrUyesi(title)) return kDrOgrUyesiTitle;
  return RemoveBlanks(title, title.size());
}

std::string LessonIndicatorField(std::string_view title) {
  // This must come before the letter test: "Dr. Öğr. Üyesi" starts with "D" and would otherwise be
  // paid on `Gostergedoc`.
  if (IsDrOgrUyesi(title)) return "GostergeYrdDoc";
  const std::string letter = TurkishUpCaseChar(CutText(title, 1));
  if (letter == "P") return "Gostergeprof";
  if (letter == "D") return "Gostergedoc";
  if (letter == "Y") return "GostergeYrdDoc";
  if (letter == "Ö") return "Gostergeogrgor";
  if (letter == "O") return "Gostergeokutman";
  return {};
}

bool TakesSummerSchoolExtraHours(std::string_view title, TitleLetter letter) {
  std::string first = CutText(title, 1);
  // With AsStored a lower-case "öğr. gör." starts with "ö" and does not match.
  if (letter == TitleLetter::InCapitals) first = TurkishUpCaseChar(first);
  return first == "O" || first == "Ö";
}

}  // namespace core
