/*
 * Gives the run's one shared ProcessValues and words the refusal of a path too long for its field.
 */
#include "core/base/process_values.h"

namespace core {

ProcessValues& SharedValues() {
  static ProcessValues values;
  return values;
}

std::string CheckPathFits(std::string_view path, std::size_t width) {
  if (TextLength(path) <= width) return "";
  // The message breaks its lines with lone "\r" characters.
  return "Yol çok uzun: en çok " + std::to_string(width) + " karakter olabilir (" + std::to_string(TextLength(path)) +
         " karakter).\r" + std::string(path) + "\rDaha kısa bir klasör seçiniz.";
}

}  // namespace core
