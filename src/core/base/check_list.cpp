/*
 * Sorts check-list messages by their text before the first colon, counts errors and warnings, cuts
 * a staff number, an import row or an ordering key out of a line's key, and builds the printout
 * lines. KindOf is the one place where a message's kind is cut out, so IsErrorMessage,
 * IsWarningMessage and CountCheckListLines all agree on it.
 */
#include "core/base/check_list.h"

#include "core/base/check_field.h"
#include "core/base/number_text.h"
#include "core/base/text_routines.h"

namespace core {

namespace {

std::string KindOf(const std::string& message) {
  const auto colon = message.find(':');
  // A message with no colon is its kind in whole, so "HATA" alone counts as an error, while "HATA
  // :x" does not, because its kind is "HATA " with the blank.
  return colon == std::string::npos ? message : message.substr(0, colon);
}

}  // namespace

bool IsErrorMessage(const std::string& message) { return KindOf(message) == "HATA"; }

bool IsWarningMessage(const std::string& message) { return KindOf(message) == "UYARI"; }

CheckListCounts CountCheckListLines(const std::vector<CheckListLine>& lines) {
  CheckListCounts counts;
  for (const auto& line : lines) {
    // A line whose kind is neither "HATA" nor "UYARI" counts in neither total.
    if (IsErrorMessage(line.message))
      ++counts.errors;
    else if (IsWarningMessage(line.message))
      ++counts.warnings;
  }
  return counts;
}

std::string CheckListHint(const CheckListLine& line, std::string_view gap) {
  const auto colon = line.message.find(':');
  // With no colon the hint is only the key and the gap.
  const std::string after = colon == std::string::npos ? std::string() : line.message.substr(colon + 1);
  return line.key + std::string(gap) + after;
}

// A key with no blank gives npos, and substr(0, npos) then answers the whole key.
std::string StaffNumberOfKey(const std::string& key) { return key.substr(0, key.find(' ')); }

std::optional<int> ImportRowOfKey(const std::string& key) {
  const auto open = key.find('(');
  if (open == std::string::npos) return std::nullopt;
  const auto close = key.find(')', open + 1);
  // An empty "()" is refused here. For "12345 (7) Prof. Ali VELİ" open is 6 and close is 8, so the
  // text read is "7", with at most 9 digits and no blanks.
  if (close == std::string::npos || close == open + 1) return std::nullopt;
  return ReadDigits(std::string_view(key).substr(open + 1, close - open - 1), 9, Blanks::Refused);
}

std::string OrderKeyOfKey(const std::string& key) { return key.substr(0, key.find('-')); }

std::vector<std::string> CheckListPrintLines(const std::string& heading, int dashCount,
                                             const std::vector<CheckListLine>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size() + 3);
  out.emplace_back();
  out.push_back(heading);
  // A dash count of zero or less gives an empty dash line, not a negative size cast to a huge one.
  out.push_back(std::string(static_cast<std::size_t>(dashCount > 0 ? dashCount : 0), '-'));
  for (const auto& line : lines) out.push_back(line.key + "  " + line.message);
  return out;
}

std::string ListPrintLine(const std::vector<PrintCell>& cells, const std::string& kontrol) {
  std::string line;
  for (const auto& cell : cells) line += PadRightTo(cell.text, U' ', cell.width) + " ";
  // A passed record adds nothing after its cells. The whole line, message included, is then cut to
  // kBoundedTextLength.
  if (kontrol != KontrolPassed) line += kontrol;
  return CutText(line, kBoundedTextLength);
}

}  // namespace core
