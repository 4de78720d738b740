// The three reports on their recorded pages: what each row, page and total prints, read back
// through the checked metafile reader.
#include "report/report_layouts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/base/amount.h"
#include "core/base/text_routines.h"
#include "page_reader.h"
#include "report_fixture.h"

namespace {

using report::PrepareReport;
using report::ReportKind;
using report_fixture::Computed;
using report_fixture::Input;
using report_fixture::Row;

// Decodes every recorded page of a prepared report, in page order.
std::vector<page_reader::Page> Pages(const report::PreparedReport& prepared) {
  std::vector<page_reader::Page> pages;
  for (const auto& bytes : prepared.pages) pages.push_back(page_reader::Read(bytes));
  return pages;
}

// The text in the column of `column` on the baseline of `row`.
std::string Beside(const page_reader::Page& page, const page_reader::Text& row, const page_reader::Text& column) {
  const int x = (column.clip.left + column.clip.right) / 2;
  for (const page_reader::Text* t : page.LineOf(row)) {
    if (x >= t->clip.left && x < t->clip.right) return t->text;
  }
  return "<none>";
}

// The lines of the cell a text stands in, joined by blanks.
std::string CellText(const page_reader::Page& page, const page_reader::Text& anyLine) {
  std::string text;
  for (const auto& t : page.texts) {
    // Texts with identical clip rectangles are taken to be the lines of one wrapped cell, joined
    // in the order they were recorded.
    if (t.clip == anyLine.clip) text += (text.empty() ? "" : " ") + t.text;
  }
  return text;
}

const page_reader::Text& Only(const std::vector<const page_reader::Text*>& found, const std::string& what) {
  // Records a failure when the count is not one, but still returns a reference (the first match,
  // or an empty static Text) so the rest of the test runs without dereferencing null.
  EXPECT_EQ(found.size(), 1u) << what;
  static const page_reader::Text none;
  return found.empty() ? none : *found.front();
}

// A row prints only when its origin is one of the known codes as a whole, not a fragment, and the
// master switch for that code is on. In an exam month the row also needs an exam load other than
// zero.
TEST(ReportRowFilter, TakesExactOriginCodesWithTheirSwitchAndTheExamLoad) {
  struct Case {
    const char* name;
    const char* yukTuru;
    const char* origin;
    const char* sinavyuku;
    const char* switchOff;  // master-data switch turned off, or ""
    bool printed;
  };
  const Case cases[] = {
      {"lesson month, own faculty", "Ders", "Fi", "", "", true},
      {"lesson month ignores the exam load", "Ders", "ŞidÜ", "", "", true},
      {"other city while Sddu is off", "Ders", "ŞddÜ", "", "Sddu", false},
      {"other city while another switch is off", "Ders", "ŞddÜ", "", "Fi", true},
      {"a fragment of a code", "Ders", "Ü", "", "", false},
      {"a fragment at a code's position", "Ders", "dF", "", "", false},
      {"an unknown code", "Ders", "X", "", "", false},
      {"no origin at all", "Ders", "", "", "", false},
      {"outside lecturer", "Ders", "D", "", "", true},
      {"exam month with an exam load", "Sınav", "ÜdF", "4", "", true},
      {"exam month without an exam load", "Sınav", "ÜdF", "", "", false},
      {"exam month with a zero exam load", "Sınav", "Fi", "0", "", false},
      {"exam month, load but switch off", "Sınav", "Fi", "4", "Fi", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::Record master = report_fixture::Master();
    master.Set("YukTuru", c.yukTuru);
    // An empty name leaves every switch at its master-data value.
    if (*c.switchOff) master.Set(c.switchOff, "False");
    core::Record row{{"NeredenGeliyor", c.origin}, {"Sinavyuku", c.sinavyuku}};
    EXPECT_EQ(report::Table1FilterRecord(master, row), c.printed);
  }
}

// A Kontrol of ">" adds nothing, while any other Kontrol text is kept as the start of the remark.
// A zero or empty gross adds the zero-pay note. A zero or empty tax base adds its note only from
// month 2 on. In the last case, "G:3-5", a gross of "0" and a base of "0" in month 3 give all
// three parts in that order.
TEST(ReportRemark, AddsZeroPayAndFromTheSecondMonthZeroBase) {
  struct Case {
    const char* kontrol;
    const char* gross;
    const char* matrah;
    int month;
    const char* remark;
  };
  const Case cases[] = {
      {">", "10.00", "5.00", 4, ""},
      {"UYARI:Çok fazla", "10.00", "5.00", 4, "UYARI:Çok fazla"},
      {">", "0.00", "5.00", 4, " UCRET SIFIR, Banka listesine alınmadı"},
      {">", "", "5.00", 4, " UCRET SIFIR, Banka listesine alınmadı"},
      {">", "10.00", "0.00", 1, ""},
      {">", "10.00", "0.00", 2, " MATRAH SIFIR"},
      {">", "10.00", "", 12, " MATRAH SIFIR"},
      {"G:3-5", "0", "0", 3, "G:3-5 UCRET SIFIR, Banka listesine alınmadı MATRAH SIFIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kontrol) + " " + c.gross + " " + c.matrah + " " + std::to_string(c.month));
    core::Record row{{"Kontrol", c.kontrol}, {"Ucrettoplami", c.gross}, {"Matrahi", c.matrah}};
    EXPECT_EQ(report::RowRemark(row, c.month), c.remark);
  }
}

TEST(ScheduleDayCell, RedForDayRecordLettersAndMakeUpDays) {
  // Red marks single day-record letters and letter-between-digits forms such as "1T1". Hours like
  // "2+1", a letter followed by a digit ("G2"), and letters joined with "+" stay black.
  const std::pair<const char*, report::EmfColor> cases[] = {
      {"G", report::kRed},   {"B", report::kRed},    {"R", report::kRed},   {"İ", report::kRed},
      {"T", report::kRed},   {"1T1", report::kRed},  {"2T0", report::kRed}, {"2+1", report::kBlack},
      {"2", report::kBlack}, {"G2", report::kBlack}, {"", report::kBlack},  {"İ+", report::kBlack},
      {"x", report::kBlack}, {"2+İ", report::kBlack}};
  for (const auto& [cell, colour] : cases) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(report::DayCellColour(cell), colour);
  }
}

TEST(ReportPages, HoldOnlyTheListedRecordsOnTheReportsPaper) {
  // Any record type outside this set fails the page check.
  const std::set<uint32_t> allowed = {pdf::EMR_HEADER,
                                      pdf::EMR_EOF,
                                      pdf::EMR_SETMAPMODE,
                                      pdf::EMR_SETBKMODE,
                                      pdf::EMR_SETTEXTALIGN,
                                      pdf::EMR_SETTEXTCOLOR,
                                      pdf::EMR_EXTCREATEFONTINDIRECTW,
                                      pdf::EMR_CREATEPEN,
                                      pdf::EMR_CREATEBRUSHINDIRECT,
                                      pdf::EMR_SELECTOBJECT,
                                      pdf::EMR_DELETEOBJECT,
                                      pdf::EMR_MOVETOEX,
                                      pdf::EMR_LINETO,
                                      pdf::EMR_RECTANGLE,
                                      pdf::EMR_INTERSECTCLIPRECT,
                                      pdf::EMR_SAVEDC,
                                      pdf::EMR_RESTOREDC,
                                      pdf::EMR_EXTTEXTOUTW};
  struct Case {
    ReportKind kind;
    int width;
    int height;
  };
  // The schedule and payroll pages are wider than they are tall; the bank list is narrower.
  for (const Case& c : {Case{ReportKind::Schedule, 1587, 1123}, Case{ReportKind::Payroll, 1587, 1123},
                        Case{ReportKind::BankList, 793, 1123}}) {
    SCOPED_TRACE(report::MemberOf(c.kind).windowClass);
    // Ninety rows are enough for at least two pages of each report, and the check below asserts
    // it.
    const auto in = Input(report_fixture::Many(90));
    const auto prepared = PrepareReport(c.kind, in);
    ASSERT_TRUE(prepared.Ok()) << prepared.error;
    ASSERT_GE(prepared.PageCount(), 2);
    for (const auto& page : Pages(prepared)) {
      EXPECT_TRUE(page.complete);
      EXPECT_EQ(page.header.WidthPixels(), c.width);
      EXPECT_EQ(page.header.HeightPixels(), c.height);
      for (uint32_t type : page.records) EXPECT_TRUE(allowed.count(type)) << "record " << type;
      // An argument of -1 restores the state saved most recently, so every restore undoes exactly
      // one save.
      for (int32_t restore : page.restores) EXPECT_EQ(restore, -1);
      EXPECT_TRUE(page.brushBeforeEveryShape);
      const report::PageSetup& setup = report::MemberOf(c.kind).page;
      for (const auto& t : page.texts) {
        SCOPED_TRACE(t.text);
        // Every text is clipped to its cell, inside the margins, and fits it: nothing is cut.
        EXPECT_TRUE(t.options & pdf::ETO_CLIPPED);
        EXPECT_GE(t.clip.left, setup.Left());
        EXPECT_LE(t.clip.right, setup.Right());
        EXPECT_GE(t.clip.top, setup.Top());
        EXPECT_LE(t.clip.bottom, setup.Bottom());
        EXPECT_GE(t.reference.x, t.clip.left);
        EXPECT_LE(t.reference.x + t.Width(), t.clip.right);
        // One advance per character, as TextLength counts them.
        EXPECT_EQ(t.dx.size(), core::TextLength(t.text));
      }
    }
  }
}

// With 150 rows every report reaches at least three pages. Each page must show "Sayfa: p/n" with
// the final count n, together with the fixed print date.
TEST(ReportPages, CountAndNumberThePages) {
  for (ReportKind kind : {ReportKind::Schedule, ReportKind::Payroll, ReportKind::BankList}) {
    SCOPED_TRACE(report::MemberOf(kind).windowClass);
    const auto prepared = PrepareReport(kind, Input(report_fixture::Many(150)));
    ASSERT_TRUE(prepared.Ok());
    const auto pages = Pages(prepared);
    const int n = static_cast<int>(pages.size());
    ASSERT_GE(n, 3);
    for (int p = 1; p <= n; ++p) {
      EXPECT_TRUE(pages[static_cast<size_t>(p - 1)].Has("Sayfa: " + std::to_string(p) + "/" + std::to_string(n)));
      EXPECT_TRUE(pages[static_cast<size_t>(p - 1)].Has("Basım: 05.05.2024"));
    }
  }
}

// Each page's footer holds the totals of its rows and those before; the next page carries them.
TEST(ReportPages, CarryThePreviousFootersTotals) {
  struct Case {
    ReportKind kind;
    const char* totalColumnHeading;  // a text of the column header over the total
    const char* carryLabel;
    const char* footerLabel;
    bool carryOnFirstPage;
  };
  const Case cases[] = {
      {ReportKind::Schedule, "Toplamı", "NAKİL:", "TOPLAM:", false},
      {ReportKind::Payroll, "Net ele geçen", "NAKİL:", "TOPLAM:", false},
      {ReportKind::BankList, "Ödenecek", "NAKİL: ", "TOPLAM: ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(report::MemberOf(c.kind).windowClass);
    const auto in = Input(report_fixture::Many(150));
    const auto pages = Pages(PrepareReport(c.kind, in));
    ASSERT_GE(pages.size(), 3u);
    // The schedule totals gross pay, while payroll and the bank list total the net amount.
    const char* field = c.kind == ReportKind::Schedule ? "Ucrettoplami" : "Netelegecen";
    core::Amount running;
    // The first carry on the bank list, the only report that shows one on page 1, must read
    // "0.00".
    std::string previousFooter = "0.00";
    std::size_t nextRow = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      const auto& page = pages[p];
      const auto heading = page.Containing(c.totalColumnHeading);
      ASSERT_FALSE(heading.empty());
      const auto carry = page.Find(c.carryLabel);
      if (p == 0 && !c.carryOnFirstPage) {
        EXPECT_TRUE(carry.empty());
      } else {
        EXPECT_EQ(Beside(page, Only(carry, "carry"), *heading.front()), previousFooter);
      }
      // The rows of this page, by their names in order.
      for (const auto& t : page.texts) {
        // Only the next expected row is looked for, so rows must appear in their input order. The
        // trailing blank keeps "Öğretim1" from matching "Öğretim10".
        if (nextRow < in.rows.size() && t.text.rfind("Öğretim" + std::to_string(nextRow + 1) + " ", 0) == 0) {
          running += core::Amount::Parse(in.rows[nextRow].Get(field));
          ++nextRow;
        }
      }
      const auto footers = page.Find(c.footerLabel);
      ASSERT_FALSE(footers.empty());
      // The footer is the lowest "TOPLAM:" (the summary's stands above it on the last page).
      const page_reader::Text* footer = footers.front();
      for (const auto* f : footers) {
        if (f->reference.y > footer->reference.y) footer = f;
      }
      previousFooter = Beside(page, *footer, *heading.front());
      // Each footer equals the running total of all rows printed up to and including this page,
      // and the next page's carry must repeat it.
      EXPECT_EQ(previousFooter, running.Text());
    }
    // Every row was found exactly once, across all the pages.
    EXPECT_EQ(nextRow, in.rows.size());
  }
}

// One paid row with a day-record log as its Kontrol, and one unpaid row whose gross, net and
// theory hours are zero.
TEST(Schedule, ZeroPayRowIsRedWithItsRemarkAndDayCellsColouredByLetter) {
  Row paid;
  paid.diger = "1+0";
  paid.kontrol = "G:3-5";
  Row unpaid;
  unpaid.sicil = "10002";
  unpaid.gross = "0.00";
  unpaid.net = "0.00";
  unpaid.teorik = "0+0";
  const auto pages = Pages(PrepareReport(ReportKind::Schedule, Input({Computed(paid, 1), Computed(unpaid, 2)})));
  ASSERT_EQ(pages.size(), 1u);
  const auto& page = pages[0];
  const auto remark = page.Containing("UCRET SIFIR");
  ASSERT_EQ(remark.size(), 1u);
  EXPECT_EQ(CellText(page, *remark[0]), "UCRET SIFIR, Banka listesine alınmadı");
  EXPECT_EQ(remark[0]->colour, report::kRed);
  // The log of applied day records is information, not a warning.
  EXPECT_EQ(Only(page.Find("G:3-5"), "day-record log").colour, report::kBlack);
  // "0+0" is the unpaid row's theory total and both rows' default other-duty total (the paid row's
  // is changed to "1+0"). Every occurrence must be red.
  const auto hours = page.Find("0+0");
  ASSERT_FALSE(hours.empty());
  for (const auto* t : hours) EXPECT_EQ(t->colour, report::kRed);
  const auto paidHours = page.Find("10+2");
  ASSERT_EQ(paidHours.size(), 1u);
  EXPECT_EQ(paidHours[0]->colour, report::kBlack);
  for (const auto* t : page.Find("G")) EXPECT_EQ(t->colour, report::kRed);
  for (const auto* t : page.Find("1T1")) EXPECT_EQ(t->colour, report::kRed);
  for (const auto* t : page.Find("2+1")) EXPECT_EQ(t->colour, report::kBlack);
  // The fixture puts "G" on day 3 of every row, so two rows give exactly two.
  EXPECT_EQ(page.Find("G").size(), 2u);
}

TEST(Schedule, ShadesSundaysHolidaysAndMissingDaysSilver) {
  const auto pages = Pages(PrepareReport(ReportKind::Schedule, Input({Computed(Row{}, 1)})));
  ASSERT_EQ(pages.size(), 1u);
  const auto& page = pages[0];
  // Day 7 is a Sunday, 10-12 holidays, 31 does not exist in April; 8 is a working Monday.
  auto shadedAt = [&page](int x, int y) {
    for (const auto& f : page.fills) {
      if (f.colour == report::kSilver && x >= f.box.left && x < f.box.right - 1 && y >= f.box.top &&
          y < f.box.bottom - 1)
        return true;
    }
    return false;
  };
  const auto& dayHeader = Only(page.Find("8"), "day 8");
  const int y = dayHeader.clip.top + 2;
  const int detailY = Only(page.Find("Teorik"), "Teorik").clip.top + 2;
  for (int day : {7, 10, 11, 12, 31}) {
    SCOPED_TRACE(day);
    // Assumes equal-width day columns measured from day 8's header cell. For day 7 that is one
    // column width to the left, plus 3 pixels to land inside the cell.
    const int x = dayHeader.clip.left + (day - 8) * (dayHeader.clip.right - dayHeader.clip.left) + 3;
    EXPECT_TRUE(shadedAt(x, y));
    EXPECT_TRUE(shadedAt(x, detailY));
  }
  for (int day : {6, 8, 9, 13}) {
    SCOPED_TRACE(day);
    const int x = dayHeader.clip.left + (day - 8) * (dayHeader.clip.right - dayHeader.clip.left) + 3;
    EXPECT_FALSE(shadedAt(x, y));
    EXPECT_FALSE(shadedAt(x, detailY));
  }
  // April has no 31st, so its header cell is shaded but shows no number.
  EXPECT_FALSE(page.Has("31"));
  EXPECT_TRUE(page.Has("30"));
}

// Two rows whose hour sums add up to more than a 16-bit signed count can hold, along with the
// closing sentence built from the totals.
TEST(Schedule, SumsHoursBeyondSixteenBitsAndWritesTheSummarySentence) {
  Row a;
  a.teorik = "20000+1";
  a.diger = "0+0";
  Row b = a;
  b.sicil = "10002";
  b.teorik = "12000+767";
  b.diger = "1+0";
  const auto pages = Pages(PrepareReport(ReportKind::Schedule, Input({Computed(a, 1), Computed(b, 2)})));
  ASSERT_EQ(pages.size(), 1u);
  // 20001 + 12767 + 1 = 32769 hours: past what 16 bits hold.
  EXPECT_FALSE(pages[0].Find("32769").empty());
  EXPECT_TRUE(pages[0].Has("Yukarıda adları belirtilen öğretim elemanlarınca"));
  EXPECT_TRUE(
      pages[0].Has("Nisan 2024 ayında toplam 32769 saat ders okutulmuş ve 2000.00 TL toplam ücret tahakkuk "
                   "ettirilmiştir.  ..... /..... /2024"));
}

TEST(Payroll, EndsWithTheGrossTotalInWords) {
  Row a;
  a.gross = "1000.00";
  Row b;
  b.sicil = "10002";
  b.gross = "234.56";
  const auto pages = Pages(PrepareReport(ReportKind::Payroll, Input({Computed(a, 1), Computed(b, 2)})));
  ASSERT_EQ(pages.size(), 1u);
  // The expected words come from the same conversion the report uses, applied to 1000.00 + 234.56
  // = 1234.56.
  const std::string words = core::AmountToTurkishWords("1234.56");
  const auto sentence = pages[0].Containing(words);
  ASSERT_EQ(sentence.size(), 1u);
  EXPECT_EQ(sentence[0]->text, "Nisan 2024 ayında ek ders ücretleri için toplam 1234.56 TL (" + words +
                                   ") tahakkuk ettirilmiştir.         ..... /..... /2024");
}

// A row with zero gross, net and tax base next to a default paid row. Only the zero row's gross
// and tax base turn red.
TEST(Payroll, MarksZeroPayAndZeroTaxBaseRed) {
  Row zero;
  zero.gross = "0.00";
  zero.net = "0.00";
  zero.matrah = "0.00";
  zero.sicil = "10009";
  const auto pages = Pages(PrepareReport(ReportKind::Payroll, Input({Computed(Row{}, 1), Computed(zero, 2)})));
  ASSERT_EQ(pages.size(), 1u);
  const auto& page = pages[0];
  const auto& row = Only(page.Find("10009"), "zero row");
  const auto remark = page.Containing("UCRET SIFIR");
  ASSERT_EQ(remark.size(), 1u);
  EXPECT_EQ(CellText(page, *remark[0]), "UCRET SIFIR, Banka listesine alınmadı MATRAH SIFIR");
  // Number, staff number, identity, title, name, gross, tax base, income tax, stamp tax,
  // deductions, net: gross and tax base are red, the net of zero stays black.
  const auto line = page.LineOf(row);
  ASSERT_GE(line.size(), 11u);
  EXPECT_EQ(line[5]->text, "0.00");
  EXPECT_EQ(line[5]->colour, report::kRed);
  EXPECT_EQ(line[6]->text, "0.00");
  EXPECT_EQ(line[6]->colour, report::kRed);
  EXPECT_EQ(line[10]->text, "0.00");
  EXPECT_EQ(line[10]->colour, report::kBlack);
  const auto& paid = Only(page.Find("10001"), "paid row");
  for (const auto* t : page.LineOf(paid)) EXPECT_EQ(t->colour, report::kBlack) << t->text;
}

// The second row has zero net pay, so the bank list leaves it out. The third row still prints with
// number 3, and no text "2" appears anywhere.
TEST(BankList, LeavesOutZeroNetRowsWhileTheirNumbersAdvance) {
  Row first;
  Row zero;
  zero.sicil = "10002";
  zero.adi = "Sıfır";
  zero.gross = "0.00";
  zero.net = "0.00";
  Row third;
  third.sicil = "10003";
  third.adi = "Üçüncü";
  const auto pages =
      Pages(PrepareReport(ReportKind::BankList, Input({Computed(first, 1), Computed(zero, 2), Computed(third, 3)})));
  ASSERT_EQ(pages.size(), 1u);
  const auto& page = pages[0];
  EXPECT_TRUE(page.Containing("Sıfır").empty());
  const auto& name = Only(page.Find("Üçüncü ÇİFTÇİOĞLU"), "third row");
  EXPECT_EQ(page.LineOf(name).front()->text, "3");
  // The bank account cell joins the account number and the IBAN with " / ".
  EXPECT_TRUE(page.Has("1234-1234567 / TR510001000000012341234567"));
  EXPECT_FALSE(page.Has("2"));
  for (const char* text :
       {"Muhasebe biriminin adı :", "Kuzey Muhasebe", "Harcama biriminin kodu :", "1234567",
        "Aylığın ait olduğu ay :", "Nisan", "Bordro kayıtlarına uygundur.", "Gerçekleştirme görevlisi", "Sevgi KALKAN",
        "Enstitü Sekreteri", "Harcama yetkilisi", "Prof. Dr. Nevin ARICAN", "Müdür", "Kontrol edilmiştir.",
        "Muhasebe yetkilisi", "İmza", "BANKA LİSTESİ    EK-1"}) {
    EXPECT_TRUE(page.Has(text)) << text;
  }
}

// With no rows there is a single page numbered 1/1, showing at least two zero amounts.
TEST(ReportPages, WithoutAnyRowStillShowHeadingsZeroTotalsAndSummary) {
  for (ReportKind kind : {ReportKind::Schedule, ReportKind::Payroll, ReportKind::BankList}) {
    SCOPED_TRACE(report::MemberOf(kind).windowClass);
    const auto pages = Pages(PrepareReport(kind, Input({})));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].Has("Sayfa: 1/1"));
    EXPECT_GE(pages[0].Find("0.00").size(), 2u);
    // The dated closing line is required for the schedule and payroll; for the bank list this
    // check always passes.
    EXPECT_FALSE(pages[0].Containing("..... /..... /2024").empty() && kind != ReportKind::BankList);
  }
}

