// The guide keeps up with the program: every button caption it names is a
// caption the window sources still have, and every message, page or list
// text it quotes is still written somewhere in them. (The sources are read
// rather than the live windows, so that windows which need a month's data
// to open are covered as well.)
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "help_guide/guide_source.h"
#include "program_texts.h"

namespace {

using help_guide::ProgramWord;
using help_guide::RunStyle;

const std::string kSourceRoot = BORVEK_SOURCE_DIR;

TEST(ProgramTexts, LiteralsAreReadAsTheCompilerJoinsThem) {
  struct Case {
    const char* source;
    std::vector<std::string> literals;
  };
  const Case cases[] = {
      {R"(Show("İlk yüklerde kimse yok.\r\r Önce İlk Yükleri giriniz", "UYARI:");)",
       {"İlk yüklerde kimse yok.\r\r Önce İlk Yükleri giriniz", "UYARI:"}},
      {"const char* k = \"USB bellek yok\\r\\n\"\n    \"USB belleği takın\"; // \"yorum\"",
       {"USB bellek yok\r\nUSB belleği takın"}},
      {"x = 'a'; y = '\"'; z = 1'000; /* \"değil\" */ w = u8\"Çık\";", {"Çık"}},
      {"#include \"core/x.h\"\nauto r = R\"(ham \"metin\")\"; auto e = \"\\x41\\101\\u00C7\";",
       {"ham \"metin\"", "AAÇ"}},
      {"QStringLiteral(\"Yardım\") + QString::fromUtf8(\"Kapat\")", {"Yardım", "Kapat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(program_texts::StringLiterals(c.source), c.literals);
  }
}

TEST(HelpGuideTexts, EveryButtonAndTextTheGuideNamesIsTheProgramsOwn) {
  const help_guide::GuideSource guide = help_guide::ReadGuideFolder(kSourceRoot + "/docs/yardim");
  const program_texts::ProgramSources sources = program_texts::ReadProgramSources(kSourceRoot);
  const std::vector<ProgramWord> words = help_guide::ProgramWordsOf(guide);
  int unchecked = 0;
  for (const std::string& missing : program_texts::Missing(words, sources, unchecked)) {
    ADD_FAILURE() << "not in the program's sources: " << missing;
  }
  std::set<std::string> waiting;
  for (const ProgramWord& word : words) {
    if (!word.window.empty() && !sources.windowClasses.count(word.window)) waiting.insert(word.window);
  }
  int checked = static_cast<int>(words.size()) - unchecked;
  EXPECT_GT(checked, 150);
  std::cout << "checked " << checked << " buttons and texts; " << unchecked << " wait for their window:";
  for (const std::string& window : waiting) std::cout << " " << window;
  std::cout << "\n";
}

TEST(HelpGuideTexts, ACaptionOrMessageTheProgramDoesNotHaveIsCaught) {
  const program_texts::ProgramSources sources = program_texts::ReadProgramSources(kSourceRoot);
  const std::vector<ProgramWord> words = {
      {RunStyle::Button, "Çık", "TFHesapla", "a.md", 1},
      {RunStyle::Button, "Kaydet", "TFHesapla", "a.md", 2},
      // A caption is a whole literal, not a piece of one.
      {RunStyle::Button, "USB belleğe", "", "a.md", 3},
      {RunStyle::ProgramText, "USB bellek takılı değil veya kapalı", "", "a.md", 4},
      {RunStyle::ProgramText, "… dosyası bulunamadı", "", "a.md", 5},
      {RunStyle::ProgramText, "HATALAR var Gidermeden Rapor/USB sayfasına geçemezsiniz", "", "a.md", 6},
      {RunStyle::ProgramText, "… dosyası bulunamadığı için", "", "a.md", 7},
      // A window the sources do not have yet is not held against them.
      {RunStyle::Button, "Kaydet", "TFYokPencere", "a.md", 8},
  };
  int unchecked = 0;
  const std::vector<std::string> missing = program_texts::Missing(words, sources, unchecked);
  EXPECT_EQ(missing,
            (std::vector<std::string>{"a.md:2: [[Kaydet]]", "a.md:3: [[USB belleğe]]",
                                      "a.md:7: {{… dosyası bulunamadığı için}}: \"dosyası bulunamadığı için\""}));
  EXPECT_EQ(unchecked, 1);
}

// A misspelt window would leave its texts unchecked for good.
TEST(HelpGuideTexts, EveryWindowTheGuideNamesIsOneOfTheProgram) {
  const help_guide::GuideSource guide = help_guide::ReadGuideFolder(kSourceRoot + "/docs/yardim");
  const program_texts::ProgramSources sources = program_texts::ReadProgramSources(kSourceRoot);
  for (const help_guide::Block& block : guide.blocks) {
    if (block.window.empty()) continue;
    EXPECT_TRUE(sources.windowClasses.count(block.window))
        << block.file << ":" << block.line << ": no window " << block.window;
  }
}

}  // namespace
