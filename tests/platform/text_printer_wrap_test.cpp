// A printout line wider than the paper: nothing of it is lost at the paper's edge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/test_folder.h"
#include "pdf/referees.h"
#include "platform/text_printer.h"
#include "platform_test_support.h"

namespace {

TEST(TextPrinter, ContinuesALineWiderThanThePaperIndentedOnTheNext) {
  platform::testing::App();
  test_folder::TempFolder folder("borvek-wrap");
  const std::string pdf = folder / "liste.pdf";
  // 255 characters: the head, a long middle and a tail that only fits on a later line.
  const std::string line =
      "1    00001 Doç. Dr.    Ali             VELİ            Fi   HATA:" + std::string(170, 'x') + "SONU";
  platform::PdfFileTextPrinter printer(pdf);
  ASSERT_TRUE(printer.PrintLines({"", "HESAPLA:", line, "sonraki satır"}, "HESAPLA"));
  const std::string text = referees::Run({"pdftotext", "-layout", pdf, "-"}).out;
  EXPECT_NE(text.find("1    00001 Doç. Dr.    Ali             VELİ            Fi   HATA:x"), std::string::npos) << text;
  EXPECT_NE(text.find("SONU"), std::string::npos) << text;
  // The continuation starts indented, and every x of the line is there.
  EXPECT_NE(text.find("\n    x"), std::string::npos) << text;
  size_t xs = 0;
  for (char c : text) xs += c == 'x' ? 1 : 0;
  EXPECT_EQ(xs, 170u);
  EXPECT_LT(text.find("SONU"), text.find("sonraki satır"));
}

}  // namespace
