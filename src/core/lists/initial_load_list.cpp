/*
 * Builds what the initial-load window shows and accepts. Caption and heading texts come from the
 * master-data record, and character-level judges check load cells, exam loads and tax bases, fed
 * by per-key filters. It also gives the grid columns, the 32 panel edits, and the red/green/blue
 * paint derived from a row's `Kontrol`, `Matrahi` and fees. Table work goes through store::Table
 * on its current row: a register lecturer is copied into the row being inserted and posted, a
 * taken staff number ends in a cancelled insert, and deletion and printing walk the rows. Typed
 * tax bases are read by PlainDecimalAmount, the same reader the tax-base import uses.
 */
#include "core/lists/initial_load_list.h"

#include "core/base/check_list.h"
#include "core/base/lecturer_rules.h"
#include "core/pay/hesapla_texts.h"
#include "core/tables/initial_loads.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/table_walk.h"
#include "core/lists/tax_base_import.h"
#include "core/base/text_routines.h"
#include "store/table.h"

namespace core {

namespace {

// Only ASCII digits count, so no byte of a multi-byte character passes.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr const char* kInitialLoadCaption = "İlk Yükler-KAVÜ: Ror Izizirovi Varozizod              ";

}  // namespace

// The caption joins the fixed caption text with the working database name as TextBefore gives it
// for ".mdb"; the heading is cut to kBoundedTextLength after the year and term are put in.
InitialLoadTexts InitialLoadTextsOf(const Record& a, const MonthCalendar& calendar, std::string_view workDatabase) {
  InitialLoadTexts t;
  t.windowCaption = kInitialLoadCaption + TextBefore(workDatabase, ".mdb");
  t.heading = CutText("YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: " + a.Get("Ogretimyili") + " " + a.Get("Donemi") +
                          " haftalık yük bilgileri",
                      kBoundedTextLength);
  t.universityFaculty = UniversityFacultyText(a);
  t.monthName = calendar.AccrualMonthName;
  t.budgetYear = a.Get("Butceyili");
  t.loadLabel = a.Get("Ogretimturu") + " " + a.Get("YukTuru") + " Yükü";
  return t;
}

// The whole cell is judged by its length: "5" and "5+" are still being typed, "5+2" is full, "52"
// fails at its second character, and four or more characters are refused, so each side holds one
// digit at most.
bool LoadCellBeingTyped(std::string_view text) {
  switch (text.size()) {
    case 0: return true;
    case 1: return IsDigit(text[0]);
    case 2: return IsDigit(text[0]) && text[1] == '+';
    case 3: return IsDigit(text[0]) && text[1] == '+' && IsDigit(text[2]);
    default: return false;
  }
}

// Only the two-character form "5+" is left out, so a cell with a dangling plus cannot be left; "",
// "5" and "5+2" pass.
bool LoadCellComplete(std::string_view text) { return LoadCellBeingTyped(text) && text.size() != 2; }

// An empty text passes, as the loop has nothing to reject.
bool ExamLoadText(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The first "." found is the only one allowed: a second one is not at `point` and fails the digit
// test. Decimals after it are counted, so "12." passes with 0, "12.34" passes and "12.345" fails
// with 6-2-1 = 3.
bool TaxBaseBeingTyped(std::string_view text) {
  const auto point = text.find('.');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != point && !IsDigit(text[i])) return false;
  }
  return point == std::string_view::npos || text.size() - point - 1 <= 2;
}

// Empty becomes "0.00" before any reading. A lone "." passes TaxBaseBeingTyped, but
// PlainDecimalAmount needs at least one digit, so it gives nothing.
std::optional<std::string> TaxBaseOfTyped(std::string_view text) {
  if (text.empty()) return std::string("0.00");
  if (!TaxBaseBeingTyped(text)) return std::nullopt;
  return PlainDecimalAmount(text);
}

namespace {

// The allowed set is copied into the lambda so the filter outlives the caller's view. A key is
// taken only as a single byte found in that set; a multi-byte key is refused.
KeyFilter CharactersFilter(std::string_view allowed) {
  return [allowed = std::string(allowed)](std::string_view c) -> std::optional<std::string> {
    if (c.size() == 1 && allowed.find(c[0]) != std::string::npos) return std::string(c);
    return std::nullopt;
  };
}

constexpr std::string_view kDigits = "0123456789";

}  // namespace

