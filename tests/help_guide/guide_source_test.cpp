/*
 * Tests the guide's source parser. ParseInline turns one line's marks into styled runs.
 * ParseGuideText turns a chapter file into title lines and typed blocks, each with its file, line
 * and window. ProgramWordsOf collects the button and program-text runs together with their
 * windows. Malformed input must throw GuideError, whose message starts with the place the caller
 * passed in. A window directive carries over to the blocks after it until an empty directive ends
 * it, and each parse starts with no window.
 */
#include "help_guide/guide_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace help_guide {
namespace {

// Each case pairs a source with the exact runs expected, covering each mark, escaped mark
// characters, lone brackets that form no mark, and an escaped bracket inside a button.
TEST(GuideInline, MarksBecomeRunsAndEscapesStayCharacters) {
  struct Case {
    const char* source;
    Inline runs;
  };
  const Case cases[] = {
      {"düz metin", {{RunStyle::Plain, "düz metin"}}},
      {"bir **kalın** söz", {{RunStyle::Plain, "bir "}, {RunStyle::Bold, "kalın"}, {RunStyle::Plain, " söz"}}},
      {"[[Yardım]]'a basın", {{RunStyle::Button, "Yardım"}, {RunStyle::Plain, "'a basın"}}},
      {"{{… dosyası bulunamadı}}", {{RunStyle::ProgramText, "… dosyası bulunamadı"}}},
      // Inside fixed-width text nothing is markup.
      {"`*.xls` ve `[x]`", {{RunStyle::Mono, "*.xls"}, {RunStyle::Plain, " ve "}, {RunStyle::Mono, "[x]"}}},
      {"yıldız \\* ve \\[[ değil", {{RunStyle::Plain, "yıldız * ve [[ değil"}}},
      {"tek [ ve { işaret", {{RunStyle::Plain, "tek [ ve { işaret"}}},
      {"[[Düğme \\]]]", {{RunStyle::Button, "Düğme ]"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(ParseInline(c.source, "test"), c.runs);
  }
}

// Each source leaves a mark open, closes one never opened, or opens an empty button, and the parse
// must throw rather than fall back to plain text.
TEST(GuideInline, UnclosedOrStrayMarksAreRefusedWithTheirPlace) {
  for (const char* source : {"**kalın", "`kod", "[[Yardım", "{{ileti", "tek * yıldız", "kapanış ]] yalnız", "[[]]"}) {
    SCOPED_TRACE(source);
    try {
      ParseInline(source, "07-ilk-yukler.md:12");
      ADD_FAILURE() << "accepted";
    } catch (const GuideError& error) {
      // rfind(prefix, 0) == 0 checks that the message starts with the given place followed by a
      // colon and a blank.
      EXPECT_EQ(std::string(error.what()).rfind("07-ilk-yukler.md:12: ", 0), 0u) << error.what();
    }
  }
}

// One file with each block kind once, in order. The lines of a paragraph, a bullet with its
// indented continuation, and adjacent quote lines each join into one block, with blanks between
// the lines.
TEST(GuideSource, BlocksOfAChapterFile) {
  const char* text =
      "% Başlık\n"
      "% Alt başlık\n"
      "# Bölüm\n"
      "<!-- pencere: TFHesapla -->\n"
      "İlk satır\n"
      "ikinci satır [[Çık]].\n"
      "\n"
      "## Kısım\n"
      "- madde bir\n"
      "  devamı\n"
      "- madde iki\n"
      "12. adım\n"
      "> not\n"
      "> sürer\n"
      "\n"
      "```\n"
      "  12345     1520.75\n"
      "```\n"
      "<!-- pencere: -->\n"
      "| a | b |\n"
      "|---|---|\n"
      "| {{x}} | y \\| z |\n"
      "\n"
      "![Resim **yazısı**](../ana.png)\n"
      "### Alt\n";
  const GuideSource guide = ParseGuideText(text, "01-x.md");
  EXPECT_EQ(guide.titleLines, (std::vector<std::string>{"Başlık", "Alt başlık"}));
  // Eleven blocks: title lines are kept apart, and directives, blank lines and the table's
  // separator row make no block of their own.
  const std::vector<BlockKind> kinds = {BlockKind::Chapter, BlockKind::Paragraph, BlockKind::Section,
                                        BlockKind::Bullet,  BlockKind::Bullet,    BlockKind::Numbered,
                                        BlockKind::Note,    BlockKind::Code,      BlockKind::Table,
                                        BlockKind::Picture, BlockKind::SubHeading};
  ASSERT_EQ(guide.blocks.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(guide.blocks[i].kind, kinds[i]);
    EXPECT_EQ(guide.blocks[i].file, "01-x.md");
  }
  const auto& b = guide.blocks;
  EXPECT_EQ(PlainText(b[1].text), "İlk satır ikinci satır Çık.");
  EXPECT_EQ(b[1].line, 5);
  EXPECT_EQ(b[1].window, "TFHesapla");
  EXPECT_EQ(PlainText(b[3].text), "madde bir devamı");
  EXPECT_EQ(b[5].marker, "12.");
  EXPECT_EQ(PlainText(b[6].text), "not sürer");
  // Code lines keep their leading blanks, and the window directive set before the fence still
  // applies.
  EXPECT_EQ(b[7].lines, (std::vector<std::string>{"  12345     1520.75"}));
  EXPECT_EQ(b[7].window, "TFHesapla");
  ASSERT_EQ(b[8].rows.size(), 2u);
  // Row 0 is the header and the separator row is dropped, so row 1 is the data row; the escaped
  // bar stays inside its cell.
  EXPECT_EQ(b[8].rows[1][0], (Inline{{RunStyle::ProgramText, "x"}}));
  EXPECT_EQ(PlainText(b[8].rows[1][1]), "y | z");
  EXPECT_EQ(b[8].window, "") << "an empty directive ends the window";
  EXPECT_EQ(b[9].picture, "../ana.png");
  EXPECT_EQ(PlainText(b[9].text), "Resim yazısı");

  // Only button and program-text runs count: the caption from the paragraph inside TFHesapla, and
  // x from the table after the window ended.
  const std::vector<ProgramWord> words = ProgramWordsOf(guide);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "Çık");
  EXPECT_EQ(words[0].style, RunStyle::Button);
  EXPECT_EQ(words[0].window, "TFHesapla");
  EXPECT_EQ(words[1].text, "x");
  EXPECT_EQ(words[1].window, "");
}

// Each case gives the file:line prefix the refusal must name, e.g. 5 for the short table row, 2
// for the unclosed fence where it opened, and 2 for a title line after a chapter.
TEST(GuideSource, MalformedBlocksAreRefusedAtTheirLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"#### Çok derin\n", "x.md:1:"},
      {"#Bitişik\n", "x.md:1:"},
      {"metin\n\n| a | b |\n|---|---|\n| bir |\n", "x.md:5:"},
      {"| a | b |\n| c | d |\n", "x.md:2:"},
      {"| a |\n|---|\n", "x.md:1:"},
      {"\n```\nkod\n", "x.md:2:"},
      {"# Bölüm\n% geç başlık\n", "x.md:2:"},
      {"![yazı](\n", "x.md:1:"},
      {"> not\nsonraki\n", "x.md:2:"},
      {"<!-- kapanmayan\n", "x.md:1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseGuideText(c.text, "x.md");
      ADD_FAILURE() << "accepted";
    } catch (const GuideError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.where, 0), 0u) << error.what();
    }
  }
}

// The window a file ends in does not leak into the next parse.
TEST(GuideSource, EveryFileStartsOutsideAnyWindow) {
  const GuideSource first = ParseGuideText("<!-- pencere: TFAna -->\nbir\n", "01.md");
  const GuideSource second = ParseGuideText("iki\n", "02.md");
  EXPECT_EQ(first.blocks[0].window, "TFAna");
  EXPECT_EQ(second.blocks[0].window, "");
}

}  // namespace
}  // namespace help_guide
