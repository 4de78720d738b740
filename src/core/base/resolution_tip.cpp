/*
 * Builds the occasional start-up advice on screen resolution from a random draw and the screen
 * size.
 */
#include "core/base/resolution_tip.h"

namespace core {

std::optional<std::string> ResolutionTip(int draw, int screenWidth, int screenHeight) {
  // Draw 43 on 1366x768 gives the tip; draw 42, draw 39, or any draw on a 1920x1080 screen gives
  // nothing.
  if (draw < 41 || draw % 2 != 1 || (screenWidth == 1920 && screenHeight == 1080)) return std::nullopt;
  return "Ekran çözünürlüğünüz " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " dir.\r" +
         "Borvek2000 için en iyi çözünürlük 1920x1080 (Full HD) dir.\r" +
         "Ekranınız ve ekran kartınız destekliyorsa 1920x1080 veya buna en yakın, okunabilir bir çözünürlük "
         "seçmeniz önerilir.";
}

}  // namespace core
