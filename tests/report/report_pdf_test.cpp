// The three reports saved as PDF files and judged by outside programs: structure, fonts, page
// sizes, the text read back, and words standing where the pages put them.
#include "report/report_pdf.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/test_folder.h"
#include "page_reader.h"
#include "pdf/referees.h"
#include "report_fixture.h"
#include "support/codepage.h"

namespace {

using report::ReportKind;

struct Saved {
  report::ReportInput input;
  report::PreparedReport prepared;
  std::string path;
};

Saved SaveOne(ReportKind kind, const test_folder::TempFolder& folder, int rows = 120) {
  auto many = report_fixture::Many(rows);
  many[4].Set("Adi", "Çiğdem Gülşen");
  many[4].Set("Soyadi", "IŞIKÖZÜ");
  Saved s{report_fixture::Input(many), {}, folder / report::MemberOf(kind).pdfFileName};
  s.prepared = report::PrepareReport(kind, s.input);
  std::string error;
  EXPECT_TRUE(report::SaveReportPdf(s.prepared, s.path, error)) << error;
  return s;
}

int PdfPages(const std::string& path) {
  const std::string info = referees::Run({"pdfinfo", path}).out;
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

TEST(ReportPdf, PageSizesAreThePixelsInPoints) {
  struct Case {
    int pixels;
    int points;
  };
  for (const Case& c : {Case{793, 595}, Case{1123, 842}, Case{1587, 1190}, Case{0, 0}, Case{2, 2}, Case{-2, -2}}) {
    EXPECT_EQ(report::MulDiv(c.pixels, 72, 96), c.points) << c.pixels;
  }
}

TEST(ReportPdf, RefereesAcceptTheThreeReports) {
  test_folder::TempFolder folder("borvek-report-pdf");
  struct Case {
    ReportKind kind;
    const char* size;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {ReportKind::Schedule, "1190 x 842 pts", {"YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ", "NAKİL:", "Onaylayan:"}},
      {ReportKind::Payroll, "1190 x 842 pts", {"ÇEŞİTLİ ÖDEMELER BORDROSU", "NAKİL:", "KESİNTİLER"}},
      {ReportKind::BankList, "595 x 842 pts", {"BANKA LİSTESİ", "EK-1", "NAKİL:", "Bordro kayıtlarına uygundur."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(report::MemberOf(c.kind).pdfFileName);
    const Saved s = SaveOne(c.kind, folder);
    EXPECT_EQ(referees::Complaints(s.path), std::vector<std::string>{});
    EXPECT_EQ(PdfPages(s.path), s.prepared.PageCount());
    EXPECT_NE(referees::Run({"pdfinfo", s.path}).out.find("Page size:       " + std::string(c.size)),
              std::string::npos);
    const auto fonts = referees::Fonts(s.path);
    ASSERT_FALSE(fonts.empty());
    for (const auto& font : fonts) {
      EXPECT_TRUE(font.embedded) << font.name;
      EXPECT_TRUE(font.subset) << font.name;
    }
    const std::string text = referees::Text(s.path);
    for (const std::string& expected : c.texts) EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_NE(text.find("Sayfa: 2/" + std::to_string(s.prepared.PageCount())), std::string::npos);
    EXPECT_NE(text.find("Çiğdem Gülşen"), std::string::npos);
    EXPECT_NE(text.find("IŞIKÖZÜ"), std::string::npos);
    EXPECT_NE(text.find("ŞAHİNGÖZ"), std::string::npos);
  }
}

// Each word pdftotext finds stands within a point of where the recorded page put it.
TEST(ReportPdf, WordsStandWhereThePageRecordedThem) {
  test_folder::TempFolder folder("borvek-report-words");
  for (ReportKind kind : {ReportKind::Schedule, ReportKind::Payroll, ReportKind::BankList}) {
    SCOPED_TRACE(report::MemberOf(kind).pdfFileName);
    const Saved s = SaveOne(kind, folder, 40);
    const page_reader::Page page = page_reader::Read(s.prepared.pages.front());
    // The recorded words: each run split at its blanks, x from the run's advances, in points.
    std::multimap<std::string, std::pair<double, double>> recorded;
    for (const auto& t : page.texts) {
      const std::u16string wide = support::Utf8ToWideText(t.text);
      double x = t.reference.x;
      std::u16string word;
      double start = x;
      for (size_t i = 0; i <= wide.size(); ++i) {
        if (i == wide.size() || wide[i] == u' ') {
          if (!word.empty())
            recorded.emplace(support::WideToUtf8Text(word), std::make_pair(start * 0.75, t.reference.y * 0.75));
          word.clear();
          if (i < wide.size()) x += t.dx[i];
          start = x;
          continue;
        }
        word.push_back(wide[i]);
        x += t.dx[i];
      }
    }
    const std::string bbox = referees::Run({"pdftotext", "-bbox", "-f", "1", "-l", "1", s.path, "-"}).out;
    const std::regex wordPattern(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    int words = 0;
    int matched = 0;
    for (std::sregex_iterator it(bbox.begin(), bbox.end(), wordPattern), end; it != end; ++it) {
      ++words;
      std::string text = (*it)[4];
      text = std::regex_replace(text, std::regex("&amp;"), "&");
      const double x = std::stod((*it)[1]);
      const double yMax = std::stod((*it)[3]);
      // The nearest recorded word of the same text whose baseline lies within the box's foot.
      double best = 1e9;
      auto [from, to] = recorded.equal_range(text);
      for (auto r = from; r != to; ++r) {
        if (std::abs(r->second.second - yMax) > 4) continue;
        best = std::min(best, std::abs(r->second.first - x));
      }
      if (best < 1e9) {
        ++matched;
        EXPECT_LE(best, 1.0) << text << " at " << x;
      }
    }
    // Words pdftotext runs together across cells are not looked for; nearly all are.
    EXPECT_GT(words, 100);
    EXPECT_GT(matched, words * 9 / 10) << matched << " of " << words;
  }
}

// Each text of a page as a PDF reader draws it (mutool's trace), with the colour it is filled
// with: the colour the page set before that text.
std::vector<std::pair<std::string, std::array<int, 3>>> FilledTexts(const std::string& pdfPath, int page) {
  const std::string trace =
      referees::Run({"mutool", "draw", "-F", "trace", "-o", "-", pdfPath, std::to_string(page)}).out;
  std::vector<std::pair<std::string, std::array<int, 3>>> texts;
  const std::regex fill(R"re(<fill_text [^>]*color="([0-9.]+) ([0-9.]+) ([0-9.]+)"[^>]*>([\s\S]*?)</fill_text>)re");
  const std::regex glyph(R"re(<g unicode="([^"]*)")re");
  for (std::sregex_iterator it(trace.begin(), trace.end(), fill), end; it != end; ++it) {
    const std::string body = (*it)[4];
    std::string text;
    for (std::sregex_iterator g(body.begin(), body.end(), glyph); g != end; ++g) text += (*g)[1];
    std::array<int, 3> rgb{};
    for (int i = 0; i < 3; ++i)
      rgb[static_cast<size_t>(i)] = static_cast<int>(std::lround(std::stod((*it)[i + 1]) * 255));
    texts.emplace_back(text, rgb);
  }
  return texts;
}

// A lesson typed on a day that is not worked is not paid (the totals leave it out), so the signed
// schedule prints it in the silver of its column, not as a paid lesson in black; a day-record mark
// still stands out in red there.
TEST(ReportPdf, TheScheduleKeepsNonWorkingDaysSilverAndDayRecordMarksRed) {
  test_folder::TempFolder folder("borvek-report-shaded");
  const std::array<int, 3> silver{0xC0, 0xC0, 0xC0}, red{255, 0, 0}, black{0, 0, 0};
  struct Case {
    const char* field;  // April 2024: 7 and 14 are Sundays, 10 to 12 holidays
    const char* cell;
    std::array<int, 3> colour;
  };
  const Case cases[] = {
      {"T10", "3+2", silver}, {"D12", "4+1", silver}, {"T7", "6+0", silver}, {"D11", "R", red},
      {"T14", "1T2", red},    {"T8", "5+1", black},   {"T9", "İ", red},
  };
  core::Record row = report_fixture::Computed(report_fixture::Row{}, 1);
  for (const Case& c : cases) row.Set(c.field, c.cell);
  const auto prepared = report::PrepareReport(ReportKind::Schedule, report_fixture::Input({row}));
  const std::string path = folder / "ÇİZELGE.pdf";
  std::string error;
  ASSERT_TRUE(report::SaveReportPdf(prepared, path, error)) << error;
  const auto texts = FilledTexts(path, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.cell);
    int found = 0;
    for (const auto& [text, colour] : texts) {
      if (text != c.cell) continue;
      ++found;
      // The page's colours are written to two decimals: silver's 192 reads 191.
      for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], c.colour[i], 1) << "channel " << i;
    }
    EXPECT_EQ(found, 1);
  }
}

// The payroll carries names, IBANs and identity numbers: the saved PDF gets
// no more than the clerk's umask allows, a PDF saved over a private one stays
// private, and a name as long as the folder takes is saved too.
TEST(ReportPdf, TheSavedFileFollowsTheUmaskAndKeepsTheReplacedFilesMode) {
  test_folder::TempFolder folder("borvek-report-mode");
  const auto prepared = report::PrepareReport(ReportKind::Payroll, report_fixture::Input(report_fixture::Many(3)));
  const std::string path = folder / "BORDRO.pdf";
  std::string error;
  {
    test_folder::ScopedUmask umask(077);
    ASSERT_TRUE(report::SaveReportPdf(prepared, path, error)) << error;
  }
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
  {
    test_folder::ScopedUmask umask(022);
    ASSERT_TRUE(report::SaveReportPdf(prepared, path, error)) << error;
  }
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
  EXPECT_EQ(referees::ReadWhole(path).rfind("%PDF-", 0), 0u);

  const std::string longest = folder / (std::string(246, 'B') + ".pdf");
  ASSERT_TRUE(report::SaveReportPdf(prepared, longest, error)) << error;
  EXPECT_EQ(referees::ReadWhole(longest).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
            2);
}

TEST(ReportPdf, AFailedSaveNamesThePathAndKeepsThePreviousFile) {
  test_folder::TempFolder folder("borvek-report-full");
  const std::string path = folder / "BORDRO.pdf";
  test_folder::WriteFile(path, "geçen ayın bordrosu");
  const auto prepared = report::PrepareReport(ReportKind::Payroll, report_fixture::Input(report_fixture::Many(20)));
  std::string error;
  // A disk that fills up: no file may grow past a few kilobytes while the report is written.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = report::SaveReportPdf(prepared, path, error);
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find(path + " dosyası kaydedilemedi"), std::string::npos) << error;
  // The reason in the clerk's words, not the system's English.
  EXPECT_NE(error.find("Sebep: dosya bu disk için çok büyük"), std::string::npos) << error;
  EXPECT_EQ(error.find(std::strerror(EFBIG)), std::string::npos) << error;
  EXPECT_EQ(referees::ReadWhole(path), "geçen ayın bordrosu");

  EXPECT_FALSE(report::SaveReportPdf(prepared, folder / "yok/BORDRO.pdf", error));
  EXPECT_NE(error.find("yok/BORDRO.pdf"), std::string::npos) << error;
  EXPECT_NE(error.find("Sebep: yolun bir parçası yok"), std::string::npos) << error;
  EXPECT_EQ(error.find(std::strerror(ENOENT)), std::string::npos) << error;

  // The same report saved when there is room replaces the old file.
  ASSERT_TRUE(report::SaveReportPdf(prepared, path, error)) << error;
  EXPECT_EQ(referees::ReadWhole(path).rfind("%PDF-", 0), 0u);
}

// A report's place in the working folder taken by a link leading out of it,
// or by a folder, is not written: the link would be replaced unasked and the
// clerk would open a report where he did not look for it.
TEST(ReportPdf, APlaceTheWorkingFolderRefusesIsNotWritten) {
  namespace fs = std::filesystem;
  test_folder::TempFolder folder("borvek-report-place");
  const fs::path work = folder.path() / "fbe";
  const fs::path outside = folder.path() / "disari";
  fs::create_directories(work);
  fs::create_directories(outside);
  test_folder::WriteFile(outside / "BORDRO.pdf", "başkasının dosyası");
  fs::create_symlink(outside / "BORDRO.pdf", work / "BORDRO.pdf");
  fs::create_directory(work / "ÇİZELGE.pdf");
  const auto prepared = report::PrepareReport(ReportKind::Payroll, report_fixture::Input(report_fixture::Many(3)));
  const struct {
    const char* name;
    std::string refusal;
  } cases[] = {
      {"BORDRO.pdf", (work / "BORDRO.pdf").string() + " çalışma klasörünün dışına, " +
                         fs::canonical(outside / "BORDRO.pdf").string() + " yoluna bağlanıyor."},
      {"ÇİZELGE.pdf", (work / "ÇİZELGE.pdf").string() + " bir klasör; bu adda bir dosya olmalıdır."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(report::SaveReportPdf(prepared, (work / c.name).string(), error));
    EXPECT_EQ(error.rfind((work / c.name).string() + " dosyası kaydedilemedi", 0), 0u) << error;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_symlink(work / "BORDRO.pdf"));
  EXPECT_EQ(referees::ReadWhole((outside / "BORDRO.pdf").string()), "başkasının dosyası");
  EXPECT_TRUE(fs::is_empty(work / "ÇİZELGE.pdf"));
}

}  // namespace
