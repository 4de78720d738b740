// What the pages of the master-data window decide: the teaching type and the
// flags it sets, the origin switches, the term warning, the teaching and
// budget years the clerk may choose, the budget month's day list, the header,
// and what leaving a page stores. Each routine answers what the page shows,
// asks and stores; the window only binds its controls to the answers.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/master_data/pay_rates.h"

namespace core {

class Clock;
class Record;

// A message box for the window to show.
using PageMessage = PayRateMessage;

inline constexpr const char* kMasterDataCaption = "Ana veriler-KAVÜ: Ror Izizirovi Varozizod           ";

// The pages in the order the window shows them.
enum class MasterDataPage { First = 0, Institution, Budget, TaxHoliday, Lecturers, About };
inline constexpr std::array<const char*, 6> kMasterDataPageCaptions = {
    "Öğretim türü-memur katsayısı-dosya ...",   "Kurum bilgileri",           "Bütçe ayı/yılı",
    "Vergi dilimleri-tatiller-sınav haftaları", "Öğretim elemanı bilgileri", "Hakkında"};

inline constexpr const char* kFileNotOpened = "Dosya adını değiştirdiniz, fakat açmadınız";

// ---- teaching type, origins, term

// The flags a teaching-type item sets (item 0 "Normal Öğretim", 1 "II. Öğretim",
// 2 "Yaz Okulu"); Yaz Okulu also sets the term. Nothing for another item.
struct TeachingTypeFields {
  std::string Ogretimturu;
  bool Normal = false;
  bool Ikinci = false;
  bool Yazokulu = false;
  std::optional<std::string> Donemi;
};
std::optional<TeachingTypeFields> TeachingTypeFieldsOf(int item);

// The item of the record's `Ogretimturu`, -1 when it is none of the three.
int TeachingTypeItemOf(const Record& anaveriler);

struct TeachingTypeClick {
  std::optional<TeachingTypeFields> fields;  // to store; nothing when no item is chosen
  std::vector<PageMessage> messages;
};
// A click on the teaching-type group, from the item chosen before.
TeachingTypeClick TeachingTypeClicked(int oldItem, int newItem);

// Only lecturers of the ticked origins are paid, so one is always ticked:
// with none, "Fi" (own faculty) is.
std::array<bool, 5> OriginSwitchesAfterClick(std::array<bool, 5> ticked);

inline constexpr std::array<const char*, 3> kTerms = {"Güz yarıyılı", "Bahar Yarıyılı", "Yaz Okulu"};

// "UYARI: Hatalı olabilir" when the summer-school flag and the term disagree.
std::optional<std::string> TermWarning(bool Yazokulu, std::string_view Donemi);

// ---- teaching and budget years

// "2011-2012" up to this year and the next ("2016-2017" in 2016).
std::vector<std::string> TeachingYearItems(const Clock& clock);

// The two years of a teaching year "2015-2016"; nothing for any other text.
std::optional<std::pair<int, int>> TeachingYearBounds(std::string_view Ogretimyili);

struct TeachingYearClick {
  std::optional<PageMessage> changed;      // the file was made for another teaching year
  std::optional<std::string> yearWarning;  // this year is not a year of the chosen one
};
TeachingYearClick TeachingYearClicked(std::string_view chosen, std::string_view stored, int todayYear);

// A new teaching year moves the budget year inside it.
struct TeachingYearChange {
  std::string Ogretimyili;
  int budgetYearPosition = 0;
  std::string Butceyili;
};
std::optional<TeachingYearChange> TeachingYearChanged(std::string_view chosen, int budgetYearPosition);

// The month of the month up-down, two digits ("03").
std::string MonthTextOf(int position);

// The budget year of the year up-down, kept inside the teaching year and the
// years the program allows, written with four digits.
struct BudgetYearStep {
  int position = 0;
  std::string Butceyili;
};
BudgetYearStep BudgetYearFromUpDown(int position, std::string_view Ogretimyili, YearRange allowed);

// ---- budget page

struct DayList {
  std::optional<PageMessage> error;  // the month or the year is not a number
  bool ok() const { return !error; }
  std::string firstDayName;
  std::string lastDayName;
  std::string monthLabel;                   // "Mart"
  std::string titleLabel;                   // "Mart 2016"
  std::vector<std::string> items;           // "1-Salı" ...
  std::optional<std::string> monthWarning;  // "UYARI: bulunduğunuz aydan farklı  "
  std::optional<std::string> yearWarning;   // "UYARI: bulunduğunuz yıldan farklı  "
  bool beep = false;
};
DayList BuildDayList(std::string_view monthText, std::string_view yearText, std::chrono::year_month_day today);

// ---- header

struct MasterDataHeader {
  int monthPosition = 1;
  int yearPosition = 2010;
  std::string label;    // "Mart 2016 Normal Öğretim Ders yükü"
  std::string caption;  // the window's caption, with the working file's name
};
MasterDataHeader HeaderOf(const Record& anaveriler, std::string_view workDatabase);

// ---- leaving a page, closing

// The budget year kept inside the years the program allows; nothing when it
// already is, or is not a number.
std::optional<std::string> BudgetYearInRange(std::string_view Butceyili, YearRange allowed);

// What leaving the budget page stores: a faculty name that is none of the
// units' own becomes this unit's, and the budget year is kept inside the
// years the program allows. Only the fields that change are in the record.
Record BudgetPageLeaveChanges(const Record& anaveriler, std::string_view unitCode, YearRange allowed);

// "Çık" warns while a religious feast has no dates.
bool ReligiousHolidaysUndefined(const Record& anaveriler);

// The regulation on additional-lecture pay that the first page's memo opens:
// "Yardım/EkDersYonetmeligi.pdf" of the program home, found case-blind.
std::string RegulationFilePath(const std::string& programHome);

}  // namespace core
