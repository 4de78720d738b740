/*
 * Decides the colours of a panel row: RowPaintOf sums up a record in a few PaintColour choices,
 * and FontOfControl and BaseOfControl map a control index to its text or background colour. Day
 * controls take the colour of their calendar day mark through DayOfControl and DayMarkColour.
 * RgbOf turns each PaintColour into its RGB value.
 */
#include "core/panel_colours.h"

#include <cstddef>

#include "core/amount.h"
#include "core/text_routines.h"

namespace core {

RowPaint RowPaintOf(const Record& row, int accrualMonth) {
  RowPaint paint;
  const std::string& kontrol = row.Get("Kontrol");
  const std::string first = CharacterAt(kontrol, 0);
  PaintColour c = PaintColour::Black;
  // The first character of `Kontrol` picks the identity colour: "H" red; "B", "G", "R", "T" or "İ"
  // green; any other, or an empty `Kontrol`, black.
  if (first == "H") {
    c = PaintColour::Red;
  } else if (first == "B" || first == "G" || first == "R" || first == "T" || first == "İ") {
    c = PaintColour::Green;
  }
  paint.identity = c;
  paint.sicilToBank = PaintColour::Black;
  paint.matrahi = PaintColour::Black;
  // From the second accrual month on, a `Matrahi` that is unreadable or zero turns red, and also
  // turns the staff-number-to-bank controls red when the identity colour is black.
  if (accrualMonth > 1) {
    const auto base = Amount::Read(row.Get("Matrahi"));
    if (!base || base->IsZero()) {
      paint.matrahi = PaintColour::Red;
      if (c == PaintColour::Black) paint.sicilToBank = PaintColour::Red;
    }
  }
  // The fee shows red when `Ucretzamli` equals `Ucret`.
  paint.surchargedFee = row.Get("Ucretzamli") == row.Get("Ucret") ? PaintColour::Red : PaintColour::Black;
  // A `Kontrol` of exactly ">" gives a blue header; otherwise the header follows the identity
  // colour.
  paint.header = kontrol == ">" ? PaintColour::Blue : c;
  return paint;
}

Rgb RgbOf(PaintColour colour) {
  switch (colour) {
    case PaintColour::Red: return {255, 0, 0};
    case PaintColour::Green: return {0, 128, 0};
    case PaintColour::Blue: return {0, 0, 255};
    case PaintColour::Black: break;
  }
  return {0, 0, 0};
}

std::optional<Rgb> DayMarkColour(const std::string& mark) {
  if (mark == kSaturday) return Rgb{0xFF, 0x99, 0x00};
  if (mark == kHoliday) return Rgb{255, 0, 0};
  if (mark == kNoSuchDate) return Rgb{192, 192, 192};
  if (mark == kHalfDayEve) return Rgb{0x80, 0xFF, 0x80};
  return std::nullopt;
}

int DayOfControl(int index) {
  // Two runs of 31 controls map to days: 7..37 and 38..68 both give days 1..31 (7 gives 1, 38
  // gives 1, 68 gives 31); any other index gives 0.
  if (index >= 7 && index <= 37) return index - 6;
  if (index >= 38 && index <= 68) return index - 37;
  return 0;
}

Rgb FontOfControl(int index, const RowPaint& paint) {
  if (index == 0 || index == 76 || index == 77) return RgbOf(paint.identity);
  if (index >= 1 && index <= 4) {
    // Controls 1..4 turn red only when sicilToBank is red; otherwise they follow the identity
    // colour.
    return RgbOf(paint.sicilToBank == PaintColour::Red ? paint.sicilToBank : paint.identity);
  }
  if (index == 5) return RgbOf(paint.sicilToBank);
  if (index == 6) return RgbOf(paint.matrahi);
  if (index == 72) return RgbOf(paint.surchargedFee);
  return {0, 0, 0};
}

std::optional<Rgb> BaseOfControl(int index, const MonthCalendar& calendar) {
  if (index == 0) return Rgb{0, 0, 0};
  if (index == 3) return Rgb{0xE8, 0xE8, 0xE8};
  const int day = DayOfControl(index);
  // Day d reads the calendar mark at index d - 1; a mark without a colour gives nothing.
  if (day > 0) return DayMarkColour(calendar.DayMarks[static_cast<std::size_t>(day - 1)]);
  return std::nullopt;
}

}  // namespace core
