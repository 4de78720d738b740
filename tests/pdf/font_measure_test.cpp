#include <gtest/gtest.h>

#include <string>

#include "pdf/font_system.h"
#include "pdf/pdf.h"

namespace {

using pdf::TFontMeasure;

TEST(FontMeasure, NamesNotInstalledFindTheirMetricCompatibleFamily) {
  struct Case {
    const char* requested;
    int style;
    bool fixedPitch;
    const char* family;
  };
  const Case cases[] = {
      {"Arial", 0, false, "Liberation Sans"},
      {"arial", pdf::fsBold, false, "Liberation Sans"},
      {"Times New Roman", pdf::fsItalic, false, "Liberation Serif"},
      {"Courier New", 0, false, "Liberation Mono"},
      {"Liberation Serif", 0, false, "Liberation Serif"},
      // Not installed, no substitute: the prefix rules, then fixed pitch, then Arial.
      {"Times Borvek", 0, false, "Liberation Serif"},
      {"Helvetica Borvek", 0, false, "Liberation Sans"},
      {"Courier Borvek", 0, false, "Liberation Mono"},
      {"Borvek Fixed", 0, true, "Liberation Mono"},
      {"Borvek Sans", 0, false, "Liberation Sans"},
      {"", 0, false, "Liberation Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    TFontMeasure font(c.requested, c.style, c.fixedPitch);
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.Family(), c.family);
  }
}

TEST(FontMeasure, WidthsAreTheWindowsFontsOwnInThousandthsOfAnEm) {
  // The widths Arial, Times New Roman and Courier New have on Windows; the Liberation fonts
  // are drawn to the same advances, so reports keep their line breaks.
  struct Case {
    const char* family;
    int style;
    const char* text;
    int width;
  };
  const Case cases[] = {
      {"Arial", 0, " ", 278},
      {"Arial", 0, "A", 667},
      {"Arial", 0, "Ğ", 778},
      {"Arial", 0, "ğ", 556},
      {"Arial", 0, "ı", 278},
      {"Arial", 0, "İ", 278},
      {"Arial", 0, "ş", 500},
      {"Arial", 0, "Ş", 667},
      {"Arial", pdf::fsBold, "Ağ", 722 + 611},
      {"Times New Roman", 0, "Ağ", 722 + 500},
      {"Times New Roman", 0, "ş", 389},
      {"Courier New", 0, "ğĞıİşŞ", 6 * 600},
      {"Courier New", pdf::fsBold | pdf::fsItalic, "Wi", 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + c.text);
    EXPECT_EQ(TFontMeasure(c.family, c.style).TextWidth(c.text), c.width);
  }
}

TEST(FontMeasure, UtfSixteenAndUtfEightMeasureAlike) {
  TFontMeasure arial("Arial");
  EXPECT_EQ(arial.TextWidth(u"Ağır İş"), arial.TextWidth("Ağır İş"));
  // A lone surrogate and a malformed byte are measured as the replacement character.
  EXPECT_EQ(arial.TextWidth(u"\xD800"), arial.CharWidth(0xFFFD));
  EXPECT_EQ(arial.TextWidth(std::string_view("\xFF", 1)), arial.CharWidth(0xFFFD));
}

TEST(FontMeasure, ACharacterNoFontHasCountsSixHundred) { EXPECT_EQ(TFontMeasure("Arial").CharWidth(0x10FFFD), 600); }

TEST(FontMeasure, MetricsFollowTheWindowsRules) {
  TFontMeasure arial("Arial");
  for (int em : {8, 11, 13, 16, 21, 100, 1000}) {
    SCOPED_TRACE(em);
    const pdf::TTextMetrics m = arial.MetricsAtHeight(-em);
    // A negative height asks for the em; the cell grows by the internal leading.
    EXPECT_EQ(m.EmHeight(), em);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GT(m.internalLeading, 0);
  }
  // Liberation Sans: usWinAscent 1854, usWinDescent 434, 2048 units: at -1000 the cell is
  // 905 + 212, and a positive height asks for the cell itself.
  const pdf::TTextMetrics thousand = arial.MetricsAtHeight(-1000);
  EXPECT_EQ(thousand.ascent, 905);
  EXPECT_EQ(thousand.descent, 212);
  EXPECT_EQ(arial.MetricsAtHeight(1117).height, 1117);
  EXPECT_EQ(arial.MetricsAtHeight(1117).EmHeight(), 1000);
}

TEST(FontMeasure, PitchBitFollowsWindowsInvertedSense) {
  EXPECT_EQ(TFontMeasure("Arial").MetricsAtHeight(-16).pitchAndFamily & 1, 1);
  EXPECT_EQ(TFontMeasure("Courier New").MetricsAtHeight(-16).pitchAndFamily & 1, 0);
  EXPECT_TRUE(TFontMeasure("Courier New").IsFixedPitch());
  EXPECT_EQ(TFontMeasure("Arial", pdf::fsBold).MetricsAtHeight(-16).weight, 700);
  EXPECT_EQ(TFontMeasure("Times New Roman").MetricsAtHeight(-16).pitchAndFamily & 0xF0, 0x10);
}

TEST(FontMeasure, PointsBecomeScreenPixels) {
  EXPECT_EQ(pdf::ScreenPixelsPerInch, 96);
  EXPECT_EQ(pdf::PixelHeightOfPoints(12), -16);
  EXPECT_EQ(pdf::PixelHeightOfPoints(10), -13);
  EXPECT_EQ(pdf::PixelHeightOfPoints(8), -11);
}

TEST(FontMeasure, ADamagedFontFileIsRefused) {
  std::string reason;
  EXPECT_EQ(pdf::TFontSystem::LoadFace("/nonexistent/font.ttf", 0, "X", &reason), nullptr);
  EXPECT_FALSE(reason.empty());
}

}  // namespace
