/*
 * Tests BreakLines, which lays a styled Inline into lines no wider than a given width, using a
 * Measurer and giving each piece a Segment with its x and measured width. Look builds one font per
 * style, and kText mixes all five styles, including a long button followed by a suffix and a long
 * path. The checks cover fitting every line, losing no word, keeping a button that fits whole
 * together with the text after it, cutting an over-wide word after a slash, and never splitting a
 * UTF-8 character.
 */
#include "help_guide/line_breaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace help_guide {
namespace {

InlineLook Look() {
  InlineLook look;
  look.plain.size = 10;
  look.bold = look.plain;
  look.bold.style = pdf::fsBold;
  look.mono = look.plain;
  look.mono.family = "Courier New";
  look.mono.fixedPitch = true;
  look.button = look.bold;
  look.program = look.plain;
  look.buttonPadding = 2.5;
  return look;
}

const Inline kText = {
    {RunStyle::Plain, "Ayın hesabı için ana penceredeki "},
    {RunStyle::Button, "-Hesapla"},
    {RunStyle::Plain, " düğmesine basın; listelenen her "},
    {RunStyle::ProgramText, "HATA:"},
    {RunStyle::Plain, " satırını düzeltin. Ayrıntılar için "},
    {RunStyle::Button, "Önceki ay ve yılın kayıtlarını sil"},
    {RunStyle::Plain, "'e ve "},
    {RunStyle::Mono, "~/.local/share/borvek2000/fbe"},
    {RunStyle::Plain, " klasörüne bakın, çalışma dosyası örneğin "},
    {RunStyle::Bold, "nisan2024"},
    {RunStyle::Plain, " olur."},
};

// Folds runs of blanks to one and trims both ends, so joined line texts compare with the whole
// text whatever blanks the breaker drops at line ends; e.g. " a  b " becomes "a b".
std::string Words(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

TEST(LineBreaker, LinesFitTheirWidthAndKeepEveryWord) {
  const Measurer measurer;
  const InlineLook look = Look();
  std::string whole;
  // Program texts are expected inside curly quotes in the laid text, so the reference text adds
  // the quotes too.
  for (const help_guide::Run& run : kText)
    whole += run.style == RunStyle::ProgramText ? "\u201C" + run.text + "\u201D" : run.text;
  // Every width holds the widest word, so lines end only at blanks.
  const double widest = WidestWord(kText, look, measurer);
  // The widest word must at least cover the path, the longest run with no blank, or the narrowest
  // width would force cuts inside words.
  ASSERT_GE(widest, measurer.Width(look.mono, "~/.local/share/borvek2000/fbe"));
  for (double width : {470.0, 300.0, 190.0, widest}) {
    SCOPED_TRACE(width);
    const std::vector<LaidLine> lines = BreakLines(kText, look, width, measurer);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const LaidLine& line : lines) {
      // The 1e-6 tolerance absorbs rounding in summed widths.
      EXPECT_LE(line.width, width + 1e-6);
      double end = 0;
      for (const Segment& segment : line.segments) {
        // Segments follow one another and are as wide as their text measures.
        EXPECT_GE(segment.x + 1e-6, end);
        EXPECT_NEAR(segment.width, measurer.Width(look.Of(segment.style), segment.text), 1e-6);
        end = segment.x + segment.width;
      }
      // A line's reported width reaches at least to the end of its last segment.
      EXPECT_LE(end, line.width + 1e-6);
      for (const Segment& segment : line.segments) joined += segment.text;
      // A blank stands for each line break, and Words then folds it with any others.
      joined += ' ';
    }
    EXPECT_EQ(Words(joined), Words(whole));
  }
}

// At each width the long button must appear exactly once and whole, and the segment after it on
// the same line must start with its suffix.
TEST(LineBreaker, AButtonThatFitsIsNeverSplitAndTakesItsSuffixAlong) {
  const Measurer measurer;
  for (double width : {470.0, 240.0, 175.0}) {
    SCOPED_TRACE(width);
    const std::vector<LaidLine> lines = BreakLines(kText, Look(), width, measurer);
    int whole = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      for (std::size_t s = 0; s < lines[i].segments.size(); ++s) {
        const Segment& segment = lines[i].segments[s];
        if (segment.text == "Önceki ay ve yılın kayıtlarını sil") {
          ++whole;
          ASSERT_LT(s + 1, lines[i].segments.size()) << "the suffix went to the next line";
          EXPECT_EQ(lines[i].segments[s + 1].text.rfind("'e", 0), 0u);
        }
      }
    }
    EXPECT_EQ(whole, 1);
  }
}

TEST(LineBreaker, AWordWiderThanTheLineIsCutAfterASlash) {
  const Measurer measurer;
  const InlineLook look = Look();
  const Inline path = {{RunStyle::Mono, "/home/ayse/.local/share/borvek2000/fbe/nisan2024.mdb"}};
  // The width fits exactly the first 26 characters of the path, so the cut falls back to the last
  // slash before them, giving a 24-character first line.
  const double width = measurer.Width(look.mono, "/home/ayse/.local/share/bo");
  const std::vector<LaidLine> lines = BreakLines(path, look, width, measurer);
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (const LaidLine& line : lines) {
    // A single-run word cut into pieces gives one segment per line, and joining them rebuilds it
    // with nothing added.
    ASSERT_EQ(line.segments.size(), 1u);
    EXPECT_LE(line.width, width + 1e-6);
    joined += line.segments[0].text;
  }
  EXPECT_EQ(joined, PlainText(path));
  EXPECT_EQ(lines[0].segments[0].text, "/home/ayse/.local/share/");
}

TEST(LineBreaker, ACharacterOfSeveralBytesIsNeverCut) {
  const Measurer measurer;
  const InlineLook look = Look();
  const Inline word = {{RunStyle::Plain, "ÇĞİÖŞÜçğıöşüÇĞİÖŞÜçğıöşü"}};
  // Each width is far narrower than the 24-letter word, so the word must be cut.
  for (double width : {20.0, 33.0, 47.0}) {
    SCOPED_TRACE(width);
    std::string joined;
    for (const LaidLine& line : BreakLines(word, look, width, measurer)) {
      for (const Segment& segment : line.segments) {
        // Every piece is whole UTF-8: it measures as the sum of its characters.
        EXPECT_NE(static_cast<unsigned char>(segment.text.front()) & 0xC0, 0x80u);
        joined += segment.text;
      }
    }
    EXPECT_EQ(joined, PlainText(word));
  }
}

}  // namespace
}  // namespace help_guide