KeyFilter LoadCellKeyFilter() { return CharactersFilter("0123456789+"); }
KeyFilter DigitKeyFilter() { return CharactersFilter(kDigits); }
KeyFilter TaxBaseKeyFilter() { return CharactersFilter("0123456789."); }

// The key is upcased first, so a small letter comes back as its capital; the result is kept when
// it is one ASCII capital A–Z or one of the six listed Turkish capitals, and refused otherwise.
KeyFilter SurnameKeyFilter() {
  return [](std::string_view c) -> std::optional<std::string> {
    const std::string upper = TurkishUpCaseChar(c);
    if (upper.size() == 1 && upper[0] >= 'A' && upper[0] <= 'Z') return upper;
    for (std::string_view letter : {"Ç", "Ğ", "İ", "Ö", "Ş", "Ü"}) {
      if (upper == letter) return upper;
    }
    return std::nullopt;
  };
}

std::vector<ListColumn> InitialLoadColumns() {
  std::vector<ListColumn> columns = {
      {"Kontrol", "Hata/Uyarı", 4, true, {}, "Satırın denetim sonucu"},
      {"Sirano", "Sıra", 3, true, {}, "Verilişine göre sıra"},
      {"Sicilno", "Sicil No", 5, true, {}, {}},
      {"Unvani", "Unvanı", 11, true, {}, {}},
      {"Adi", "Adı", 12, true, {}, {}},
      {"Soyadi", "Soyadı", 12, true, {}, {}},
      {"NeredenGeliyor", "Nereden", 4, true, {}, "Nereden geliyor"},
      {"Matrahi", "Matrah", 10, true, {}, "Önceki ayların gelir vergisi matrahı"},
  };
  // kind is compared as text, not as a pointer, to pick the T0 or D0 prefix. Theory cells T01..T07
  // come first, then other cells D01..D07, and day d is captioned from entry d-1 of the day-name
  // tables.
  for (const char* kind : {"Teorik", "Diğer"}) {
    for (int d = 1; d <= 7; ++d) {
      const std::string field = std::string(kind == std::string("Teorik") ? "T0" : "D0") + std::to_string(d);
      columns.push_back({field,
                         std::string(kind) + "\n" + std::string(WeekDayShortNames[static_cast<std::size_t>(d - 1)]),
                         3,
                         true,
                         {},
                         std::string(kind) + " " + std::string(WeekDayNames[static_cast<std::size_t>(d - 1)])});
    }
  }
  // Totals, fees, exam load and the two half-day pairs follow the week cells in this fixed order.
  for (const ListColumn& c : std::vector<ListColumn>{
           {"Teoriktoplam", "Teorik\ntoplam", 5, true, {}, "Haftalık zamsız+zamlı"},
           {"Digertoplam", "Diğer\ntoplam", 5, true, {}, "Haftalık zamsız+zamlı"},
           {"Ucret", "Ücret", 6, true, {}, "Saat ücreti"},
           {"Ucretzamli", "Zamlı\nücret", 6, true, {}, "Zamlı saat ücreti"},
           {"Sinavyuku", "Sınav\nyükü", 3, true, {}, {}},
           {"ArifeTeorik", "Arife\nTeorik", 3, true, {}, {}},
           {"ArifeDiger", "Arife\nDiğer", 3, true, {}, {}},
           {"Ekim28Teorik", "28 Ekim\nTeorik", 3, true, {}, {}},
           {"Ekim28Diger", "28 Ekim\nDiğer", 3, true, {}, {}},
       }) {
    columns.push_back(c);
  }
  return columns;
}

