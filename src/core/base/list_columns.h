// How a list window shows the fields of a table: which field stands in each
// column, under which caption, how wide, whether the clerk may type in it and
// what each typed character becomes. The windows take these from the engine
// and only lay them out, so a caption or a key rule is found in one place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Decides one character typed or pasted into a field: the text to put in its
// place (the character itself, or changed: upper-cased, "," made "."), or
// nothing to drop it. It is applied to every character of the text after each
// change, so it must leave its own output as it is.
using KeyFilter = std::function<std::optional<std::string>(std::string_view character)>;

// The text with every character (a whole UTF-8 sequence) passed through the
// filter; the text itself when there is no filter.
std::string FilterText(const KeyFilter& filter, std::string_view text);

// What a key in a list that takes no typing is answered with, when the list
// has nothing better to say.
inline constexpr const char* kListTakesNoTyping = "Bu liste yalnız gösterir, buraya yazılmaz";

struct ListColumn {
  std::string field;
  std::string caption;  // empty: the field's own name
  // In characters: the column is never narrower than this, nor than its
  // caption or the widest text it holds.
  int width = 0;
  bool readOnly = false;
  KeyFilter keyFilter;
  std::string hint;  // shown over the caption
};

}  // namespace core
