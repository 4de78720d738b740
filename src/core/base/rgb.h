// Colours as the engine decides them: windows only turn them into their own
// colour type. Written as red, green, blue, 0..255 each.
#pragma once

#include <optional>

namespace core {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The font and background of one cell of a list; nothing keeps the list's own.
struct CellColours {
  std::optional<Rgb> text;
  std::optional<Rgb> back;
  friend bool operator==(const CellColours&, const CellColours&) = default;
};

}  // namespace core
