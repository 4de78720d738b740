/*
 * Checks the colour rules of a lecturer's panel and list. It covers the background each day mark
 * gets and which day of the month each control index shows. It also covers the font and background
 * a control takes from a RowPaint and a MonthCalendar, how RowPaintOf derives a RowPaint from a
 * row's check, base and fee texts and the month, and the text and back colours of list cells. Each
 * test builds its own paint and calendar, so the tests need no order among themselves.
 */
#include "core/tables/panel_colours.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace core {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kBlue{0, 0, 255};

// Only the four named marks have a colour. An unknown letter such as "N", a lowercase "c" or an
// empty mark gives std::nullopt, not a default colour.
TEST(PanelColours, DayMarksHaveTheirBackgrounds) {
  const struct {
    std::string mark;
    std::optional<Rgb> colour;
  } cases[] = {
      {kSaturday, Rgb{0xFF, 0x99, 0x00}},
      {kHoliday, kRed},
      {kNoSuchDate, Rgb{192, 192, 192}},
      {kHalfDayEve, Rgb{0x80, 0xFF, 0x80}},
      {"N", std::nullopt},
      {"", std::nullopt},
      {"c", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mark '" + c.mark + "'");
    EXPECT_EQ(DayMarkColour(c.mark), c.colour);
  }
}

// The cases show two runs of 31 controls, 7..37 and 38..68, each counting days 1..31. For example,
// index 37 is 7 + 30, so day 31, and 38 starts the second run at day 1. Controls 0..6, 69 and
// above, and negative indices give day 0.
TEST(PanelColours, ControlsOfBothLoadsShowTheDaysOfTheMonth) {
  const struct {
    int index;
    int day;
  } cases[] = {{0, 0}, {6, 0}, {7, 1}, {37, 31}, {38, 1}, {68, 31}, {69, 0}, {77, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(DayOfControl(c.index), c.day);
  }
}

TEST(PanelColours, FontsFollowTheRowPaint) {
  RowPaint paint;
  paint.identity = PaintColour::Green;
  paint.sicilToBank = PaintColour::Black;
  paint.matrahi = PaintColour::Red;
  paint.surchargedFee = PaintColour::Blue;
  // zeroBase differs from paint in sicilToBank alone, so every difference between their cases
  // comes from that one field.
  RowPaint zeroBase = paint;
  zeroBase.sicilToBank = PaintColour::Red;
  const struct {
    const char* name;
    // A reference is enough here because paint and zeroBase outlive the array and the loop.
    const RowPaint& paint;
    int index;
    Rgb font;
  } cases[] = {
      {"identity", paint, 0, kGreen},
      {"identity", paint, 76, kGreen},
      {"identity", paint, 77, kGreen},
      // The identity colour reaches controls 1..4 unless the base turned them red.
      {"identity", paint, 1, kGreen},
      {"identity", paint, 4, kGreen},
      {"base of 0", zeroBase, 1, kRed},
      {"base of 0", zeroBase, 4, kRed},
      // Control 5 shows only the base colour.
      {"identity", paint, 5, kBlack},
      {"base of 0", zeroBase, 5, kRed},
      {"identity", paint, 6, kRed},
      {"identity", paint, 72, kBlue},
      {"identity", paint, 7, kBlack},
      {"identity", paint, 71, kBlack},
      {"identity", paint, 73, kBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " control " + std::to_string(c.index));
    EXPECT_EQ(FontOfControl(c.index, c.paint), c.font);
  }
}

// Mark 0 is day 1 and mark 30 is day 31. So controls 7 and 38 (day 1 of each run) take the holiday
// red, and 37 and 68 (day 31) take the no-such-date silver. Control 0 is black, control 3 has its
// own grey, and controls 1, 6, 8 and 69 give no background.
TEST(PanelColours, BackgroundsOfDayControlsFollowTheCalendar) {
  MonthCalendar calendar;
  // Every other day gets "N", a mark with no colour, so only the two marked days colour their
  // controls.
  calendar.DayMarks.fill("N");
  calendar.DayMarks[0] = kHoliday;
  calendar.DayMarks[30] = kNoSuchDate;
  const struct {
    int index;
    std::optional<Rgb> base;
  } cases[] = {
      {0, kBlack}, {3, Rgb{0xE8, 0xE8, 0xE8}}, {1, std::nullopt},        {6, std::nullopt},        {7, kRed},
      {38, kRed},  {8, std::nullopt},          {37, Rgb{192, 192, 192}}, {68, Rgb{192, 192, 192}}, {69, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(BaseOfControl(c.index, calendar), c.base);
  }
}

// The cases show the rules. A base of 0.00 after January turns sicilToBank and matrahi red, while
// month 1 leaves them black. A "HATA:" check turns identity, matrahi and header red. "G" and "İ"
// checks turn identity and header green. A "UYARI:" check leaves the header black.
TEST(RowPaint, ColoursOfALecturerPanel) {
  struct Case {
    const char* kontrol;
    const char* matrahi;
    int month;
    PaintColour identity, sicilToBank, matrah, header;
  };
  using P = PaintColour;
  const Case cases[] = {
      {">", "1500.00", 4, P::Black, P::Black, P::Black, P::Blue},
      {">", "0.00", 4, P::Black, P::Red, P::Red, P::Blue},
      {">", "0", 1, P::Black, P::Black, P::Black, P::Blue},  // January: no base yet
      {"HATA:Sicil", "0", 4, P::Red, P::Black, P::Red, P::Red},
      {"G3-5", "100", 4, P::Green, P::Black, P::Black, P::Green},
      {"İ1-2", "0", 4, P::Green, P::Black, P::Red, P::Green},
      {"UYARI:x", "100", 4, P::Black, P::Black, P::Black, P::Black},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kontrol) + " " + c.matrahi);
    // The fees 10.00 and 16.00 differ in every case, which is why surchargedFee is expected black
    // each time.
    Record row{{"Kontrol", c.kontrol}, {"Matrahi", c.matrahi}, {"Ucret", "10.00"}, {"Ucretzamli", "16.00"}};
    const RowPaint p = RowPaintOf(row, c.month);
    EXPECT_EQ(p.identity, c.identity);
    EXPECT_EQ(p.sicilToBank, c.sicilToBank);
    EXPECT_EQ(p.matrahi, c.matrah);
    EXPECT_EQ(p.header, c.header);
    EXPECT_EQ(p.surchargedFee, P::Black);
  }
  // This record has no Matrahi field; only the equal fees are under test, and they turn
  // surchargedFee red.
  Record equalFees{{"Kontrol", ">"}, {"Ucret", "90.00"}, {"Ucretzamli", "90.00"}};
  EXPECT_EQ(RowPaintOf(equalFees, 4).surchargedFee, PaintColour::Red);
}

TEST(PanelColours, TheCheckFieldNeverShowsABlackBlock) {
  // This overload takes the check, base, plain fee and surcharged fee as texts, followed by the
  // month.
  const RowPaint passed = RowPaintOf(">", "100.00", "88.62", "141.80", 4);
  // In the panel the control stays black, its ">" white.
  EXPECT_EQ(FontOfControl(0, passed), (Rgb{255, 255, 255}));
  EXPECT_EQ(BaseOfControl(0, MonthCalendar{}), kBlack);
  // In the list the check field has the list's own background and a black ">".
  const CellColours cell = LecturerCellColours("Kontrol", passed, MonthCalendar{});
  EXPECT_EQ(cell.text, kBlack);
  EXPECT_FALSE(cell.back.has_value());
  // An error stays red in both.
  const RowPaint failed = RowPaintOf("HATA:Silinmiş kayıt", "100.00", "88.62", "141.80", 4);
  EXPECT_EQ(FontOfControl(0, failed), kRed);
  EXPECT_EQ(LecturerCellColours("Kontrol", failed, MonthCalendar{}).text, kRed);
}

TEST(PanelColours, ListCellsTakeTheRowsFontsAndTheirDaysMarks) {
  MonthCalendar calendar;
  calendar.DayMarks.fill("N");
  // Mark 5 is day 6, so T6 and D6 take the Saturday orange. Mark 30 is day 31, so T31 takes
  // silver. T1 sees "N" and gets no background.
  calendar.DayMarks[5] = kSaturday;
  calendar.DayMarks[30] = kNoSuchDate;
  // A zero base after January turns the identity fields red; a surcharged fee
  // equal to the plain fee is red.
  const RowPaint paint = RowPaintOf(">", "0.00", "88.62", "88.62", 4);
  const struct {
    const char* field;
    Rgb text;
    std::optional<Rgb> back;
  } cases[] = {
      {"Sicilno", kRed, std::nullopt},        {"Soyadi", kRed, std::nullopt},
      {"Bankano", kRed, std::nullopt},        {"Matrahi", kRed, std::nullopt},
      {"Ucretzamli", kRed, std::nullopt},     {"Ucret", kBlack, std::nullopt},
      {"Netelegecen", kBlack, std::nullopt},  {"Banno", kBlack, std::nullopt},
      {"T6", kBlack, Rgb{0xFF, 0x99, 0x00}},  {"D6", kBlack, Rgb{0xFF, 0x99, 0x00}},
      {"T31", kBlack, Rgb{192, 192, 192}},    {"T1", kBlack, std::nullopt},
      {"Teoriktoplam", kBlack, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const CellColours colours = LecturerCellColours(c.field, paint, calendar);
    EXPECT_EQ(colours.text, c.text);
    EXPECT_EQ(colours.back, c.back);
  }
}

}  // namespace
}  // namespace core
