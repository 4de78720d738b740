/*
 * Builds the three fixed report layouts (schedule, payroll and bank list) as ReportDefinitions for
 * the banded engine, and loads and filters the rows they print. ReportInputOf gathers the heading
 * texts, LoadReportRows reads the filtered table rows into the same input, and PrepareReport picks
 * a layout through ReportLayout and passes it to Prepare with the rows. Each layout keeps its row
 * counter and running totals in a shared state object. Its reset, beforeDetail and afterDetail
 * hooks update that state, and its value cells read it, so footers, carries and summaries show the
 * totals up to the current row. An unreadable amount or an overflowing total raises a
 * ReportDataError that names the row. Many print-time lambdas hold a reference to the input, so
 * the input must outlive the preparation.
 */
#include "report/report_layouts.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "core/base/amount.h"
#include "core/pay/daily_cells.h"
#include "core/base/number_text.h"
#include "core/pay/recalculation.h"
#include "core/pay/row_checks.h"
#include "core/base/text_routines.h"
#include "store/table.h"

namespace report {

namespace {

// RowRemark appends this to a row's remark. The leading blank keeps it apart from a check message
// that comes before it.
constexpr const char* kZeroPay = " UCRET SIFIR, Banka listesine alınmadı";
constexpr const char* kZeroBase = " MATRAH SIFIR";

// There is one entry per report kind. MemberOf picks entries by position, so this order (schedule,
// payroll, bank list) must stay as it is. Margins run top, bottom, left, right in millimetres: the
// schedule's 25 and 10 give margins of 94 and 38 pixels on the 1587-pixel A3 landscape width.
const ReportMember kMembers[] = {
    {ReportKind::Schedule,
     "TfQR1",
     "fQR1: Çizelge",
     "Çizelge hazırla, yazdır-KAVÜ: Ror Izizirovi Varozizod               Dosya: ",
     {Paper::A3, Orientation::Landscape, {15, 15, 25, 10}},
     "A3",
     "ÇİZELGE.pdf"},
    {ReportKind::Payroll,
     "TfQR2",
     "fQR2: Bordro",
     "Bordro hazırla, yazdır-KAVÜ: Ror Izizirovi Varozizod               Dosya: ",
     {Paper::A3, Orientation::Landscape, {15, 15, 25, 15}},
     "A3",
     "BORDRO.pdf"},
    {ReportKind::BankList,
     "TfQR5",
     "fQR5: Maliye Banka Listesi Ek-1",
     "Banka Listesi hazırla, yazdır-KAVÜ: Ror Izizirovi Varozizod            Dosya: ",
     {Paper::A4, Orientation::Portrait, {15, 15, 15, 5}},
     "A4",
     "BANKALİSTESİ.pdf"},
};

// ------------------------------------------------------------------ row values

std::string RowName(const core::Record& row) {
  // The sicil number, first name and surname, which head every error message about the row.
  return row.Get("Sicilno") + " " + row.Get("Adi") + " " + row.Get("Soyadi");
}

// Being [[noreturn]] lets RowAmount dereference its optional after the check. The message
// separates the row, the field with its raw text, and the closing line with "\r\r".
[[noreturn]] void NotANumber(const core::Record& row, const std::string& field) {
  throw ReportDataError(RowName(row) + "\r\r" + field + " alanı sayı değil: \"" + row.Get(field) +
                        "\"\r\rRapor hazırlanamadı.");
}

// Every total and every red check reads its amounts through here. A text that core::Amount::Read
// cannot take therefore stops the report and names the field, rather than counting as zero.
core::Amount RowAmount(const core::Record& row, const std::string& field) {
  const auto amount = core::Amount::Read(row.Get(field));
  if (!amount) NotANumber(row, field);
  return *amount;
}

// Both hour totals ("zamsız+zamlı") of a row added up.
std::int64_t RowHours(const core::Record& row) {
  // Common case: both totals read together.
  if (auto hours = core::MonthHours(row)) return *hours;
  // The field to name is the one that cannot be read beside an empty pair.
  using Pair = std::pair<const char*, const char*>;
  // Each field is tried alone, with a readable "0+0" for the other, so the field named is the
  // first one that fails on its own. If both are bad, "Teoriktoplam" is probed first and is the
  // one reported.
  for (const auto& [field, other] : {Pair{"Teoriktoplam", "Digertoplam"}, Pair{"Digertoplam", "Teoriktoplam"}}) {
    if (!core::MonthHours(core::Record{{field, row.Get(field)}, {other, "0+0"}})) NotANumber(row, field);
  }
  // Reached when each field reads alone but the pair together does not, so the message names no
  // field.
  throw ReportDataError(RowName(row) + "\r\rSaat toplamı okunamadı.\r\rRapor hazırlanamadı.");
}

// Turns core::AmountOverflow into a ReportDataError that names the row whose amount pushed the
// total past its limit.
void Add(core::Amount& total, core::Amount amount, const core::Record& row) {
  try {
    total += amount;
  } catch (const core::AmountOverflow&) {
    throw ReportDataError(RowName(row) + "\r\rToplam tutar sınırı aştı.\r\rRapor hazırlanamadı.");
  }
}

// A signatory text holds the name and, in parentheses, the role.
std::string SignatoryName(const std::string& text) {
  // The name is the text before the opening parenthesis, with trailing blanks cut.
  std::string name = core::TextBefore(text, "(");
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}
// The role is the text between "(" and the ")" after it.
std::string SignatoryRole(const std::string& text) { return core::TextBefore(core::TextAfter(text, "("), ")"); }

// ------------------------------------------------------------------ cells

using ValueFn = std::function<std::string(const PrintContext&)>;

// Builds a fixed-text cell. Fit, vertical alignment, padding and colours keep Cell's defaults:
// shrink, middle, 2 pixels, black text, no background.
Cell Text(int left, int top, int width, int height, std::string text, int font, Align align = Align::Left,
          bool frame = false) {
  Cell c;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.text = std::move(text);
  c.font = font;
  c.align = align;
  c.frame = frame;
  return c;
}

// Like Text with an empty fixed text, plus the function that makes the text at print time.
Cell Value(int left, int top, int width, int height, ValueFn value, int font, Align align = Align::Left,
           bool frame = false) {
  Cell c = Text(left, top, width, height, {}, font, align, frame);
  c.value = std::move(value);
  return c;
}

// A column caption: centred, broken into lines as the column needs.
Cell Caption(int left, int top, int width, int height, std::string text, int font) {
  // Captions are always framed, unlike plain texts.
  Cell c = Text(left, top, width, height, std::move(text), font, Align::Center, true);
  c.fit = Fit::Wrap;
  return c;
}

// Only the pointer is captured, so the field name must point at storage that outlives the report.
// A band printed with no row gets an empty text instead of a null dereference.
ValueFn Field(const char* field) {
  return [field](const PrintContext& ctx) { return ctx.row ? ctx.row->Get(field) : std::string(); };
}

// Used for the carry bands: page 1 has no earlier page whose totals could be carried.
std::function<bool(const PrintContext&)> NotOnFirstPage() {
  return [](const PrintContext& ctx) { return ctx.page > 1; };
}

// Only the text colour changes; the background stays as built. The condition reads amounts, so it
// can raise ReportDataError while a page is printed.
void RedWhen(Cell& cell, std::function<bool(const core::Record&)> condition) {
  cell.onPrint = [condition = std::move(condition)](const PrintContext& ctx, CellStyle& style) {
    if (ctx.row && condition(*ctx.row)) style.text = kRed;
  };
}

// Pay that cannot be read raises through RowAmount; it does not count as zero.
bool ZeroPay(const core::Record& row) { return RowAmount(row, "Ucrettoplami").IsZero(); }
// A zero tax base is flagged only from the second accrual month on. In month 1 this returns false
// without even reading Matrahi.
bool ZeroBase(const core::Record& row, int accrualMonth) {
  return accrualMonth > 1 && RowAmount(row, "Matrahi").IsZero();
}

// A remark the clerk must look at is red: a check message, no pay, no tax base. The log of the
// day records applied to a row is only information and stays black.
bool RemarkIsWarning(const core::Record& row, int accrualMonth) {
  // rfind at position 0 is a prefix test: "HATA: ..." and "UYARI: ..." match, but a text holding
  // these words further on does not.
  const std::string& kontrol = row.Get("Kontrol");
  return kontrol.rfind("HATA:", 0) == 0 || kontrol.rfind("UYARI:", 0) == 0 || ZeroPay(row) ||
         ZeroBase(row, accrualMonth);
}

// The row's remark, broken into lines as its column needs, red when the clerk must look at it.
Cell RemarkCell(int left, int width, int height, int font, int accrualMonth) {
  // The value function dereferences the row without a check, so this cell is only for detail
  // bands. Wrap lets the band grow when a remark needs several lines.
  Cell remark = Value(
      left, 0, width, height, [accrualMonth](const PrintContext& ctx) { return RowRemark(*ctx.row, accrualMonth); },
      font, Align::Left, true);
  remark.fit = Fit::Wrap;
  // The colour test uses RemarkIsWarning, so it agrees with the notes that RowRemark adds to the
  // text.
  remark.onPrint = [accrualMonth](const PrintContext& ctx, CellStyle& style) {
    if (ctx.row && RemarkIsWarning(*ctx.row, accrualMonth)) style.text = kRed;
  };
  return remark;
}

// The running row number of a layout's state (every row counts, printed or not).
template <typename State>
Cell RowNumberCell(const std::shared_ptr<State>& state, int width, int height, int font) {
  // Reads the counter that beforeDetail raised just before this band prints, so each row shows its
  // own number.
  return Value(
      0, 0, width, height, [state](const PrintContext&) { return std::to_string(state->rowNumber); }, font,
      Align::Right, true);
}

// Every row is numbered and printed.
template <typename State>
std::function<bool(const core::Record&)> CountEveryRow(const std::shared_ptr<State>& state) {
  // The count rises before the row prints. Reset zeroes the state at the start of each pass, so
  // both passes number from 1.
  return [state](const core::Record&) {
    ++state->rowNumber;
    return true;
  };
}

// The page number and the print date in the page header's top right corner.
void PageAndPrintDate(std::vector<Cell>& cells, const ReportInput& in, int contentWidth, int width, int font) {
  // The block sits flush against the right margin. With the schedule's content width of 1455 and
  // width 260, it starts at x 1195.
  const int left = contentWidth - width;
  cells.push_back(Value(
      left, 0, width, 14,
      [](const PrintContext& ctx) {
        // In the first pass pageCount is 0, so this text reads "/0" until the second pass knows
        // the real count.
        return "Sayfa: " + std::to_string(ctx.page) + "/" + std::to_string(ctx.pageCount);
      },
      font, Align::Right));
  cells.push_back(Text(left, 14, width, 14, "Basım: " + in.printDate, font, Align::Right));
}

// The heading line of the schedule and the payroll: the month and year on the left, the kind of
// teaching and load with what the report is in the middle.
void MonthHeading(std::vector<Cell>& cells, const ReportInput& in, int contentWidth, int top, int side, int font,
                  const char* what) {
  // The side cells take `side` pixels each and the centre cell takes the rest: on the schedule
  // 1455 − 600 = 855 pixels.
  cells.push_back(Text(0, top, side, 16, "Ayı: " + in.monthName + "   Yılı: " + in.budgetYear, font));
  cells.push_back(Text(side, top, contentWidth - 2 * side, 16,
                       in.anaveriler.Get("Ogretimturu") + " " + in.anaveriler.Get("YukTuru") + " yükü " + what, font,
                       Align::Center));
}

// The closing sentence of a summary, broken into lines from its top.
Cell SummarySentence(int top, int contentWidth, int height, ValueFn sentence, int font) {
  // Top alignment keeps the first line at `top` however many lines the wrap produces.
  Cell cell = Value(0, top, contentWidth, height, std::move(sentence), font, Align::Left);
  cell.fit = Fit::Wrap;
  cell.valign = VAlign::Top;
  return cell;
}

// Who signs at the foot of every page: the one who made the report on the left, the one who
// approves it on the right.
void FooterSigners(Band& band, const ReportInput& in, int contentWidth, int top, const std::string& approver,
                   int font) {
  // Each signer gets half the content width. The approver text arrives with its label already
  // attached by the caller.
  band.cells.push_back(
      Text(0, top, contentWidth / 2, 16, "Düzenleyen: " + in.anaveriler.Get("Tahakkuksefi"), font, Align::Left));
  band.cells.push_back(Text(contentWidth / 2, top, contentWidth / 2, 16, approver, font, Align::Right));
}

// The same two signers under the summary, each a heading over the name, in the outer thirds.
void SummarySigners(Band& band, const ReportInput& in, int contentWidth, int top, const char* approverLabel,
                    const std::string& approverName, int headingFont, int nameFont) {
  // The middle third stays empty. On the schedule each third is 485 pixels, so the right block
  // starts at 970.
  const int third = contentWidth / 3;
  band.cells.push_back(Text(0, top, third, 16, "Düzenleyen:", headingFont, Align::Center));
  band.cells.push_back(Text(0, top + 16, third, 16, in.anaveriler.Get("Tahakkuksefi"), nameFont, Align::Center));
  band.cells.push_back(Text(contentWidth - third, top, third, 16, approverLabel, headingFont, Align::Center));
  band.cells.push_back(Text(contentWidth - third, top + 16, third, 16, approverName, nameFont, Align::Center));
}

// ------------------------------------------------------------------ schedule

struct ScheduleState {
  // Row counter for the Sıra column, the running sum of both hour totals, and the running pay.
  // Reset replaces the whole object.
  int rowNumber = 0;
  std::int64_t hours = 0;
  core::Amount amount;
  std::string HoursText() const { return std::to_string(hours); }
  std::string AmountText() const { return amount.Text(); }
};

// Builds the schedule: one two-line band per lecturer, with a cell for each day of the month on
// each hour line, and totals of hours and pay around it. The summary sentence keeps a reference to
// `in`, which must live until Prepare is done with the definition.
ReportDefinition ScheduleLayout(const ReportInput& in) {
  ReportDefinition d;
  d.page = MemberOf(ReportKind::Schedule).page;
  const int W = d.page.ContentWidth();
  // These indices address d.fonts, so the enumerator order must match the list below.
  enum { Body, Bold, Title, Heading, Small, CaptionFont };
  d.fonts = {{"Arial", 7, false}, {"Arial", 7, true},  {"Arial", 13, true},
             {"Arial", 9, true},  {"Arial", 8, false}, {"Arial", 6.5, true}};
  auto state = std::make_shared<ScheduleState>();
  const int accrualMonth = in.calendar.AccrualMonth;

  // Columns.
  const int xRow = 0, wRow = 26, xSicil = 26, wSicil = 40, xName = 66, wName = 150, xKind = 216, wKind = 36;
  // All 31 day columns exist whatever the month's length, so the total columns never move. Hours
  // start at 252 + 31·22 = 934, fee at 990, sum at 1042 and pay at 1104. The remark takes the rest
  // from 1172, which is 283 of the 1455 content pixels.
  const int xDays = 252, wDay = 22;
  const int xHours = xDays + 31 * wDay, wHours = 56;
  const int xFee = xHours + wHours, wFee = 52;
  const int xSum = xFee + wFee, wSum = 62;
  const int xPay = xSum + wSum, wPay = 68;
  const int xRemark = xPay + wPay, wRemark = W - xRemark;
  // Days marked "T" or "O" in the calendar are shaded. Day is 1-based, and the loops go to 31, so
  // DayMarks must hold 31 entries.
  auto shaded = [&in](int day) {
    const std::string& mark = in.calendar.DayMarks[static_cast<size_t>(day - 1)];
    return mark == "T" || mark == "O";
  };

  // Page header.
  d.pageHeader.height = 80;
  auto& ph = d.pageHeader.cells;
  ph.push_back(Text(0, 0, W, 24, "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ", Title, Align::Center));
  ph.push_back(Text(0, 24, W, 16, in.universityFaculty, Heading, Align::Center));
  ph.push_back(Text(0, 40, W, 14, in.originCaption, Small, Align::Center));
  MonthHeading(ph, in, W, 58, 300, Heading, "çizelgesi");
  PageAndPrintDate(ph, in, W, 260, Small);

  // Column header: the fixed columns over both lines, each day its number and weekday.
  d.columnHeader.height = 36;
  auto& ch = d.columnHeader.cells;
  ch.push_back(Caption(xRow, 0, wRow, 36, "Sıra", CaptionFont));
  ch.push_back(Caption(xSicil, 0, wSicil, 36, "Sicil No", CaptionFont));
  ch.push_back(Caption(xName, 0, wName, 36, "Adı Soyadı\nUnvanı", CaptionFont));
  ch.push_back(Caption(xKind, 0, wKind, 36, "Ders", CaptionFont));
  for (int day = 1; day <= 31; ++day) {
    const int x = xDays + (day - 1) * wDay;
    const auto i = static_cast<size_t>(day - 1);
    // Days past the month's end keep their column but show no number. Their short name is still
    // taken from DayShortNames.
    const std::string number = day <= in.calendar.DaysInAccrualMonth ? std::to_string(day) : std::string();
    Cell n = Caption(x, 0, wDay, 18, number, CaptionFont);
    Cell name = Caption(x, 18, wDay, 18, in.calendar.DayShortNames[i], CaptionFont);
    if (shaded(day)) n.style.background = name.style.background = kSilver;
    ch.push_back(std::move(n));
    ch.push_back(std::move(name));
  }
  ch.push_back(Caption(xHours, 0, wHours, 36, "Toplam Saat\nZamsız+Zamlı", CaptionFont));
  ch.push_back(Caption(xFee, 0, wFee, 36, "Saat Ücreti", CaptionFont));
  ch.push_back(Caption(xSum, 0, wSum, 36, "Tutarı", CaptionFont));
  ch.push_back(Caption(xPay, 0, wPay, 36, "Ücret Toplamı", CaptionFont));
  ch.push_back(Caption(xRemark, 0, wRemark, 36, "AÇIKLAMA", CaptionFont));

  // Carry: the footer's totals of the page before.
  auto totalsRow = [&](Band& band, const char* label, int top) {
    // The label spans the name and kind columns. Only hours and pay are totalled; the fee and sum
    // columns stay empty in total rows.
    band.cells.push_back(Text(xName, top, wName + wKind, 16, label, Bold, Align::Left, true));
    band.cells.push_back(Value(
        xHours, top, wHours, 16, [state](const PrintContext&) { return state->HoursText(); }, Bold, Align::Right,
        true));
    band.cells.push_back(Value(
        xPay, top, wPay, 16, [state](const PrintContext&) { return state->AmountText(); }, Bold, Align::Right, true));
  };
  // The carry shows the state as it stood at the foot of the previous page, because afterDetail
  // has not yet taken any row of the new page.
  d.carry.height = 16;
  d.carry.printIf = NotOnFirstPage();
  totalsRow(d.carry, "NAKİL:", 0);

  // Detail: two lines per lecturer.
  d.detail.height = 28;
  auto& dc = d.detail.cells;
  dc.push_back(RowNumberCell(state, wRow, 28, Body));
  dc.push_back(Value(xSicil, 0, wSicil, 28, Field("Sicilno"), Body, Align::Center, true));
  dc.push_back(Value(
      xName, 0, wName, 14, [](const PrintContext& ctx) { return ctx.row->Get("Adi") + "  " + ctx.row->Get("Soyadi"); },
      Bold, Align::Left, true));
  dc.push_back(Value(xName, 14, wName, 14, Field("Unvani"), Body, Align::Left, true));
  dc.push_back(Text(xKind, 0, wKind, 14, "Teorik", Body, Align::Left, true));
  dc.push_back(Text(xKind, 14, wKind, 14, "Diğer", Body, Align::Left, true));
  static const std::array<std::string, 62> kDayFields = [] {
    std::array<std::string, 62> f;
    for (int day = 1; day <= 31; ++day) {
      f[static_cast<size_t>(day - 1)] = "T" + std::to_string(day);
      f[static_cast<size_t>(day + 30)] = "D" + std::to_string(day);
    }
    return f;
  }();
  for (int line = 0; line < 2; ++line) {
    for (int day = 1; day <= 31; ++day) {
      const std::string* field = &kDayFields[static_cast<size_t>(line * 31 + day - 1)];
      Cell cell = Value(
          xDays + (day - 1) * wDay, line * 14, wDay, 14,
          [field](const PrintContext& ctx) { return ctx.row->Get(*field); }, Body, Align::Center, true);
      // On shaded days the text is as silver as its background, so the hours blend into the
      // shading unless onPrint turns them red.
      if (shaded(day)) cell.style.background = cell.style.text = kSilver;
      // Hours standing on a day that is not worked are not paid (the totals leave them out):
      // they keep the silver of their column rather than read as paid lessons in black. A
      // day-record or make-up mark speaks in red on any day.
      cell.onPrint = [field](const PrintContext& ctx, CellStyle& style) {
        // DayCellColour returns only kRed or kBlack. Black leaves the colour set above, which is
        // silver on shaded days.
        if (ctx.row && DayCellColour(ctx.row->Get(*field)) == kRed) style.text = kRed;
      };
      dc.push_back(std::move(cell));
    }
  }
  // Three columns, each split into an upper and a lower line, filled from these field pairs in
  // this order.
  const std::pair<const char*, const char*> pairs[] = {
      {"Teoriktoplam", "Digertoplam"}, {"Ucret", "Ucretzamli"}, {"TeorikTutari", "Digertutari"}};
  const int pairX[] = {xHours, xFee, xSum};
  const int pairW[] = {wHours, wFee, wSum};
  for (int k = 0; k < 3; ++k) {
    Cell first = Value(pairX[k], 0, pairW[k], 14, Field(pairs[k].first), Body, Align::Right, true);
    Cell second = Value(pairX[k], 14, pairW[k], 14, Field(pairs[k].second), Body, Align::Right, true);
    // Only the hour cells turn red when the row's pay is zero; the fee and sum cells stay black.
    if (k == 0) {
      RedWhen(first, ZeroPay);
      RedWhen(second, ZeroPay);
    }
    dc.push_back(std::move(first));
    dc.push_back(std::move(second));
  }
  // Pay fills both lines of its column.
  dc.push_back(Value(xPay, 0, wPay, 28, Field("Ucrettoplami"), Bold, Align::Right, true));
  dc.push_back(RemarkCell(xRemark, wRemark, 28, Body, accrualMonth));

  // Assigning a fresh ScheduleState returns the counter, the hours and the amount to their
  // defaults together.
  d.reset = [state] { *state = ScheduleState(); };
  d.beforeDetail = CountEveryRow(state);
  // Pay is added before hours. An unreadable amount, unreadable hours or an overflow each stop the
  // report with the row named.
  d.afterDetail = [state](const core::Record& row) {
    Add(state->amount, RowAmount(row, "Ucrettoplami"), row);
    state->hours += RowHours(row);
  };

  // Footer: the running totals and who signs.
  d.pageFooter.height = 44;
  // The footer totals include every row up to this page's last, because afterDetail has run for
  // each of them.
  totalsRow(d.pageFooter, "TOPLAM:", 0);
  FooterSigners(d.pageFooter, in, W, 24, "Onaylayan: " + in.anaveriler.Get("Itaamiri"), Small);

  // Summary.
  d.summary.height = 118;
  totalsRow(d.summary, "TOPLAM:", 0);
  // The sentence is built at summary time, when the state holds every row's hours and pay.
  d.summary.cells.push_back(SummarySentence(
      24, W, 30,
      [state, &in](const PrintContext&) {
        return "Yukarıda adları belirtilen öğretim elemanlarınca\n" + in.monthName + " " + in.budgetYear +
               " ayında toplam " + state->HoursText() + " saat ders okutulmuş ve " + state->AmountText() +
               " TL toplam ücret tahakkuk ettirilmiştir.  ..... /..... /" + in.budgetYear;
      },
      Heading));
  SummarySigners(d.summary, in, W, 66, "Onaylayan:", in.anaveriler.Get("Itaamiri"), Heading, Small);
  return d;
}

// ------------------------------------------------------------------ payroll

struct PayrollState {
  // totals[k] belongs to kPayrollTotals[k] and is printed in totalColumn[k].
  int rowNumber = 0;
  std::array<core::Amount, 5> totals{};
};

// The order must match totalColumn in PayrollLayout, and the summary sentence reads totals[0] as
// the gross.
constexpr std::array<const char*, 5> kPayrollTotals = {"Ucrettoplami", "Gelirvergisi", "Damgavergisi", "KesintiToplami",
                                                       "Netelegecen"};

// Builds the payroll: one line per person with gross pay, the tax base, the taxes, the deductions
// and the net. It keeps five running totals, carried from page to page and summed up in words at
// the end.
ReportDefinition PayrollLayout(const ReportInput& in) {
  ReportDefinition d;
  d.page = MemberOf(ReportKind::Payroll).page;
  const int W = d.page.ContentWidth();
  enum { Body, Bold, Title, Heading, Small, CaptionFont };
  d.fonts = {{"Arial", 8, false}, {"Arial", 8, true},  {"Arial", 14, true},
             {"Arial", 9, true},  {"Arial", 8, false}, {"Arial", 7, true}};
  auto state = std::make_shared<PayrollState>();
  const int accrualMonth = in.calendar.AccrualMonth;

  // Eleven fixed columns add up to 1246 pixels. x holds their left edges (x[5] = 496, x[7] = 776,
  // x[10] = 1116) and x[11] is where the remark starts. With 25 and 15 mm side margins, that
  // leaves 1436 − 1246 = 190 pixels for the remark.
  const int widths[] = {34, 56, 96, 90, 220, 130, 150, 110, 110, 120, 130};
  std::array<int, 12> x{};
  for (int i = 0; i < 11; ++i) x[static_cast<size_t>(i + 1)] = x[static_cast<size_t>(i)] + widths[i];
  const int xRemark = x[11], wRemark = W - xRemark;
  auto X = [&x](int column) { return x[static_cast<size_t>(column)]; };
  auto Wd = [&widths](int column) { return widths[column]; };
  // Columns of the five totals: gross, income tax, stamp tax, deductions, net.
  const int totalColumn[] = {5, 7, 8, 9, 10};

  d.pageHeader.height = 104;
  auto& ph = d.pageHeader.cells;
  ph.push_back(Text(0, 0, W, 24, "ÇEŞİTLİ ÖDEMELER BORDROSU", Title, Align::Center));
  ph.push_back(Text(0, 24, W, 16, "( EK DERS ÜCRETLERİ )", Heading, Align::Center));
  ph.push_back(Text(0, 44, W, 16, in.universityFaculty, Heading, Align::Center));
  ph.push_back(Text(0, 60, W, 14, in.originCaption, Small, Align::Center));
  MonthHeading(ph, in, W, 82, 320, Heading, "bordrosu");
  PageAndPrintDate(ph, in, W, 260, Small);

  d.columnHeader.height = 60;
  auto& ch = d.columnHeader.cells;
  const char* captions[] = {"Sıra",
                            "Sicil No",
                            "Kimlik No",
                            "Unvan",
                            "Adı Soyadı",
                            "Tahakkuk eden toplam ücret/Ay     TL",
                            "G.V.K nunun 74/3 Maddesiyle ilgili mali yıl başından beri  ödenen toplam ücret TL",
                            "Gelir vergisi TL",
                            "  Damga vergisi TL",
                            "Kesintiler toplamı TL",
                            " Net ele geçen       TL"};
  // Columns 7 to 9 start 20 pixels lower with a 40-pixel caption. Above them is the shared
  // "KESİNTİLER" caption, which spans X(7) to X(10), 340 pixels.
  for (int i = 0; i < 11; ++i) {
    const bool deduction = i >= 7 && i <= 9;
    ch.push_back(Caption(X(i), deduction ? 20 : 0, Wd(i), deduction ? 40 : 60, captions[i], CaptionFont));
  }
  ch.push_back(Caption(X(7), 0, X(10) - X(7), 20, "KESİNTİLER", CaptionFont));
  ch.push_back(Caption(xRemark, 0, wRemark, 60, "AÇIKLAMA", CaptionFont));

  auto totalsRow = [&](Band& band, const char* label, int top) {
    // The label covers columns 0 to 4 (496 pixels), right-aligned, so it stands against the gross
    // total. Column 6, the tax base, gets no total.
    band.cells.push_back(Text(X(0), top, X(5) - X(0), 18, label, Bold, Align::Right, true));
    for (int k = 0; k < 5; ++k) {
      const int column = totalColumn[k];
      band.cells.push_back(Value(
          X(column), top, Wd(column), 18,
          [state, k](const PrintContext&) { return state->totals[static_cast<size_t>(k)].Text(); }, Bold, Align::Right,
          true));
    }
  };
  d.carry.height = 18;
  d.carry.printIf = NotOnFirstPage();
  totalsRow(d.carry, "NAKİL:", 0);

  d.detail.height = 18;
  auto& dc = d.detail.cells;
  dc.push_back(RowNumberCell(state, Wd(0), 18, Body));
  dc.push_back(Value(X(1), 0, Wd(1), 18, Field("Sicilno"), Body, Align::Center, true));
  dc.push_back(Value(X(2), 0, Wd(2), 18, Field("VergiKimlikNo"), Body, Align::Center, true));
  dc.push_back(Value(X(3), 0, Wd(3), 18, Field("Unvani"), Body, Align::Left, true));
  dc.push_back(Value(
      X(4), 0, Wd(4), 18, [](const PrintContext& ctx) { return ctx.row->Get("Adi") + " " + ctx.row->Get("Soyadi"); },
      Body, Align::Left, true));
  Cell gross = Value(X(5), 0, Wd(5), 18, Field("Ucrettoplami"), Body, Align::Right, true);
  RedWhen(gross, ZeroPay);
  dc.push_back(std::move(gross));
  Cell base = Value(X(6), 0, Wd(6), 18, Field("Matrahi"), Body, Align::Right, true);
  // Wrapped in a lambda because ZeroBase also needs the accrual month.
  RedWhen(base, [accrualMonth](const core::Record& row) { return ZeroBase(row, accrualMonth); });
  dc.push_back(std::move(base));
  const char* amounts[] = {"Gelirvergisi", "Damgavergisi", "KesintiToplami", "Netelegecen"};
  // Columns 7 to 10, in the same order as kPayrollTotals[1..4].
  for (int k = 0; k < 4; ++k)
    dc.push_back(Value(X(7 + k), 0, Wd(7 + k), 18, Field(amounts[k]), Body, Align::Right, true));
  dc.push_back(RemarkCell(xRemark, wRemark, 18, Small, accrualMonth));

  d.reset = [state] { *state = PayrollState(); };
  d.beforeDetail = CountEveryRow(state);
  // The five amounts are added in kPayrollTotals order. The first unreadable or overflowing one
  // stops the report, after the earlier totals of this row are already taken in.
  d.afterDetail = [state](const core::Record& row) {
    for (size_t k = 0; k < kPayrollTotals.size(); ++k) Add(state->totals[k], RowAmount(row, kPayrollTotals[k]), row);
  };

  d.pageFooter.height = 46;
  totalsRow(d.pageFooter, "TOPLAM:", 0);
  FooterSigners(d.pageFooter, in, W, 26, "Birim Amiri: " + in.anaveriler.Get("Fakultesekreteri"), Small);

  d.summary.height = 122;
  totalsRow(d.summary, "TOPLAM:", 0);
  d.summary.cells.push_back(SummarySentence(
      26, W, 34,
      [state, &in](const PrintContext&) {
        // The same text feeds both the figure and the words, so the two always agree.
        const std::string gross = state->totals[0].Text();
        return in.monthName + " " + in.budgetYear + " ayında ek ders ücretleri için toplam " + gross + " TL (" +
               core::AmountToTurkishWords(gross) + ")" + " tahakkuk ettirilmiştir.         ..... /..... /" +
               in.budgetYear;
      },
      Heading));
  SummarySigners(d.summary, in, W, 70, "Birim Amiri:", in.anaveriler.Get("Fakultesekreteri"), Heading, Small);
  return d;
}

// ------------------------------------------------------------------ bank list

struct BankState {
  int rowNumber = 0;
  core::Amount net;
};

// Builds the bank list on A4 portrait: one line per person with a net amount to pay, the running
// net carried in the column header, and three signature blocks under the total.
ReportDefinition BankListLayout(const ReportInput& in) {
  ReportDefinition d;
  d.page = MemberOf(ReportKind::BankList).page;
  const int W = d.page.ContentWidth();
  enum { Body, Bold, Title, Heading, Small, CaptionFont };
  d.fonts = {{"Arial", 7.5, false}, {"Arial", 7.5, true}, {"Arial", 12, true},
             {"Arial", 8, true},    {"Arial", 8, false},  {"Arial", 7, true}};
  auto state = std::make_shared<BankState>();
  const core::Record& a = in.anaveriler;

  // The first five widths add up to 622, so the net column takes whatever is left: 717 − 622 = 95
  // pixels with 15 and 5 mm side margins.
  const int widths[] = {30, 82, 180, 80, 250, W - 622};
  std::array<int, 7> x{};
  for (int i = 0; i < 6; ++i) x[static_cast<size_t>(i + 1)] = x[static_cast<size_t>(i)] + widths[i];
  auto X = [&x](int column) { return x[static_cast<size_t>(column)]; };

  d.pageHeader.height = 170;
  auto& ph = d.pageHeader.cells;
  ph.push_back(Text(0, 0, W, 26, "BANKA LİSTESİ    EK-1", Title, Align::Center));
  PageAndPrintDate(ph, in, W, 200, Small);
  const std::pair<const char*, std::string> lines[] = {
      {"Muhasebe biriminin adı :", a.Get("Muhasebebirimininadi")},
      {"Muhasebe biriminin kodu :", a.Get("Muhasebebirimininkodu")},
      {"Harcama biriminin adı :", a.Get("Fakulteadi")},
      {"Harcama biriminin kodu :", a.Get("Harcamabirimininkodu")},
      {"Banka adı :", a.Get("Bankaadi")},
      {"Şube adı :", a.Get("Bankasubeadi")},
      {"Aylığın ait olduğu yıl :", a.Get("Butceyili")},
      {"Aylığın ait olduğu ay :", in.monthName},
  };
  // Eight 16-pixel label lines from y 36 end at 164, inside the 170-pixel header.
  int y = 36;
  for (const auto& [label, value] : lines) {
    ph.push_back(Text(0, y, 170, 16, label, Heading, Align::Left));
    ph.push_back(Text(170, y, W - 170, 16, value, Small, Align::Left));
    y += 16;
  }

  // The net total so far, in the last two columns.
  auto netTotal = [&](Band& band, const char* label, int top) {
    band.cells.push_back(Text(X(4), top, widths[4], 18, label, Bold, Align::Right, true));
    band.cells.push_back(Value(
        X(5), top, widths[5], 18, [state](const PrintContext&) { return state->net.Text(); }, Bold, Align::Right,
        true));
  };

  // Column header with the carry of the page before ("0.00" on the first page).
  d.columnHeader.height = 64;
  auto& ch = d.columnHeader.cells;
  ch.push_back(Caption(0, 0, W, 16, "ALACAKLININ", CaptionFont));
  const char* captions[] = {"Sıra",   "T.C. Kimlik no",      "Adı-Soyadı",
                            "Unvanı", "Banka Hesap No/IBAN", "Ödenecek net tutar     TL"};
  for (int i = 0; i < 6; ++i) ch.push_back(Caption(X(i), 16, widths[i], 30, captions[i], CaptionFont));
  // The bank list has no carry band. Its running net sits at the foot of the column header
  // instead, which prints on every page, including the first, where the state is still zero.
  netTotal(d.columnHeader, "NAKİL: ", 46);

  d.detail.height = 18;
  auto& dc = d.detail.cells;
  dc.push_back(RowNumberCell(state, widths[0], 18, Body));
  dc.push_back(Value(X(1), 0, widths[1], 18, Field("VergiKimlikNo"), Body, Align::Center, true));
  dc.push_back(Value(
      X(2), 0, widths[2], 18,
      [](const PrintContext& ctx) { return ctx.row->Get("Adi") + " " + ctx.row->Get("Soyadi"); }, Body, Align::Left,
      true));
  dc.push_back(Value(X(3), 0, widths[3], 18, Field("Unvani"), Body, Align::Left, true));
  dc.push_back(Value(
      X(4), 0, widths[4], 18,
      [](const PrintContext& ctx) { return ctx.row->Get("Bankano") + " / " + ctx.row->Get("Banno"); }, Body,
      Align::Left, true));
  dc.push_back(Value(X(5), 0, widths[5], 18, Field("Netelegecen"), Body, Align::Right, true));

  d.reset = [state] { *state = BankState(); };
  // Rows with a zero net are counted but not printed, so the printed numbers skip them. A net that
  // cannot be read stops the report.
  d.beforeDetail = [state](const core::Record& row) {
    ++state->rowNumber;
    return !RowAmount(row, "Netelegecen").IsZero();
  };
  // This also runs for rows left out of the print; they add zero.
  d.afterDetail = [state](const core::Record& row) { Add(state->net, RowAmount(row, "Netelegecen"), row); };

  d.pageFooter.height = 20;
  netTotal(d.pageFooter, "TOPLAM: ", 0);

  d.summary.height = 150;
  netTotal(d.summary, "TOPLAM: ", 0);
  struct Block {
    const char* heading;
    const char* role;
    std::string signatory;
  };
  // The third block has no signatory, so its name and role lines are built from an empty text.
  const Block blocks[] = {
      {"Bordro kayıtlarına uygundur.", "Gerçekleştirme görevlisi", a.Get("Fakultesekreteri")},
      {"Bordro kayıtlarına uygundur.", "Harcama yetkilisi", a.Get("Itaamiri")},
      {"Kontrol edilmiştir.", "Muhasebe yetkilisi", std::string()},
  };
  // Three blocks of 239 pixels each. The lowest line ends at 126 + 16 = 142, inside the 150-pixel
  // summary.
  const int wBlock = W / 3;
  for (int b = 0; b < 3; ++b) {
    const Block& block = blocks[b];
    const int left = b * wBlock;
    auto& sc = d.summary.cells;
    sc.push_back(Text(left, 30, wBlock, 16, block.heading, Heading, Align::Center));
    sc.push_back(Text(left, 46, wBlock, 16, block.role, Heading, Align::Center));
    sc.push_back(Text(left, 70, wBlock, 16, "Adı - Soyadı", Small, Align::Center));
    sc.push_back(Text(left, 86, wBlock, 16, SignatoryName(block.signatory), Small, Align::Center));
    sc.push_back(Text(left, 102, wBlock, 16, SignatoryRole(block.signatory), Small, Align::Center));
    sc.push_back(Text(left, 126, wBlock, 16, "İmza", Small, Align::Center));
  }
  return d;
}

}  // namespace

// Kinds map to kMembers by position. Schedule, and any value the switch does not list, fall to the
// first entry.
const ReportMember& MemberOf(ReportKind kind) {
  switch (kind) {
    case ReportKind::Payroll: return kMembers[1];
    case ReportKind::BankList: return kMembers[2];
    case ReportKind::Schedule: break;
  }
  return kMembers[0];
}

ReportInput ReportInputOf(const core::Record& anaveriler, const core::MonthCalendar& calendar,
                          const std::string& workDatabase) {
  ReportInput in;
  // The university-faculty, month and year texts come from core::HesaplaTextsOf, and the origin
  // caption comes from the origin switches. Rows are left for LoadReportRows.
  const core::HesaplaTexts texts = core::HesaplaTextsOf(anaveriler, calendar, workDatabase);
  in.anaveriler = anaveriler;
  in.calendar = calendar;
  in.universityFaculty = texts.universityFaculty;
  in.originCaption = core::OriginCaption(core::OriginSwitchesOf(anaveriler));
  in.monthName = texts.monthName;
  in.budgetYear = texts.budgetYear;
  return in;
}

std::string PrintDateText(int day, int month, int year) {
  char text[16];
  // Each part is cut down with % before formatting, which bounds the length the buffer must hold:
  // zero-padded day and month of two digits and a four-digit year, joined by dots.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day % 100, month % 100, year % 10000);
  return text;
}

// Decides whether a table row goes into the reports. With the exam load type the load is the row's
// Sinavyuku, otherwise "1". The load becomes "0" when it is empty, when the origin is not one of
// the five codes, or when that origin's switch is off. A row passes only if the load reads as a
// number above 0: a non-exam row from a switched-on origin passes, and an exam row with Sinavyuku
// "0" does not.
bool Table1FilterRecord(const core::Record& anaveriler, const core::Record& row) {
  std::string load = anaveriler.Get("YukTuru") == core::kExamLoadType ? row.Get("Sinavyuku") : std::string("1");
  if (load.empty()) load = "0";
  // The origin must be one of the five codes as written: a fragment such as "Ü" or an empty
  // origin is no origin.
  const int origin = core::OriginCodeIndex(row.Get("NeredenGeliyor"));
  // OriginCodeIndex gives 1 to 5 for a code and 0 for no match, hence origin − 1 into the switch
  // array.
  if (origin == 0 || !core::OriginSwitchesOf(anaveriler).on[static_cast<size_t>(origin - 1)]) load = "0";
  const auto value = core::ReadNumber(load);
  return value && *value > 0;
}

bool LoadReportRows(const std::string& workFolder, const std::string& workDatabase, ReportInput& input,
                    std::string& error) {
  // On any exception the rows are emptied again, so a caller never sees part of a table. error
  // gets the store's own text.
  input.rows.clear();
  try {
    store::Table table;
    table.SetConnectionString(store::BuildConnectionString(workFolder, workDatabase));
    table.SetTableName("ilkyükler");
    table.SetIndexFieldNames("Sirano");
    // Copied so the filter carries its own settings record rather than a reference into input.
    const core::Record anaveriler = input.anaveriler;
    table.SetOnFilterRecord(
        [anaveriler](const store::Table& t) { return Table1FilterRecord(anaveriler, core::Record::FromTable(t)); });
    // The filter is set before Open, so the loop reads only the rows Table1FilterRecord passes, in
    // Sirano order.
    table.SetFiltered(true);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) input.rows.push_back(core::Record::FromTable(table));
  } catch (const std::exception& failure) {
    input.rows.clear();
    error = store::ErrorText(failure);
    return false;
  }
  return true;
}

