/*
 * Builds the texts, cell-entry checks, row colours and prompts of the initial-load list window,
 * and the table actions behind its add, delete-all and print commands. The window texts come from
 * a master-data record and the month calendar. Typed cell text is tested character by character
 * before it is accepted. Row colours are read from a row's `Kontrol`, `Matrahi` and fee fields.
 * Adding a lecturer copies the register's identity into a new row, gives it its order key and
 * posts it; a key violation is turned into an outcome rather than an exception.
 */
#include "core/initial_load_list.h"

#include "core/check_list.h"
#include "core/initial_loads.h"
#include "core/master_data.h"
#include "core/number_text.h"
#include "core/table_walk.h"
#include "core/tax_base_import.h"
#include "core/text_routines.h"
#include "store/table.h"

namespace core {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr const char* kInitialLoadCaption = "İlk Yükler-KAVÜ: Ror Izizirovi Varozizod              ";

}  // namespace

InitialLoadTexts InitialLoadTextsOf(const Record& a, const MonthCalendar& calendar, std::string_view workDatabase) {
  InitialLoadTexts t;
  t.windowCaption = kInitialLoadCaption + TextBefore(workDatabase, ".mdb");
  // The heading is cut to kBoundedTextLength characters, so a long term or load name cannot make
  // it longer than that.
  t.heading = CutText("YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: " + a.Get("Ogretimyili") + " " + a.Get("Donemi") +
                          " haftalık yük bilgileri",
                      kBoundedTextLength);
  t.universityFaculty = a.Get("Universiteadi") + " " + a.Get("Fakulteadi");
  t.monthName = calendar.AccrualMonthName;
  t.budgetYear = a.Get("Butceyili");
  t.loadLabel = a.Get("Ogretimturu") + " " + a.Get("YukTuru") + " Yükü";
  return t;
}

// Accepts every prefix of a load cell while it is typed: empty, one digit, digit and '+', or digit
// '+' digit. For example "3", "3+" and "3+1" pass, while "12" fails because its second character
// is not '+', and "3+12" fails on length.
bool LoadCellBeingTyped(std::string_view text) {
  switch (text.size()) {
    case 0: return true;
    case 1: return IsDigit(text[0]);
    case 2: return IsDigit(text[0]) && text[1] == '+';
    case 3: return IsDigit(text[0]) && text[1] == '+' && IsDigit(text[2]);
    default: return false;
  }
}

// The same patterns without the dangling "3+"; empty text and a single digit count as complete.
bool LoadCellComplete(std::string_view text) { return LoadCellBeingTyped(text) && text.size() != 2; }

// Any run of digits of any length passes; empty text also passes, because the loop never runs.
bool ExamLoadText(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// find gives the first point, so a second point fails the digit test, e.g. "1.2.3". At most two
// digits may follow the point: "12.5" passes, "12.345" fails. "", "." and "12." pass.
bool TaxBaseBeingTyped(std::string_view text) {
  const auto point = text.find('.');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != point && !IsDigit(text[i])) return false;
  }
  // text.size() - point - 1 is the number of characters after the point.
  return point == std::string_view::npos || text.size() - point - 1 <= 2;
}

std::optional<std::string> TaxBaseOfTyped(std::string_view text) {
  // Empty text reads as a zero amount, rejected text gives nullopt, and only accepted text reaches
  // PlainDecimalAmount.
  if (text.empty()) return std::string("0.00");
  if (!TaxBaseBeingTyped(text)) return std::nullopt;
  return PlainDecimalAmount(text);
}

