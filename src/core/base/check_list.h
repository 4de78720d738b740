// What the two check-list windows hold and print: one line per record with a
// problem (a key naming the record, and its first check message), the error
// and warning counts, the hint of a line and the plain-text printout. Kept
// apart from the windows so the fillers and the printout can be tested
// without a screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct CheckListLine {
  std::string key;      // "12345 Ali VELİ", "3-12345 Ali VELİ"
  std::string message;  // "HATA:..." or "UYARI:..."
  bool operator==(const CheckListLine&) const = default;
};

// A message counts as an error when its text before the first ":" is "HATA",
// as a warning when it is "UYARI".
bool IsErrorMessage(const std::string& message);
bool IsWarningMessage(const std::string& message);

struct CheckListCounts {
  int errors = 0;
  int warnings = 0;
};
CheckListCounts CountCheckListLines(const std::vector<CheckListLine>& lines);

// key + gap + the message text after its first ":" (the "HATA:" or "UYARI:"
// left out). The computation window's list parts them with two blanks.
std::string CheckListHint(const CheckListLine& line, std::string_view gap = " ");

// Lecturer list: the staff number is the key's text before its first blank.
std::string StaffNumberOfKey(const std::string& key);
// Lecturer import lines carry the grid row in parentheses: "12345 (7) Prof. Ali VELİ".
// nullopt when the key holds no such number.
std::optional<int> ImportRowOfKey(const std::string& key);
// Day-record list: the ordering key is the key's text before its first "-".
std::string OrderKeyOfKey(const std::string& key);

// The printout: an empty line, the heading, the dash line, then per line the
// key, two blanks and the message.
std::vector<std::string> CheckListPrintLines(const std::string& heading, int dashCount,
                                             const std::vector<CheckListLine>& lines);

// One record's line of a list printout: each cell's text padded with blanks
// or cut to its width and followed by a blank, then the record's check
// message when it is not ">"; at most 255 characters.
struct PrintCell {
  std::string text;
  std::size_t width = 0;
};
std::string ListPrintLine(const std::vector<PrintCell>& cells, const std::string& kontrol);

}  // namespace core
