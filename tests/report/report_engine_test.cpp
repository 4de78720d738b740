// The banded engine on small made-up reports: passes, page breaks, hooks, growing and shrinking
// cells, and measuring as the PDF writer measures.
#include "report/report_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_reader.h"
#include "pdf/pdf.h"

namespace {

using report::Band;
using report::Cell;
using report::PrintContext;
using report::ReportDefinition;

std::vector<core::Record> Rows(int n) {
  std::vector<core::Record> rows;
  for (int i = 1; i <= n; ++i) rows.push_back(core::Record{{"No", std::to_string(i)}});
  return rows;
}

Cell FieldCell(int left, int width, int height, const char* field) {
  Cell c;
  c.left = left;
  c.width = width;
  c.height = height;
  c.value = [field](const PrintContext& ctx) { return ctx.row ? ctx.row->Get(field) : std::string(); };
  c.frame = true;
  return c;
}

Cell FixedCell(int left, int top, int width, int height, std::string text) {
  Cell c;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.text = std::move(text);
  return c;
}

// An A4 page with 15 mm margins: 57 .. 1066 down the page; a 100-pixel header, a 50-pixel
// footer and 100-pixel rows leave room for 8 rows a page.
ReportDefinition Listing() {
  ReportDefinition d;
  d.pageHeader.height = 100;
  d.pageHeader.cells.push_back(FixedCell(0, 0, 300, 20, "LİSTE"));
  d.detail.height = 100;
  d.detail.cells.push_back(FieldCell(0, 100, 100, "No"));
  d.pageFooter.height = 50;
  return d;
}

std::vector<page_reader::Page> Pages(const report::PreparedReport& prepared) {
  std::vector<page_reader::Page> pages;
  for (const auto& bytes : prepared.pages) pages.push_back(page_reader::Read(bytes));
  return pages;
}

std::vector<std::string> RowsOn(const page_reader::Page& page) {
  std::vector<std::string> numbers;
  for (const auto& t : page.texts) {
    if (t.text != "LİSTE") numbers.push_back(t.text);
  }
  return numbers;
}

TEST(ReportEngine, BreaksPagesWhereTheFooterBegins) {
  struct Case {
    int rows;
    std::vector<size_t> perPage;
  };
  const Case cases[] = {{0, {0}}, {1, {1}}, {8, {8}}, {9, {8, 1}}, {17, {8, 8, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    const auto pages = Pages(report::Prepare(Listing(), Rows(c.rows)));
    ASSERT_EQ(pages.size(), c.perPage.size());
    for (size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(RowsOn(pages[p]).size(), c.perPage[p]) << "page " << p + 1;
  }
}

TEST(ReportEngine, CountsThePagesBeforeNumberingThem) {
  ReportDefinition d = Listing();
  Cell number = FixedCell(300, 0, 200, 20, "");
  std::vector<int> countsSeen;
  number.value = [&countsSeen](const PrintContext& ctx) {
    countsSeen.push_back(ctx.pageCount);
    return "Sayfa: " + std::to_string(ctx.page) + "/" + std::to_string(ctx.pageCount);
  };
  d.pageHeader.cells.push_back(number);
  const auto pages = Pages(report::Prepare(d, Rows(20)));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(pages[2].Has("Sayfa: 3/3"));
  // The numbers are made only once the pages are counted.
  EXPECT_EQ(countsSeen, (std::vector<int>{3, 3, 3}));
}

TEST(ReportEngine, RunsTheHooksFreshInEachPassAndForSkippedRows) {
  ReportDefinition d = Listing();
  int resets = 0;
  int total = 0;
  std::vector<std::string> after;
  d.reset = [&] {
    ++resets;
    total = 0;
    after.clear();
  };
  d.beforeDetail = [](const core::Record& row) { return std::stoi(row.Get("No")) % 2 == 1; };
  d.afterDetail = [&](const core::Record& row) {
    total += std::stoi(row.Get("No"));
    after.push_back(row.Get("No"));
  };
  Cell sum = FixedCell(0, 0, 200, 20, "");
  sum.value = [&total](const PrintContext&) { return "TOPLAM: " + std::to_string(total); };
  d.pageFooter.cells.push_back(sum);
  const auto pages = Pages(report::Prepare(d, Rows(20)));
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(after.size(), 20u);
  ASSERT_EQ(pages.size(), 2u);
  // Page 1 holds rows 1, 3 .. 15; row 16, left out of the print, still counts before row 17
  // opens page 2, so the first footer counts rows 1 to 16 and the last one all twenty.
  EXPECT_EQ(RowsOn(pages[0]).front(), "1");
  EXPECT_EQ(RowsOn(pages[0]).size(), 9u);  // eight rows and the footer
  EXPECT_TRUE(pages[0].Has("TOPLAM: " + std::to_string(16 * 17 / 2)));
  EXPECT_TRUE(pages[1].Has("TOPLAM: 210"));
  EXPECT_FALSE(pages[0].Has("2"));
}

TEST(ReportEngine, PutsTheCarryOnEveryPageButTheFirst) {
  ReportDefinition d = Listing();
  d.carry.height = 20;
  d.carry.cells.push_back(FixedCell(0, 0, 200, 20, "NAKİL:"));
  d.carry.printIf = [](const PrintContext& ctx) { return ctx.page > 1; };
  d.detail.height = 90;  // 100 header + 20 carry leave 8 rows of 90 on later pages too
  const auto pages = Pages(report::Prepare(d, Rows(30)));
  ASSERT_GE(pages.size(), 3u);
  EXPECT_FALSE(pages[0].Has("NAKİL:"));
  for (size_t p = 1; p < pages.size(); ++p) EXPECT_TRUE(pages[p].Has("NAKİL:"));
}

TEST(ReportEngine, MovesASummaryThatDoesNotFitToANewPage) {
  ReportDefinition d = Listing();
  d.summary.height = 150;
  d.summary.cells.push_back(FixedCell(0, 0, 300, 20, "ÖZET"));
  struct Case {
    int rows;
    size_t pages;
  };
  // 8 rows fill 800 of the 859 pixels between header and footer; 7 leave 159.
  for (const Case& c : {Case{7, 1}, Case{8, 2}}) {
    SCOPED_TRACE(c.rows);
    const auto pages = Pages(report::Prepare(d, Rows(c.rows)));
    ASSERT_EQ(pages.size(), c.pages);
    EXPECT_TRUE(pages.back().Has("ÖZET"));
    EXPECT_TRUE(pages.back().Has("LİSTE"));
  }
}

TEST(ReportEngine, PrintsARowTallerThanThePageOnceAndGoesOn) {
  ReportDefinition d = Listing();
  d.detail.height = 2000;
  const auto pages = Pages(report::Prepare(d, Rows(2)));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(RowsOn(pages[0]), std::vector<std::string>{"1"});
  EXPECT_EQ(RowsOn(pages[1]), std::vector<std::string>{"2"});
}

TEST(ReportEngine, GrowsABandForAWrappedTextAndWhatReachesItsFoot) {
  ReportDefinition d = Listing();
  d.detail.height = 20;
  d.detail.cells.front().height = 20;
  Cell remark = FieldCell(100, 120, 20, "Text");
  remark.fit = report::Fit::Wrap;
  d.detail.cells.push_back(remark);
  d.detail.cells.push_back(FixedCell(220, 0, 50, 10, "üst"));
  std::vector<core::Record> rows = {
      core::Record{{"No", "1"}, {"Text", "kısa"}},
      core::Record{{"No", "2"}, {"Text", "bu açıklama bir satıra sığmayacak kadar uzun bir metindir"}},
      core::Record{{"No", "3"}, {"Text", "kısa"}}};
  const auto pages = Pages(report::Prepare(d, rows));
  ASSERT_EQ(pages.size(), 1u);
  const auto& page = pages[0];
  const auto& second = *page.Find("2").front();
  const auto& third = *page.Find("3").front();
  const int grownHeight = third.clip.top - second.clip.top;
  EXPECT_GT(grownHeight, 20);
  // The number's cell reaches the band's foot and grows with it; the 10-pixel cell does not.
  EXPECT_EQ(second.clip.bottom - second.clip.top, grownHeight);
  for (const auto* top : page.Find("üst")) EXPECT_EQ(top->clip.bottom - top->clip.top, 10);
  // Every line of the wrapped text fits the cell and the lines together say the whole text.
  std::string joined;
  for (const auto& t : page.texts) {
    if (t.clip.left == second.clip.left + 100 && t.clip.top == second.clip.top) {
      EXPECT_LE(t.reference.x + t.Width(), t.clip.right - 2);
      joined += (joined.empty() ? "" : " ") + t.text;
    }
  }
  EXPECT_EQ(joined, "bu açıklama bir satıra sığmayacak kadar uzun bir metindir");
}

TEST(ReportEngine, ShrinksAWideTextUntilItFitsItsCell) {
  ReportDefinition d = Listing();
  d.fonts = {report::FontSpec{"Arial", 10}};
  d.detail.cells.front().width = 100;
  std::vector<core::Record> rows = {core::Record{{"No", "ÇOK UZUN BİR AD SOYAD"}}, core::Record{{"No", "KISA"}}};
  const auto pages = Pages(report::Prepare(d, rows));
  ASSERT_EQ(pages.size(), 1u);
  const auto& wide = *pages[0].Find("ÇOK UZUN BİR AD SOYAD").front();
  const auto& narrow = *pages[0].Find("KISA").front();
  EXPECT_EQ(narrow.emPixels, 13);
  EXPECT_LT(wide.emPixels, 13);
  EXPECT_LE(wide.reference.x + wide.Width(), wide.clip.right - 2);
  EXPECT_GE(wide.reference.x, wide.clip.left + 2);
}

TEST(ReportEngine, DrawsSharedBordersAndColumnRulesOnce) {
  ReportDefinition d = Listing();
  d.detail.cells.push_back(FieldCell(100, 100, 100, "No"));
  const auto pages = Pages(report::Prepare(d, Rows(8)));
  ASSERT_EQ(pages.size(), 1u);
  // Eight rows of two framed cells: three column lines down the page and nine row lines.
  int vertical = 0;
  int horizontal = 0;
  for (const auto& line : pages[0].lines) {
    if (line.from.x == line.to.x) {
      ++vertical;
      EXPECT_EQ(line.to.y - line.from.y, 800);
    } else {
      ++horizontal;
      EXPECT_EQ(line.to.x - line.from.x, 200);
    }
  }
  EXPECT_EQ(vertical, 3);
  EXPECT_EQ(horizontal, 9);
}

TEST(ReportEngine, PrintHookColoursACellAndShadesItBeforeItsText) {
  ReportDefinition d = Listing();
  d.detail.cells.front().onPrint = [](const PrintContext& ctx, report::CellStyle& style) {
    if (ctx.row->Get("No") == "2") {
      style.text = report::kRed;
      style.background = report::kSilver;
    }
  };
  const auto pages = Pages(report::Prepare(d, Rows(3)));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].Find("1").front()->colour, report::kBlack);
  EXPECT_EQ(pages[0].Find("2").front()->colour, report::kRed);
  EXPECT_EQ(pages[0].Find("3").front()->colour, report::kBlack);
  ASSERT_EQ(pages[0].fills.size(), 1u);
  const auto& two = *pages[0].Find("2").front();
  const auto& fill = pages[0].fills.front();
  EXPECT_EQ(fill.colour, report::kSilver);
  // Recorded one unit beyond the cell: a rectangle is filled short of its right and bottom edge.
  EXPECT_EQ(fill.box, (pdf::EmfRect{two.clip.left, two.clip.top, two.clip.right + 1, two.clip.bottom + 1}));
}

// The layout's widths are the PDF writer's: a text measured here is as wide on the PDF page.
TEST(ReportEngine, MeasuresTextAsThePdfWriterDoes) {
  struct Case {
    report::FontSpec font;
    int em;
    const char* text;
  };
  const Case cases[] = {{{"Arial", 8, false}, 11, "ŞAHİNGÖZ Çiğdem ığüşöç"},
                        {{"Arial", 8, true}, 11, "TOPLAM: 1234567.89"},
                        {{"Arial", 13, true}, 17, "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ"},
                        {{"Times New Roman", 10, false, true}, 13, "Düzenleyen: Tuncay EROL(Şef)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const report::MeasuredText m = report::MeasureText(c.font, c.em, c.text);
    int64_t sum = 0;
    for (int32_t a : m.dx) sum += a;
    EXPECT_EQ(sum, m.width);
    pdf::TPdfDocument doc;
    doc.AddPage();
    doc.Canvas().SetFont(c.font.family, c.em * 0.75,
                         (c.font.bold ? pdf::fsBold : 0) | (c.font.italic ? pdf::fsItalic : 0));
    const double points = doc.Canvas().UnicodeTextWidth(std::string_view(c.text));
    EXPECT_NEAR(m.width * 0.75, points, 0.75);
    EXPECT_GT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
  }
}

}  // namespace
