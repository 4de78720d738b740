#include "core/base/load_pair.h"

#include <string>

#include "core/base/text_routines.h"

namespace core {

int ParseLoadPair(std::string_view text, int& hoursWithoutSurcharge, int& hoursWithSurcharge) {
  hoursWithoutSurcharge = 0;
  hoursWithSurcharge = 0;
  // The cells as they are nearly always written ("", "3", "2+1") are read
  // straight away; the month's checks read twelve of them for every row.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty()) return 0;
  if (text.size() == 1 && digit(text[0])) {
    hoursWithoutSurcharge = text[0] - '0';
    return 0;
  }
  if (text.size() == 3 && digit(text[0]) && text[1] == '+' && digit(text[2])) {
    hoursWithoutSurcharge = text[0] - '0';
    hoursWithSurcharge = text[2] - '0';
    return 0;
  }
  std::string s = RemoveBlanks(text);
  s = CutText(s, 3);
  if (s.empty()) s = "0+0";
  const auto plus = s.find('+');
  if (plus == std::string::npos) {
    s = CutText(s + "+0", 3);
  } else if (plus != 1 || TextLength(s) < 3) {
    // "+" first or third, or nothing after it.
    return 1;
  }
  // Positions count characters: "1ş3" has its "3" third.
  const std::string first = CharacterAt(s, 0);
  const std::string third = CharacterAt(s, 2);
  auto isDigit = [](const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; };
  if (!isDigit(first) || !isDigit(third)) return 1;
  hoursWithoutSurcharge = first[0] - '0';
  hoursWithSurcharge = third[0] - '0';
  return 0;
}

}  // namespace core