std::string ReportWindowCaption(ReportKind kind, const std::string& workDatabase) {
  return MemberOf(kind).captionText + core::TextBefore(workDatabase, ".mdb");
}

ReportDefinition ReportLayout(ReportKind kind, const ReportInput& input) {
  // Each call builds a fresh definition with new state, so separate preparations share no running
  // totals.
  switch (kind) {
    case ReportKind::Payroll: return PayrollLayout(input);
    case ReportKind::BankList: return BankListLayout(input);
    case ReportKind::Schedule: break;
  }
  return ScheduleLayout(input);
}

PreparedReport PrepareReport(ReportKind kind, const ReportInput& input) {
  // The layout's lambdas refer to input, which stays alive for the whole Prepare call here.
  return Prepare(ReportLayout(kind, input), input.rows);
}

// Looks at one character: the whole cell when it is one character long, the middle one when it is
// three long. Length is counted by core::TextLength, so "İ" counts as one character. Any other
// length is black. For example, a three-character cell with "B" in the middle is red.
EmfColor DayCellColour(const std::string& cell) {
  std::string mark;
  const std::size_t length = core::TextLength(cell);
  if (length == 1) mark = cell;
  if (length == 3) mark = core::CharacterAt(cell, 1);
  return mark == "B" || mark == "G" || mark == "R" || mark == "T" || mark == "İ" ? kRed : kBlack;
}

std::string RowRemark(const core::Record& row, int accrualMonth) {
  const std::string& kontrol = row.Get("Kontrol");
  // A check text of ">" alone counts as no message. Otherwise the check text leads, and the
  // zero-pay and zero-base notes follow, each starting with a blank.
  std::string remark = kontrol == ">" ? std::string() : kontrol;
  if (ZeroPay(row)) remark += kZeroPay;
  if (ZeroBase(row, accrualMonth)) remark += kZeroBase;
  return remark;
}

}  // namespace report
