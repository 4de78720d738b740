// An in-place JSON reader: values are taken from a buffer the caller owns, strings unescaped
// where they stand. The reader never reads outside [p, end) and refuses nesting deeper than
// JsonMaxDepth, so hostile text can cost neither memory safety nor the stack.
#pragma once

#include <cstddef>
#include <string_view>

namespace support {

inline constexpr int JsonMaxDepth = 512;

struct JsonCursor {
  char* p = nullptr;  // nullptr: the text has ended (or was absent)
  char* end = nullptr;
  int depth = 0;

  JsonCursor() = default;
  JsonCursor(char* begin, char* finish) : p(begin), end(finish) {}
  bool AtEnd() const { return !p || p >= end; }
};

enum class JsonValueKind { String, Number, True, False, Null, Object, Array };

struct JsonValue {
  JsonValueKind kind = JsonValueKind::Null;
  // Strings: the unescaped text (in the buffer); objects and arrays: their JSON text as it
  // stands; numbers and the three words: their text.
  std::string_view text;
  bool WasString() const { return kind == JsonValueKind::String; }
};

// Blanks are the bytes 0x01-0x20 (a zero byte is not a blank: it is data).
void JsonSkipBlanks(JsonCursor& c);
// After a value: blanks, then one of ',' ':' '}' ']' which is passed over and returned, or 0
// at the end of the text. False for anything else.
bool JsonReadSeparator(JsonCursor& c, char& separator);
// The next value and the separator after it. Objects and arrays are checked and passed over
// whole (their text is not changed). False for malformed text: an unterminated string, array
// or object, a bad escape, a number outside the JSON grammar, nesting past JsonMaxDepth.
bool JsonNextValue(JsonCursor& c, JsonValue& value, char& separator);
// Passes over one value (no separator).
bool JsonSkipValue(JsonCursor& c);
// A member name: the string, then ':'. Leaves the cursor on the value.
bool JsonReadName(JsonCursor& c, std::string_view& name);
// True when the text at the cursor is one of the words, followed by a delimiter or the end.
bool JsonAtWord(const JsonCursor& c, std::string_view word);
// A number by the JSON grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view text);

}  // namespace support