// Index 41 is the 42nd row, named "Öğretim42". A non-numeric amount in a summed field stops
// preparation with no pages, and the error names the staff number, the name, the field and the bad
// text.
TEST(ReportPages, RefuseARowWhoseAmountIsNotANumber) {
  struct Case {
    ReportKind kind;
    const char* field;
  };
  for (const Case& c : {Case{ReportKind::Schedule, "Ucrettoplami"}, Case{ReportKind::Schedule, "Teoriktoplam"},
                        Case{ReportKind::Schedule, "Digertoplam"}, Case{ReportKind::Payroll, "Damgavergisi"},
                        Case{ReportKind::Payroll, "Matrahi"}, Case{ReportKind::BankList, "Netelegecen"}}) {
    SCOPED_TRACE(c.field);
    auto rows = report_fixture::Many(60);
    rows[41].Set(c.field, "12a");
    const auto prepared = PrepareReport(c.kind, Input(rows));
    EXPECT_FALSE(prepared.Ok());
    EXPECT_TRUE(prepared.pages.empty());
    const std::string& m = prepared.error;
    EXPECT_NE(m.find(rows[41].Get("Sicilno")), std::string::npos) << m;
    EXPECT_NE(m.find("Öğretim42 ŞAHİNGÖZ"), std::string::npos) << m;
    EXPECT_NE(m.find(c.field), std::string::npos) << m;
    EXPECT_NE(m.find("12a"), std::string::npos) << m;
  }
}

