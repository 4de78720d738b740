#pragma once

// Which colour each bound control of the computation window takes: fonts from
// a lecturer's row, backgrounds from the day marks of the accrual month. The
// window only turns these into its own colour type.

#include <optional>
#include <string>
#include <string_view>

#include "core/master_data/calendar.h"
#include "core/master_data/master_data.h"
#include "core/base/record.h"
#include "core/base/rgb.h"

namespace core {

// How the window paints a lecturer's panel.
enum class PaintColour { Black, Red, Green, Blue };
struct RowPaint {
  // By the first letter of `Kontrol`: red for an error, green for applied day
  // records. Fonts of `Kontrol`, `Sicilno`, `Adi`, `Soyadi`, `Unvani`,
  // `Banno` and `VergiKimlikNo`.
  PaintColour identity = PaintColour::Black;
  // After January a base (`Matrahi`) of 0 is red: on a row without another
  // colour the fonts of `Sicilno` .. `Matrahi` (controls 1..6) turn red,
  // otherwise only `Matrahi`.
  PaintColour sicilToBank = PaintColour::Black;    // controls 1..5 when red
  PaintColour matrahi = PaintColour::Black;        // control 6
  PaintColour surchargedFee = PaintColour::Black;  // `Ucretzamli`: red when it equals `Ucret`
  PaintColour header = PaintColour::Black;         // current-person label: blue when `Kontrol` is ">"
};
RowPaint RowPaintOf(const Record& row, int accrualMonth);
// The same from the four texts it depends on, as a list reads them by row.
RowPaint RowPaintOf(std::string_view kontrol, std::string_view matrahi, std::string_view ucret,
                    std::string_view ucretzamli, int accrualMonth);

Rgb RgbOf(PaintColour colour);

// The day (1..31) a bound control shows, or 0: controls 7..37 hold the days
// of one load, 38..68 those of the other.
int DayOfControl(int index);

// The font of a field on a row painted as `paint`.
Rgb FontOfField(std::string_view field, const RowPaint& paint);

// The font of bound control `index` on a row painted as `paint`: its field's,
// except that the black check-field control writes a black font in white.
Rgb FontOfControl(int index, const RowPaint& paint);

// A cell of the lecturer list: the field's font, and behind a daily cell the
// colour of its day mark. Nothing else is coloured: the check field shows
// its text on the list's own background, never as a black block.
CellColours LecturerCellColours(std::string_view field, const RowPaint& paint, const MonthCalendar& calendar);

// The background of bound control `index`, or none for the window's own.
std::optional<Rgb> BaseOfControl(int index, const MonthCalendar& calendar);

}  // namespace core
