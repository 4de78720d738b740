// The computation window's plain-text printouts, line by line.
#include "report/hesapla_printouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text_routines.h"

namespace {

// Builds the one computed row the computation printout reads. Only the surname and Kontrol vary
// between cases; the number, staff number, title, first name and origin stay fixed so that every
// case can share the same expected column head.
core::Record Lecturer(std::string soyadi, std::string kontrol) {
  return core::Record{{"Sirano", "12"},
                      {"Sicilno", "10001"},
                      {"Unvani", "Dr. Öğr. Üyesi"},
                      {"Adi", "Ayşe"},
                      {"Soyadi", std::move(soyadi)},
                      {"NeredenGeliyor", "ŞddÜ"},
                      {"Kontrol", std::move(kontrol)}};
}

// With no rows, each printout still returns exactly three lines: a blank line, its heading, and a
// rule of dashes. The dash count is given for each case and is not derived from the heading here.
TEST(HesaplaPrintouts, EachStartsWithAnEmptyLineItsHeadingAndDashes) {
  struct Case {
    std::vector<std::string> lines;
    const char* heading;
    size_t dashes;
  };
  const Case cases[] = {
      {report::ProblemListPrintLines({}), "HESAPLA HATA/UYARI:", 19},
      {report::ComputationTablePrintLines({}), "HESAPLA:", 24},
      {report::OrphanPrintLines({}), "HESAPLA LİSTESİNDE OLMAYANLAR:", 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // ASSERT ends the case before any indexing, so the three reads below never run past a short
    // vector.
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.lines[0], "");
    EXPECT_EQ(c.lines[1], c.heading);
    EXPECT_EQ(c.lines[2], std::string(c.dashes, '-'));
  }
}

// Problem lines follow the three heading lines in input order. Each one is its key, two blanks,
// then the message, with no padding to a column.
TEST(HesaplaPrintouts, ProblemLinesAreKeyTwoBlanksAndMessage) {
  const auto lines =
      report::ProblemListPrintLines({{"10001 Ayşe ÇİFTÇİ", "HATA:Yük yok"}, {"10002 Ali VELİ", "UYARI:Çok fazla"}});
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "10001 Ayşe ÇİFTÇİ  HATA:Yük yok");
  EXPECT_EQ(lines[4], "10002 Ali VELİ  UYARI:Çok fazla");
}

TEST(HesaplaPrintouts, ComputationLinesHaveFixedColumnsAndTheMessage) {
  struct Case {
    const char* name;
    std::string soyadi;
    std::string kontrol;
    std::string line;
  };
  // The row's fixed columns before the surname. "12" is padded to five characters and "10001" is
  // followed by one blank. The title "Dr. Öğr. Üyesi" shows only its first eleven characters, and
  // "Ayşe" is padded to sixteen.
  const std::string head = "12   10001 Dr. Öğr. Üy Ayşe            ";
  // A Kontrol of ">" marks a passed row, so nothing follows the origin but its blank; any other
  // Kontrol text is printed as the message. The long-message case cuts the whole assembled line
  // with CutText, not just the message, so the 255 limit covers the columns too.
  const Case cases[] = {
      {"passed row: no message", "KAYA", ">", head + "KAYA            ŞddÜ "},
      {"a message follows the columns", "KAYA", "UYARI:Çok fazla", head + "KAYA            ŞddÜ UYARI:Çok fazla"},
      {"a long surname is cut to 15", "KARAMUSTAFAPAŞALI", ">", head + "KARAMUSTAFAPAŞA ŞddÜ "},
      {"a long message is cut at 255", "KAYA", "HATA:" + std::string(300, 'x'),
       core::CutText(head + "KAYA            ŞddÜ HATA:" + std::string(300, 'x'), 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = report::ComputationTablePrintLines({Lecturer(c.soyadi, c.kontrol)});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], c.line);
    // Holds for every case, including the one whose message alone is 305 characters long.
    EXPECT_LE(core::TextLength(lines[3]), 255u);
  }
}

// Orphan lines are printed as given, with no columns or padding. "Ş" takes two bytes in UTF-8, so
// the long line is 300 letters but 600 bytes. The printout must match exactly what CutText makes
// of it at 255.
TEST(HesaplaPrintouts, OrphanLinesStandAsTheyAreUpTo255Characters) {
  std::string longLine;
  for (int i = 0; i < 300; ++i) longLine += "Ş";
  const auto lines = report::OrphanPrintLines({"12-10009 Ali VELİ", longLine});
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "12-10009 Ali VELİ");
  EXPECT_EQ(lines[4], core::CutText(longLine, 255));
}

}  // namespace
