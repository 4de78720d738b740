/*
 * Reads JSON in place from a caller's mutable buffer through a JsonCursor. JsonNextValue
 * dispatches on the first byte: strings go to ReadString, which unescapes over its own source, and
 * objects and arrays go to SkipStructure, which recurses through SkipOne and counts nesting
 * against JsonMaxDepth. The three words and numbers are checked as whole tokens that end at a
 * delimiter. After each value JsonReadSeparator takes the following delimiter. Every view returned
 * points into the buffer, so it stays valid only while the buffer lives.
 */
#include "support/json_reader.h"

#include <cstdint>

#include "support/codepage.h"
#include "support/tables.h"

namespace support {
namespace {

// The c > 0 test keeps out the zero byte and, where char is signed, bytes 0x80 and above; what
// remains is 0x01-0x20.
bool IsBlank(char c) { return c > 0 && static_cast<unsigned char>(c) <= 0x20; }

bool IsDelimiter(char c) { return IsBlank(c) || c == ',' || c == ']' || c == '}' || c == ':'; }

bool ReadHex4(const char* p, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const uint8_t v = HexValueTable[static_cast<uint8_t>(p[i])];
    // A table value above 15 marks a byte that is not a hex digit. For example, "00e9" yields
    // 0xE9.
    if (v > 15) return false;
    value = value << 4 | v;
  }
  return true;
}

// The cursor is on the opening quote. Unescapes in place (the result is never longer than its
// source) and leaves the cursor after the closing quote.
bool ReadString(JsonCursor& c, std::string_view* text, bool unescape) {
  char* p = c.p + 1;
  char* out = p;
  const char* end = c.end;
  while (true) {
    // A string that reaches the end unterminated fails; c.p is moved only on success.
    if (p >= end) return false;
    const char ch = *p;
    if (ch == '"') break;
    if (ch != '\\') {
      if (unescape) *out++ = ch;
      ++p;
      continue;
    }
    if (end - p < 2) return false;
    const char e = p[1];
    p += 2;
    char plain = 0;
    switch (e) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': {
        uint32_t cp = 0;
        if (end - p < 4 || !ReadHex4(p, cp)) return false;
        p += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          uint32_t low = 0;
          if (end - p >= 6 && p[0] == '\\' && p[1] == 'u' && ReadHex4(p + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
            p += 6;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else {
            // The following text is left in place and read as ordinary characters or escapes.
            cp = 0xFFFD;  // a lone high surrogate
          }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          cp = 0xFFFD;  // a lone low surrogate
        }
        if (unescape) out += EncodeUtf8(out, cp);
        continue;
      }
      default: return false;
    }
    if (unescape) *out++ = plain;
  }
  // Without unescaping, the view is the raw text up to the closing quote.
  if (text) *text = std::string_view(c.p + 1, static_cast<size_t>((unescape ? out : p) - (c.p + 1)));
  c.p = p + 1;
  return true;
}

bool ReadNumberText(JsonCursor& c, std::string_view& text) {
  char* start = c.p;
  char* p = c.p;
  while (p < c.end && !IsDelimiter(*p)) ++p;
  text = std::string_view(start, static_cast<size_t>(p - start));
  // The whole run up to the delimiter must match the grammar, so "12abc" fails instead of yielding
  // 12.
  if (!IsJsonNumber(text)) return false;
  c.p = p;
  return true;
}

// Declared ahead because SkipOne and SkipStructure call each other.
bool SkipStructure(JsonCursor& c);

bool SkipOne(JsonCursor& c) {
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  switch (*c.p) {
    // Strings are passed over without unescaping, so their bytes stay as they were.
    case '"': return ReadString(c, nullptr, false);
    case '{':
    case '[': return SkipStructure(c);
    case 't':
      if (!JsonAtWord(c, "true")) return false;
      c.p += 4;
      return true;
    case 'f':
      if (!JsonAtWord(c, "false")) return false;
      c.p += 5;
      return true;
    case 'n':
      if (!JsonAtWord(c, "null")) return false;
      c.p += 4;
      return true;
    default: {
      std::string_view number;
      return ReadNumberText(c, number);
    }
  }
}

