#pragma once

// The advice on the screen resolution the main window gives now and then at
// its start.

#include <optional>
#include <string>

namespace core {

// For a draw r of 1..49 the tip is given when r is at least 41 and odd, and
// only on a screen other than 1920x1080; nothing otherwise.
std::optional<std::string> ResolutionTip(int draw, int screenWidth, int screenHeight);

}  // namespace core
