// The academic titles a lecturer is registered under: how the information
// system spells today's assistant professor, the one form the register keeps,
// the lesson indicator each title is paid on, and the titles a summer school
// lets teach longer.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Since 2018 the assistant professor ("Yrd.Doç.Dr.", kept valid for the
// files of earlier years) is a "Doktor Öğretim Üyesi". `Unvani` holds eleven
// characters, so the title is stored in this one form.
inline constexpr const char* kDrOgrUyesiTitle = "Dr.Öğr.Üy.";

// Whether the text spells "Dr. Öğr. Üyesi": "Dr. Öğr. Üyesi", "Dr.Öğr.Üyesi",
// "Dr. Öğretim Üyesi", "Doktor Öğretim Üyesi" or the stored "Dr.Öğr.Üy.", in
// any case and with any blanks.
bool IsDrOgrUyesi(std::string_view title);

// The title as the register stores it: a spelling of "Dr. Öğr. Üyesi" as
// kDrOgrUyesiTitle, any other title without its blanks.
std::string StoredAcademicTitle(std::string_view title);

// The `anaveriler` indicator a lesson month pays the title on: by its first
// letter in Turkish capitals, "P" `Gostergeprof`, "D" `Gostergedoc` (Doç.),
// "Y" `GostergeYrdDoc`, "Ö" `Gostergeogrgor`, "O" `Gostergeokutman`; a
// Dr. Öğr. Üyesi on `GostergeYrdDoc`, the indicator the law gives the
// assistant professor's successor. Empty for any other title.
std::string LessonIndicatorField(std::string_view title);

// How a title's first letter is read: as the register holds it, or in Turkish
// capitals. The computation reads it as stored, the initial loads' check in
// capitals.
enum class TitleLetter { AsStored, InCapitals };

// Whether a summer school's weekly bound is two hours higher for the title:
// an instructor's or a lecturer's, whose first letter is "Ö" or "O".
bool TakesSummerSchoolExtraHours(std::string_view title, TitleLetter letter);

}  // namespace core