// The cursor is on "{" or "[".
bool SkipStructure(JsonCursor& c) {
  // The depth is checked before entering, so at most JsonMaxDepth levels are open at once.
  if (c.depth >= JsonMaxDepth) return false;
  const bool object = *c.p == '{';
  const char close = object ? '}' : ']';
  ++c.p;
  ++c.depth;
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  // Empty {} or [] close at once.
  if (*c.p == close) {
    ++c.p;
    --c.depth;
    return true;
  }
  while (true) {
    if (object) {
      std::string_view name;
      if (!JsonReadName(c, name)) return false;
    }
    if (!SkipOne(c)) return false;
    JsonSkipBlanks(c);
    if (c.AtEnd()) return false;
    // After a comma another member is required, so "[1,]" fails when ']' is read as an empty
    // number.
    if (*c.p == ',') {
      ++c.p;
      continue;
    }
    // A mismatched closer such as "[1}" fails here.
    if (*c.p != close) return false;
    ++c.p;
    --c.depth;
    return true;
  }
}

}  // namespace

bool IsJsonNumber(std::string_view t) {
  size_t i = 0;
  const size_t n = t.size();
  if (i < n && t[i] == '-') ++i;
  if (i >= n) return false;
  // A leading zero takes no more digits, so "01" fails at the final length check.
  if (t[i] == '0') {
    ++i;
  } else if (t[i] >= '1' && t[i] <= '9') {
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
  } else {
    return false;
  }
  if (i < n && t[i] == '.') {
    ++i;
    const size_t digits = i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    // A dot needs at least one digit after it, so "1." fails.
    if (i == digits) return false;
  }
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t digits = i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    // An exponent needs digits too: "1e" fails and "1e+5" passes.
    if (i == digits) return false;
  }
  return i == n;
}

void JsonSkipBlanks(JsonCursor& c) {
  if (!c.p) return;
  while (c.p < c.end && IsBlank(*c.p)) ++c.p;
}

bool JsonAtWord(const JsonCursor& c, std::string_view word) {
  if (!c.p || static_cast<size_t>(c.end - c.p) < word.size()) return false;
  if (std::string_view(c.p, word.size()) != word) return false;
  // The word must end at a delimiter or at the text's end, so "trueish" fails and "true," passes.
  return c.p + word.size() == c.end || IsDelimiter(c.p[word.size()]);
}

bool JsonReadSeparator(JsonCursor& c, char& separator) {
  JsonSkipBlanks(c);
  // The end of the text is not an error; it is reported as separator 0.
  if (c.AtEnd()) {
    separator = 0;
    return true;
  }
  const char s = *c.p;
  if (s != ',' && s != ':' && s != '}' && s != ']') return false;
  separator = s;
  ++c.p;
  return true;
}

bool JsonSkipValue(JsonCursor& c) { return SkipOne(c); }

bool JsonReadName(JsonCursor& c, std::string_view& name) {
  JsonSkipBlanks(c);
  if (c.AtEnd() || *c.p != '"') return false;
  if (!ReadString(c, &name, true)) return false;
  JsonSkipBlanks(c);
  if (c.AtEnd() || *c.p != ':') return false;
  ++c.p;
  return true;
}

bool JsonNextValue(JsonCursor& c, JsonValue& value, char& separator) {
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  // The start is kept so that an object or array can be returned as its full JSON text.
  char* start = c.p;
  switch (*c.p) {
    case '"':
      value.kind = JsonValueKind::String;
      if (!ReadString(c, &value.text, true)) return false;
      break;
    case '{':
    case '[':
      value.kind = *c.p == '{' ? JsonValueKind::Object : JsonValueKind::Array;
      if (!SkipStructure(c)) return false;
      value.text = std::string_view(start, static_cast<size_t>(c.p - start));
      break;
    case 't':
    case 'f':
    case 'n': {
      const std::string_view word = *c.p == 't' ? "true" : *c.p == 'f' ? "false" : "null";
      if (!JsonAtWord(c, word)) return false;
      // The kind is read from *c.p before the cursor moves past the word.
      value.kind = *c.p == 't' ? JsonValueKind::True : *c.p == 'f' ? JsonValueKind::False : JsonValueKind::Null;
      value.text = std::string_view(c.p, word.size());
      c.p += word.size();
      break;
    }
    default:
      value.kind = JsonValueKind::Number;
      if (!ReadNumberText(c, value.text)) return false;
  }
  return JsonReadSeparator(c, separator);
}

}  // namespace support