const std::vector<ListColumn>& InitialLoadPanelFields() {
  // Built once on the first call and kept for the program's life, so the returned reference stays
  // valid. Eleven fixed edits, fourteen day cells and seven trailing edits make the 32, matched to
  // the panel edits by position, so inserting one shifts every later edit.
  static const std::vector<ListColumn> fields = [] {
    std::vector<ListColumn> f = {
        {"Kontrol", "Hata/Uyarı", 0, true, {}, {}},
        {"Sicilno", "Sicil No", 0, true, {}, {}},
        {"Adi", "Adı", 0, true, {}, {}},
        {"Soyadi", "Soyadı", 0, true, SurnameKeyFilter(), "Eklenecek kişinin soyadını yazın"},
        {"Unvani", "Unvanı", 0, true, {}, {}},
        {"VergiKimlikNo", "Kimlik No", 0, true, {}, {}},
        {"Banno", "IBAN", 0, true, {}, {}},
        {"ArifeTeorik", "Teorik", 0, false, LoadCellKeyFilter(), kWeeklyCellHint},
        {"ArifeDiger", "Diğer", 0, false, LoadCellKeyFilter(), kWeeklyCellHint},
        {"Ekim28Teorik", "Teorik", 0, false, LoadCellKeyFilter(), kWeeklyCellHint},
        {"Ekim28Diger", "Diğer", 0, false, LoadCellKeyFilter(), kWeeklyCellHint},
    };
    // Day cells go T01..T07 then D01..D07, all typed, each with the load-cell filter and hint.
    for (const char* kind : {"T0", "D0"}) {
      for (int d = 1; d <= 7; ++d) {
        f.push_back({kind + std::to_string(d), std::string(WeekDayShortNames[static_cast<std::size_t>(d - 1)]), 0,
                     false, LoadCellKeyFilter(), kWeeklyCellHint});
      }
    }
    for (const ListColumn& c : std::vector<ListColumn>{
             {"Teoriktoplam", "Teorik toplam", 0, true, {}, "Haftalık zamsız+zamlı"},
             {"Digertoplam", "Diğer toplam", 0, true, {}, "Haftalık zamsız+zamlı"},
             {"Ucret", "Ücret", 0, true, {}, "Saat ücreti"},
             {"Ucretzamli", "Zamlı ücret", 0, true, {}, "Zamlı saat ücreti"},
             {"Sinavyuku", "Sınav yükü", 0, false, DigitKeyFilter(), kExamLoadHint},
             {"Matrahi", "Matrah", 0, false, TaxBaseKeyFilter(), "Tıklayarak matrahı değiştirebilirsiniz"},
             {"Bankano", "Şube-hesap no", 0, true, {}, {}},
         }) {
      f.push_back(c);
    }
    return f;
  }();
  return fields;
}

std::vector<ListColumn> RegisterPickColumns(const std::string& originCaption) {
  return {
      {"Sicilno", "Sicil", 5, true, {}, {}},
      {"Unvani", "Unvan", 11, true, {}, {}},
      {"Adi", "Ad", 12, true, {}, {}},
      {"Soyadi", "Soyad", 12, true, {}, {}},
      {"Neredengeliyor", originCaption, 4, true, {}, {}},
  };
}

InitialLoadPaint InitialLoadPaintOf(const Record& row, int accrualMonth) {
  InitialLoadPaint paint;
  const std::string& kontrol = row.Get("Kontrol");
  PaintColour identity = PaintColour::Black;
  // A verdict starting with "H" paints identity red and one starting with "U" green; anything
  // else, ">" or empty, stays black.
  if (kontrol.rfind("H", 0) == 0) identity = PaintColour::Red;
  if (kontrol.rfind("U", 0) == 0) identity = PaintColour::Green;
  paint.identity = RgbOf(identity);
  // From the second month on every lecturer has a base of the months before;
  // a base of 0 then is most likely one not read yet.
  const auto base = ReadNumber(row.Get("Matrahi"));
  // Example: accrual month 1 never paints the base red; in month 3, a base of "0.00" or one that
  // does not read as a number is red, while "1500.00" is black.
  paint.matrahi = RgbOf(accrualMonth >= 2 && (!base || *base == 0) ? PaintColour::Red : PaintColour::Black);
  // The texts are compared, so equal fee texts paint red even when both are empty.
  paint.surchargedFee = RgbOf(row.Get("Ucretzamli") == row.Get("Ucret") ? PaintColour::Red : PaintColour::Black);
  // The person label is blue for an empty or passing verdict and otherwise takes the identity
  // colour: red, green or black.
  paint.person = kontrol.empty() || kontrol.rfind(">", 0) == 0 ? RgbOf(PaintColour::Blue) : paint.identity;
  return paint;
}

// The whole paint is recomputed for each cell asked for. Text colour comes from the field's group,
// and the T06/D06 and T07/D07 cells get background marks from DayMarkColour.
CellColours InitialLoadCellColours(const Record& row, const std::string& field, int accrualMonth) {
  const InitialLoadPaint paint = InitialLoadPaintOf(row, accrualMonth);
  CellColours colours;
  for (const char* identity : {"Kontrol", "Sicilno", "Adi", "Soyadi", "Unvani", "Banno", "VergiKimlikNo"}) {
    if (field == identity) colours.text = paint.identity;
  }
  if (field == "Matrahi") colours.text = paint.matrahi;
  if (field == "Ucretzamli") colours.text = paint.surchargedFee;
  if (field == "T06" || field == "D06") colours.back = DayMarkColour(kSaturday);
  if (field == "T07" || field == "D07") colours.back = DayMarkColour(kHoliday);
  return colours;
}