InitialLoadPaint InitialLoadPaintOf(const Record& row, int accrualMonth) {
  InitialLoadPaint paint;
  const std::string& kontrol = row.Get("Kontrol");
  PaintColour identity = PaintColour::Black;
  // rfind(x, 0) == 0 is a starts-with test: a `Kontrol` beginning with "H" is red, one beginning
  // with "U" is green, and anything else is black.
  if (kontrol.rfind("H", 0) == 0) identity = PaintColour::Red;
  if (kontrol.rfind("U", 0) == 0) identity = PaintColour::Green;
  paint.identity = RgbOf(identity);
  // From the second month on every lecturer has a base of the months before;
  // a base of 0 then is most likely one not read yet.
  const auto base = ReadNumber(row.Get("Matrahi"));
  // In accrual month 1 the base is always black; from month 2 on, an unreadable base or a base of
  // 0 is red.
  paint.matrahi = RgbOf(accrualMonth >= 2 && (!base || *base == 0) ? PaintColour::Red : PaintColour::Black);
  // The two fees are compared as texts, so a surcharged fee that reads exactly like the plain fee
  // is red.
  paint.surchargedFee = RgbOf(row.Get("Ucretzamli") == row.Get("Ucret") ? PaintColour::Red : PaintColour::Black);
  // An empty `Kontrol`, or one beginning with ">", paints the person blue; any other verdict
  // reuses the identity colour.
  paint.person = kontrol.empty() || kontrol.rfind(">", 0) == 0 ? RgbOf(PaintColour::Blue) : paint.identity;
  return paint;
}

std::string DeleteInitialLoadQuestion(const Record& r) {
  return r.Get("Sicilno") + " " + r.Get("Unvani") + " " + r.Get("Adi") + " " + r.Get("Soyadi") +
         "\r\rsatırı silinecek\r\rSileyim mi?";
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
         "Sicil no, Ad,..bilgileri okutulmuş, IBAN,.. Nereden geliyor gibi eksikleri düzeltilmş olmalı.\r\r"
         "Devam edeyim mi?";
}

AddLecturerOutcome AddLecturerToNewRow(store::Table& table, const Record& hoca, double orderKey) {
  // Only a register row whose `Kontrol` equals KontrolPassed is added; any other row answers
  // Incomplete, and the table is not touched.
  if (hoca.Get("Kontrol") != KontrolPassed) return AddLecturerOutcome::Incomplete;
  Record row;
  CopyLecturerIdentity(hoca, row);
  row.Set("Kontrol", std::string(KontrolPassed));
  // A new row starts with a base of "0.00", which InitialLoadPaintOf paints red from month 2 on
  // until a real base is entered.
  row.Set("Matrahi", "0.00");
  row.WriteTo(table);
  // The order key is set after WriteTo, so a `Sirano` written by WriteTo cannot overwrite it.
  table.SetFloat("Sirano", orderKey);
  return PostNewLecturerRow(table);
}

AddLecturerOutcome PostNewLecturerRow(store::Table& table) {
  try {
    table.Post();
  } catch (const store::KeyViolation&) {
    // Cancel drops the unposted row, so the table does not stay in insert state; exceptions other
    // than a key violation pass through.
    table.Cancel();
    return AddLecturerOutcome::StaffNumberTaken;
  }
  return AddLecturerOutcome::Added;
}

int DeleteAllInitialLoads(store::Table& table, const RecalculationProgress& progress) {
  int deleted = 0;
  WalkAllRows(table, progress, [&](int) {
    // Rows with an empty `Sicilno` are left in place and not counted. The callback returns true
    // exactly when it deleted the current row.
    if (table.Text("Sicilno").empty()) return false;
    table.Delete();
    ++deleted;
    return true;
  });
  return deleted;
}

std::vector<std::string> InitialLoadPrintLines(store::Table& table) {
  // The print block starts with an empty line, the title and a rule of 24 dashes, followed by one
  // line per row.
  std::vector<std::string> lines = {"", "İLK YÜKLER:", std::string(24, '-')};
  WalkAllRows(table, RecalculationProgress{}, [&](int) {
    // Column widths 4, 5, 11, 15, 15 and 4 hold order key, staff number, title, name, surname and
    // origin; `Kontrol` is passed to ListPrintLine separately.
    lines.push_back(ListPrintLine({{table.Text("Sirano"), 4},
                                   {table.Text("Sicilno"), 5},
                                   {table.Text("Unvani"), 11},
                                   {table.Text("Adi"), 15},
                                   {table.Text("Soyadi"), 15},
                                   {table.Text("NeredenGeliyor"), 4}},
                                  table.Text("Kontrol")));
    return false;
  });
  return lines;
}

}  // namespace core
