/*
 * Checks ResolutionTip, which returns a tip text for some draw numbers on some screen sizes and no
 * value otherwise. The first test tables which pairs give a tip, and the second pins the whole tip
 * text.
 */
#include "core/base/resolution_tip.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

TEST(ResolutionTip, GivenForItsDrawsOnAnotherScreenOnly) {
  const struct {
    int draw;
    int width;
    int height;
    bool tip;
  } cases[] = {
      {41, 1366, 768, true},   {43, 1366, 768, true},  {49, 800, 600, true},   {40, 1366, 768, false},
      {42, 1366, 768, false},  {39, 1366, 768, false}, {1, 1366, 768, false},  {41, 1920, 1080, false},
      {49, 1920, 1080, false}, {41, 1920, 1200, true}, {41, 1080, 1920, true}, {-41, 1366, 768, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.draw) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
    // Among these cases only an exact 1920x1080 screen suppresses the tip for a draw that
    // otherwise gets one. 1920x1200 and the upright 1080x1920 still get it.
    EXPECT_EQ(ResolutionTip(c.draw, c.width, c.height).has_value(), c.tip);
  }
}

TEST(ResolutionTip, NamesTheScreenAndTheBestResolution) {
  EXPECT_EQ(ResolutionTip(47, 1366, 768).value(),
            "Ekran çözünürlüğünüz 1366x768 dir.\r"
            "Borvek2000 için en iyi çözünürlük 1920x1080 (Full HD) dir.\r"
            "Ekranınız ve ekran kartınız destekliyorsa 1920x1080 veya buna en yakın, okunabilir bir çözünürlük "
            "seçmeniz önerilir.");
}

}  // namespace
}  // namespace core