std::string DeleteInitialLoadQuestion(const Record& r) {
  return StaffAndPersonText(r) + "\r\rsatırı silinecek\r\rSileyim mi?";
}

std::string DeleteAllInitialLoadsQuestion(int rows) {
  return "İlk yüklerde kayıtlı " + std::to_string(rows) +
         " kişi var\r\rTamamı silinecek. Silerseniz, tüm bilgileri yeniden vermeniz gerekir\r\rSileyim mi?";
}

std::string ImportNeedsAnEmptyList(int rows) {
  return "İlk yüklerde kayıtlı " + std::to_string(rows) +
         " kişi var\r\rVRBS dosyasından ilk yük okumadan önce bu kayıtların tümünü silmelisiniz";
}

std::string ImportQuestion(const std::string& workbookPath, const Record& a) {
  return workbookPath + " VRÜBS dosyasından " + a.Get("Ogretimyili") + " " + a.Get("Donemi") + " " +
         a.Get("Ogretimturu") +
         " ilk yükleri okunacak. Dosya bu döneme ait olmalı.\r\r"
         "Sicil no, Ad,..bilgileri okutulmuş, IBAN,.. Nereden geliyor gibi eksikleri düzeltilmiş olmalı.\r\r"
         "Devam edeyim mi?";
}

// A register row whose `Kontrol` is not the passed mark is refused before the table is touched.
// Otherwise the identity fields, the passing verdict and a zero base go into the current row,
// `Sirano` is set as a number apart from the Record, and the row is posted.
AddLecturerOutcome AddLecturerToNewRow(store::Table& table, const Record& hoca, double orderKey) {
  if (hoca.Get("Kontrol") != KontrolPassed) return AddLecturerOutcome::Incomplete;
  Record row;
  CopyRegisterIdentity(hoca, row);
  row.Set("Kontrol", std::string(KontrolPassed));
  row.Set("Matrahi", "0.00");
  row.WriteTo(table);
  table.SetFloat("Sirano", orderKey);
  return PostNewLecturerRow(table);
}

AddLecturerOutcome PostNewLecturerRow(store::Table& table) {
  try {
    // Only a unique-key violation is caught, and Cancel takes the table out of insert state; any
    // other exception from Post propagates with the row as filled.
    table.Post();
  } catch (const store::KeyViolation&) {
    table.Cancel();
    return AddLecturerOutcome::StaffNumberTaken;
  }
  return AddLecturerOutcome::Added;
}

int DeleteAllInitialLoads(store::Table& table, const RecalculationProgress& progress) {
  // The predicate is asked of the table's current row at each step, so rows with an empty staff
  // number are kept.
  return DeleteRowsWhere(table, progress, [&] { return !table.Text("Sicilno").empty(); });
}

std::vector<std::string> ListPrintLines(store::Table& table, const std::string& heading, int dashCount,
                                        const std::vector<std::pair<const char*, std::size_t>>& fields) {
  // The first three lines are an empty line, the heading and dashCount dashes; each walked row
  // adds one line after them.
  std::vector<std::string> lines = {"", heading, std::string(static_cast<std::size_t>(dashCount), '-')};
  // Each row's fields are read from the table's current row at that step and handed to
  // ListPrintLine with its `Kontrol` text; the callback returns false for every row.
  WalkAllRows(table, RecalculationProgress{}, [&](int) {
    std::vector<PrintCell> cells;
    for (const auto& [field, width] : fields) cells.push_back({table.Text(field), width});
    lines.push_back(ListPrintLine(cells, table.Text("Kontrol")));
    return false;
  });
  return lines;
}

std::vector<std::string> InitialLoadPrintLines(store::Table& table) {
  return ListPrintLines(
      table, "İLK YÜKLER:", 24,
      {{"Sirano", 4}, {"Sicilno", 5}, {"Unvani", 11}, {"Adi", 15}, {"Soyadi", 15}, {"NeredenGeliyor", 4}});
}

}  // namespace core
