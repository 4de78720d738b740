/*
 * Decides the colours of a lecturer's panel and list cells from a few row texts, then turns them
 * into RGB. RowPaintOf reads the row's `Kontrol`, `Matrahi`, `Ucret` and `Ucretzamli` texts and
 * the accrual month, and sums them up in one RowPaint. FontOfField, FontOfControl and
 * LecturerCellColours map that paint to text colours by field name or bound-control index.
 * BaseOfControl and LecturerCellColours take backgrounds from the month calendar's day marks.
 */
#include "core/tables/panel_colours.h"

#include <cstddef>

#include "core/base/amount.h"
#include "core/tables/lecturer_fields.h"
#include "core/base/text_routines.h"

namespace core {

RowPaint RowPaintOf(std::string_view kontrol, std::string_view matrahi, std::string_view ucret,
                    std::string_view ucretzamli, int accrualMonth) {
  RowPaint paint;
  // The first character is taken as a string, not a byte, so that the two-byte UTF-8 "İ" can
  // match.
  const std::string first = CharacterAt(kontrol, 0);
  PaintColour c = PaintColour::Black;
  if (first == "H") {
    c = PaintColour::Red;
  } else if (first == "B" || first == "G" || first == "R" || first == "T" || first == "İ") {
    c = PaintColour::Green;
  }
  paint.identity = c;
  paint.sicilToBank = PaintColour::Black;
  paint.matrahi = PaintColour::Black;
  // In month 1 the base is never checked, so `Matrahi` stays black whatever it holds.
  if (accrualMonth > 1) {
    const auto base = Amount::Read(matrahi);
    // Text that does not read as an amount counts as zero: "abc" and "0" both turn `Matrahi` red.
    if (!base || base->IsZero()) {
      paint.matrahi = PaintColour::Red;
      // A row already red or green keeps its identity colour on controls 1..5; only `Matrahi`
      // turns red.
      if (c == PaintColour::Black) paint.sicilToBank = PaintColour::Red;
    }
  }
  // The texts are compared as they stand: "100" and "100,00" differ, and two empty texts are
  // equal, so they paint red.
  paint.surchargedFee = ucretzamli == ucret ? PaintColour::Red : PaintColour::Black;
  // Only a `Kontrol` of exactly ">" gives blue; ">x" takes the identity colour.
  paint.header = kontrol == ">" ? PaintColour::Blue : c;
  return paint;
}

RowPaint RowPaintOf(const Record& row, int accrualMonth) {
  return RowPaintOf(row.Get("Kontrol"), row.Get("Matrahi"), row.Get("Ucret"), row.Get("Ucretzamli"), accrualMonth);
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

int DayOfControl(int index) {
  // Index 10 gives day 4 and index 40 gives day 3; indexes 0..6 and 69 and above give 0.
  if (index >= 7 && index <= 37) return index - 6;
  if (index >= 38 && index <= 68) return index - 37;
  return 0;
}

Rgb FontOfField(std::string_view field, const RowPaint& paint) {
  if (field == "Kontrol" || field == "Banno" || field == "VergiKimlikNo") return RgbOf(paint.identity);
  if (field == "Sicilno" || field == "Adi" || field == "Soyadi" || field == "Unvani") {
    return RgbOf(paint.sicilToBank == PaintColour::Red ? paint.sicilToBank : paint.identity);
  }
  if (field == "Bankano") return RgbOf(paint.sicilToBank);
  if (field == "Matrahi") return RgbOf(paint.matrahi);
  if (field == "Ucretzamli") return RgbOf(paint.surchargedFee);
  return {0, 0, 0};
}

Rgb FontOfControl(int index, const RowPaint& paint) {
  // An index outside the bound fields gets a black font and never reaches the field lookup.
  if (index < 0 || index >= static_cast<int>(BoundFields().size())) return {0, 0, 0};
  const Rgb font = FontOfField(BoundFields()[static_cast<std::size_t>(index)], paint);
  // The check-field control is black; a ">" in black on it would be a black
  // block the clerk cannot read.
  if (index == 0 && font == Rgb{0, 0, 0}) return {255, 255, 255};
  return font;
}

CellColours LecturerCellColours(std::string_view field, const RowPaint& paint, const MonthCalendar& calendar) {
  CellColours colours;
  colours.text = FontOfField(field, paint);
  // A field that is not a daily cell gives 0 and leaves the default background.
  if (const int day = DayOfLecturerCell(field)) {
    // Day 1 reads DayMarks[0].
    colours.back = DayMarkColour(calendar.DayMarks[static_cast<std::size_t>(day - 1)]);
  }
  return colours;
}

std::optional<Rgb> BaseOfControl(int index, const MonthCalendar& calendar) {
  // Control 0 always has a black background and control 3 a light grey one, whatever the calendar
  // holds.
  if (index == 0) return Rgb{0, 0, 0};
  if (index == 3) return Rgb{0xE8, 0xE8, 0xE8};
  const int day = DayOfControl(index);
  if (day > 0) return DayMarkColour(calendar.DayMarks[static_cast<std::size_t>(day - 1)]);
  return std::nullopt;
}

}  // namespace core
