// The guide as the build typeset it, judged by outside readers: the text
// comes back with its Turkish letters, the structure is sound, the fonts
// travel inside the file and every chapter is in the outline. The program
// carries exactly this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "help_guide/embedded_guide.h"
#include "help_guide/guide_source.h"
#include "pdf/referees.h"

namespace help_guide {
namespace {

const std::string kGuidePdf = BORVEK_HELP_GUIDE_PDF;
const std::string kGuideFolder = std::string(BORVEK_SOURCE_DIR) + "/docs/yardim";

// Runs of blanks, line ends and page breaks as one blank: a heading or a
// caption may be wrapped anywhere a blank was.
std::string Flattened(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f' || c == '\t';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> ChapterTitles(const GuideSource& guide) {
  std::vector<std::string> titles;
  for (const Block& block : guide.blocks) {
    if (block.kind == BlockKind::Chapter) titles.push_back(PlainText(block.text));
  }
  return titles;
}

TEST(BuiltGuide, TextComesBackWithHeadingsAndButtonCaptionsInTurkish) {
  const GuideSource guide = ReadGuideFolder(kGuideFolder);
  const std::string text = Flattened(referees::Text(kGuidePdf));
  ASSERT_FALSE(text.empty());
  for (const Block& block : guide.blocks) {
    if (block.kind != BlockKind::Chapter && block.kind != BlockKind::Section) continue;
    EXPECT_NE(text.find(Flattened(PlainText(block.text))), std::string::npos) << PlainText(block.text);
  }
  int buttons = 0;
  for (const ProgramWord& word : ProgramWordsOf(guide)) {
    if (word.style != RunStyle::Button) continue;
    ++buttons;
    EXPECT_NE(text.find(Flattened(word.text)), std::string::npos) << word.file << ":" << word.line << ": " << word.text;
  }
  EXPECT_GT(buttons, 30);
  // The letters a wrong encoding would lose, in words the clerk looks for.
  for (const char* word : {"İçindekiler", "-Görev-İzin...", "-İlk yükler", "USB belleğe ekle", "Çık", "Şube",
                           "Öğretim türü-memur katsayısı-dosya ...", "“Değişiklik için veri girişini açmalısınız”"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

TEST(BuiltGuide, QpdfPopplerAndMuPdfAcceptIt) {
  for (const std::string& complaint : referees::Complaints(kGuidePdf)) ADD_FAILURE() << complaint;
}

TEST(BuiltGuide, EveryFontIsEmbedded) {
  const std::vector<referees::FontLine> fonts = referees::Fonts(kGuidePdf);
  ASSERT_FALSE(fonts.empty());
  for (const referees::FontLine& font : fonts) EXPECT_TRUE(font.embedded) << font.name;
}

TEST(BuiltGuide, TheOutlineListsEveryChapterWithItsSectionsUnderIt) {
  // mutool prints one entry a line: the depth in tabs, the title in quotes.
  std::istringstream lines(referees::Run({"mutool", "show", kGuidePdf, "outline"}).out);
  std::vector<std::string> chapters;
  int sections = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open) continue;
    const std::size_t tabs = std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(open), '\t');
    if (tabs == 1) chapters.push_back(line.substr(open + 1, close - open - 1));
    if (tabs == 2) ++sections;
  }
  const GuideSource guide = ReadGuideFolder(kGuideFolder);
  EXPECT_EQ(chapters, ChapterTitles(guide));
  int expectedSections = 0;
  for (const Block& block : guide.blocks) expectedSections += block.kind == BlockKind::Section ? 1 : 0;
  EXPECT_EQ(sections, expectedSections);
}

TEST(BuiltGuide, TheProgramCarriesThisVeryFile) {
  const std::string file = referees::ReadWhole(kGuidePdf);
  ASSERT_EQ(file.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(EmbeddedGuide(), file);
}

}  // namespace
}  // namespace help_guide
