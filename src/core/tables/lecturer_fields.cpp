/*
 * Maps the field names of a lecturer row to the slots of the current-row panel, to report captions
 * and column widths, and to the columns of the computation window's list. BoundFields builds its
 * fixed 78-slot table once, on first call. kHeadings supplies captions and widths through
 * HeadingOf. FieldCaption uses a heading when one exists, otherwise rebuilds a daily cell's name,
 * and otherwise falls back to the field name. LecturerGridColumns assembles identity columns, 62
 * daily columns labelled from the month's calendar, and then hours, amounts, taxes and bank
 * numbers.
 */
#include "core/tables/lecturer_fields.h"

#include "core/base/month_names.h"
#include "core/base/number_text.h"

namespace core {

const std::array<std::string, 78>& BoundFields() {
  // Slots 0..6 hold the head names, 7..37 hold T1..T31 (6 + d), 38..68 hold D1..D31 (37 + d) and
  // 69..77 hold the tail. For d = 1 this gives f[7] = "T1" and f[38] = "D1"; for d = 31 it gives
  // f[37] = "T31" and f[68] = "D31".
  static const std::array<std::string, 78> fields = [] {
    std::array<std::string, 78> f;
    const char* head[] = {"Kontrol", "Sicilno", "Adi", "Soyadi", "Unvani", "Bankano", "Matrahi"};
    for (int i = 0; i < 7; ++i) f[i] = head[i];
    for (int d = 1; d <= 31; ++d) {
      f[6 + d] = "T" + std::to_string(d);
      f[37 + d] = "D" + std::to_string(d);
    }
    const char* tail[] = {"Teoriktoplam", "Digertoplam",  "Ucret", "Ucretzamli",   "TeorikTutari",
                          "Digertutari",  "Ucrettoplami", "Banno", "VergiKimlikNo"};
    for (int i = 0; i < 9; ++i) f[69 + i] = tail[i];
    return f;
  }();
  return fields;
}

namespace {

// An entry of the caption table; width is used as the list column's width, and a field without an
// entry gets 0.
struct FieldHeading {
  std::string_view field;
  std::string_view caption;
  int width;  // characters of the longest value
};

// Captions as the pay schedule, the payroll and the bank list head them.
constexpr FieldHeading kHeadings[] = {
    {"Kontrol", "Açıklama", 30},
    {"Sicilno", "Sicil No", 5},
    {"Adi", "Adı", 25},
    {"Soyadi", "Soyadı", 25},
    {"Unvani", "Unvanı", 25},
    {"Bankano", "Banka Hesap No", 12},
    {"Matrahi", "Matrah TL", 12},
    {"Teoriktoplam", "Teorik Saat", 7},
    {"Digertoplam", "Diğer Saat", 7},
    {"Ucret", "Ücret TL", 9},
    {"Ucretzamli", "Zamlı Ücret TL", 9},
    {"TeorikTutari", "Teorik Tutar TL", 10},
    {"Digertutari", "Diğer Tutar TL", 10},
    {"Ucrettoplami", "Toplam Ücret TL", 10},
    {"Gelirvergisi", "Gelir Vergisi TL", 10},
    {"Damgavergisi", "Damga Vergisi TL", 10},
    {"KesintiToplami", "Kesintiler TL", 10},
    {"Netelegecen", "Net Ele Geçen TL", 10},
    {"Banno", "IBAN", 26},
    {"VergiKimlikNo", "T.C. Kimlik No", 11},
};

// Linear search that returns nullptr for a field without a heading, such as any daily cell, so
// callers must fall back.
const FieldHeading* HeadingOf(std::string_view field) {
  for (const FieldHeading& h : kHeadings) {
    if (h.field == field) return &h;
  }
  return nullptr;
}

}  // namespace

int DayOfLecturerCell(std::string_view field) {
  if (field.size() < 2 || (field.front() != 'T' && field.front() != 'D')) return 0;
  const int day = ReadDigits(field.substr(1), 2, Blanks::Refused).value_or(0);
  // Accepts only the canonical decimal spelling after the letter: "T07" reads as 7, but
  // to_string(7) is "7", so it answers 0. The weekly names "T01".."T07" therefore never count as
  // days, and a read that fails gives 0.
  return day >= 1 && day <= 31 && std::to_string(day) == field.substr(1) ? day : 0;
}

std::string FieldCaption(std::string_view field) {
  if (const FieldHeading* h = HeadingOf(field)) return std::string(h->caption);
  // A daily cell has no heading, so its caption is its letter and day, for example "D5".
  if (const int day = DayOfLecturerCell(field)) return std::string(1, field.front()) + std::to_string(day);
  return std::string(field);
}

std::vector<ListColumn> LecturerGridColumns(const MonthCalendar& calendar) {
  std::vector<ListColumn> columns;
  const auto add = [&](std::string_view field) {
    const FieldHeading* h = HeadingOf(field);
    // A field missing from kHeadings gets width 0 but still gets a caption from FieldCaption.
    columns.push_back({std::string(field), FieldCaption(field), h ? h->width : 0, true, {}, ""});
  };
  for (std::string_view field : {"Sicilno", "Adi", "Soyadi", "Unvani", "Kontrol"}) add(field);
  for (const char load : {'T', 'D'}) {
    for (int day = 1; day <= 31; ++day) {
      const std::string field = load + std::to_string(day);
      // DayShortNames is indexed by day - 1 for all 31 days, and the full weekday name is found by
      // matching its short name. With no match the weekday stays empty and the hint omits it.
      const std::string& shortName = calendar.DayShortNames[static_cast<std::size_t>(day - 1)];
      std::string weekday;
      for (std::size_t i = 0; i < WeekDayShortNames.size(); ++i) {
        if (WeekDayShortNames[i] == shortName) weekday = std::string(WeekDayNames[i]);
      }
      // Daily columns are 3 wide, and the caption is two lines: the cell name, then the day's
      // short name.
      ListColumn column{field, FieldCaption(field) + "\n" + shortName, 3, true, {}, ""};
      column.hint = std::to_string(day) + (weekday.empty() ? "" : " " + weekday) +
                    (load == 'T' ? ": teorik ders yükü" : ": diğer ders yükü") + " (zamsız+zamlı)";
      columns.push_back(std::move(column));
    }
  }
  // The tax and net-pay fields listed here have headings but no slot in BoundFields.
  for (std::string_view field :
       {"Teoriktoplam", "Digertoplam", "Ucret", "Ucretzamli", "TeorikTutari", "Digertutari", "Ucrettoplami", "Matrahi",
        "Gelirvergisi", "Damgavergisi", "KesintiToplami", "Netelegecen", "Bankano", "Banno", "VergiKimlikNo"}) {
    add(field);
  }
  return columns;
}

}  // namespace core