TEST(ReportPages, HeadersCarryTheComputationWindowsLines) {
  const auto in = Input({Computed(Row{}, 1)});
  // ReportInputOf builds this university and faculty line from the fixture master.
  EXPECT_EQ(in.universityFaculty, "Kuzey Üniversitesi Fen Bilimleri Enstitüsü");
  struct Case {
    ReportKind kind;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {ReportKind::Schedule,
       {"YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ", in.universityFaculty, in.originCaption,
        "Normal Öğretim Ders yükü çizelgesi", "Düzenleyen: Tuncay EROL(Şef)",
        "Onaylayan: Prof. Dr. Nevin ARICAN (Müdür)"}},
      {ReportKind::Payroll,
       {"ÇEŞİTLİ ÖDEMELER BORDROSU", "( EK DERS ÜCRETLERİ )", in.universityFaculty, in.originCaption,
        "Normal Öğretim Ders yükü bordrosu", "KESİNTİLER", "Birim Amiri: Sevgi KALKAN (Enstitü Sekreteri)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(report::MemberOf(c.kind).windowClass);
    const auto pages = Pages(PrepareReport(c.kind, in));
    ASSERT_EQ(pages.size(), 1u);
    for (const std::string& text : c.texts) EXPECT_TRUE(pages[0].Has(text)) << text;
  }
}

// The caption is the member's text followed by the working file name without its ".mdb" extension.
// Each report also has a fixed PDF file name.
TEST(ReportWindowCaption, IsTheMembersTextAndTheWorkingFile) {
  EXPECT_EQ(report::ReportWindowCaption(ReportKind::BankList, "nisan2024.mdb"),
            "Banka Listesi hazırla, yazdır-KAVÜ: Ror Izizirovi Varozizod            Dosya: nisan2024");
  EXPECT_EQ(report::MemberOf(ReportKind::Schedule).pdfFileName, std::string("ÇİZELGE.pdf"));
  EXPECT_EQ(report::MemberOf(ReportKind::Payroll).pdfFileName, std::string("BORDRO.pdf"));
  EXPECT_EQ(report::MemberOf(ReportKind::BankList).pdfFileName, std::string("BANKALİSTESİ.pdf"));
}

}  // namespace
