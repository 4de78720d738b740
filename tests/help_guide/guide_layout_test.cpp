#include "help_guide/guide_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_guide/guide_pdf.h"
#include "help_guide/guide_source.h"

namespace help_guide {
namespace {

const std::string kGuideFolder = std::string(BORVEK_SOURCE_DIR) + "/docs/yardim";

// A guide long enough to need page breaks everywhere: paragraphs, a long
// table, notes and a picture larger than the page.
GuideSource LongGuide() {
  std::string text = "% Deneme\n# Birinci bölüm\n";
  for (int i = 0; i < 40; ++i) {
    text += "## Kısım " + std::to_string(i) + "\n";
    text +=
        "Bu paragraf [[Denetle-hata belirle]] düğmesini ve {{HATA:Değişmiş kayıt}} iletisini anlatır; "
        "satırlar sayfanın genişliğini aşmamalı ve sayfa sonunda yalnız bir satır kalmamalıdır. "
        "Bir kez daha: `~/.local/share/borvek2000/fbe` klasörüne bakın.\n\n";
    if (i % 7 == 3) {
      text += "| ileti | ne yapmalı |\n|---|---|\n";
      for (int r = 0; r < 25; ++r)
        text += "| {{HATA:Şube no-hesap no}} | banka bilgileri eksik veya birbirini tutmuyor; listede düzeltin |\n";
      text += "\n";
    }
    if (i % 9 == 5) text += "> Not: bu kutu sayfa sonuna denk gelebilir ve bölünebilir.\n\n";
    if (i == 20) text += "![Büyük resim](büyük.png)\n\n";
  }
  text += "# İkinci bölüm\nSon söz.\n";
  return ParseGuideText(text, "uzun.md");
}

void ExpectEverythingInsideItsPage(const GuideLayout& layout) {
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const LaidPage& page = layout.pages[p];
    for (const PageText& text : page.texts) {
      // Running heads and page numbers sit in the margins; everything else inside.
      const bool margin = text.y > kPageHeight - kTopMargin || text.y < kBottomMargin;
      const double bottom = margin ? 20 : kBottomMargin;
      const double top = margin ? kPageHeight - 20 : kPageHeight - kTopMargin;
      EXPECT_GE(text.x, kLeftMargin - 1e-6) << text.text;
      EXPECT_GE(text.y, bottom) << text.text;
      EXPECT_LE(text.y, top) << text.text;
    }
    for (const PageBox& box : page.boxes) {
      EXPECT_GE(box.x, kLeftMargin - 3);
      EXPECT_LE(box.x + box.width, kPageWidth - kRightMargin + 3);
      EXPECT_GE(box.y, kBottomMargin - 3);
      EXPECT_LE(box.y + box.height, kPageHeight - kTopMargin + 3);
    }
    for (const PagePicture& picture : page.pictures) {
      EXPECT_GE(picture.x, kLeftMargin - 1e-6);
      EXPECT_LE(picture.x + picture.width, kPageWidth - kRightMargin + 1e-6);
      EXPECT_GE(picture.y, kBottomMargin - 1e-6);
      EXPECT_LE(picture.y + picture.height, kPageHeight - kTopMargin + 1e-6);
    }
  }
}

// Text as a reader sees it: the right edge of every text is inside the page
// too, measured as the writer measures it.
void ExpectNoTextPastTheRightMargin(const GuideLayout& layout, const Measurer& measurer) {
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    for (const PageText& text : layout.pages[p].texts) {
      EXPECT_LE(text.x + measurer.Width(text.style, text.text), kPageWidth - kRightMargin + 1e-6)
          << "page " << p + 1 << ": " << text.text;
    }
  }
}

TEST(GuideLayout, NothingLeavesThePageAndLongTablesGoOnOverPages) {
  const Measurer measurer;
  const GuideLayout layout = LayOutGuide(LongGuide(), {{"büyük.png", {2400, 3000}}}, measurer);
  ASSERT_GT(layout.pages.size(), 8u);
  ExpectEverythingInsideItsPage(layout);
  ExpectNoTextPastTheRightMargin(layout, measurer);
  // A table that goes on to the next page repeats its heading row there.
  int headings = 0;
  for (const LaidPage& page : layout.pages) {
    for (const PageText& text : page.texts) headings += text.text == "ne yapmalı" ? 1 : 0;
  }
  EXPECT_GT(headings, 5);
  // The picture keeps its proportions.
  for (const LaidPage& page : layout.pages) {
    for (const PagePicture& picture : page.pictures) EXPECT_NEAR(picture.width / picture.height, 2400.0 / 3000, 1e-9);
  }
}

TEST(GuideLayout, ChaptersStartPagesAndTheContentsNameTheirPages) {
  const Measurer measurer;
  const GuideLayout layout = LayOutGuide(LongGuide(), {{"büyük.png", {2400, 3000}}}, measurer);
  ASSERT_EQ(layout.contents.size(), 42u);
  for (const ContentsEntry& entry : layout.contents) {
    SCOPED_TRACE(entry.title);
    ASSERT_GE(entry.page, 2);
    ASSERT_LE(entry.page, static_cast<int>(layout.pages.size()));
    // The heading's outline entry is on the page the contents give.
    bool marked = false;
    for (const PageMark& mark : layout.pages[entry.page - 1].marks) marked |= mark.title == entry.title;
    EXPECT_TRUE(marked);
    if (entry.level == 1) {
      // A chapter's title is the first text under the running head of its page.
      const LaidPage& page = layout.pages[entry.page - 1];
      EXPECT_EQ(page.marks.front().title, entry.title);
    }
  }
  // The contents page prints each heading's page number beside it.
  std::vector<std::string> printed;
  for (std::size_t p = 0; p < layout.pages.size() && printed.size() < layout.contents.size(); ++p) {
    for (const PageText& text : layout.pages[p].texts) {
      if (!text.text.empty() && text.text.find_first_not_of("0123456789") == std::string::npos &&
          text.x > kPageWidth - kRightMargin - 30)
        printed.push_back(text.text);
    }
  }
  ASSERT_EQ(printed.size(), layout.contents.size());
  for (std::size_t i = 0; i < printed.size(); ++i) EXPECT_EQ(printed[i], std::to_string(layout.contents[i].page));
}

TEST(GuideLayout, TheGuideItselfStaysInsideItsPages) {
  const GuideSource guide = ReadGuideFolder(kGuideFolder);
  const GuidePictures pictures = ReadGuidePictures(guide, kGuideFolder);
  const Measurer measurer;
  const GuideLayout layout = LayOutGuide(guide, SizesOf(pictures), measurer);
  ExpectEverythingInsideItsPage(layout);
  ExpectNoTextPastTheRightMargin(layout, measurer);
  // Every page after the title page says where in the guide it is.
  const std::string last = "Sayfa " + std::to_string(layout.pages.size()) + " / " + std::to_string(layout.pages.size());
  bool lastNumbered = false;
  for (const PageText& text : layout.pages.back().texts) lastNumbered |= text.text == last;
  EXPECT_TRUE(lastNumbered);
}

}  // namespace
}  // namespace help_guide
